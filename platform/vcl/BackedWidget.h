// Internal to vcl230: the widget of paint boxes and grids. It keeps a backing
// image of its client area; the owner draws into the image, and Qt's paint
// events only copy it to the screen. An image in device pixels (at the
// screen's pixel ratio, carrying that ratio) is copied pixel for pixel; one in
// logical pixels is scaled on the way.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class TBackedWidget : public QWidget {
 public:
  explicit TBackedWidget(int Border = 0, bool DevicePixels = false)
      : FBorder(Border), FDevicePixels(DevicePixels) {}

  // Draws the whole image, which has just been sized to the client area.
  std::function<void()> PaintAll;
  // Draws what lies around the image (a border), if anything.
  std::function<void(class QPainter&)> PaintFrame;
  // Told when the keyboard focus arrives or leaves.
  std::function<void()> FocusChanged;
  // Handles a key press; true when it was used.
  std::function<bool(class QKeyEvent*)> KeyPressed;

  QImage Image;
  // True while PaintAll draws into an image just made, whose pixels hold
  // nothing yet.
  bool NewImage() const { return FNewImage; }

  int Border() const { return FBorder; }
  void SetBorder(int Value);
  QSize ClientSize() const;
  // Everything needs drawing at the next chance.
  void Invalidate();
  // Draws everything now when the widget is showing, otherwise at the next show.
  void RepaintNow();
  // True when the image matches the client area and holds a finished
  // drawing, so parts of it can be drawn again on their own.
  bool Ready() const { return !FDirty && !FDrawing && ImageFits() && isVisible(); }
  // Shows a change of the image: at once while the owner is not drawing.
  void ImageChanged();
  // The same for a change within Area alone, in the image's logical pixels.
  void ImageChanged(const QRect& Area);
  void Detach();

 protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  // Sizes the image and runs PaintAll into it.
  void PaintImage();
  // Copies the image's part of Region (in the widget's pixels) into the
  // device this paint goes to, when that is an image that takes its pixels
  // as they are; false, copying nothing, for anything else.
  bool CopyStraight(const QRegion& Region) const;
  // The pixel ratio the image is to have, and whether it has it at the
  // client area's size.
  qreal ImageRatio() const;
  bool ImageFits() const;
  int FBorder;
  bool FDevicePixels;
  bool FDirty = true;
  bool FDrawing = false;
  bool FNewImage = false;
};
