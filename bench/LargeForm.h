// Forms in the shape of an application's big ones, for the benchmarks that
// hold a step's cost to what it touches: planners and panels of a class the
// designer lacks (each storing an edit box) on a web form, beside the data
// sets, data sources and item sources that feed them, which the tray shows.
// And the designer's window with such a form open, the package loaded, run
// until it has painted.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "ide/app/FirstPaint.h"
#include "ide/packages/PackageLoader.h"
#include "ide/window/DesignerWindow.h"

// Count components (a multiple of 5), in groups of five.
inline String LargeFormText(int Count) {
  String S = "object Big: TIWWebForm\n  Width = 4000\n  Height = 4000\n  Title = 'Big'\n";
  for (int I = 0; I < Count / 5; ++I) {
    const String N = IntToStr(I), X = IntToStr(I % 40 * 100), Y = IntToStr(I / 40 * 90);
    S += "  object Planner" + N + ": TORXIWWebPlanner\n    Left = " + X + "\n    Top = " + Y +
         "\n    Width = 90\n    Height = 40\n    Positions = 2\n  end\n";
    S += "  object Panel" + N + ": TOldPanel\n    Left = " + X +
         "\n    Top = " + IntToStr(I / 40 * 90 + 45) + "\n    Width = 90\n    Height = 40\n" +
         "    Caption = 'Panel " + N + "'\n    object Edit" + N +
         ": TOldEdit\n      Left = 4\n      Top = 4\n      Width = 60\n      Height = 20\n" +
         "      Text = 'Edit " + N + "'\n    end\n  end\n";
    S += "  object Source" + N + ": TDataSource\n    DataSet = Data" + N + "\n  end\n";
    S += "  object Data" + N + ": TSQLiteDataSet\n    TableName = 'items'\n  end\n";
  }
  return S + "end\n";
}

// Runs the event loop until a pass over it delivers no event: the paints,
// queued calls and zero-time timers a step left, and what they queue in turn,
// have all run.
inline void SettleWindow() {
  struct TEventCounter : QObject {
    TEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~TEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent*) override {
      ++Count;
      return false;
    }
    int Count = 0;
  } Counter;
  const QDeadlineTimer Deadline(60000);
  do {
    Counter.Count = 0;
    QCoreApplication::processEvents();
  } while (Counter.Count > 0 && !Deadline.hasExpired());
}

// The designer as a user runs it, the package loaded and the window shown,
// with the forms of the sizes a benchmark compares.
class TLargeFormWindow {
 public:
  TLargeFormWindow() : Folder("largeform") {
    Loader.Load(PD_PACKAGE_FILE);
    Window = std::make_unique<TDesignerWindow>(Loader);
    Window->resize(1200, 800);
    Window->show();
    WaitForFirstPaint(Window.get());
  }
  ~TLargeFormWindow() { Window.reset(); }
  TDesignerWindow& operator*() const { return *Window; }
  TDesignerWindow* operator->() const { return Window.get(); }

  // Opens the form of Count components (written once) unless it is open,
  // and waits until the window has painted it.
  void Open(int Count) {
    Open("big" + std::to_string(Count), Count, [Count] { return LargeFormText(Count); });
  }
  // The same for a form named Name of Count components written by Text.
  void Open(const std::string& Name, int Count, const std::function<String()>& Text) {
    if (Name == FOpen) return;
    const std::string File = (Folder.Dir / (Name + ".dfm")).string();
    if (!std::filesystem::exists(File)) std::ofstream(File) << Text();
    Window->OpenForm(File);
    SettleWindow();
    if (Window->Document()->GetRoot()->ComponentCount() != Count)
      throw std::runtime_error("the form did not open whole");
    FOpen = Name;
  }

  // Every component of the open form.
  std::vector<TPersistent*> All() const {
    TComponent* Root = Window->Document()->GetRoot();
    std::vector<TPersistent*> Result;
    for (int I = 0; I < Root->ComponentCount(); ++I) Result.push_back(Root->Components(I));
    return Result;
  }

 private:
  TScratchFolder Folder;
  TPackageLoader Loader;
  std::unique_ptr<TDesignerWindow> Window;
  std::string FOpen;
};

// The main of a benchmark program in the large-form window: the window is
// made (its package loaded, settings in a scratch home) before any run,
// Window points at it while the registered benchmarks run, and the ratio is
// printed from their times divided by Units, after Note's line when given.
inline int RunInLargeFormWindow(int argc, char** argv, const TBenchRatio& Ratio,
                                TLargeFormWindow*& Window, double Units = 1,
                                const std::function<void(const TRatioReporter&)>& Note = {}) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TScratchHome Home;
  std::unique_ptr<TLargeFormWindow> W;
  try {
    W = std::make_unique<TLargeFormWindow>();
  } catch (const std::exception& E) {
    std::printf("%s\n", E.what());
    return PrintUnmeasured(Ratio);
  }
  Window = W.get();
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  if (Note) Note(Reporter);
  const int Result = PrintRatio(Reporter, Ratio, Units);
  Window = nullptr;
  return Result;
}
