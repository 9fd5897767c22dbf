/*
 * Splits the program's arguments into Qt's options and the designer's own, parses the latter and
 * checks that they make sense together. The parser's options are built from WindowOptions and
 * BatchCommands(), and HelpText() walks the same two tables, so what is accepted and what is
 * printed stay in step. ParseCommandLine() answers with either a filled TCommandLine or one error
 * text, and the first problem met ends the work. Help and version are settled before any
 * combination is checked.
 */
#include "ide/app/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace {

// The options Qt's application reads from the command line itself, with a
// value after them or without one; each may be written with one dash or two.
constexpr const char* QtValueOptions[] = {"platform",        "platformpluginpath",
                                          "platformtheme",   "plugin",
                                          "qwindowgeometry", "geometry",
                                          "qwindowtitle",    "title",
                                          "qwindowicon",     "icon",
                                          "display",         "name",
                                          "session",         "style",
                                          "stylesheet"};
constexpr const char* QtFlagOptions[] = {"reverse", "widgetcount", "nograb",
                                         "dograb",  "sync",        "testability"};
// These carry their value in the same argument, so they are matched as prefixes and nothing after
// them belongs to Qt.
constexpr const char* QtJoinedOptions[] = {"style=", "stylesheet=", "qmljsdebugger="};

// Tells SplitQtOptions() how many arguments go to Qt: none, this one, or this one and the next.
enum class TQtOption { None, Flag, WithValue };

// Compares the name without its dashes. "-style" gives WithValue, because the style is the next
// argument, while "-style=fusion" matches the prefix "style=" and gives Flag, because it is
// complete in itself.
TQtOption QtOptionOf(const String& Argument) {
  // A lone "-" and the separator "--" are never Qt's; SplitQtOptions() handles the separator
  // itself.
  if (Argument.size() < 2 || Argument[0] != '-' || Argument == "--") return TQtOption::None;
  const String Name = Argument.substr(Argument[1] == '-' ? 2 : 1);
  auto Is = [&](const char* Option) { return Name == Option; };
  if (std::any_of(std::begin(QtValueOptions), std::end(QtValueOptions), Is))
    return TQtOption::WithValue;
  if (std::any_of(std::begin(QtFlagOptions), std::end(QtFlagOptions), Is)) return TQtOption::Flag;
  auto Joined = [&](const char* Prefix) { return Name.rfind(Prefix, 0) == 0; };
  if (std::any_of(std::begin(QtJoinedOptions), std::end(QtJoinedOptions), Joined))
    return TQtOption::Flag;
  return TQtOption::None;
}

// Sets Qt's options apart from ours; everything after "--" is ours.
void SplitQtOptions(const std::vector<String>& Arguments, std::vector<String>& Qt,
                    QStringList& Ours) {
  // The program's name heads both lists, since QApplication and QCommandLineParser each take the
  // first entry for it. An empty argument list still gives both an empty first entry, so Qt[0]
  // exists.
  Qt.push_back(Arguments.empty() ? String() : Arguments[0]);
  Ours << QString::fromStdString(Qt[0]);
  for (size_t I = 1; I < Arguments.size(); ++I) {
    const TQtOption Kind = QtOptionOf(Arguments[I]);
    if (Arguments[I] == "--") {
      // The inner loop uses up the outer loop's index, so no later argument is tested against Qt's
      // names. The "--" is passed on too, because it makes the parser take what follows as files
      // even when it starts with a dash.
      for (; I < Arguments.size(); ++I) Ours << QString::fromStdString(Arguments[I]);
    } else if (Kind == TQtOption::None) {
      Ours << QString::fromStdString(Arguments[I]);
    } else {
      Qt.push_back(Arguments[I]);
      // The value is taken without a look at it: "-platform offscreen a" sends two arguments to Qt
      // and leaves "a" to us. As the last argument, the option goes to Qt alone.
      if (Kind == TQtOption::WithValue && I + 1 < Arguments.size()) Qt.push_back(Arguments[++I]);
    }
  }
}

TParsedCommandLine Refuse(const String& Error) { return {std::nullopt, Error}; }

// An option as the user would have written it.
String Spelled(const QString& Name) { return (Name.size() == 1 ? "-" : "--") + Name.toStdString(); }

// Qt's own message, as one of ours: "missing value after '--package'".
String ParserError(const QCommandLineParser& Parser) {
  const QStringList Unknown = Parser.unknownOptionNames();
  if (!Unknown.isEmpty()) return "unknown option '" + Spelled(Unknown.first()) + "'";
  String Text = Parser.errorText().toStdString();
  if (!Text.empty() && Text.back() == '.') Text.pop_back();
  // The cast matters: std::tolower is undefined for a negative char, which a byte of a non-ASCII
  // letter can be.
  if (!Text.empty()) Text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(Text[0])));
  return Text;
}

