/*
 * Checks the tree that offers component classes grouped by package, the filter box above it and
 * the icons of its entries. The palette is filled from the registered classes, so the tests load
 * or unload a package, call Fill and read the tree back as pairs of package and class. Choosing is
 * driven by Qt events sent to the widget, and the result is seen both in Chosen and in the calls
 * to OnChoose. The tests that load a package need PD_LIB_DIR in the environment.
 */
#include "ide/palette/ComponentPalette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "db/SQLiteDataSet.h"
#include "ide/palette/PalettePane.h"

#include "ide/packages/PackageLoader.h"

namespace {

class ComponentPalette : public ::testing::Test {
 protected:
  // The package's name above each class, as the palette groups them.
  static std::vector<std::pair<String, String>> Listed(const TComponentPalette& P) {
    // The tree has two levels: packages at the top, their classes as children. The pairs keep the
    // tree's order.
    std::vector<std::pair<String, String>> Result;
    for (int G = 0; G < P.topLevelItemCount(); ++G)
      for (int I = 0; I < P.topLevelItem(G)->childCount(); ++I)
        Result.emplace_back(P.topLevelItem(G)->text(0).toStdString(),
                            P.topLevelItem(G)->child(I)->text(0).toStdString());
    return Result;
  }
  static bool Has(const TComponentPalette& P, const String& Package, const String& Class) {
    const auto L = Listed(P);
    return std::find(L.begin(), L.end(), std::pair{Package, Class}) != L.end();
  }
};

TEST_F(ComponentPalette, GroupsTheRegisteredClassesByTheirPackage) {
  TPackageLoader Loader;
  TComponentPalette Palette;
  EXPECT_TRUE(Has(Palette, "vcldb230", "TDataSource"));
  EXPECT_TRUE(Has(Palette, "vcldb230", "TSQLiteDataSet"));
  EXPECT_FALSE(Palette.ItemOf("TORXIWWebPlanner"));

  // The tree is read again only after Fill, which the test calls after loading and again after
  // unloading.
  TPackage& Package = Loader.Load(String(std::getenv("PD_LIB_DIR")) + "/iw14orxplandedXE9upd.so");
  Palette.Fill();
  EXPECT_TRUE(Has(Palette, "iw14orxplandXE9upd", "TORXIWWebPlanner"));
  EXPECT_TRUE(Has(Palette, "iw14orxplandXE9upd", "TORXIWDBItemSource"));
  // These names must stay out of the palette even while the package is loaded.
  for (const char* Never : {"TIWWebForm", "TDataModule", "TForm", "TButton", "TField"})
    EXPECT_EQ(Palette.ItemOf(Never), nullptr) << Never;

  Loader.Unload(Package);
  Palette.Fill();
  EXPECT_EQ(Palette.ItemOf("TORXIWWebPlanner"), nullptr) << "gone with its package";
}

TEST_F(ComponentPalette, ClickOrEnterChoosesAClass) {
  TComponentPalette Palette;
  // The palette needs a size and has to be shown so that visualItemRect gives a place that can be
  // clicked.
  Palette.resize(300, 400);
  Palette.show();
  std::vector<TClass> Chosen;
  Palette.OnChoose = [&](TClass C) { Chosen.push_back(C); };

  QTreeWidgetItem* Item = Palette.ItemOf("TSQLiteDataSet");
  ASSERT_NE(Item, nullptr);
  const QPoint At = Palette.visualItemRect(Item).center();
  // visualItemRect is in the viewport's coordinates, and a Qt scroll area takes its mouse events
  // there, so the events go to the viewport and not to the palette itself.
  QMouseEvent Press(QEvent::MouseButtonPress, At, Palette.viewport()->mapToGlobal(At),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent Release(QEvent::MouseButtonRelease, At, Palette.viewport()->mapToGlobal(At),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Palette.viewport(), &Press);
  QApplication::sendEvent(Palette.viewport(), &Release);
  ASSERT_EQ(Chosen.size(), 1u);
  EXPECT_EQ(Chosen[0]->ClassName, "TSQLiteDataSet");
  EXPECT_EQ(Palette.Chosen(), Chosen[0]);
  // ClearChoice drops the choice without calling OnChoose: the Enter below brings the count to
  // two, not three.
  Palette.ClearChoice();
  EXPECT_EQ(Palette.Chosen(), nullptr);

  Palette.setCurrentItem(Palette.ItemOf("TDataSource"));
  QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&Palette, &Enter);
  ASSERT_EQ(Chosen.size(), 2u);
  EXPECT_EQ(Chosen[1]->ClassName, "TDataSource");

  Palette.setCurrentItem(Palette.topLevelItem(0));
  QApplication::sendEvent(&Palette, &Enter);
  EXPECT_EQ(Chosen.size(), 2u) << "a package's heading is no class";
}

// The classes and the packages a filter leaves shown, package by package.
std::vector<std::pair<String, String>> Shown(const TComponentPalette& P) {
  // A child's isHidden tells only of the child's own flag, so the heading's flag has to be checked
  // as well.
  std::vector<std::pair<String, String>> Result;
  for (int G = 0; G < P.topLevelItemCount(); ++G) {
    const QTreeWidgetItem* Group = P.topLevelItem(G);
    for (int I = 0; I < Group->childCount(); ++I)
      if (!Group->isHidden() && !Group->child(I)->isHidden())
        Result.emplace_back(Group->text(0).toStdString(), Group->child(I)->text(0).toStdString());
  }
  return Result;
}

// Comparisons with this list also check the order: packages by name, then classes by name within
// each. It holds only while the package is loaded.
const std::vector<std::pair<String, String>> AllClasses = {
    {"iw14orxplandXE9upd", "TORXIWDBItemSource"},
    {"iw14orxplandXE9upd", "TORXIWWebPlanner"},
    {"vcl230", "TOpenPictureDialog"},
    {"vcldb230", "TDataSource"},
    {"vcldb230", "TSQLiteDataSet"}};

// One row of the filter test. Name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct TFilterRow {
  const char* Name;
  const char* Typed;
  std::vector<std::pair<String, String>> Expected;
};

