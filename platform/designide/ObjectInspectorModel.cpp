/*
 * Turns the editors of a selection into a flat list of rows and runs the user's actions against
 * them. Inspect stores the selection and Refresh rebuilds two parallel vectors, FRows and
 * FEditors, which must keep the same length and order because one index serves both. AddRows fills
 * them depth first, so a parent stands directly before its sub-rows, and AddKeptRows then lays the
 * values kept from the form file over them. Value changes pass through Run, which ends by
 * refreshing, so row indexes and references taken before an action may no longer fit afterwards.
 * Expansion and filter state is stored by upper-case path and therefore outlives the rows.
 */
#include "designide/ObjectInspectorModel.h"

#include <algorithm>
#include <optional>

#include "rtl/FormSource.h"
#include "rtl/Placeholder.h"

namespace {

// A kept value is shown whole up to this many bytes of its text; a longer
// one (a picture's bytes, say) says how long it is instead of going on.
constexpr size_t MaxShownValue = 64 * 1024;

bool AnyPlaceholder(const std::vector<TPersistent*>& Objects) {
  return std::any_of(Objects.begin(), Objects.end(),
                     [](const TPersistent* O) { return O->Is<TPlaceholder>(); });
}

// The value as the form file lays it out, at most MaxShownValue bytes of it.
String KeptText(const TFormValue& Value) {
  String Text;
  // A long binary value is cut before it is laid out, so its full text is never built. With 40000
  // stored bytes, over the limit of 32768, the first 32768 are laid out and " (40000 bytes in
  // all)" follows.
  if (Value.Kind == fvBinary && Value.Text.size() > MaxShownValue / 2) {
    TFormValue Start = Value;
    Start.Text = Value.Text.substr(0, MaxShownValue / 2);
    AppendFormValue(Text, Start, 0, TFormLayout());
  } else {
    AppendFormValue(Text, Value, 0, TFormLayout());
  }
  if (Value.Kind == fvBinary && Value.Text.size() > MaxShownValue / 2)
    return Text + " (" + IntToStr(static_cast<Int64>(Value.Text.size())) + " bytes in all)";
  if (Text.size() <= MaxShownValue) return Text;
  // Steps back over UTF-8 continuation bytes (binary 10xxxxxx) so that the cut never splits a
  // character. If one character fills bytes 65535 to 65537, the cut moves from 65536 to 65535 and
  // the character is left out whole.
  size_t Cut = MaxShownValue;
  while (Cut > 0 && (static_cast<unsigned char>(Text[Cut]) & 0xC0) == 0x80) --Cut;
  return Text.substr(0, Cut) + "... (" + IntToStr(static_cast<Int64>(Text.size())) +
         " characters in all)";
}

// The same on one line, for the value cell: each line break and the
// indentation after it become one space.
String OneLine(const String& Text) {
  String Line;
  Line.reserve(Text.size());
  // Only spaces that follow a line break are swallowed; other runs of spaces stay. A break with
  // two spaces of indentation between "(" and "1" gives "( 1".
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\n') {
      Line += Text[I];
      continue;
    }
    while (I + 1 < Text.size() && Text[I + 1] == ' ') ++I;
    Line += ' ';
  }
  return Line;
}

// The result holds at least one name, even for an empty path, so callers may use back() and the
// first element unchecked. "Font.Size" gives "Font" and "Size".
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

// Destroys the rows and their editors before reading new ones, so no reference from Row may be
// used across this call. An empty filter starts AddRows with Whole set, which lets every row
// through.
void TObjectInspector::Refresh() {
  FRows.clear();
  FEditors.clear();
  GetComponentProperties(FObjects, FKinds, FDesigner, [this](const IProperty& Prop) {
    AddRows(Prop, String(), 0, FFilter.empty());
  });
  // A component the designer has no class for shows what its file says,
  // and nothing of it can be changed.
  if (AnyPlaceholder(FObjects))
    for (TInspectorRow& R : FRows) {
      // paSubProperties is left in place, so these rows can still be expanded. This runs before
      // AddKeptRows, whose own rows set their attributes themselves.
      R.Attributes.Include(paReadOnly);
      R.Attributes.Exclude(paDialog);
      R.Attributes.Exclude(paValueList);
    }
  AddKeptRows();
}

