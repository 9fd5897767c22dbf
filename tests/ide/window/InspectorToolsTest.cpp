// The Object Inspector's filter box, its reset to default and its color
// swatch, in the designer's window, driven by real keys and clicks sent where
// the keyboard focus or the pointer is.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <fstream>

#include "ide/inspector/InspectorView.h"
#include "ide/window/DesignerWindow.h"
#include "iwcolor/IWColor.h"
#include "tests/ide/window/ExampleWindowFixture.h"
#include "tests/support/Rows.h"
#include "vcl/Graphics.h"

namespace {

class InspectorTools : public TExampleWindowFixture {
 public:
  QObject Timers;  // what a test waits for goes with it
  void SetUp() override {
    TExampleWindowFixture::SetUp();
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    ASSERT_NE(FilterBox(), nullptr);
  }
  TInspectorView& Inspector() { return *Window->Inspector(); }
  QLineEdit* FilterBox() { return Window->findChild<QLineEdit*>(QStringLiteral("PropertyFilter")); }
  String Text() const { return Window->Document()->FormText(); }
  void Select(const String& Name) {
    Window->Document()->SelectComponent(Component(Name));
    Settle();
  }
  static QWidget* Focus() {
    QWidget* W = QApplication::focusWidget();
    return W ? W : QApplication::activeWindow();
  }
  void Press(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QTest::keyClick(Focus(), Key, Mods);
    Settle();
  }
  void Type(const QString& Keys) {
    for (const QChar C : Keys) {
      QTest::keyClicks(Focus(), QString(C));
      Settle();
    }
  }
  // Ctrl+F from the rows, then the text typed into the box.
  void Filter(const QString& Keys) {
    Inspector().setFocus();
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Focus(), FilterBox());
    Type(Keys);
  }
  // The paths of the rows a user sees: every item whose parents are open.
  String VisibleRows() {
    String Rows;
    for (QTreeWidgetItemIterator It(&Inspector()); *It; ++It) {
      bool Shown = !(*It)->isHidden();
      for (QTreeWidgetItem* P = (*It)->parent(); Shown && P; P = P->parent())
        Shown = P->isExpanded();
      if (!Shown) continue;
      if (!Rows.empty()) Rows += ' ';
      Rows += (*It)->data(1, TInspectorView::RowRole).toString().toStdString();
    }
    return Rows;
  }
  String CurrentPath() {
    const int Row = Inspector().CurrentRow();
    return Row >= 0 ? Inspector().Model().Row(Row).Path : String("(none)");
  }
  // The value cell of the row at Path on the inspector's viewport, the row
  // expanded into and scrolled into sight.
  QRect ValueRect(const String& Path) {
    const int Row = Inspector().FindRow(Path);
    EXPECT_GE(Row, 0) << Path;
    QTreeWidgetItem* Item = Inspector().ItemOfRow(Row);
    Inspector().scrollToItem(Item);
    Settle();
    const QRect R = Inspector().visualItemRect(Item);
    return QRect(Inspector().header()->sectionViewportPosition(1), R.top(),
                 Inspector().header()->sectionSize(1), R.height());
  }
  // A real click at P of the viewport, given to the widget under it.
  void Click(QPoint P, Qt::MouseButton Button = Qt::LeftButton) {
    QWidget* Viewport = Inspector().viewport();
    QWidget* Under = Viewport->childAt(P);
    QWidget* Target = Under ? Under : Viewport;
    QTest::mouseClick(Target, Button, {}, Under ? Under->mapFrom(Viewport, P) : P);
    Settle();
  }
  void ClickValue(const String& Path) { Click(ValueRect(Path).center()); }
  // A right click on the row's name opens its menu; Pick runs on the menu
  // once it shows, from the menu's own event loop, and closes it.
  void RowMenu(const String& Path, std::function<void(QMenu&)> Pick) {
    const QRect R = ValueRect(Path);
    bool Ran = false;
    WhenMenu([&](QMenu& M) {
      Pick(M);
      Ran = true;
    });
    const QPoint At(30, R.center().y());
    // Through the window, so that Qt makes the context menu event of the
    // click as it does for a click from the window system.
    QTest::mouseClick(Window->windowHandle(), Qt::RightButton, {},
                      Inspector().viewport()->mapTo(Window.get(), At));
    Settle();
    EXPECT_TRUE(Ran) << "the menu showed";
    // The window system gives the keyboard back to the window.
    QApplication::setActiveWindow(Window.get());
    Settle();
  }
  void WhenMenu(std::function<void(QMenu&)> Fn) {
    QTimer::singleShot(1, &Timers, [this, Fn] {
      auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!Menu) return WhenMenu(Fn);
      Fn(*Menu);
    });
  }
  static QAction* ResetEntry(QMenu& Menu) {
    return Menu.findChild<QAction*>(QStringLiteral("ResetToDefault"));
  }
};

