#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <iterator>
#include <sstream>

#include "ide/packages/PackageCommands.h"

namespace {

struct TRun {
  int Code;
  String Out;
  String Err;
};

TRun RunCommand(std::vector<String> Args) {
  std::ostringstream Out;
  std::ostringstream Err;
  const int Code = RunPackageCommand(Args, Out, Err);
  return {Code, Out.str(), Err.str()};
}

TEST(PackageCommandsTest, InfoPrintsTheIdentityInStoredOrder) {
  const TRun R = RunCommand({"--package", PD_PACKAGE_FILE, "--info"});
  EXPECT_EQ(R.Code, 0) << R.Err;
  EXPECT_EQ(R.Err, "");
  EXPECT_EQ(R.Out,
            "Name: iw14orxplandedXE9upd\n"
            "Description: Quorvel design time support\n"
            "Kind: design-only package\n"
            "File version: 1.0.0.0\n"
            "Product version: 1.0.0.0\n"
            "Requires:\n"
            "  iw14orxplandXE9upd\n"
            "  Intraweb_14_D10\n"
            "  designide230\n"
            "  inet230\n"
            "  vcldb230\n"
            "  vclimg230\n"
            "  vclx230\n"
            "  vcl230\n"
            "Contains:\n"
            "  iw14orxplandedXE9upd     main unit, package unit\n"
            "  REZODURUDDsnColorDialog  none\n"
            "  SysInit                  none\n"
            "  REZODURUDDsnColor        none\n"
            "  IWWebPlannerDEReg        none\n"
            "  IWWebPlannerDE           none\n");
}

// A note's texts reach the terminal only as text: sequences that would set
// colours, the title or clear the screen are shown as escapes.
TEST(PackageCommandsTest, InfoShowsControlCharactersEscaped) {
  TPackageIdentity Id;
  Id.Name = "evil\x1b[2J";
  Id.Description =
      "\x1b]0;owned\x07 caf\xC3\xA9 \xC2\x9B"
      "31m \xFF back\\slash\r";
  Id.Requires = {"a\nb"};
  Id.Contains = {{"Unit\x7F", 0}, {"Other", 0}};
  std::ostringstream Out;
  WriteIdentity(Id, Out);
  EXPECT_EQ(Out.str(),
            "Name: evil\\x1b[2J\n"
            "Description: \\x1b]0;owned\\x07 caf\xC3\xA9 \\xc2\\x9b31m \\xff back\\\\slash\\x0d\n"
            "Kind: package\n"
            "File version: 0.0.0.0\n"
            "Product version: 0.0.0.0\n"
            "Requires:\n"
            "  a\\x0ab\n"
            "Contains:\n"
            "  Unit\\x7f  none\n"
            "  Other     none\n");
}

TEST(PackageCommandsTest, RegistrationsListsWhatThePackageMadeAndUnloadsIt) {
  const TRun R = RunCommand({"--registrations", "--package", PD_PACKAGE_FILE});
  EXPECT_EQ(R.Code, 0) << R.Err;
  std::istringstream Lines(R.Out);
  String Header;
  std::getline(Lines, Header);
  EXPECT_EQ(Header.rfind("kind", 0), 0u) << Header;
  String Row;
  bool SawPlannerEditor = false;
  while (std::getline(Lines, Row)) {
    std::istringstream Words(Row);
    std::vector<String> W{std::istream_iterator<String>(Words), {}};
    if (W.size() == 3 && W[0] == "component")
      SawPlannerEditor |= W[1] == "TORXIWWebPlanner" && W[2] == "TIWWebPlannerEditor";
  }
  EXPECT_TRUE(SawPlannerEditor) << R.Out;
  EXPECT_TRUE(EditorRegistrations().empty());
}

TEST(PackageCommandsTest, BadCommandLinesGetTheUsage) {
  for (const std::vector<String>& Args :
       std::vector<std::vector<String>>{{},
                                        {"--info"},
                                        {"--package"},
                                        {"--package", "x.so"},
                                        {"--package", "x.so", "--list"},
                                        {"--package", "x.so", "--info", "--registrations"}}) {
    const TRun R = RunCommand(Args);
    EXPECT_EQ(R.Code, 2);
    EXPECT_NE(R.Err.find("usage: designer"), String::npos);
    EXPECT_EQ(R.Out, "");
  }
}

// The real program: one line naming the package and the fault, a failing
// exit status, and nothing on standard output.
TEST(PackageCommandsTest, TheDesignerReportsABadPackageAndFails) {
  const String Command =
      String(PD_DESIGNER) + " --package " + PD_BAD_PACKAGE + " --registrations 2>&1 >/dev/null";
  FILE* Pipe = popen(Command.c_str(), "r");
  ASSERT_NE(Pipe, nullptr);
  String Err;
  char Buf[256];
  while (size_t N = fread(Buf, 1, sizeof Buf, Pipe)) Err.append(Buf, N);
  const int Status = pclose(Pipe);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 1);
  EXPECT_EQ(Err,
            "designer: Cannot load package \"fixture_missing_required\": required package "
            "\"nosuch230\" not found (no nosuch230.so in " +
                String(PD_BAD_PACKAGE_DIR) + " and " + PD_LIB_DIR + ")\n");
}

}  // namespace
