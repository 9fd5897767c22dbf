// The Object Inspector's cost per row: building the rows of a planner with
// every sub-object expanded and drawing each value cell once through its
// editor, against one plain tree-widget row whose text is drawn once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>
#include <cstdio>

#include "bench/RatioReporter.h"
#include "designide/ObjectInspectorModel.h"
#include "ide/packages/PackageLoader.h"

namespace {

constexpr int CellWidth = 160;
constexpr int CellHeight = 18;

TComponent* Planner = nullptr;
int RowCount = 0;

void ExpandAll(TObjectInspector& Model) {
  // Expanding a row puts its sub-properties right after it, so the loop
  // reaches them (and expands them) too.
  for (int I = 0; I < Model.RowCount(); ++I)
    if (Model.Row(I).Expandable() && !Model.Row(I).Expanded) Model.SetExpanded(I, true);
}

void BM_InspectorRows(benchmark::State& State) {
  TBitmapCanvas Canvas(CellWidth, CellHeight);
  const TRect Cell = Rect(0, 0, CellWidth, CellHeight);
  for (auto _ : State) {
    TObjectInspector Model;
    Model.Inspect({Planner}, nullptr);
    ExpandAll(Model);
    for (int I = 0; I < Model.RowCount(); ++I) Model.DrawValue(I, &Canvas, Cell, false);
    RowCount = Model.RowCount();
    benchmark::DoNotOptimize(Canvas.Bitmap().constBits());
  }
  State.counters["rows"] = RowCount;
}
BENCHMARK(BM_InspectorRows);

void BM_TreeWidgetRow(benchmark::State& State) {
  QTreeWidget Tree;
  Tree.setColumnCount(2);
  QImage Image(CellWidth, CellHeight, QImage::Format_RGB32);
  for (auto _ : State) {
    auto* Item =
        new QTreeWidgetItem(&Tree, {QStringLiteral("Color"), QStringLiteral("clWebSteelBlue")});
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.drawText(QRect(1, 1, CellWidth - 1, CellHeight - 1), Qt::AlignLeft | Qt::AlignTop,
               Item->text(1));
    P.end();
    delete Item;
    benchmark::DoNotOptimize(Image.constBits());
  }
}
BENCHMARK(BM_TreeWidgetRow);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  // CPU time, because the machine may be busy with other work.
  const TBenchRatio Ratio{"inspector_row", "BM_InspectorRows", "BM_TreeWidgetRow", "3.0",
                          TBenchClock::Cpu};
  TPackageLoader Loader;
  TComponent Root(nullptr);
  try {
    Loader.Load(PD_PACKAGE_FILE);
    TClass PlannerClass = FindClass("TORXIWWebPlanner");
    Planner = static_cast<TComponent*>(PlannerClass->Factory(&Root));
  } catch (const std::exception& E) {
    std::printf("%s\n", E.what());
    return PrintUnmeasured(Ratio);
  }
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  // The planner's classes go with the package; the planner goes first.
  delete Planner;
  // The measured benchmark builds and draws every row at once: per row.
  return PrintRatio(Reporter, Ratio, RowCount);
}
