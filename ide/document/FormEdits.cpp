/*
 * Carries out the designer's edits on an open form: naming, selecting, sizing, deleting, placing,
 * copying, pasting and running a component's editor. An edit that alters the form opens a
 * TFormChange, alters the components and calls Modified; the history then records one command, and
 * the listener is told when the outermost change closes. Because a change inside an open one is
 * absorbed, edits can be built from one another. Selection changes made inside a change are only
 * noted in FPending, so they reach the listener in the same notice.
 */
#include "ide/document/FormEdits.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "db/DB.h"
#include "designide/DesignEditors.h"
#include "ide/document/ComponentBounds.h"
#include "ide/document/ComponentHolder.h"
#include "ide/document/DataModule.h"
#include "ide/document/DocumentText.h"
#include "ide/document/FormDocument.h"
#include "ide/document/FormFile.h"
#include "ide/document/FormStructure.h"
#include "iwcolor/IWForm.h"
#include "rtl/FormParser.h"
#include "rtl/FormSource.h"
#include "rtl/Placeholder.h"
#include "rtl/Streaming.h"
#include "vcl/Controls.h"

// Placing and pasting both ask this. A null class, one without a factory, a TControl, a TField and
// the two root classes, TIWWebForm and TDataModule, are refused.
bool IsPlaceableClass(TClass Class) {
  return Class && Class->Factory && Class->InheritsFrom(TComponent::StaticClass()) &&
         !Class->InheritsFrom(TControl::StaticClass()) &&
         !Class->InheritsFrom(TField::StaticClass()) &&
         !Class->InheritsFrom(TIWWebForm::StaticClass()) &&
         !Class->InheritsFrom(TDataModule::StaticClass());
}

// The scan starts at the second character, so a leading T is never counted, and stops at two
// capitals: TDataSource gives DS. With no capital after the first character, the first two
// characters stand in, so Timer gives Ti.
String ClassInitials(const String& Name) {
  String Letters;
  for (size_t I = 1; I < Name.size() && Letters.size() < 2; ++I)
    if (Name[I] >= 'A' && Name[I] <= 'Z') Letters += Name[I];
  return Letters.empty() ? Name.substr(0, 2) : Letters;
}

// GetComponent also matches the form itself, so a new component cannot take the form's name. With
// Button1 and Button3 present, Button yields Button2.
String TFormDocument::UniqueName(const String& Base) const {
  for (int I = 1;; ++I) {
    const String Name = Base + IntToStr(I);
    if (!GetComponent(Name)) return Name;
  }
}

void TFormDocument::RenameComponent(TComponent* Component, const String& NewName) {
  if (!Component || (Component != FRoot.get() && Component->Owner() != FRoot.get()))
    throw EComponentError("Only the form and its components can be renamed");
  // The comparison is exact, so a change of letter case alone goes on to be a rename.
  if (NewName == Component->GetName()) return;
  // The component checks the spelling itself; an empty name it would take.
  if (NewName.empty()) throw EComponentError("'' is not a valid component name");
  // The lookup ignores letter case and may find Component itself, as when button1 becomes Button1;
  // only a different component is a clash.
  if (const TComponent* Other = GetComponent(NewName); Other && Other != Component)
    throw EComponentError("A component named " + NewName + " already exists");
  const TFormChange Change(*this, "Rename " + Component->GetName(), {Component});
  Component->SetName(NewName);
  FPending.Note(fuComponents);
  Modified({Component});
}

std::vector<TComponent*> TFormDocument::SelectedComponents() const {
  std::vector<TComponent*> Result;
  // A selection may hold objects that are no components; the cast drops them, and the order of
  // selection is kept.
  for (TPersistent* P : FSelection)
    if (auto* C = dynamic_cast<TComponent*>(P); C && C != FRoot.get() && C->Owner() == FRoot.get())
      Result.push_back(C);
  return Result;
}

void TFormDocument::SelectAll() {
  std::vector<TPersistent*> All;
  for (int I = 0; I < FRoot->ComponentCount(); ++I) All.push_back(FRoot->Components(I));
  if (All.empty()) All.push_back(FRoot.get());
  SetSelection(std::move(All));
}

