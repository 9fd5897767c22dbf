#include "ide/app/DesignerMain.h"

#include <signal.h>

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "ide/app/CommandLine.h"
#include "ide/app/FirstPaint.h"
#include "ide/app/LegacyFiles.h"
#include "ide/app/ProgramIdentity.h"
#include "ide/app/RecoveryOffer.h"
#include "ide/app/Screenshots.h"
#include "ide/app/Translations.h"
#include "ide/document/FormHistory.h"
#include "ide/document/RecoveryStore.h"
#include "ide/packages/PackageLoader.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/Preferences.h"
#include "rtl/Streaming.h"

namespace fs = std::filesystem;

namespace {

// A failure is one line on standard error and, while a user is at the
// window, a message box too.
class TReporter {
 public:
  explicit TReporter(bool Interactive) : FInteractive(Interactive) {}
  void operator()(const String& Message) const {
    std::cerr << PD_PROGRAM_NAME << ": " << Message << "\n";
    if (FInteractive)
      QMessageBox::critical(nullptr, TDesignerWindow::tr("Designer"),
                            QString::fromStdString(Message));
  }

 private:
  bool FInteractive;
};

// The application keeps pointers into its arguments for its whole life.
class TQtArguments {
 public:
  explicit TQtArguments(std::vector<String> Arguments) : FStrings(std::move(Arguments)) {
    for (String& S : FStrings) FPointers.push_back(S.data());
    FPointers.push_back(nullptr);
    Count = static_cast<int>(FStrings.size());
  }
  char** Values() { return FPointers.data(); }
  int Count = 0;

