// The one rule for every place where Qt calls into our code: slots, event
// handlers and filters, timers and queued calls, item models and delegates,
// in-place editors, menu actions and dialogs' callbacks. Qt is not
// exception-safe, so nothing may unwind through its frames: the work runs
// through GuardQtEntry, and an exception ends there and goes to
// Application->HandleException, which reports it.
#pragma once

#include <functional>

void GuardQtEntry(const std::function<void()>& Fn);
