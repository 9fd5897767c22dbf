/*
 * Renders a web form to HTML and keeps the pages written for preview on disk for the life of one
 * TPagePreview. Write makes the folder, writes the page and remembers its path; the destructor
 * deletes just the remembered paths.
 */
#include "ide/document/PagePreview.h"

#include <unistd.h>

#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

#include "ide/document/DocumentText.h"
#include "ide/document/FileAccess.h"
#include "iwcolor/IWForm.h"

String FormPage(const TComponent* Root, const String& What) {
  const auto* Form = dynamic_cast<const TIWWebForm*>(Root);
  if (!Form && Root)
    throw EInOutError(
        FillText(TDocumentText::tr("%1 is not a web form: its root is a %2, which has no page"),
                 {What, Root->ClassName()}));
  // Only a null Root gets here, so there is no class to name in the message.
  if (!Form)
    throw EInOutError(
        FillText(TDocumentText::tr("%1 is not a web form, which has no page"), {What}));
  return Form->RenderHTML();
}

TPagePreview::TPagePreview(String Folder) : FFolder(std::move(Folder)) {}

TPagePreview::~TPagePreview() {
  for (const String& Page : FWritten) std::remove(Page.c_str());
  // rmdir takes only an empty folder, so it stays while another designer's pages are in it.
  if (!FWritten.empty()) ::rmdir(FFolder.c_str());
}

String TPagePreview::DefaultFolder() {
  const QString Downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  return Downloads.toStdString() + "/planner-designer-preview";
}

String TPagePreview::Write(const String& FormName, const String& Page) {
  EnsurePrivateFolder(FFolder, QT_TRANSLATE_NOOP("TFormDocument", "preview folder"));
  // Two designers previewing forms of one name keep to their own pages.
  const String File = FFolder + "/" + (FormName.empty() ? String("form") : FormName) + "-" +
                      std::to_string(::getpid()) + ".html";
  WriteWholeFile(File, Page, QT_TRANSLATE_NOOP("TFormDocument", "page"), 0600, true);
  // A page is listed once however often it is previewed, and only after its write returned without
  // raising.
  if (std::find(FWritten.begin(), FWritten.end(), File) == FWritten.end()) FWritten.push_back(File);
  return File;
}
