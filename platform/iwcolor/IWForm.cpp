/*
 * Registers the web form class for form files and turns a form with its components into an HTML
 * page. Rendering opens one element for the form, walks the owned components in order and lets a
 * single writer collect what they produce. Real controls draw themselves, placeholders with a
 * usable position get a labelled box, and other components leave no trace on the page.
 */
#include "iwcolor/IWForm.h"

#include "iwcolor/IWControl.h"
#include "rtl/FormParser.h"
#include "rtl/Placeholder.h"

namespace {

// Form files name their root class; the reader finds it here for as long as
// the library is loaded.
class TClassRegistrar {
 public:
  TClassRegistrar() { RegisterClass(TIWWebForm::StaticClass()); }
  ~TClassRegistrar() { UnRegisterClass(TIWWebForm::StaticClass()); }
  // A copy's destructor would unregister the class while the original still stands for it.
  TClassRegistrar(const TClassRegistrar&) = delete;
  TClassRegistrar& operator=(const TClassRegistrar&) = delete;
};
// The constructor calls StaticClass, so the metadata inside it is complete before this object is
// and is destroyed after it; the destructor can still use it.
const TClassRegistrar Registrar;

void CheckSize(const char* What, Integer Value) {
  if (Value < 1)
    throw EInvalidOperation(String("A web form's ") + What + " must be at least 1, not " +
                            IntToStr(Value));
}

}  // namespace

TClass TIWWebForm::StaticClass() {
  using C = TIWWebForm;
  // The defaults repeat the field initializers in the class. Both must change together, or a
  // property left out of a form file as default would load with another value.
  static const TClassMeta Meta =
      TClassBuilder<C, TComponent>("TIWWebForm")
          .Prop("Width", TypeInfo_Integer(), &C::GetWidth, &C::SetWidth, 640)
          .Prop("Height", TypeInfo_Integer(), &C::GetHeight, &C::SetHeight, 480)
          .Prop("Color", TypeInfo_TIWColor(), &C::GetColor, &C::SetColor, 0xFFFFFF)
          .Prop("Title", TypeInfo_String(), &C::GetTitle, &C::SetTitle)
          .Build();
  return &Meta;
}

void TIWWebForm::SetWidth(Integer Value) {
  CheckSize("width", Value);
  FWidth = Value;
}

void TIWWebForm::SetHeight(Integer Value) {
  CheckSize("height", Value);
  FHeight = Value;
}

namespace {

// The place a form file gives a stand-in for a control: false unless it
// states Left and Top; a size it leaves out is a control's usual one.
bool KeptBounds(const TComponent& C, TRect& Bounds) {
  const TKeptFormProperties* Kept = C.KeptFormProperties();
  if (!Kept) return false;
  // Width and height start at the initial size of a TIWControl, so the two must be kept in step.
  Integer Place[4] = {0, 0, 100, 30};
  bool Found[2] = {false, false};
  static const char* const Names[4] = {"Left", "Top", "Width", "Height"};
  // A value that is not an integer or lies beyond 16777216 either way counts as not stated: such a
  // Left means no box, such a Width means 100. The limit also keeps the sums below within Integer.
  // If a name occurs twice, the last accepted value holds.
  for (const TFormProperty& P : Kept->Properties)
    for (int I = 0; I < 4; ++I)
      if (P.Value.Kind == fvInteger && SameText(P.Name(), Names[I]) && P.Value.Int >= -(1 << 24) &&
          P.Value.Int <= 1 << 24) {
        Place[I] = static_cast<Integer>(P.Value.Int);
        if (I < 2) Found[I] = true;
      }
  if (!Found[0] || !Found[1] || Place[2] < 0 || Place[3] < 0) return false;
  Bounds = Rect(Place[0], Place[1], Place[0] + Place[2], Place[1] + Place[3]);
  return true;
}

}  // namespace

String TIWWebForm::RenderHTML() const {
  TIWHTMLWriter Writer;
  // At (0, 0) and without a border, the form's element makes form coordinates equal page
  // coordinates, so controls can pass their bounds unchanged.
  Writer.Open(TIWElement{Rect(0, 0, FWidth, FHeight), "form", "background:" + IWColorToCSS(FColor),
                         0, GetName()});
  TRect Bounds;
  // Elements are positioned absolutely, so where two overlap the later component covers the
  // earlier one.
  for (int I = 0; I < ComponentCount(); ++I) {
    const TComponent* C = Components(I);
    if (const auto* Control = dynamic_cast<const TIWControl*>(C))
      Control->RenderHTML(Writer, Control->BoundsRect());
    else if (const auto* P = dynamic_cast<const TPlaceholder*>(C); P && KeptBounds(*P, Bounds))
      RenderLabelledBox(Writer, Bounds, P->GetName(), P->GetName() + ": " + P->FormClassName());
  }
  Writer.Close();
  return Writer.Page(FTitle.empty() ? GetName() : FTitle, FColor);
}
