// The planner's page in a real browser against the designer's drawing of the
// same form: the same fills at the same pixels outside the text, and every
// item's subject as text in the element at the item's place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "db/SQLiteDataSet.h"
#include "iwcolor/IWForm.h"
#include "plannerrt/IWWebPlanner.h"
#include "plannerrt/IWWebPlannerLayout.h"
#include "rtl/Streaming.h"
#include "tests/plannerrt/HeadlessBrowser.h"
#include "tests/plannerrt/PageDom.h"
#include "tests/plannerrt/PictureFixtures.h"

namespace {

// Keeps the order of the form's components, which the item check at the end of the page test
// relies on.
std::vector<const TORXIWWebPlanner*> PlannersOf(const TIWWebForm& Form) {
  std::vector<const TORXIWWebPlanner*> Planners;
  for (int I = 0; I < Form.ComponentCount(); ++I)
    if (auto* P = dynamic_cast<const TORXIWWebPlanner*>(Form.Components(I))) Planners.push_back(P);
  return Planners;
}

// The form as the design surface draws its page.
QImage DrawForm(const TIWWebForm& Form, Integer& LineHeight) {
  QImage Image(Form.GetWidth(), Form.GetHeight(), QImage::Format_RGB32);
  Image.fill(ColorToQRgb(ColorToRGB(Form.GetColor())));
  TCanvas Canvas;
  Canvas.SetImage(&Image);
  for (int I = 0; I < Form.ComponentCount(); ++I)
    if (auto* C = dynamic_cast<const TIWControl*>(Form.Components(I))) {
      // Every control starts with the whole form as its clip area, whatever clip the one before it
      // left on the canvas.
      Canvas.SetClipRect(Rect(0, 0, Form.GetWidth(), Form.GetHeight()));
      C->PaintDesign(&Canvas, C->BoundsRect());
    }
  // The canvas's own text height, which can differ from the page's IWLineHeight; the caller masks
  // text for both.
  LineHeight = Canvas.TextHeight("0");
  return Image;
}

// Pixels of the page, each marked or not.
class TPixelSet {
 public:
  TPixelSet(int Width, int Height) : FWidth(Width), FHeight(Height), FSet(Width * Height) {}
  // Treats the rectangle as half open, with Right and Bottom outside it, and cuts it to the page,
  // so one that lies partly or wholly outside is allowed and an empty one marks nothing.
  void Add(const TRect& R) {
    for (int Y = std::max(0, R.Top); Y < std::min(FHeight, R.Bottom); ++Y)
      for (int X = std::max(0, R.Left); X < std::min(FWidth, R.Right); ++X)
        FSet[Y * FWidth + X] = 1;
  }
  // Marks a frame one pixel wide just inside the rectangle: with Right = 308 the right edge is
  // column 307.
  void AddFrame(const TRect& R) {
    Add(Rect(R.Left, R.Top, R.Right, R.Top + 1));
    Add(Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom));
    Add(Rect(R.Left, R.Top, R.Left + 1, R.Bottom));
    Add(Rect(R.Right - 1, R.Top, R.Right, R.Bottom));
  }
  bool Has(int X, int Y) const { return FSet[Y * FWidth + X] != 0; }

 private:
  int FWidth, FHeight;
  std::vector<char> FSet;
};

// What the planner draws, in order: its stored items, then its design items.
std::vector<const TPlannerItem*> ItemsOf(const TORXIWWebPlanner& P) {
  std::vector<const TPlannerItem*> Items;
  // The cast gives both pointers the same type, which the braced list needs. Page and surface are
  // compared item by item in this order, so changing it breaks the matching of elements below.
  for (const TPlannerItems* C :
       {static_cast<const TPlannerItems*>(P.GetItems()), &P.GetDesignItems()})
    for (int I = 0; I < C->Count(); ++I) Items.push_back(C->Items(I));
  return Items;
}

TRect Inflated(const TRect& R, Integer By) {
  return Rect(R.Left - By, R.Top - By, R.Right + By, R.Bottom + By);
}