// The options of the window's runs, with what the usage says of them.
struct TWindowOption {
  const char* Name;
  // What the usage calls the value; empty for an option that takes none, which the parser is told
  // by the same empty string.
  const char* Value;
  const char* Summary;
};
constexpr TWindowOption WindowOptions[] = {
    {"package", "PATH", "load the package at PATH instead of every package of the packages folder"},
    {"screenshot", "DIR",
     "write pictures of the window, the design surface and the editors into DIR, then end"},
    {"first-paint", "", "print \"painted\" once the window is first painted, then end"},
    {"max-form-memory", "MIB",
     "open no form whose model would take more than MIB mebibytes of memory (default 2048)"},
    {"max-undo-memory", "MIB",
     "forget a form's oldest changes once its undo history takes more than MIB mebibytes "
     "(default 256)"},
};

// "  -h, --help   display..." with the summary in a column of its own,
// wrapped to the width of a terminal.
String OptionLine(const String& Names, const String& Summary) {
  constexpr size_t Column = 24;
  constexpr size_t Width = 79;
  // At least two spaces must part the names from the summary, so up to 22 characters share its
  // line. "      --screenshot DIR" is exactly 22 and fits; "      --max-form-memory MIB" is 27, so
  // its summary starts on the next line.
  String Text = Names.size() + 2 <= Column ? Names + String(Column - Names.size(), ' ')
                                           : Names + "\n" + String(Column, ' ');
  size_t Used = Column;
  size_t Start = 0;
  while (Start < Summary.size()) {
    size_t End = Summary.find(' ', Start);
    if (End == String::npos) End = Summary.size();
    const String Word = Summary.substr(Start, End - Start);
    // Used beyond Column means the line already holds a word. Without that test a word longer than
    // the 55 columns available would first leave an empty line; now it simply overruns. With Used
    // at 70, a word of 8 ends at 79 and stays, one of 9 wraps.
    if (Used > Column && Used + 1 + Word.size() > Width) {
      Text += "\n" + String(Column, ' ');
      Used = Column;
    }
    if (Used > Column) {
      Text += ' ';
      ++Used;
    }
    Text += Word;
    Used += Word.size();
    Start = End + 1;
  }
  return Text + "\n";
}

}  // namespace

