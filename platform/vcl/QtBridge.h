// Internal to vcl230: the seams between the platform's types and Qt's. The
// library's users never include this.
#pragma once

#include <QString>
#include <Qt>

#include "vcl/Controls.h"
#include "vcl/QtEntry.h"
#include "vcl/VclApi.h"

inline QString ToQString(const String& S) {
  return QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size()));
}
inline String FromQString(const QString& S) { return S.toStdString(); }

// Makes sure a QApplication exists; vcl230 creates one when the host has not
// made its own before the first control.
PD_VCL_API void EnsureQtApplication();

// A new parentless widget of type W, the application made first.
template <class W>
W* MakeWidget() {
  EnsureQtApplication();
  return new W();
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
// The virtual key code of a Qt key, or 0 for keys without one.
Word VirtualKeyFromQt(int Key);
