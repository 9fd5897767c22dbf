// What the document tells the user (its errors, the names of its changes)
// in the host's language. Each text is looked up where it is written
// (TDocumentText::tr), so the translation tools find it; FillText then puts
// the values into it.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <initializer_list>

#include "rtl/SysUtils.h"

// The one context of the document's texts.
struct TDocumentText {
  Q_DECLARE_TR_FUNCTIONS(TFormDocument)
};

// Text with each %1 to %9 replaced by that value of Args, in one pass and
// byte for byte: a file name that is not UTF-8 comes out as it went in, and
// a value that holds "%2" stays as it is.
String FillText(const QString& Text, std::initializer_list<String> Args = {});
