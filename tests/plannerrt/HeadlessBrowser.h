// A real browser for the page tests: Debian's chromium, headless, with a
// profile and a HOME of its own that go with the run, no network, sRGB and
// one device pixel per CSS pixel, so that what it shows can be compared with
// the designer's drawing pixel for pixel.
#pragma once

#include <QImage>
#include <QString>
#include <string>

struct TBrowserView {
  // Empty when the browser ran; otherwise why it did not.
  QString Error;
  // The page's viewport as the browser painted it.
  QImage Screenshot;
  // The page's DOM as the browser parsed it, serialized.
  std::string Dom;
};

// The browser's program, found on PATH; empty when it is not installed.
QString FindBrowser();

// Opens the HTML file Page in Browser at Width x Height and takes both the
// screenshot and the DOM in one start.
TBrowserView ViewInBrowser(const QString& Browser, const QString& Page, int Width, int Height);
