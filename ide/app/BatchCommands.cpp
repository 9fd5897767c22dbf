#include "ide/app/BatchCommands.h"

#include <cstdint>

#include "ide/app/CommandLine.h"
#include "ide/document/FormDocument.h"
#include "ide/packages/PackageCommands.h"

namespace {

int Info(const TCommandLine& Line, std::ostream& Out, std::ostream& Err) {
  return RunPackageCommand(TPackageCommand::Info, Line.Package, Out, Err);
}

int Registrations(const TCommandLine& Line, std::ostream& Out, std::ostream& Err) {
  return RunPackageCommand(TPackageCommand::Registrations, Line.Package, Out, Err);
}

// Each file opened as the designer opens it.
int Check(const TCommandLine& Line, std::ostream& Out, std::ostream&) {
  int Result = 0;
  for (const String& File : Line.Files) {
    try {
      TFormDocument::Open(File);
      Out << File << ": ok\n";
    } catch (const std::exception& E) {
      // Read errors already name the file, the line and the column.
      const String Message = E.what();
      Out << (Message.rfind(File, 0) == 0 ? Message : File + ": " + Message) << "\n";
      Result = 1;
    }
  }
  return Result;
}

// IN opened and saved unchanged as OUT.
int Resave(const TCommandLine& Line, std::ostream&, std::ostream& Err) {
  try {
    TFormDocument::Open(Line.Files[0])->SaveAs(Line.Files[1]);
    return 0;
  } catch (const std::exception& E) {
    Err << E.what() << "\n";
    return 1;
  }
}

}  // namespace

const std::vector<TBatchCommand>& BatchCommands() {
  static const std::vector<TBatchCommand> Commands{
      {"info", "", "the package's identity, read without loading it", 0, 0, true, false, Info},
      {"registrations", "", "load the package and list the registrations it makes", 0, 0, true,
       false, Registrations},
      {"check", "FILE...", "open each form file as the designer does and report it", 1, SIZE_MAX,
       false, true, Check},
      {"resave", "IN OUT", "open IN and save it unchanged as OUT", 2, 2, false, true, Resave},
  };
  return Commands;
}
