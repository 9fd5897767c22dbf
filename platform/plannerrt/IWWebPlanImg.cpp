#include "plannerrt/IWWebPlanImg.h"

TClass TIPicture::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TIPicture, TPersistent>("TIPicture").Build();
  return &Meta;
}

void TIPicture::Assign(TPersistent* Source) {
  if (!Source || dynamic_cast<TIPicture*>(Source)) return;
  TPersistent::Assign(Source);
}
