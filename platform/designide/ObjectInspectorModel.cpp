#include "designide/ObjectInspectorModel.h"

#include <algorithm>

#include "rtl/FormParser.h"
#include "rtl/Placeholder.h"

namespace {

std::vector<String> SplitPath(const String& Path) {
  std::vector<String> Names;
  size_t Start = 0;
  for (size_t Dot; (Dot = Path.find('.', Start)) != String::npos; Start = Dot + 1)
    Names.push_back(Path.substr(Start, Dot - Start));
  Names.push_back(Path.substr(Start));
  return Names;
}

}  // namespace

void TObjectInspector::Inspect(std::vector<TPersistent*> Objects, IDesigner* Designer,
                               TTypeKinds Kinds) {
  FObjects = std::move(Objects);
  FDesigner = Designer;
  FKinds = Kinds;
  Refresh();
}

void TObjectInspector::Refresh() {
  FRows.clear();
  FEditors.clear();
  GetComponentProperties(FObjects, FKinds, FDesigner,
                         [this](const IProperty& Prop) { AddRows(Prop, String(), 0); });
  // A component the designer has no class for shows what its file says,
  // and nothing of it can be changed.
  if (FObjects.size() != 1 || !FObjects.front()->Is<TPlaceholder>()) return;
  for (TInspectorRow& R : FRows) {
    R.Attributes.Include(paReadOnly);
    R.Attributes.Exclude(paDialog);
    R.Attributes.Exclude(paValueList);
  }
  if (const TKeptFormProperties* Kept = FObjects.front()->KeptFormProperties())
    for (const TFormProperty& P : Kept->Properties) {
      TInspectorRow Row;
      Row.Name = Row.Path = P.Name();
      Row.Value = DescribeFormValue(P.Value);
      Row.Attributes.Include(paReadOnly);
      FRows.push_back(std::move(Row));
    }
}

void TObjectInspector::AddRows(const IProperty& Prop, const String& ParentPath, int Depth) {
  TInspectorRow Row;
  Row.Name = Prop.GetName();
  Row.Path = ParentPath.empty() ? Row.Name : ParentPath + "." + Row.Name;
  Row.Value = Prop.GetVisualValue();
  Row.Attributes = Prop.GetAttributes();
  Row.Depth = Depth;
  Row.IsDefault = Prop.GetIsDefault();
  Row.AutoFill = Prop.AutoFill();
  Row.EditLimit = Prop.GetEditLimit();
  Row.CustomValueDrawing = dynamic_cast<const ICustomPropertyDrawing*>(&Prop) != nullptr;
  Row.CustomListDrawing = dynamic_cast<const ICustomPropertyListDrawing*>(&Prop) != nullptr;
  Row.Expanded = Row.Expandable() && FExpanded.count(UpperCase(Row.Path)) > 0;
  const String Path = Row.Path;
  const bool Expanded = Row.Expanded;
  FRows.push_back(std::move(Row));
  const auto* Editor = dynamic_cast<const TPropertyEditor*>(&Prop);
  FEditors.push_back(Editor ? Editor->Clone() : nullptr);
  if (Expanded)
    Prop.GetProperties(
        [this, &Path, Depth](const IProperty& Sub) { AddRows(Sub, Path, Depth + 1); });
}

const TInspectorRow& TObjectInspector::Row(int Index) const {
  if (Index < 0 || Index >= RowCount())
    throw EListError("Inspector row " + IntToStr(Index) + " out of range");
  return FRows[Index];
}

int TObjectInspector::FindRow(const String& Path) const {
  for (int I = 0; I < RowCount(); ++I)
    if (SameText(FRows[I].Path, Path)) return I;
  return -1;
}

void TObjectInspector::SetExpanded(int Index, bool Expanded) {
  const TInspectorRow& R = Row(Index);
  if (!R.Expandable() || R.Expanded == Expanded) return;
  if (Expanded)
    FExpanded.insert(UpperCase(R.Path));
  else
    FExpanded.erase(UpperCase(R.Path));
  Refresh();
}

bool TObjectInspector::WithEditor(int Index,
                                  const std::function<void(const IProperty&)>& Fn) const {
  Row(Index);
  if (!FEditors[Index]) return WithEditorOnPath(Index, Fn);
  Fn(*FEditors[Index]);
  return true;
}

bool TObjectInspector::WithOwnEditor(int Index,
                                     const std::function<void(const IProperty&)>& Fn) const {
  Row(Index);
  std::unique_ptr<TPropertyEditor> Own = FEditors[Index] ? FEditors[Index]->Clone() : nullptr;
  if (!Own) return WithEditorOnPath(Index, Fn);
  Fn(*Own);
  return true;
}

