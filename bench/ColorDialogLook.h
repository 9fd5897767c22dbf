// What our color dialog's form fixes of its look (font, no antialiasing,
// client size), given to Qt's color dialog so that both sides lay out and
// draw the same text in the same area.
#pragma once

#include <QColorDialog>
#include <QFont>
#include <QLayout>
#include <QSize>
#include <QString>
#include <QStringList>

#include "color/REZODURUDDsnColorDialog.h"

struct TDialogLook {
  QString Family;
  int PixelSize = 0;
  QSize Client;
};

inline TDialogLook LookOf(const TREZODURUDColorForm& F) {
  const QFont Font = F.Font()->ToQFont();
  return {Font.family(), Font.pixelSize(), QSize(F.ClientWidth(), F.ClientHeight())};
}

// Qt's dialog with its own widgets, in the look of ours. Its layout would
// hold it at a size of its own choosing; freed of that, it is laid out in
// ours.
inline void ApplyLook(QColorDialog& D, const TDialogLook& Look) {
  D.setOption(QColorDialog::DontUseNativeDialog);
  QFont Font(Look.Family);
  Font.setPixelSize(Look.PixelSize);
  Font.setStyleStrategy(QFont::NoAntialias);
  D.setFont(Font);
  if (D.layout()) D.layout()->setSizeConstraint(QLayout::SetNoConstraint);
  D.setMinimumSize(0, 0);
  D.resize(Look.Client);
}

// The look as one command-line argument and back, for a child process.
inline QString LookArgument(const TDialogLook& Look) {
  return QStringLiteral("%1,%2,%3,%4")
      .arg(Look.PixelSize)
      .arg(Look.Client.width())
      .arg(Look.Client.height())
      .arg(Look.Family);
}
inline TDialogLook LookFromArgument(const QString& A) {
  const QStringList P = A.split(QLatin1Char(','));
  if (P.size() < 4) return {};
  return {P.mid(3).join(QLatin1Char(',')), P[0].toInt(), QSize(P[1].toInt(), P[2].toInt())};
}

// Whether D is shown at the look's size in its font.
inline bool ShowsLook(const QColorDialog& D, const TDialogLook& Look) {
  return D.size() == Look.Client && D.font().family() == Look.Family &&
         D.font().pixelSize() == Look.PixelSize && D.font().styleStrategy() == QFont::NoAntialias;
}
