// The panes' context menus and the Arrange menu, driven as a user drives
// them: right-clicks on the surface, the tray and the tree, the menu key and
// Shift+F10, clicks on the menu bar and in the menus, keys in the tab order
// dialog. Each entry's change is checked against the form text it must give
// and then undone and redone byte for byte.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "designide/DesignEditors.h"
#include "ide/dialogs/CollectionEditor.h"
#include "ide/dialogs/TabOrderDialog.h"
#include "ide/inspector/InspectorView.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/ArrangeActions.h"
#include "ide/window/ContextMenus.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "plannerrt/IWWebPlanner.h"
#include "tests/ide/PackageFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TreeRows.h"
#include "vcl/StdCtrls.h"

namespace {

// A dialog of a desktop application: three controls of different bounds on
// the form, a panel of a class the designer lacks holding a button, and a
// data source in the tray.
const char OrderForm[] =
    "object frmOrder: TfrmOrder\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Caption = 'Order'\n"
    "  ClientHeight = 320\n"
    "  ClientWidth = 480\n"
    "  object edtName: TEdit\n"
    "    Left = 16\n"
    "    Top = 16\n"
    "    Width = 120\n"
    "    Height = 24\n"
    "    TabOrder = 0\n"
    "  end\n"
    "  object btnFind: TButton\n"
    "    Left = 160\n"
    "    Top = 40\n"
    "    Width = 80\n"
    "    Height = 32\n"
    "    Caption = 'Find'\n"
    "    TabOrder = 1\n"
    "  end\n"
    "  object edtCity: TEdit\n"
    "    Left = 280\n"
    "    Top = 96\n"
    "    Width = 160\n"
    "    Height = 20\n"
    "    TabOrder = 2\n"
    "  end\n"
    "  object pnlBottom: TPanel\n"
    "    Left = 8\n"
    "    Top = 200\n"
    "    Width = 464\n"
    "    Height = 100\n"
    "    TabOrder = 3\n"
    "    object btnOK: TButton\n"
    "      Left = 8\n"
    "      Top = 8\n"
    "      Width = 75\n"
    "      Height = 25\n"
    "      Caption = 'OK'\n"
    "      TabOrder = 0\n"
    "    end\n"
    "    object btnCancel: TButton\n"
    "      Left = 96\n"
    "      Top = 8\n"
    "      Width = 75\n"
    "      Height = 25\n"
    "      Caption = 'Cancel'\n"
    "      TabOrder = 1\n"
    "    end\n"
    "  end\n"
    "  object dsOrders: TDataSource\n"
    "  end\n"
    "end\n";

// A component editor with a verb of its own, as a package registers one.
class TButtonVerbEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  RTL_CLASS_METADATA()
  int GetVerbCount() const override { return 1; }
  // The ampersand marks the key in the menu and is not part of the undo step's name, which the
  // entry table gives as Make Default.
  String GetVerb(int) const override { return "Make &Default"; }
  // The cast holds because the editor is registered for TButton. SetCaption changes the button
  // without the document taking part, so Modified() has to report it; the entry test then expects
  // an undo step from it.
  void ExecuteVerb(int) override {
    static_cast<TButton*>(Component())->SetCaption("Default");
    Designer()->Modified();
  }
};

TClass TButtonVerbEditor::StaticClass() {
  // Built on the first call and kept for the program's life, so the pointer stays valid and the
  // same for as long as the class is registered.
  static const TClassMeta Meta =
      TClassBuilder<TButtonVerbEditor, TComponentEditor>("TButtonVerbEditor").Build();
  return &Meta;
}

// Where a component shows on the surface, in the widget's coordinates.
QRect Shown(const TDesignSurface* Surface, const TComponent* C) {
  const TSurfaceLayout& L = Surface->Layout();
  // Three places are tried in turn: a control's bounds, a tray icon's cell, and for the root the
  // page. If none applies the rectangle is empty, which OnSurface reports.
  TRect R = L.ControlRect(C);
  if (R.Width() <= 0 && R.Height() <= 0) R = L.IconCell(C);
  if (R.Width() <= 0 && R.Height() <= 0 && C == L.Root()) R = L.PageRect();
  return Surface->ToScreen(R);
}

