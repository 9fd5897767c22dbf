/*
 * Runs the built designer program as a child process and judges it from outside, by exit code,
 * standard output, standard error and the files it leaves. RunDesigner starts it, waits and
 * returns the first three as a TRun; WriteFile and ReadFile prepare and inspect files, mostly in
 * temporary folders. Two table-driven suites cover the command line and a set of real-looking
 * forms, while the other tests take one mode each. The configuration folder named by
 * XDG_CONFIG_HOME is shared state: runs that do not get an environment of their own read and write
 * the same list of recent files.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// Readable strings in the failure messages.
static void PrintTo(const QString& Text, std::ostream* Out) { *Out << Text.toStdString(); }

namespace {

// The -1 stands until a run fills the struct in, and differs from the statuses 0, 1 and 2 the
// tests expect.
struct TRun {
  int ExitCode = -1;
  QString Out, Err;
};

// The designer as a separate process, the way scripts/run starts it. It
// inherits the test program's own XDG folders.
TRun RunDesigner(const QStringList& Args,
                 const QProcessEnvironment& Env = QProcessEnvironment::systemEnvironment(),
                 const QString& Folder = QString()) {
  QProcess P;
  P.setProcessEnvironment(Env);
  // An empty folder leaves the child in the test program's own working directory.
  P.setWorkingDirectory(Folder);
  P.start(QStringLiteral(PD_DESIGNER), Args);
  // Allows two minutes. ASSERT cannot be used in a function that returns a value, so after a
  // timeout the rest still runs with whatever was read, and the destructor of QProcess kills the
  // child.
  EXPECT_TRUE(P.waitForFinished(120000)) << "designer did not finish";
  return {P.exitCode(), QString::fromUtf8(P.readAllStandardOutput()),
          QString::fromUtf8(P.readAllStandardError())};
}

// Declared ahead because RecentFiles uses it before its definition further down.
QByteArray ReadFile(const QString& Name);

// The recent files of the designers this program starts.
QByteArray RecentFiles() {
  // A list that does not exist yet reads as empty, so the checks that a form was not recorded also
  // hold before a designer has written one.
  return ReadFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/planner-designer/recent");
}

TEST(DesignerProcess, ScreenshotModeWritesEveryPictureAndExitsCleanly) {
  QTemporaryDir Dir;
  const QString Shots = Dir.filePath("shots");
  const TRun R = RunDesigner({"--screenshot", Shots, QStringLiteral(PD_EXAMPLE_FORM)});
  ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  // Sorting by name makes the comparison independent of the order in which the pictures were
  // written. The folder is not created by the test, since filePath only builds a name, so the
  // designer has to make it.
  const QStringList Files = QDir(Shots).entryList({"*.png"}, QDir::Files, QDir::Name);
  EXPECT_EQ(Files, (QStringList{"color-dialog-custom.png", "color-dialog-system.png",
                                "color-dialog-web.png", "designer.png", "inspector-color-list.png",
                                "surface.png"}));
  // One line per picture written, naming it.
  EXPECT_EQ(R.Out.split('\n', Qt::SkipEmptyParts).size(), 6) << R.Out.toStdString();
  EXPECT_FALSE(RecentFiles().contains("schedule.dfm")) << "screenshots record no recent file";
}

TEST(DesignerProcess, FirstPaintModeSaysPaintedOnceAndEnds) {
  TRun R = RunDesigner({"--first-paint", QStringLiteral(PD_EXAMPLE_FORM)});
  ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  EXPECT_EQ(R.Out, "painted\n");
  EXPECT_FALSE(RecentFiles().contains("schedule.dfm")) << "measuring records no recent file";
  // A start that fails says so instead of painting.
  QTemporaryDir Dir;
  R = RunDesigner({"--first-paint", Dir.filePath("absent.dfm")});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_EQ(R.Out, "");
  // Every form named is opened, each in a tab: the second one fails too.
  R = RunDesigner({"--first-paint", QStringLiteral(PD_EXAMPLE_FORM), Dir.filePath("absent.dfm")});
  // One form that opens does not rescue the run: the status is that of a failure, and the message
  // names the form that could not be opened.
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("absent.dfm")) << R.Err.toStdString();
}

TEST(DesignerProcess, FailuresAreOneLineAndAnExitCode) {
  QTemporaryDir Dir;
  TRun R = RunDesigner({"--screenshot", Dir.filePath("shots"), Dir.filePath("absent.dfm")});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("planner-designer: Cannot open form file") &&
              R.Err.contains("absent.dfm"))
      << R.Err.toStdString();

  // The form is a good one here, so the failure can only come from the package, which is named on
  // standard error.
  R = RunDesigner({"--package", Dir.filePath("nosuch.so"), "--screenshot", Dir.filePath("shots"),
                   QStringLiteral(PD_EXAMPLE_FORM)});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("nosuch")) << R.Err.toStdString();
}

void WriteFile(const QString& Name, const QByteArray& Bytes) {
  // Creates missing parent folders too, which the test of the former name needs for its folder
  // under the configuration directory.
  QDir().mkpath(QFileInfo(Name).path());
  QFile F(Name);
  // Returns from this helper only; the calling test goes on with a failure recorded. The file is
  // closed, and so flushed, when F goes out of scope, before the caller starts a designer that
  // reads it.
  ASSERT_TRUE(F.open(QIODevice::WriteOnly));
  F.write(Bytes);
}

QByteArray ReadFile(const QString& Name) {
  QFile F(Name);
  // A file that cannot be opened gives the same empty array as an empty file. Where the difference
  // matters, check with QFile::exists.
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
  // The failures as compilers write them, for editors and build tools.
  EXPECT_EQ(R.Err, Dir.filePath("broken.dfm") + ":2:13: error: unterminated string\n");
  // A broken file does not stop the check: all three are counted, and one failure is enough for
  // status 1.
  EXPECT_EQ(R.Out, "3 form files checked, 1 failed\n");

  // A file that cannot be opened has no position, so the message goes straight from the name to
  // "error:". It is the second argument, yet standard error starts with it, because the good file
  // before it writes nothing there.
  R = RunDesigner({"--check", Dir.filePath("foreign.dfm"), Dir.filePath("absent.dfm")});
  EXPECT_EQ(R.ExitCode, 1) << R.Err.toStdString();
  EXPECT_TRUE(R.Err.startsWith(Dir.filePath("absent.dfm") + ": error: Cannot open form file"))
      << R.Err.toStdString();
  EXPECT_EQ(R.Out, "2 form files checked, 1 failed\n");

  R = RunDesigner({"--resave", Dir.filePath("foreign.dfm"), Dir.filePath("out.dfm")});
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  // Compared byte for byte, so the CRLF line ends, the indentation and the spelling of 0.25 all
  // have to survive reading and writing.
  EXPECT_EQ(ReadFile(Dir.filePath("out.dfm")), Foreign);

  R = RunDesigner({"--resave", Dir.filePath("broken.dfm"), Dir.filePath("out2.dfm")});
  EXPECT_EQ(R.ExitCode, 1);
  // Outside --check the same mistake is reported in another form: the program's name first, then
  // the position in parentheses.
  EXPECT_TRUE(R.Err.startsWith("planner-designer: " + Dir.filePath("broken.dfm") + "(2:13)"))
      << R.Err.toStdString();
  // The input has to be read completely before the output is created, so a failure leaves no
  // half-written file.
  EXPECT_FALSE(QFile::exists(Dir.filePath("out2.dfm")));
}

// The recent files kept under the program's former name are the program's
// own from its first start on. The window runs until it is closed, so the
// test ends it once the list has moved.
TEST(DesignerProcess, TheFirstStartTakesOverTheFormerNamesRecentFiles) {
  const QString Config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Without the variable the paths below would start at the root of the file system, so the test
  // stops before it writes anything.
  ASSERT_FALSE(Config.isEmpty());
  WriteFile(Config + "/designer/recent", "file\t/forms/kept.dfm\n");
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  // The window needs a platform plugin, and the offscreen one works without a display.
  Env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess P;
  P.setProcessEnvironment(Env);
  P.start(QStringLiteral(PD_DESIGNER), {});
  const QString Moved = Config + "/planner-designer/recent";
  // Looks for the moved entry about every 100 ms, at most 600 times, which makes a minute.
  // waitForFinished serves as the pause: it returns true only if the designer has ended by itself,
  // and that fails the test at once.
  for (int Waited = 0; !ReadFile(Moved).contains("kept.dfm") && Waited < 600; ++Waited)
    ASSERT_FALSE(P.waitForFinished(100)) << P.readAllStandardError().toStdString();
  P.kill();
  // Waits for the killed process to be gone, so that nothing is still writing when the files are
  // checked and P is not destroyed with a running child.
  P.waitForFinished();
  EXPECT_TRUE(ReadFile(Moved).contains("file\t/forms/kept.dfm\n"));
  // The list has to be moved and not copied, and the emptied folder goes with it.
  EXPECT_FALSE(QFileInfo::exists(Config + "/designer"));
}

// The command line as every GNU and Qt tool has it, answered without a
// display: a row is the arguments ("%form" the example form, the rest
// relative to a scratch folder holding "-odd.dfm"), the status, and what
// standard output and standard error hold in full (regular expressions; no
// expectation for a window's stderr, where the platform plugin may talk).
struct TCommandLineRow {
  const char* Name;
  QStringList Args;
  int Status;
  const char* Out;
  // A null pointer skips the check, while an empty string demands that nothing at all was written.
  const char* Err;
};

class CommandLine : public testing::TestWithParam<TCommandLineRow> {};

// The anchors make the pattern cover the whole text; \z, unlike $, does not overlook a final line
// break. The group keeps an alternation inside both anchors. An empty pattern matches empty output
// only.
QString Whole(const char* Pattern) { return "\\A(?:" + QString::fromUtf8(Pattern) + ")\\z"; }

TEST_P(CommandLine, Row) {
  const TCommandLineRow& Row = GetParam();
  QTemporaryDir Dir;
  WriteFile(Dir.filePath("-odd.dfm"), "object Form1: TForm1\n  Caption = 'odd'\nend\n");
  // A form of 1.2 MB of kept text: well inside the limit its size gives it,
  // over a limit of 1 MiB in all.
  QByteArray Big = "object Form1: TForm1\n  Notes.Strings = (\n";
  // Each line is 607 bytes: four spaces, two quotes, 600 letters and a line break. 2000 of them
  // make 1,214,000 bytes, more than the 1,048,576 of one mebibyte.
  for (int I = 0; I < 2000; ++I) Big += "    '" + QByteArray(600, 'a') + "'\n";
  WriteFile(Dir.filePath("big.dfm"), Big + "  )\nend\n");
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  // With these gone the child has no display to connect to, so a row that passes shows its command
  // needs none. The row that opens a window names its platform on the command line instead.
  for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) Env.remove(Name);
  QStringList Args = Row.Args;
  // Works on a copy, because the row is a constant shared by the suite. Without a "%form" in it
  // the list stays as it is.
  Args.replaceInStrings(QStringLiteral("%form"), QStringLiteral(PD_EXAMPLE_FORM));
  // The scratch folder is the working directory, which is what lets rows name big.dfm or -odd.dfm
  // without a path.
  const TRun R = RunDesigner(Args, Env, Dir.path());
  EXPECT_EQ(R.ExitCode, Row.Status) << R.Err.toStdString();
  // Lets ".*" run across line breaks, as the help and version patterns need. Patterns that must
  // stay within one line use [^\n]* instead.
  const QRegularExpression::PatternOption Dot = QRegularExpression::DotMatchesEverythingOption;
  EXPECT_TRUE(QRegularExpression(Whole(Row.Out), Dot).match(R.Out).hasMatch())
      << R.Out.toStdString();
  if (Row.Err) {
    EXPECT_TRUE(QRegularExpression(Whole(Row.Err), Dot).match(R.Err).hasMatch())
        << R.Err.toStdString();
  }
}

// A regular expression, hence the escaped brackets and dots. " +" accepts any number of spaces
// before a description, so the column can move without breaking the test. ".*" skips the options
// not listed, but those listed have to appear in this order.
constexpr const char* Help =
    "Usage: planner-designer \\[OPTION\\]\\.\\.\\. \\[FORM\\]\\.\\.\\.\n"
    "  or:  planner-designer --package PATH --info\n.*"
    "  -h, --help +display this help and exit\n.*"
    "  -v, --version +output version information and exit\n.*"
    "      --check FILE\\.\\.\\. .*"
    // The packages folder it loads by default, beside its libraries.
    "every package in its packages folder,\n" PD_LIB_DIR "/packages\n.*";
constexpr const char* Version = "planner-designer \\d+\\.\\d+\\.\\d+\nCopyright .*";
// A macro and not a constant, so that the compiler can join it to the string literal before it in
// a row.
#define PD_TRY "\nTry 'planner-designer --help' for more information\\.\n"

// Status 2 marks a wrong command line and comes with the hint to try --help; status 1 marks a good
// command line whose work failed. Wrong usage is found first: the rows naming x.so get their usage
// message although the scratch folder holds no such package, while nosuch.so with a proper --info
// ends with 1. Help wins over the missing file of --check. An unknown option is reported without
// its value, so --frobnicate=1 appears as '--frobnicate'.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLine,
    testing::Values(
        TCommandLineRow{"Help", {"--help"}, 0, Help, ""},
        TCommandLineRow{"HelpShort", {"-h"}, 0, Help, ""},
        TCommandLineRow{"HelpBeforeAnythingElse", {"--check", "-h"}, 0, Help, ""},
        TCommandLineRow{"Version", {"--version"}, 0, Version, ""},
        TCommandLineRow{"VersionShort", {"-v"}, 0, Version, ""},
        TCommandLineRow{"UnknownOption",
                        {"--frobnicate"},
                        2,
                        "",
                        "planner-designer: unknown option '--frobnicate'" PD_TRY},
        TCommandLineRow{"UnknownShortOption",
                        {"-x", "%form"},
                        2,
                        "",
                        "planner-designer: unknown option '-x'" PD_TRY},
        TCommandLineRow{"UnknownOptionAfterAFile",
                        {"%form", "--frobnicate=1"},
                        2,
                        "",
                        "planner-designer: unknown option '--frobnicate'" PD_TRY},
        TCommandLineRow{"MissingValue",
                        {"--package"},
                        2,
                        "",
                        "planner-designer: missing value after '--package'" PD_TRY},
        TCommandLineRow{"ValueForAFlag",
                        {"--first-paint=yes"},
                        2,
                        "",
                        "planner-designer: unexpected value after '--first-paint'" PD_TRY},
        TCommandLineRow{"GivenTwice",
                        {"--package", "a.so", "--package", "b.so"},
                        2,
                        "",
                        "planner-designer: --package is given twice" PD_TRY},
        TCommandLineRow{"InfoWithoutPackage",
                        {"--info"},
                        2,
                        "",
                        "planner-designer: --info needs --package PATH" PD_TRY},
        TCommandLineRow{"InfoWithAFile",
                        {"--package", "x.so", "--info", "a.dfm"},
                        2,
                        "",
                        "planner-designer: --info takes no file, but was given a\\.dfm" PD_TRY},
        TCommandLineRow{"TwoCommands",
                        {"--package", "x.so", "--info", "--registrations"},
                        2,
                        "",
                        "planner-designer: --info and --registrations are given together" PD_TRY},
        TCommandLineRow{"CommandWithAWindow",
                        {"--check", "--first-paint", "a.dfm"},
                        2,
                        "",
                        "planner-designer: --check shows no window" PD_TRY},
        TCommandLineRow{"ScreenshotAndFirstPaint",
                        {"--first-paint", "--screenshot", "s"},
                        2,
                        "",
                        "planner-designer: --screenshot and --first-paint are given "
                        "together" PD_TRY},
        TCommandLineRow{"ResaveWithOneFile",
                        {"--resave", "a.dfm"},
                        2,
                        "",
                        "planner-designer: --resave needs IN OUT" PD_TRY},
        TCommandLineRow{"CheckWithoutFiles",
                        {"--check"},
                        2,
                        "",
                        "planner-designer: --check needs FILE\\.\\.\\." PD_TRY},
        TCommandLineRow{"InfoOfAMissingPackage",
                        {"--package", "nosuch.so", "--info"},
                        1,
                        "",
                        "planner-designer: [^\n]*nosuch\\.so[^\n]*\n"},
        TCommandLineRow{"DoubleDashEndsTheOptions",
                        {"--check", "--", "-odd.dfm"},
                        0,
                        "1 form file checked, all good\n",
                        ""},
        TCommandLineRow{"DashIsAFileAfterDoubleDash",
                        {"--check", "--", "--help"},
                        1,
                        "1 form file checked, 1 failed\n",
                        "--help: error: Cannot open form file[^\n]*\n"},
        TCommandLineRow{"FormWithinItsMemory",
                        {"--check", "big.dfm"},
                        0,
                        "1 form file checked, all good\n",
                        ""},
        TCommandLineRow{"FormOverTheMemoryGiven",
                        {"--max-form-memory", "1", "--check", "big.dfm"},
                        1,
                        "1 form file checked, 1 failed\n",
                        "big\\.dfm[^\n]*too large to open[^\n]*at most 1 MiB in all\\)\n"},
        TCommandLineRow{"FormMemoryNotANumber",
                        {"--max-form-memory", "lots", "--check", "big.dfm"},
                        2,
                        "",
                        "planner-designer: --max-form-memory needs a number of mebibytes from 1 "
                        "to 16777216, not 'lots'" PD_TRY},
        TCommandLineRow{"UndoMemoryOfNone",
                        {"--max-undo-memory", "0", "--check", "%form"},
                        2,
                        "",
                        "planner-designer: --max-undo-memory needs a number of mebibytes from 1 "
                        "to 16777216, not '0'" PD_TRY},
        TCommandLineRow{"QtOptionsAreNotOurs",
                        {"-style", "fusion", "--check", "%form"},
                        0,
                        "1 form file checked, all good\n",
                        ""},
        TCommandLineRow{"QtPlatformForTheWindow",
                        {"-platform", "offscreen", "--first-paint", "%form"},
                        0,
                        "painted\n",
                        nullptr}),
    [](const testing::TestParamInfo<TCommandLineRow>& Row) { return Row.param.Name; });

TEST(DesignerProcess, HtmlWritesTheFormsPageAndRefusesWhatHasNone) {
  QTemporaryDir Dir;
  TRun R = RunDesigner({"--html", QStringLiteral(PD_EXAMPLE_FORM), Dir.filePath("page.html")});
  ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  const QByteArray Page = ReadFile(Dir.filePath("page.html"));
  EXPECT_TRUE(Page.startsWith("<!DOCTYPE html>"));
  EXPECT_TRUE(Page.contains("<title>Team schedule</title>"));
  // The angle brackets ask for the subject as the complete text of an element, so a longer text or
  // an attribute that contains it does not count.
  for (const char* Subject : {">Team stand-up<", ">Design review<", ">Workshop<"})
    EXPECT_TRUE(Page.contains(Subject)) << Subject;

  // This file parses well; it is refused for the class of its root, and the check below makes sure
  // that no page is left behind.
  WriteFile(Dir.filePath("module.dfm"), "object Module1: TDataModule\nend\n");
  R = RunDesigner({"--html", Dir.filePath("module.dfm"), Dir.filePath("module.html")});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("module.dfm is not a web form: its root is a TDataModule"))
      << R.Err.toStdString();
  EXPECT_FALSE(QFile::exists(Dir.filePath("module.html")));

  R = RunDesigner({"--html", Dir.filePath("absent.dfm"), Dir.filePath("absent.html")});
  EXPECT_EQ(R.ExitCode, 1);
  EXPECT_TRUE(R.Err.contains("absent.dfm")) << R.Err.toStdString();
  // A missing OUT is wrong usage and ends with 2, unlike the unreadable or unsuitable forms above,
  // which end with 1.
  EXPECT_EQ(RunDesigner({"--html", QStringLiteral(PD_EXAMPLE_FORM)}).ExitCode, 2)
      << "FORM and OUT both";
}

// Forms in the shape of real desktop application forms (tests/forms): each
// is accepted, written back as it was (a binary one as its text) and shown
// by a designer process that lives to its first paint.
struct TRealForm {
  const char* File;
  const char* Resaved;  // what --resave writes: the file itself unless named
};

class RealForms : public ::testing::TestWithParam<TRealForm> {
 protected:
  static QString Fixture(const char* Name) {
    // The folder is read from the environment when the test runs, whereas the designer's path and
    // the example form are compiled in.
    return QDir(qEnvironmentVariable("PD_SOURCE_DIR")).filePath(QString("tests/forms/") + Name);
  }
};

TEST_P(RealForms, CheckResaveAndFirstPaint) {
  const QString File = Fixture(GetParam().File);
  // Stops here if the fixture is not found, so that a wrong PD_SOURCE_DIR is not taken for a
  // designer that refuses the form.
  ASSERT_TRUE(QFile::exists(File)) << File.toStdString();
  // Settings and state of these runs' own, so that the forms they open do
  // not join the recent files other tests look at.
  QTemporaryDir Home;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert("XDG_CONFIG_HOME", Home.filePath("config"));
  Env.insert("XDG_STATE_HOME", Home.filePath("state"));
  TRun R = RunDesigner({"--check", File}, Env);
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  EXPECT_EQ(R.Out, "1 form file checked, all good\n");
  EXPECT_EQ(R.Err, "");

  QTemporaryDir Dir;
  R = RunDesigner({"--resave", File, Dir.filePath("out.dfm")}, Env);
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  // Options.dfm is the row with a file of its own to compare with, since resaving turns it into
  // text: the result must equal OptionsText.dfm. That file has a row too, which shows that the
  // text is then written back unchanged.
  EXPECT_EQ(ReadFile(Dir.filePath("out.dfm")),
            ReadFile(GetParam().Resaved ? Fixture(GetParam().Resaved) : File));

  R = RunDesigner({"--first-paint", File}, Env);
  EXPECT_EQ(R.ExitCode, 0) << R.Err.toStdString();
  // Standard error is not judged here, only shown if the check fails.
  EXPECT_EQ(R.Out, "painted\n") << R.Err.toStdString();
}

// The test name is the file name up to its first dot, because GoogleTest does not accept a dot in
// a name. Names must also be unique, so two files that differ only after the dot cannot both be
// listed.
INSTANTIATE_TEST_SUITE_P(
    Desktop, RealForms,
    ::testing::Values(TRealForm{"Minimal.dfm", nullptr}, TRealForm{"MainWindow.dfm", nullptr},
                      TRealForm{"SearchFrame.dfm", nullptr}, TRealForm{"Customers.dfm", nullptr},
                      TRealForm{"OrderDetails.dfm", nullptr}, TRealForm{"MainData.dfm", nullptr},
                      TRealForm{"Options.dfm", "OptionsText.dfm"},
                      TRealForm{"OptionsText.dfm", nullptr},
                      TRealForm{"WebFormUnknown.dfm", nullptr}, TRealForm{"Inventory.dfm", nullptr},
                      TRealForm{"Journal.dfm", nullptr}),
    [](const auto& Info) {
      const std::string Name = Info.param.File;
      return Name.substr(0, Name.find('.'));
    });

}  // namespace
