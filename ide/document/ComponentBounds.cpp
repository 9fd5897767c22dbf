#include "ide/document/ComponentBounds.h"

#include "iwcolor/IWControl.h"
#include "iwcolor/IWForm.h"
#include "rtl/FormParser.h"
#include "rtl/Placeholder.h"
#include "vcl/Controls.h"

namespace {

const TFormProperty* Kept(const TComponent* C, const String& Name) {
  const TKeptFormProperties* K = C->KeptFormProperties();
  if (!K) return nullptr;
  // The last statement of a name is the one that holds.
  for (auto It = K->Properties.rbegin(); It != K->Properties.rend(); ++It)
    if (SameText(It->Name(), Name)) return &*It;
  return nullptr;
}

}  // namespace

void SetKeptInteger(TComponent* C, const String& Name, Integer Value) {
  std::vector<TFormProperty>& Ps = C->KeepFormProperties().Properties;
  for (auto It = Ps.rbegin(); It != Ps.rend(); ++It)
    if (SameText(It->Name(), Name)) {
      if (It->Value.Kind == fvInteger && It->Value.Int == Value) return;
      It->Value = TFormValue();
      It->Value.Kind = fvInteger;
      It->Value.Int = Value;
      return;
    }
  TFormProperty P;
  P.Path = Name;
  P.Value.Kind = fvInteger;
  P.Value.Int = Value;
  Ps.push_back(std::move(P));
}

bool KeptInteger(const TComponent* C, const String& Name, Integer& Value) {
  const TFormProperty* P = Kept(C, Name);
  if (!P || P->Value.Kind != fvInteger || P->Value.Int < INT32_MIN || P->Value.Int > INT32_MAX)
    return false;
  Value = static_cast<Integer>(P->Value.Int);
  return true;
}

String KeptString(const TComponent* C, const String& Name) {
  const TFormProperty* P = Kept(C, Name);
  return P && P->Value.Kind == fvString ? P->Value.Text : String();
}

bool GetComponentBounds(const TComponent* C, TRect& Bounds) {
  if (const auto* W = dynamic_cast<const TIWControl*>(C)) {
    Bounds = W->BoundsRect();
    return true;
  }
  if (const auto* T = dynamic_cast<const TControl*>(C)) {
    Bounds = T->BoundsRect();
    return true;
  }
  if (!C->Is<TPlaceholder>()) return false;
  Integer L = 0, T = 0, W = 0, H = 0;
  if (!KeptInteger(C, "Left", L) || !KeptInteger(C, "Top", T) || !KeptInteger(C, "Width", W) ||
      !KeptInteger(C, "Height", H))
    return false;
  Bounds = Rect(L, T, L + std::max(0, W), T + std::max(0, H));
  return true;
}

void SetComponentBounds(TComponent* C, const TRect& B) {
  if (auto* W = dynamic_cast<TIWControl*>(C))
    return W->SetBounds(B.Left, B.Top, B.Width(), B.Height());
  if (auto* T = dynamic_cast<TControl*>(C))
    return T->SetBounds(B.Left, B.Top, B.Width(), B.Height());
  if (!C->Is<TPlaceholder>()) return;
  SetKeptInteger(C, "Left", B.Left);
  SetKeptInteger(C, "Top", B.Top);
  SetKeptInteger(C, "Width", B.Width());
  SetKeptInteger(C, "Height", B.Height());
}

bool GetPageSize(const TComponent* Root, Integer& Width, Integer& Height) {
  if (const auto* Form = dynamic_cast<const TIWWebForm*>(Root)) {
    Width = Form->GetWidth();
    Height = Form->GetHeight();
    return true;
  }
  if (!Root->Is<TPlaceholder>()) return false;
  return (KeptInteger(Root, "ClientWidth", Width) && KeptInteger(Root, "ClientHeight", Height)) ||
         (KeptInteger(Root, "Width", Width) && KeptInteger(Root, "Height", Height));
}