// Text with one property of one component's block set to Value.
String WithValue(String Text, const String& Component, const String& Name, const String& Value) {
  const size_t Block = Text.find("object " + Component + ":");
  EXPECT_NE(Block, String::npos) << Component;
  // The leading space keeps Width from matching ClientWidth. The search starts at the block but
  // does not stop at its end, so the property must be written in that block, or a later
  // component's line would be changed.
  const size_t Line = Text.find(" " + Name + " = ", Block);
  EXPECT_NE(Line, String::npos) << Component << "." << Name;
  // Line is at the space before the name, so the value starts after that space, the name and " =
  // ", which is Name.size() + 4 characters on. For Left that is 8.
  const size_t From = Line + Name.size() + 4, To = Text.find('\n', From);
  return Text.replace(From, To - From, Value);
}

// Text with one block moved behind the others stored beside it or before
// them; Indent is the block's own.
String WithBlockMoved(String Text, const String& Component, bool ToEnd, size_t Indent = 2) {
  const String Pad(Indent, ' ');
  const size_t From = Text.find(Pad + "object " + Component + ":");
  // The closing line is matched with its exact indent, so the ends of deeper blocks are passed
  // over. The newline, the indent and "end" with its newline make Indent + 5 characters, 7 for an
  // indent of 2, which puts To just past the block.
  const size_t To = Text.find("\n" + Pad + "end\n", From) + Indent + 5;
  const String Block = Text.substr(From, To - From);
  Text.erase(From, To - From);
  // The block that holds it begins before From and ends after it.
  size_t Holder = Text.rfind("\n" + String(Indent - 2, ' ') + "object ", From - 1);
  if (Holder == String::npos) Holder = 0;
  // To the end means just before the holder's closing line; the 1 steps over the newline that was
  // matched. Otherwise the block goes before the first one beside it: for btnCancel that is btnOK.
  // Since the erase, From points at what followed the block.
  const size_t At = ToEnd ? Text.find("\n" + String(Indent - 2, ' ') + "end\n", From) + 1
                          : Text.find(Pad + "object ", Holder);
  return Text.insert(At, Block);
}

