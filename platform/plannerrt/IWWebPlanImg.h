// The planner's picture.
#pragma once

#include "rtl/Classes.h"

class TIPicture : public TPersistent {
 public:
  TIPicture() = default;
  static TClass StaticClass();
  TClass ClassType() const override { return StaticClass(); }

  // True when the picture holds no image.
  virtual bool IsEmpty() const { return true; }
  // Copies another picture; a null source clears this one.
  void Assign(TPersistent* Source) override;
};