class PaletteFilter : public ::testing::TestWithParam<TFilterRow> {
 protected:
  // The package is loaded once and shared by the rows, as they only filter what is registered.
  static void SetUpTestSuite() {
    Loader = new TPackageLoader;
    Loader->Load(String(std::getenv("PD_LIB_DIR")) + "/iw14orxplandedXE9upd.so");
  }
  static void TearDownTestSuite() {
    delete Loader;
    Loader = nullptr;
  }
  static inline TPackageLoader* Loader = nullptr;
};

// Typed into the pane's box, as a user types: the palette keeps the classes
// whose names hold the text, in any letter case, and hides a package left
// with none.
TEST_P(PaletteFilter, NarrowsTheClassesByName) {
  auto* Palette = new TComponentPalette;
  TPalettePane Pane(Palette);
  Pane.show();
  QTest::keyClicks(Pane.FilterBox(), QString::fromUtf8(GetParam().Typed));
  EXPECT_EQ(Shown(*Palette), GetParam().Expected);
  // Shown cannot tell a hidden heading from a visible one whose classes are all hidden, so the
  // headings are checked on their own: one is hidden exactly when no expected pair names its
  // package.
  for (int G = 0; G < Palette->topLevelItemCount(); ++G)
    EXPECT_EQ(Palette->topLevelItem(G)->isHidden(),
              std::none_of(GetParam().Expected.begin(), GetParam().Expected.end(),
                           [&](const auto& E) {
                             return E.first == Palette->topLevelItem(G)->text(0).toStdString();
                           }))
        << Palette->topLevelItem(G)->text(0).toStdString();
  // Packages coming or going keep the filter.
  Palette->Fill();
  EXPECT_EQ(Shown(*Palette), GetParam().Expected);
  QTest::keyClick(Pane.FilterBox(), Qt::Key_Escape);
  EXPECT_TRUE(Pane.FilterBox()->text().isEmpty());
  EXPECT_EQ(Shown(*Palette), AllClasses) << "Escape shows them all again";
}