class ArrangeWindow : public TPackageFixture {
 public:
  static void SetUpTestSuite() {
    TPackageFixture::SetUpTestSuite();
    // The scope ties the editor registered inside it to this module's address, by which the
    // teardown takes it out again, so later suites do not find the verb on their buttons.
    TRegisteringModuleScope Scope(&Module);
    RegisterComponentEditor(TButton::StaticClass(), TButtonVerbEditor::StaticClass());
  }
  static void TearDownTestSuite() {
    UnregisterModuleEditors(&Module);
    TPackageFixture::TearDownTestSuite();
  }

  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    File = std::filesystem::path(Dir.path().toStdString()) / "Order.dfm";
    QFile F(QString::fromStdString(File.string()));
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(OrderForm);
    F.close();
    Window = std::make_unique<TDesignerWindow>(*Loader);
    Window->OpenForm(File.string());
    Window->resize(1000, 720);
    Window->show();
    Window->activateWindow();
    // The menu key, Shift+F10 and the focus checks need a window that is active, so the setup
    // waits for it and fails here if it is not.
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Settle();
  }
  // Closing the top popup brings up the one beneath, submenu before menu, until none is left. The
  // window is destroyed after that and before the directory with its file.
  void TearDown() override {
    while (QWidget* Popup = QApplication::activePopupWidget()) Popup->close();
    Window.reset();
  }

  TFormDocument& Doc() { return *Window->Document(); }
  String Text() { return Doc().FormText(); }
  TComponent* Component(const String& Name) { return Doc().GetComponent(Name); }
  std::vector<TPersistent*> Selection() { return Doc().Selection(); }
  std::vector<TPersistent*> Named(const std::vector<String>& Names) {
    std::vector<TPersistent*> Result;
    for (const String& N : Names) Result.push_back(Component(N));
    return Result;
  }

  QPoint OnSurface(const String& Name) {
    const QRect R = Shown(Window->Surface(), Component(Name));
    EXPECT_FALSE(R.isEmpty()) << Name;
    return R.center();
  }
  QPoint InTree(const String& Name) {
    TComponentTree* Tree = Window->ComponentTree();
    // Rows begin with the component's name and a colon. Scrolling comes first, as visualRect is
    // only of use for a click when the row is in view; its coordinates are the viewport's, not the
    // tree's.
    if (const QModelIndex Row = RowStartingWith(*Tree, QString::fromStdString(Name) + ":");
        Row.isValid()) {
      Tree->scrollTo(Row);
      return Tree->visualRect(Row).center();
    }
    ADD_FAILURE() << Name << " is not in the tree";
    return {};
  }
  // Clicks the first name, Shift+clicks the others, on the surface.
  void SelectOnSurface(const std::vector<String>& Names) {
    // The plain click on the first name starts a new selection and Shift adds the rest, so the
    // first name leads: the align and size entries take its bounds as the model. The order is
    // checked as well.
    for (size_t I = 0; I < Names.size(); ++I)
      QTest::mouseClick(Window->Surface(), Qt::LeftButton, I ? Qt::ShiftModifier : Qt::NoModifier,
                        OnSurface(Names[I]));
    Settle();
    ASSERT_EQ(Selection(), Named(Names));
  }
  QMenu* WaitForMenu() {
    // The menu may open from the event loop, after the event was sent. If none appears in time the
    // result may be null, which the tests assert on.
    EXPECT_TRUE(WaitUntil([this] {
      QMenu* M = Window->ContextMenus()->OpenMenu();
      return M && M->isVisible();
    }));
    return Window->ContextMenus()->OpenMenu();
  }
  // A right-click at At on Widget, sent to the window as the platform sends
  // it, so that the press is followed by the context menu event.
  QMenu* RightClick(QWidget* Widget, QPoint At) {
    QTest::mouseClick(Window->windowHandle(), Qt::RightButton, {}, Widget->mapTo(Window.get(), At));
    return WaitForMenu();
  }
  QMenu* RightClickSurface(const String& Name) {
    return RightClick(Window->Surface(), OnSurface(Name));
  }
  QMenu* RightClickTree(const String& Name) {
    return RightClick(Window->ComponentTree()->viewport(), InTree(Name));
  }
  // Clicks A in Menu, opening its submenu first when it is in one.
  static void Choose(QMenu* Menu, QAction* A) {
    ASSERT_NE(A, nullptr);
    // An action inside a submenu is reached as a user reaches it, by opening the submenu and then
    // choosing there; the call repeats itself one level down.
    for (QAction* Item : Menu->actions())
      if (QMenu* Sub = Item->menu(); Sub && Sub->actions().contains(A)) {
        QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Item).center());
        ASSERT_TRUE(WaitUntil([Sub] { return Sub->isVisible(); }));
        return Choose(Sub, A);
      }
    ASSERT_TRUE(Menu->actions().contains(A)) << A->objectName().toStdString();
    // A click on a disabled entry does nothing, and the test would fail later on the form text;
    // this names the entry instead.
    ASSERT_TRUE(A->isEnabled()) << A->objectName().toStdString();
    QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(A).center());
    Settle();
  }
  // Opens the Arrange menu from the menu bar with a click.
  QMenu* ArrangeMenu() {
    QMenuBar* Bar = Window->menuBar();
    for (QAction* A : Bar->actions())
      if (A->text() == "&Arrange") {
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(A).center());
        EXPECT_TRUE(WaitUntil([A] { return A->menu()->isVisible(); }));
        return A->menu();
      }
    ADD_FAILURE() << "no Arrange menu";
    return nullptr;
  }
  void UndoRedo(const String& Before, const String& After) {
    // Undo and redo are triggered once each, so an entry that stored its change as two steps fails
    // the comparison. The form is left changed.
    Window->EditActions().Undo()->trigger();
    Settle();
    EXPECT_EQ(Text(), Before);
    Window->EditActions().Redo()->trigger();
    Settle();
    EXPECT_EQ(Text(), After);
  }

  // Only the address counts, as the key of the registration.
  static inline char Module = 0;
  QTemporaryDir Dir;
  std::filesystem::path File;
  std::unique_ptr<TDesignerWindow> Window;
};

// One entry, reached one way, on a selection: what it makes of the form text.
enum TWay { SurfaceMenu, TreeMenu, TrayMenu, MainMenu, MenuKey, ShiftF10 };
struct TEntryCase {
  const char* Name;
  TWay Way;
  std::vector<String> Selection;
  // The action chosen, from the window's menus.
  std::function<QAction*(TDesignerWindow&)> Action;
  const char* UndoName;  // empty: the entry changes nothing in the form
  std::function<String(String)> Expected;
  // The key chosen in a menu opened from the keyboard.
  Qt::Key Mnemonic = Qt::Key_unknown;
  std::function<void()> Prepare = nullptr;
  std::function<void(ArrangeWindow&)> Check = nullptr;
};

