// Repainting the design surface after one color change of a planner with
// 1,000 items, against QPainter drawing the same rectangles and texts
// straight into an image of the same size.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <fstream>

#include "bench/RatioReporter.h"
#include "ide/surface/DesignSurface.h"
#include "plannerrt/IWWebPlanner.h"
#include "plannerrt/IWWebPlannerPaint.h"

namespace {

constexpr int Items = 1000;
constexpr int Columns = 10;
constexpr int ColumnWidth = 120;
constexpr int SideWidth = 48;
constexpr int HeaderHeight = 24;
// Half-hour rows, so 48 of them cover the whole day.
constexpr int Slots = 48;

// Holds for 0 to 99 only, as each digit is made from one character: 7 gives "07", 30 gives "30".
String TwoDigits(int N) { return String(1, char('0' + N / 10)) + char('0' + N % 10); }

// A web form holding one planner with every item in view: ten columns of
// the whole day, the items in half-hour steps down each column.
String PlannerForm() {
  String Text =
      "object Bench: TIWWebForm\n  Width = 1300\n  Height = 1000\n"
      "  object Planner1: TORXIWWebPlanner\n    Left = 8\n    Top = 8\n"
      "    Width = " +
      IntToStr(SideWidth + Columns * ColumnWidth) +
      "\n    Height = " + IntToStr(HeaderHeight + Slots * PlannerSlotHeight) + "\n    Items = <";
  for (int I = 0; I < Items; ++I) {
    // Ten items share a row, one per column, and the row wraps after 47 so that the end time, one
    // slot later, is 23:30 at the latest. Item 25 lands in slot 2, from 01:00 to 01:30, with
    // resource 5. With 100 items per column, slots 0 to 5 hold three items each and the others
    // two.
    const int Slot = (I / Columns) % (Slots - 1);
    Text += "\n      item\n        StartTime = '" + TwoDigits(Slot / 2) + ":" +
            TwoDigits(Slot % 2 * 30) + "'\n        EndTime = '" + TwoDigits((Slot + 1) / 2) + ":" +
            TwoDigits((Slot + 1) % 2 * 30) + "'\n        Subject = 'Item " + IntToStr(I) +
            "'\n        Resource = " + IntToStr(I % Columns) +
            "\n        Color = " + IntToStr(0x00C0FFC0 + I % Columns) + "\n      end";
  }
  Text +=
      ">\n    Display.DisplayStart = 0\n    Positions = " + IntToStr(Columns) + "\n  end\nend\n";
  return Text;
}

// A form written to a temporary file, opened as a document and shown on a surface. Planner points
// into Doc and is not owned here. Members are destroyed in reverse order, so the folder outlives
// the document read from it.
struct TBenchForm {
  TBenchForm() {
    const String File = Dir.path().toStdString() + "/bench.dfm";
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before Open reads it.
    std::ofstream(File, std::ios::binary) << PlannerForm();
    Doc = TFormDocument::Open(File);
    Surface.SetDocument(Doc.get());
    Planner = static_cast<TORXIWWebPlanner*>(Doc->GetComponent("Planner1"));
  }
  // Detaches the surface while the document still exists.
  ~TBenchForm() { Surface.SetDocument(nullptr); }
  QTemporaryDir Dir;
  std::unique_ptr<TFormDocument> Doc;
  TDesignSurface Surface;
  TORXIWWebPlanner* Planner = nullptr;
};

// Times the property write, the refresh and the fetching of the picture together; building the
// form stays outside the loop.
void BM_SurfaceRepaint(benchmark::State& State) {
  TBenchForm Form;
  TPlannerHeader* Header = Form.Planner->GetHeader();
  const TPropInfo* Color = Header->ClassType()->FindProperty("Color");
  Int64 Value = 0x00B48246;
  for (auto _ : State) {
    // Each round writes a different color, so there is always a change to paint; the mask keeps
    // the counter within 24 bits.
    Color->SetOrd(Header, ++Value & 0xFFFFFF);
    Form.Surface.Refresh();
    benchmark::DoNotOptimize(Form.Surface.Picture().constBits());
  }
}
BENCHMARK(BM_SurfaceRepaint)->Unit(benchmark::kMillisecond);

// The same page, bars, slots, lines, item rectangles and texts, drawn by
// one QPainter.
void BM_QPainterDirect(benchmark::State& State) {
  TBenchForm Form;
  // Taking the size from the surface's own picture gives both benchmarks the same number of
  // pixels.
  QImage Image(Form.Surface.Picture().size(), QImage::Format_RGB32);
  const TRect B = Form.Surface.Layout().ControlRect(Form.Planner);
  QFont Font(QStringLiteral("MS Sans Serif"));
  Font.setPixelSize(11);
  Font.setStyleStrategy(QFont::NoAntialias);
  std::vector<QString> Subjects;
  // Built before the loop so that formatting the subjects is not part of the drawing time.
  for (int I = 0; I < Items; ++I) Subjects.push_back(QStringLiteral("Item %1").arg(I));
  QRgb Header = 0x00B48246;
  for (auto _ : State) {
    QPainter P(&Image);
    P.setFont(Font);
    P.fillRect(Image.rect(), QColor(0xE0, 0xE0, 0xE0));
    P.fillRect(8, 8, 1300, 20, QColor(0x2B, 0x5A, 0x8B));
    P.drawText(14, 22, QStringLiteral("Bench"));
    P.fillRect(8, 28, 1300, 1000, Qt::white);
    P.fillRect(B.Left, B.Top, B.Width(), B.Height(), Qt::white);
    P.fillRect(B.Left, B.Top, B.Width(), HeaderHeight, QColor(++Header | 0xFF000000u));
    for (int C = 0; C < Columns; ++C)
      P.drawText(B.Left + SideWidth + C * ColumnWidth + 4, B.Top + 16,
                 QStringLiteral("Position %1").arg(C + 1));
    P.fillRect(B.Left, B.Top + HeaderHeight, SideWidth, B.Height() - HeaderHeight, Qt::gray);
    for (int S = 0; S < Slots; ++S) {
      const int Y = B.Top + HeaderHeight + S * PlannerSlotHeight;
      P.fillRect(B.Left + SideWidth, Y, Columns * ColumnWidth, PlannerSlotHeight,
                 S % 2 ? Qt::white : Qt::lightGray);
      P.fillRect(B.Left + SideWidth, Y + PlannerSlotHeight - 1, Columns * ColumnWidth, 1,
                 Qt::darkGray);
      // Slot 19 is labeled 09:30: half the slot number is the hour, its remainder the half hour.
      P.drawText(
          B.Left + 4, Y + 14,
          QStringLiteral("%1:%2").arg(S / 2, 2, 10, QChar('0')).arg(S % 2 * 30, 2, 10, QChar('0')));
    }
    for (int C = 0; C < Columns; ++C)
      P.fillRect(B.Left + SideWidth + (C + 1) * ColumnWidth - 1, B.Top + HeaderHeight, 1,
                 Slots * PlannerSlotHeight, Qt::darkGray);
    for (int I = 0; I < Items; ++I) {
      // The same slot and column as PlannerForm gives the item: item 25 is drawn in slot 2 of
      // column 5, at 48 + 5 * 120 + 2 = 650 from the planner's left edge.
      const int Slot = (I / Columns) % (Slots - 1);
      const int X = B.Left + SideWidth + (I % Columns) * ColumnWidth + 2;
      const int Y = B.Top + HeaderHeight + Slot * PlannerSlotHeight;
      P.setPen(Qt::darkGray);
      P.setBrush(QColor(0xC0, 0xFF, 0xC0 + I % Columns));
      // A one-pixel outline adds a pixel to the width and height given, so the box is 116 wide and
      // exactly one slot high, and stays clear of the column line at the right.
      P.drawRect(X, Y, ColumnWidth - 5, PlannerSlotHeight - 1);
      P.setPen(Qt::black);
      P.drawText(QRect(X + 1, Y + 1, ColumnWidth - 6, PlannerSlotHeight - 2), 0, Subjects[I]);
    }
    P.fillRect(8, 1028 + 8, 96, 56, QColor(0xF8, 0xF8, 0xF8));
    // The painter must finish with the image before its pixels are read.
    P.end();
    benchmark::DoNotOptimize(Image.constBits());
  }
}
BENCHMARK(BM_QPainterDirect)->Unit(benchmark::kMillisecond);

}  // namespace

