// The component tree edited as a user edits it, in the real window: F2 and a
// typed name, the Delete key, and items dragged with the mouse to another
// place among their neighbours or into a panel. Each is one step that the
// Edit menu's keys undo and redo to the byte, and saving writes the text the
// step made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "tests/ide/PackageFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Files.h"
#include "tests/support/OrdersForm.h"
#include "tests/support/TreeRows.h"

namespace fs = std::filesystem;

namespace {

// Text with the block of component Name (its lines, nested ones included).
String BlockOf(const String& Text, const String& Name) {
  const size_t Start = Text.rfind('\n', Text.find("object " + Name + ":")) + 1;
  const String Indent = Text.substr(Start, Text.find('o', Start) - Start);
  const size_t End = Text.find("\n" + Indent + "end\n", Start) + Indent.size() + 5;
  return Text.substr(Start, End - Start);
}

String Without(String Text, const String& Part) {
  Text.erase(Text.find(Part), Part.size());
  return Text;
}

String Before(const String& Text, const String& Part, const String& Inserted) {
  String Result = Text;
  Result.insert(Result.find(Part), Inserted);
  return Result;
}

class TreeEditing : public TPackageFixture {
 public:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    File = fs::path(Dir.path().toStdString()) / "orders.dfm";
    std::ofstream(File, std::ios::binary) << OrdersForm;
    Window = std::make_unique<TDesignerWindow>(*Loader);
    Window->OpenForm(File.string());
    Application->OnException = [this](TObject*, const Exception& E) {
      Errors.push_back(E.Message);
    };
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Settle();
  }
  void TearDown() override { Window.reset(); }

  TComponentTree& Tree() { return *Window->ComponentTree(); }
  QModelIndex Item(const String& Name) {
    const QModelIndexList Found = RowsStartingWith(Tree(), QString::fromStdString(Name + ":"));
    EXPECT_EQ(Found.size(), 1) << Name;
    return Found.isEmpty() ? QModelIndex() : Found.front();
  }
  bool Selected(const String& Name) { return Tree().selectionModel()->isSelected(Item(Name)); }
  QRect RectOf(const String& Name) { return Tree().visualRect(Item(Name)); }
  String Text() { return Window->Document()->FormText(); }
  static QWidget* Focus() {
    QWidget* W = QApplication::focusWidget();
    return W ? W : QApplication::activeWindow();
  }
  void Press(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QTest::keyClick(Focus(), Key, Mods);
    Settle();
  }
  void ClickItem(const String& Name) {
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, RectOf(Name).center());
    Settle();
  }
  // A drag with the mouse from the middle of From's item to At on the
  // tree's viewport.
  void DragTo(const String& From, QPoint At) {
    QWidget* V = Tree().viewport();
    const QPoint Start = RectOf(From).center();
    QTest::mousePress(V, Qt::LeftButton, {}, Start);
    QTest::mouseMove(V, Start + QPoint(0, 2));
    QTest::mouseMove(V, At);
    QTest::mouseRelease(V, Qt::LeftButton, {}, At);
    Settle();
  }
  // The step undone and redone with the Edit menu's keys, and saved.
  void ExpectStep(const String& Expected) {
    EXPECT_EQ(Text(), Expected);
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    Tree().setFocus();
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), OrdersForm);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), Expected);
    ASSERT_TRUE(Window->SaveForm());
    EXPECT_EQ(ReadBytes(File), Expected);
  }

  QTemporaryDir Dir;
  fs::path File;
  std::unique_ptr<TDesignerWindow> Window;
  std::vector<String> Errors;
};

struct TRenameRow {
  const char* Name;
  const char* Typed;
  Qt::Key Ends;
  const char* Error;  // empty: the rename goes through
};

class TreeRename : public TreeEditing, public ::testing::WithParamInterface<TRenameRow> {};

