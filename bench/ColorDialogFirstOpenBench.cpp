// The first open of the color dialog in a fresh process, against the first
// open of Qt's own color dialog, in our dialog's font and size, in a fresh
// process: from the call that makes the dialog to its first complete paint,
// in wall time. Each measurement is a new run of this program, so nothing is
// warm on either side but the Qt application every program makes before it
// opens anything.
#include <QApplication>
#include <QColorDialog>
#include <chrono>

#include "bench/ColorDialogLook.h"
#include "bench/FreshProcess.h"
#include "bench/RatioReporter.h"
#include "color/REZODURUDDsnColorDialog.h"
#include "ide/app/FirstPaint.h"

namespace {

constexpr int Runs = 25;
const QString LookPrefix = QStringLiteral("--look=");

// The dialog must have opened as designed for its time to mean anything.
bool OpenedAsDesigned(const TREZODURUDColorForm& F) {
  return F.EditBright->Text() == "150" &&
         F.PaintBoxColor->Canvas()->GetPixel(1, 80) == RGB(191, 76, 76);
}

int OpenOurs() {
  TStringList Palette;
  const TChildStart Start;
  std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
  F->Show();
  WaitForFirstPaint(F->Widget());
  ReportChildTime(Start);
  return OpenedAsDesigned(*F) ? 0 : 1;
}

int OpenQt(const TDialogLook& Look) {
  const TChildStart Start;
  QColorDialog D(Qt::white);
  ApplyLook(D, Look);
  D.show();
  WaitForFirstPaint(&D);
  ReportChildTime(Start);
  return ShowsLook(D, Look) ? 0 : 1;
}

TDialogLook Look;

TChildTurns& Turns() {
  static TChildTurns T({[] { return RunChild(SelfCommand("ours")); },
                        [] {
                          return RunChild(SelfCommand("qt") + " '" +
                                          (LookPrefix + LookArgument(Look)).toStdString() + "'");
                        }},
                       Runs);
  return T;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string Role = ChildRole(argc, argv);
  QApplication App(argc, argv);
  if (!Role.empty()) {
    if (Role == "ours") return OpenOurs();
    for (const QString& A : QApplication::arguments())
      if (A.startsWith(LookPrefix)) return OpenQt(LookFromArgument(A.mid(LookPrefix.size())));
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"dialog_open_first", "BM_ColorDialogFirstOpen",
                          "BM_QColorDialogFirstOpen", "0.7", TBenchClock::Real};
  {
    // Our dialog's look, for Qt's, from a dialog opened here.
    TStringList Palette;
    std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
    F->Show();
    WaitForFirstPaint(F->Widget());
    if (!OpenedAsDesigned(*F)) return PrintUnmeasured(Ratio);
    Look = LookOf(*F);
  }
  RegisterTurns(Turns(), {"BM_ColorDialogFirstOpen", "BM_QColorDialogFirstOpen"});
  return RunAndPrintRatio(Ratio);
}
