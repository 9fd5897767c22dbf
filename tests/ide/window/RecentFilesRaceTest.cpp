#include <gtest/gtest.h>

#include <QProcess>

#include "ide/window/RecentFiles.h"

namespace {

// Two designers changing the recent files at once lose none of each other's
// entries, and bring back none that was removed.
TEST(RecentFilesRace, TwoDesignersAddingInALoopLoseNone) {
  QProcess A, B;
  A.start(QStringLiteral(PD_RECENT_FILES_CHILD), {"a", "100"});
  B.start(QStringLiteral(PD_RECENT_FILES_CHILD), {"b", "100"});
  for (QProcess* P : {&A, &B}) {
    ASSERT_TRUE(P->waitForFinished(120000));
    EXPECT_EQ(P->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(P->exitCode(), 0) << P->readAllStandardOutput().toStdString()
                                << P->readAllStandardError().toStdString();
  }
  EXPECT_EQ(TRecentFiles().Files(), QStringList());
}

}  // namespace