// Typed text and the rows it leaves in sight, after expanding some rows
// first as a user may have.
struct TFilterCase {
  const char* Typed;
  std::vector<String> ExpandedFirst;
  const char* Visible;
};

class FilterRows : public InspectorTools, public ::testing::WithParamInterface<TFilterCase> {};

TEST_P(FilterRows, ShowTheRowsWhoseNameOrSubPropertyHoldsTheText) {
  Select("Planner1");
  for (const String& Path : GetParam().ExpandedFirst)
    Inspector().SetRowExpanded(Inspector().FindRow(Path), true);
  Settle();
  Filter(QString::fromUtf8(GetParam().Typed));
  EXPECT_EQ(VisibleRows(), GetParam().Visible);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

const TFilterCase FilterCases[] = {
    {"col",
     {},
     "Color Header Header.Color Header.FontColor Display Display.Bands Display.Bands.PrimaryColor "
     "Display.Bands.SecondaryColor Display.ActiveColor Display.InactiveColor SideBar "
     "SideBar.Color SideBar.FontColor PositionProp PositionProp.Color PositionProp.BorderColor "
     "PopupEdit PopupEdit.Color PopupEdit.BorderColor"},
    {"FoNt", {}, "Header Header.FontColor SideBar SideBar.FontColor"},
    {"height", {"Header"}, "Height Header Header.Height"},
    {"header", {"Header"}, "Header Header.Visible Header.Height Header.Color Header.FontColor"},
    {"header", {}, "Header"},
    {"bands", {}, "Display Display.Bands"},
    {"show", {}, "Display Display.Bands Display.Bands.Show"},
    {"nothing like it", {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Typed, FilterRows, ::testing::ValuesIn(FilterCases), [](const auto& Info) {
  return RowName(String(Info.param.Typed) + (Info.param.ExpandedFirst.empty() ? "" : " expanded"));
});

TEST_F(InspectorTools, TheFilterBoxIsReachedAndLeftByKeysAndEscapeClearsIt) {
  Select("Planner1");
  const String All = VisibleRows();
  QAccessibleInterface* Box = QAccessible::queryAccessibleInterface(FilterBox());
  ASSERT_NE(Box, nullptr);
  EXPECT_FALSE(Box->text(QAccessible::Name).isEmpty());
  Filter("vis");
  EXPECT_EQ(VisibleRows(), "Header Header.Visible SideBar SideBar.Visible");
  Press(Qt::Key_Down);
  EXPECT_EQ(Focus(), &Inspector()) << "Down goes to the rows";
  Press(Qt::Key_Down);
  EXPECT_EQ(CurrentPath(), "Header.Visible");
  // A collapsed parent stays collapsed while the filter stands.
  Press(Qt::Key_Up);
  Press(Qt::Key_Left);
  EXPECT_EQ(VisibleRows(), "Header SideBar SideBar.Visible");
  // From a value being edited as well.
  ClickValue("SideBar.Visible");
  ASSERT_EQ(Focus()->objectName(), "ValueList");
  Press(Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(Focus(), FilterBox());
  Press(Qt::Key_Escape);
  EXPECT_EQ(FilterBox()->text(), "");
  EXPECT_EQ(VisibleRows(), All);
  EXPECT_EQ(CurrentPath(), "SideBar") << "the row the user was on, or the row it was under";
}

TEST_F(InspectorTools, TheFilterStaysAcrossAnEditUndoRedoAndReselection) {
  Select("Planner1");
  Filter("col");
  const String Filtered = VisibleRows();
  ClickValue("SideBar.Color");
  Type("clWebGold");
  Press(Qt::Key_Return);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_NE(Text().find("SideBar.Color = clWebGold"), String::npos);
  for (const auto& [Step, Key, Mods] : {std::tuple{"undo", Qt::Key_Z, Qt::ControlModifier},
                                        {"redo", Qt::Key_Y, Qt::ControlModifier},
                                        {"undo again", Qt::Key_Z, Qt::ControlModifier}}) {
    Press(Key, Mods);
    EXPECT_EQ(FilterBox()->text(), "col") << Step;
    EXPECT_EQ(VisibleRows(), Filtered) << Step;
    EXPECT_EQ(CurrentPath(), "SideBar.Color") << Step;
  }
  EXPECT_EQ(Text().find("clWebGold"), String::npos);
  Select("ItemSource1");
  EXPECT_EQ(VisibleRows(), "") << "the item source has no color";
  Select("Planner1");
  EXPECT_EQ(FilterBox()->text(), "col");
  EXPECT_EQ(VisibleRows(), Filtered);
}

// A row reset through its menu or Ctrl+Delete: the line of the form text
// goes, undo brings the text back byte for byte and redo takes it again.
struct TResetCase {
  const char* Path;
  const char* Line;  // in the form text before, gone after
  enum { ClickMenu, MenuKey, ShiftF10, CtrlDelete } How;
};

class ResetRows : public InspectorTools, public ::testing::WithParamInterface<TResetCase> {};

TEST_P(ResetRows, GiveTheDeclaredDefaultAsOneUndoableChange) {
  Select("Planner1");
  const String Before = Text();
  ASSERT_NE(Before.find(GetParam().Line), String::npos);
  const auto Pick = [](QMenu& M) {
    ASSERT_NE(ResetEntry(M), nullptr);
    EXPECT_TRUE(ResetEntry(M)->isEnabled());
    QTest::keyClick(&M, Qt::Key_R);
  };
  if (GetParam().How == TResetCase::ClickMenu) {
    RowMenu(GetParam().Path, Pick);
  } else {
    Inspector().SetCurrentRow(Inspector().FindRow(GetParam().Path));
    Inspector().setFocus();
    if (GetParam().How == TResetCase::CtrlDelete) {
      Press(Qt::Key_Delete, Qt::ControlModifier);
    } else {
      WhenMenu(Pick);
      if (GetParam().How == TResetCase::MenuKey)
        Press(Qt::Key_Menu);
      else
        Press(Qt::Key_F10, Qt::ShiftModifier);
      QApplication::setActiveWindow(Window.get());
      Settle();
    }
  }
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  const String After = Text();
  EXPECT_EQ(After.find(GetParam().Line), String::npos) << After;
  EXPECT_TRUE(Inspector().Model().Row(Inspector().Model().FindRow(GetParam().Path)).IsDefault);
  String Expected = Before;
  Expected.erase(Expected.find(GetParam().Line), String(GetParam().Line).size());
  EXPECT_EQ(After, Expected) << "only that line goes";
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Before);
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(), After);
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Before) << "one step";
}

const TResetCase ResetCases[] = {
    {"Color", "    Color = clWebLavender\n", TResetCase::ClickMenu},
    {"Header.Color", "    Header.Color = clWebSteelBlue\n", TResetCase::ClickMenu},
    {"Header.FontColor", "    Header.FontColor = clWebWhite\n", TResetCase::MenuKey},
    {"Display.DisplayEnd", "    Display.DisplayEnd = 37\n", TResetCase::ShiftF10},
    {"Display.Bands.Show", "    Display.Bands.Show = True\n", TResetCase::CtrlDelete},
    {"Positions", "    Positions = 3\n", TResetCase::CtrlDelete},
};

std::string ResetCaseName(const ::testing::TestParamInfo<TResetCase>& Info) {
  const char* How[] = {" by a click", " by the menu key", " by Shift+F10", " by Ctrl+Delete"};
  return RowName(String(Info.param.Path) + How[Info.param.How]);
}

INSTANTIATE_TEST_SUITE_P(Rows, ResetRows, ::testing::ValuesIn(ResetCases), ResetCaseName);

// Where there is nothing to reset the entry is off and the key does nothing:
// a property without a declared default, one holding it, a name.
TEST_F(InspectorTools, ResetIsOffWhereThereIsNoOtherDefault) {
  Select("Planner1");
  const String Before = Text();
  for (const String Path : {"Left", "Header.Height", "Name", "ItemSource"}) {
    RowMenu(Path, [&](QMenu& M) {
      ASSERT_NE(ResetEntry(M), nullptr);
      EXPECT_FALSE(ResetEntry(M)->isEnabled()) << Path;
      M.close();
    });
    Inspector().setFocus();
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Text(), Before) << Path;
  }
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// A component whose class the designer has no code for shows what its file
// says, read-only: nothing of it is reset.
TEST_F(InspectorTools, ResetIsOffOnAComponentThatIsNotLoaded) {
  const std::filesystem::path Form = std::filesystem::path(Dir.path().toStdString()) / "held.dfm";
  {
    std::ofstream Out(Form);
    Out << "object Form1: TForm1\n  Width = 200\n  object Gauge1: TGauge\n    Left = 8\n"
           "    Progress = 40\n  end\nend\n";
  }
  Window->OpenForm(Form.string());
  Select("Gauge1");
  const String Before = Text();
  ASSERT_GE(Inspector().Model().FindRow("Progress"), 0);
  RowMenu("Progress", [](QMenu& M) {
    EXPECT_FALSE(ResetEntry(M)->isEnabled());
    M.close();
  });
  Inspector().setFocus();
  Press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Text(), Before);
}

