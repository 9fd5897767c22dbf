// Loading bytes into a picture and checking how it is refused, shared by the
// picture tests.
#pragma once

#include <gtest/gtest.h>

#include "plannerrt/IWWebPlanImg.h"
#include "rtl/SysUtils.h"

// The image the bytes decode to; a failure (and a null image) when refused.
inline QImage Decoded(const std::string& Bytes) {
  TIPicture Picture;
  try {
    Picture.LoadFromBytes(Bytes, "fixture");
  } catch (const EInvalidGraphic& E) {
    ADD_FAILURE() << E.Message;
    return {};
  }
  EXPECT_EQ(Picture.Data(), Bytes);
  return Picture.Image();
}

// The reason the bytes are refused with; empty, and a failure, when loaded.
inline std::string Refusal(const std::string& Bytes) {
  TIPicture Picture;
  try {
    Picture.LoadFromBytes(Bytes, "fixture");
  } catch (const EInvalidGraphic& E) {
    return E.Message;
  }
  ADD_FAILURE() << "loaded";
  return {};
}
