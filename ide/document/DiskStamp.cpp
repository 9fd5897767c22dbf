/*
 * Builds a comparable stamp from one stat call; an empty name or failed call returns the default,
 * with Exists false.
 */
#include "ide/document/DiskStamp.h"

#include <sys/stat.h>

TDiskStamp DiskStampOf(const String& FileName) {
  TDiskStamp Stamp;
  struct stat St {};
  if (FileName.empty() || stat(FileName.c_str(), &St) != 0) return Stamp;
  Stamp.Exists = true;
  Stamp.Device = St.st_dev;
  Stamp.Inode = St.st_ino;
  Stamp.Size = St.st_size;
  Stamp.ModifiedNs = int64_t{St.st_mtim.tv_sec} * 1000000000 + St.st_mtim.tv_nsec;
  return Stamp;
}