 private:
  std::vector<String> FStrings;
  std::vector<char*> FPointers;
};

// "packages" beside the host's libraries, in the build tree as in an
// installed one.
String PackagesDir(const TPackageLoader& Loader) {
  return Loader.HostLibDir() + "/" + PD_PACKAGES_DIR;
}

// The packages the designer loads without --package: every library of its
// packages folder, in name order.
std::vector<String> DefaultPackages(const String& Dir) {
  std::vector<String> Files;
  std::error_code Ec;
  // A folder that cannot be read lists nothing, which the caller reports.
  for (fs::directory_iterator It(Dir, Ec), End; !Ec && It != End; It.increment(Ec)) {
    std::error_code EntryEc;
    if (It->path().extension() == ".so" && It->is_regular_file(EntryEc))
      Files.push_back(It->path().string());
  }
  std::sort(Files.begin(), Files.end());
  return Files;
}

// Loads --package or the packages folder; false when there was nothing to
// load or a package failed, each failure reported.
bool LoadPackages(TPackageLoader& Loader, const TCommandLine& Line, const TReporter& Report) {
  const String Dir = PackagesDir(Loader);
  const std::vector<String> Packages =
      Line.Package.empty() ? DefaultPackages(Dir) : std::vector{Line.Package};
  bool Loaded = !Packages.empty();
  if (!Loaded) Report("no packages in " + Dir);
  for (const String& Package : Packages) {
    try {
      Loader.Load(Package);
    } catch (const std::exception& E) {
      Report(E.what());
      Loaded = false;
    }
  }
  return Loaded;
}

// Newest first, so each goes before the packages it requires; false when
// one failed.
bool UnloadPackages(TPackageLoader& Loader, const TReporter& Report) {
  try {
    while (!Loader.Packages().empty()) Loader.Unload(*Loader.Packages().back());
    return true;
  } catch (const std::exception& E) {
    Report(E.what());
    return false;
  }
}

// Without a recovery folder the designer still works, and says what it
// cannot keep.
std::unique_ptr<TRecoveryStore> OpenRecovery(const TReporter& Report) {
  try {
    return std::make_unique<TRecoveryStore>(DefaultRecoveryFolder());
  } catch (const std::exception& E) {
    Report(String(E.what()) + "\nUnsaved changes will not be kept for recovery.");
    return nullptr;
  }
}

// For measuring the start: the interactive start, copies left by a
// designer that died offered, and the line goes out the moment the window
// is on the screen, before anything is taken down.
int ShowFirstPaint(TDesignerWindow& Window, TRecoveryStore* Recovery) {
  Window.show();
  if (Recovery) OfferRecovery(Window, *Recovery);
  WaitForFirstPaint(&Window);
  std::cout << "painted" << std::endl;
  return 0;
}

// Nobody is there to answer a message box: a handler's error, while the
// pictures are taken or the window is taken down, fails the run.
void ShowScreenshots(TDesignerWindow& Window, const String& Dir, const TReporter& Report,
                     int& Result) {
  Result = 0;
  Application->OnException = [&Report, &Result](TObject*, const Exception& E) {
    Report(E.Message);
    Result = 1;
  };
  try {
    for (const String& File : WriteScreenshots(Window, Dir)) std::cout << File << "\n";
  } catch (const std::exception& E) {
    Report(E.what());
    Result = 1;
  }
}

// Sets Result to the window's exit code, and to 1 when taking the window
// down fails in a run without a user.
void RunWindow(TPackageLoader& Loader, const TCommandLine& Line, const TReporter& Report,
               int& Result) {
  const bool Interactive = Line.Mode == TMode::Window;
  // Screenshot runs change nothing, so they keep no recovery copies. A run
  // that measures the start starts as an interactive one does.
  const std::unique_ptr<TRecoveryStore> Recovery =
      Interactive || Line.Mode == TMode::FirstPaint ? OpenRecovery(Report) : nullptr;
  // Runs that only show the window or measure its start take nothing over
  // from the former name and record no recent file.
  if (Interactive) AdoptLegacyFiles(Recovery.get());
  TDesignerWindow Window(Loader);
  Window.SetRecoveryStore(Recovery.get());
  Window.RecentFiles().SetRecording(Interactive);
  for (const String& File : Line.Files) {
    try {
      Window.OpenForm(File);
    } catch (const std::exception& E) {
      Report(E.what());
      if (!Interactive) {
        Result = 1;
        return;
      }
    }
  }
  if (Line.Mode == TMode::FirstPaint) {
    Result = ShowFirstPaint(Window, Recovery.get());
  } else if (Line.Mode == TMode::Screenshot) {
    ShowScreenshots(Window, Line.ScreenshotDir, Report, Result);
  } else {
    Window.show();
    if (Recovery) OfferRecovery(Window, *Recovery);
    Result = QApplication::exec();
  }
}

// A command's failure ends it with status 1.
int RunCommand(const TCommandLine& Line, const TReporter& Report) {
  try {
    return Line.Command->Run(Line, std::cout, std::cerr);
  } catch (const std::exception& E) {
    Report(E.what());
    return 1;
  }
}

// The window's runs and the commands that open forms: the packages loaded
// under an application, and unloaded once everything made of their classes
// is gone.
int RunWithPackages(const TCommandLine& Line) {
  // Commands show no window, so they need no display.
  if (Line.Mode == TMode::Command && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  TQtArguments Arguments(Line.QtArguments);
  QApplication App(Arguments.Count, Arguments.Values());
  SetProgramIdentity();
  // The window speaks the user's language; commands print for scripts, as
  // they are written.
  std::optional<TTranslations> Translations;
  if (Line.Mode != TMode::Command) Translations.emplace(QLocale(), TranslationsFolder());
  const TReporter Report(Line.Mode == TMode::Window);
  TPackageLoader Loader;
  // Without its packages the designer still opens forms, their classes as
  // placeholders; the screenshots need the editors, so they stop here.
  const bool Loaded = LoadPackages(Loader, Line, Report);
  int Result = 1;
  if (Line.Mode == TMode::Command)
    Result = RunCommand(Line, Report);
  else if (Loaded || Line.Mode == TMode::Window)
    RunWindow(Loader, Line, Report, Result);
  // The window, the form and every editor are gone before the packages
  // whose classes they are made of.
  if (!UnloadPackages(Loader, Report)) Result = 1;
  Application->OnException = TExceptionEvent();
  return Result;
}

}  // namespace

int RunDesigner(int argc, char** argv) {
  const TParsedCommandLine Parsed = ParseCommandLine({argv, argv + argc});
  if (!Parsed.Line) {
    std::cerr << PD_PROGRAM_NAME << ": " << Parsed.Error << "\nTry '" << PD_PROGRAM_NAME
              << " --help' for more information.\n";
    return 2;
  }
  const TCommandLine& Line = *Parsed.Line;
  if (Line.Mode == TMode::Help) {
    std::cout << HelpText(PackagesDir(TPackageLoader()));
    return 0;
  }
  if (Line.Mode == TMode::Version) {
    std::cout << VersionText();
    return 0;
  }
  if (Line.MaxFormMemory) SetMaxFormMemory(Line.MaxFormMemory);
  // The stored preferences hold unless the command line says otherwise.
  ApplyPreferences(LoadPreferences());
  if (Line.MaxUndoMemory) SetUndoMemory(Line.MaxUndoMemory);
  if (Line.Mode == TMode::Command && !Line.Command->LoadsPackages)
    return RunCommand(Line, TReporter(false));
  // A file-size limit makes a save fail with "File too large", which the
  // designer reports; the signal's default would end it with the work unsaved.
  signal(SIGXFSZ, SIG_IGN);
  return RunWithPackages(Line);
}