class Entries : public ArrangeWindow, public ::testing::WithParamInterface<TEntryCase> {};

TEST_P(Entries, MakeTheirChangeAsOneNamedStep) {
  const TEntryCase& C = GetParam();
  SelectOnSurface(C.Selection);
  // The copy case clears the clipboard here and the paste case fills it, before the menu is
  // opened.
  if (C.Prepare) C.Prepare();
  const String Before = Text();
  const String& First = C.Selection.front();
  QMenu* Menu = nullptr;
  switch (C.Way) {
    case SurfaceMenu:
    case TrayMenu:
      Menu = RightClickSurface(First);
      break;
    case TreeMenu:
      Menu = RightClickTree(First);
      break;
    case MainMenu:
      Menu = ArrangeMenu();
      break;
    case MenuKey:
    case ShiftF10: {
      // The click moves the focus from the surface to the tree and keeps the single component
      // selected. Shift+F10 has no such click, so it goes to the surface, which the selecting
      // click left focused.
      if (C.Way == MenuKey)
        QTest::mouseClick(Window->ComponentTree()->viewport(), Qt::LeftButton, {}, InTree(First));
      Settle();
      QWidget* Focus = QApplication::focusWidget();
      ASSERT_NE(Focus, nullptr);
      if (C.Way == MenuKey)
        QTest::keyClick(Focus, Qt::Key_Menu);
      else
        QTest::keyClick(Focus, Qt::Key_F10, Qt::ShiftModifier);
      Menu = WaitForMenu();
      break;
    }
  }
  ASSERT_NE(Menu, nullptr);
  // Opening the menu on a selected component kept the selection.
  EXPECT_EQ(Selection(), Named(C.Selection));
  // With a mnemonic the key itself picks the entry and Action is not used.
  if (C.Mnemonic != Qt::Key_unknown) {
    QTest::keyClick(Menu, C.Mnemonic);
    Settle();
  } else {
    // Action is asked only now because the component editor's verb is looked up in the menu that
    // is open.
    Choose(Menu, C.Action(*Window));
  }
  const String After = Text();
  EXPECT_EQ(After, C.Expected(Before));
  if (C.Check) C.Check(*this);
  // An empty name ends the test here: the entry left no step to undo.
  if (!*C.UndoName) return;
  EXPECT_EQ(Window->EditActions().Undo()->text().toStdString(), String("&Undo ") + C.UndoName);
  UndoRedo(Before, After);
}

// btnFind leads although edtName is stored first and lies further left, so a rule taking the first
// stored or leftmost control would give other numbers. For AlignRights its right edge is 160 + 80
// = 240, so edtName goes to 240 - 120 = 120 and edtCity to 240 - 160 = 80. Vertical centres meet
// at 40 + 16 = 56, giving tops of 56 - 12 = 44 and 56 - 10 = 46.
const std::vector<String> Three = {"btnFind", "edtName", "edtCity"};

// Returns a function because the window, and so its actions, do not exist when the table is built.
std::function<QAction*(TDesignerWindow&)> Arranging(TArrangement What) {
  return [What](TDesignerWindow& W) { return W.ArrangeActions().Arrangement(What); };
}
// Applies the changes one after the other to the text before. Spacing across: from edtName's
// right, 136, to edtCity's left, 280, are 144; less btnFind's 80 that leaves 64, so gaps of 32 and
// a Left of 168. Centring across: the group is 440 - 16 = 424 wide and (480 - 424) / 2 = 28, so
// each control moves by 12.
std::function<String(String)> Values(std::vector<std::array<String, 3>> Changes) {
  return [Changes](String Text) {
    for (const auto& [Name, Prop, Value] : Changes) Text = WithValue(Text, Name, Prop, Value);
    return Text;
  };
}

