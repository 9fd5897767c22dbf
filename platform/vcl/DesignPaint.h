// Drawing controls for a form designer from their properties alone: a
// control's widget is never asked to draw there, since that would lay it
// out anew and change what the form stores.
#pragma once

#include <QPalette>
#include <functional>

#include "vcl/Graphics.h"

class QPainter;
class QRect;

// Runs Paint with a painter over an image of Bounds's size that starts as
// Canvas shows it there, in Font, then copies the image into Bounds (within
// the canvas's clip). The painter's coordinates are the image's.
void PaintWithStyle(TCanvas* Canvas, const TRect& Bounds, const TFont* Font,
                    const std::function<void(QPainter&, const QRect&)>& Paint);

// The application's palette with Face behind buttons and windows and Text
// for what is written on them.
QPalette DesignPalette(TColor Face, TColor Text);