TEST_P(TreeRename, F2EditsTheNameInPlace) {
  const TRenameRow& Row = GetParam();
  ClickItem("Edit1");
  Press(Qt::Key_F2);
  auto* Editor = qobject_cast<QLineEdit*>(Focus());
  ASSERT_NE(Editor, nullptr) << "F2 opens an editor";
  EXPECT_EQ(Editor->text(), "Edit1") << "the name alone, not the class";
  QTest::keyClick(Editor, Qt::Key_Backspace);  // the selected name goes
  QTest::keyClicks(Editor, QString::fromUtf8(Row.Typed));
  Press(Row.Ends);
  EXPECT_NE(qobject_cast<QLineEdit*>(Focus()), Editor) << "the editor closed";
  if (String(Row.Error).empty() && Row.Ends != Qt::Key_Escape) {
    EXPECT_EQ(Item(Row.Typed).data().toString().toStdString(), String(Row.Typed) + ": TEdit");
    ExpectStep(OrdersForm.substr(0, OrdersForm.find("Edit1")) + Row.Typed +
               OrdersForm.substr(OrdersForm.find("Edit1") + 5));
    return;
  }
  EXPECT_EQ(Text(), OrdersForm);
  EXPECT_EQ(Window->Document()->History().Stack().count(), 0);
  EXPECT_TRUE(Item("Edit1").isValid());
  if (String(Row.Error).empty())
    EXPECT_TRUE(Errors.empty());
  else
    EXPECT_EQ(Errors, std::vector<String>{Row.Error});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TreeRename,
    ::testing::Values(
        TRenameRow{"Good", "edtCustomer", Qt::Key_Return, ""},
        TRenameRow{"Taken", "Edit2", Qt::Key_Return, "A component named Edit2 already exists"},
        TRenameRow{"TakenByTheForm", "form1", Qt::Key_Return,
                   "A component named form1 already exists"},
        TRenameRow{"NoIdentifier", "2nd", Qt::Key_Return, "'2nd' is not a valid component name"},
        TRenameRow{"Empty", "", Qt::Key_Return, "'' is not a valid component name"},
        TRenameRow{"EscapeCancels", "edtCustomer", Qt::Key_Escape, ""}),
    [](const auto& Info) { return String(Info.param.Name); });

// A second, slow click on the selected item opens the editor too; a
// double-click does not (it runs the component's editor).
TEST_F(TreeEditing, ASlowSecondClickRenames) {
  ClickItem("Edit1");
  QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, RectOf("Edit1").center());
  ASSERT_TRUE(WaitUntil([] { return qobject_cast<QLineEdit*>(Focus()) != nullptr; }));
  QTest::keyClicks(Focus(), QStringLiteral("edtCustomer"));
  Press(Qt::Key_Return);
  EXPECT_NE(Window->Document()->GetComponent("edtCustomer"), nullptr);
}

TEST_F(TreeEditing, DeleteKeyDeletesWhatIsStoredInsideToo) {
  ClickItem("Panel1");
  ASSERT_EQ(Window->Document()->Selection(),
            std::vector<TPersistent*>{Window->Document()->GetComponent("Panel1")});
  Press(Qt::Key_Delete);
  EXPECT_EQ(Window->Document()->GetComponent("Button1"), nullptr);
  EXPECT_EQ(RowsStartingWith(Tree(), "Button1:").size(), 0);
  ExpectStep(Without(OrdersForm, BlockOf(OrdersForm, "Panel1")));
}

// Where a drop at a place on an item puts the dragged one.
enum TDropAt { daAbove, daOn, daBelow };

struct TDragRow {
  const char* Name;
  const char* Dragged;
  const char* Onto;
  TDropAt At;
  std::function<String()> Expected;
  const char* Parent;  // the item it then stands under
};

class TreeDrag : public TreeEditing, public ::testing::WithParamInterface<TDragRow> {};

TEST_P(TreeDrag, MovesTheComponentAsOneStep) {
  const TDragRow& Row = GetParam();
  const QRect R = RectOf(Row.Onto);
  const QPoint At = Row.At == daAbove   ? QPoint(R.center().x(), R.top() + 1)
                    : Row.At == daBelow ? QPoint(R.center().x(), R.bottom() - 1)
                                        : R.center();
  DragTo(Row.Dragged, At);
  ASSERT_TRUE(Item(Row.Dragged).isValid());
  EXPECT_EQ(Item(Row.Dragged).parent(), Item(Row.Parent));
  EXPECT_TRUE(Selected(Row.Dragged));
  EXPECT_EQ(Window->Document()->History().Stack().count(), 1);
  ExpectStep(Row.Expected());
}

const String Edit2Block = BlockOf(OrdersForm, "Edit2");
const String Panel2Block = BlockOf(OrdersForm, "Panel2");
const String ButtonBlock = BlockOf(OrdersForm, "Button1");

INSTANTIATE_TEST_SUITE_P(
    Rows, TreeDrag,
    ::testing::Values(
        TDragRow{"AboveASibling", "Edit2", "Panel2", daAbove,
                 [] { return Before(Without(OrdersForm, Edit2Block), Panel2Block, Edit2Block); },
                 "Form1"},
        TDragRow{"BelowTheLast", "Panel2", "Edit2", daBelow,
                 [] {
                   String T = Without(OrdersForm, Panel2Block);
                   return T.insert(T.size() - 4, Panel2Block);  // before the form's "end"
                 },
                 "Form1"},
        // At 24, 32 on the form it would stand above the other panel: it
        // comes inside at its top.
        TDragRow{"IntoAPanel", "Button1", "Panel2", daOn,
                 [] {
                   String B = ButtonBlock;
                   B.replace(B.find("Top = 24"), 8, "Top = 0");
                   String T = Without(OrdersForm, ButtonBlock);
                   // before the panel's own "end"
                   return T.insert(T.find(Panel2Block) + Panel2Block.size() - 6, B);
                 },
                 "Panel2"},
        TDragRow{"OutToTheForm", "Button1", "Panel2", daAbove,
                 [] {
                   String B;
                   for (size_t S = 0; S < ButtonBlock.size();) {
                     const size_t E = ButtonBlock.find('\n', S) + 1;
                     B += ButtonBlock.substr(S + 2, E - S - 2);
                     S = E;
                   }
                   B.replace(B.find("Left = 16"), 9, "Left = 24");
                   B.replace(B.find("Top = 24"), 8, "Top = 32");
                   return Before(Without(OrdersForm, ButtonBlock), Panel2Block, B);
                 },
                 "Form1"}),
    [](const auto& Info) { return String(Info.param.Name); });

