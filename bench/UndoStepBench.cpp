// One undoable property change on a form of 1,000 components: made through
// the inspector model inside a recorded change, undone and redone, against
// the same change made through the inspector model alone on the same form
// with a designer that records nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <fstream>

#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "designide/ObjectInspectorModel.h"
#include "ide/document/FormDocument.h"
#include "plannerrt/IWDBWebPlanner.h"
#include "plannerrt/IWWebPlanner.h"
#include "tests/support/RecordingDesigner.h"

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

TFormDocument* Document = nullptr;
TFormDocument* Plain = nullptr;  // the same form for the reference side
int Toggle = 0;

// The row of Positions of the middle planner.
int PositionsRow(TObjectInspector& Model) { return Model.FindRow("Positions"); }

void BM_UndoStep(benchmark::State& State) {
  TComponent* Planner = Document->GetComponent("Planner125");
  TObjectInspector Model;
  Model.Inspect({Planner}, Document);
  Document->SetSelection({Planner});
  const int Row = PositionsRow(Model);
  for (auto _ : State) {
    {
      TFormChange Change(*Document, "Positions", {Planner});
      if (!Model.CommitValue(Row, IntToStr(4 + (++Toggle & 1))).Ok) State.SkipWithError("refused");
    }
    Document->Undo();
    Document->Redo();
  }
  if (Document->History().Stack().count() < 1) State.SkipWithError("nothing was recorded");
}
BENCHMARK(BM_UndoStep);

void BM_InspectorChange(benchmark::State& State) {
  TComponent* Planner = Plain->GetComponent("Planner125");
  TRecordingDesigner Designer(Plain->GetRoot());
  TObjectInspector Model;
  Model.Inspect({Planner}, &Designer);
  const int Row = PositionsRow(Model);
  for (auto _ : State)
    if (!Model.CommitValue(Row, IntToStr(4 + (++Toggle & 1))).Ok) State.SkipWithError("refused");
}
BENCHMARK(BM_InspectorChange);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Wall time: the undo's work is all in this thread, and waiting is none.
  const TBenchRatio Ratio{"undo_step", "BM_UndoStep", "BM_InspectorChange", "3.0",
                          TBenchClock::Real};
  std::unique_ptr<TFormDocument> Doc, Reference;
  // The planner's library registers its classes when it is loaded; naming
  // them keeps it linked.
  if (!TORXIWWebPlanner::StaticClass() || !TORXIWDBItemSource::StaticClass()) return 1;
  try {
    TScratchFolder Folder("undo-step");
    const std::string File = (Folder.Dir / "form.dfm").string();
    std::ofstream(File) << FormText();
    Doc = TFormDocument::Open(File);
    Reference = TFormDocument::Open(File);
  } catch (const std::exception& E) {
    std::printf("%s\n", E.what());
    return PrintUnmeasured(Ratio);
  }
  Document = Doc.get();
  Plain = Reference.get();
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  return PrintRatio(Reporter, Ratio);
}
