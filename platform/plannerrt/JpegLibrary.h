// The JPEG decoder (libjpeg-turbo), loaded when the first JPEG picture is
// decoded instead of with the planner's library: a designer that shows no
// JPEG never pays for loading and linking it. Internal to iw14orxplandXE9upd.
#pragma once

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "rtl/SysUtils.h"

#define PD_JPEG_FUNCTIONS(X) \
  X(CreateDecompress)        \
  X(destroy_decompress)      \
  X(finish_decompress)       \
  X(mem_src)                 \
  X(read_header)             \
  X(read_scanlines)          \
  X(start_decompress)        \
  X(std_error)

// The functions the picture decoder uses, named as in libjpeg without the
// "jpeg_".
struct TJpegLibrary {
#define PD_JPEG_MEMBER(Name) decltype(&jpeg_##Name) Name;
  PD_JPEG_FUNCTIONS(PD_JPEG_MEMBER)
#undef PD_JPEG_MEMBER
};

// Loads the decoder on the first call (the same library every later call,
// from any thread). Null when it cannot be loaded or lacks a function; Error
// then says why.
const TJpegLibrary* LoadJpeg(String& Error);
