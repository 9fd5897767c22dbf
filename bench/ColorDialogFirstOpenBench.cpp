// The first open of the color dialog in a fresh process, against the first
// open of Qt's own color dialog in a fresh process: from the call that makes
// the dialog to its first complete paint, in wall time. Each measurement is
// a new run of this program, so nothing is warm on either side but the
// Qt application every program makes before it opens anything.
#include <QApplication>
#include <QColorDialog>
#include <chrono>

#include "bench/FreshProcess.h"
#include "bench/RatioReporter.h"
#include "color/REZODURUDDsnColorDialog.h"
#include "ide/app/FirstPaint.h"

namespace {

constexpr int Runs = 25;

int OpenOurs() {
  TStringList Palette;
  const TChildStart Start;
  std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
  F->Show();
  WaitForFirstPaint(F->Widget());
  ReportChildTime(Start);
  // The dialog must have opened as designed for its time to mean anything.
  return F->EditBright->Text() == "150" &&
                 F->PaintBoxColor->Canvas()->GetPixel(1, 80) == RGB(191, 76, 76)
             ? 0
             : 1;
}

int OpenQt() {
  const TChildStart Start;
  QColorDialog D(Qt::white);
  D.setOption(QColorDialog::DontUseNativeDialog);
  D.show();
  WaitForFirstPaint(&D);
  ReportChildTime(Start);
  return 0;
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
    return Role == "ours" ? OpenOurs() : OpenQt();
  }
  benchmark::Initialize(&argc, argv);
  RegisterTurns(Turns(), {"BM_ColorDialogFirstOpen", "BM_QColorDialogFirstOpen"});
  return RunAndPrintRatio({"dialog_open_first", "BM_ColorDialogFirstOpen",
                           "BM_QColorDialogFirstOpen", "0.8", TBenchClock::Real});
}