// Works for a single selected object only. A kept property whose row has a working editor keeps
// that row and editor, with just the shown text replaced; otherwise a row without an editor takes
// the place of the one found, or is appended.
void TObjectInspector::AddKeptRows() {
  if (FObjects.size() != 1) return;
  const TPersistent* Obj = FObjects.front();
  const TKeptFormProperties* Kept = Obj->KeptFormProperties();
  if (!Kept) return;
  const auto* Holder = dynamic_cast<const TPlaceholder*>(Obj);
  for (const TFormProperty& P : Kept->Properties) {
    // Filtered by the name its row would show, the last of its path.
    if (!FFilter.empty() && !MatchesFilter(SplitPath(P.Name().str()).back())) continue;
    const String Text = KeptText(P.Value);
    const int Index = FindRow(P.Name().str());
    if (Index >= 0 && FRows[Index].HasEditor && !Holder) {
      TInspectorRow& R = FRows[Index];
      R.Value = OneLine(Text);
      R.KeptValue = true;
      R.IsDefault = false;
      R.Hint = Text + "\n\nKept as the form file states it: " + Obj->ClassName() + "." + P.Name() +
               " cannot take this value. A new value replaces it.";
      continue;
    }
    TInspectorRow Row;
    Row.Name = Row.Path = P.Name().str();
    Row.Value = OneLine(Text);
    Row.Attributes.Include(paReadOnly);
    Row.KeptValue = true;
    Row.HasEditor = false;
    Row.Hint = Text + "\n\n" +
               (Holder ? Holder->FormClassName() +
                             " is not loaded: its properties are kept as the form file states them."
                       : Obj->ClassName() + " has no property " + P.Name() +
                             ": it is kept as the form file states it.");
    // The editor slot is emptied rather than erased, because erasing it would shift the editors of
    // the rows behind it.
    if (Index >= 0) {
      FRows[Index] = std::move(Row);
      FEditors[Index].reset();
      continue;
    }
    FRows.push_back(std::move(Row));
    FEditors.push_back(nullptr);
  }
}

bool TObjectInspector::MatchesFilter(const String& Name) const {
  return UpperCase(Name).find(FFilter) != String::npos;
}

// Adds the row first and decides afterwards whether it stays, since a row that does not match is
// still needed when something below it does. With the filter "COL", a Font row stays because its
// sub-row Color matches, while a row with no match at or below it is cut off again.
bool TObjectInspector::AddRows(const IProperty& Prop, const String& ParentPath, int Depth,
                               bool Whole) {
  // A sub-object that leads back to an object above it would never end.
  constexpr int MaxFilterDepth = 8;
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
  // Copied out because Row is moved into FRows below. The new row is then reached by its index At,
  // as the recursion can reallocate the vector and leave a reference dangling.
  const String Path = Row.Path;
  const String Key = UpperCase(Path);
  const bool Expandable = Row.Expandable();
  const bool UserExpanded = Expandable && FExpanded.count(Key) > 0;
  const bool Matches = Whole || MatchesFilter(Row.Name);
  const size_t At = FRows.size();
  FRows.push_back(std::move(Row));
  const auto* Editor = dynamic_cast<const TPropertyEditor*>(&Prop);
  // Prop lives only for this callback, so the row keeps a clone. A null entry is allowed and makes
  // WithEditor find the editor again by path.
  FEditors.push_back(Editor ? Editor->Clone() : nullptr);
  const auto AddBelow = [&](bool WholeBelow) {
    bool Any = false;
    // The recursive call stands before "|| Any" on purpose: the other way round, the first match
    // would short-circuit and its later siblings would never be added.
    Prop.GetProperties(
        [&](const IProperty& Sub) { Any = AddRows(Sub, Path, Depth + 1, WholeBelow) || Any; });
    return Any;
  };
  // A matching row that the user opened shows its sub-rows unfiltered. The depth limit does not
  // apply here, as each further level needs its own path in FExpanded.
  if (Matches && UserExpanded) {
    FRows[At].Expanded = true;
    AddBelow(true);
    return true;
  }
  // Under a filter the rows below are looked through, expanded or not.
  bool Below = false;
  if (!Whole && Expandable && Depth < MaxFilterDepth) Below = AddBelow(false);
  // The rows found below are dropped but Below stays true, so a row the user collapsed remains
  // visible as the way to a match.
  if (Below && FCollapsedUnderFilter.count(Key)) {
    FRows.resize(At + 1);
    FEditors.resize(At + 1);
  } else {
    FRows[At].Expanded = Below;
  }
  if (Matches || Below) return true;
  FRows.resize(At);
  FEditors.resize(At);
  return false;
}

const TInspectorRow& TObjectInspector::Row(int Index) const {
  // The other methods index FEditors without a check of their own and rely on this one having
  // thrown first.
  if (Index < 0 || Index >= RowCount())
    throw EListError("Inspector row " + IntToStr(Index) + " out of range");
  return FRows[Index];
}

int TObjectInspector::FindRow(const String& Path) const {
  for (int I = 0; I < RowCount(); ++I)
    if (SameText(FRows[I].Path, Path)) return I;
  return -1;
}

void TObjectInspector::SetFilter(const String& Text) {
  const String Upper = UpperCase(Text);
  if (Upper == FFilter) return;
  FFilter = Upper;
  FCollapsedUnderFilter.clear();
  Refresh();
}

