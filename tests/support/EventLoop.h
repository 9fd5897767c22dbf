// Running the event loop in a test until something has happened, instead of
// a guessed number of passes: a slower machine needs more of them, a faster
// one hides a fault behind the extra ones.
#pragma once

#include <functional>

// Runs the event loop until Done() holds, for at most TimeoutMs; answers
// whether it held. Done() is asked again after every event and at least
// every few milliseconds, so what it waits for may also come from outside
// (a file another process writes).
[[nodiscard]] bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs = 10000);

// Runs the event loop until a pass over it delivers no event at all: the
// paints, queued calls and zero-time timers waiting now, and whatever they
// queue in turn, have run. Fails the test when events never stop coming.
void Settle();
