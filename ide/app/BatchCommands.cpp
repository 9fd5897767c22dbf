#include "ide/app/BatchCommands.h"

#include <cstdint>

#include "ide/app/CommandLine.h"
#include "ide/document/FileAccess.h"
#include "ide/document/FormDocument.h"
#include "ide/document/PagePreview.h"
#include "ide/packages/PackageCommands.h"

namespace {

int Info(const TCommandLine& Line, std::ostream& Out, std::ostream&) {
  RunPackageCommand(TPackageCommand::Info, Line.Package, Out);
  return 0;
}

int Registrations(const TCommandLine& Line, std::ostream& Out, std::ostream&) {
  RunPackageCommand(TPackageCommand::Registrations, Line.Package, Out);
  return 0;
}

// A failure to open File as the line editors and build tools read:
// "FILE:LINE:COLUMN: error: MESSAGE". A read error names the file with its
// place in brackets, "FILE(LINE:COLUMN): MESSAGE" (FormErrorText); a place
// that is not a line, such as a binary file's "byte 12", stays in the message.
String Diagnostic(const String& File, const String& Message) {
  String Place;
  String What = Message;
  if (Message.rfind(File + "(", 0) == 0) {
    const size_t Close = Message.find("): ", File.size());
    if (Close != String::npos) {
      const String Inside = Message.substr(File.size() + 1, Close - File.size() - 1);
      What = Message.substr(Close + 3);
      if (!Inside.empty() && Inside.find_first_not_of("0123456789:") == String::npos)
        Place = ":" + Inside;
      else
        What = Inside + ": " + What;
    }
  } else if (Message.rfind(File + ": ", 0) == 0) {
    What = Message.substr(File.size() + 2);
  }
  return File + Place + ": error: " + What;
}

// Each file opened as the designer opens it; one line on Err for each that
// fails, and a count on Out.
int Check(const TCommandLine& Line, std::ostream& Out, std::ostream& Err) {
  size_t Failed = 0;
  for (const String& File : Line.Files) {
    try {
      TFormDocument::Open(File);
    } catch (const std::exception& E) {
      Err << Diagnostic(File, E.what()) << "\n";
      ++Failed;
    }
  }
  const size_t Count = Line.Files.size();
  Out << Count << (Count == 1 ? " form file" : " form files") << " checked, "
      << (Failed == 0 ? String("all good") : std::to_string(Failed) + " failed") << "\n";
  return Failed == 0 ? 0 : 1;
}

// IN opened and saved unchanged as OUT.
int Resave(const TCommandLine& Line, std::ostream&, std::ostream&) {
  TFormDocument::Open(Line.Files[0])->SaveAs(Line.Files[1]);
  return 0;
}

// FORM opened and its web page written to OUT, replacing it atomically.
int Html(const TCommandLine& Line, std::ostream&, std::ostream&) {
  const auto Document = TFormDocument::Open(Line.Files[0]);
  WriteWholeFile(Line.Files[1], FormPage(Document->GetRoot(), "The form file " + Line.Files[0]),
                 "page");
  return 0;
}

}  // namespace

const std::vector<TBatchCommand>& BatchCommands() {
  static const std::vector<TBatchCommand> Commands{
      {"info", "", "print the identity of the package given by --package, without loading it", 0, 0,
       true, false, Info},
      {"registrations", "",
       "load the package given by --package and list the editor registrations it makes", 0, 0, true,
       false, Registrations},
      {"check", "FILE...",
       "open each form file as the window would; each failure goes to standard error as "
       "FILE:LINE:COLUMN: error: MESSAGE, a count of the files to standard output",
       1, SIZE_MAX, false, true, Check},
      {"resave", "IN OUT", "open the form file IN and save it unchanged as OUT", 2, 2, false, true,
       Resave},
      {"html", "FORM OUT",
       "write the web page of the form file FORM, as its run time serves it, to OUT; status 1 "
       "if FORM is no web form",
       2, 2, false, true, Html},
  };
  return Commands;
}
