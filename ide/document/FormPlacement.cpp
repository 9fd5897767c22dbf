// Placing a component where the user did not point: in the middle of the
// form (a double-click on the palette).
#include "ide/document/ComponentBounds.h"
#include "ide/document/FormDocument.h"
#include "iwcolor/IWForm.h"
#include "rtl/Placeholder.h"

namespace {

// The size of the form's page, as the surface shows it; false for a form
// without one (a data module).
bool PageSize(const TComponent* Root, Integer& Width, Integer& Height) {
  if (const auto* Form = dynamic_cast<const TIWWebForm*>(Root)) {
    Width = Form->GetWidth();
    Height = Form->GetHeight();
    return true;
  }
  return Root->Is<TPlaceholder>() &&
         ((KeptInteger(Root, "ClientWidth", Width) && KeptInteger(Root, "ClientHeight", Height)) ||
          (KeptInteger(Root, "Width", Width) && KeptInteger(Root, "Height", Height)));
}

}  // namespace

TComponent* TFormDocument::PlaceComponentInMiddle(TClass Class) {
  const TFormChange Change(*this, "Place " + (Class ? Class->ClassName : String()));
  TComponent* Placed = PlaceComponent(Class, Point(0, 0));
  TRect Bounds;
  Integer Width = 0, Height = 0;
  if (GetComponentBounds(Placed, Bounds) && PageSize(FRoot.get(), Width, Height)) {
    const Integer L = std::max(0, (Width - Bounds.Width()) / 2);
    const Integer T = std::max(0, (Height - Bounds.Height()) / 2);
    SetComponentBounds(Placed, Rect(L, T, L + Bounds.Width(), T + Bounds.Height()));
    Modified({Placed});
  }
  return Placed;
}