// btnFind (160, 40, 80 x 32) is the first selected; edtName is (16, 16,
// 120 x 24), edtCity (280, 96, 160 x 20); the page is 480 x 320.
const TEntryCase EntryCases[] = {
    {"AlignLeftsOnTheSurface", SurfaceMenu, Three, Arranging(TArrangement::AlignLefts),
     "Align Lefts", Values({{"edtName", "Left", "160"}, {"edtCity", "Left", "160"}})},
    {"AlignRightsInTheTree", TreeMenu, Three, Arranging(TArrangement::AlignRights), "Align Rights",
     Values({{"edtName", "Left", "120"}, {"edtCity", "Left", "80"}})},
    {"AlignTopsFromTheMenuBar", MainMenu, Three, Arranging(TArrangement::AlignTops), "Align Tops",
     Values({{"edtName", "Top", "40"}, {"edtCity", "Top", "40"}})},
    {"AlignBottoms", SurfaceMenu, Three, Arranging(TArrangement::AlignBottoms), "Align Bottoms",
     Values({{"edtName", "Top", "48"}, {"edtCity", "Top", "52"}})},
    {"AlignHorizontalCentres", MainMenu, Three, Arranging(TArrangement::AlignHorizontalCentres),
     "Align Horizontal Centres", Values({{"edtName", "Left", "140"}, {"edtCity", "Left", "120"}})},
    {"AlignVerticalCentres", TreeMenu, Three, Arranging(TArrangement::AlignVerticalCentres),
     "Align Vertical Centres", Values({{"edtName", "Top", "44"}, {"edtCity", "Top", "46"}})},
    {"MakeSameWidth", SurfaceMenu, Three, Arranging(TArrangement::SameWidth), "Make Same Width",
     Values({{"edtName", "Width", "80"}, {"edtCity", "Width", "80"}})},
    {"MakeSameHeight", MainMenu, Three, Arranging(TArrangement::SameHeight), "Make Same Height",
     Values({{"edtName", "Height", "32"}, {"edtCity", "Height", "32"}})},
    {"MakeSameSize", TreeMenu, Three, Arranging(TArrangement::SameSize), "Make Same Size",
     Values({{"edtName", "Width", "80"},
             {"edtName", "Height", "32"},
             {"edtCity", "Width", "80"},
             {"edtCity", "Height", "32"}})},
    // The outer two stay; 64 pixels between them shared out as two gaps.
    {"SpaceEvenlyAcross", MainMenu, Three, Arranging(TArrangement::SpaceAcross),
     "Space Evenly Across", Values({{"btnFind", "Left", "168"}})},
    {"SpaceEvenlyDown", SurfaceMenu, Three, Arranging(TArrangement::SpaceDown), "Space Evenly Down",
     Values({{"btnFind", "Top", "52"}})},
    // The group (16..440 across, 16..116 down) moves as one block.
    {"CentreHorizontallyInForm", MainMenu, Three, Arranging(TArrangement::CentreHorizontally),
     "Centre Horizontally in Form",
     Values({{"edtName", "Left", "28"}, {"btnFind", "Left", "172"}, {"edtCity", "Left", "292"}})},
    {"CentreVerticallyInForm", SurfaceMenu, Three, Arranging(TArrangement::CentreVertically),
     "Centre Vertically in Form",
     Values({{"edtName", "Top", "110"}, {"btnFind", "Top", "134"}, {"edtCity", "Top", "190"}})},
    {"BringToFront",
     SurfaceMenu,
     {"edtName"},
     [](TDesignerWindow& W) { return W.ArrangeActions().BringToFront(); },
     "Bring to Front",
     [](String T) { return WithBlockMoved(T, "edtName", true); }},
    {"SendToBackInTheTray",
     TrayMenu,
     {"dsOrders"},
     [](TDesignerWindow& W) { return W.ArrangeActions().SendToBack(); },
     "Send to Back",
     [](String T) { return WithBlockMoved(T, "dsOrders", false); }},
    {"SendToBackInsideAPanel",
     TreeMenu,
     {"btnCancel"},
     [](TDesignerWindow& W) { return W.ArrangeActions().SendToBack(); },
     "Send to Back",
     [](String T) { return WithBlockMoved(T, "btnCancel", false, 4); }},
    {"BringToFrontByTheMenuKeyInTheTree",
     MenuKey,
     {"btnFind"},
     [](TDesignerWindow& W) { return W.ArrangeActions().BringToFront(); },
     "Bring to Front",
     [](String T) { return WithBlockMoved(T, "btnFind", true); },
     Qt::Key_F},
    {"SendToBackByShiftF10OnTheSurface",
     ShiftF10,
     {"edtCity"},
     [](TDesignerWindow& W) { return W.ArrangeActions().SendToBack(); },
     "Send to Back",
     [](String T) { return WithBlockMoved(T, "edtCity", false); },
     Qt::Key_B},
    {"TheComponentEditorsVerb",
     SurfaceMenu,
     {"btnFind"},
     [](TDesignerWindow& W) {
       // The verb is found by its place, as the first entry of the open menu. The result is null
       // when no menu is open, which Choose asserts on.
       QMenu* M = W.ContextMenus()->OpenMenu();
       return M ? M->actions().front() : nullptr;
     },
     "Make Default",
     Values({{"btnFind", "Caption", "'Default'"}})},
    {"DeleteInTheTree",
     TreeMenu,
     {"edtCity"},
     [](TDesignerWindow& W) { return W.EditActions().Delete(); },
     "Delete",
     [](String T) {
       const size_t From = T.find("  object edtCity:");
       // The first closing line after the start is the block's own, as edtCity holds no other
       // component. The 6 is the length of that line with its indent and newline.
       return T.erase(From, T.find("  end\n", From) + 6 - From);
     }},
    {"CutInTheTray",
     TrayMenu,
     {"dsOrders"},
     [](TDesignerWindow& W) { return W.EditActions().Cut(); },
     "Delete",
     [](String T) {
       // Cut leaves the same text as deleting would, and its undo step carries the name Delete
       // too.
       const size_t From = T.find("  object dsOrders:");
       return T.erase(From, T.find("  end\n", From) + 6 - From);
     }},
    {"SelectAll",
     SurfaceMenu,
     {"edtName"},
     [](TDesignerWindow& W) { return W.EditActions().SelectAll(); },
     "",
     [](String T) { return T; },
     Qt::Key_unknown,
     nullptr,
     [](ArrangeWindow& T) {
       // The order is that of the form text, with the panel's buttons right after the panel. The
       // form itself is not selected.
       EXPECT_EQ(T.Selection(), T.Named({"edtName", "btnFind", "edtCity", "pnlBottom", "btnOK",
                                         "btnCancel", "dsOrders"}));
     }},
    {"CopyInTheTree",
     TreeMenu,
     {"dsOrders"},
     [](TDesignerWindow& W) { return W.EditActions().Copy(); },
     "",
     [](String T) { return T; },
     Qt::Key_unknown,
     [] { QApplication::clipboard()->clear(); },
     [](ArrangeWindow&) {
       // Copied text starts at the margin, without the two spaces the block has inside the form.
       EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
                 "object dsOrders: TDataSource\nend\n");
     }},
    {"PasteOnTheSurface",
     SurfaceMenu,
     {"edtName"},
     [](TDesignerWindow& W) { return W.EditActions().Paste(); },
     "Paste",
     [](String T) { return T.insert(T.rfind("end\n"), "  object dsMore: TDataSource\n  end\n"); },
     Qt::Key_unknown,
     [] { QApplication::clipboard()->setText("object dsMore: TDataSource\nend\n"); }},
};

