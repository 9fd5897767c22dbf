#include "ide/app/DesignerMain.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <iostream>
#include <optional>

#include "ide/app/Screenshots.h"
#include "ide/document/FormDocument.h"
#include "ide/window/DesignerWindow.h"

namespace {

constexpr const char* PackageFileName = "iw14orxplandedXE9upd.so";
constexpr const char* Usage =
    "usage: designer [--package PATH] [FORM]\n"
    "       designer [--package PATH] --screenshot DIR [FORM]\n"
    "       designer --package PATH --info\n"
    "       designer --package PATH --registrations\n"
    "       designer [--package PATH] --check FILE...\n"
    "       designer [--package PATH] --resave IN OUT\n";

enum class TBatch { None, Check, Resave };

struct TOptions {
  String Package;
  std::optional<String> ScreenshotDir;
  String Form;
  TBatch Batch = TBatch::None;
  std::vector<String> Files;  // --check and --resave
};

std::optional<TOptions> ParseOptions(const QStringList& Arguments) {
  TOptions O;
  for (qsizetype I = 1; I < Arguments.size(); ++I) {
    const String A = Arguments[I].toStdString();
    if (A == "--package" && I + 1 < Arguments.size() && O.Package.empty())
      O.Package = Arguments[++I].toStdString();
    else if (A == "--screenshot" && I + 1 < Arguments.size() && !O.ScreenshotDir)
      O.ScreenshotDir = Arguments[++I].toStdString();
    else if ((A == "--check" || A == "--resave") && O.Batch == TBatch::None)
      O.Batch = A == "--check" ? TBatch::Check : TBatch::Resave;
    else if (!A.empty() && A[0] != '-' && O.Batch != TBatch::None)
      O.Files.push_back(A);
    else if (!A.empty() && A[0] != '-' && O.Form.empty())
      O.Form = A;
    else
      return std::nullopt;
  }
  const bool Screens = O.ScreenshotDir.has_value() || !O.Form.empty();
  if (O.Batch == TBatch::Check && (O.Files.empty() || Screens)) return std::nullopt;
  if (O.Batch == TBatch::Resave && (O.Files.size() != 2 || Screens)) return std::nullopt;
  return O;
}

// --check: each file opened as the designer opens it; --resave: IN opened
// and saved unchanged as OUT.
int RunBatch(const TOptions& Options) {
  if (Options.Batch == TBatch::Resave) {
    try {
      TFormDocument::Open(Options.Files[0])->SaveAs(Options.Files[1]);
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

}  // namespace

bool IsPackageCommand(const std::vector<String>& Args) {
  return std::any_of(Args.begin(), Args.end(),
                     [](const String& A) { return A == "--info" || A == "--registrations"; });
}

int RunDesigner(int argc, char** argv) {
  // Batch commands show no window, so they need no display.
  for (int I = 1; I < argc; ++I)
    if ((String(argv[I]) == "--check" || String(argv[I]) == "--resave") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("designer"));
  const std::optional<TOptions> Options = ParseOptions(QApplication::arguments());
  if (!Options) {
    std::cerr << Usage;
    return 2;
  }
  const bool Interactive = !Options->ScreenshotDir && Options->Batch == TBatch::None;
  auto Fail = [&](const String& Message) {
    std::cerr << "designer: " << Message << "\n";
    if (Interactive)
      QMessageBox::critical(nullptr, QStringLiteral("Designer"), QString::fromStdString(Message));
  };

  TPackageLoader Loader;
  const String PackagePath =
      Options->Package.empty() ? Loader.HostLibDir() + "/" + PackageFileName : Options->Package;
  try {
    Loader.Load(PackagePath);
  } catch (const std::exception& E) {
    // Without its package the designer still opens forms of the classes the
    // host knows; the screenshots need the editors, so they stop here.
    Fail(E.what());
    if (!Interactive && Options->Batch == TBatch::None) return 1;
  }

  int Result = 0;
  if (Options->Batch != TBatch::None) {
    // Without the package the forms still open, its classes as placeholders.
    Result = RunBatch(*Options);
  } else {
    TDesignerWindow Window(Loader);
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
      Result = QApplication::exec();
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
