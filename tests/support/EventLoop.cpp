#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

namespace {

// Counts every event the application delivers to any of its objects.
class TEventCounter : public QObject {
 public:
  TEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~TEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent*) override {
    ++Count;
    return false;
  }
  int Count = 0;
};

}  // namespace

bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs) {
  const QDeadlineTimer Deadline(TimeoutMs);
  // Wakes the wait for the events of a world that posts none.
  QTimer Poll;
  Poll.start(5);
  while (!Done()) {
    if (Deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void Settle() {
  const QDeadlineTimer Deadline(10000);
  TEventCounter Counter;
  do {
    Counter.Count = 0;
    QCoreApplication::processEvents();
  } while (Counter.Count > 0 && !Deadline.hasExpired());
  if (Counter.Count > 0) ADD_FAILURE() << "the event loop never went idle";
}
