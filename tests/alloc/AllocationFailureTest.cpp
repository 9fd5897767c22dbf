// Every allocation of a read or a load is made to fail in turn, each run in
// a process of its own (forked from this one, with the allocator armed
// through its exit, static destructors included): each failure must be
// reported with the platform's message and nothing may crash, throw out of
// a destructor or be left half done.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>

#include "FailingAllocator.h"
#include "designide/DesignIntf.h"
#include "ide/document/FormFile.h"
#include "ide/packages/PackageLoader.h"
#include "plannerrt/IWWebPlanImg.h"
#include "rtl/Streaming.h"
#include "tests/plannerrt/PictureFixtures.h"

namespace {

namespace fs = std::filesystem;

void Put(int Fd, std::string_view Text) { (void)!write(Fd, Text.data(), Text.size()); }

struct TRun {
  bool Reached = false;  // the chosen allocation was made
  int Status = 0;
  String Result;
};

// Runs Work in a child whose Call-th allocation fails. Work returns what it
// did, in a text short enough to need no memory; a failure it raises is told
// as "refused: " and its message. Nothing here allocates between the arming
// and the child's exit.
TRun RunFailing(long Call, const std::function<String()>& Work) {
  int Marker[2], Result[2];
  if (pipe(Marker) != 0 || pipe(Result) != 0) return {false, -1, "no pipes"};
  std::fflush(nullptr);
  const pid_t Child = fork();
  if (Child == 0) {
    close(Marker[0]);
    close(Result[0]);
    FailAllocation(Call, Marker[1]);
    try {
      const String Done = Work();
      Put(Result[1], Done);
    } catch (const Exception& E) {
      Put(Result[1], "refused: ");
      Put(Result[1], E.Message);
    } catch (const std::bad_alloc&) {
      Put(Result[1], "std::bad_alloc escaped");
    } catch (...) {
      Put(Result[1], "an unknown exception escaped");
    }
    close(Result[1]);
    std::exit(0);
  }
  close(Marker[1]);
  close(Result[1]);
  TRun Run;
  char Buffer[4096];
  for (ssize_t Got; (Got = read(Result[0], Buffer, sizeof Buffer)) > 0;)
    Run.Result.append(Buffer, static_cast<size_t>(Got));
  Run.Reached = read(Marker[0], Buffer, 1) == 1;
  close(Marker[0]);
  close(Result[0]);
  waitpid(Child, &Run.Status, 0);
  return Run;
}

// Fails each allocation of Work in turn until it needs no more. Each run
// must end normally with Done, or with a refusal that Clean accepts.
// With PD_FAIL_ALLOCATION=N in the environment only that allocation fails,
// in this process, so that a debugger sees where.
void Sweep(const std::function<String()>& Work, const String& Done,
           const std::function<bool(const String&)>& Clean) {
  if (const char* Only = std::getenv("PD_FAIL_ALLOCATION")) {
    FailAllocation(std::atol(Only), -1);
    std::cout << Work() << "\n";
    return;
  }
  long Call = 1;
  int Failures = 0;
  for (;; ++Call) {
    const TRun Run = RunFailing(Call, Work);
    const bool Normal = WIFEXITED(Run.Status) && WEXITSTATUS(Run.Status) == 0;
    if (!Normal || (Run.Result != Done &&
                    !(Run.Result.starts_with("refused: ") && Clean(Run.Result.substr(9))))) {
      ADD_FAILURE() << "allocation " << Call << " failing: "
                    << (WIFSIGNALED(Run.Status)
                            ? "killed by signal " + std::to_string(WTERMSIG(Run.Status))
                            : "exit status " + std::to_string(WEXITSTATUS(Run.Status)))
                    << ", \"" << Run.Result << "\"";
      if (++Failures == 10) break;  // enough to see the pattern
    }
    if (!Run.Reached) break;
  }
  std::cout << Call - 1 << " allocations failed in turn\n";
  EXPECT_GT(Call, 1) << "nothing was allocated";
}

bool Contains(const String& Text, const String& Part) { return Text.find(Part) != String::npos; }

class AllocationFailure : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
  fs::path Folder() const { return Dir.path().toStdString(); }
  QTemporaryDir Dir;
};

// A form of classes this program has no code for, so that its read is ours
// alone (a control's Qt widget would bring Qt's own allocations in): every
// kind of value, nesting, a collection, kept properties and references.
constexpr const char* SweptForm = R"(object Form1: TSweptForm
  Caption = 'Swept'#13#10'form'
  Left = 8
  Width = $0200
  Ratio = 1.5
  Options = [soOne, soTwo]
  Widths = (
    1
    'two'
    three)
  Data = {0A0B0C0D}
  Buddy = Panel1
  object Panel1: TSweptPanel
    Items = <
      item
        Subject = 'First'
      end
      item
        Subject = 'Second'
      end>
    object Button1: TSweptButton
      Caption = 'OK'
      OnClick = Button1Click
    end
  end
  object Timer1: TSweptTimer
    Interval = 250
  end
end
)";

TEST_F(AllocationFailure, ReadingAFormFile) {
  const String Name = (Folder() / "swept.dfm").string();
  std::ofstream(Name, std::ios::binary) << SweptForm;
  Sweep(
      [&] {
        const TFormFile File = ReadForm(ReadFormFile(Name), Name);
        return String(File.Root && File.Root->ComponentCount() == 3 ? "read" : "read wrongly");
      },
      "read", [&](const String& M) { return M == "not enough memory to open " + Name; });
}

TEST_F(AllocationFailure, LoadingAPicture) {
  QImage Image(24, 16, QImage::Format_RGB32);
  Image.fill(qRgb(10, 120, 200));
  TGifFixture Gif;
  Gif.Width = Gif.Height = 2;
  Gif.GlobalTable = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
  TGifFrame Frame;
  Frame.Width = Frame.Height = 2;
  Frame.Indexes = {0, 1, 1, 0};
  Gif.Frames = {Frame};
  for (const auto& [Name, Bytes] :
       {std::pair{"picture.jpg", WriteJpeg(Image)}, std::pair{"picture.gif", WriteGif(Gif)}}) {
    SCOPED_TRACE(Name);
    const String Path = (Folder() / Name).string();
    std::ofstream(Path, std::ios::binary) << Bytes;
    Sweep(
        [&] {
          TIPicture Picture;
          Picture.LoadFromFile(Path);
          return String(Picture.Width() == Image.width() || Picture.Width() == 2 ? "loaded"
                                                                                 : "wrong size");
        },
        "loaded",
        [](const String& M) { return Contains(M, "not enough memory to load the image"); });
  }
}

// A failed load leaves nothing registered and the package loads afterwards.
TEST_F(AllocationFailure, LoadingAndUnloadingAPackage) {
  const String Package = String(PD_FIXTURE_DIR) + "/fixture_good.so";
  const size_t Registered = EditorRegistrations().size();
  Sweep(
      [&] {
        TPackageLoader Loader;
        try {
          Loader.Unload(Loader.Load(Package));
        } catch (const EPackageError& E) {
          if (EditorRegistrations().size() != Registered || GetClass("TFixtureThing"))
            return String("a failed load left registrations behind");
          FailAllocation(0, -1);
          Loader.Unload(Loader.Load(Package));
          throw;
        }
        return String("done");
      },
      "done",
      [](const String& M) {
        return M.starts_with("Cannot load package \"fixture_good\": ") ||
               M == "Cannot load packages: not enough memory";
      });
}

}  // namespace
