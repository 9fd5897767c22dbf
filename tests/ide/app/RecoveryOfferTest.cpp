// What becomes of recovery copies in a designer that ends normally, and what
// the start offers back, with the window answered by clicks as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "ide/app/RecoveryOffer.h"
#include "ide/document/RecoveryStore.h"
#include "ide/inspector/InspectorView.h"
#include "ide/window/DesignerWindow.h"
#include "tests/ide/PackageFixture.h"
#include "tests/support/EventLoop.h"

namespace fs = std::filesystem;

namespace {

class RecoveryOffer : public TPackageFixture {
 public:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    State = fs::path(Dir.path().toStdString()) / "recovery";
    FormA = CopyExampleForm(Dir);
    FormB = FormA.parent_path() / "other.dfm";
    fs::copy_file(FormA, FormB);
    Store = std::make_unique<TRecoveryStore>(State.string(), "live");
    Window = std::make_unique<TDesignerWindow>(*Loader);
    Window->SetRecoveryStore(Store.get());
    Window->show();
  }
  void TearDown() override {
    Window.reset();
    Store.reset();
  }
  // Copies left by a designer that ended without removing them.
  void LeaveCopy(const String& FormFile, const String& Untitled = String()) {
    TRecoveryStore Ended(State.string(), "ended");
    Ended.Write(FormFile, "object Left: TIWWebForm\n  Title = 'left'\nend\n", Untitled);
  }
  std::vector<fs::path> Copies() const {
    std::vector<fs::path> Found;
    for (const auto& E : fs::directory_iterator(State))
      if (E.path().extension() == ".recovery") Found.push_back(E.path());
    return Found;
  }
  // Every message box that comes up is answered by a click on the button
  // of that text; what each asked is kept.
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
    Asked.push_back(Box->text().toStdString());
    for (QAbstractButton* B : Box->buttons())
      if (B->text() == FAnswer) {
        QTest::mouseClick(B, Qt::LeftButton);
        break;
      }
    QTimer::singleShot(1, &FTimers, [this] { AnswerBox(); });
  }
  void StopAnswering() { FAnswer.clear(); }
  // A change to the open form through the inspector, and its copy written.
  void Change() {
    Window->Document()->SelectComponent(Window->Document()->GetRoot());
    Settle();
    TInspectorView& I = *Window->Inspector();
    ASSERT_TRUE(I.CommitValue(I.FindRow("Title"), "changed"));
    ASSERT_TRUE(WaitUntil([&] { return Copies().size() == 1; }));
  }

  QTemporaryDir Dir;
  fs::path State, FormA, FormB;
  std::unique_ptr<TRecoveryStore> Store;
  std::unique_ptr<TDesignerWindow> Window;
  std::vector<String> Asked;
  QString FAnswer;
  QObject FTimers;  // the answering timers, which go with the test
};

// An untitled form's copy goes as a titled one's does: when it is saved,
// and when the designer is closed with the changes discarded.
TEST_F(RecoveryOffer, AnUntitledFormsCopyGoesWhenSavedOrDiscardedAtTheEnd) {
  Window->NewForm();
  Change();
  ASSERT_TRUE(Window->SaveFormAs((FormA.parent_path() / "new.dfm").string()));
  EXPECT_TRUE(Copies().empty()) << "after Save As";

  Window->NewForm();
  Change();
  Answer("&Discard");
  EXPECT_TRUE(Window->close());
  StopAnswering();
  ASSERT_EQ(Asked.size(), 1u);
  Window.reset();
  EXPECT_TRUE(Copies().empty()) << "after quitting without saving";
}

TEST_F(RecoveryOffer, ARestoredUntitledFormLeavesNoCopyWhenDiscarded) {
  LeaveCopy("", "Untitled1");
  Answer("&Restore");
  ASSERT_TRUE(OfferRecovery(*Window, *Store));
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_NE(Asked[0].find("the new form Untitled1"), String::npos) << Asked[0];
  ASSERT_NE(Window->Document(), nullptr);
  EXPECT_EQ(Window->Document()->UntitledName(), "Untitled1");
  EXPECT_EQ(Window->windowTitle().toStdString(), "Untitled1[*] - Designer");
  Answer("&Discard");
  EXPECT_TRUE(Window->close());
  StopAnswering();
  Window.reset();
  EXPECT_TRUE(Copies().empty());
}

// Untitled forms are told apart: a new one takes a name no copy uses.
TEST_F(RecoveryOffer, ANewFormTakesAnUntitledNameNoCopyHas) {
  LeaveCopy("", "Untitled1");
  Window->NewForm();
  EXPECT_EQ(Window->Document()->UntitledName(), "Untitled2");
  Window->NewForm();
  EXPECT_EQ(Window->Document()->UntitledName(), "Untitled3");
  EXPECT_EQ(Window->windowTitle().toStdString(), "Untitled3[*] - Designer");
}

// Copies of several forms are offered one by one, each naming its form, and
// restored each into a tab of its own, where each keeps a copy of its own;
// the form named on the command line keeps its tab, and a copy of it takes
// its place there.
TEST_F(RecoveryOffer, CopiesOfSeveralFormsAreRestoredIntoTabsOfTheirOwn) {
  LeaveCopy(FormB.string());
  LeaveCopy("", "Untitled4");
  Window->OpenForm(FormA.string());
  Answer("&Restore");
  EXPECT_EQ(OfferRecovery(*Window, *Store), 2);
  StopAnswering();
  ASSERT_EQ(Asked.size(), 2u);
  const String Both = Asked[0] + Asked[1];
  EXPECT_NE(Both.find(fs::absolute(FormB).string()), String::npos) << Both;
  EXPECT_NE(Both.find("the new form Untitled4"), String::npos) << Both;
  ASSERT_EQ(Window->FormCount(), 3);
  EXPECT_EQ(Window->DocumentAt(0)->FileName(), FormA.string());
  EXPECT_FALSE(Window->DocumentAt(0)->IsModified());
  QStringList Labels;
  for (int I = 0; I < 3; ++I) Labels << Window->FormTabs()->tabText(I);
  Labels.sort();
  EXPECT_EQ(Labels.join(','), "Untitled4*,other.dfm*,schedule.dfm");
  EXPECT_TRUE(Store->Orphans().empty());
  EXPECT_EQ(Copies().size(), 2u) << "each restored form keeps a copy of its own";

  LeaveCopy(FormA.string());
  Answer("&Restore");
  EXPECT_EQ(OfferRecovery(*Window, *Store), 1);
  StopAnswering();
  ASSERT_EQ(Window->FormCount(), 3);
  EXPECT_EQ(Window->FormTabs()->currentIndex(), 0);
  EXPECT_TRUE(Window->DocumentAt(0)->IsModified());
  EXPECT_EQ(Window->windowTitle().toStdString(), "schedule.dfm[*] - Designer");
  EXPECT_EQ(Copies().size(), 3u);

  Answer("&Discard");
  EXPECT_TRUE(Window->close());
  StopAnswering();
  Window.reset();
  EXPECT_TRUE(Copies().empty());
}

}  // namespace
