// Writing a web page: every string from a form escaped for the place it goes
// (element text, attribute value, style sheet), and a writer that places the
// page's elements at their bounds.
//
// A page is one self-contained file: its style sheet in a <style> element,
// pictures as data: URLs, no script. Its Content-Security-Policy allows the
// one style sheet (by its hash) and data: pictures, and nothing else: no
// script, no other style, no load from anywhere.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "iwcolor/IWColorApi.h"
#include "rtl/Classes.h"
#include "vcl/Graphics.h"

// The height of a line of the page's text (class "t"), in pixels.
constexpr Integer IWLineHeight = 14;

// S as valid UTF-8 fit for a page: each sequence of bytes that is not UTF-8,
// NUL and every control character but tab and line feed become U+FFFD.
PD_IWCOLOR_API String HTMLSafeText(std::string_view S);
// S for the text of an element: HTMLSafeText with "&", "<" and ">" as
// character references.
PD_IWCOLOR_API String HTMLText(std::string_view S);
// S for an attribute value between double quotes: HTMLText, and both quotes
// as character references.
PD_IWCOLOR_API String HTMLAttribute(std::string_view S);
// S as one CSS identifier (an id selector's name): what could end or change
// the identifier, or the style sheet around it, as a hexadecimal escape.
PD_IWCOLOR_API String CSSIdentifier(std::string_view S);
// Bytes as a data: URL of the given media type, in base64.
PD_IWCOLOR_API String DataURL(std::string_view MediaType, std::string_view Bytes);

// One element of the page: a <div> standing at Bounds (page coordinates) and
// clipping what stands inside it.
struct TIWElement {
  TIWElement(const TRect& ABounds, const char* AClass, String AStyle = {}, Integer ABorder = 0,
             String AId = {}, String ATitle = {})
      : Bounds(ABounds),
        Class(AClass),
        Style(std::move(AStyle)),
        Border(ABorder),
        Id(std::move(AId)),
        Title(std::move(ATitle)) {}

  TRect Bounds;
  // The element's class: what it is ("planner", "item"), for the reader of
  // the page.
  const char* Class;
  // Declarations besides the place and size ("background:#FFFFFF").
  String Style;
  // The width of the border the style gives it, which moves its contents in.
  Integer Border;
  // The element's id; one of the page's own when empty. A component gives
  // its name, which cannot be one of the page's own (those hold a hyphen).
  String Id;
  // A tooltip; none when empty.
  String Title;
};

class PD_IWCOLOR_API TIWHTMLWriter {
 public:
  // Opens an element; elements opened before it is closed stand inside it.
  void Open(const TIWElement& Element);
  void Close();
  // Text inside the innermost open element.
  void Text(const String& S);
  // An element holding only Text.
  void Element(const TIWElement& Element, const String& Text = {});

  // The whole page, every element closed: Title in the title bar, Color
  // the background around the elements.
  String Page(const String& Title, TColor Color) const;

 private:
  struct TOpen {
    TPoint Origin;
  };
  TPoint Origin() const { return FOpen.empty() ? Point(0, 0) : FOpen.back().Origin; }

  String FBody;
  String FStyle;
  std::vector<TOpen> FOpen;
  int FNextId = 0;
};
