// Several forms open at once, one tab each, driven as a user drives them:
// clicks on the surfaces and the tabs, keys sent where the focus is, and
// every question answered in the real message box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUndoView>
#include <filesystem>
#include <fstream>

#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "rtl/Streaming.h"
#include "tests/ide/window/ExampleWindowFixture.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

class FormTabs : public TExampleWindowFixture {
 public:
  void SetUp() override {
    TExampleWindowFixture::SetUp();
    Other = File.parent_path() / "other.dfm";
    fs::copy_file(File, Other);
    Original = ReadBytes(File);
    Window->show();
    Activate(Window.get());
  }
  static void Activate(QWidget* W) {
    W->activateWindow();
    QApplication::setActiveWindow(W);
    ASSERT_TRUE(QTest::qWaitForWindowActive(W));
    Settle();
  }
  // The window given up for another program's and taken back; what it asks
  // on coming back is answered before this returns.
  void LeaveAndComeBack() {
    QWidget Elsewhere;
    Elsewhere.show();
    Activate(&Elsewhere);
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    Settle();
  }
  QTabWidget& Tabs() { return *Window->FormTabs(); }
  String InspectedTop() {
    const TObjectInspector& Model = Window->Inspector()->Model();
    return Model.Row(Model.FindRow("Top")).Value;
  }
  String Text(int Tab) const { return WriteComponent(Window->DocumentAt(Tab)->GetRoot()); }
  static void WriteBytes(const fs::path& P, const String& Bytes) {
    std::ofstream(P, std::ios::binary | std::ios::trunc) << Bytes;
  }
  static QWidget* Focus() {
    QWidget* W = QApplication::focusWidget();
    return W ? W : QApplication::activeWindow();
  }

  void Press(Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    // The offscreen platform does not give the window back its activation
    // when a box it showed closes; a user would click on it.
    if (!Window->isActiveWindow()) Activate(Window.get());
    QTest::keyClick(Focus(), Key, Mods);
    Settle();
  }
  void ClickTab(int Index) {
    QTabBar* Bar = Tabs().tabBar();
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Index).center());
    Settle();
  }
  // Clicks the planner on the current surface and nudges it with the keys:
  // one move, one undo step.
  void MovePlanner(Qt::Key Arrow) {
    TDesignSurface* S = Window->Surface();
    const TRect Page = S->Layout().PageRect();
    QTest::mouseClick(S, Qt::LeftButton, {}, QPoint(Page.Left + 100, Page.Top + 200));
    Settle();
    ASSERT_EQ(Window->Document()->SelectedComponents(),
              std::vector<TComponent*>{Component("Planner1")});
    Press(Arrow, Qt::ControlModifier);
  }

  // Every message box that comes up is answered by a click on the button of
  // that text, or rejected when it has none; each box's name and text are
  // kept.
  void Answer(const QString& Button) {
    FAnswer = Button;
    QTimer::singleShot(0, &FTimers, [this] { AnswerBox(); });
  }
  void AnswerBox() {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box || !Box->isVisible()) {
      if (!FAnswer.isEmpty()) QTimer::singleShot(1, &FTimers, [this] { AnswerBox(); });
      return;
    }
    Asked.push_back(Box->objectName().toStdString() + ": " + Box->text().toStdString());
    QStringList Buttons;
    QAbstractButton* Chosen = nullptr;
    for (QAbstractButton* B : Box->buttons()) {
      Buttons << B->text();
      if (B->text() == FAnswer) Chosen = B;
    }
    Buttons.sort();
    AskedButtons.push_back(Buttons.join(QLatin1Char(',')).toStdString());
    if (Chosen)
      QTest::mouseClick(Chosen, Qt::LeftButton);
    else
      Box->reject();
    QTimer::singleShot(1, &FTimers, [this] { AnswerBox(); });
  }
  void StopAnswering() { FAnswer.clear(); }

  fs::path Other;
  String Original;
  std::vector<String> Asked, AskedButtons;
  QString FAnswer;
  QObject FTimers;
};

