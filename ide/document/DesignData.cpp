/*
 * Walks the components below a form's root and makes those a change touched drop their design
 * data. A TFormUpdate brings in what changed and leaves with DataDropped extended. The list of
 * showers lives on between calls and serves both value changes and the gathering of messages.
 */
#include "ide/document/DesignData.h"

#include <functional>
#include <unordered_set>

namespace {

// Visits an owner before what it owns, at any depth; the starting Owner itself is not passed to
// Fn.
template <typename TFn>
void ForEachComponent(TComponent* Owner, const TFn& Fn) {
  for (int I = 0; I < Owner->ComponentCount(); ++I) {
    TComponent* C = Owner->Components(I);
    Fn(C);
    ForEachComponent(C, Fn);
  }
}

}  // namespace

const std::vector<TComponent*>& TDesignDataShowers::Of(TComponent* Root) {
  // The list is not tied to Root: another root gets the old one until Forget, and a null root
  // leaves an empty one.
  if (!FKnown) {
    FShowers.clear();
    if (Root)
      ForEachComponent(Root, [this](TComponent* C) {
        if (C->ShowsDesignData()) FShowers.push_back(C);
      });
    FShowers.shrink_to_fit();
    FKnown = true;
  }
  return FShowers;
}

void ReloadDesignData(TComponent* Root, TDesignDataShowers& Showers, TFormUpdate& Update) {
  if (!Root) return;
  const bool Members = Update.Has(fuComponents);
  // Comes before the early return, since the list's bare pointers may name components that went.
  if (Members) Showers.Forget();
  // With Came and Went both empty, nothing tells which components changed, so all drop their data.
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
  const auto Drop = [&](TComponent* C) {
    if (!Came.count(C) && !C->ReadsDesignDataFrom(IsChanged)) return;
    C->ReloadDesignData();
    Update.DataDropped.push_back(C);
  };
  // When components came or went the whole form is looked at, as their
  // coming costs already; a change of values asks only what shows design
  // data, since nothing else reads any.
  if (Members)
    ForEachComponent(Root, Drop);
  else
    for (TComponent* C : Showers.Of(Root)) Drop(C);
}

void ReloadAllDesignData(TComponent* Root) {
  if (Root) ForEachComponent(Root, [](TComponent* C) { C->ReloadDesignData(); });
}

std::vector<String> DesignDataMessages(TComponent* Root, TDesignDataShowers& Showers) {
  std::vector<String> Lines;
  // An unnamed component's lines begin with its class name.
  for (TComponent* C : Showers.Of(Root))
    for (const String& Message : C->DesignDataMessages())
      Lines.push_back((C->GetName().empty() ? C->ClassName() : C->GetName()) + ": " + Message);
  return Lines;
}