bool TObjectInspector::WithEditorOnPath(int Index,
                                        const std::function<void(const IProperty&)>& Fn) const {
  const std::vector<String> Names = SplitPath(Row(Index).Path);
  bool Found = false;
  std::function<void(const IProperty&, size_t)> Descend = [&](const IProperty& Prop, size_t Level) {
    if (Level == Names.size()) {
      Found = true;
      Fn(Prop);
      return;
    }
    Prop.GetProperties([&](const IProperty& Sub) {
      if (!Found && SameText(Sub.GetName(), Names[Level])) Descend(Sub, Level + 1);
    });
  };
  GetComponentProperties(FObjects, FKinds, FDesigner, [&](const IProperty& Prop) {
    if (!Found && SameText(Prop.GetName(), Names[0])) Descend(Prop, 1);
  });
  return Found;
}

TInspectorResult TObjectInspector::Run(int Index, const std::function<void(const IProperty&)>& Fn) {
  TInspectorResult Result;
  const String Path = Row(Index).Path;
  if (FObjects.size() == 1 && FObjects.front()->Is<TPlaceholder>())
    return {false, "Property " + Path + " belongs to a component that is not loaded"};
  try {
    if (!WithOwnEditor(Index, Fn)) Result = {false, "Property " + Path + " is no longer offered"};
  } catch (const std::exception& E) {
    Result = {false, E.what()};
  }
  Refresh();
  return Result;
}

std::vector<String> TObjectInspector::Values(int Index) const {
  std::vector<String> Result;
  bool Sort = false;
  WithEditor(Index, [&](const IProperty& Prop) {
    Prop.GetValues([&Result](const String& S) { Result.push_back(S); });
    Sort = Prop.GetAttributes().Contains(paSortList);
  });
  if (Sort)
    std::stable_sort(Result.begin(), Result.end(),
                     [](const String& A, const String& B) { return CompareText(A, B) < 0; });
  return Result;
}

TInspectorResult TObjectInspector::CommitValue(int Index, const String& Text) {
  return Run(Index, [&Text](const IProperty& Prop) { Prop.SetValue(Text); });
}

TInspectorResult TObjectInspector::Edit(int Index) {
  return Run(Index, [](const IProperty& Prop) { Prop.Edit(); });
}

void TObjectInspector::Activate(int Index) const {
  WithOwnEditor(Index, [](const IProperty& Prop) { Prop.Activate(); });
}

void TObjectInspector::DrawName(int Index, TCanvas* ACanvas, const TRect& ARect,
                                bool ASelected) const {
  WithEditor(Index, [&](const IProperty& Prop) {
    if (const auto* Drawing = dynamic_cast<const ICustomPropertyDrawing*>(&Prop))
      Drawing->PropDrawName(ACanvas, ARect, ASelected);
    else
      ACanvas->TextRect(ARect, ARect.Left + 1, ARect.Top + 1, Prop.GetName());
  });
}

void TObjectInspector::DrawValue(int Index, TCanvas* ACanvas, const TRect& ARect,
                                 bool ASelected) const {
  WithEditor(Index, [&](const IProperty& Prop) {
    if (const auto* Drawing = dynamic_cast<const ICustomPropertyDrawing*>(&Prop))
      Drawing->PropDrawValue(ACanvas, ARect, ASelected);
    else if (const auto* Editor = dynamic_cast<const TPropertyEditor*>(&Prop))
      DefaultPropertyDrawValue(Editor, ACanvas, ARect);
    else
      ACanvas->TextRect(ARect, ARect.Left + 1, ARect.Top + 1, Prop.GetVisualValue());
  });
}

void TObjectInspector::DrawListEntry(int Index, const String& Value, TCanvas* ACanvas,
                                     const TRect& ARect, bool ASelected) const {
  WithEditor(Index, [&](const IProperty& Prop) {
    if (const auto* Drawing = dynamic_cast<const ICustomPropertyListDrawing*>(&Prop))
      Drawing->ListDrawValue(Value, ACanvas, ARect, ASelected);
    else
      DefaultPropertyListDrawValue(Value, ACanvas, ARect, ASelected);
  });
}

void TObjectInspector::MeasureListEntry(int Index, const String& Value, TCanvas* ACanvas,
                                        Integer& Width, Integer& Height) const {
  WithEditor(Index, [&](const IProperty& Prop) {
    if (const auto* Drawing = dynamic_cast<const ICustomPropertyListDrawing*>(&Prop)) {
      Drawing->ListMeasureWidth(Value, ACanvas, Width);
      Drawing->ListMeasureHeight(Value, ACanvas, Height);
    }
  });
}