void TFormDocument::SetControlBounds(const std::vector<TBoundsChange>& Changes) {
  std::vector<TPersistent*> Scope;
  bool Sized = false;
  // Only controls that have bounds and would really change enter Scope; if none does, no change is
  // opened and undo gains no empty command. One differing width or height is enough to name the
  // whole change Size instead of Move.
  for (const TBoundsChange& C : Changes)
    if (TRect Now; GetComponentBounds(C.Control, Now) && Now != C.Bounds) {
      Scope.push_back(C.Control);
      Sized = Sized || Now.Width() != C.Bounds.Width() || Now.Height() != C.Bounds.Height();
    }
  if (Scope.empty()) return;
  const TFormChange Change(
      *this, FillText(Sized ? TDocumentText::tr("Size") : TDocumentText::tr("Move")), Scope);
  for (const TBoundsChange& C : Changes) SetComponentBounds(C.Control, C.Bounds);
  FPending.Note(fuBounds, Scope);
  Modified(Scope);
}

void TFormDocument::DeleteComponents(const std::vector<TComponent*>& Components) {
  TComponent* Root = FRoot.get();
  // What a component stores goes with it, innermost first; only the
  // hierarchy under the chosen ones is looked at.
  std::vector<TComponent*> Doomed;
  // Keeps a component from being listed, and so freed, twice when it is chosen along with its
  // holder or appears twice in Components.
  std::unordered_set<const TComponent*> Seen;
  std::function<void(TComponent*)> Take = [&](TComponent* C) {
    if (!Seen.insert(C).second) return;
    for (TComponent* Child : StoredInside(C, Root)) Take(Child);
    Doomed.push_back(C);
  };
  for (TComponent* C : Components)
    if (C && C != Root && C->Owner() == Root) Take(C);
  if (Doomed.empty()) return;
  const TFormChange Change(*this, FillText(TDocumentText::tr("Delete")),
                           std::vector<TPersistent*>(Doomed.begin(), Doomed.end()));
  // FSelection holds raw pointers, so the selection must leave the doomed components before they
  // are freed.
  SelectComponent(Root);
  Root->FreeComponents(Doomed);
  // The form itself is selected now, not changed: the history finds what
  // the deletion changed.
  Modified(std::vector<TPersistent*>{});
}

TComponent* TFormDocument::PlaceComponent(TClass Class, TPoint At) {
  if (!IsPlaceableClass(Class))
    throw EInvalidOperation(
        FillText(TDocumentText::tr("A %1 cannot be placed on a form"),
                 {Class ? Class->ClassName : FillText(TDocumentText::tr("null class"))}));
  TComponent* Root = FRoot.get();
  const TFormChange Change(*this, FillText(TDocumentText::tr("Place %1"), {Class->ClassName}));
  // The unique_ptr destroys the new component if naming or positioning it raises; after release
  // below, the form it was created with as owner keeps it.
  std::unique_ptr<TComponent> C(static_cast<TComponent*>(Class->Factory(Root)));
  String Base = Class->ClassName;
  // TButton becomes Button and is then numbered, giving Button1. The size check keeps a class
  // named just T from leaving an empty base.
  if (Base.size() > 1 && (Base[0] == 'T' || Base[0] == 't')) Base.erase(0, 1);
  C->SetName(UniqueName(Base));
  if (auto* Control = dynamic_cast<TIWControl*>(C.get())) {
    Control->SetLeft(At.X);
    Control->SetTop(At.Y);
  }
  C->SetDesigning(true);
  TComponent* Placed = C.release();
  // A form of a class the designer lacks writes what it stores.
  if (auto* Holder = dynamic_cast<TPlaceholder*>(Root)) Holder->AddStoredChild(Placed);
  Modified();
  SelectComponent(Placed);
  return Placed;
}

TComponent* TFormDocument::PlaceComponent(TClass Class, const TRect& Bounds) {
  // The call below opens its own change, which this one absorbs, so placing and sizing undo
  // together. A null class gets only an empty label here; the inner call raises for it.
  const TFormChange Change(*this, "Place " + (Class ? Class->ClassName : String()));
  TComponent* Placed = PlaceComponent(Class, Point(Bounds.Left, Bounds.Top));
  if (TRect Was; GetComponentBounds(Placed, Was) && !(Was == Bounds)) {
    SetComponentBounds(Placed, Bounds);
    Modified();
  }
  return Placed;
}

namespace {

// The blocks of a tree the writer made by their names (letter case ignored),
// the first of a name in the tree's order where frames repeat one.
using TBlockIndex = std::unordered_map<String, const TFormObject*>;
// A block is entered before its children, and emplace never replaces an entry, which is what makes
// the first one win. The pointers lead into the tree, so it must outlive the index and stay
// unaltered.
void IndexBlocks(const TFormObject& Node, TBlockIndex& Index) {
  for (const TFormObject& Child : Node.Children) {
    Index.emplace(UpperCase(Child.Name), &Child);
    IndexBlocks(Child, Index);
  }
}

}  // namespace

