// The Object Inspector without a screen: the rows a view shows for the
// selected objects' published properties, and the user's actions on them.
//
// Each row remembers the path of property names that leads to it (a
// sub-property's path runs through its parents) and keeps its editor, made
// once when the rows are read (Inspect, Refresh, expanding): painting a cell
// or listing its values costs no editor. An editor reads the objects afresh
// on every call; what it holds is the objects and sub-objects of the
// selection, which stay as long as the selection does (a sub-object is
// changed in place, never replaced). A user's action (a value, the
// ellipsis) works on an editor of its own made from the row's, and reads
// the rows again afterwards.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "designide/DesignIdeApi.h"
#include "designide/VCLEditors.h"

struct TInspectorRow {
  String Name;
  String Path;   // the property names from the top row down, joined by "."
  String Value;  // the editor's GetVisualValue: empty when the objects differ
  TPropertyAttributes Attributes;
  int Depth = 0;  // 0 for a property of the selected objects themselves
  bool Expanded = false;
  bool IsDefault = false;
  bool AutoFill = false;
  int EditLimit = 0;
  // The editor draws its value cell (ICustomPropertyDrawing) or its list
  // entries (ICustomPropertyListDrawing) itself.
  bool CustomValueDrawing = false;
  bool CustomListDrawing = false;
  // Value is the form file's own text, kept because the object's class has
  // no such property, cannot take that value, or is not loaded at all. A
  // row with no editor behind it (Attributes then hold paReadOnly) only
  // shows it; a property that has one takes a new value in its place.
  bool KeptValue = false;
  bool HasEditor = true;
  // For a tooltip: the whole value as the file lays it out and why the row
  // is shown so. Empty for a row its editor describes.
  String Hint;

  bool Expandable() const { return Attributes.Contains(paSubProperties); }
  bool HasValueList() const { return Attributes.Contains(paValueList); }
  bool HasEllipsis() const { return Attributes.Contains(paDialog); }
  bool ReadOnly() const { return Attributes.Contains(paReadOnly); }
};

// The outcome of an action the user started. A refused value leaves the
// objects as they were; Message says why, for the view to show.
struct TInspectorResult {
  bool Ok = true;
  String Message;
};

class PD_DESIGNIDE_API TObjectInspector {
 public:
  TObjectInspector() = default;
  TObjectInspector(const TObjectInspector&) = delete;
  TObjectInspector& operator=(const TObjectInspector&) = delete;

  // Shows the properties of kinds Kinds that every object of Objects has,
  // edited on behalf of Designer. A row is expanded when the row of its path
  // was left expanded, whichever objects it showed then: the user finds
  // Header open again on reselecting the planner, and after undo.
  void Inspect(std::vector<TPersistent*> Objects, IDesigner* Designer,
               TTypeKinds Kinds = PropertyTypeKinds());
  // Reads every row again (after a change made elsewhere), keeping what is
  // expanded.
  void Refresh();

  const std::vector<TPersistent*>& Objects() const { return FObjects; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  const TInspectorRow& Row(int Index) const;
  // The visible row with that path (letter case ignored), or -1.
  int FindRow(const String& Path) const;

  // Shows only the rows whose name holds Text (letter case ignored), each
  // with the rows it lies under, which are expanded to show it; sub-properties
  // count whether their rows were expanded or not. A row that matches shows
  // what is below it as it would without a filter. Empty Text shows every
  // row. The filter stays across Inspect and Refresh.
  void SetFilter(const String& Text);
  const String& Filter() const { return FFilter; }

  // Shows or hides the sub-properties of an expandable row, right below it.
  // Under a filter, a row collapsed by the user stays collapsed until the
  // filter changes.
  void SetExpanded(int Index, bool Expanded);
  // The drop-down entries, sorted (CompareText) when the editor asks for it.
  std::vector<String> Values(int Index) const;
  // Typed or picked text for the row's value; the rows are read again
  // afterwards, whether the editor took the text or not.
  TInspectorResult CommitValue(int Index, const String& Text);
  // The ellipsis button (or a double-click on the value): the editor's Edit.
  TInspectorResult Edit(int Index);
  // The row became the current one.
  void Activate(int Index) const;
  // Whether ResetToDefault would change something: the row's property has a
  // default its class declares, and an object holds another value or keeps
  // a value from its file over it. False for a row that cannot be changed.
  bool CanResetToDefault(int Index) const;
  // Gives the row's property its default on every object, replacing a value
  // kept from the file; refused where CanResetToDefault is false.
  TInspectorResult ResetToDefault(int Index);

  // Paint the row's cells and drop-down entries: through the editor's drawing
  // interfaces when it has them, the default way otherwise.
  void DrawName(int Index, TCanvas* ACanvas, const TRect& ARect, bool ASelected) const;
  void DrawValue(int Index, TCanvas* ACanvas, const TRect& ARect, bool ASelected) const;
  void DrawListEntry(int Index, const String& Value, TCanvas* ACanvas, const TRect& ARect,
                     bool ASelected) const;
  // The room a drop-down entry needs; Width and Height come in as the text's.
  void MeasureListEntry(int Index, const String& Value, TCanvas* ACanvas, Integer& Width,
                        Integer& Height) const;

 private:
  // Hands the row's editor to Fn; false when it has none and its path leads
  // nowhere any more.
  bool WithEditor(int Index, const std::function<void(const IProperty&)>& Fn) const;
  // The same for an action, which may read the rows again while it runs: an
  // editor of its own, so that the row's may go meanwhile.
  bool WithOwnEditor(int Index, const std::function<void(const IProperty&)>& Fn) const;
  // Makes the editors down the row's path anew and hands the last to Fn; for
  // a row whose editor could not be kept.
  bool WithEditorOnPath(int Index, const std::function<void(const IProperty&)>& Fn) const;
  // Commit: Fn gives the property a value, which replaces one kept from the
  // file even when it reads the same.
  TInspectorResult Run(int Index, bool Commit, const std::function<void(const IProperty&)>& Fn);
  // Adds Prop's row and the rows below it, unless the filter leaves them
  // all out (then answers false). Whole: a row above matched the filter,
  // so these rows show as without one.
  bool AddRows(const IProperty& Prop, const String& ParentPath, int Depth, bool Whole);
  bool MatchesFilter(const String& Name) const;
  // Shows what the selected object keeps from its form file: over the row
  // of the property it names, or as a row of its own.
  void AddKeptRows();

  std::vector<TPersistent*> FObjects;
  IDesigner* FDesigner = nullptr;
  TTypeKinds FKinds;
  std::vector<TInspectorRow> FRows;
  // One per row, null where the editor could not be kept.
  std::vector<std::unique_ptr<TPropertyEditor>> FEditors;
  std::set<String> FExpanded;  // upper-case paths, kept across selections
  String FFilter;              // upper case
  std::set<String> FCollapsedUnderFilter;
};
