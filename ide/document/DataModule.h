// The root of the designer's form files: a container for non-visual
// components (planners, item sources, data sources, data sets), which is all
// a web planner's form needs at design time.
#pragma once

#include "rtl/Classes.h"

class TDataModule : public TComponent {
 public:
  explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
  RTL_CLASS_METADATA()
};
