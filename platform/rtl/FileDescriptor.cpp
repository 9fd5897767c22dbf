/*
 * Closes the held descriptor once: moving leaves -1 in the source, and Close forgets the
 * descriptor even when closing it reports an error.
 */
#include "rtl/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& Other) noexcept {
  if (this != &Other) {
    if (FFd >= 0) ::close(FFd);
    FFd = Other.FFd;
    Other.FFd = -1;
  }
  return *this;
}

TFileDescriptor::~TFileDescriptor() {
  if (FFd >= 0) ::close(FFd);
}

int TFileDescriptor::Close() {
  if (FFd < 0) return 0;
  const int Result = ::close(FFd);
  FFd = -1;
  return Result == 0 ? 0 : errno;
}