INSTANTIATE_TEST_SUITE_P(Menus, Entries, ::testing::ValuesIn(EntryCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// What a right-click selects, and which entries apply to what it selected.
TEST_F(ArrangeWindow, ARightClickSelectsWhatIsUnderItAndOnlyWhatAppliesIsEnabled) {
  SelectOnSurface({"edtName"});
  // btnFind is not selected, so the right-click replaces the selection; on a selected component it
  // would be kept.
  QMenu* Menu = RightClickSurface("btnFind");
  ASSERT_NE(Menu, nullptr);
  EXPECT_EQ(Selection(), Named({"btnFind"}));
  const TArrangeActions& A = Window->ArrangeActions();
  const TEditActions& E = Window->EditActions();
  auto Enabled = [](QAction* Entry) { return Entry->isEnabled(); };
  // One control: it can be centred, not aligned to another or sized like one.
  EXPECT_TRUE(A.AlignMenu()->isEnabled());
  EXPECT_FALSE(A.SizeMenu()->isEnabled());
  EXPECT_FALSE(Enabled(A.Arrangement(TArrangement::AlignLefts)));
  EXPECT_FALSE(Enabled(A.Arrangement(TArrangement::SpaceAcross)));
  EXPECT_TRUE(Enabled(A.Arrangement(TArrangement::CentreHorizontally)));
  EXPECT_TRUE(Enabled(E.Cut()));
  EXPECT_TRUE(Menu->findChild<QAction*>("EditComponent")->isEnabled());
  // An open popup would take the next click, so the menu goes first.
  Menu->close();
  Settle();

  // The empty page selects the form: nothing to cut, edit or restack.
  const QRect Page = Shown(Window->Surface(), Doc().GetRoot());
  // The corner of the 480 by 320 page is bare, since pnlBottom ends at 472 across and 300 down.
  Menu = RightClick(Window->Surface(), Page.bottomRight() - QPoint(4, 4));
  ASSERT_NE(Menu, nullptr);
  EXPECT_EQ(Selection(), std::vector<TPersistent*>{Doc().GetRoot()});
  for (QAction* Off : {E.Cut(), E.Copy(), E.Delete(), A.BringToFront(), A.SendToBack(),
                       Menu->findChild<QAction*>("EditComponent")})
    EXPECT_FALSE(Off->isEnabled()) << Off->text().toStdString();
  EXPECT_FALSE(A.AlignMenu()->isEnabled());
  for (QAction* On :
       {E.Paste(), E.SelectAll(), A.TabOrder(), Menu->findChild<QAction*>("ShowProperties")})
    EXPECT_TRUE(On->isEnabled()) << On->text().toStdString();
  // The window's menus hold the very same actions.
  EXPECT_TRUE(Menu->actions().contains(E.Cut()));
  EXPECT_TRUE(Menu->actions().contains(A.AlignMenu()->menuAction()));
  Choose(Menu, Menu->findChild<QAction*>("ShowProperties"));
  EXPECT_TRUE(Window->Inspector()->hasFocus());

  // Zoomed in, a right-click finds the component the user sees there (the
  // zoom keeps the pane's middle, so the user scrolls to it first).
  Window->Surface()->SetZoom(200);
  // The place is asked for after zooming, because it moves: from the page's left edge, edtName's
  // centre is 76 pixels at 100 percent and 152 at 200.
  const QPoint Name = OnSurface("edtName");
  qobject_cast<QScrollArea*>(Window->Surface()->parentWidget()->parentWidget())
      ->ensureVisible(Name.x(), Name.y());
  Settle();
  ASSERT_NE(RightClickSurface("edtName"), nullptr);
  EXPECT_EQ(Selection(), Named({"edtName"}));
  Window->ContextMenus()->OpenMenu()->close();
  Window->Surface()->SetZoom(100);
  Settle();

  // The tree too selects what is right-clicked when it is not selected.
  SelectOnSurface({"edtName", "btnFind"});
  ASSERT_NE(RightClickTree("edtCity"), nullptr);
  EXPECT_EQ(Selection(), Named({"edtCity"}));
}

// The tab order dialog, opened from a context menu and driven by its keys
// and buttons.
struct TTabOrderCase {
  const char* Name;
  String Selected;           // right-clicked in the tree; the form when empty
  std::vector<String> List;  // what the dialog lists, in order
  int Row;                   // the row moved
  bool ByKey;                // Ctrl+Up, else the Move Down button
  bool Accept;
  // The tab orders that differ afterwards; none when the dialog is cancelled. Moving edtCity, row
  // 2, up by one gives it TabOrder 1 and btnFind 2, while the other two keep theirs.
  std::vector<std::array<String, 3>> Expected;
};

class TabOrder : public ArrangeWindow, public ::testing::WithParamInterface<TTabOrderCase> {};

TEST_P(TabOrder, TheDialogStoresTheOrderAsOneStepOrNothing) {
  const TTabOrderCase& C = GetParam();
  const String Before = Text();
  QMenu* Menu =
      C.Selected.empty()
          ? RightClick(Window->Surface(),
                       Shown(Window->Surface(), Doc().GetRoot()).bottomRight() - QPoint(4, 4))
          : RightClickTree(C.Selected);
  ASSERT_NE(Menu, nullptr);
  QStringList Listed;
  bool Driven = false;
  // Captures the test's locals and itself by reference, so the test must not return while a call
  // is still queued; the wait for Driven below is there for that. It queues itself again after 10
  // ms until the dialog is there and active.
  std::function<void()> Drive = [&] {
    auto* D = dynamic_cast<TTabOrderDialog*>(QApplication::activeModalWidget());
    if (!D) return QTimer::singleShot(10, Drive);
    QApplication::setActiveWindow(D);
    if (!QTest::qWaitForWindowActive(D)) return QTimer::singleShot(10, Drive);
    QListWidget* L = D->ControlList();
    // Read before the row is moved, so it is the order the dialog opens with.
    for (int I = 0; I < L->count(); ++I) Listed.push_back(L->item(I)->text());
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {},
                      L->visualItemRect(L->item(C.Row)).center());
    if (C.ByKey) {
      QTest::keyClick(L, Qt::Key_Up, Qt::ControlModifier);
    } else {
      for (QPushButton* B : D->findChildren<QPushButton*>())
        if (B->text() == "Move &Down") QTest::mouseClick(B, Qt::LeftButton);
    }
    auto* Box = D->findChild<QDialogButtonBox*>();
    QTest::mouseClick(Box->button(C.Accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                      Qt::LeftButton);
    Driven = true;
  };
  // Queued before the entry is chosen, because the dialog is modal and Choose may not return until
  // it is closed; the timer then fires in the dialog's own event loop.
  QTimer::singleShot(0, Drive);
  Choose(Menu, Window->ArrangeActions().TabOrder());
  // Both are waited for: Driven says the buttons were pressed, the second that the dialog has
  // gone.
  ASSERT_TRUE(WaitUntil([&] { return Driven && !QApplication::activeModalWidget(); }));
  Settle();
  QStringList Wanted;
  for (const String& N : C.List) Wanted.push_back(QString::fromStdString(N));
  EXPECT_EQ(Listed, Wanted);
  String Expected = Before;
  for (const auto& [Name, Prop, Value] : C.Expected)
    Expected = WithValue(Expected, Name, Prop, Value);
  const String After = Text();
  EXPECT_EQ(After, Expected);
  // Nothing was changed since the form was opened, so a disabled undo shows that the cancelled
  // dialog left no step, not even an empty one.
  if (!C.Accept) {
    EXPECT_FALSE(Window->EditActions().Undo()->isEnabled());
    return;
  }
  EXPECT_EQ(Window->EditActions().Undo()->text(), "&Undo Tab Order");
  UndoRedo(Before, After);
}

const TTabOrderCase TabOrderCases[] = {
    {"OnTheFormCtrlUp",
     "",
     {"edtName: TEdit", "btnFind: TButton", "edtCity: TEdit", "pnlBottom: TPanel"},
     2,
     true,
     true,
     {{"btnFind", "TabOrder", "2"}, {"edtCity", "TabOrder", "1"}}},
    {"InAPanelMoveDown",
     "btnCancel",
     {"btnOK: TButton", "btnCancel: TButton"},
     0,
     false,
     true,
     {{"btnOK", "TabOrder", "1"}, {"btnCancel", "TabOrder", "0"}}},
    {"CancelChangesNothing",
     "",
     {"edtName: TEdit", "btnFind: TButton", "edtCity: TEdit", "pnlBottom: TPanel"},
     1,
     false,
     false,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Dialog, TabOrder, ::testing::ValuesIn(TabOrderCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// The planner's component editor adds no verbs: its menu starts with the
// host's Edit..., which opens the Items editor as a double-click does.
class PlannerMenu : public TPackageFixture {};

TEST_F(PlannerMenu, EditOpensTheItemsEditor) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TDesignerWindow Window(*Loader);
  Window.OpenForm(CopyExampleForm(Dir).string());
  Window.show();
  QApplication::setActiveWindow(&Window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  TComponent* Planner = Window.Document()->GetComponent("Planner1");
  const QPoint At = Shown(Window.Surface(), Planner).center();
  QTest::mouseClick(Window.windowHandle(), Qt::RightButton, {},
                    Window.Surface()->mapTo(&Window, At));
  ASSERT_TRUE(WaitUntil([&] {
    QMenu* M = Window.ContextMenus()->OpenMenu();
    return M && M->isVisible();
  }));
  QMenu* Menu = Window.ContextMenus()->OpenMenu();
  EXPECT_EQ(Window.Document()->Selection(), std::vector<TPersistent*>{Planner});
  // Standing first shows that no verb was put before it.
  QAction* Edit = Menu->actions().front();
  EXPECT_EQ(Edit->objectName(), "EditComponent");
  QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Edit).center());
  // The window finds an editor by the collection it edits, so the planner's own Items object is
  // the key. The editor may open after the click returns, hence the wait.
  const auto* Items = static_cast<TORXIWWebPlanner*>(Planner)->GetItems();
  EXPECT_TRUE(WaitUntil([&] { return Window.CollectionEditorFor(Items) != nullptr; }));
}

}  // namespace
