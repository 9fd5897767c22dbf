// An open file descriptor that is closed with its holder, on every way out.
#pragma once

#include "rtl/RtlApi.h"

class PD_RTL_API TFileDescriptor {
 public:
  TFileDescriptor() = default;
  explicit TFileDescriptor(int Fd) : FFd(Fd) {}
  TFileDescriptor(TFileDescriptor&& Other) noexcept : FFd(Other.FFd) { Other.FFd = -1; }
  TFileDescriptor& operator=(TFileDescriptor&& Other) noexcept;
  ~TFileDescriptor();
  int Get() const { return FFd; }
  explicit operator bool() const { return FFd >= 0; }
  // Closes now, so that a failure of close (a late write error on some file
  // systems) is seen: the system's error number, or 0.
  int Close();

 private:
  int FFd = -1;
};