// The text may match anywhere: "sour" finds both TORXIWDBItemSource and TDataSource. The spaces
// around " dialog " would match no class name if they were not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Rows, PaletteFilter,
    ::testing::Values(
        TFilterRow{"Empty", "", AllClasses},
        TFilterRow{"OtherLetterCase", "PLANNER", {{"iw14orxplandXE9upd", "TORXIWWebPlanner"}}},
        TFilterRow{"InsideTheName",
                   "sour",
                   {{"iw14orxplandXE9upd", "TORXIWDBItemSource"}, {"vcldb230", "TDataSource"}}},
        TFilterRow{"APackageLeftEmptyGoes", "sqlite", {{"vcldb230", "TSQLiteDataSet"}}},
        TFilterRow{"SpacesAroundIgnored", " dialog ", {{"vcl230", "TOpenPictureDialog"}}},
        TFilterRow{"NothingMatches", "zzz", {}}),
    [](const auto& Info) { return String(Info.param.Name); });

// Each class has its own icon, made once: the same picture whenever it is
// asked for, classes of other initials told apart.
TEST(PaletteIcons, EachClassHasOneIconOfItsOwn) {
  TComponentPalette Palette;
  // Copies of a QIcon share their cacheKey and a newly made icon gets another, so equal keys below
  // prove that the icon was kept, not drawn again.
  const QIcon Source = Palette.IconOf("TDataSource");
  EXPECT_FALSE(Source.isNull());
  EXPECT_EQ(Palette.IconOf("TDataSource").cacheKey(), Source.cacheKey()) << "made once";
  ASSERT_NE(Palette.ItemOf("TDataSource"), nullptr);
  EXPECT_EQ(Palette.ItemOf("TDataSource")->icon(0).cacheKey(), Source.cacheKey());
  const QImage A = Source.pixmap(16).toImage(),
               B = Palette.IconOf("TSQLiteDataSet").pixmap(16).toImage();
  EXPECT_EQ(A.size(), QSize(16, 16));
  EXPECT_NE(A, B);
  // A pixel near the left edge at half height is sampled, so the colours are compared and not just
  // the pictures as a whole.
  EXPECT_NE(A.pixel(1, 8), B.pixel(1, 8)) << "a colour of each name's own";
}

// Escape drops the class chosen, and the palette tells whoever listens; the
// armed entry is marked while it is chosen, whatever is selected.
TEST_F(ComponentPalette, EscapeDisarmsAndTheArmedEntryStaysMarked) {
  TComponentPalette Palette;
  Palette.resize(300, 400);
  Palette.show();
  std::vector<TClass> Told;
  Palette.OnChoose = [&](TClass C) { Told.push_back(C); };
  QTreeWidgetItem* Item = Palette.ItemOf("TSQLiteDataSet");
  QTest::mouseClick(Palette.viewport(), Qt::LeftButton, {}, Palette.visualItemRect(Item).center());
  ASSERT_EQ(Palette.Chosen(), TSQLiteDataSet::StaticClass());
  EXPECT_TRUE(Item->font(0).bold());
  // With the selection gone, only the bold font can still mark the entry.
  Palette.clearSelection();
  EXPECT_TRUE(Item->font(0).bold()) << "marked apart from the selection";
  QTest::keyClick(&Palette, Qt::Key_Escape);
  EXPECT_EQ(Palette.Chosen(), nullptr);
  EXPECT_FALSE(Item->font(0).bold());
  // Unlike ClearChoice, Escape calls OnChoose, with a null class, so a listener must be ready for
  // null.
  EXPECT_EQ(Told, (std::vector<TClass>{TSQLiteDataSet::StaticClass(), nullptr}));
}

}  // namespace
