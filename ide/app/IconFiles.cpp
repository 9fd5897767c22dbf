/*
 * Serves an icon of any requested size from a map of picture files keyed by side length. paint()
 * draws what pixmap() returns, which is the file chosen by Fitting(), scaled if its size differs.
 */
#include "ide/app/IconFiles.h"

#include <QPainter>

// With files for 16, 32 and 48, a request for 24x20 looks up 24 and gets 32, while 64 is past the
// end and gets 48.
TIconFiles::TFile* TIconFiles::Fitting(const QSize& Size) {
  if (FFiles.empty()) return nullptr;
  const auto It = FFiles.lower_bound(std::max(Size.width(), Size.height()));
  TFile& F = It == FFiles.end() ? std::prev(It)->second : It->second;
  // A file that cannot be decoded stays null, so it is tried again at the next request.
  if (F.Picture.isNull()) F.Picture = QPixmap(F.Name);
  return &F;
}

void TIconFiles::paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) {
  const QPixmap Picture = pixmap(Rect.size(), Mode, State);
  if (!Picture.isNull()) Painter->drawPixmap(Rect, Picture);
}

// Repeats the choice of Fitting() on the keys alone, so that asking for a size decodes nothing.
QSize TIconFiles::actualSize(const QSize& Size, QIcon::Mode, QIcon::State) {
  if (FFiles.empty()) return QSize();
  const auto It = FFiles.lower_bound(std::max(Size.width(), Size.height()));
  const int Side = It == FFiles.end() ? std::prev(It)->first : It->first;
  // Never larger than asked: 24x20 served by the 32 file gives 24x20, 64x64 served by the 48 file
  // gives 48x48.
  return QSize(Side, Side).boundedTo(Size);
}

QPixmap TIconFiles::pixmap(const QSize& Size, QIcon::Mode, QIcon::State) {
  TFile* F = Fitting(Size);
  if (!F || F->Picture.isNull()) return QPixmap();
  if (F->Picture.size() == Size) return F->Picture;
  return F->Picture.scaled(Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QList<QSize> TIconFiles::availableSizes(QIcon::Mode, QIcon::State) {
  QList<QSize> Sizes;
  for (const auto& [Side, File] : FFiles) Sizes.append(QSize(Side, Side));
  return Sizes;
}
