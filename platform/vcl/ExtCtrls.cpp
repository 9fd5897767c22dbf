#include "vcl/ExtCtrls.h"

#include <QPainter>

#include "vcl/BackedWidget.h"
#include "vcl/DesignPaint.h"
#include "vcl/QtBridge.h"

namespace {

TBackedWidget* MakeSurface() {
  EnsureQtApplication();
  // In device pixels, so that showing the image is a copy at any pixel
  // ratio; the canvas draws each logical pixel over all of its own.
  auto* Surface = new TBackedWidget(0, true);
  // The image covers the whole box, so Qt need not paint what lies below it
  // first.
  Surface->setAttribute(Qt::WA_OpaquePaintEvent);
  return Surface;
}

// Fills Image (in device pixels, at Ratio per logical one) with Color, except
// for the logical rectangle Skip.
void FillAround(QImage& Image, QRgb Color, const TRect& Skip, qreal Ratio) {
  const QRect Hole(qRound(Skip.Left * Ratio), qRound(Skip.Top * Ratio),
                   qRound(Skip.Right * Ratio) - qRound(Skip.Left * Ratio),
                   qRound(Skip.Bottom * Ratio) - qRound(Skip.Top * Ratio));
  const QRect Inside = Hole.intersected(Image.rect());
  if (Inside == Image.rect()) return;
  if (Inside.isEmpty()) {
    Image.fill(Color);
    return;
  }
  const qsizetype Stride = Image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  const int Width = Image.width(), Height = Image.height();
  const int Left = Inside.left(), Right = Inside.right() + 1;
  QRgb* Row = reinterpret_cast<QRgb*>(Image.bits());
  for (int Y = 0; Y < Height; ++Y, Row += Stride) {
    if (Y < Inside.top() || Y > Inside.bottom()) {
      std::fill(Row, Row + Width, Color);
    } else {
      std::fill(Row, Row + Left, Color);
      std::fill(Row + Right, Row + Width, Color);
    }
  }
}

}  // namespace

TClass TPaintBox::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TPaintBox, TGraphicControl>("TPaintBox")
                                     .Event("OnPaint", &TPaintBox::OnPaint)
                                     .Build();
  return &Meta;
}

TPaintBox::TPaintBox(TComponent* AOwner)
    : TGraphicControl(AOwner, MakeSurface()), FCanvas(std::make_unique<TCanvas>()) {
  FCanvas->SetImage(&Surface()->Image);
  FCanvas->OnChange = [this](TObject*) {
    const TRect A = FCanvas->ChangedArea();
    Surface()->ImageChanged(QRect(A.Left, A.Top, A.Width(), A.Height()));
  };
  Surface()->PaintAll = [this] { PaintAll(); };
  SetBounds(0, 0, 105, 105);
  FontChanged();
}

TPaintBox::~TPaintBox() {
  Surface()->Detach();
  // The handler captures this and reaches the widget through it, so it is emptied before FCanvas
  // is destroyed along with the other members.
  FCanvas->OnChange = TNotifyEvent();
}

TBackedWidget* TPaintBox::Surface() const { return static_cast<TBackedWidget*>(Widget()); }

void TPaintBox::PaintAll() {
  QImage& Image = Surface()->Image;
  // A new image holds nothing yet, under the opaque area either.
  FillAround(Image, ColorToQRgb(BackgroundColor()), Surface()->NewImage() ? TRect{} : FOpaqueArea,
             Image.devicePixelRatio());
  FCanvas->SetClipRect(TRect{});
  FCanvas->SetFont(Font());
  FCanvas->Brush()->SetColor(Color());
  Paint();
}

bool TPaintBox::ImageKept() const { return !Surface()->NewImage(); }

void TPaintBox::Paint() { OnPaint(this); }

void TPaintBox::Repaint() { Surface()->RepaintNow(); }

void TPaintBox::Invalidate() { Surface()->Invalidate(); }

void TPaintBox::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  PaintWithStyle(Canvas, Bounds, nullptr, [](QPainter& P, const QRect& R) {
    P.setPen(QPen(Qt::black, 1, Qt::DashLine));
    P.drawRect(R.adjusted(0, 0, -1, -1));
  });
}
