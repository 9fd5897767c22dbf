// Forms far denser in elements than any real one refuse themselves by their
// memory budget before the memory is spent: each is read in a child process
// whose address space is capped well below what its model would take, so a
// read that went on would end in an allocation failure instead of the
// budget's message.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "rtl/Streaming.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSpaceCanBeCapped = false;  // the sanitizer reserves terabytes up front
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSpaceCanBeCapped = false;
#else
constexpr bool AddressSpaceCanBeCapped = true;
#endif
#else
constexpr bool AddressSpaceCanBeCapped = true;
#endif

size_t AddressSpaceInUse() {
  std::ifstream In("/proc/self/statm");
  size_t Pages = 0;
  In >> Pages;
  return Pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Runs Read in a child process allowed Headroom bytes of address space more
// than it has; what it raised, or what ended it.
String InACappedChild(size_t Headroom, const std::function<void()>& Read) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return "no pipe";
  const pid_t Child = fork();
  if (Child == 0) {
    close(Pipe[0]);
    String Result = "read without refusal";
    if (AddressSpaceCanBeCapped) {
      const rlimit Cap{AddressSpaceInUse() + Headroom, RLIM_INFINITY};
      setrlimit(RLIMIT_AS, &Cap);
    }
    try {
      Read();
    } catch (const Exception& E) {
      Result = E.Message;
    } catch (const std::exception& E) {
      Result = String("std::exception: ") + E.what();
    }
    (void)!write(Pipe[1], Result.data(), Result.size());
    _exit(0);
  }
  close(Pipe[1]);
  String Result;
  char Buffer[4096];
  for (ssize_t Got; (Got = read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
    Result.append(Buffer, static_cast<size_t>(Got));
  close(Pipe[0]);
  int Status = 0;
  waitpid(Child, &Status, 0);
  if (!WIFEXITED(Status))
    Result += " (the child died of signal " + IntToStr(WTERMSIG(Status)) + ")";
  return Result;
}

String Repeat(const String& Piece, size_t Times) {
  String S;
  S.reserve(Piece.size() * Times);
  for (size_t I = 0; I < Times; ++I) S += Piece;
  return S;
}

String Short(const String& S) { return String(1, static_cast<char>(S.size())) + S; }

struct THostileForm {
  const char* Name;
  std::function<String()> Make;
};

TEST(FormBudget, HostileShapesAreRefusedByTheBudgetBeforeTheMemoryIsSpent) {
  // Each is a few MiB; without the budget its model would take far more
  // than the child's cap.
  const THostileForm Cases[] = {
      {"binary_list_of_one_byte_integers",
       [] {
         return "TPF0" + Short("TForm1") + Short("Form1") + Short("Data") + "\x01" +
                Repeat(String("\x02\x01", 2), 2'000'000) + String(3, '\0');
       }},
      {"binary_tiny_components",
       [] {
         return "TPF0" + Short("TForm1") + Short("Form1") + String(1, '\0') +
                Repeat(Short("X") + Short("") + String(2, '\0'), 1'000'000) + String(1, '\0');
       }},
      {"text_list",
       [] { return "object Form1: TForm1\n  Data = (" + Repeat("1 ", 2'000'000) + ")\nend\n"; }},
      {"unknown_properties",
       [] { return "object Form1: TForm1\n" + Repeat("a=1\n", 1'000'000) + "end\n"; }},
      {"placeholder_components",
       [] { return "object Form1: TForm1\n" + Repeat("object X end\n", 800'000) + "end\n"; }},
      {"set_elements",
       [] { return "object Form1: TForm1\n  S = [" + Repeat("a,", 2'000'000) + "a]\nend\n"; }},
  };
  for (const THostileForm& C : Cases) {
    SCOPED_TRACE(C.Name);
    const String Bytes = C.Make();
    const String Message =
        InACappedChild(size_t{384} << 20, [&] { ReadForm(Bytes, "hostile.dfm"); });
    EXPECT_TRUE(Message.starts_with("hostile.dfm is too large to open: ")) << Message;
    EXPECT_NE(Message.find(" values (at most "), String::npos) << Message;
  }
}

// The budget is what the file allows, whichever of its two bounds is nearer;
// an ordinary form is nowhere near either.
TEST(FormBudget, TheTotalIsASettingAndOrdinaryFormsStayWellInside) {
  String Form = "object Form1: TForm1\n";
  for (int I = 1; I <= 20'000; ++I)
    Form +=
        "  object Button" + IntToStr(I) + ": TButton\n    Left = 8\n    Caption = 'OK'\n  end\n";
  Form += "end\n";
  EXPECT_NO_THROW(ReadForm(Form, "ordinary.dfm"));
  SetMaxFormMemory(size_t{1} << 20);
  try {
    ReadForm(Form, "ordinary.dfm");
    ADD_FAILURE() << "read past the total";
  } catch (const EReadError& E) {
    EXPECT_TRUE(E.Message.starts_with("ordinary.dfm is too large to open: ")) << E.Message;
    EXPECT_TRUE(E.Message.ends_with(" values (at most 1 MiB in all)")) << E.Message;
  }
  SetMaxFormMemory(DefaultMaxFormMemory);
}

}  // namespace
