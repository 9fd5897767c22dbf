// What a form file on disk was when the designer last read or wrote it, so
// that a change someone else made meanwhile is noticed before it is
// overwritten or while the user works on an older state.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "rtl/SysUtils.h"

struct TDiskStamp {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  int64_t ModifiedNs = 0;  // the time of the last write, in nanoseconds
  bool operator==(const TDiskStamp&) const = default;
};

// The file's stamp now, following links as Open does; a file that cannot be
// looked at has one that does not exist.
TDiskStamp DiskStampOf(const String& FileName);