// Where either side may have written text, by the layout rules: each line
// in its cell, a pixel around it for the glyphs' edges.
void AddTextBoxes(const TORXIWWebPlanner& P, Integer LineHeight, TPixelSet& Mask) {
  // The layout depends on the line height, so each side's text positions come from a layout of
  // their own.
  const TPlannerLayout L(P, P.BoundsRect(), LineHeight);
  const TRect Clip = L.Bounds();
  auto Add = [&](const TPlannerText& T) {
    // The pixel of margin is cut back to the cell and then to the planner, so the mask hides no
    // neighbouring fill beyond the cell.
    Mask.Add(IntersectRect(IntersectRect(Inflated(T.Box(LineHeight), 1), T.Cell), Clip));
  };
  if (L.HeaderBand().Height() > 0)
    for (Integer I = 0; I < L.VisibleColumns(); ++I) Add(L.HeaderCaption(I));
  TPlannerText Caption;
  if (L.SideBar().Width() > 0)
    for (Integer I = 0; I < L.VisibleSlots(); ++I)
      if (L.SideCaption(I, Caption)) Add(Caption);
  TRect R;
  for (const TPlannerItem* Item : ItemsOf(P))
    if (L.ItemRect(*Item, R) && !Item->GetSubject().empty())
      Add(TPlannerLayout::ItemCaption(*Item, R));
}

// The fills that must match exactly: header, side bar, slots and bands,
// lines, items and the outline.
void AddFills(const TORXIWWebPlanner& P, TPixelSet& Fills) {
  const TPlannerLayout L(P, P.BoundsRect(), IWLineHeight);
  const TRect& B = L.Bounds();
  Fills.Add(L.HeaderBand());
  Fills.Add(L.SideBar());
  const TRect& Columns = L.Columns();
  for (Integer I = 0; I < L.VisibleSlots(); ++I) {
    // Over a background picture the slots are no plain fill. Their pixels then count only towards
    // the overall share of equal pixels, while lines and items on top must still match exactly.
    if (P.GetBackground()->IsEmpty()) Fills.Add(IntersectRect(L.SlotRect(I), Columns));
    Fills.Add(IntersectRect(L.SlotLine(I), Columns));
  }
  for (Integer I = 0; I < L.VisibleColumns(); ++I)
    Fills.Add(IntersectRect(L.ColumnLine(I), Columns));
  TRect R;
  for (const TPlannerItem* Item : ItemsOf(P))
    if (L.ItemRect(*Item, R)) Fills.Add(IntersectRect(R, L.Grid()));
  Fills.AddFrame(B);
}

struct TPageRow {
  const char* Name;
  // A function, so the form is built inside the running test and not while the suite is being
  // registered.
  std::function<TFormFile()> Make;
};

TFormFile ReadFormText(const String& Text) { return ReadForm(Text, "page.dfm"); }

// The example as the designer opens it, its item source reading the
// example database made in the build tree, so its rows show as items too.
TFormFile ExampleForm() {
  QFile File(QString::fromLocal8Bit(qgetenv("PD_SOURCE_DIR")) + "/examples/schedule.dfm");
  if (!File.open(QIODevice::ReadOnly)) return {};
  TFormFile F = ReadFormText(File.readAll().toStdString());
  if (F.Root)
    SetFormBaseDirectory(F.Root.get(), String(std::getenv("PD_LIB_DIR")) + "/../examples");
  return F;
}

// One item in the form file's text format, to be placed between "Items = <" and ">". Resource is
// the zero-based column, and the subject is a filler that a form may replace later.
String Item(const char* Start, const char* End, int Resource, const char* Color) {
  return String("      item\n        StartTime = '") + Start + "'\n        EndTime = '" + End +
         "'\n        Subject = 'Item'\n        Resource = " + std::to_string(Resource) +
         "\n        Color = " + Color + "\n      end\n";
}

