/*
 * Fills numbered placeholders by scanning the template once, never rescanning inserted values.
 */
#include "ide/document/DocumentText.h"

#include <vector>

String FillText(const QString& Text, std::initializer_list<String> Args) {
  const String Template = Text.toStdString();
  const std::vector<String> Values(Args);
  String Out;
  Out.reserve(Template.size());
  for (size_t I = 0; I < Template.size(); ++I) {
    const char C = Template[I];
    // A character below '0' wraps to a huge N and fails the range test; "%3" with two values stays
    // literal.
    const size_t N = I + 1 < Template.size() ? static_cast<size_t>(Template[I + 1] - '0') : 0;
    if (C == '%' && N >= 1 && N <= 9 && N <= Values.size()) {
      Out += Values[N - 1];
      ++I;
    } else {
      Out += C;
    }
  }
  return Out;
}