// Each chosen component is written once; the tree that components storing
// others are written from is built once, with an index of its blocks.
String TFormDocument::CopyComponents(const std::vector<TComponent*>& Components) const {
  TComponent* Root = FRoot.get();
  std::unordered_set<const TComponent*> Chosen(Components.begin(), Components.end());
  // A component that stores others is copied with them, as the form file
  // has it; one inside another that is copied too comes with that one.
  std::unique_ptr<TFormObject> Tree;
  TBlockIndex Blocks;
  String Text;
  for (TComponent* C : Components) {
    if (!C || C == Root || C->Owner() != Root) continue;
    bool Inside = false;
    int Depth = 0;
    // Climbs from holder to holder until a chosen one or the form is reached; the depth limit ends
    // the walk even on a chain that never gets to the form. With a panel and its button both
    // chosen, the button is skipped here and arrives inside the panel's block.
    for (TComponent* P = StoredIn(C, Root); P && P != Root && !Inside && ++Depth <= MaxFormNesting;
         P = StoredIn(P, Root))
      Inside = Chosen.count(P) > 0;
    if (Inside) continue;
    if (StoredInside(C, Root).empty()) {
      Text += WriteComponentState(C, Root);
      continue;
    }
    // Built at the first component that stores others, so copying plain components never pays for
    // the whole form.
    if (!Tree) {
      Tree = std::make_unique<TFormObject>(BuildFormTree(Root));
      IndexBlocks(*Tree, Blocks);
    }
    if (const auto Block = Blocks.find(UpperCase(C->GetName())); Block != Blocks.end())
      Text += RenderFormObject(*Block->second, 0, TFormLayout());
  }
  return Text;
}

std::vector<TComponent*> TFormDocument::PasteComponents(const String& Text) {
  if (Text.size() > MaxFormFileSize)
    throw EReadError(
        FillText(TDocumentText::tr("The clipboard holds %1 bytes, more than a form file may (%2)"),
                 {IntToStr(Int64(Text.size())), IntToStr(Int64(MaxFormFileSize))}));
  // The blocks as the reader sees them, read once: their names tell which
  // ones the reader renames, and a class the designer has is refused when it
  // cannot stand on a form, before the change opens.
  std::vector<String> Names;
  // Left empty until the checks in the callback pass, so refused text opens no change. It closes
  // when the function returns, after the selection is set.
  std::optional<TFormChange> Change;
  const std::vector<TComponent*> Pasted = ReadFormText(
      Text, FRoot.get(), nullptr, FillText(TDocumentText::tr("the clipboard")),
      [&](const std::vector<TFormObject>& Blocks) {
        for (const TFormObject& B : Blocks)
          if (const TClass Class = GetClass(B.ClassName.str()); Class && !IsPlaceableClass(Class))
            throw EReadError(FillText(TDocumentText::tr("A %1 cannot be pasted into a form"),
                                      {Class->ClassName}));
        if (Blocks.empty())
          throw EReadError(FillText(TDocumentText::tr("The clipboard holds no components")));
        Names.reserve(Blocks.size());
        for (const TFormObject& B : Blocks) Names.push_back(B.Name.str());
        Change.emplace(*this, FillText(TDocumentText::tr("Paste")));
      });
  for (size_t I = 0; I < Pasted.size(); ++I) {
    TComponent* C = Pasted[I];
    C->SetDesigning(true);
    auto* Control = dynamic_cast<TIWControl*>(C);
    // A new name means the original one was taken, so the copy is shifted by one grid step to keep
    // it from covering its original. After a cut the name is free again and the control returns to
    // its exact place.
    const bool Renamed = I < Names.size() && !SameText(Names[I], C->GetName());
    if (Control && Renamed)
      Control->SetBounds(Control->GetLeft() + DesignGrid, Control->GetTop() + DesignGrid,
                         Control->GetWidth(), Control->GetHeight());
  }
  Modified();
  SetSelection(std::vector<TPersistent*>(Pasted.begin(), Pasted.end()));
  return Pasted;
}

void TFormDocument::EditComponent(TComponent* Component) {
  if (!Component) return;
  // Open while the editor runs, so whatever it reports through this designer's Modified ends up in
  // one command.
  const TFormChange Change(*this, FillText(TDocumentText::tr("Edit %1"), {Component->GetName()}),
                           {Component});
  GetComponentEditor(Component, this)->Edit();
}
