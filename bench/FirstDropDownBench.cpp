// The first web color drop-down of a process: from making the color row of
// a planner current in the Object Inspector to the drop-down's first
// complete paint (the value list read, entries measured and drawn by the
// color editor), against a QComboBox filled with the same texts and swatch
// icons, the texts read from the same value list inside the clock, and
// dropped down the same way; both must list the same values. Each
// measurement is a fresh process; what both sides need before (the package,
// the planner, a shown window) is made before the clock starts.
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
  // Each side must list the row's values, every one, in order.
  auto Lists = [&](const QComboBox& Combo) {
    const std::vector<String> Names = View.Model().Values(Row);
    if (Names.size() < 100 || Combo.count() != static_cast<int>(Names.size())) return false;
    for (int I = 0; I < Combo.count(); ++I)
      if (Combo.itemText(I).toStdString() != Names[static_cast<size_t>(I)]) return false;
    return true;
  };
  bool Listed = false;
  if (Ours) {
    const TChildStart Start;
    View.SetCurrentRow(Row);
    while (!View.ValueList()) QApplication::processEvents();
    View.ValueList()->showPopup();
    WaitForFirstPaint(View.ValueList()->view()->window());
    ReportChildTime(Start);
    Listed = Lists(*View.ValueList());
  } else {
    // The value list is read inside the clock, as the editor reads it.
    const TChildStart Start;
    const std::vector<String> Names = View.Model().Values(Row);
    QComboBox Combo(&View);
    Combo.setGeometry(View.visualItemRect(View.ItemOfRow(Row)));
    Combo.setEditable(true);
    const int Side = Combo.fontMetrics().height();
    for (const String& N : Names) {
      QPixmap Swatch(Side, Side);
      Swatch.fill(QColor::fromRgb(ColorToQRgb(StringToIWColor(N))));
      Combo.addItem(QIcon(Swatch), QString::fromStdString(N));
    }
    Combo.show();
    Combo.showPopup();
    WaitForFirstPaint(Combo.view()->window());
    ReportChildTime(Start);
    Listed = Lists(Combo);
  }
  const int Result = Listed ? 0 : 1;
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
                           "1.0", TBenchClock::Real});
}
