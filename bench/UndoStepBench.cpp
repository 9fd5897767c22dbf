// One undoable property change on a form of 1,000 components, as the user
// makes it in the designer's window: the value committed in the Object
// Inspector, then Undo and Redo from the Edit menu, each with the window's
// reaction (the inspector, the component tree and the design surface
// following the form) and its repaint; against the same change committed in
// the same window alone. So the ratio is what an undo and a redo cost next to
// the change they take back and make again.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <cstdio>
#include <fstream>

#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "ide/app/FirstPaint.h"
#include "ide/inspector/InspectorView.h"
#include "ide/packages/PackageLoader.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "plannerrt/IWWebPlanner.h"

namespace {

constexpr int Groups = 250;  // four components each

// A planner with items, its item source, data source and data set, 250 times.
String FormText() {
  String T = "object Schedule: TDataModule\n";
  for (int I = 0; I < Groups; ++I) {
    const String N = IntToStr(I);
    T += "  object Planner" + N + ": TORXIWWebPlanner\n    Items = <\n";
    for (int K = 0; K < 3; ++K)
      T += "      item\n        Subject = 'Meeting " + IntToStr(K) +
           "'\n        Resource = " + IntToStr(K) + "\n      end" + (K == 2 ? ">\n" : "\n");
    T += "    Header.Color = clWebSteelBlue\n    Positions = 3\n    ItemSource = Source" + N +
         "\n  end\n";
    T += "  object Source" + N + ": TORXIWDBItemSource\n    DataSource = Data" + N +
         "\n    SubjectField = 'Subject'\n  end\n";
    T += "  object Data" + N + ": TDataSource\n    DataSet = Set" + N + "\n  end\n";
    T += "  object Set" + N + ": TSQLiteDataSet\n    DatabaseName = 'schedule.db'\n" +
         "    TableName = 'items'\n  end\n";
  }
  return T + "end\n";
}

TDesignerWindow* Window = nullptr;
int Toggle = 0;

// The middle planner, selected, and its Positions row in the inspector.
TORXIWWebPlanner* Planner() {
  return static_cast<TORXIWWebPlanner*>(Window->Document()->GetComponent("Planner125"));
}
int PositionsRow() {
  Window->Document()->SetSelection({Planner()});
  QApplication::processEvents();
  return Window->Inspector()->FindRow("Positions");
}

// The value the user types, and what the window shows once it has settled.
bool Commit(int Row, Integer Value) {
  const bool Ok = Window->Inspector()->CommitValue(Row, IntToStr(Value));
  QApplication::processEvents();
  return Ok;
}
void Trigger(QAction* A) {
  A->trigger();
  QApplication::processEvents();
}
bool Shows(int Row, Integer Value) {
  return Planner()->GetPositions() == Value &&
         Window->Inspector()->Model().Row(Row).Value == IntToStr(Value);
}

void BM_UndoStep(benchmark::State& State) {
  const int Row = PositionsRow();
  Integer Value = 0;
  for (auto _ : State) {
    Value = 4 + (++Toggle & 1);
    if (!Commit(Row, Value)) State.SkipWithError("refused");
    Trigger(Window->EditActions().Undo());
    Trigger(Window->EditActions().Redo());
  }
  // The redo must have made the change again, and the window show it.
  if (!Shows(Row, Value)) State.SkipWithError("the undo and redo did not come back to the change");
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMicrosecond);

void BM_WindowChange(benchmark::State& State) {
  const int Row = PositionsRow();
  Integer Value = 0;
  for (auto _ : State) {
    Value = 4 + (++Toggle & 1);
    if (!Commit(Row, Value)) State.SkipWithError("refused");
  }
  if (!Shows(Row, Value)) State.SkipWithError("the window does not show the change");
}
BENCHMARK(BM_WindowChange)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Wall time: the undo's work is all in this thread, and waiting is none.
  const TBenchRatio Ratio{"undo_step", "BM_UndoStep", "BM_WindowChange", "3.0", TBenchClock::Real};
  const TScratchHome Home;
  TPackageLoader Loader;
  std::unique_ptr<TDesignerWindow> W;
  try {
    // The designer as a user runs it: the package loaded, the form opened
    // from its file, the window shown.
    Loader.Load(PD_PACKAGE_FILE);
    TScratchFolder Folder("undo-step");
    const std::string File = (Folder.Dir / "form.dfm").string();
    std::ofstream(File) << FormText();
    W = std::make_unique<TDesignerWindow>(Loader);
    W->OpenForm(File);
    W->show();
    WaitForFirstPaint(W.get());
  } catch (const std::exception& E) {
    std::printf("%s\n", E.what());
    return PrintUnmeasured(Ratio);
  }
  Window = W.get();
  if (Window->Document()->GetRoot()->ComponentCount() != 4 * Groups || PositionsRow() < 0) {
    std::printf("the form did not open as written\n");
    return PrintUnmeasured(Ratio);
  }
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  const int Result = PrintRatio(Reporter, Ratio);
  W.reset();
  return Result;
}
