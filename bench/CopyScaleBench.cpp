// Copying every component of a form of 10,000 against one of 1,000, per
// component, as the user copies in the designer's window: Ctrl+C on the
// design surface with everything selected, the text put on the clipboard.
// Linear work gives a ratio near 1.
#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QKeyEvent>

#include "bench/LargeForm.h"
#include "bench/RatioReporter.h"
#include "ide/surface/DesignSurface.h"

namespace {

TLargeFormWindow* Window = nullptr;

void Copy(benchmark::State& State, int Count) {
  try {
    Window->Open(Count);
  } catch (const std::exception& E) {
    State.SkipWithError(E.what());
    return;
  }
  (*Window)->Document()->SetSelection(Window->All());
  SettleWindow();
  for (auto _ : State) {
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent((*Window)->Surface(), &Press);
    SettleWindow();
  }
  // Every component's block is on the clipboard.
  const QString Text = QApplication::clipboard()->text();
  if (Text.count(QStringLiteral("object ")) != Count)
    State.SkipWithError("the clipboard does not hold every component");
}

void BM_Copy10000(benchmark::State& State) { Copy(State, 10000); }
void BM_Copy1000(benchmark::State& State) { Copy(State, 1000); }
BENCHMARK(BM_Copy10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Copy1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunInLargeFormWindow(
      argc, argv, {"copy_scale", "BM_Copy10000", "BM_Copy1000", "1.3", TBenchClock::Real}, Window,
      10);
}
