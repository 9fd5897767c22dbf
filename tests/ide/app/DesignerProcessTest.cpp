#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct TRun {
  int ExitCode = -1;
  QString Out, Err;
};

// The designer as a separate process, the way scripts/run starts it.
TRun RunDesigner(const QStringList& Args,
                 const QProcessEnvironment& Env = QProcessEnvironment::systemEnvironment()) {
  QProcess P;
  P.setProcessEnvironment(Env);
  P.start(QStringLiteral(PD_DESIGNER), Args);
  EXPECT_TRUE(P.waitForFinished(120000)) << "designer did not finish";
  return {P.exitCode(), QString::fromUtf8(P.readAllStandardOutput()),
          QString::fromUtf8(P.readAllStandardError())};
}

TEST(DesignerProcess, ScreenshotModeWritesEveryPictureAndExitsCleanly) {
  QTemporaryDir Dir;
  const QString Shots = Dir.filePath("shots");
  const TRun R = RunDesigner({"--screenshot", Shots, QStringLiteral(PD_EXAMPLE_FORM)});
  ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  const QStringList Files = QDir(Shots).entryList({"*.png"}, QDir::Files, QDir::Name);
  EXPECT_EQ(Files, (QStringList{"color-dialog-custom.png", "color-dialog-system.png",
                                "color-dialog-web.png", "designer.png", "inspector-color-list.png",
                                "surface.png"}));
  // One line per picture written, naming it.
  EXPECT_EQ(R.Out.split('\n', Qt::SkipEmptyParts).size(), 6) << R.Out.toStdString();
}

TEST(DesignerProcess, FirstPaintModeSaysPaintedOnceAndEnds) {
  TRun R = RunDesigner({"--first-paint", QStringLiteral(PD_EXAMPLE_FORM)});
  ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  EXPECT_EQ(R.Out, "painted\n");
  // A start that fails says so instead of painting.
  QTemporaryDir Dir;
  R = RunDesigner({"--first-paint", Dir.filePath("absent.dfm")});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_EQ(R.Out, "");
  R = RunDesigner({"--first-paint", "--screenshot", Dir.filePath("shots")});
  EXPECT_EQ(R.ExitCode, 2);
}

// With a platform plugin that does not exist any window would abort the
// process, so these answers cannot have needed a display.
TEST(DesignerProcess, VersionAndHelpNeedNoDisplay) {
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert("QT_QPA_PLATFORM", "nosuchplatform");
  TRun R = RunDesigner({"--version"}, Env);
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  EXPECT_TRUE(QRegularExpression("^designer \\d+\\.\\d+\\.\\d+\n$").match(R.Out).hasMatch())
      << R.Out.toStdString();

  R = RunDesigner({"--help"}, Env);
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  EXPECT_TRUE(R.Out.startsWith("usage: designer")) << R.Out.toStdString();
  // The packages folder it loads by default, beside its libraries.
  EXPECT_TRUE(R.Out.contains(QDir::cleanPath(QStringLiteral(PD_LIB_DIR "/packages")) + "\n"))
      << R.Out.toStdString();
}

TEST(DesignerProcess, FailuresAreOneLineAndAnExitCode) {
  QTemporaryDir Dir;
  TRun R = RunDesigner({"--screenshot", Dir.filePath("shots"), Dir.filePath("absent.dfm")});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("designer: Cannot open form file") && R.Err.contains("absent.dfm"))
      << R.Err.toStdString();

  R = RunDesigner({"--package", Dir.filePath("nosuch.so"), "--screenshot", Dir.filePath("shots"),
                   QStringLiteral(PD_EXAMPLE_FORM)});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("nosuch")) << R.Err.toStdString();

  R = RunDesigner({"--bogus"});
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_TRUE(R.Err.contains("usage: designer")) << R.Err.toStdString();
}

void WriteFile(const QString& Name, const QByteArray& Bytes) {
  QFile F(Name);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes);
}

QByteArray ReadFile(const QString& Name) {
  QFile F(Name);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

TEST(DesignerProcess, CheckReportsEachFileAndResaveKeepsTheBytes) {
  QTemporaryDir Dir;
  // A form of classes the designer does not have, with CRLF and a float.
  const QByteArray Foreign =
      "object Form1: TForm1\r\n  Ratio = 0.25\r\n  object B: TButton\r\n"
      "    Caption = 'Go'\r\n  end\r\nend\r\n";
  WriteFile(Dir.filePath("foreign.dfm"), Foreign);
  WriteFile(Dir.filePath("broken.dfm"), "object Form1: TForm1\n  Caption = 'open\nend\n");
  TRun R = RunDesigner({"--check", QStringLiteral(PD_EXAMPLE_FORM), Dir.filePath("foreign.dfm"),
                        Dir.filePath("broken.dfm")});
  EXPECT_EQ(R.ExitCode, 1) << R.Err.toStdString();
  EXPECT_EQ(
      R.Out.split('\n', Qt::SkipEmptyParts),
      (QStringList{QStringLiteral(PD_EXAMPLE_FORM) + ": ok", Dir.filePath("foreign.dfm") + ": ok",
                   Dir.filePath("broken.dfm") + "(2:13): unterminated string"}));

  R = RunDesigner({"--check", Dir.filePath("foreign.dfm")});
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();

  R = RunDesigner({"--resave", Dir.filePath("foreign.dfm"), Dir.filePath("out.dfm")});
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  EXPECT_EQ(ReadFile(Dir.filePath("out.dfm")), Foreign);

  R = RunDesigner({"--resave", Dir.filePath("broken.dfm"), Dir.filePath("out2.dfm")});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("broken.dfm(2:13)")) << R.Err.toStdString();
  EXPECT_FALSE(QFile::exists(Dir.filePath("out2.dfm")));
}

TEST(DesignerProcess, HtmlWritesTheFormsPageAndRefusesWhatHasNone) {
  QTemporaryDir Dir;
  TRun R = RunDesigner({"--html", QStringLiteral(PD_EXAMPLE_FORM), Dir.filePath("page.html")});
  ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  const QByteArray Page = ReadFile(Dir.filePath("page.html"));
  EXPECT_TRUE(Page.startsWith("<!DOCTYPE html>"));
  EXPECT_TRUE(Page.contains("<title>Team schedule</title>"));
  for (const char* Subject : {">Team stand-up<", ">Design review<", ">Workshop<"})
    EXPECT_TRUE(Page.contains(Subject)) << Subject;

  WriteFile(Dir.filePath("module.dfm"), "object Module1: TDataModule\nend\n");
  R = RunDesigner({"--html", Dir.filePath("module.dfm"), Dir.filePath("module.html")});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("module.dfm is not a web form: its root is a TDataModule"))
      << R.Err.toStdString();
  EXPECT_FALSE(QFile::exists(Dir.filePath("module.html")));

  R = RunDesigner({"--html", Dir.filePath("absent.dfm"), Dir.filePath("absent.html")});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("absent.dfm")) << R.Err.toStdString();
  EXPECT_EQ(RunDesigner({"--html", QStringLiteral(PD_EXAMPLE_FORM)}).ExitCode, 2)
      << "FORM and OUT both";
}

}  // namespace
