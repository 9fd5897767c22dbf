// Pasting every component of a form of 10,000 into that form against the
// same with one of 1,000, per component, as the user pastes in the
// designer's window: Ctrl+V on the design surface, every pasted component
// renamed, the window following the new form until it has painted it; the
// paste is undone after each, untimed. Linear work gives a ratio near 1.
#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QKeyEvent>

#include "bench/LargeForm.h"
#include "bench/RatioReporter.h"
#include "ide/surface/DesignSurface.h"

namespace {

TLargeFormWindow* Window = nullptr;

void Paste(benchmark::State& State, int Count) {
  try {
    Window->Open(Count);
  } catch (const std::exception& E) {
    State.SkipWithError(E.what());
    return;
  }
  TFormDocument& Doc = *(*Window)->Document();
  Doc.SetSelection(Window->All());
  QApplication::clipboard()->setText(
      QString::fromStdString(Doc.CopyComponents(Doc.SelectedComponents())));
  Doc.SelectComponent(Doc.GetRoot());
  SettleWindow();
  int Pasted = 0;
  for (auto _ : State) {
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent((*Window)->Surface(), &Press);
    SettleWindow();
    State.PauseTiming();
    Pasted = Doc.GetRoot()->ComponentCount() - Count;
    Doc.Undo();
    SettleWindow();
    State.ResumeTiming();
  }
  if (Pasted != Count || Doc.GetRoot()->ComponentCount() != Count)
    State.SkipWithError("the paste did not bring every component, or its undo did not take them");
}

void BM_Paste10000(benchmark::State& State) { Paste(State, 10000); }
void BM_Paste1000(benchmark::State& State) { Paste(State, 1000); }
BENCHMARK(BM_Paste10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Paste1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunInLargeFormWindow(
      argc, argv, {"paste_scale", "BM_Paste10000", "BM_Paste1000", "1.3", TBenchClock::Real},
      Window, 10);
}
