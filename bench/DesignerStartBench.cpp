// The designer's start, from launching the program to its window's first
// complete paint, as an interactive start runs (the package loaded and
// registered, the recovery store opened and left copies looked for on the
// way), against a program of Qt alone that shows a window with the same
// widgets, its palette listing the same groups and classes and its menus the
// same entries, as the designer's own window lists them. Each measurement
// is a fresh process on each side, timed from the launch to the "painted"
// line, so loading and linking each program's libraries counts. Both run with
// settings and state folders of their own, so the user's are never touched.
#include <filesystem>

#include "bench/FreshProcess.h"
#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"

namespace {

constexpr int Runs = 40;

// The Qt window's arguments for a palette and menus like the designer's,
// each quoted for the shell, from the program that lists them; empty when it
// failed or listed no menu.
std::string WindowArguments() {
  FILE* Pipe = popen("'" PD_WINDOW_LISTING_FILE "' '" PD_PACKAGE_FILE "'", "r");
  if (!Pipe) return {};
  std::string Arguments;
  bool Menus = false;
  char Line[512];
  while (std::fgets(Line, sizeof Line, Pipe)) {
    std::string A(Line);
    if (!A.empty() && A.back() == '\n') A.pop_back();
    Menus = Menus || A == "--menu";
    Arguments += " '";
    for (char C : A) Arguments += C == '\'' ? std::string("'\\''") : std::string(1, C);
    Arguments += "'";
  }
  return pclose(Pipe) == 0 && Menus ? Arguments : std::string();
}

// Seconds from launching Command to its "painted" line, or negative.
double TimeToPainted(const std::string& Command) {
  const auto Start = std::chrono::steady_clock::now();
  FILE* Pipe = popen((Command + " 2>/dev/null").c_str(), "r");
  if (!Pipe) return -1;
  double Seconds = -1;
  char Line[256];
  while (std::fgets(Line, sizeof Line, Pipe))
    if (std::string(Line) == "painted\n") {
      Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
      break;
    }
  while (std::fgets(Line, sizeof Line, Pipe)) {
  }
  return pclose(Pipe) == 0 ? Seconds : -1;
}

// A launch of Command as a child's time: wall time only, from the launch.
TChildTime Launch(const std::string& Command) { return {TimeToPainted(Command), -1}; }

TChildTurns& Turns() {
  static TChildTurns T({[] { return Launch("'" PD_DESIGNER_FILE "' --first-paint"); },
                        [] {
                          // Without the listing the two windows would differ.
                          static const std::string Window = WindowArguments();
                          if (Window.empty()) return TChildTime{};
                          return Launch("'" PD_QT_WINDOW_FILE "'" + Window);
                        }},
                       Runs);
  return T;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"designer_start", "BM_DesignerStart", "BM_QtWindowStart", "1.05",
                          TBenchClock::Real};
  const TScratchHome Home;
  // A start must have opened the recovery store, as an interactive start
  // does, before its time means anything.
  if (Launch("'" PD_DESIGNER_FILE "' --first-paint").Wall < 0 ||
      !std::filesystem::is_directory(Home.Dir() / "XDG_STATE_HOME" / PD_PROGRAM_NAME /
                                     "recovery")) {
    std::printf("the designer did not start as an interactive start does\n");
    return PrintUnmeasured(Ratio);
  }
  RegisterTurns(Turns(), {"BM_DesignerStart", "BM_QtWindowStart"});
  return RunAndPrintRatio(Ratio);
}
