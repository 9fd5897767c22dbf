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
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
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
#include "tests/ide/PackageFixture.h"
#include "tests/support/EventLoop.h"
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
  String GetVerb(int) const override { return "Make &Default"; }
  void ExecuteVerb(int) override {
    static_cast<TButton*>(Component())->SetCaption("Default");
    Designer()->Modified();
  }
};

TClass TButtonVerbEditor::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TButtonVerbEditor, TComponentEditor>("TButtonVerbEditor").Build();
  return &Meta;
}

// Text with one property of one component's block set to Value.
String WithValue(String Text, const String& Component, const String& Name, const String& Value) {
  const size_t Block = Text.find("object " + Component + ":");
  EXPECT_NE(Block, String::npos) << Component;
  const size_t Line = Text.find(" " + Name + " = ", Block);
  EXPECT_NE(Line, String::npos) << Component << "." << Name;
  const size_t From = Line + Name.size() + 4, To = Text.find('\n', From);
  return Text.replace(From, To - From, Value);
}

// Text with one top-level block moved behind the others or before them.
String WithBlockMoved(String Text, const String& Component, bool ToEnd) {
  const size_t From = Text.find("  object " + Component + ":");
  const size_t To = Text.find("\n  end\n", From) + 7;
  const String Block = Text.substr(From, To - From);
  Text.erase(From, To - From);
  const size_t At = ToEnd ? Text.rfind("end\n") : Text.find("  object ");
  return Text.insert(At, Block);
}

class ArrangeWindow : public TPackageFixture {
 public:
  static void SetUpTestSuite() {
    TPackageFixture::SetUpTestSuite();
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
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Settle();
  }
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
    const QRect R = Window->Surface()->ComponentRect(Component(Name));
    EXPECT_FALSE(R.isEmpty()) << Name;
    return R.center();
  }
  QPoint InTree(const String& Name) {
    QTreeWidget* Tree = Window->ComponentTree();
    for (QTreeWidgetItemIterator It(Tree); *It; ++It)
      if ((*It)->text(0).startsWith(QString::fromStdString(Name) + ":")) {
        Tree->scrollToItem(*It);
        return Tree->visualItemRect(*It).center();
      }
    ADD_FAILURE() << Name << " is not in the tree";
    return {};
  }
  // Clicks the first name, Shift+clicks the others, on the surface.
  void SelectOnSurface(const std::vector<String>& Names) {
    for (size_t I = 0; I < Names.size(); ++I)
      QTest::mouseClick(Window->Surface(), Qt::LeftButton, I ? Qt::ShiftModifier : Qt::NoModifier,
                        OnSurface(Names[I]));
    Settle();
    ASSERT_EQ(Selection(), Named(Names));
  }
  QMenu* WaitForMenu() {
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
    for (QAction* Item : Menu->actions())
      if (QMenu* Sub = Item->menu(); Sub && Sub->actions().contains(A)) {
        QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Item).center());
        ASSERT_TRUE(WaitUntil([Sub] { return Sub->isVisible(); }));
        return Choose(Sub, A);
      }
    ASSERT_TRUE(Menu->actions().contains(A)) << A->objectName().toStdString();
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
    Window->EditActions().Undo()->trigger();
    Settle();
    EXPECT_EQ(Text(), Before);
    Window->EditActions().Redo()->trigger();
    Settle();
    EXPECT_EQ(Text(), After);
  }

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
  if (C.Mnemonic != Qt::Key_unknown) {
    QTest::keyClick(Menu, C.Mnemonic);
    Settle();
  } else {
    Choose(Menu, C.Action(*Window));
  }
  const String After = Text();
  EXPECT_EQ(After, C.Expected(Before));
  if (C.Check) C.Check(*this);
  if (!*C.UndoName) return;
  EXPECT_EQ(Window->EditActions().Undo()->text().toStdString(), String("&Undo ") + C.UndoName);
  UndoRedo(Before, After);
}

const std::vector<String> Three = {"btnFind", "edtName", "edtCity"};

std::function<QAction*(TDesignerWindow&)> Arranging(TArrangement What) {
  return [What](TDesignerWindow& W) { return W.ArrangeActions().Arrangement(What); };
}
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
       return T.erase(From, T.find("  end\n", From) + 6 - From);
     }},
    {"CutInTheTray",
     TrayMenu,
     {"dsOrders"},
     [](TDesignerWindow& W) { return W.EditActions().Cut(); },
     "Delete",
     [](String T) {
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
       EXPECT_EQ(T.Selection(),
                 T.Named({"edtName", "btnFind", "edtCity", "pnlBottom", "btnOK", "dsOrders"}));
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

}  // namespace