// Two forms, each edited in its own tab: an undo in one takes back its own
// change and leaves the other byte for byte; the views, the title and the
// labels follow the tab.
TEST_F(FormTabs, EachFormHasItsOwnUndoAndTheViewsFollowTheTab) {
  const String Before = Text(0);
  Window->OpenForm(Other.string());
  ASSERT_EQ(Window->FormCount(), 2);
  ASSERT_EQ(Tabs().currentIndex(), 1);
  EXPECT_NE(Window->SurfaceAt(0), Window->SurfaceAt(1));
  MovePlanner(Qt::Key_Down);
  const String OtherEdited = Text(1);
  ASSERT_NE(OtherEdited, Before);

  ClickTab(0);
  ASSERT_EQ(Window->Document(), Window->DocumentAt(0));
  EXPECT_EQ(Window->Surface(), Window->SurfaceAt(0));
  EXPECT_EQ(Window->windowTitle().toStdString(), "schedule.dfm[*] - Designer");
  EXPECT_EQ(Window->UndoHistory()->stack(), &Window->Document()->History().Stack());
  EXPECT_FALSE(Window->EditActions().Undo()->isEnabled()) << "this form has no change yet";
  MovePlanner(Qt::Key_Right);
  ASSERT_NE(Text(0), Before);
  EXPECT_EQ(Tabs().tabText(0), "schedule.dfm*");
  EXPECT_EQ(Tabs().tabText(1), "other.dfm*");
  EXPECT_EQ(Tabs().tabToolTip(1).toStdString(), fs::absolute(Other).string());

  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(0), Before);
  EXPECT_EQ(Text(1), OtherEdited);
  EXPECT_EQ(Tabs().tabText(0), "schedule.dfm");
  EXPECT_FALSE(Window->isWindowModified());
  const String TopHere = InspectedTop();
  ClickTab(1);
  EXPECT_TRUE(Window->isWindowModified());
  EXPECT_EQ(Window->windowTitle().toStdString(), "other.dfm[*] - Designer");
  EXPECT_NE(InspectedTop(), TopHere) << "the inspector shows the planner moved down in this form";
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(1), Before);
  EXPECT_EQ(Text(0), Before);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// A form open under any name is switched to, never opened twice; an
// untitled form nobody touched makes way for the first file opened.
TEST_F(FormTabs, AFormAlreadyOpenIsSwitchedToAndAnUntouchedNewFormMakesWay) {
  Window->OpenForm(Other.string());
  const fs::path Link = File.parent_path() / "link.dfm";
  fs::create_symlink(File, Link);
  for (const fs::path& Name : {File, Link, File.parent_path() / "." / File.filename()}) {
    ClickTab(1);
    Window->OpenForm(Name.string());
    EXPECT_EQ(Window->FormCount(), 2) << Name;
    EXPECT_EQ(Tabs().currentIndex(), 0) << Name;
  }
  while (Window->FormCount() > 0) Window->CloseForm();
  EXPECT_EQ(Window->Surface(), nullptr);
  EXPECT_FALSE(Window->SaveAllAction()->isEnabled());

  Window->NewForm();
  Window->NewForm();
  EXPECT_EQ(Tabs().tabText(0), "Untitled1");
  EXPECT_EQ(Tabs().tabText(1), "Untitled2");
  Window->CloseForm();
  Window->OpenForm(File.string());
  ASSERT_EQ(Window->FormCount(), 1) << "the untouched Untitled1 made way";
  EXPECT_EQ(Window->Document()->FileName(), File.string());
  Window->NewForm();
  Window->OpenForm(Other.string());
  EXPECT_EQ(Window->FormCount(), 3) << "a second form never takes another's place";

  // Save As onto a file open in another tab is refused, with the reason.
  Window->NewForm();
  Answer("OK");
  EXPECT_FALSE(Window->SaveFormAs(File.string()));
  StopAnswering();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_NE(Asked[0].find("is open in another tab"), String::npos) << Asked[0];
  EXPECT_EQ(ReadBytes(File), Original);
  EXPECT_TRUE(Window->Document()->FileName().empty());
}

