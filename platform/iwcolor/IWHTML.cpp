/*
 * Escapes strings for HTML and CSS and assembles the page around them. The escaping functions
 * share one UTF-8 decoder, which replaces malformed bytes, and one filter for control characters,
 * and differ only in what they escape afterwards. The writer grows two buffers side by side,
 * markup in one and a style rule per element in the other, while a stack of open elements supplies
 * the origin for each child's position. Page joins both buffers and puts a hash of the style sheet
 * into the page's policy. Class and Style are written as given, so callers must pass finished
 * text.
 */
#include "iwcolor/IWHTML.h"

#include <QByteArray>
#include <QCryptographicHash>

#include "iwcolor/IWColor.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool Continuation(unsigned char C, unsigned char Low = 0x80, unsigned char High = 0xBF) {
  return C >= Low && C <= High;
}

// Calls Proc with each code point of S; each maximal part of a sequence
// that does not make one is U+FFFD.
template <class F>
void ForEachCodePoint(std::string_view S, F&& Proc) {
  size_t I = 0;
  while (I < S.size()) {
    const auto Lead = static_cast<unsigned char>(S[I]);
    if (Lead < 0x80) {
      Proc(char32_t{Lead});
      ++I;
      continue;
    }
    // Length stays 0 for bytes that cannot start a sequence, 0x80 to 0xC1 and 0xF5 to 0xFF; each
    // becomes one replacement character.
    int Length = 0;
    unsigned char Low = 0x80, High = 0xBF;  // the second byte's range
    if (Lead >= 0xC2 && Lead <= 0xDF) {
      Length = 2;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
      Length = 3;
      // After 0xE0 a second byte below 0xA0 would encode a value that fits in two bytes, and such
      // overlong forms are not valid UTF-8. The 0x90 limit after 0xF0 does the same for four
      // bytes.
      if (Lead == 0xE0) Low = 0xA0;
      if (Lead == 0xED) High = 0x9F;  // no surrogates
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
      Length = 4;
      if (Lead == 0xF0) Low = 0x90;
      if (Lead == 0xF4) High = 0x8F;  // nothing above U+10FFFF
    }
    // The shift leaves the lead byte's payload: mask 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For E2 82 AC, Code goes from 2 to 0x82 to 0x20AC, the euro sign.
    char32_t Code = Lead & (0x7F >> Length);
    // Counts the lead and the continuation bytes accepted so far, not the byte that broke the
    // sequence, which is decoded afresh. E2 82 41 thus gives one U+FFFD and then the letter A.
    // Starting at 1 guarantees that the loop advances.
    size_t Taken = 1;
    bool Whole = Length > 0;
    for (int K = 1; Whole && K < Length; ++K) {
      const size_t At = I + K;
      if (At >= S.size() || !Continuation(static_cast<unsigned char>(S[At]), K == 1 ? Low : 0x80,
                                          K == 1 ? High : 0xBF)) {
        Whole = false;
        break;
      }
      Code = (Code << 6) | (static_cast<unsigned char>(S[At]) & 0x3F);
      ++Taken;
    }
    Proc(Whole ? Code : Replacement);
    I += Taken;
  }
}

// Expects a code point as the decoder delivers it, neither a surrogate nor above U+10FFFF, and
// checks neither. U+00E9 becomes C3 A9.
void AppendUtf8(String& Out, char32_t C) {
  if (C < 0x80) {
    Out += static_cast<char>(C);
  } else if (C < 0x800) {
    Out += static_cast<char>(0xC0 | (C >> 6));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Out += static_cast<char>(0xE0 | (C >> 12));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (C >> 18));
    Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
}

// The characters a page must not carry: NUL and the controls but tab and
// line feed (C0, DEL and C1).
char32_t Printable(char32_t C) {
  // Carriage return is not spared, so a CR LF pair becomes U+FFFD and a line feed.
  if (C == '\t' || C == '\n') return C;
  if (C < 0x20 || (C >= 0x7F && C <= 0x9F)) return Replacement;
  return C;
}

// Reference returns the replacement text for a character, or null to keep it. Everything happens
// in one pass, so the ampersand of an inserted reference is not escaped again.
template <class F>
String Escaped(std::string_view S, F&& Reference) {
  String Out;
  Out.reserve(S.size());
  ForEachCodePoint(S, [&](char32_t C) {
    C = Printable(C);
    if (const char* R = Reference(C))
      Out += R;
    else
      AppendUtf8(Out, C);
  });
  return Out;
}

const char* TextReference(char32_t C) {
  switch (C) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return nullptr;
  }
}

const char* AttributeReference(char32_t C) {
  switch (C) {
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return TextReference(C);
  }
}

// The closing semicolon lets further declarations follow directly. Value may be negative, as for a
// child that starts left of its parent.
void AppendPixels(String& Out, const char* Name, Integer Value) {
  Out += Name;
  Out += ':';
  Out += IntToStr(Value);
  Out += "px;";
}

// Every element stands where its own rule puts it and clips what it holds;
// text is one line of the page's font.
String BaseStyle() {
  // With border-box the width and height include the border, so an element's Bounds are its outer
  // edge.
  return "div{position:absolute;box-sizing:border-box;overflow:hidden;margin:0;padding:0}"
         ".t{white-space:pre;font-family:sans-serif;font-size:11px;line-height:" +
         IntToStr(IWLineHeight) + "px}";
}

}  // namespace

