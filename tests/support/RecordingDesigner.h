// A working form designer for editor tests and benchmarks: answers for one
// form and its components, and records what the editors ask of it.
#pragma once

#include <utility>
#include <vector>

#include "designide/DesignIntf.h"

class TRecordingDesigner : public IDesigner {
 public:
  explicit TRecordingDesigner(TComponent* ARoot = nullptr) : Root(ARoot) {}
  void Modified() override { ++ModifiedCount; }
  TComponent* GetRoot() const override { return Root; }
  void SelectComponent(TPersistent* Instance) override { Selected = Instance; }
  void EditCollection(TCollection* Collection, const String& PropertyPath) override {
    if (FailCollectionEditor) throw Exception("the collection editor failed");
    EditedCollections.push_back({Collection, PropertyPath});
  }
  void ShowMethod(TPersistent* Instance, const String& EventName) override {
    ShownMethods.push_back({Instance, EventName});
  }
  String GetComponentName(TComponent* Component) const override {
    return Component ? Component->GetName() : String();
  }
  TComponent* GetComponent(const String& Name) const override {
    if (!Root) return nullptr;
    return SameText(Root->GetName(), Name) ? Root : Root->FindComponent(Name);
  }

  TComponent* Root;
  int ModifiedCount = 0;
  TPersistent* Selected = nullptr;
  std::vector<std::pair<TCollection*, String>> EditedCollections;  // collection, property path
  std::vector<std::pair<TPersistent*, String>> ShownMethods;       // instance, event name
  bool FailCollectionEditor = false;  // makes the collection editor raise
};
