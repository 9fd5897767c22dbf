// Feeds arbitrary text to the number and color-name conversions and to the
// six entry fields of the color dialog's custom page. A conversion either
// succeeds with a value that survives a round trip or raises EConvertError;
// an entry field ends up empty or showing an in-range value in canonical
// decimal, whatever was written into it.
//
// The input is taken whole, then split at line breaks into one text per
// field, so that sequences of edits are reached as well as single ones.
#include <cstdlib>

#include "color/REZODURUDDsnColorDialog.h"
#include "iwcolor/IWColor.h"

namespace {

void Check(bool Condition) {
  if (!Condition) std::abort();
}

void Conversions(const String& Text) {
  try {
    const Integer V = StrToInt(Text);
    Check(StrToInt(IntToStr(V)) == V);
    Check(StrToInt("$" + IntToHex(V, 8)) == V);
  } catch (const EConvertError&) {
  }
  try {
    const TIWColor C = StringToIWColor(Text);
    Check(StringToIWColor(IWColorToString(C)) == C);
  } catch (const EConvertError&) {
  }
}

// What a field may show once its handler has run: nothing, or the decimal
// text of a value up to Limit.
void CheckField(const TEdit* Edit, Integer Limit) {
  const String& Shown = Edit->Text();
  if (Shown.empty()) return;
  Integer V = -1;
  Check(TryStrToInt(Shown, V));
  Check(IntToStr(V) == Shown);
  Check(V >= 0 && V <= Limit);
}

// One dialog for the whole run, kept until the process ends: freeing it from
// a static destructor would race the Qt application's own teardown.
TREZODURUDColorForm* Form() {
  static TStringList* const Palette = new TStringList();
  static TREZODURUDColorForm* const F = [] {
    TREZODURUDColorForm* Made = CreateForm<TREZODURUDColorForm>(nullptr, Palette);
    Made->Show();
    return Made;
  }();
  return F;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A fuzz run has no display; the tests get the same from CTest.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Form();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const String Text(reinterpret_cast<const char*>(Data), Size);
  Conversions(Text);

  TREZODURUDColorForm* F = Form();
  TEdit* const Fields[] = {F->EditHue, F->EditSat,   F->EditBright,
                           F->editRed, F->editGreen, F->editBlue};
  // Hue, saturation and brightness reach 200 when derived from the channels.
  const Integer Limits[] = {HueCount,     SatCount,       BrightCount,
                            RedCount - 1, GreenCount - 1, BlueCount - 1};
  auto CheckAll = [&] {
    for (int I = 0; I < 6; ++I) CheckField(Fields[I], Limits[I]);
    Check(F->TrackBright->Position() >= 0 && F->TrackBright->Position() < BrightCount);
  };
  for (TEdit* Edit : Fields) {
    Edit->SetText(Text);
    CheckAll();
  }
  size_t Start = 0;
  for (int I = 0; Start <= Text.size(); ++I) {
    const size_t End = std::min(Text.find('\n', Start), Text.size());
    const String Piece = Text.substr(Start, End - Start);
    Conversions(Piece);
    Fields[I % 6]->SetText(Piece);
    CheckAll();
    Start = End + 1;
  }
  return 0;
}