// Two planners: one with bands and subjects and notes that try to break out
// of the page, one with a tiled background picture.
TFormFile BandsAndPictureForm() {
  TFormFile F = ReadFormText(
      "object Bands: TIWWebForm\n  Width = 620\n  Height = 300\n  Color = clWebIvory\n"
      "  Title = 'Bands & <picture>'\n"
      "  object Planner1: TORXIWWebPlanner\n    Left = 8\n    Top = 8\n    Width = 300\n"
      "    Height = 284\n    Color = clWebWhite\n    Items = <\n" +
      Item("08:30", "09:30", 0, "clWebLightYellow") + Item("09:00", "10:15", 1, "clWebPaleGreen") +
      Item("10:30", "11:00", 0, "clWebLightPink") + Item("11:15", "13:00", 1, "clWebWheat") +
      Item("12:00", "12:40", 0, "clWebLightBlue") + Item("13:10", "14:00", 0, "clWebThistle") +
      ">\n    Header.Color = clWebNavy\n    Header.FontColor = clWebWhite\n"
      "    Display.Bands.Show = True\n    Display.Bands.PrimaryColor = clWebLightCyan\n"
      "    Display.Bands.SecondaryColor = clWebLavender\n    Display.DisplayStart = 16\n"
      "    Display.DisplayEnd = 30\n    Display.ActiveStart = 17\n    Display.ActiveEnd = 28\n"
      "    SideBar.Color = clWebGainsboro\n    PositionProp.Width = 120\n"
      "    PositionProp.BorderColor = clWebDimGray\n    Positions = 2\n  end\n"
      "  object Planner2: TORXIWWebPlanner\n    Left = 316\n    Top = 8\n    Width = 296\n"
      "    Height = 284\n    Color = clWebMistyRose\n    Items = <\n" +
      Item("09:00", "10:00", 1, "clWebOrange") + Item("13:00", "15:30", 0, "clWebSkyBlue") +
      ">\n    Display.DisplayStart = 18\n    PositionProp.Width = 110\n"
      "    PositionProp.BorderColor = clWebMaroon\n    Positions = 2\n  end\nend\n");
  auto* Form = dynamic_cast<TIWWebForm*>(F.Root.get());
  if (!Form) return F;
  // Six texts for the first planner's six items; more items than texts would read past the array.
  // The fifth is given its length, as the constructor from a plain pointer would stop at the zero
  // byte: 3 + 1 + 4 = 8. In the sixth, 0xC3 lacks its continuation byte, and 0xFF and 0xFE never
  // occur in UTF-8.
  const String Hostile[] = {"<script>alert(1)</script>", "\"><img src=x onerror=alert(1)>",
                            "</style><b>bold</b>",       "it's \"quoted\" & done",
                            String("nul\0byte", 8),      "bad \xC3\x28 utf8 \xFF\xFE end"};
  auto* P1 = static_cast<TORXIWWebPlanner*>(Form->FindComponent("Planner1"));
  for (int I = 0; I < P1->GetItems()->Count(); ++I) {
    P1->GetItems()->Items(I)->SetSubject(Hostile[I]);
    // Shifted by one, so an item's notes never equal its subject and a mix-up of the two shows;
    // the last item takes the first text, as (5 + 1) % 6 is 0.
    P1->GetItems()->Items(I)->SetNotes(Hostile[(I + 1) % 6]);
  }
  // Stripes seven by five, so a tile a pixel off shows everywhere.
  std::vector<std::vector<uint32_t>> Rows;
  for (int Y = 0; Y < 5; ++Y) {
    Rows.emplace_back();
    // Row 0 gets the first colour at X = 0, 3 and 6, the second at 1 and 5 and the third at 2 and
    // 4. Each following row moves the first colour one pixel to the left.
    for (int X = 0; X < 7; ++X)
      Rows.back().push_back((X + Y) % 3 == 0 ? 0x3060C0 : X % 2 ? 0xF0E0A0 : 0x80C080);
  }
  TBitmapFixture Tile;
  Tile.Width = 7;
  Tile.Height = -5;
  Tile.Pixels = PackRows(Rows, 24);
  static_cast<TORXIWWebPlanner*>(Form->FindComponent("Planner2"))
      ->GetBackground()
      ->LoadFromBytes(WriteBitmap(Tile), "tile.bmp");
  return F;
}

