/*
 * Renders a web form with one planner on it to HTML and checks the text of the page. The picture
 * cases load bytes into the planner's background and look for the same bytes in a base64 data URL.
 * The markup case gives items texts full of tags and quotes and compares each tag of the page with
 * a fixed pattern. In both, the planner gets onto the page through the form passed to its
 * constructor.
 */
#include "plannerrt/IWWebPlannerHTML.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <regex>

#include "iwcolor/IWForm.h"
#include "plannerrt/IWWebPlanner.h"
#include "tests/plannerrt/PictureFixtures.h"

namespace {

struct TPictureRow {
  const char* Name;
  std::string (*Make)();
  const char* MediaType;
};

std::string Bitmap() {
  TBitmapFixture F;
  F.Width = 2;
  F.Height = 1;
  F.Pixels = PackRows({{0x102030, 0x405060}}, 24);
  return WriteBitmap(F);
}

std::string Gif() {
  TGifFixture F;
  F.Width = F.Height = 2;
  F.GlobalTable = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
  TGifFrame Frame;
  Frame.Width = Frame.Height = 2;
  Frame.Indexes = {0, 1, 1, 0};
  F.Frames.push_back(Frame);
  return WriteGif(F);
}

std::string Jpeg() {
  QImage Image(8, 8, QImage::Format_RGB32);
  Image.fill(qRgb(40, 120, 200));
  return WriteJpeg(Image, 6);
}

class PlannerPagePicture : public ::testing::TestWithParam<TPictureRow> {};

TEST_P(PlannerPagePicture, IsEmbeddedInItsStoredFormat) {
  TIWWebForm Form(nullptr);
  auto* Planner = new TORXIWWebPlanner(&Form);
  // Bytes after the image are kept with it, and so go with it.
  const std::string Bytes = GetParam().Make() + "trailing";
  Planner->GetBackground()->LoadFromBytes(Bytes, "picture");
  const String Page = Form.RenderHTML();
  const QByteArray Base64 = QByteArray::fromStdString(Bytes).toBase64();
  // The expected URL covers the whole byte string with its tail, so a picture that was encoded
  // anew or cut at its end would not match.
  const String URL =
      String("url(\"data:") + GetParam().MediaType + ";base64," + Base64.toStdString() + "\")";
  EXPECT_NE(Page.find(URL), String::npos);
  size_t Count = 0;
  // Stepping one past each hit is what ends the loop; without it find would return the same place
  // forever.
  for (size_t At = 0; (At = Page.find("url(", At)) != String::npos; ++At) ++Count;
  EXPECT_EQ(Count, 1u) << "the background is the page's one picture";
}

INSTANTIATE_TEST_SUITE_P(Formats, PlannerPagePicture,
                         ::testing::Values(TPictureRow{"Bitmap", Bitmap, "image/bmp"},
                                           TPictureRow{"Gif", Gif, "image/gif"},
                                           TPictureRow{"Jpeg", Jpeg, "image/jpeg"}),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(PlannerPage, WritesOnlyItsOwnMarkupWhateverTheTexts) {
  TIWWebForm Form(nullptr);
  Form.SetTitle("<script>alert(1)</script>");
  auto* Planner = new TORXIWWebPlanner(&Form);
  Planner->SetName("Planner1");
  // The length 3 keeps the zero byte inside the fifth text, which a plain literal would cut to
  // "a". The last text is not valid UTF-8: C3 needs a continuation byte after it, and 28 is none.
  const String Hostile[] = {"<script>alert(1)</script>",
                            "\"><img src=x onerror=alert(1)>",
                            "</style><style>*{color:red}",
                            "'single' \"double\"",
                            String("a\0b", 3),
                            "\xC3\x28\xFF</div>"};
  for (const String& S : Hostile) {
    TPlannerItem* Item = Planner->GetItems()->Add();
    Item->SetStartTime("00:30");
    Item->SetEndTime("01:30");
    Item->SetSubject(S);
    Item->SetNotes(S);
  }
  const String Page = Form.RenderHTML();
  // Every tag is one the page writer makes, with the attributes it gives.
  const std::regex Tag("<[^>]*>");
  // regex_match has to cover the whole tag, and the attribute values admit neither quotes nor
  // angle brackets, so a text that ended its title early would leave a tag that does not fit.
  const std::regex Ours(
      "<(!DOCTYPE html|html|/html|head|/head|meta charset=\"utf-8\"|meta "
      "http-equiv=\"Content-Security-Policy\" content=\"[^\"<>]*\"|title|/title|style|/style|body|"
      "/body|/div|div id=\"[A-Za-z0-9_-]+\"( class=\"[a-z]+\")?( title=\"[^\"<>]*\")?)>");
  int Items = 0;
  for (std::sregex_iterator It(Page.begin(), Page.end(), Tag), End; It != End; ++It) {
    EXPECT_TRUE(std::regex_match(It->str(), Ours)) << It->str();
    Items += It->str().find("class=\"item\"") != String::npos;
  }
  EXPECT_EQ(Items, 6);
  EXPECT_EQ(Page.find('\0'), String::npos);
  // The search starts one past the tag's own bracket, so the next one found has to open the
  // closing tag.
  const size_t Style = Page.find("<style>");
  EXPECT_EQ(Page.find('<', Style + 1), Page.find("</style>")) << "nothing else inside the style";
}

}  // namespace
