/*
 * Triggers the window's preview action and checks what reaches the disk, the desktop and the user.
 * The fixture points HOME at a temporary folder and registers a handler for file URLs, so the page
 * lands under that folder and its address ends up in the catcher's list instead of a browser. The
 * tests then read the page back from the caught address, or collect the text of the message box
 * when previewing fails. HOME and the handler belong to the whole process, so each test's teardown
 * puts them back.
 */
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "iwcolor/IWForm.h"
#include "tests/ide/window/ExampleWindowFixture.h"

namespace {

// Takes the URLs the window asks the desktop to open, where a user's
// desktop would start their browser.
class TUrlCatcher : public QObject {
  Q_OBJECT

 public slots:
  void Open(const QUrl& Url) { Urls.push_back(Url); }

 public:
  QList<QUrl> Urls;
};

// The window's preview with the page going into the download folder of a
// HOME of the test's own.
class WindowPreview : public TExampleWindowFixture {
 public:
  // HOME and the handler are in place before the base fixture starts, and TearDown undoes them
  // only after the base has finished.
  void SetUp() override {
    ASSERT_TRUE(Home.isValid());
    SavedHome = qgetenv("HOME");
    qputenv("HOME", Home.path().toUtf8());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &Catcher, "Open");
    TExampleWindowFixture::SetUp();
  }
  void TearDown() override {
    TExampleWindowFixture::TearDown();
    // Qt would otherwise keep a pointer to Catcher, which dies with the fixture.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qputenv("HOME", SavedHome);
  }

  QString Folder() const { return Home.filePath("Downloads/planner-designer-preview"); }

  // Runs Action and answers the message box it shows; its text.
  static QString MessageOf(const std::function<void()>& Action) {
    QString Shown;
    // Action blocks in the box's modal loop, so the answer has to come from a timer running inside
    // that loop. It posts itself again until the active modal widget is a message box.
    std::function<void()> Answer = [&] {
      auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!Box) return QTimer::singleShot(0, Answer);
      Shown = Box->text();
      Box->accept();
    };
    QTimer::singleShot(0, Answer);
    Action();
    return Shown;
  }

  QTemporaryDir Home;
  QByteArray SavedHome;
  TUrlCatcher Catcher;
};

// Keeps the permission bits only: a regular file's 0100600 gives 0600. A failed stat gives 0,
// which matches neither expected mode.
mode_t ModeOf(const QString& Path) {
  struct stat S {};
  return stat(Path.toLocal8Bit().constData(), &S) == 0 ? S.st_mode & 0777 : 0;
}

TEST_F(WindowPreview, ShowsThePageInTheBrowserAndRemovesItAtTheEnd) {
  QAction* Preview = Window->PreviewAction();
  ASSERT_TRUE(Preview->isEnabled());
  EXPECT_EQ(Preview->shortcut(), QKeySequence(Qt::Key_F9));
  Preview->trigger();
  ASSERT_EQ(Catcher.Urls.size(), 1);
  const QString Page = Catcher.Urls[0].toLocalFile();
  EXPECT_EQ(QFileInfo(Page).absolutePath(), Folder());
  EXPECT_EQ(ModeOf(Folder()), 0700u);
  EXPECT_EQ(ModeOf(Page), 0600u);
  QFile File(Page);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const String Shown = File.readAll().toStdString();
  File.close();
  EXPECT_EQ(Shown, static_cast<TIWWebForm*>(Window->Document()->GetRoot())->RenderHTML());

  // A change shows at the next preview, in the same page.
  Window->Document()->GetRoot()->ClassType()->FindProperty("Title")->SetStr(
      Window->Document()->GetRoot(), "Changed");
  Preview->trigger();
  ASSERT_EQ(Catcher.Urls.size(), 2);
  EXPECT_EQ(Catcher.Urls[1], Catcher.Urls[0]);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  EXPECT_TRUE(File.readAll().contains("<title>Changed</title>"));
  File.close();
  // Hidden entries are listed too, so a leftover with a dot name would raise the count above the
  // page's own 1.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 1)
      << "nothing left beside the page";

  // Home still exists here, so the page and folder can only be gone because the window's
  // destruction removed them.
  Window.reset();
  EXPECT_FALSE(QFile::exists(Page));
  EXPECT_FALSE(QFile::exists(Folder()));
}

TEST_F(WindowPreview, SaysWhyWhenThePageCannotBeWritten) {
  // Someone put a link where the folder goes.
  ASSERT_TRUE(QDir().mkpath(Home.filePath("Downloads")));
  // The link leads to an existing folder, so following it would succeed; the preview has to notice
  // the link itself.
  ASSERT_TRUE(QFile::link(Home.path(), Folder()));
  const QString Shown = MessageOf([&] { Window->PreviewAction()->trigger(); });
  EXPECT_TRUE(Shown.contains("preview folder") && Shown.contains("symbolic link"))
      << Shown.toStdString();
  EXPECT_TRUE(Catcher.Urls.isEmpty());
}

TEST_F(WindowPreview, SaysSoWhenNoBrowserStarts) {
  // Qt's offscreen platform has no desktop to start a browser from.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  const QString Shown = MessageOf([&] { Window->PreviewAction()->trigger(); });
  EXPECT_TRUE(Shown.startsWith("No browser could be started to show " + Folder()))
      << Shown.toStdString();
}

TEST_F(WindowPreview, IsNotOfferedWithoutAWebForm) {
  const QString Module = QString::fromStdString((File.parent_path() / "module.dfm").string());
  QFile Out(Module);
  ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
  Out.write("object Module1: TDataModule\nend\n");
  // Closing flushes the buffered text before OpenForm reads the file.
  Out.close();
  Window->OpenForm(Module.toStdString());
  EXPECT_FALSE(Window->PreviewAction()->isEnabled()) << "a data module has no page";
  Window->CloseForm();
  EXPECT_TRUE(Window->PreviewAction()->isEnabled()) << "the web form's tab is current again";
  Window->CloseForm();
  EXPECT_FALSE(Window->PreviewAction()->isEnabled());
}

}  // namespace

#include "PreviewTest.moc"
