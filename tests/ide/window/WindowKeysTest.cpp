// The designer's window driven as a user drives it: real mouse clicks on the
// panes and real key presses sent to whatever holds the keyboard focus, so a
// widget that eats a shortcut fails here as it fails for the user.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUndoView>

#include "ide/dialogs/CollectionEditor.h"
#include "ide/inspector/InspectorView.h"
#include "ide/palette/ComponentPalette.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "ide/window/ErrorReports.h"
#include "iwcolor/IWColor.h"
#include "rtl/Streaming.h"
#include "tests/ide/window/ExampleWindowFixture.h"
#include "tests/support/TreeRows.h"

namespace {

class WindowKeys : public TExampleWindowFixture {
 public:
  QObject Timers;  // what a test waits for goes with it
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
    const QModelIndexList Found = RowsStartingWith(*Tree, QString::fromStdString(Name + ":"));
    ASSERT_EQ(Found.size(), 1) << Name;
    Tree->scrollTo(Found.front());
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Mods,
                      Tree->visualRect(Found.front()).center());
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
    {"AfterTypingIntoAListAndEnter",
     [](WindowKeys& T) {
       T.Select("Planner1");
       T.ClickValue("Color");
       T.Type("clWebGold");
       T.Press(Qt::Key_Return);
       EXPECT_EQ(T.Value("Color"), "clWebGold");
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
       EXPECT_EQ(E->ItemList()->model()->rowCount(), 4);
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
  const std::vector<QModelIndex> InTree = SelectedRows(*Window->ComponentTree());
  ASSERT_EQ(InTree.size(), 1u);
  EXPECT_TRUE(InTree.front().data().toString().startsWith("DataSource1:"));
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

// The panes a user puts the keyboard in with a click, each with DataSource1
// selected.
enum TPane { InTree, OnSurface, OnBackdrop, InInspector, InPalette };

void FocusPane(WindowKeys& T, TPane Pane) {
  T.ClickTree("DataSource1");
  TDesignSurface* Surface = T.Window->Surface();
  switch (Pane) {
    case InTree:
      break;
    case OnSurface: {
      const TRect R = Surface->Layout().IconRect(T.Component("DataSource1"));
      QTest::mouseClick(Surface, Qt::LeftButton, {},
                        QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
      break;
    }
    case OnBackdrop: {
      auto* Area = qobject_cast<QScrollArea*>(Surface->parentWidget()->parentWidget());
      ASSERT_NE(Area, nullptr);
      const QPoint Corner(Area->viewport()->width() - 2, Area->viewport()->height() - 2);
      ASSERT_EQ(Area->viewport()->childAt(Corner), nullptr) << "the backdrop, not the form";
      QTest::mouseClick(Area->viewport(), Qt::LeftButton, {}, Corner);
      break;
    }
    case InInspector:
      T.ClickName("Name");
      break;
    case InPalette: {
      TComponentPalette* Palette = T.Window->Palette();
      QTest::mouseClick(Palette->viewport(), Qt::LeftButton, {},
                        Palette->visualItemRect(Palette->topLevelItem(0)).center());
      break;
    }
  }
  Settle();
  ASSERT_EQ(T.Window->Document()->Selection(),
            std::vector<TPersistent*>{T.Component("DataSource1")});
}

struct TKeyStroke {
  Qt::Key Key;
  Qt::KeyboardModifiers Mods;
};

// The Edit menu's keys, pressed where the focus is in each pane: what they
// do to the form, each change undone by Ctrl+Z byte for byte.
struct TEditKeyCase {
  const char* Name;
  TPane Pane;
  std::vector<TKeyStroke> Keys;
  std::function<void(WindowKeys&)> Check;
};

class EditKeys : public WindowKeys, public ::testing::WithParamInterface<TEditKeyCase> {};

TEST_P(EditKeys, TheEditMenusKeysWorkInEveryPane) {
  FocusPane(*this, GetParam().Pane);
  const String Before = Text();
  for (const TKeyStroke& K : GetParam().Keys) Press(K.Key, K.Mods);
  GetParam().Check(*this);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  if (Text() == Before) return;
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), Before);
}

const auto Pasted = [](WindowKeys& T) {
  EXPECT_NE(T.Component("DataSource1"), nullptr);
  ASSERT_NE(T.Component("DataSource2"), nullptr) << "a copy pasted";
  EXPECT_EQ(T.Window->Document()->Selection(),
            std::vector<TPersistent*>{T.Component("DataSource2")});
};
const auto Cut = [](WindowKeys& T) {
  EXPECT_EQ(T.Component("DataSource1"), nullptr);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("object DataSource1: TDataSource"));
};
const auto Deleted = [](WindowKeys& T) { EXPECT_EQ(T.Component("DataSource1"), nullptr); };

const TEditKeyCase EditKeyCases[] = {
    {"CopyAndPasteInTheTree",
     InTree,
     {{Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}},
     Pasted},
    {"CtrlInsAndShiftInsOnTheSurface",
     OnSurface,
     {{Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}},
     Pasted},
    {"PasteAfterClickingTheBackdrop",
     OnBackdrop,
     {{Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}},
     Pasted},
    {"CutInTheInspector", InInspector, {{Qt::Key_X, Qt::ControlModifier}}, Cut},
    {"ShiftDelCutsOnTheSurface", OnSurface, {{Qt::Key_Delete, Qt::ShiftModifier}}, Cut},
    {"DeleteInThePalette", InPalette, {{Qt::Key_Delete, Qt::NoModifier}}, Deleted},
    {"DeleteInTheTree", InTree, {{Qt::Key_Delete, Qt::NoModifier}}, Deleted},
    {"SelectAllInTheTree",
     InTree,
     {{Qt::Key_A, Qt::ControlModifier}},
     [](WindowKeys& T) {
       EXPECT_EQ(T.Window->Document()->Selection(),
                 (std::vector<TPersistent*>{T.Component("Planner1"), T.Component("ItemSource1"),
                                            T.Component("DataSource1"), T.Component("Schedule")}));
       EXPECT_EQ(T.Inspector().Model().Objects().size(), 4u);
     }},
};

INSTANTIATE_TEST_SUITE_P(Panes, EditKeys, ::testing::ValuesIn(EditKeyCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// An edit field takes the keys for its own text: the form is left alone.
TEST_F(WindowKeys, AnEditFieldKeepsTheEditKeysForItsText) {
  ClickTree("Planner1");
  ClickValue("Positions");
  QLineEdit* Field = Inspector().ValueEditor();
  ASSERT_NE(Field, nullptr);
  ASSERT_EQ(QApplication::focusWidget(), Field);
  const String Before = Text();
  QApplication::clipboard()->setText("object Pasted: TDataSource\nend\n");
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "3");
  Press(Qt::Key_Delete);
  EXPECT_EQ(Field->text(), "");
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Field->text(), "3");
  EXPECT_EQ(Text(), Before);
  EXPECT_EQ(Window->Document()->Selection(), std::vector<TPersistent*>{Component("Planner1")});
}

TEST_F(WindowKeys, TheEditMenuHoldsEveryCommandWithItsKeys) {
  QMenu* Edit = nullptr;
  for (QAction* A : Window->menuBar()->actions())
    if (A->text() == "&Edit") Edit = A->menu();
  ASSERT_NE(Edit, nullptr);
  QStringList Texts;
  for (QAction* A : Edit->actions())
    if (!A->isSeparator()) Texts.append(A->text());
  EXPECT_EQ(Texts,
            (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"}));
  const TEditActions& E = Window->EditActions();
  const std::pair<QAction*, const char*> Keys[] = {
      {E.Cut(), "Ctrl+X"},    {E.Cut(), "Shift+Del"},    {E.Copy(), "Ctrl+C"},
      {E.Copy(), "Ctrl+Ins"}, {E.Paste(), "Ctrl+V"},     {E.Paste(), "Shift+Ins"},
      {E.Delete(), "Del"},    {E.SelectAll(), "Ctrl+A"},
  };
  for (const auto& [Action, Key] : Keys)
    EXPECT_TRUE(Action->shortcuts().contains(QKeySequence(QString::fromLatin1(Key))))
        << Action->text().toStdString() << " " << Key;
  // With only the form selected there is nothing to cut, copy or delete.
  EXPECT_FALSE(E.Cut()->isEnabled());
  EXPECT_FALSE(E.Delete()->isEnabled());
  ClickTree("Planner1");
  EXPECT_TRUE(E.Cut()->isEnabled());
  EXPECT_TRUE(E.Delete()->isEnabled());
}

// A click on an entry of the undo history takes the form back to it, the
// views showing it as after an undo.
TEST_F(WindowKeys, AClickInTheUndoHistoryGoesBackToThatChange) {
  ClickTree("Planner1");
  const String Before = Text();
  ClickValue("Positions");
  Type("5");
  Press(Qt::Key_Return);
  ClickValue("Color");
  Type("clWebGold");
  Press(Qt::Key_Return);
  const String After = Text();
  Window->UndoHistoryDock()->show();
  Settle();
  QUndoView* History = Window->UndoHistory();
  ASSERT_EQ(History->model()->rowCount(), 3) << "the opened form and two changes";
  const auto ClickEntry = [&](int Row) {
    QTest::mouseClick(History->viewport(), Qt::LeftButton, {},
                      History->visualRect(History->model()->index(Row, 0)).center());
    Settle();
  };
  ClickEntry(0);
  EXPECT_EQ(Text(), Before);
  EXPECT_EQ(Value("Positions"), "3") << "the inspector shows it";
  EXPECT_FALSE(Window->isWindowModified());
  ClickEntry(2);
  EXPECT_EQ(Text(), After);
  EXPECT_EQ(Value("Color"), "clWebGold");
  EXPECT_EQ(Window->EditActions().Undo()->text(), "&Undo Color");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// Runs Check on the next modal box or dialog once it is up, then closes it;
// the waiting ends with Context.
void OnNextModal(QObject* Context, std::function<void(QWidget* Modal)> Check) {
  QTimer::singleShot(1, Context, [Context, Check = std::move(Check)]() mutable {
    QWidget* Modal = QApplication::activeModalWidget();
    if (!Modal || !Modal->isVisible()) return OnNextModal(Context, std::move(Check));
    Check(Modal);
    if (auto* Dialog = qobject_cast<QDialog*>(Modal)) Dialog->reject();
  });
}

TEST_F(WindowKeys, EveryFileCommandHasItsKeysAndCtrlShiftSOpensSaveAs) {
  QMenu* FileMenu = Window->menuBar()->actions().front()->menu();
  const std::pair<const char*, const char*> Keys[] = {
      {"&New", "Ctrl+N"},  {"&Open...", "Ctrl+O"},
      {"&Save", "Ctrl+S"}, {"Save &As...", "Ctrl+Shift+S"},
      {"E&xit", "Ctrl+Q"},
  };
  for (const auto& [Text, Key] : Keys) {
    QAction* Found = nullptr;
    for (QAction* A : FileMenu->actions())
      if (A->text() == Text) Found = A;
    ASSERT_NE(Found, nullptr) << Text;
    EXPECT_TRUE(Found->shortcuts().contains(QKeySequence(QString::fromLatin1(Key)))) << Text;
  }
  bool Asked = false;
  OnNextModal(&Timers, [&](QWidget* Modal) {
    Asked = qobject_cast<QFileDialog*>(Modal) != nullptr;
    EXPECT_EQ(Modal->windowTitle(), "Save Form As");
  });
  Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Asked);
}

// A short message under a long title still shows the whole title.
TEST_F(WindowKeys, AWarningIsWideEnoughForItsTitle) {
  TErrorReports Reports(Window.get());
  int Width = 0, TitleWidth = 0;
  OnNextModal(&Timers, [&](QWidget* Modal) {
    QFont Bold = QApplication::font();
    Bold.setBold(true);
    TitleWidth = QFontMetrics(Bold).horizontalAdvance(Modal->windowTitle());
    Width = Modal->width();
  });
  Reports.Report("Object Inspector", "No");
  ASSERT_TRUE(WaitUntil([&] { return Width > 0; }));
  EXPECT_GE(Width, TitleWidth + 100);
}

// The save prompt names the form by its whole path, though it was opened
// by a name relative to the folder the designer started in.
TEST_F(WindowKeys, TheSavePromptNamesTheFormByItsAbsolutePath) {
  const QString Started = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(File.parent_path().string())));
  Window->OpenForm("schedule.dfm");
  QDir::setCurrent(Started);
  ClickTree("Planner1");
  ClickValue("Positions");
  Type("5");
  Press(Qt::Key_Return);
  QString Asked;
  OnNextModal(&Timers, [&](QWidget* Modal) { Asked = static_cast<QMessageBox*>(Modal)->text(); });
  EXPECT_FALSE(Window->close()) << "the prompt was cancelled";
  EXPECT_EQ(Asked.toStdString(), "Save changes to " + File.string() + "?");
}

}  // namespace
