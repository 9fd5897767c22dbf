// The first web color drop-down of a process: from making the color row of
// a planner current in the Object Inspector to the drop-down's first
// complete paint (the value list read, entries measured and drawn by the
// color editor), against a QComboBox filled with the same texts and swatch
// icons and dropped down the same way. Each measurement is a fresh process;
// what both sides need before (the package, the planner, a shown window) is
// made before the clock starts.
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <chrono>
#include <cstdio>

#include "bench/FreshProcess.h"
#include "bench/RatioReporter.h"
#include "ide/app/FirstPaint.h"
#include "ide/inspector/InspectorView.h"
#include "ide/packages/PackageLoader.h"
#include "iwcolor/IWColor.h"

namespace {

constexpr int Runs = 20;

int DropDown(bool Ours) {
  TPackageLoader Loader;
  TComponent Root(nullptr);
  Loader.Load(PD_PACKAGE_FILE);
  auto* Planner = static_cast<TComponent*>(FindClass("TORXIWWebPlanner")->Factory(&Root));
  TInspectorView View;
  View.Inspect({Planner}, nullptr);
  // The header's color: a web color row, shown expanded in its parent.
  const int Row = View.FindRow("Header.Color");
  if (Row < 0 || !View.Model().Row(Row).CustomListDrawing) return 1;
  View.resize(320, 600);
  View.show();
  WaitForFirstPaint(&View);
  int Result = 0;
  if (Ours) {
    const TChildStart Start;
    View.SetCurrentRow(Row);
    while (!View.ValueList()) QApplication::processEvents();
    View.ValueList()->showPopup();
    WaitForFirstPaint(View.ValueList()->view()->window());
    ReportChildTime(Start);
    Result = View.ValueList()->count() > 100 ? 0 : 1;
  } else {
    const std::vector<String> Names = View.Model().Values(Row);
    std::vector<QRgb> Colors;
    for (const String& N : Names) Colors.push_back(ColorToQRgb(StringToIWColor(N)));
    const TChildStart Start;
    QComboBox Combo(&View);
    Combo.setGeometry(View.visualItemRect(View.ItemOfRow(Row)));
    Combo.setEditable(true);
    const int Side = Combo.fontMetrics().height();
    for (size_t I = 0; I < Names.size(); ++I) {
      QPixmap Swatch(Side, Side);
      Swatch.fill(QColor::fromRgb(Colors[I]));
      Combo.addItem(QIcon(Swatch), QString::fromStdString(Names[I]));
    }
    Combo.show();
    Combo.showPopup();
    WaitForFirstPaint(Combo.view()->window());
    ReportChildTime(Start);
  }
  delete Planner;
  return Result;
}

TChildTurns& Turns() {
  static TChildTurns T(
      {[] { return RunChild(SelfCommand("ours")); }, [] { return RunChild(SelfCommand("qt")); }},
      Runs);
  return T;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string Role = ChildRole(argc, argv);
  if (!Role.empty()) {
    QApplication App(argc, argv);
    try {
      return DropDown(Role == "ours");
    } catch (const std::exception& E) {
      std::fprintf(stderr, "%s\n", E.what());
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  RegisterTurns(Turns(), {"BM_FirstColorDropDown", "BM_FirstComboBoxDropDown"});
  return RunAndPrintRatio({"first_dropdown", "BM_FirstColorDropDown", "BM_FirstComboBoxDropDown",
                           "1.2", TBenchClock::Real});
}
