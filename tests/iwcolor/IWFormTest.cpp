/*
 * Streams web forms to and from text and checks which sizes forms and controls refuse. A form
 * rejects zero as well as negative sizes, in code and while being read.
 */
#include "iwcolor/IWForm.h"

#include <gtest/gtest.h>

#include <memory>

#include "iwcolor/IWControl.h"
#include "rtl/Streaming.h"

namespace {

TEST(IWWebForm, ReadsAndWritesItsPageProperties) {
  const String Text =
      "object Page: TIWWebForm\n"
      "  Width = 800\n"
      "  Height = 600\n"
      "  Color = clWebLinen\n"
      "  Title = 'Bookings'\n"
      "end\n";
  std::unique_ptr<TComponent> Root(ReadComponent(Text, nullptr, "page.dfm"));
  auto* Form = dynamic_cast<TIWWebForm*>(Root.get());
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Form->GetWidth(), 800);
  EXPECT_EQ(Form->GetTitle(), "Bookings");
  EXPECT_EQ(WriteComponent(Form), Text);
  // Properties at their defaults are left out, and without a name the object line holds just the
  // class.
  EXPECT_EQ(WriteComponent(std::make_unique<TIWWebForm>(nullptr).get()), "object TIWWebForm\nend\n")
      << "a new page is at its defaults";
}

TEST(IWWebForm, RefusesAnEmptyPage) {
  TIWWebForm Form(nullptr);
  EXPECT_THROW(Form.SetWidth(0), EInvalidOperation);
  EXPECT_THROW(Form.SetHeight(-5), EInvalidOperation);
  EXPECT_EQ(Form.GetWidth(), 640);
  // The same refusal reaches the caller as a read error when the value comes from a file.
  EXPECT_THROW(ReadComponent("object P: TIWWebForm\n  Height = 0\nend\n", nullptr, "p.dfm"),
               EReadError);
}

TEST(IWControl, NegativeSizeLeavesTheBoundsAsTheyWere) {
  TIWControl Control(nullptr);
  Control.SetBounds(8, 16, 120, 40);
  EXPECT_THROW(Control.SetWidth(-1), EInvalidOperation);
  EXPECT_THROW(Control.SetBounds(0, 0, 10, -10), EInvalidOperation);
  // Rect takes edges, not sizes: 8 + 120 = 128 and 16 + 40 = 56. The second refused call must not
  // have moved the corner to 0, 0 either.
  EXPECT_EQ(Control.BoundsRect(), Rect(8, 16, 128, 56));
}

}  // namespace
