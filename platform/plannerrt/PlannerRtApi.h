// What iw14orxplandXE9upd offers the other libraries, the packages and the host. The
// library is built with hidden visibility, so only what carries this mark is
// in its table of exported symbols; a class that carries it exports its type
// information too, so that casts and catches work across libraries.
#pragma once

#define PD_PLANNERRT_API __attribute__((visibility("default")))
