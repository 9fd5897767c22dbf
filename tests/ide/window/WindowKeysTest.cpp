// The designer's window driven as a user drives it: real mouse clicks on the
// panes and real key presses sent to whatever holds the keyboard focus, so a
// widget that eats a shortcut fails here as it fails for the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "ide/dialogs/CollectionEditor.h"
#include "ide/inspector/InspectorView.h"
#include "ide/window/DesignerWindow.h"
#include "rtl/Streaming.h"
#include "tests/ide/window/ExampleWindowFixture.h"

namespace {

class WindowKeys : public TExampleWindowFixture {
 public:
  void SetUp() override {
    TExampleWindowFixture::SetUp();
    Window->show();
    Activate(Window.get());
  }
  static void Activate(QWidget* W) {
    W->activateWindow();
    QApplication::setActiveWindow(W);
    ASSERT_TRUE(QTest::qWaitForWindowActive(W));
  }
  String Text() const { return WriteComponent(Window->Document()->GetRoot()); }
  TInspectorView& Inspector() { return *Window->Inspector(); }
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
  // The centre of the value cell of the row at Path, on the inspector's
  // viewport (the row expanded into and scrolled into sight).
  QPoint ValueCell(const String& Path) {
    const int Row = Inspector().FindRow(Path);
    EXPECT_GE(Row, 0) << Path;
    QTreeWidgetItem* Item = Inspector().ItemOfRow(Row);
    Inspector().scrollToItem(Item);
    Settle();
    const QRect R = Inspector().visualItemRect(Item);
    return QPoint(Inspector().header()->sectionViewportPosition(1) + 20, R.center().y());
  }
  // A real click (or double-click) at P of the inspector's viewport, given to
  // the widget under it as Qt would.
  void ClickValue(const String& Path, bool Double = false) {
    const QPoint P = ValueCell(Path);
    QWidget* Viewport = Inspector().viewport();
    QWidget* Under = Viewport->childAt(P);
    QWidget* Target = Under ? Under : Viewport;
    const QPoint At = Under ? Under->mapFrom(Viewport, P) : P;
    if (Double)
      QTest::mouseDClick(Target, Qt::LeftButton, {}, At);
    else
      QTest::mouseClick(Target, Qt::LeftButton, {}, At);
    Settle();
  }
  String Value(const String& Path) {
    return Inspector().Model().Row(Inspector().Model().FindRow(Path)).Value;
  }
};

// Ctrl+Z and Ctrl+Y take back and make again what the Edit menu names,
// wherever the keyboard is once the change is made: in the field just
// committed, in a list stepped with a double-click, in the Items editor.
struct TUndoKeysCase {
  const char* Name;
  std::function<void(WindowKeys&)> Make;
};

class UndoKeys : public WindowKeys, public ::testing::WithParamInterface<TUndoKeysCase> {};

TEST_P(UndoKeys, CtrlZAndCtrlYWorkWhereTheFocusIs) {
  const String Before = Text();
  GetParam().Make(*this);
  const String After = Text();
  ASSERT_NE(After, Before);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  const QWidget* Where = Focus();
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Before) << "Ctrl+Z in " << Where->metaObject()->className();
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(), After) << "Ctrl+Y";
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Before);
  Press(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Text(), After) << "Ctrl+Shift+Z";
}

const TUndoKeysCase UndoKeysCases[] = {
    {"AfterTypingAValueAndEnter",
     [](WindowKeys& T) {
       T.Select("Planner1");
       T.ClickValue("Positions");
       T.Type("5");
       T.Press(Qt::Key_Return);
       EXPECT_EQ(T.Value("Positions"), "5");
     }},
    {"AfterADoubleClickToggle",
     [](WindowKeys& T) {
       T.Select("Planner1");
       T.ClickValue("Header.Visible");
       T.ClickValue("Header.Visible", true);
       EXPECT_EQ(T.Value("Header.Visible"), "False");
     }},
    {"InsideTheItemsEditor",
     [](WindowKeys& T) {
       T.Select("Planner1");
       T.ClickValue("Items");
       T.Press(Qt::Key_Return, Qt::ControlModifier);
       TComponent* P = T.Component("Planner1");
       TCollectionEditor* E = T.Window->CollectionEditorFor(
           static_cast<TCollection*>(P->ClassType()->FindProperty("Items")->GetObj(P)));
       ASSERT_NE(E, nullptr);
       WindowKeys::Activate(E);
       E->ItemList()->setFocus();
       T.Press(Qt::Key_Insert);
       EXPECT_EQ(E->ItemList()->count(), 4);
     }},
};

INSTANTIATE_TEST_SUITE_P(Places, UndoKeys, ::testing::ValuesIn(UndoKeysCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// While the field holds text of the user's own, Ctrl+Z is the field's.
TEST_F(WindowKeys, CtrlZInAFieldBeingTypedInTakesBackTheTyping) {
  Select("Planner1");
  ClickValue("Positions");
  Type("7");
  ASSERT_NE(Inspector().ValueEditor(), nullptr);
  const String Before = Text();
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Inspector().ValueEditor()->text().toStdString(), "3");
  EXPECT_EQ(Text(), Before);
}

// After Enter the keyboard stays in the field: a plain field goes on from
// the end of what was committed, a field with a list holds the committed
// entry selected, so that what is typed next replaces it.
struct TTypeOnCase {
  const char* Name;
  const char* Component;
  const char* Path;
  const char* First;
  const char* Then;
  const char* Value;
};

class TypeOn : public WindowKeys, public ::testing::WithParamInterface<TTypeOnCase> {};

TEST_P(TypeOn, TypingAfterEnterGoesOnAsTheFieldShows) {
  const TTypeOnCase& C = GetParam();
  Select(C.Component);
  ClickValue(C.Path);
  Type(QString::fromUtf8(C.First));
  Press(Qt::Key_Return);
  Type(QString::fromUtf8(C.Then));
  Press(Qt::Key_Return);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(Value(C.Path), C.Value);
}

const TTypeOnCase TypeOnCases[] = {
    {"PlainFieldAppends", "ScheduleForm", "Title", "AB", "C", "ABC"},
    {"ListFieldReplaces", "Planner1", "Color", "clWebTomato", "#FF8800", "$000088FF"},
};

INSTANTIATE_TEST_SUITE_P(Fields, TypeOn, ::testing::ValuesIn(TypeOnCases),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