// Under a filter a collapse has to change both sets. Leaving the path in FExpanded would reopen a
// matching row, and without the entry in FCollapsedUnderFilter the search for matches would open
// the row again.
void TObjectInspector::SetExpanded(int Index, bool Expanded) {
  const TInspectorRow& R = Row(Index);
  if (!R.Expandable() || R.Expanded == Expanded) return;
  const String Key = UpperCase(R.Path);
  if (Expanded) {
    FExpanded.insert(Key);
    FCollapsedUnderFilter.erase(Key);
  } else {
    FExpanded.erase(Key);
    if (!FFilter.empty()) FCollapsedUnderFilter.insert(Key);
  }
  Refresh();
}

bool TObjectInspector::WithEditor(int Index,
                                  const std::function<void(const IProperty&)>& Fn) const {
  if (!Row(Index).HasEditor) return false;
  if (!FEditors[Index]) return WithEditorOnPath(Index, Fn);
  Fn(*FEditors[Index]);
  return true;
}

bool TObjectInspector::WithOwnEditor(int Index,
                                     const std::function<void(const IProperty&)>& Fn) const {
  if (!Row(Index).HasEditor) return false;
  std::unique_ptr<TPropertyEditor> Own = FEditors[Index] ? FEditors[Index]->Clone() : nullptr;
  if (!Own) return WithEditorOnPath(Index, Fn);
  Fn(*Own);
  return true;
}

// Level counts the path names already matched. For "Font.Size" the top-level Font enters at level
// 1, its Size at level 2, and there Fn runs, still inside the callbacks that keep the parent
// editors alive. Found is set before Fn, so a second property of the same name is not acted on as
// well.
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

namespace {

// Whether Kept, a path an object keeps a value under, names the property
// of the row at Path or one the row is part of ("Options" for
// "Options.goRowSelect").
bool Covers(std::string_view Kept, const String& Path) {
  // The length test comes first and keeps the index below in range. The dot test demands a whole
  // name: "Option" does not cover "Options.goRowSelect", because the next character is "s".
  return Kept.size() <= Path.size() && SameText(Kept, Path.substr(0, Kept.size())) &&
         (Kept.size() == Path.size() || Path[Kept.size()] == '.');
}

// Takes the values the objects keep from their file for the row at Path out
// of them, for a new value to replace; Restore puts them back as they were.
class TKeptValues {
 public:
  TKeptValues(const std::vector<TPersistent*>& Objects, const String& Path) {
    for (TPersistent* O : Objects) {
      if (!O->KeptFormProperties()) continue;
      std::vector<TFormProperty>& Ps = O->KeepFormProperties().Properties.Own();
      // Matches are recorded with their positions in the untouched list before any is erased;
      // Restore depends on those positions and on their ascending order.
      for (size_t I = 0; I < Ps.size(); ++I)
        if (Covers(Ps[I].Name(), Path)) FTaken.push_back({O, I, Ps[I]});
      std::erase_if(Ps, [&Path](const TFormProperty& P) { return Covers(P.Name(), Path); });
    }
  }
  bool Any() const { return !FTaken.empty(); }
  void Restore() {
    for (TTaken& T : FTaken) {
      std::vector<TFormProperty>& Ps = T.Object->KeepFormProperties().Properties.Own();
      // Reinserting in ascending order rebuilds the old list. If B and D were taken from A, B, C,
      // D, then B goes back at 1 and D at 3. The min guards against a list that has become shorter
      // meanwhile.
      Ps.insert(Ps.begin() + static_cast<std::ptrdiff_t>(std::min(T.Index, Ps.size())),
                std::move(T.Property));
    }
    FTaken.clear();
  }

 private:
  struct TTaken {
    TPersistent* Object;
    size_t Index;
    TFormProperty Property;
  };
  std::vector<TTaken> FTaken;
};

}  // namespace

// Kept values covering the row are taken out before the action and put back if it fails, finds no
// editor, or changes nothing without being a replacement. Exceptions derived from std::exception
// become the result's message.
TInspectorResult TObjectInspector::Run(int Index, bool Commit,
                                       const std::function<void(const IProperty&)>& Fn) {
  TInspectorResult Result;
  const TInspectorRow& R = Row(Index);
  const String Path = R.Path;
  if (AnyPlaceholder(FObjects))
    return {false, "Property " + Path + " belongs to a component that is not loaded"};
  if (!R.HasEditor)
    return {false,
            "Property " + Path + " is kept as the form file states it and cannot be changed"};
  // A value kept from the file gives way to the one the user gives: a value
  // typed or picked for the property itself, or any action that changes it
  // or a part of it. An action that leaves it as it was (a dialog
  // cancelled, a read-only row) keeps it.
  const bool Replaces = Commit && R.KeptValue && !R.ReadOnly();
  std::optional<TKeptValues> Kept;
  Kept.emplace(FObjects, Path);
  if (!Kept->Any()) Kept.reset();
  try {
    String Before, After;
    const bool Found = WithOwnEditor(Index, [&](const IProperty& Prop) {
      if (Kept) Before = Prop.GetValue();
      Fn(Prop);
      if (Kept) After = Prop.GetValue();
    });
    if (!Found) Result = {false, "Property " + Path + " is no longer offered"};
    if (Kept && (!Found || (!Replaces && Before == After))) Kept->Restore();
  } catch (const std::exception& E) {
    if (Kept) Kept->Restore();
    Result = {false, E.what()};
  }
  // Also reached after a refusal, so the row shows what the object really holds and not the
  // rejected text.
  Refresh();
  return Result;
}