// The application object comes first because the surface is a widget. One form is then built and
// checked, and destroyed at the end of its block, before the benchmarks run on forms of their own.
int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"surface_repaint", "BM_SurfaceRepaint", "BM_QPainterDirect", "2.0",
                          TBenchClock::Real};
  {
    // The surface must show the planner with its items before its time
    // means anything.
    TBenchForm Form;
    const TRect B = Form.Surface.Layout().ControlRect(Form.Planner);
    // The right end of the first column's first item, clear of its subject.
    const QRgb Item = Form.Surface.Picture().pixel(B.Left + SideWidth + ColumnWidth - 8,
                                                   B.Top + HeaderHeight + PlannerSlotHeight - 4);
    // Items 0, 470 and 940 share this slot and column, and all three have the base color because
    // their column adds 0, so the pixel matches whichever of them lies there.
    if (Form.Planner->GetItems()->Count() != Items || QRgbToColor(Item) != 0x00C0FFC0) {
      std::printf("planner not drawn as designed: %d items, %06X\n",
                  Form.Planner->GetItems()->Count(), unsigned(QRgbToColor(Item)));
      // Ends the program with exit code 1 before a benchmark has run.
      return PrintUnmeasured(Ratio);
    }
  }
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  return PrintRatio(Reporter, Ratio);
}
