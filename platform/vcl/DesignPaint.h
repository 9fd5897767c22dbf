// Drawing controls for a form designer from their properties alone: a
// control's widget is never asked to draw there, since that would lay it
// out anew and change what the form stores.
#pragma once

#include <QPalette>
#include <functional>

#include "vcl/Graphics.h"

class QPainter;
class QRect;

// Runs Paint with a painter in Font over an image of what Canvas shows in
// Bounds, then copies the image back; the painter's coordinates have the
// top-left corner at 0, 0. The image holds only the part of Bounds within the
// canvas's clip, and a side of Bounds far outside the clip is drawn nearer.
void PaintWithStyle(TCanvas* Canvas, const TRect& Bounds, const TFont* Font,
                    const std::function<void(QPainter&, const QRect&)>& Paint);

// The application's palette with Face behind buttons and windows and Text
// for what is written on them, in the colors of an enabled or a disabled
// control.
QPalette DesignPalette(TColor Face, TColor Text, bool Enabled);
