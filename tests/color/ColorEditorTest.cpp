/*
 * Checks a property editor for web colors: what it paints, which names it offers, what text it
 * takes or refuses, and what its dialog writes back. The fixture builds an editor over header
 * objects and a recording designer, so a test can compare the stored color and the count of change
 * notices around an action. Painting tests fill a canvas with a known background first and then
 * read single pixels. Dialog tests must queue their probe before calling Edit, because Edit blocks
 * in a modal loop. The last test looks up editor classes by property type, class and name.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <vector>

#include "color/REZODURUDDsnColor.h"
#include "color/REZODURUDDsnColorDialog.h"
#include "designide/DesignEditors.h"
#include "iwcolor/IWColor.h"
#include "package/IWWebPlannerDEReg.h"
#include "plannerrt/IWWebPlanner.h"
#include "tests/support/EventLoop.h"
#include "tests/support/RecordingDesigner.h"
#include "tests/support/Rows.h"
#include "vcl/Forms.h"

namespace {

// Writes through the property table and not through an editor, so the designer's ModifiedCount
// stays as it is and a test can set up a color without disturbing the notices it counts. The
// object's class must have a property named Color, since the result of FindProperty is used at
// once.
void SetColor(TPersistent& Object, TIWColor Value) {
  Object.ClassType()->FindProperty("Color")->SetOrd(&Object, Value);
}
TIWColor GetColor(const TPersistent& Object) {
  return static_cast<TIWColor>(Object.ClassType()->FindProperty("Color")->GetOrd(&Object));
}

// The suite hooks are inherited, so the initialization and finalization also run once around each
// derived parameterized suite. Designer and the two headers are new for each test, which is why a
// test may expect ModifiedCount to start at 0.
class ColorEditor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { REZODURUDDsnColor_Initialization(); }
  static void TearDownTestSuite() { REZODURUDDsnColor_Finalization(); }

  // An editor on the Color property of the given objects, made the way the
  // inspector makes it.
  std::unique_ptr<TPropertyEditor> Editor(const std::vector<TPersistent*>& Objects) {
    // The count given here must match the number of entries the loop below fills, one per object,
    // and Initialize comes after the last of them.
    auto E = CreatePropertyEditor(TREZODURUDColorEditor::StaticClass(), &Designer,
                                  static_cast<int>(Objects.size()));
    for (size_t I = 0; I < Objects.size(); ++I)
      E->SetPropEntry(static_cast<int>(I), Objects[I],
                      Objects[I]->ClassType()->FindProperty("Color"));
    E->Initialize();
    return E;
  }
  // The reference points into the editor passed in and lives no longer than the caller's
  // unique_ptr. The result of As is dereferenced directly, so E must really be a
  // TREZODURUDColorEditor.
  TREZODURUDColorEditor& Color(TPropertyEditor& E) {
    return *As<TREZODURUDColorEditor>(static_cast<TObject*>(&E));
  }

  TRecordingDesigner Designer;
  TPlannerHeader Header{nullptr};
  TPlannerHeader Other{nullptr};
};

// Background, border and fill of the swatch, read back from the canvas.
struct TSwatchPixels {
  TColor Ring, Border, Fill;
};

// The swatch of side H whose top-left corner is at (L, T).
TSwatchPixels ReadSwatch(TCanvas& Canvas, int H, int L = 0, int T = 0) {
  // Coordinates are relative to the swatch, so the same checks serve one at the origin and one at
  // (30, 12).
  auto Px = [&](int X, int Y) { return Canvas.GetPixel(L + X, T + Y); };
  // Every pixel of a ring must agree, else the swatch is not what it claims.
  TSwatchPixels P{Px(0, 0), Px(1, 1), Px(2, 2)};
  // The outer ring runs along 0 and H - 1, the border along 1 and H - 2, and the fill takes 2 to H
  // - 3. For H = 16 that leaves a fill of 12 by 12 pixels, from 2 to 13.
  for (int I = 0; I < H; ++I) {
    EXPECT_EQ(Px(I, 0), P.Ring) << "top row, x " << I;
    EXPECT_EQ(Px(I, H - 1), P.Ring) << "bottom row, x " << I;
    EXPECT_EQ(Px(0, I), P.Ring) << "column 0, y " << I;
    EXPECT_EQ(Px(H - 1, I), P.Ring) << "column " << H - 1 << ", y " << I;
  }
  for (int I = 1; I < H - 1; ++I) {
    EXPECT_EQ(Px(I, 1), P.Border) << "border top, x " << I;
    EXPECT_EQ(Px(I, H - 2), P.Border) << "border bottom, x " << I;
    EXPECT_EQ(Px(1, I), P.Border) << "border left, y " << I;
    EXPECT_EQ(Px(H - 2, I), P.Border) << "border right, y " << I;
  }
  for (int Y = 2; Y < H - 2; ++Y)
    for (int X = 2; X < H - 2; ++X) EXPECT_EQ(Px(X, Y), P.Fill) << X << ", " << Y;
  return P;
}

// The rows follow one rule: a fill with a byte above 192 gets a black border; otherwise a selected
// entry gets white and an unselected one gets the fill color itself. So 0xC8, which is 200, gives
// black either way, while 0x800000, whose largest byte is 128, gives navy or white.
struct TSwatchCase {
  const char* Name;
  const char* Value;
  bool Selected;
  TColor Fill, Border;
};

class ColorEditorSwatch : public ColorEditor, public ::testing::WithParamInterface<TSwatchCase> {};

TEST_P(ColorEditorSwatch, ListEntryBorders) {
  const TSwatchCase& C = GetParam();
  auto E = Editor({&Header});
  TBitmapCanvas Canvas(60, 16);
  // This value and the pen color below occur in none of the rows, so a misplaced swatch pixel
  // cannot pass for background, and a pen or brush left changed shows up.
  const TColor Background = 0x123456;
  Canvas.Brush()->SetColor(Background);
  Canvas.FillRect(Rect(0, 0, 60, 16));
  Canvas.Pen()->SetColor(0x010203);
  Color(*E).ListDrawValue(C.Value, &Canvas, Rect(0, 0, 60, 16), C.Selected);
  const TSwatchPixels P = ReadSwatch(Canvas, 16);
  EXPECT_EQ(P.Ring, Background);
  EXPECT_EQ(P.Border, C.Border);
  EXPECT_EQ(P.Fill, C.Fill);
  // The pen and brush the caller had are back, and nothing of the swatch
  // reaches into the text rectangle, which starts at 16.
  EXPECT_EQ(Canvas.Pen()->Color(), 0x010203);
  EXPECT_EQ(Canvas.Brush()->Color(), Background);
  for (int Y = 0; Y < 16; ++Y) EXPECT_EQ(Canvas.GetPixel(16, Y), Background) << Y;
}

constexpr TColor Red200 = 0x0000C8;
constexpr TColor Grey192 = 0xC0C0C0;
constexpr TColor Navy = 0x800000;

INSTANTIATE_TEST_SUITE_P(Rows, ColorEditorSwatch,
                         ::testing::Values(
                             // A byte above 192.
                             TSwatchCase{"AboveGrey", "$000000C8", false, Red200, clBlack},
                             TSwatchCase{"AboveGreySelected", "$000000C8", true, Red200, clBlack},
                             // 192 is not above 192.
                             TSwatchCase{"GreySelected", "$00C0C0C0", true, Grey192, clWhite},
                             // Its own grey.
                             TSwatchCase{"Grey", "$00C0C0C0", false, Grey192, Grey192},
                             // A framework name.
                             TSwatchCase{"FrameworkName", "clWebNavy", false, Navy, Navy},
                             TSwatchCase{"FrameworkNameSelected", "clWebNavy", true, Navy, clWhite},
                             TSwatchCase{"WhiteSelected", "clWebWhite", true, clWhite, clBlack}),
                         [](const auto& I) { return String(I.param.Name); });

// Left, top and height are 30, 12 and 20 here against 0, 0 and 16 in the rows above, so a swatch
// painted at the origin or with a fixed size would fail.
TEST_F(ColorEditor, SwatchFollowsARectangleAwayFromTheOrigin) {
  auto E = Editor({&Header});
  TBitmapCanvas Canvas(100, 50);
  const TColor Background = 0x123456;
  Canvas.Brush()->SetColor(Background);
  Canvas.FillRect(Rect(0, 0, 100, 50));
  // 20 high, so the swatch is 20 wide, from column 30 and row 12.
  Color(*E).ListDrawValue("clWebNavy", &Canvas, Rect(30, 12, 95, 32), false);
  const TSwatchPixels P = ReadSwatch(Canvas, 20, 30, 12);
  EXPECT_EQ(P.Ring, Background);
  EXPECT_EQ(P.Border, 0x800000);
  EXPECT_EQ(P.Fill, 0x800000);
  // Nothing lands outside the rectangle: left of it, above it, below it.
  for (int Y = 0; Y < 50; ++Y) {
    EXPECT_EQ(Canvas.GetPixel(29, Y), Background) << Y;
    // Rows 12 to 31 belong to the rectangle, so this loop checks them at column 29 alone; the rows
    // above and below must be background across the full width. ASSERT stops at the first wrong
    // pixel, which keeps a failure from printing thousands of lines.
    if (Y < 12 || Y >= 32) {
      for (int X = 0; X < 100; ++X) ASSERT_EQ(Canvas.GetPixel(X, Y), Background) << X << ", " << Y;
    }
  }
}

// Passes false for the selected flag with a fill of 192 grey, a case where the flag decides. An
// unselected list entry would get a 0xC0C0C0 border, so a white one shows that the flag is
// overridden.
TEST_F(ColorEditor, ValueCellIsAlwaysDrawnSelected) {
  SetColor(Header, 0x00C0C0C0);
  auto E = Editor({&Header});
  TBitmapCanvas Canvas(80, 16);
  Canvas.Brush()->SetColor(clWhite);
  Canvas.FillRect(Rect(0, 0, 80, 16));
  Color(*E).PropDrawValue(&Canvas, Rect(0, 0, 80, 16), false);
  const TSwatchPixels P = ReadSwatch(Canvas, 16);
  EXPECT_EQ(P.Border, clWhite);
  EXPECT_EQ(P.Fill, 0xC0C0C0);
}

TEST_F(ColorEditor, ValueCellWithoutCommonValueHasNoSwatch) {
  SetColor(Header, 0x0000FF);
  SetColor(Other, 0x00FF00);
  // Red in one object and green in the other leave no common text to show. The cell must then stay
  // untouched even with the selected flag set, so the scan covers the full 80 by 16 pixels.
  auto E = Editor({&Header, &Other});
  ASSERT_EQ(E->GetVisualValue(), "");
  TBitmapCanvas Canvas(80, 16);
  Canvas.Brush()->SetColor(clWhite);
  Canvas.FillRect(Rect(0, 0, 80, 16));
  Color(*E).PropDrawValue(&Canvas, Rect(0, 0, 80, 16), true);
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 80; ++X) ASSERT_EQ(Canvas.GetPixel(X, Y), clWhite) << X << ", " << Y;
}

TEST_F(ColorEditor, ValuesListThePlatformNamesBeforeTheFrameworkNames) {
  auto E = Editor({&Header});
  std::vector<String> Values;
  // Collecting into vectors makes the comparison cover order and duplicates as well as content.
  E->GetValues([&](const String& S) { Values.push_back(S); });
  std::vector<String> Expected;
  GetColorValues([&](const String& S) { Expected.push_back(S); });
  GetIWColorValues([&](const String& S) { Expected.push_back(S); });
  EXPECT_EQ(Values, Expected);
  // Guards front and back below, which are undefined on an empty vector, and rules out a pass
  // where both sides are empty.
  ASSERT_FALSE(Values.empty());
  EXPECT_EQ(Values.front(), "clBlack");
  EXPECT_EQ(Values.back(), IWColors.back().Name);
}

// Expected holds red in the low byte. That is why #FF8000, written with red first, becomes
// 0x000080FF, while $00FF8000 is taken as the number it spells. Capitals make no difference to a
// name, and clBtnFace keeps its high byte FF.
struct TAcceptedCase {
  const char* Text;
  TIWColor Expected;
};

class ColorEditorAccepts : public ColorEditor,
                           public ::testing::WithParamInterface<TAcceptedCase> {};

TEST_P(ColorEditorAccepts, TheFrameworkNamesFirst) {
  auto E = Editor({&Header});
  // Compared with the count after SetValue, so an accepted text must cause exactly one notice.
  const int Before = Designer.ModifiedCount;
  E->SetValue(GetParam().Text);
  EXPECT_EQ(GetColor(Header), GetParam().Expected);
  EXPECT_EQ(Designer.ModifiedCount, Before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ColorEditorAccepts,
    ::testing::Values(TAcceptedCase{"clWebTomato", 0x004763FF},
                      TAcceptedCase{"CLWEBTOMATO", 0x004763FF}, TAcceptedCase{"clRed", 0x0000FF},
                      TAcceptedCase{"clBtnFace", static_cast<TIWColor>(0xFF00000F)},
                      TAcceptedCase{"255", 0x0000FF}, TAcceptedCase{"$00FF8000", 0x00FF8000},
                      TAcceptedCase{"#FF8000", 0x000080FF}),
    [](const auto& I) { return SpelledRowName(I.param.Text); });

class ColorEditorRefuses : public ColorEditor, public ::testing::WithParamInterface<const char*> {};

TEST_P(ColorEditorRefuses, TextThatNamesNoColor) {
  auto E = Editor({&Header});
  // A non-zero color is stored first, so a SetValue that wrote 0 or part of a result before
  // throwing would be noticed.
  SetColor(Header, 0x00FF8000);
  EXPECT_THROW(E->SetValue(GetParam()), EPropertyError);
  EXPECT_EQ(GetColor(Header), 0x00FF8000);
}

INSTANTIATE_TEST_SUITE_P(Rows, ColorEditorRefuses,
                         ::testing::Values("", "tomato", "clWeb", "$", "#FF80"),
                         [](const auto& I) { return SpelledRowName(I.param); });

// What GetValue gives, SetValue takes back unchanged.
TEST_F(ColorEditor, SetValueTakesWhatGetValueGives) {
  auto E = Editor({&Header});
  for (TIWColor V : {TIWColor{0x004763FF}, TIWColor{0x00123456}, TIWColor{clBtnFace}}) {
    SetColor(Header, V);
    const String Text = E->GetValue();
    // Clearing the property makes SetValue do the work; otherwise the old value would still be
    // there and the check would pass by itself.
    SetColor(Header, 0);
    E->SetValue(Text);
    EXPECT_EQ(GetColor(Header), V) << Text;
  }
}

// Runs Fn on the color dialog once its modal loop is running.
void WhenDialogShows(std::function<void(TREZODURUDColorForm&)> Fn, bool& Ran) {
  // A zero timer fires when an event loop next runs, which after this call is the modal loop
  // inside Edit. The dialog is searched for among Application's components, so it has to be owned
  // there. Fn is copied into the timer, but Ran is held by reference and must outlive it. When no
  // dialog is found, Ran stays false and Fn is not called.
  QTimer::singleShot(0, [Fn, &Ran] {
    for (int I = 0; I < Application->ComponentCount(); ++I)
      if (auto* Form = dynamic_cast<TREZODURUDColorForm*>(Application->Components(I))) {
        Ran = true;
        Fn(*Form);
        return;
      }
  });
}

// Three dialogs run in turn on one editor: Cancel, OK with a new color, and OK with nothing
// changed. The expected notice counts after them are 0, 1 and 2.
TEST_F(ColorEditor, EditWritesTheIdentifierBackOnOkOnly) {
  SetColor(Header, 0x004763FF);
  auto E = Editor({&Header});
  const int Before = Application->ComponentCount();

  bool Ran = false;
  String Shown;
  WhenDialogShows(
      [&](TREZODURUDColorForm& F) {
        Shown = F.SelectedIdentifier();
        F.SetSelectedIdentifier("clWebOrchid");
        // A custom color stored in the palette, then Cancel: the palette
        // keeps it, the property does not get it.
        F.ButtonAdd->Click();
        // The probe has to end the modal loop itself, here by a click and below by a modal result,
        // or Edit would not return.
        F.Button2->Click();
      },
      Ran);
  E->Edit();
  EXPECT_TRUE(Ran);
  EXPECT_EQ(Shown, "clWebTomato");
  EXPECT_EQ(GetColor(Header), 0x004763FF);
  EXPECT_EQ(Designer.ModifiedCount, 0);
  EXPECT_EQ(Application->ComponentCount(), Before) << "dialog not freed after Cancel";
  ASSERT_NE(SharedCustomColors->IndexOf("$00BFBFBF"), -1) << SharedCustomColors->Text();

  // The same flag serves the next dialog; left true, it would hide a probe that never ran.
  Ran = false;
  WhenDialogShows(
      [](TREZODURUDColorForm& F) {
        F.SetSelectedIdentifier("$00123456");
        F.SetModalResult(mrOk);
      },
      Ran);
  E->Edit();
  EXPECT_TRUE(Ran);
  EXPECT_EQ(GetColor(Header), 0x00123456);
  EXPECT_EQ(Designer.ModifiedCount, 1);
  EXPECT_EQ(Application->ComponentCount(), Before) << "dialog not freed after OK";

  // OK writes even an unchanged value: the notice comes again.
  Ran = false;
  WhenDialogShows([](TREZODURUDColorForm& F) { F.SetModalResult(mrOk); }, Ran);
  E->Edit();
  EXPECT_EQ(GetColor(Header), 0x00123456);
  EXPECT_EQ(Designer.ModifiedCount, 2);
  // The palette the dialogs share has been extended and stays.
  EXPECT_EQ(SharedCustomColors->Count(), 28);
}

TEST_F(ColorEditor, IdentifierTheDialogRefusesEndsEditBeforeShowing) {
  // A value whose text neither the framework nor StrToInt reads cannot come
  // from GetValue, so the failure is made through a property that lies.
  class TLyingEditor : public TREZODURUDColorEditor {
   public:
    using TREZODURUDColorEditor::TREZODURUDColorEditor;
    String GetValue() const override { return "not a color"; }
  };
  // Built directly because the fixture's Editor creates the plain class. The order is the same:
  // the entry first, then Initialize.
  TLyingEditor E(&Designer, 1);
  E.SetPropEntry(0, &Header, Header.ClassType()->FindProperty("Color"));
  E.Initialize();
  SetColor(Header, 0x004763FF);
  const int Before = Application->ComponentCount();
  bool Ran = false;
  WhenDialogShows([](TREZODURUDColorForm& F) { F.SetModalResult(mrOk); }, Ran);
  EXPECT_THROW(E.Edit(), EConvertError);
  // Edit throws before a modal loop starts, so the probe is still queued and holds a reference to
  // Ran. It has to fire here, while Ran exists. A form left among Application's components would
  // be found by it and set Ran.
  Settle();
  EXPECT_FALSE(Ran) << "the dialog was shown";
  EXPECT_EQ(Application->ComponentCount(), Before) << "dialog not freed";
  EXPECT_EQ(GetColor(Header), 0x004763FF);
  EXPECT_EQ(Designer.ModifiedCount, 0);
}

// The registrations reach every TIWColor property of the seven classes and
// of classes derived from them, and nothing else.
class TDerivedBands : public TBands {
 public:
  using TBands::TBands;
  RTL_CLASS_METADATA()
};

// The metadata is built once, so repeated calls return the same pointer, which is what identifies
// the class. No property is added: SecondaryColor in the table below is found through TBands.
TClass TDerivedBands::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TDerivedBands, TBands>("TDerivedBands").Build();
  return &Meta;
}

TEST(ColorEditorRegistration, ReachesTheSevenClassesAndTheirDescendants) {
  // The address serves as the key, not the value: the scope registers under it and
  // UnregisterModuleEditors removes by it at the end.
  static int Module;
  {
    TRegisteringModuleScope Scope(&Module);
    IWWebPlannerDEReg_Register();
  }
  struct TCase {
    TClass Class;
    const char* Property;
  };
  const std::vector<TCase> Covered = {
      {TPopupEdit::StaticClass(), "Color"},
      {TPopupEdit::StaticClass(), "BorderColor"},
      {TBands::StaticClass(), "PrimaryColor"},
      {TPositionProp::StaticClass(), "BorderColor"},
      {TPlannerSideBar::StaticClass(), "Color"},
      {TPlannerDisplay::StaticClass(), "ActiveColor"},
      {TPlannerHeader::StaticClass(), "FontColor"},
      {TPlannerItem::StaticClass(), "SelectColor"},
      {TDerivedBands::StaticClass(), "SecondaryColor"},
  };
  // EXPECT lets the test go on after a mismatch, so the unregistering at the end is still reached.
  for (const TCase& C : Covered)
    EXPECT_EQ(FindPropertyEditorClass(TypeInfo_TIWColor(), C.Class, C.Property),
              TREZODURUDColorEditor::StaticClass())
        << C.Class->ClassName << "." << C.Property;
  // The planner's own color and a TColor of the same classes are not ours.
  EXPECT_NE(FindPropertyEditorClass(TypeInfo_TIWColor(), TORXIWWebPlanner::StaticClass(), "Color"),
            TREZODURUDColorEditor::StaticClass());
  // A covered row has this same class with TIWColor. Asking with TColor must give another answer,
  // so the property type takes part in the match.
  EXPECT_NE(FindPropertyEditorClass(TypeInfo_TColor(), TPlannerHeader::StaticClass(), "Color"),
            TREZODURUDColorEditor::StaticClass());
  UnregisterModuleEditors(&Module);
}

}  // namespace