TParsedCommandLine ParseCommandLine(const std::vector<String>& Arguments) {
  TCommandLine Line;
  QStringList Ours;
  SplitQtOptions(Arguments, Line.QtArguments, Ours);

  QCommandLineParser Parser;
  const QCommandLineOption Help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption Version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  Parser.addOptions({Help, Version});
  for (const TWindowOption& O : WindowOptions)
    Parser.addOption(
        QCommandLineOption(QString::fromLatin1(O.Name), QString(), QString::fromLatin1(O.Value)));
  // A command is a plain flag and its files are positional arguments, so they may stand before or
  // after it.
  for (const TBatchCommand& C : BatchCommands())
    Parser.addOption(QCommandLineOption(QString::fromLatin1(C.Name)));
  // parse() only reports failure, where process() would print a message and end the program
  // itself.
  if (!Parser.parse(Ours)) return Refuse(ParserError(Parser));
  // Asked after parsing, so an unknown option is refused even beside --help, but before the checks
  // below, so --help works with options that would otherwise clash. It also wins over --version.
  if (Parser.isSet(Help)) {
    Line.Mode = TMode::Help;
    return {Line, {}};
  }
  if (Parser.isSet(Version)) {
    Line.Mode = TMode::Version;
    return {Line, {}};
  }
  // optionNames() lists a name once for each time it was given, while value() returns just the
  // last value. Counting the names keeps an earlier --package from being dropped silently.
  std::map<QString, int> Seen;
  for (const QString& Name : Parser.optionNames())
    if (++Seen[Name] > 1) return Refuse(Spelled(Name) + " is given twice");

  const QString Screenshot = QStringLiteral("screenshot");
  const QString FirstPaint = QStringLiteral("first-paint");
  Line.Package = Parser.value(QStringLiteral("package")).toStdString();
  Line.ScreenshotDir = Parser.value(Screenshot).toStdString();
  // Each name is paired with the address of its field in Line, so one loop checks and stores both
  // limits.
  for (const auto& [Name, Bytes] : {std::pair{"max-form-memory", &Line.MaxFormMemory},
                                    std::pair{"max-undo-memory", &Line.MaxUndoMemory}}) {
    const QString Memory = QString::fromLatin1(Name);
    if (!Parser.isSet(Memory)) continue;
    bool Number = false;
    const qulonglong MiB = Parser.value(Memory).toULongLong(&Number);
    // Zero is refused because a zero field stands for the default limit. The upper bound of 2^24
    // mebibytes is 2^44 bytes, so the shift by 20 below cannot overflow a 64-bit size_t; 2048
    // becomes 2147483648.
    if (!Number || MiB == 0 || MiB > (qulonglong{1} << 24))
      return Refuse("--" + String(Name) + " needs a number of mebibytes from 1 to 16777216, not '" +
                    Parser.value(Memory).toStdString() + "'");
    *Bytes = static_cast<size_t>(MiB) << 20;
  }
  for (const QString& File : Parser.positionalArguments()) Line.Files.push_back(File.toStdString());
  for (const TBatchCommand& C : BatchCommands()) {
    if (!Parser.isSet(QString::fromLatin1(C.Name))) continue;
    if (Line.Command)
      return Refuse(String("--") + Line.Command->Name + " and --" + C.Name + " are given together");
    // Points into the table BatchCommands() returns, so that table must outlive every copy of Line
    // and keep its rows in place.
    Line.Command = &C;
  }
  if (Line.Command) {
    const TBatchCommand& C = *Line.Command;
    const String Option = String("--") + C.Name;
    Line.Mode = TMode::Command;
    if (Parser.isSet(Screenshot) || Parser.isSet(FirstPaint))
      return Refuse(Option + " shows no window");
    if (C.NeedsPackage && Line.Package.empty()) return Refuse(Option + " needs --package PATH");
    // Comes before the general count check so that the message can name the unwanted file instead
    // of the command's Arguments.
    if (C.MaxFiles == 0 && !Line.Files.empty())
      return Refuse(Option + " takes no file, but was given " + Line.Files[0]);
    if (Line.Files.size() < C.MinFiles || Line.Files.size() > C.MaxFiles)
      return Refuse(Option + " needs " + C.Arguments);
    return {Line, {}};
  }
  if (Parser.isSet(Screenshot) && Parser.isSet(FirstPaint))
    return Refuse("--screenshot and --first-paint are given together");
  // Without either option the window opens for the user, with or without files.
  Line.Mode = Parser.isSet(Screenshot)   ? TMode::Screenshot
              : Parser.isSet(FirstPaint) ? TMode::FirstPaint
                                         : TMode::Window;
  return {Line, {}};
}

String HelpText(const String& PackagesDir) {
  const String Name = PD_PROGRAM_NAME;
  String Text = "Usage: " + Name + " [OPTION]... [FORM]...\n";
  // The brackets show whether --package may be left out. Testing the first character of Arguments
  // avoids a trailing space when it is empty; the pointer itself must not be null.
  for (const TBatchCommand& C : BatchCommands())
    Text += "  or:  " + Name + (C.NeedsPackage ? " --package PATH" : " [--package PATH]") + " --" +
            C.Name + (*C.Arguments ? String(" ") + C.Arguments : String()) + "\n";
  Text +=
      "Open each FORM, a text or binary form file, in a tab of the form designer\n"
      "with the web planner's design-time editors, or run one of the commands below.\n"
      "\n"
      "Options:\n";
  // The six leading spaces put these names under the long names of "  -h, --help".
  for (const TWindowOption& O : WindowOptions)
    Text += OptionLine(String("      --") + O.Name + (*O.Value ? String(" ") + O.Value : ""),
                       O.Summary);
  Text += OptionLine("  -h, --help", "display this help and exit");
  Text += OptionLine("  -v, --version", "output version information and exit");
  Text += OptionLine("      --", "end the options: every argument after it is a file");
  Text += "\nCommands that show no window:\n";
  for (const TBatchCommand& C : BatchCommands())
    Text += OptionLine(
        String("      --") + C.Name + (*C.Arguments ? String(" ") + C.Arguments : ""), C.Summary);
  Text +=
      "\n"
      "Qt's own options, such as -platform NAME and -style NAME, go to the window.\n"
      "Without --package the designer loads every package in its packages folder,\n" +
      PackagesDir +
      "\n"
      "\n"
      "Exit status:\n"
      " 0  if all went well,\n"
      " 1  if a form, a file or a package failed,\n"
      " 2  if the command line could not be followed.\n";
  return Text;
}

String VersionText() {
  // Starting with a String makes each + join text; two string literals cannot be added.
  return String(PD_PROGRAM_NAME) + " " + PD_VERSION +
         "\n"
         "Copyright (c) 2026-2027 The Planner Designer developers\n"
         "This is free software under the MIT licence: you may use, copy, change and\n"
         "share it. There is NO WARRANTY, to the extent permitted by law.\n";
}
