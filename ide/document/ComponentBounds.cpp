#include "ide/document/ComponentBounds.h"

#include <algorithm>

#include "iwcolor/IWControl.h"
#include "iwcolor/IWForm.h"
#include "rtl/KeptProperties.h"
#include "rtl/Placeholder.h"
#include "vcl/Controls.h"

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
  // An aligned one goes back where its parent's alignment puts it, as a
  // control of its class would.
  if (auto* Parent = dynamic_cast<TWinControl*>(C->GetParentComponent())) Parent->AlignControls();
}

bool GetPageSize(const TComponent* Root, Integer& Width, Integer& Height) {
  if (const auto* Form = dynamic_cast<const TIWWebForm*>(Root)) {
    Width = Form->GetWidth();
    Height = Form->GetHeight();
    return true;
  }
  if (!Root->Is<TPlaceholder>()) return false;
  if ((KeptInteger(Root, "ClientWidth", Width) && KeptInteger(Root, "ClientHeight", Height)) ||
      (KeptInteger(Root, "Width", Width) && KeptInteger(Root, "Height", Height)))
    return true;
  // A form whose file states no size (its application gives it one of its
  // own) that shows it is a window, with a caption or controls of its own,
  // gets a default size that holds its controls.
  bool Window = !KeptString(Root, "Caption").empty();
  Width = DefaultPageWidth;
  Height = DefaultPageHeight;
  // Controls stand inside those holding them, so the form's own reach
  // furthest.
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (TRect B; GetComponentBounds(Root->Components(I), B)) {
      Window = true;
      Width = std::max(Width, B.Right);
      Height = std::max(Height, B.Bottom);
    }
  return Window;
}
