#include "ide/app/DesignerMain.h"

#include <signal.h>

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "ide/app/FirstPaint.h"
#include "ide/app/RecoveryOffer.h"
#include "ide/app/Screenshots.h"
#include "ide/document/FileAccess.h"
#include "ide/document/FormDocument.h"
#include "ide/document/PagePreview.h"
#include "ide/document/RecoveryStore.h"
#include "ide/window/DesignerWindow.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Usage =
    "usage: designer [--package PATH] [FORM]\n"
    "       designer [--package PATH] --screenshot DIR [FORM]\n"
    "       designer [--package PATH] --first-paint [FORM]\n"
    "       designer --package PATH --info\n"
    "       designer --package PATH --registrations\n"
    "       designer [--package PATH] --check FILE...\n"
    "       designer [--package PATH] --resave IN OUT\n"
    "       designer [--package PATH] --html FORM OUT\n"
    "       designer --version | --help\n";

enum class TBatch { None, Check, Resave, Html };

struct TOptions {
  String Package;
  std::optional<String> ScreenshotDir;
  bool FirstPaint = false;
  String Form;
  TBatch Batch = TBatch::None;
  std::vector<String> Files;  // --check, --resave and --html
};

std::optional<TOptions> ParseOptions(const QStringList& Arguments) {
  TOptions O;
  for (qsizetype I = 1; I < Arguments.size(); ++I) {
    const String A = Arguments[I].toStdString();
    if (A == "--package" && I + 1 < Arguments.size() && O.Package.empty())
      O.Package = Arguments[++I].toStdString();
    else if (A == "--screenshot" && I + 1 < Arguments.size() && !O.ScreenshotDir)
      O.ScreenshotDir = Arguments[++I].toStdString();
    else if (A == "--first-paint" && !O.FirstPaint)
      O.FirstPaint = true;
    else if (A == "--check" && O.Batch == TBatch::None)
      O.Batch = TBatch::Check;
    else if (A == "--resave" && O.Batch == TBatch::None)
      O.Batch = TBatch::Resave;
    else if (A == "--html" && O.Batch == TBatch::None)
      O.Batch = TBatch::Html;
    else if (!A.empty() && A[0] != '-' && O.Batch != TBatch::None)
      O.Files.push_back(A);
    else if (!A.empty() && A[0] != '-' && O.Form.empty())
      O.Form = A;
    else
      return std::nullopt;
  }
  const bool Screens = O.ScreenshotDir.has_value() || !O.Form.empty() || O.FirstPaint;
  if (O.FirstPaint && O.ScreenshotDir) return std::nullopt;
  if (O.Batch == TBatch::Check && (O.Files.empty() || Screens)) return std::nullopt;
  if ((O.Batch == TBatch::Resave || O.Batch == TBatch::Html) && (O.Files.size() != 2 || Screens))
    return std::nullopt;
  return O;
}

// --check: each file opened as the designer opens it; --resave: IN opened
// and saved unchanged as OUT; --html: FORM opened and its page written to
// OUT, replacing it atomically.
int RunBatch(const TOptions& Options) {
  if (Options.Batch == TBatch::Resave || Options.Batch == TBatch::Html) {
    try {
      const auto Document = TFormDocument::Open(Options.Files[0]);
      if (Options.Batch == TBatch::Resave)
        Document->SaveAs(Options.Files[1]);
      else
        WriteWholeFile(Options.Files[1],
                       FormPage(Document->GetRoot(), "The form file " + Options.Files[0]), "page");
      return 0;
    } catch (const std::exception& E) {
      std::cerr << E.what() << "\n";
      return 1;
    }
  }
  int Result = 0;
  for (const String& File : Options.Files) {
    try {
      TFormDocument::Open(File);
      std::cout << File << ": ok\n";
    } catch (const std::exception& E) {
      // Read errors already name the file, the line and the column.
      const String Message = E.what();
      std::cout << (Message.rfind(File, 0) == 0 ? Message : File + ": " + Message) << "\n";
      Result = 1;
    }
  }
  return Result;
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

}  // namespace

String DefaultPackagesDir(const TPackageLoader& Loader) {
  return Loader.HostLibDir() + "/" + PD_PACKAGES_DIR;
}

