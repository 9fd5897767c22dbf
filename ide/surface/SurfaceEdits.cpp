/*
 * Carries out the edits of a form: moving and sizing, deleting, placing, copying and pasting
 * components. Each function that changes the form first checks its input, then opens a TFormChange
 * on the document's history that lives until the function returns, changes the components and
 * calls Modified. Copy and paste meet in the form's text format: CopyComponents cuts blocks out of
 * the whole form's text, and PasteComponents checks the block heads before it gives the text to
 * ReadFormText.
 */
#include "ide/surface/SurfaceEdits.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "db/DB.h"
#include "ide/document/DataModule.h"
#include "ide/document/FormFile.h"
#include "ide/surface/SurfaceGeometry.h"
#include "iwcolor/IWForm.h"
#include "rtl/Streaming.h"
#include "vcl/Controls.h"

namespace {

bool NameTaken(const TComponent* Root, const String& Name, const std::vector<String>& Taken) {
  // The root's own name counts as taken too, since a component must not share it.
  if (SameText(Root->GetName(), Name) || Root->FindComponent(Name)) return true;
  return std::any_of(Taken.begin(), Taken.end(),
                     [&](const String& T) { return SameText(T, Name); });
}

std::vector<String> Lines(const String& Text) {
  std::vector<String> Result;
  std::istringstream In(Text);
  for (String Line; std::getline(In, Line);) {
    // Text from the clipboard may end its lines in CR LF, and getline removes only the LF.
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    Result.push_back(std::move(Line));
  }
  return Result;
}

bool IsIdentChar(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_';
}

// "object Name: TClass" at the very start of a line: the head of a block the
// clipboard holds (the blocks inside it are indented).
bool ParseHeader(const String& Line, String& Name, String& ClassName) {
  const String Key = "object ";
  if (Line.compare(0, Key.size(), Key) != 0) return false;
  const size_t Colon = Line.find(':', Key.size());
  if (Colon == String::npos) return false;
  // From "object Edit1: TIWEdit" this takes "Edit1" and "TIWEdit". Only the name's characters are
  // checked afterwards.
  Name = Trim(Line.substr(Key.size(), Colon - Key.size()));
  ClassName = Trim(Line.substr(Colon + 1));
  return !Name.empty() && std::all_of(Name.begin(), Name.end(), IsIdentChar);
}

}  // namespace

bool IsPlaceableClass(TClass Class) {
  return Class && Class->Factory && Class->InheritsFrom(TComponent::StaticClass()) &&
         !Class->InheritsFrom(TControl::StaticClass()) &&
         !Class->InheritsFrom(TField::StaticClass()) &&
         !Class->InheritsFrom(TIWWebForm::StaticClass()) &&
         !Class->InheritsFrom(TDataModule::StaticClass());
}

String UniqueComponentName(const TComponent* Root, const String& Base,
                           const std::vector<String>& Taken) {
  // Counting starts at 1 each time, so gaps are filled: beside Edit1 and Edit3 the next name is
  // Edit2.
  for (int I = 1;; ++I) {
    const String Name = Base + IntToStr(I);
    if (!NameTaken(Root, Name, Taken)) return Name;
  }
}

void SetControlBounds(TFormDocument& Doc, const std::vector<TBoundsChange>& Changes) {
  std::vector<TPersistent*> Scope;
  bool Sized = false;
  // Only controls whose bounds differ enter the scope. One changed width or height is enough to
  // call the whole step "Size".
  for (const TBoundsChange& C : Changes)
    if (C.Control->BoundsRect() != C.Bounds) {
      Scope.push_back(C.Control);
      Sized = Sized || C.Control->GetWidth() != C.Bounds.Width() ||
              C.Control->GetHeight() != C.Bounds.Height();
    }
  if (Scope.empty()) return;
  const TFormChange Change(Doc.History(), Sized ? "Size" : "Move", Scope);
  for (const TBoundsChange& C : Changes)
    C.Control->SetBounds(C.Bounds.Left, C.Bounds.Top, C.Bounds.Width(), C.Bounds.Height());
  Doc.Modified();
}

void DeleteComponents(TFormDocument& Doc, const std::vector<TComponent*>& Components) {
  TComponent* Root = Doc.GetRoot();
  std::vector<TComponent*> Doomed;
  // The root, null entries and components owned by something else are skipped, so a list with
  // nothing else in it adds no step to the history.
  for (TComponent* C : Components)
    if (C && C != Root && C->Owner() == Root) Doomed.push_back(C);
  if (Doomed.empty()) return;
  const TFormChange Change(Doc.History(), "Delete",
                           std::vector<TPersistent*>(Doomed.begin(), Doomed.end()));
  Doc.SelectComponent(Root);
  for (TComponent* C : Doomed) delete C;
  Doc.Modified();
}

