// The form file dialogs as File > Open and File > Save As show them: at
// their first size every column of the details, and every file's name,
// size, type and date, show whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <fstream>

#include "tests/ide/window/ExampleWindowFixture.h"

namespace {

class FormFileDialog : public TExampleWindowFixture {
 public:
  QObject Timers;  // what a test waits for goes with it
  void SetUp() override {
    TExampleWindowFixture::SetUp();
    // A name as long as a real project's, beside the example form.
    std::ofstream(std::filesystem::path(Dir.path().toStdString()) /
                  "weekly_schedule_of_the_support_team.dfm")
        << "object Form1: TIWWebForm\nend\n";
    Window->show();
    Window->activateWindow();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }
  // Answers the dialog Keys opens: Check runs on it once it lists the
  // folder's files, then it is cancelled.
  void WithDialog(QKeySequence Keys, const std::function<void(QFileDialog&, QTreeView&)>& Check) {
    bool Ran = false;
    std::function<void()> Answer = [&] {
      auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!Dialog) return QTimer::singleShot(1, &Timers, Answer);
      auto* Details = Dialog->findChild<QTreeView*>();
      EXPECT_NE(Details, nullptr) << "Qt's own dialog";
      if (Details) {
        const QModelIndex Root = Details->rootIndex();
        EXPECT_TRUE(WaitUntil([&] { return Details->model()->rowCount(Root) >= 2; }));
        Settle();
        Check(*Dialog, *Details);
      }
      Ran = true;
      Dialog->reject();
    };
    QTimer::singleShot(1, &Timers, Answer);
    QTest::keySequence(Window.get(), Keys);
    Settle();
    EXPECT_TRUE(Ran);
  }
  static void ExpectWholeColumns(QFileDialog& Dialog, QTreeView& Details) {
    const QHeaderView* Header = Details.header();
    // What the view's delegate needs to show a cell without cutting it.
    QStyleOptionViewItem Option;
    Option.initFrom(&Details);
    Option.font = Details.font();
    Option.decorationSize = Details.iconSize().isValid() ? Details.iconSize() : QSize(16, 16);
    int Used = 0;
    for (int Column = 0; Column < Header->count(); ++Column) {
      if (Header->isSectionHidden(Column)) continue;
      const int Width = Header->sectionSize(Column);
      Used += Width;
      const QString Title = Details.model()->headerData(Column, Qt::Horizontal).toString();
      EXPECT_GE(Width, Header->sectionSizeHint(Column)) << Title.toStdString();
      for (int Row = 0; Row < Details.model()->rowCount(Details.rootIndex()); ++Row) {
        const QModelIndex Index = Details.model()->index(Row, Column, Details.rootIndex());
        const int Needs = Details.itemDelegate()->sizeHint(Option, Index).width();
        EXPECT_GE(Width, Needs) << Title.toStdString() << ": "
                                << Index.data().toString().toStdString();
      }
    }
    EXPECT_LE(Used, Details.viewport()->width()) << "every column in sight";
    EXPECT_LE(Dialog.width(), Dialog.screen()->availableGeometry().width());
  }
};

TEST_F(FormFileDialog, OpenShowsEveryDetailWhole) {
  WithDialog(QKeySequence::Open, ExpectWholeColumns);
}

TEST_F(FormFileDialog, SaveAsShowsEveryDetailWholeAndNamesTheForm) {
  WithDialog(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [](QFileDialog& D, QTreeView& T) {
    ExpectWholeColumns(D, T);
    ASSERT_FALSE(D.selectedFiles().isEmpty());
    EXPECT_TRUE(D.selectedFiles().constFirst().endsWith("schedule.dfm"));
  });
}

}  // namespace