std::optional<int> RunInfoOption(const std::vector<String>& Args, std::ostream& Out) {
  if (Args.size() != 1) return std::nullopt;
  if (Args[0] == "--version") {
    Out << "designer " << PD_VERSION << "\n";
    return 0;
  }
  if (Args[0] == "--help") {
    Out << Usage << "\nWithout --package the designer loads every package in its packages folder,\n"
        << DefaultPackagesDir(TPackageLoader()) << "\n";
    return 0;
  }
  return std::nullopt;
}

bool IsPackageCommand(const std::vector<String>& Args) {
  return std::any_of(Args.begin(), Args.end(),
                     [](const String& A) { return A == "--info" || A == "--registrations"; });
}

int RunDesigner(int argc, char** argv) {
  // A file-size limit makes a save fail with "File too large", which the
  // designer reports; the signal's default would end it with the work unsaved.
  signal(SIGXFSZ, SIG_IGN);
  // Batch commands show no window, so they need no display.
  for (int I = 1; I < argc; ++I)
    if ((String(argv[I]) == "--check" || String(argv[I]) == "--resave" ||
         String(argv[I]) == "--html") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("designer"));
  const std::optional<TOptions> Options = ParseOptions(QApplication::arguments());
  if (!Options) {
    std::cerr << Usage;
    return 2;
  }
  const bool Interactive =
      !Options->ScreenshotDir && !Options->FirstPaint && Options->Batch == TBatch::None;
  const bool Batch = Options->Batch != TBatch::None;
  auto Fail = [&](const String& Message) {
    std::cerr << "designer: " << Message << "\n";
    if (Interactive)
      QMessageBox::critical(nullptr, QStringLiteral("Designer"), QString::fromStdString(Message));
  };

  TPackageLoader Loader;
  const String PackagesDir = DefaultPackagesDir(Loader);
  const std::vector<String> Packages =
      Options->Package.empty() ? DefaultPackages(PackagesDir) : std::vector{Options->Package};
  if (Packages.empty()) {
    Fail("no packages in " + PackagesDir);
    if (!Interactive && !Batch) return 1;
  }
  for (const String& Package : Packages) {
    try {
      Loader.Load(Package);
    } catch (const std::exception& E) {
      // Without its packages the designer still opens forms of the classes
      // the host knows; the screenshots need the editors, so they stop here.
      Fail(E.what());
      if (!Interactive && !Batch) return 1;
    }
  }
  // Without the packages the forms still open, their classes as placeholders.
  if (Batch) {
    const int Result = RunBatch(*Options);
    while (!Loader.Packages().empty()) Loader.Unload(*Loader.Packages().back());
    return Result;
  }

  // Screenshot runs change nothing, so they keep no recovery copies. A run
  // that measures the start starts as an interactive one does.
  std::unique_ptr<TRecoveryStore> Recovery;
  if (Interactive || Options->FirstPaint) {
    try {
      Recovery = std::make_unique<TRecoveryStore>(DefaultRecoveryFolder());
    } catch (const std::exception& E) {
      Fail(String(E.what()) + "\nUnsaved changes will not be kept for recovery.");
    }
  }

  int Result = 0;
  {
    TDesignerWindow Window(Loader);
    Window.SetRecoveryStore(Recovery.get());
    if (!Options->Form.empty()) {
      try {
        Window.OpenForm(Options->Form);
      } catch (const std::exception& E) {
        Fail(E.what());
        if (!Interactive) return 1;
      }
    }
    if (Interactive) {
      Window.show();
      if (Recovery) OfferRecovery(Window, *Recovery);
      Result = QApplication::exec();
    } else if (Options->FirstPaint) {
      // For measuring the start: the interactive start, copies left by a
      // designer that died offered, and the line goes out the moment the
      // window is on the screen, before anything is taken down.
      Window.show();
      if (Recovery) OfferRecovery(Window, *Recovery);
      WaitForFirstPaint(&Window);
      std::cout << "painted" << std::endl;
    } else {
      // Nobody is there to answer a message box: a handler's error fails the run.
      Application->OnException = [&](TObject*, const Exception& E) {
        Fail(E.Message);
        Result = 1;
      };
      try {
        for (const String& File : WriteScreenshots(Window, *Options->ScreenshotDir))
          std::cout << File << "\n";
      } catch (const std::exception& E) {
        Fail(E.what());
        Result = 1;
      }
    }
    // The window, the form and every editor go before the packages whose
    // classes they are made of.
  }
  try {
    while (!Loader.Packages().empty()) Loader.Unload(*Loader.Packages().back());
  } catch (const std::exception& E) {
    Fail(E.what());
    Result = 1;
  }
  return Result;
}