// Ctrl+W closes the current form, asking first when it has changes; the
// window's close asks once, listing every modified form.
TEST_F(FormTabs, ClosingAsksOnceForAllModifiedForms) {
  Window->OpenForm(Other.string());
  Window->NewForm();
  ASSERT_EQ(Window->FormCount(), 3);
  Press(Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(Window->FormCount(), 2) << "an unchanged form closes without a question";
  EXPECT_TRUE(Asked.empty());
  MovePlanner(Qt::Key_Down);
  ClickTab(0);
  MovePlanner(Qt::Key_Right);
  const String Edited = Window->DocumentAt(0)->FormText();

  Answer("&Cancel");
  EXPECT_FALSE(Window->close());
  StopAnswering();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0], "SaveChangesPrompt: Save changes to these forms?\n\n" + File.string() + "\n" +
                          fs::absolute(Other).string());
  EXPECT_EQ(AskedButtons[0], "&Cancel,&Discard,Save &All");
  EXPECT_EQ(Window->FormCount(), 2);

  // Ctrl+W on a changed form asks about that form alone.
  Answer("&Discard");
  ClickTab(1);
  Press(Qt::Key_W, Qt::ControlModifier);
  StopAnswering();
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_EQ(Asked[1], "SaveChangesPrompt: Save changes to " + fs::absolute(Other).string() + "?");
  EXPECT_EQ(Window->FormCount(), 1);
  EXPECT_EQ(ReadBytes(Other), Original);

  Window->OpenForm(Other.string());
  MovePlanner(Qt::Key_Down);
  Answer("Save &All");
  EXPECT_TRUE(Window->close());
  StopAnswering();
  ASSERT_EQ(Asked.size(), 3u);
  EXPECT_EQ(ReadBytes(File), Edited);
  EXPECT_NE(ReadBytes(Other), Original);
}

// A file another program changed is noticed when the window comes back:
// the user's version is kept when asked to, and read again otherwise.
TEST_F(FormTabs, AFileChangedOnDiskIsOfferedForReloadWhenTheWindowComesBack) {
  MovePlanner(Qt::Key_Right);
  const String Mine = Text(0);
  String Theirs = Original;
  Theirs.replace(Theirs.find("Positions = 3"), 13, "Positions = 12");
  WriteBytes(File, Theirs);
  Answer("&Keep My Version");
  LeaveAndComeBack();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0],
            "ChangedOnDiskPrompt: " + File.string() + " was changed on disk by another program.");
  EXPECT_EQ(Text(0), Mine);
  LeaveAndComeBack();
  EXPECT_EQ(Asked.size(), 1u) << "the answer holds until the file changes again";

  Theirs.replace(Theirs.find("Positions = 12"), 14, "Positions = 120");
  WriteBytes(File, Theirs);
  Answer("&Reload");
  LeaveAndComeBack();
  StopAnswering();
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_EQ(ReadBytes(File), Theirs);
  EXPECT_FALSE(Window->isWindowModified());
  EXPECT_NE(Text(0).find("Positions = 120"), String::npos);
  EXPECT_EQ(Tabs().tabText(0), "schedule.dfm");
  ASSERT_EQ(Window->FormCount(), 1);
}

// Save never writes over a file changed since it was read: Cancel leaves
// it, Overwrite writes the user's form, Reload reads the file instead.
TEST_F(FormTabs, SavingOverAFileChangedOnDiskAsks) {
  struct TRow {
    const char* Answer;
    bool Written, Modified;
  };
  for (const TRow& Row : {TRow{"&Cancel", false, true}, TRow{"&Overwrite", true, false},
                          TRow{"&Reload", false, false}}) {
    SCOPED_TRACE(Row.Answer);
    MovePlanner(Qt::Key_Right);
    const String Mine = Text(0);
    const String Theirs = ReadBytes(File) + "\n";
    WriteBytes(File, Theirs);
    Asked.clear();
    Answer(QString::fromLatin1(Row.Answer));
    Press(Qt::Key_S, Qt::ControlModifier);
    // The user comes back to the window from the box.
    Activate(Window.get());
    StopAnswering();
    ASSERT_EQ(Asked.size(), 1u) << "one question, none on coming back from it";
    EXPECT_EQ(Asked[0], "OverwritePrompt: " + File.string() +
                            " was changed on disk since it was opened or last saved.");
    EXPECT_EQ(ReadBytes(File) == Theirs, !Row.Written);
    EXPECT_EQ(Window->isWindowModified(), Row.Modified);
    EXPECT_EQ(Text(0) == Mine, Row.Answer != std::string("&Reload"));
    if (Row.Modified) Window->Document()->AcceptDiskState();
  }
}

