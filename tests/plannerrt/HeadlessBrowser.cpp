/*
 * Runs a browser once on a local page and brings back the painted viewport and the serialized DOM
 * from that one run. A temporary folder holds the profile, the home and the screenshot, and it
 * goes when the function returns, so the image is loaded before that. Trouble is reported as text
 * in Error, not thrown; callers check it first, since Dom may be filled even when the run failed.
 */
#include "tests/plannerrt/HeadlessBrowser.h"

#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Long enough for a start on a loaded machine; a hung browser still ends.
constexpr int StartBudgetMs = 120'000;

}  // namespace

QString FindBrowser() { return QStandardPaths::findExecutable(QStringLiteral("chromium")); }

TBrowserView ViewInBrowser(const QString& Browser, const QString& Page, int Width, int Height) {
  TBrowserView View;
  QTemporaryDir Scratch;
  if (!Scratch.isValid()) {
    View.Error = QStringLiteral("no scratch folder: ") + Scratch.errorString();
    return View;
  }
  const QString Home = Scratch.filePath(QStringLiteral("home"));
  const QString Shot = Scratch.filePath(QStringLiteral("shot.png"));
  QDir().mkpath(Home);

  QStringList Args = {
      QStringLiteral("--headless"),
      QStringLiteral("--disable-gpu"),
      QStringLiteral("--no-first-run"),
      QStringLiteral("--no-default-browser-check"),
      QStringLiteral("--disable-background-networking"),
      QStringLiteral("--disable-component-update"),
      QStringLiteral("--disable-sync"),
      QStringLiteral("--disable-extensions"),
      QStringLiteral("--disable-breakpad"),
      // Small /dev/shm in containers would otherwise fail the renderer.
      QStringLiteral("--disable-dev-shm-usage"),
      // No name resolves, so nothing outside the page can load.
      QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND"),
      QStringLiteral("--user-data-dir=") + Scratch.filePath(QStringLiteral("profile")),
      QStringLiteral("--window-size=%1,%2").arg(Width).arg(Height),
      QStringLiteral("--force-device-scale-factor=1"),
      QStringLiteral("--force-color-profile=srgb"),
      QStringLiteral("--hide-scrollbars"),
      QStringLiteral("--screenshot=") + Shot,
      QStringLiteral("--dump-dom"),
  };
  // The sandbox refuses to start as root; anyone else keeps it.
  if (geteuid() == 0) Args << QStringLiteral("--no-sandbox");
  Args << QUrl::fromLocalFile(Page).toString();

  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert(QStringLiteral("HOME"), Home);
  // Where these variables are set they take precedence over HOME, so changing HOME alone could let
  // the user's own settings in.
  for (const char* Name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    Env.insert(QString::fromLatin1(Name), Home + QLatin1Char('/') + QString::fromLatin1(Name));
  QProcess Process;
  Process.setProcessEnvironment(Env);
  Process.start(Browser, Args);
  // Both waits have the full budget, so a run can last up to twice 120 seconds. The wait after
  // kill lets the process end before its object is destroyed.
  if (!Process.waitForStarted(StartBudgetMs) || !Process.waitForFinished(StartBudgetMs)) {
    View.Error = Browser + QStringLiteral(" did not run: ") + Process.errorString();
    Process.kill();
    Process.waitForFinished();
    return View;
  }
  View.Dom = Process.readAllStandardOutput().toStdString();
  const QString Log = QString::fromUtf8(Process.readAllStandardError());
  // The image is loaded only after a normal exit with code 0, because the conditions are tested in
  // order.
  if (Process.exitStatus() != QProcess::NormalExit || Process.exitCode() != 0 ||
      !View.Screenshot.load(Shot)) {
    View.Error = Browser +
                 QStringLiteral(" exited with %1 and no screenshot:\n").arg(Process.exitCode()) +
                 Log;
    return View;
  }
  // One fixed pixel format lets callers compare images without regard to how the PNG was stored.
  View.Screenshot = View.Screenshot.convertToFormat(QImage::Format_RGB32);
  return View;
}
