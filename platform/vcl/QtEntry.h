// The one rule for every place where Qt calls into our code: slots, event
// handlers and filters, timers and queued calls, item models and delegates,
// in-place editors, menu actions and dialogs' callbacks. Qt is not
// exception-safe, so nothing may unwind through its frames: the work runs
// through GuardQtEntry, and an exception ends there and goes to
// Application->HandleException, which reports it.
#pragma once

#include <functional>
#include <utility>

#include "vcl/VclApi.h"

PD_VCL_API void GuardQtEntry(const std::function<void()>& Fn);

// For an entry point that must answer Qt (an item model's data, an event
// filter's verdict): Fn's result, or Fallback once the exception is reported.
template <class R, class F>
PD_VCL_API R GuardQtEntry(R Fallback, F&& Fn) {
  R Result = std::move(Fallback);
  GuardQtEntry([&] { Result = Fn(); });
  return Result;
}

// A slot for QObject::connect that runs Fn through GuardQtEntry. It takes as
// many of the signal's arguments as Fn does, as a plain functor would.
template <class F>
struct TGuardedSlot {
  F Fn;
  template <class... A>
  auto operator()(A&&... Args) const -> decltype(Fn(std::forward<A>(Args)...), void()) {
    GuardQtEntry([&] { Fn(std::forward<A>(Args)...); });
  }
};

template <class F>
TGuardedSlot<F> Guarded(F Fn) {
  return {std::move(Fn)};
}