TComponent* PlaceComponent(TFormDocument& Doc, TClass Class, TPoint At) {
  // The refusal comes before the TFormChange, so a class that cannot be placed leaves no step
  // behind.
  if (!IsPlaceableClass(Class))
    throw EInvalidOperation("A " + (Class ? Class->ClassName : String("null class")) +
                            " cannot be placed on a form");
  TComponent* Root = Doc.GetRoot();
  const TFormChange Change(Doc.History(), "Place " + Class->ClassName);
  // The pointer owns the new component until release below, so an exception while it is being
  // named or positioned frees it again.
  std::unique_ptr<TComponent> C(static_cast<TComponent*>(Class->Factory(Root)));
  String Base = Class->ClassName;
  // The leading T is dropped, so the first TIWButton becomes "IWButton1"; a class named just "T"
  // keeps its letter.
  if (Base.size() > 1 && (Base[0] == 'T' || Base[0] == 't')) Base.erase(0, 1);
  C->SetName(UniqueComponentName(Root, Base));
  // A component that is not a visual control has no position, and At is ignored.
  if (auto* Control = dynamic_cast<TIWControl*>(C.get())) {
    Control->SetLeft(At.X);
    Control->SetTop(At.Y);
  }
  C->SetDesigning(true);
  TComponent* Placed = C.release();
  Doc.Modified();
  Doc.SelectComponent(Placed);
  return Placed;
}

String CopyComponents(TFormDocument& Doc, const std::vector<TComponent*>& Components) {
  TComponent* Root = Doc.GetRoot();
  // The form's own text, so that references are written as the file
  // writes them; each component's block is cut out of it.
  const std::vector<String> All = Lines(WriteComponent(Root));
  String Text;
  for (TComponent* C : Components) {
    if (!C || C == Root || C->Owner() != Root) continue;
    // Two spaces of indent mark the components directly under the root. The colon ends the match,
    // so looking for Edit1 does not find Edit10.
    const String Head = "  object " + C->GetName() + ": ";
    auto It = std::find_if(All.begin(), All.end(),
                           [&](const String& L) { return L.compare(0, Head.size(), Head) == 0; });
    for (; It != All.end(); ++It) {
      // Two leading characters come off each line, which puts "object" at the line start where
      // ParseHeader expects it. The block ends at an "end" indented by exactly two spaces, because
      // those of nested blocks lie deeper.
      Text += It->substr(std::min<size_t>(2, It->size())) + "\n";
      if (*It == "  end") break;
    }
  }
  return Text;
}

std::vector<TComponent*> PasteComponents(TFormDocument& Doc, const String& Text) {
  TComponent* Root = Doc.GetRoot();
  if (Text.size() > MaxFormFileSize)
    throw EReadError("The clipboard holds " + IntToStr(Int64(Text.size())) +
                     " bytes, more than a form file may (" + IntToStr(Int64(MaxFormFileSize)) +
                     ")");
  // The names the blocks have in the text, to tell which ones get renamed;
  // a class the designer has is refused when it cannot sit on a form.
  std::vector<String> OldNames;
  for (const String& L : Lines(Text)) {
    String Name, ClassName;
    if (!ParseHeader(L, Name, ClassName)) continue;
    const TClass Class = GetClass(ClassName);
    // A class the designer does not know gives null here and passes, since the reader makes a
    // placeholder for it.
    if (Class && !IsPlaceableClass(Class))
      throw EReadError("A " + Class->ClassName + " cannot be pasted into a form");
    OldNames.push_back(Name);
  }
  if (OldNames.empty()) throw EReadError("The clipboard holds no components");

  // The reader of form files, with its limits and placeholders: a name the
  // form has already gets the next free number, references among the pasted
  // blocks follow the new names, and references the form cannot resolve go.
  const TFormChange Change(Doc.History(), "Paste");
  const std::vector<TComponent*> Pasted = ReadFormText(Text, Root, nullptr, "the clipboard");
  for (size_t I = 0; I < Pasted.size(); ++I) {
    TComponent* C = Pasted[I];
    C->SetDesigning(true);
    auto* Control = dynamic_cast<TIWControl*>(C);
    // Names are compared by position, which relies on the reader returning the outermost blocks in
    // the order of the text.
    const bool Renamed = I < OldNames.size() && !SameText(OldNames[I], C->GetName());
    // Only a renamed control is shifted, from (40,16) to (48,24) on an 8-pixel grid; one that kept
    // its name stays at the position in the text.
    if (Control && Renamed)
      Control->SetBounds(Control->GetLeft() + SurfaceGrid, Control->GetTop() + SurfaceGrid,
                         Control->GetWidth(), Control->GetHeight());
  }
  Doc.Modified();
  Doc.SetSelection(std::vector<TPersistent*>(Pasted.begin(), Pasted.end()));
  return Pasted;
}
