// Lets a caller (a test) make chosen allocations of a picture load fail, to
// show that running out of memory anywhere in a load is reported, leaves the
// picture as it was and leaves the decoders usable.
#pragma once

#include <cstddef>
#include <functional>

#include "plannerrt/PlannerRtApi.h"

// Called before each large allocation of a load with its size in bytes;
// returning true makes that allocation fail. An empty hook (the default)
// refuses nothing. Not for use while another thread loads a picture.
using TPictureAllocationHook = std::function<bool(size_t Bytes)>;
PD_PLANNERRT_API void SetPictureAllocationHook(TPictureAllocationHook Hook);
