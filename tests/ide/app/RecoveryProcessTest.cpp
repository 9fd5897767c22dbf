/*
 * Plays two lives of a designer against one state folder and one form file. A child process
 * changes the form and is killed, then this process opens a second store on the same folder and
 * runs the offer the next start would make. The kill must wait for the child's ready line, which
 * is printed only once a recovery copy exists. The answer to the modal offer has to be scheduled
 * before the offer is made.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>

#include "ide/app/RecoveryOffer.h"
#include "ide/document/RecoveryStore.h"
#include "ide/window/DesignerWindow.h"
#include "plannerrt/IWWebPlanner.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

// Presses the button of that text in the message box once it is up.
void AnswerOffer(const QString& Text, bool& Asked) {
  // OfferRecovery blocks while its box is up, so the click comes from a timer that fires in the
  // box's own event loop. It looks once: with no modal box it returns and Asked stays false. Asked
  // is held by reference and must outlive the timer.
  QTimer::singleShot(0, [Text, &Asked] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box) return;
    Asked = Box->objectName() == "RecoveryOffer";
    for (QAbstractButton* B : Box->buttons())
      if (B->text() == Text) B->click();
  });
}

// The designer dies by SIGKILL after a change; the next start offers the
// form back with the change in it, and saving it puts the copy away.
TEST(RecoveryProcess, AFormUnsavedWhenTheDesignerWasKilledIsOfferedBack) {
  QTemporaryDir Dir;
  const fs::path Root = Dir.path().toStdString();
  const fs::path State = Root / "state";
  const fs::path Form = Root / "schedule.dfm";
  fs::copy_file(fs::path(std::getenv("PD_SOURCE_DIR")) / "examples" / "schedule.dfm", Form);
  const String Original = ReadBytes(Form);

  QProcess Child;
  Child.start(QStringLiteral(PD_RECOVERY_CHILD),
              {QString::fromStdString(State.string()), QString::fromStdString(Form.string())});
  ASSERT_TRUE(Child.waitForStarted());
  while (!Child.canReadLine() && Child.state() == QProcess::Running) Child.waitForReadyRead(1000);
  // The wait also ends when the child exits early; the line is then empty, and its error output
  // explains the failure.
  ASSERT_EQ(Child.readLine().trimmed(), "ready") << Child.readAllStandardError().toStdString();
  Child.kill();  // SIGKILL: no destructor, no clean-up of any kind
  ASSERT_TRUE(Child.waitForFinished());
  EXPECT_EQ(Child.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(ReadBytes(Form), Original) << "the form itself was never saved";

  TPackageLoader Loader;
  Loader.Load(String(std::getenv("PD_LIB_DIR")) + "/iw14orxplandedXE9upd.so");
  TRecoveryStore Store(State.string());
  TDesignerWindow Window(Loader);
  Window.SetRecoveryStore(&Store);
  bool Asked = false;
  AnswerOffer("&Restore", Asked);
  ASSERT_TRUE(OfferRecovery(Window, Store));
  EXPECT_TRUE(Asked);
  ASSERT_NE(Window.Document(), nullptr);
  EXPECT_EQ(Window.Document()->FileName(), Form.string());
  EXPECT_TRUE(Window.Document()->IsModified());
  // The child typed 9 into Positions and never saved, so only the recovery copy can have brought
  // the value here.
  EXPECT_EQ(As<TORXIWWebPlanner>(Window.Document()->GetComponent("Planner1"))->GetPositions(), 9);
  EXPECT_TRUE(Store.Orphans().empty()) << "the old copy is gone once restored";

  ASSERT_TRUE(Window.SaveForm());
  EXPECT_NE(ReadBytes(Form), Original);
  for (const auto& E : fs::directory_iterator(State))
    EXPECT_NE(E.path().extension(), ".recovery") << "left behind: " << E.path();
}

}  // namespace
