#include "ide/app/DesignerMain.h"

#include <signal.h>

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "ide/app/RecoveryOffer.h"
#include "ide/app/Screenshots.h"
#include "ide/document/RecoveryStore.h"
#include "ide/window/DesignerWindow.h"

namespace {

constexpr const char* PackageFileName = "iw14orxplandedXE9upd.so";
constexpr const char* Usage =
    "usage: designer [--package PATH] [FORM]\n"
    "       designer [--package PATH] --screenshot DIR [FORM]\n"
    "       designer --package PATH --info\n"
    "       designer --package PATH --registrations\n";

struct TOptions {
  String Package;
  std::optional<String> ScreenshotDir;
  String Form;
};

std::optional<TOptions> ParseOptions(const QStringList& Arguments) {
  TOptions O;
  for (qsizetype I = 1; I < Arguments.size(); ++I) {
    const String A = Arguments[I].toStdString();
    if (A == "--package" && I + 1 < Arguments.size() && O.Package.empty())
      O.Package = Arguments[++I].toStdString();
    else if (A == "--screenshot" && I + 1 < Arguments.size() && !O.ScreenshotDir)
      O.ScreenshotDir = Arguments[++I].toStdString();
    else if (!A.empty() && A[0] != '-' && O.Form.empty())
      O.Form = A;
    else
      return std::nullopt;
  }
  return O;
}

}  // namespace

bool IsPackageCommand(const std::vector<String>& Args) {
  return std::any_of(Args.begin(), Args.end(),
                     [](const String& A) { return A == "--info" || A == "--registrations"; });
}

int RunDesigner(int argc, char** argv) {
  // A file-size limit makes a save fail with "File too large", which the
  // designer reports; the signal's default would end it with the work unsaved.
  signal(SIGXFSZ, SIG_IGN);
  QApplication App(argc, argv);
  QApplication::setApplicationName(QStringLiteral("designer"));
  const std::optional<TOptions> Options = ParseOptions(QApplication::arguments());
  if (!Options) {
    std::cerr << Usage;
    return 2;
  }
  const bool Interactive = !Options->ScreenshotDir;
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
    if (!Interactive) return 1;
  }

  // Screenshot runs change nothing, so they keep no recovery copies.
  std::unique_ptr<TRecoveryStore> Recovery;
  if (Interactive) {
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
