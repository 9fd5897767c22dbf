// The Object Inspector's cost per row as the user sees it: the view showing
// a planner with every sub-object expanded, its viewport painted again (the
// names by Qt, the values by their editors through the view's own drawing),
// against a plain tree widget with the same rows, texts and size painted the
// same way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <cstdio>

#include "bench/RatioReporter.h"
#include "ide/app/FirstPaint.h"
#include "ide/inspector/InspectorView.h"
#include "ide/packages/PackageLoader.h"

namespace {

constexpr int ViewWidth = 320;

TComponent* Planner = nullptr;
int RowCount = 0;

void ExpandAll(TInspectorView& View) {
  // Expanding a row puts its sub-properties right after it, so the loop
  // reaches them (and expands them) too.
  for (int I = 0; I < View.Model().RowCount(); ++I)
    if (View.Model().Row(I).Expandable() && !View.Model().Row(I).Expanded)
      View.SetRowExpanded(I, true);
}

// Tall enough for every row, so that each paint draws all of them.
void ShowWhole(QTreeWidget& Tree, int Rows) {
  const int RowHeight = Tree.sizeHintForRow(0) > 0 ? Tree.sizeHintForRow(0) : 20;
  Tree.resize(ViewWidth, Tree.header()->sizeHint().height() + (Rows + 2) * RowHeight);
  Tree.show();
  WaitForFirstPaint(&Tree);
}

void BM_InspectorViewPaint(benchmark::State& State) {
  TInspectorView View;
  View.Inspect({Planner}, nullptr);
  ExpandAll(View);
  RowCount = View.Model().RowCount();
  ShowWhole(View, RowCount);
  for (auto _ : State) View.viewport()->repaint();
  State.counters["rows"] = RowCount;
}
BENCHMARK(BM_InspectorViewPaint)->Unit(benchmark::kMicrosecond);

void BM_TreeWidgetPaint(benchmark::State& State) {
  // The same rows as text, read from a view of the same planner.
  TInspectorView Source;
  Source.Inspect({Planner}, nullptr);
  ExpandAll(Source);
  QTreeWidget Tree;
  Tree.setColumnCount(2);
  Tree.setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  // Nested as the view nests them: each row under the last row one level up.
  std::vector<QTreeWidgetItem*> Parents;
  const int Rows = Source.Model().RowCount();
  for (int I = 0; I < Rows; ++I) {
    const TInspectorRow& R = Source.Model().Row(I);
    const QStringList Texts{QString::fromStdString(R.Name), QString::fromStdString(R.Value)};
    Parents.resize(R.Depth);
    auto* Item = Parents.empty() ? new QTreeWidgetItem(&Tree, Texts)
                                 : new QTreeWidgetItem(Parents.back(), Texts);
    Parents.push_back(Item);
  }
  Tree.expandAll();
  ShowWhole(Tree, Rows);
  for (auto _ : State) Tree.viewport()->repaint();
  State.counters["rows"] = Rows;
}
BENCHMARK(BM_TreeWidgetPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"inspector_row", "BM_InspectorViewPaint", "BM_TreeWidgetPaint", "1.0",
                          TBenchClock::Real};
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
  std::printf("inspector rows painted per view paint: %d\n", RowCount);
  // Both sides paint the same number of rows.
  return PrintRatio(Reporter, Ratio);
}
