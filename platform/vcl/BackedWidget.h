// Internal to vcl230: the widget of paint boxes and grids. It keeps a backing
// image of its client area; the owner draws into the image, and Qt's paint
// events only copy it to the screen.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class TBackedWidget : public QWidget {
 public:
  explicit TBackedWidget(int Border = 0) : FBorder(Border) {}

  // Draws the whole image, which has just been sized to the client area.
  std::function<void()> PaintAll;
  // Draws what lies around the image (a border), if anything.
  std::function<void(class QPainter&)> PaintFrame;
  // Told when the keyboard focus arrives or leaves.
  std::function<void()> FocusChanged;
  // Handles a key press; true when it was used.
  std::function<bool(class QKeyEvent*)> KeyPressed;

  QImage Image;

  int Border() const { return FBorder; }
  void SetBorder(int Value);
  QSize ClientSize() const;
  // Everything needs drawing at the next chance.
  void Invalidate();
  // Draws everything now when the widget is showing, otherwise at the next show.
  void RepaintNow();
  // True when the image matches the client area and holds a finished
  // drawing, so parts of it can be drawn again on their own.
  bool Ready() const { return !FDirty && !FDrawing && Image.size() == ClientSize() && isVisible(); }
  // Shows a change of the image: at once while the owner is not drawing.
  void ImageChanged();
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
  int FBorder;
  bool FDirty = true;
  bool FDrawing = false;
};
