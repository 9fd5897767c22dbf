// The peak memory of opening a form of 100,000 components in the designer's
// window (planner-designer --first-paint FILE, in a fresh process, until the
// window has painted it) against the size of the form's file. The form is in
// the shape of an application's big ones (LargeForm.h): a designer that
// keeps about one model of what it read needs a small multiple of the file.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/LargeForm.h"
#include "bench/ScratchFolder.h"

namespace {

const TBenchRatio Ratio{"open_memory_100k", "", "", "10", TBenchClock::Real};

// Runs the designer on File; true when it painted and ended well, with the
// peak resident memory of its process in bytes.
bool PeakOfOpening(const std::string& File, long long& Peak) {
  int Out[2];
  if (pipe(Out) != 0) return false;
  const pid_t Child = fork();
  if (Child < 0) return false;
  if (Child == 0) {
    dup2(Out[1], STDOUT_FILENO);
    if (const int Null = open("/dev/null", O_WRONLY); Null >= 0) dup2(Null, STDERR_FILENO);
    close(Out[0]);
    close(Out[1]);
    execl(PD_DESIGNER_FILE, PD_DESIGNER_FILE, "--first-paint", File.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(Out[1]);
  std::string Said;
  char Buffer[256];
  for (ssize_t N; (N = read(Out[0], Buffer, sizeof Buffer)) > 0;) Said.append(Buffer, size_t(N));
  close(Out[0]);
  int Status = 0;
  rusage Usage{};
  if (wait4(Child, &Status, 0, &Usage) != Child) return false;
  Peak = static_cast<long long>(Usage.ru_maxrss) * 1024;  // reported in kilobytes
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0 && Said.find("painted") != std::string::npos;
}

}  // namespace

int main() {
  const TScratchHome Home;
  const TScratchFolder Folder("openmemory");
  const std::string File = (Folder.Dir / "big100000.dfm").string();
  std::ofstream(File) << LargeFormText(100000);
  const auto Size = static_cast<double>(std::filesystem::file_size(File));
  long long Peak = 0;
  if (!PeakOfOpening(File, Peak)) {
    std::printf("the designer did not open and paint the form\n");
    return PrintUnmeasured(Ratio);
  }
  std::printf("open_memory_100k: peak %.1f MB opening a file of %.1f MB\n", double(Peak) / 1e6,
              Size / 1e6);
  std::printf("ratio %s %.3f (target ≤ %s)\n", Ratio.Name, double(Peak) / Size, Ratio.Target);
  return 0;
}