// Positions = 3 gives columns 0 to 2, so the item with Resource 3 gets neither a fill nor an
// element on the page.
TFormFile HiddenHeaderAndSideBarForm() {
  return ReadFormText(
      "object Plain: TIWWebForm\n  Width = 380\n  Height = 260\n  Color = clWebBeige\n"
      "  object Planner1: TORXIWWebPlanner\n    Left = 10\n    Top = 12\n    Width = 360\n"
      "    Height = 236\n    Color = clWebAliceBlue\n    Items = <\n" +
      Item("07:00", "09:10", 0, "clWebCoral") +        // starts above the grid
      Item("09:00", "09:20", 1, "clWebGold") +         // shorter than a line
      Item("11:00", "18:00", 2, "clWebYellowGreen") +  // runs past the grid
      Item("10:00", "11:00", 3, "clWebCrimson") +      // no such column
      ">\n    Header.Visible = False\n    SideBar.Visible = False\n"
      "    Display.DisplayStart = 16\n    Display.DisplayEnd = 40\n"
      "    Display.ActiveColor = clWebHoneydew\n    Display.InactiveColor = clWebSilver\n"
      "    PositionProp.Width = 100\n    PositionProp.BorderColor = clWebTeal\n"
      "    Positions = 3\n  end\nend\n");
}

class PageInBrowser : public ::testing::TestWithParam<TPageRow> {
 protected:
  // Keeps both pictures beside the test for whoever looks into a failure.
  void Keep(const QImage& Surface, const QImage& Browser) const {
    const QString Stem = QDir::current().filePath(QString("page-%1-").arg(GetParam().Name));
    Surface.save(Stem + "surface.png");
    Browser.save(Stem + "browser.png");
    ADD_FAILURE() << "pictures kept as " << Stem.toStdString() << "{surface,browser}.png";
  }
};

