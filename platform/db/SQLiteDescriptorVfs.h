// A SQLite file system of one kind of file: a database already opened and
// checked by the caller, read through that descriptor only. SQLite never
// looks the file up by name, so whatever is put at the path after the check
// cannot reach it. The file is immutable to SQLite: no locks, no journal, no
// log and no shared memory are looked for or made, and nothing is written.
// Anonymous temporary files (large sorts) go to SQLite's own default file
// system; those have no name in any folder. Internal to vcldb230.
#pragma once

#include "rtl/SysUtils.h"

// The name to give sqlite3_open_v2 as its file system. Registers it on the
// first call; null when SQLite has no default file system to lend it time,
// randomness and temporary files.
const char* DescriptorVfsName();

// The file name under which that file system opens descriptor Fd. The
// descriptor must stay open until sqlite3_open_v2 returns; SQLite reads
// through a duplicate of it from then on.
String DescriptorFileName(int Fd);
