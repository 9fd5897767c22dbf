// The designer's window driven as a user drives it: real mouse clicks on the
// panes and real key presses sent to whatever holds the keyboard focus, so a
// widget that eats a shortcut fails here as it fails for the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include "ide/dialogs/CollectionEditor.h"
#include "ide/inspector/InspectorView.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "iwcolor/IWColor.h"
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
  // A click on the component's item in the tree, with Mods held.
  void ClickTree(const String& Name, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    TComponentTree* Tree = Window->ComponentTree();
    const QList<QTreeWidgetItem*> Found = Tree->findItems(QString::fromStdString(Name + ":"),
                                                          Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(Found.size(), 1) << Name;
    Tree->scrollToItem(Found.front());
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Mods,
                      Tree->visualItemRect(Found.front()).center());
    Settle();
  }
  // A click on the name of the row at Path, then a key.
  void ClickName(const String& Path) {
    const QPoint P = ValueCell(Path);
    QTest::mouseClick(Inspector().viewport(), Qt::LeftButton, {}, QPoint(30, P.y()));
    Settle();
  }
  String CurrentPath() {
    const int Row = Inspector().CurrentRow();
    return Row >= 0 ? Inspector().Model().Row(Row).Path : String("(none)");
  }
  bool Expanded(const String& Path) {
    const int Row = Inspector().Model().FindRow(Path);
    return Row >= 0 && Inspector().Model().Row(Row).Expanded &&
           Inspector().ItemOfRow(Row)->isExpanded();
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

// The inspector stays where the user left it: the rows expanded, the
// current row and the scroll position, across undo and redo of its own edit
// and across selecting another component and coming back.
TEST_F(WindowKeys, UndoAndReselectionKeepTheInspectorWhereTheUserLeftIt) {
  Window->resize(900, 400);
  Settle();
  ClickTree("Planner1");
  ClickName("Header");
  Press(Qt::Key_Right);
  ASSERT_TRUE(Expanded("Header"));
  ClickValue("Header.Color");
  Type("clWebGold");
  Press(Qt::Key_Return);
  ASSERT_EQ(Value("Header.Color"), "clWebGold");
  const int Scroll = Inspector().verticalScrollBar()->value();
  ASSERT_GT(Scroll, 0) << "the window is small enough for Header.Color to need scrolling";
  const auto Kept = [&](const char* After) {
    EXPECT_TRUE(Expanded("Header")) << After;
    EXPECT_EQ(CurrentPath(), "Header.Color") << After;
    EXPECT_EQ(Inspector().verticalScrollBar()->value(), Scroll) << After;
  };
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Value("Header.Color"), "clWebSteelBlue");
  Kept("undo");
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Value("Header.Color"), "clWebGold");
  Kept("redo");
  ClickTree("ItemSource1");
  ClickTree("Planner1");
  Kept("selecting the planner again");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// Undoing a deletion brings the component back selected, and redoing a
// placement selects what was placed.
TEST_F(WindowKeys, UndoingADeletionSelectsWhatCameBack) {
  ClickTree("DataSource1");
  Window->Document()->DeleteComponents(Window->Document()->SelectedComponents());
  Settle();
  ASSERT_EQ(Component("DataSource1"), nullptr);
  Press(Qt::Key_Z, Qt::ControlModifier);
  TComponent* Back = Component("DataSource1");
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Window->Document()->Selection(), std::vector<TPersistent*>{Back});
  ASSERT_EQ(Inspector().Model().Objects(), std::vector<TPersistent*>{Back});
  const QList<QTreeWidgetItem*> InTree = Window->ComponentTree()->selectedItems();
  ASSERT_EQ(InTree.size(), 1);
  EXPECT_TRUE(InTree.front()->text(0).startsWith("DataSource1:"));
}

// Components of different classes show the rows they share whose editors
// take several objects; a value shows where all agree, and a value set there
// goes to all of them as one step.
TEST_F(WindowKeys, TwoClassesShowTheirCommonRowsAndTakeOneValueAsOneStep) {
  ClickTree("ScheduleForm");
  ClickTree("Planner1", Qt::ControlModifier);
  TComponent* Root = Window->Document()->GetRoot();
  TComponent* Planner = Component("Planner1");
  ASSERT_EQ(Inspector().Model().Objects().size(), 2u);
  std::vector<String> Paths;
  for (int R = 0; R < Inspector().Model().RowCount(); ++R)
    Paths.push_back(Inspector().Model().Row(R).Path);
  EXPECT_EQ(Paths, (std::vector<String>{"Width", "Height", "Color"})) << "no Name, no Title";
  EXPECT_EQ(Value("Color"), "") << "the colors differ";
  const String Before = Text();
  ClickValue("Color");
  Type("clWebGold");
  Press(Qt::Key_Return);
  EXPECT_EQ(Value("Color"), "clWebGold");
  Integer Gold = 0;
  ASSERT_TRUE(IdentToIWColor("clWebGold", Gold));
  for (TComponent* C : {Root, Planner})
    EXPECT_EQ(C->ClassType()->FindProperty("Color")->GetOrd(C), Gold) << C->GetName();
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Before) << "one step";
  EXPECT_EQ(Inspector().Model().Objects().size(), 2u);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

}  // namespace