// The swatch stays left of the text: drawn in the cell, with the field over
// the cell while it is edited, and after a commit. Nothing is drawn over
// the swatch's inside and the column between swatch and text stays clear.
TEST_F(InspectorTools, TheSwatchNeverCoversTheValuesText) {
  Select("Planner1");
  const auto Check = [&](const char* State, const char* Ident) {
    const QRect Cell = ValueRect("Color");
    const QImage Image =
        Inspector().viewport()->grab(Cell).toImage().convertToFormat(QImage::Format_RGB32);
    Integer Color = 0;
    ASSERT_TRUE(IdentToIWColor(Ident, Color));
    const TColor Rgb = ColorToRGB(Color);
    const QRgb Fill = qRgb(Rgb & 0xFF, (Rgb >> 8) & 0xFF, (Rgb >> 16) & 0xFF);
    const int Side = Cell.height();
    for (int Y = 2; Y < Side - 2; ++Y)
      for (int X = 2; X < Side - 2; ++X)
        ASSERT_EQ(Image.pixel(X, Y), Fill) << State << ": swatch covered at " << X << "," << Y;
    const QRgb Clear = Image.pixel(Side - 1, Side / 2);
    for (int Y = 0; Y < Side; ++Y)
      ASSERT_EQ(Image.pixel(Side - 1, Y), Clear) << State << ": text over the swatch's edge";
    bool Ink = false;
    for (int X = Side; X < Side + 40 && !Ink; ++X)
      for (int Y = 0; Y < Side && !Ink; ++Y) Ink = Image.pixel(X, Y) != Clear;
    EXPECT_TRUE(Ink) << State << ": the text is right of the swatch";
  };
  Check("shown", "clWebLavender");
  ClickValue("Color");
  ASSERT_NE(Inspector().ValueList(), nullptr);
  Check("editing", "clWebLavender");
  Type("clWebGold");
  Press(Qt::Key_Return);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  Check("after commit", "clWebGold");
  Inspector().SetCurrentRow(Inspector().FindRow("Name"));
  Settle();
  Check("left", "clWebGold");
}

}  // namespace
