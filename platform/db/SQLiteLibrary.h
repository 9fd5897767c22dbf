// SQLite, loaded when the first database file opens instead of with
// vcldb230: a designer that shows no data set never pays for loading and
// linking it. Internal to vcldb230.
#pragma once

#include <sqlite3.h>

#include "rtl/SysUtils.h"

#define PD_SQLITE_FUNCTIONS(X) \
  X(close_v2)                  \
  X(column_bytes)              \
  X(column_count)              \
  X(column_decltype)           \
  X(column_double)             \
  X(column_int64)              \
  X(column_name)               \
  X(column_text)               \
  X(column_type)               \
  X(db_config)                 \
  X(errmsg)                    \
  X(errstr)                    \
  X(exec)                      \
  X(file_control)              \
  X(finalize)                  \
  X(free)                      \
  X(hard_heap_limit64)         \
  X(limit)                     \
  X(open_v2)                   \
  X(prepare_v2)                \
  X(progress_handler)          \
  X(set_authorizer)            \
  X(step)                      \
  X(stmt_readonly)             \
  X(vfs_find)                  \
  X(vfs_register)

// The functions vcldb230 uses, named as in SQLite without the "sqlite3_".
struct TSQLiteLibrary {
#define PD_SQLITE_MEMBER(Name) decltype(&sqlite3_##Name) Name;
  PD_SQLITE_FUNCTIONS(PD_SQLITE_MEMBER)
#undef PD_SQLITE_MEMBER
};

// Loads SQLite on the first call (the same library every later call, from
// any thread). Null when it cannot be loaded or lacks a function; Error then
// says why.
const TSQLiteLibrary* LoadSQLite(String& Error);
// The library a successful LoadSQLite loaded: for code that holds a
// connection or a statement, which only exists once SQLite is loaded.
const TSQLiteLibrary& SQLite();
