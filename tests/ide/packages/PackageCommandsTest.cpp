/*
 * Checks what the package commands print and how the designer program fails. RunCommand runs a
 * command in this process and returns its text, which the tests compare whole or scan row by row;
 * the escaping test hands a hand-made identity straight to WriteIdentity instead. The last test
 * starts the designer through a shell and reads its error output and exit status. The program and
 * the package paths come from PD_ macros, which the build has to define.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <iterator>
#include <sstream>

#include "ide/packages/PackageCommands.h"

namespace {

String RunCommand(TPackageCommand Command, const String& Path) {
  std::ostringstream Out;
  RunPackageCommand(Command, Path, Out);
  return Out.str();
}

TEST(PackageCommandsTest, InfoPrintsTheIdentityInStoredOrder) {
  EXPECT_EQ(RunCommand(TPackageCommand::Info, PD_PACKAGE_FILE),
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
  // Only the two texts and the two lists are set, so the kind and both versions expected below are
  // a fresh identity's defaults.
  TPackageIdentity Id;
  Id.Name = "evil\x1b[2J";
  // The literal is split before 31m because a hex escape swallows the hex digits after it: \x9B31
  // would be one number. C2 9B is the UTF-8 form of a control character and comes out escaped, C3
  // A9 is a printable letter and passes through, and FF is never valid UTF-8.
  Id.Description =
      "\x1b]0;owned\x07 caf\xC3\xA9 \xC2\x9B"
      "31m \xFF back\\slash\r";
  Id.Requires = {"a\nb"};
  // The column's width is taken after escaping: the first name grows to eight characters, so Other
  // is padded with five spaces.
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
  const String Out = RunCommand(TPackageCommand::Registrations, PD_PACKAGE_FILE);
  std::istringstream Lines(Out);
  String Header;
  std::getline(Lines, Header);
  EXPECT_EQ(Header.rfind("kind", 0), 0u) << Header;
  String Row;
  bool SawPlannerEditor = false;
  while (std::getline(Lines, Row)) {
    std::istringstream Words(Row);
    std::vector<String> W{std::istream_iterator<String>(Words), {}};
    // Splitting at white space makes the check independent of the column widths.
    if (W.size() == 3 && W[0] == "component")
      SawPlannerEditor |= W[1] == "TORXIWWebPlanner" && W[2] == "TIWWebPlannerEditor";
  }
  EXPECT_TRUE(SawPlannerEditor) << Out;
  // An empty list here shows that the command took the package's editors back before it returned.
  EXPECT_TRUE(EditorRegistrations().empty());
}

// The real program: one line naming the package and the fault, a failing
// exit status, and nothing on standard output.
TEST(PackageCommandsTest, TheDesignerReportsABadPackageAndFails) {
  // The order of the redirections matters: standard error is pointed at the pipe first, and only
  // then does standard output go to /dev/null.
  const String Command =
      String(PD_DESIGNER) + " --package " + PD_BAD_PACKAGE + " --registrations 2>&1 >/dev/null";
  FILE* Pipe = popen(Command.c_str(), "r");
  ASSERT_NE(Pipe, nullptr);
  String Err;
  char Buf[256];
  while (size_t N = fread(Buf, 1, sizeof Buf, Pipe)) Err.append(Buf, N);
  const int Status = pclose(Pipe);
  // pclose gives a wait status, which holds an exit code only if the program was not ended by a
  // signal.
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 1);
  EXPECT_EQ(Err,
            "planner-designer: Cannot load package \"fixture_missing_required\": required package "
            "\"nosuch230\" not found (no nosuch230.so in " +
                String(PD_BAD_PACKAGE_DIR) + " and " + PD_LIB_DIR + ")\n");
}

}  // namespace