// The keyboard moves the selected component a place among its neighbours,
// and no further than the first or last place.
TEST_F(TreeEditing, CtrlShiftUpAndDownMoveAmongNeighbours) {
  ClickItem("Edit2");
  Press(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  const String Edit1Block = BlockOf(OrdersForm, "Edit1");
  EXPECT_EQ(Text(), Before(Without(OrdersForm, Edit2Block), Edit1Block, Edit2Block));
  EXPECT_TRUE(Selected("Edit2"));
  Press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), OrdersForm);
  Press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), OrdersForm) << "the last stays last";
  EXPECT_EQ(Window->Document()->History().Stack().count(), 2);
  Press(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  ExpectStep(Before(Without(OrdersForm, Edit2Block), Edit1Block, Edit2Block));
}

// The arrow keys walk the rows, selecting their components, and close and
// open a row; a closed row stays closed through a change that lists the
// form again and through its undo, and a row that gets its first component
// opens to show it.
TEST_F(TreeEditing, ArrowKeysWalkAndCloseRowsThatStayClosed) {
  int Resets = 0;
  const QObject Counting;
  QObject::connect(Tree().model(), &QAbstractItemModel::modelReset, &Counting, [&] { ++Resets; });
  auto Open = [&](const String& Name) { return Tree().isExpanded(Item(Name)); };
  auto Chosen = [&] { return Window->Document()->Selection(); };
  auto Component = [&](const String& Name) {
    return std::vector<TPersistent*>{Window->Document()->GetComponent(Name)};
  };
  ClickItem("Edit1");
  Press(Qt::Key_Up);
  EXPECT_EQ(Chosen(), Component("Panel2"));
  Press(Qt::Key_Up);
  Press(Qt::Key_Up);
  EXPECT_EQ(Chosen(), Component("Panel1")) << "past the row inside it";
  ASSERT_TRUE(Open("Panel1"));
  Press(Qt::Key_Left);
  EXPECT_FALSE(Open("Panel1"));
  Press(Qt::Key_Down);
  EXPECT_EQ(Chosen(), Component("Panel2")) << "the closed row's rows are passed over";

  ClickItem("Edit2");
  Press(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_GT(Resets, 0) << "the move lists the form again";
  EXPECT_FALSE(Open("Panel1"));
  EXPECT_TRUE(Open("Form1"));
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(Open("Panel1"));

  DragTo("Edit1", RectOf("Panel2").center());
  ASSERT_EQ(Item("Edit1").parent(), Item("Panel2"));
  EXPECT_TRUE(Open("Panel2"));
  EXPECT_FALSE(Open("Panel1"));
  Tree().setFocus();
  Press(Qt::Key_Z, Qt::ControlModifier);
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(Open("Panel2"));
  EXPECT_FALSE(Open("Panel1"));

  ClickItem("Panel1");
  Press(Qt::Key_Right);
  EXPECT_TRUE(Open("Panel1"));
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Open("Panel1"));
  EXPECT_TRUE(Errors.empty());
}

// A drop where the component cannot go changes nothing: into an edit box
// (which leaves it where it is, beside it) and into what the dragged panel
// stores; Escape ends a drag without a drop.
TEST_F(TreeEditing, ADropWhereNothingFitsChangesNothing) {
  DragTo("Edit1", RectOf("Edit2").center());
  DragTo("Panel1", RectOf("Button1").center());
  QWidget* V = Tree().viewport();
  QTest::mousePress(V, Qt::LeftButton, {}, RectOf("Edit2").center());
  QTest::mouseMove(V, RectOf("Edit2").center() + QPoint(0, 2));
  QTest::mouseMove(V, RectOf("Panel2").center());
  QTest::keyClick(&Tree(), Qt::Key_Escape);
  QTest::mouseRelease(V, Qt::LeftButton, {}, RectOf("Panel2").center());
  Settle();
  EXPECT_EQ(Text(), OrdersForm);
  EXPECT_EQ(Window->Document()->History().Stack().count(), 0);
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