String HTMLSafeText(std::string_view S) {
  return Escaped(S, [](char32_t) -> const char* { return nullptr; });
}

String HTMLText(std::string_view S) { return Escaped(S, TextReference); }

String HTMLAttribute(std::string_view S) { return Escaped(S, AttributeReference); }

String CSSIdentifier(std::string_view S) {
  static constexpr char Hex[] = "0123456789abcdef";
  String Out;
  size_t Index = 0;
  ForEachCodePoint(S, [&](char32_t C) {
    C = Printable(C);
    const bool Digit = C >= '0' && C <= '9';
    const bool Plain = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_' || C >= 0x80 ||
                       (C == '-' && S.size() > 1) || Digit;
    // An identifier cannot begin with a digit, nor with a hyphen and a digit.
    const bool Leading = Digit && (Index == 0 || (Index == 1 && S[0] == '-'));
    if (Plain && !Leading) {
      AppendUtf8(Out, C);
    } else {
      Out += '\\';
      String Digits;
      for (char32_t V = C; V; V >>= 4) Digits.insert(Digits.begin(), Hex[V & 15]);
      Out += Digits.empty() ? "0" : Digits;
      // The space ends the escape. Without it the "a" of "1a" would be read as one more
      // hexadecimal digit of the escaped 1.
      Out += ' ';
    }
    ++Index;
  });
  return Out;
}

String DataURL(std::string_view MediaType, std::string_view Bytes) {
  // fromRawData does not copy, so Bytes must stay alive until toBase64 has built its own array.
  const QByteArray Base64 =
      QByteArray::fromRawData(Bytes.data(), static_cast<qsizetype>(Bytes.size())).toBase64();
  String URL = "data:";
  URL.append(MediaType).append(";base64,").append(Base64.constData(), Base64.size());
  return URL;
}

void TIWHTMLWriter::Open(const TIWElement& E) {
  const String Id = E.Id.empty() ? "e-" + IntToStr(++FNextId) : E.Id;
  FBody += "<div id=\"";
  FBody += HTMLAttribute(Id);
  // Class must not be null; an empty string leaves the attribute out. Each optional attribute
  // begins with the quote that closes the one before, and the last is closed after them.
  if (*E.Class) {
    FBody += "\" class=\"";
    FBody += E.Class;
  }
  if (!E.Title.empty()) {
    FBody += "\" title=\"";
    FBody += HTMLAttribute(E.Title);
  }
  FBody += "\">";

  // Read before the push below, while the top of the stack is still the parent. A child at 110 in
  // a parent at 100 with border 2 gets left 8px.
  const TPoint O = Origin();
  // The place goes into a rule because the page's policy refuses inline style attributes. Markup
  // and selector decode and filter Id alike, so the rule still finds its element when characters
  // were replaced.
  FStyle += '#';
  FStyle += CSSIdentifier(Id);
  FStyle += '{';
  AppendPixels(FStyle, "left", E.Bounds.Left - O.X);
  AppendPixels(FStyle, "top", E.Bounds.Top - O.Y);
  AppendPixels(FStyle, "width", E.Bounds.Width());
  AppendPixels(FStyle, "height", E.Bounds.Height());
  FStyle += E.Style;
  FStyle += "}\n";
  FOpen.push_back(TOpen{Point(E.Bounds.Left + E.Border, E.Bounds.Top + E.Border)});
}

void TIWHTMLWriter::Close() {
  // A surplus Close writes nothing, so no end tag goes without its start.
  if (FOpen.empty()) return;
  FOpen.pop_back();
  FBody += "</div>";
}

void TIWHTMLWriter::Text(const String& S) { FBody += HTMLText(S); }

void TIWHTMLWriter::Element(const TIWElement& E, const String& S) {
  Open(E);
  Text(S);
  Close();
}

String TIWHTMLWriter::Page(const String& Title, TColor Color) const {
  const String Head =
      "html,body{margin:0;padding:0;background:" + IWColorToCSS(Color) + "}" + BaseStyle() + "\n";
  // The policy names the style sheet by its hash: the sheet is the only
  // style the page may use.
  QCryptographicHash Hash(QCryptographicHash::Sha256);
  // The hash must cover exactly the bytes between the style tags, Head and then FStyle. Even one
  // newline added there outside the hash would make the browser reject the whole sheet.
  Hash.addData(QByteArrayView(Head.data(), static_cast<qsizetype>(Head.size())));
  Hash.addData(QByteArrayView(FStyle.data(), static_cast<qsizetype>(FStyle.size())));
  const QByteArray Digest = Hash.result().toBase64();
  const String Start =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'sha256-" +
      String(Digest.constData(), Digest.size()) +
      "'; img-src data:; base-uri 'none'; form-action 'none'\">\n<title>" + HTMLText(Title) +
      "</title>\n<style>";
  const String Middle = "</style>\n</head><body>";
  const String End = "</body></html>\n";
  String Page;
  Page.reserve(Start.size() + Head.size() + FStyle.size() + Middle.size() + FBody.size() +
               FOpen.size() * 6 + End.size());
  Page += Start;
  Page += Head;
  Page += FStyle;
  Page += Middle;
  Page += FBody;
  // Closes what is still open in the result only; the stack stays as it is, so the writer can
  // continue after this call.
  for (size_t I = 0; I < FOpen.size(); ++I) Page += "</div>";
  Page += End;
  return Page;
}
