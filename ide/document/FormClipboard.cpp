/*
 * Carries components through the system clipboard as plain text; an empty selection leaves the
 * clipboard alone.
 */
#include "ide/document/FormClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void CopySelection(TFormDocument& Document, bool Cut) {
  const std::vector<TComponent*> Selected = Document.SelectedComponents();
  if (Selected.empty()) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(Document.CopyComponents(Selected)));
  // Copied first, since the text is made from the components this deletes.
  if (Cut) Document.DeleteComponents(Selected);
}

void PasteClipboard(TFormDocument& Document) {
  const String Text = QGuiApplication::clipboard()->text().toStdString();
  if (!Text.empty()) Document.PasteComponents(Text);
}
