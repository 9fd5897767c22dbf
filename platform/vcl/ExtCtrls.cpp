/*
 * Gives a graphic control a canvas that draws into the image of its backing widget. The
 * constructor ties the two both ways: a canvas change calls ImageChanged on the widget, and the
 * widget's PaintAll callback resets the image, clip, font and brush before Paint raises OnPaint.
 */
#include "vcl/ExtCtrls.h"

#include "vcl/BackedWidget.h"
#include "vcl/QtBridge.h"

namespace {

TBackedWidget* MakeSurface() {
  EnsureQtApplication();
  auto* Surface = new TBackedWidget();
  // The image covers the whole box, so Qt need not paint what lies below it
  // first.
  Surface->setAttribute(Qt::WA_OpaquePaintEvent);
  return Surface;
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
  FCanvas->OnChange = [this](TObject*) { Surface()->ImageChanged(); };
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
  Surface()->Image.fill(ColorToQRgb(BackgroundColor()));
  FCanvas->SetClipRect(TRect{});
  FCanvas->SetFont(Font());
  FCanvas->Brush()->SetColor(Color());
  Paint();
}

void TPaintBox::Paint() { OnPaint(this); }

void TPaintBox::Repaint() { Surface()->RepaintNow(); }

void TPaintBox::Invalidate() { Surface()->Invalidate(); }
