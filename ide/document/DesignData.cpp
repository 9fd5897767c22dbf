#include "ide/document/DesignData.h"

#include <functional>
#include <unordered_set>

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

void ReloadDesignData(TComponent* Root, TFormUpdate& Update) {
  if (!Root) return;
  const bool Members = Update.Has(fuComponents);
  if (Members && (Update.Rearranged || (Update.Came.empty() && Update.Went.empty()))) {
    ForEachComponent(Root, [&Update](TComponent* C) {
      C->ReloadDesignData();
      Update.DataDropped.push_back(C);
    });
    return;
  }
  if (!Update.Has(fuProperties) && !Members) return;
  const std::unordered_set<const TComponent*> Came(Update.Came.begin(), Update.Came.end());
  const std::unordered_set<const TPersistent*> Changed(Update.Objects.begin(),
                                                       Update.Objects.end());
  const std::function<bool(const TPersistent*)> IsChanged = [&Changed](const TPersistent* P) {
    return Changed.count(P) > 0;
  };
  ForEachComponent(Root, [&](TComponent* C) {
    if (!Came.count(C) && !C->ReadsDesignDataFrom(IsChanged)) return;
    C->ReloadDesignData();
    Update.DataDropped.push_back(C);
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