// Save All (Ctrl+Alt+S, since Ctrl+Shift+S is Save As) saves every form
// with changes, current or not.
TEST_F(FormTabs, SaveAllSavesEveryModifiedForm) {
  Window->OpenForm(Other.string());
  MovePlanner(Qt::Key_Down);
  ClickTab(0);
  MovePlanner(Qt::Key_Right);
  EXPECT_EQ(Window->SaveAllAction()->shortcut(), QKeySequence("Ctrl+Alt+S"));
  Press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_NE(ReadBytes(File), Original);
  EXPECT_NE(ReadBytes(Other), Original);
  EXPECT_EQ(Tabs().tabText(0), "schedule.dfm");
  EXPECT_EQ(Tabs().tabText(1), "other.dfm");
  EXPECT_TRUE(Asked.empty());
}

}  // namespace

// Going to another form and back shows each form where its user left it:
// the pane's scroll bars keep their places, whichever pane had the focus.
TEST_F(FormTabs, EachFormKeepsItsScrollPlaceAcrossTabSwitches) {
  Window->resize(900, 600);
  Window->SurfaceAt(0)->SetZoom(400);
  Window->OpenForm(Other.string());
  Window->SurfaceAt(1)->SetZoom(400);
  Settle();
  const auto Pane = [this](int Tab) {
    return qobject_cast<QAbstractScrollArea*>(
        Window->SurfaceAt(Tab)->parentWidget()->parentWidget());
  };
  for (int Tab : {0, 1}) {
    ClickTab(Tab);
    ASSERT_GT(Pane(Tab)->horizontalScrollBar()->maximum(), 0);
    ASSERT_GT(Pane(Tab)->verticalScrollBar()->maximum(), 0);
    Pane(Tab)->horizontalScrollBar()->setValue(Tab == 0 ? 0 : 40);
    Pane(Tab)->verticalScrollBar()->setValue(Tab == 0 ? 0 : 30);
  }
  for (int Round = 0; Round < 2; ++Round) {
    // The focus in the surface, as after a click on it, when the tab goes.
    Window->Surface()->setFocus();
    Settle();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    // And Tab takes the focus on from the surface to the next pane.
    Window->Surface()->setFocus();
    Press(Qt::Key_Tab);
    for (int Tab : {0, 1}) {
      EXPECT_EQ(Pane(Tab)->horizontalScrollBar()->value(), Tab == 0 ? 0 : 40) << Round;
      EXPECT_EQ(Pane(Tab)->verticalScrollBar()->value(), Tab == 0 ? 0 : 30) << Round;
    }
  }
}

// What the status bar says of a form's data (a data set that cannot be
// read) is said of the current form only, and again when its tab comes back.
TEST_F(FormTabs, TheStatusBarTellsOfTheCurrentFormsDataOnly) {
  const auto Status = [this] { return Window->statusBar()->currentMessage().toStdString(); };
  ASSERT_NE(Status().find("Planner1: Schedule:"), String::npos) << Status();
  const fs::path Plain = File.parent_path() / "plain.dfm";
  WriteBytes(Plain, "object Plain: TIWWebForm\n  Width = 200\n  Height = 100\nend\n");
  Window->OpenForm(Plain.string());
  EXPECT_EQ(Status().find("Planner1"), String::npos) << Status();
  ClickTab(0);
  EXPECT_NE(Status().find("Planner1: Schedule:"), String::npos) << Status();
  ClickTab(1);
  EXPECT_EQ(Status().find("Planner1"), String::npos) << Status();
}

// Two open forms whose files share a name are told apart by their folders
// in the tabs, as in Open Recent; each gets its plain name back once alone.
TEST_F(FormTabs, TabsOfFilesOfOneNameShowTheirFolders) {
  const fs::path Copy = File.parent_path() / "copy" / File.filename();
  fs::create_directory(Copy.parent_path());
  fs::copy_file(File, Copy);
  const std::string Folder = File.parent_path().filename().string();
  Window->OpenForm(Copy.string());
  ASSERT_EQ(Window->FormCount(), 2);
  EXPECT_EQ(Tabs().tabText(0).toStdString(), "schedule.dfm (" + Folder + ")");
  EXPECT_EQ(Tabs().tabText(1).toStdString(), "schedule.dfm (copy)");
  MovePlanner(Qt::Key_Down);
  EXPECT_EQ(Tabs().tabText(1).toStdString(), "schedule.dfm (copy)*");
  Press(Qt::Key_Z, Qt::ControlModifier);
  ClickTab(0);
  Window->CloseForm();
  EXPECT_EQ(Tabs().tabText(0).toStdString(), "schedule.dfm");
}