// The sort is stable, so entries differing only in letter case keep the editor's order. A row
// without an editor gives an empty list.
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
  return Run(Index, true, [&Text](const IProperty& Prop) { Prop.SetValue(Text); });
}

TInspectorResult TObjectInspector::Edit(int Index) {
  return Run(Index, false, [](const IProperty& Prop) { Prop.Edit(); });
}

// Unlike the actions that go through Run, this neither refreshes the rows nor touches kept values,
// and an exception from the editor reaches the caller.
void TObjectInspector::Activate(int Index) const {
  WithOwnEditor(Index, [](const IProperty& Prop) { Prop.Activate(); });
}

bool TObjectInspector::CanResetToDefault(int Index) const {
  const TInspectorRow& R = Row(Index);
  if (AnyPlaceholder(FObjects) || !R.HasEditor) return false;
  bool Can = false;
  WithEditor(Index, [&](const IProperty& Prop) {
    const auto* Editor = dynamic_cast<const TPropertyEditor*>(&Prop);
    // A kept value counts as a difference even when the object itself holds the default, since
    // resetting would still discard the file's value.
    Can = Editor && Editor->HasDefaultValue() && (R.KeptValue || !Editor->HoldsDefaultValue());
  });
  return Can;
}

TInspectorResult TObjectInspector::ResetToDefault(int Index) {
  if (!CanResetToDefault(Index))
    return {false, "Property " + Row(Index).Path + " holds its default already or has none"};
  // Passed as a commit, so a kept value is replaced even if the property's text reads the same
  // after the reset.
  return Run(Index, true, [](const IProperty& Prop) {
    dynamic_cast<const TPropertyEditor&>(Prop).ResetToDefault();
  });
}

void TObjectInspector::DrawName(int Index, TCanvas* ACanvas, const TRect& ARect,
                                bool ASelected) const {
  const bool Drawn = WithEditor(Index, [&](const IProperty& Prop) {
    if (const auto* Drawing = dynamic_cast<const ICustomPropertyDrawing*>(&Prop))
      Drawing->PropDrawName(ACanvas, ARect, ASelected);
    else
      ACanvas->TextRect(ARect, ARect.Left + 1, ARect.Top + 1, Prop.GetName());
  });
  // FRows can be indexed directly because WithEditor has already checked Index through Row.
  if (!Drawn) ACanvas->TextRect(ARect, ARect.Left + 1, ARect.Top + 1, FRows[Index].Name);
}

void TObjectInspector::DrawValue(int Index, TCanvas* ACanvas, const TRect& ARect,
                                 bool ASelected) const {
  // A kept value is the file's text, which the editor knows nothing of.
  const TInspectorRow& R = Row(Index);
  const bool Drawn = !R.KeptValue && WithEditor(Index, [&](const IProperty& Prop) {
    if (const auto* Drawing = dynamic_cast<const ICustomPropertyDrawing*>(&Prop))
      Drawing->PropDrawValue(ACanvas, ARect, ASelected);
    else if (const auto* Editor = dynamic_cast<const TPropertyEditor*>(&Prop))
      DefaultPropertyDrawValue(Editor, ACanvas, ARect);
    else
      ACanvas->TextRect(ARect, ARect.Left + 1, ARect.Top + 1, Prop.GetVisualValue());
  });
  if (!Drawn) ACanvas->TextRect(ARect, ARect.Left + 1, ARect.Top + 1, R.Value);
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

// Width and Height stay as they came in when the editor has no list drawing or the row has no
// editor.
void TObjectInspector::MeasureListEntry(int Index, const String& Value, TCanvas* ACanvas,
                                        Integer& Width, Integer& Height) const {
  WithEditor(Index, [&](const IProperty& Prop) {
    if (const auto* Drawing = dynamic_cast<const ICustomPropertyListDrawing*>(&Prop)) {
      Drawing->ListMeasureWidth(Value, ACanvas, Width);
      Drawing->ListMeasureHeight(Value, ACanvas, Height);
    }
  });
}
