#include "ide/document/DesignData.h"

namespace {

template <typename TFn>
void ForEachComponent(TComponent* Owner, const TFn& Fn) {
  for (int I = 0; I < Owner->ComponentCount(); ++I) {
    TComponent* C = Owner->Components(I);
    Fn(C);
    ForEachComponent(C, Fn);
  }
}

}  // namespace

void ReloadDesignData(TComponent* Root, const TFormUpdate& Update) {
  if (!Root) return;
  if (Update.Has(fuComponents)) return ReloadAllDesignData(Root);
  if (!Update.Has(fuProperties)) return;
  ForEachComponent(Root, [&Update](TComponent* C) {
    for (const TPersistent* Object : Update.Objects)
      if (C->ReadsDesignDataFrom(Object)) {
        C->ReloadDesignData();
        return;
      }
  });
}

void ReloadAllDesignData(TComponent* Root) {
  if (Root) ForEachComponent(Root, [](TComponent* C) { C->ReloadDesignData(); });
}

std::vector<String> DesignDataMessages(TComponent* Root) {
  std::vector<String> Lines;
  if (!Root) return Lines;
  ForEachComponent(Root, [&Lines](TComponent* C) {
    for (const String& Message : C->DesignDataMessages())
      Lines.push_back((C->GetName().empty() ? C->ClassName() : C->GetName()) + ": " + Message);
  });
  return Lines;
}
