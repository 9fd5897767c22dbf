// The component editor's verbs, the entries it adds to a component's
// context menu.
#include <algorithm>

#include "designide/DesignEditors.h"
#include "ide/document/FormDocument.h"

std::vector<String> TFormDocument::ComponentVerbs(TComponent* Component) {
  std::vector<String> Verbs;
  if (!Component) return Verbs;
  const std::unique_ptr<TComponentEditor> Editor = GetComponentEditor(Component, this);
  for (int I = 0; I < Editor->GetVerbCount(); ++I) Verbs.push_back(Editor->GetVerb(I));
  return Verbs;
}

void TFormDocument::ExecuteVerb(TComponent* Component, int Index) {
  if (!Component) return;
  const std::unique_ptr<TComponentEditor> Editor = GetComponentEditor(Component, this);
  if (Index < 0 || Index >= Editor->GetVerbCount()) return;
  // A verb's text names the step, without the accelerator's marker.
  String Label = Editor->GetVerb(Index);
  Label.erase(std::remove(Label.begin(), Label.end(), '&'), Label.end());
  const TFormChange Change(*this, Label, {Component});
  Editor->ExecuteVerb(Index);
}
