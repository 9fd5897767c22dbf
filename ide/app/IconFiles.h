// An icon drawn from one picture file per size, each decoded only when a size
// it serves is first asked for: a program's icon at start costs no decoding
// until the window system wants a picture. Every mode and state shows the
// same pictures, as a window's icon does.
#pragma once

#include <QIconEngine>
#include <QPixmap>
#include <map>

class TIconFiles : public QIconEngine {
 public:
  // The picture for a square of Size pixels.
  void AddFile(int Size, const QString& FileName) { FFiles[Size] = {FileName, QPixmap()}; }

  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override;
  QSize actualSize(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override;
  QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override;
  QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override;
  bool isNull() override { return FFiles.empty(); }
  QIconEngine* clone() const override { return new TIconFiles(*this); }

 private:
  struct TFile {
    QString Name;
    QPixmap Picture;  // once decoded
  };
  // The picture that fits Size best: the smallest at least as large, else the
  // largest.
  TFile* Fitting(const QSize& Size);
  std::map<int, TFile> FFiles;
};
