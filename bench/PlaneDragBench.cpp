// One drag step on the hue/saturation plane: a mouse move with the left
// button held, the marker moved, the six entry fields and the preview
// updated and shown; against one drag step on the hue/saturation plane of
// Qt's own color dialog, which updates its fields and luminance bar.
#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPaintEvent>

#include "bench/RatioReporter.h"
#include "color/REZODURUDDsnColorDialog.h"

namespace {

// A drag through the plane's interior, so every step changes hue and
// saturation.
QPointF StepPoint(int I, int Width, int Height) {
  const int N = I % 97;
  return QPointF(1 + (N * 37) % (Width - 2), 1 + (N * 53) % (Height - 2));
}

void DragStep(QWidget* W, const QPointF& P) {
  QMouseEvent E(QEvent::MouseMove, P, W->mapToGlobal(P), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(W, &E);
  QApplication::processEvents();
}

void Press(QWidget* W, const QPointF& P) {
  QMouseEvent E(QEvent::MouseButtonPress, P, W->mapToGlobal(P), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(W, &E);
  QApplication::processEvents();
}

// Qt's dialog keeps its plane in a private widget; it is the one child that
// takes a press and reports a new color for it.
QWidget* FindQtPlane(QColorDialog& D) {
  for (QWidget* W : D.findChildren<QWidget*>()) {
    if (QByteArray(W->metaObject()->className()).endsWith("QColorPicker")) return W;
  }
  return nullptr;
}

// What the window repaints of a widget, gathered from its paint events.
struct TPaintedRegion : QObject {
  QRegion Painted;
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(Event)->region();
    return false;
  }
};

// The pixels of the cross centred on (X, Y), each stroke reaching 10 pixels
// either side.
QRegion CrossArea(int X, int Y) { return QRegion(X, Y - 10, 1, 21) + QRegion(X - 10, Y, 21, 1); }

void BM_PlaneDrag(benchmark::State& State) {
  TStringList Palette;
  std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
  F->Show();
  QApplication::processEvents();
  QWidget* W = F->PaintBoxColor->Widget();
  const int Width = F->PaintBoxColor->Width(), Height = F->PaintBoxColor->Height();
  Press(W, StepPoint(0, Width, Height));
  int I = 1;
  for (auto _ : State) DragStep(W, StepPoint(I++, Width, Height));
}
BENCHMARK(BM_PlaneDrag)->Unit(benchmark::kMicrosecond);

void BM_QColorDialogDrag(benchmark::State& State) {
  QColorDialog D(Qt::white);
  D.setOption(QColorDialog::DontUseNativeDialog);
  D.show();
  QApplication::processEvents();
  QWidget* W = FindQtPlane(D);
  if (!W) {
    State.SkipWithError("Qt's color plane not found");
    return;
  }
  const int Width = W->width(), Height = W->height();
  Press(W, StepPoint(0, Width, Height));
  int I = 1;
  for (auto _ : State) DragStep(W, StepPoint(I++, Width, Height));
}
BENCHMARK(BM_QColorDialogDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"plane_drag", "BM_PlaneDrag", "BM_QColorDialogDrag", "1.0",
                          TBenchClock::Cpu};
  {
    // Both drags must change what their dialogs show before their times
    // mean anything.
    TStringList Palette;
    std::unique_ptr<TREZODURUDColorForm> F(CreateForm<TREZODURUDColorForm>(nullptr, &Palette));
    F->Show();
    QApplication::processEvents();
    QWidget* Box = F->PaintBoxColor->Widget();
    const QRegion OldCross =
        CrossArea(HueToX(StrToInt(F->EditHue->Text())), SatToY(StrToInt(F->EditSat->Text())));
    TPaintedRegion Region;
    Box->installEventFilter(&Region);
    DragStep(Box, QPointF(51, 81));
    Box->removeEventFilter(&Region);
    // Moving the cross repaints where it was and where it is, nothing else.
    const QRegion Outside = Region.Painted - OldCross - CrossArea(51, 81);
    if (Region.Painted.isEmpty() || !Outside.isEmpty()) {
      std::printf("a drag step repainted more of the plane than its crosses\n");
      return PrintUnmeasured(Ratio);
    }
    QColorDialog D(Qt::white);
    D.setOption(QColorDialog::DontUseNativeDialog);
    D.show();
    QApplication::processEvents();
    QWidget* Qt = FindQtPlane(D);
    const QColor Before = D.currentColor();
    if (Qt) {
      Press(Qt, QPointF(10, 10));
      DragStep(Qt, QPointF(40, 30));
    }
    if (F->EditHue->Text() != "50" || F->EditSat->Text() != "119" || !Qt ||
        D.currentColor() == Before) {
      std::printf("a drag did not pick a color\n");
      return PrintUnmeasured(Ratio);
    }
  }
  return RunAndPrintRatio(Ratio);
}
