#include "ide/app/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <map>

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
constexpr const char* QtJoinedOptions[] = {"style=", "stylesheet=", "qmljsdebugger="};

enum class TQtOption { None, Flag, WithValue };

TQtOption QtOptionOf(const String& Argument) {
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
  Qt.push_back(Arguments.empty() ? String() : Arguments[0]);
  Ours << QString::fromStdString(Qt[0]);
  for (size_t I = 1; I < Arguments.size(); ++I) {
    const TQtOption Kind = QtOptionOf(Arguments[I]);
    if (Arguments[I] == "--") {
      for (; I < Arguments.size(); ++I) Ours << QString::fromStdString(Arguments[I]);
    } else if (Kind == TQtOption::None) {
      Ours << QString::fromStdString(Arguments[I]);
    } else {
      Qt.push_back(Arguments[I]);
      if (Kind == TQtOption::WithValue && I + 1 < Arguments.size()) Qt.push_back(Arguments[++I]);
    }
  }
}

TParsedCommandLine Refuse(const String& Error) { return {std::nullopt, Error}; }

}  // namespace

TParsedCommandLine ParseCommandLine(const std::vector<String>& Arguments) {
  TCommandLine Line;
  QStringList Ours;
  SplitQtOptions(Arguments, Line.QtArguments, Ours);

  QCommandLineParser Parser;
  const QCommandLineOption Help(QStringLiteral("help"));
  const QCommandLineOption Version(QStringLiteral("version"));
  const QCommandLineOption Package(QStringLiteral("package"), QString(), QStringLiteral("PATH"));
  const QCommandLineOption Screenshot(QStringLiteral("screenshot"), QString(),
                                      QStringLiteral("DIR"));
  const QCommandLineOption FirstPaint(QStringLiteral("first-paint"));
  Parser.addOptions({Help, Version, Package, Screenshot, FirstPaint});
  for (const TBatchCommand& C : BatchCommands())
    Parser.addOption(QCommandLineOption(QString::fromLatin1(C.Name)));
  if (!Parser.parse(Ours)) return Refuse(Parser.errorText().toStdString());

  std::map<QString, int> Seen;
  for (const QString& Name : Parser.optionNames())
    if (++Seen[Name] > 1) return Refuse("--" + Name.toStdString() + " is given twice");
  if (Parser.isSet(Help)) {
    Line.Mode = TMode::Help;
    return {Line, {}};
  }
  if (Parser.isSet(Version)) {
    Line.Mode = TMode::Version;
    return {Line, {}};
  }

  Line.Package = Parser.value(Package).toStdString();
  Line.ScreenshotDir = Parser.value(Screenshot).toStdString();
  for (const QString& File : Parser.positionalArguments()) Line.Files.push_back(File.toStdString());
  for (const TBatchCommand& C : BatchCommands()) {
    if (!Parser.isSet(QString::fromLatin1(C.Name))) continue;
    if (Line.Command)
      return Refuse(String("--") + Line.Command->Name + " and --" + C.Name + " are given together");
    Line.Command = &C;
  }
  if (Line.Command) {
    const TBatchCommand& C = *Line.Command;
    Line.Mode = TMode::Command;
    if (Parser.isSet(Screenshot) || Parser.isSet(FirstPaint))
      return Refuse(String("--") + C.Name + " shows no window");
    if (C.NeedsPackage && Line.Package.empty())
      return Refuse(String("--") + C.Name + " needs --package PATH");
    if (Line.Files.size() < C.MinFiles || Line.Files.size() > C.MaxFiles)
      return Refuse(String("--") + C.Name + (C.MaxFiles == 0 ? " takes no file" : " takes ") +
                    (C.MaxFiles == 0 ? "" : C.Arguments));
    return {Line, {}};
  }
  if (Parser.isSet(Screenshot) && Parser.isSet(FirstPaint))
    return Refuse("--screenshot and --first-paint are given together");
  if (Line.Files.size() > 1) return Refuse("the designer opens one form at a time");
  Line.Mode = Parser.isSet(Screenshot)   ? TMode::Screenshot
              : Parser.isSet(FirstPaint) ? TMode::FirstPaint
                                         : TMode::Window;
  return {Line, {}};
}

String UsageText(const String& PackagesDir) {
  std::vector<String> Forms{"[--package PATH] [FORM]", "[--package PATH] --screenshot DIR [FORM]",
                            "[--package PATH] --first-paint [FORM]"};
  for (const TBatchCommand& C : BatchCommands())
    Forms.push_back(String(C.NeedsPackage ? "--package PATH" : "[--package PATH]") + " --" +
                    C.Name + (std::strlen(C.Arguments) ? String(" ") + C.Arguments : String()));
  Forms.push_back("--version | --help");
  String Text;
  for (const String& Form : Forms)
    Text += (Text.empty() ? "usage: designer " : "       designer ") + Form + "\n";
  return Text + "\nWithout --package the designer loads every package in its packages folder,\n" +
         PackagesDir + "\n";
}
