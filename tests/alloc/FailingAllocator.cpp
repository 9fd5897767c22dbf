// The process's allocator, failing one chosen call: the C allocation
// functions are defined here, in the test program itself, so that every
// library in the process (ours, the C++ run-time's operator new, the
// dynamic loader's) allocates through them. Unarmed they only pass the call
// on to the C library's own allocator.
#include "FailingAllocator.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

long FailAt = 0;  // the call that fails, counted from the arming; 0: none
long Calls = 0;
int ReportFd = -1;

// True for the one call that is to fail, which is then said on ReportFd.
bool Fails() {
  if (FailAt == 0 || ++Calls != FailAt) return false;
  if (ReportFd >= 0) (void)!write(ReportFd, "!", 1);
  errno = ENOMEM;
  return true;
}

}  // namespace

void FailAllocation(long Call, int Fd) {
  Calls = 0;
  ReportFd = Fd;
  FailAt = Call;
}

extern "C" {

void* malloc(size_t Size) { return Fails() ? nullptr : __libc_malloc(Size); }
void* calloc(size_t Count, size_t Size) { return Fails() ? nullptr : __libc_calloc(Count, Size); }
void* realloc(void* Block, size_t Size) {
  // realloc(p, 0) frees, and a free does not fail.
  return Size != 0 && Fails() ? nullptr : __libc_realloc(Block, Size);
}
void* memalign(size_t Align, size_t Size) {
  return Fails() ? nullptr : __libc_memalign(Align, Size);
}
void* aligned_alloc(size_t Align, size_t Size) {
  return Fails() ? nullptr : __libc_memalign(Align, Size);
}
int posix_memalign(void** Out, size_t Align, size_t Size) {
  if (Fails()) return ENOMEM;
  void* Block = __libc_memalign(Align, Size);
  if (!Block) return ENOMEM;
  *Out = Block;
  return 0;
}

}  // extern "C"
