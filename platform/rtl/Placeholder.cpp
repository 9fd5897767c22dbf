#include "rtl/Placeholder.h"

#include <algorithm>

TClass TPlaceholder::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TPlaceholder, TComponent>("TPlaceholder").Build();
  return &Meta;
}

TPlaceholder::TPlaceholder(TComponent* AOwner) : TComponent(AOwner) {}

TPlaceholder::~TPlaceholder() = default;

// The parent and the children are owned by the form's root, which tells its
// components of every removal, so no free-notification link is needed (with
// thousands of placeholders in one parent those links would cost a scan each).
void TPlaceholder::SetParentComponent(TComponent* AParent) { FParent = AParent; }

void TPlaceholder::GetChildren(const std::function<void(TComponent*)>& Proc,
                               TComponent* Root) const {
  for (TComponent* C : FChildren)
    if (C->Owner() == Root) Proc(C);
}

void TPlaceholder::AddStoredChild(TComponent* Child) { FChildren.push_back(Child); }

void TPlaceholder::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove) {
    if (AComponent == FParent) FParent = nullptr;
    // From the back: components go newest first.
    auto It = std::find(FChildren.rbegin(), FChildren.rend(), AComponent);
    if (It != FChildren.rend()) FChildren.erase(std::next(It).base());
  }
  TComponent::Notification(AComponent, Operation);
}