TEST_P(PageInBrowser, ShowsWhatTheSurfaceDraws) {
  const QString Browser = FindBrowser();
  // The page tests need the browser wherever they run; scripts/deps installs it.
  ASSERT_FALSE(Browser.isEmpty()) << "chromium is not installed (scripts/deps installs it)";
  TFormFile File = GetParam().Make();
  auto* Form = dynamic_cast<TIWWebForm*>(File.Root.get());
  ASSERT_NE(Form, nullptr);
  const auto Planners = PlannersOf(*Form);
  ASSERT_FALSE(Planners.empty());
  for (const TORXIWWebPlanner* P : Planners)
    EXPECT_EQ(P->GetDesignMessages(), std::vector<String>{}) << P->GetName();

  QTemporaryDir Scratch;
  ASSERT_TRUE(Scratch.isValid());
  const QString PageFile = Scratch.filePath("page.html");
  {
    // The inner block closes the file, and so flushes it, before the browser opens it.
    QFile Out(PageFile);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    const String Page = Form->RenderHTML();
    ASSERT_EQ(Out.write(Page.data(), static_cast<qint64>(Page.size())),
              static_cast<qint64>(Page.size()));
  }
  // The window has the form's size, so a screenshot pixel and a surface pixel with the same
  // coordinates belong together.
  const TBrowserView View = ViewInBrowser(Browser, PageFile, Form->GetWidth(), Form->GetHeight());
  ASSERT_TRUE(View.Error.isEmpty()) << View.Error.toStdString();

  Integer SurfaceLine = 0;
  const QImage Surface = DrawForm(*Form, SurfaceLine);
  ASSERT_EQ(View.Screenshot.size(), Surface.size());

  const int W = Surface.width(), H = Surface.height();
  TPixelSet Mask(W, H), Fills(W, H);
  for (const TORXIWWebPlanner* P : Planners) {
    // Each side writes its text with its own line height, so both sets of boxes are left out.
    AddTextBoxes(*P, SurfaceLine, Mask);
    AddTextBoxes(*P, IWLineHeight, Mask);
    AddFills(*P, Fills);
  }
  int Compared = 0, Equal = 0, FillsDiffering = 0;
  String FirstDifference;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      if (Mask.Has(X, Y)) continue;
      ++Compared;
      const QRgb S = Surface.pixel(X, Y) & 0xFFFFFF, B = View.Screenshot.pixel(X, Y) & 0xFFFFFF;
      // A masked pixel never gets here. Of the rest, a differing one counts as an error if it
      // belongs to a fill; any other difference only lowers the share checked below.
      if (S == B) {
        ++Equal;
      } else if (Fills.Has(X, Y) && FillsDiffering++ == 0) {
        // The condition counts each differing fill pixel, but its second half lets just the first
        // one in here.
        FirstDifference = std::to_string(X) + ", " + std::to_string(Y) + ": surface " +
                          IntToHex(static_cast<Integer>(S), 6) + ", browser " +
                          IntToHex(static_cast<Integer>(B), 6);
      }
    }
  EXPECT_EQ(FillsDiffering, 0) << "first at " << FirstDifference;
  // Half a percent may differ outside the fills: on a form of 620 by 300 without any mask that
  // would be 930 of 186000 pixels.
  EXPECT_GE(Equal, Compared * 0.995) << Equal << " of " << Compared << " pixels equal";
  if (HasFailure()) Keep(Surface, View.Screenshot);

  // What the browser read: only the page's own kinds of element, and each
  // drawn item as one element at its place holding its subject as text.
  const TPageDom Dom = ReadPageDom(View.Dom);
  // The sets must be equal, so a subject that broke out of its text would show up as an extra
  // script, img or b.
  EXPECT_EQ(Dom.Tags,
            (std::set<std::string>{"html", "head", "meta", "title", "style", "body", "div"}));
  std::vector<const TDomBox*> Items;
  for (const TDomBox& Box : Dom.Boxes)
    if (Box.Class == "item") Items.push_back(&Box);
  // Runs on across the planners, because the page's item elements form a single list in document
  // order.
  size_t Next = 0;
  for (const TORXIWWebPlanner* P : Planners) {
    const TPlannerLayout L(*P, P->BoundsRect(), IWLineHeight);
    TRect R;
    const auto PlannerItems = ItemsOf(*P);
    for (size_t I = 0; I < PlannerItems.size(); ++I) {
      const TPlannerItem& Item = *PlannerItems[I];
      // An item that isn't drawn takes no element, so Next stays put; the check after the loops
      // then finds elements that nothing accounts for.
      if (!L.ItemRect(Item, R)) continue;
      ASSERT_LT(Next, Items.size()) << P->GetName() << " item " << I << " is missing";
      const TDomBox& Box = *Items[Next++];
      EXPECT_EQ(Box.Bounds, R) << P->GetName() << " item " << I;
      // Compared with HTMLSafeText's result, since some subjects hold a zero byte or broken UTF-8
      // that cannot come back from a browser as it was.
      EXPECT_EQ(Box.Text, HTMLSafeText(Item.GetSubject())) << P->GetName() << " item " << I;
      EXPECT_EQ(Box.Title, HTMLSafeText(Item.GetNotes())) << P->GetName() << " item " << I;
    }
  }
  EXPECT_EQ(Next, Items.size()) << "items the surface does not draw are not on the page";
}

INSTANTIATE_TEST_SUITE_P(Forms, PageInBrowser,
                         ::testing::Values(TPageRow{"Example", ExampleForm},
                                           TPageRow{"BandsAndPicture", BandsAndPictureForm},
                                           TPageRow{"HiddenHeaderAndSideBar",
                                                    HiddenHeaderAndSideBarForm}),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
