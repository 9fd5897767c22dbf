#include "ide/palette/ComponentPalette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ide/packages/PackageLoader.h"

namespace {

class ComponentPalette : public ::testing::Test {
 protected:
  // The package's name above each class, as the palette groups them.
  static std::vector<std::pair<String, String>> Listed(const TComponentPalette& P) {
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

  TPackage& Package = Loader.Load(String(std::getenv("PD_LIB_DIR")) + "/iw14orxplandedXE9upd.so");
  Palette.Fill();
  EXPECT_TRUE(Has(Palette, "iw14orxplandXE9upd", "TORXIWWebPlanner"));
  EXPECT_TRUE(Has(Palette, "iw14orxplandXE9upd", "TORXIWDBItemSource"));
  for (const char* Never : {"TIWWebForm", "TDataModule", "TForm", "TButton", "TField"})
    EXPECT_EQ(Palette.ItemOf(Never), nullptr) << Never;

  Loader.Unload(Package);
  Palette.Fill();
  EXPECT_EQ(Palette.ItemOf("TORXIWWebPlanner"), nullptr) << "gone with its package";
}

TEST_F(ComponentPalette, ClickOrEnterChoosesAClass) {
  TComponentPalette Palette;
  Palette.resize(300, 400);
  Palette.show();
  std::vector<TClass> Chosen;
  Palette.OnChoose = [&](TClass C) { Chosen.push_back(C); };

  QTreeWidgetItem* Item = Palette.ItemOf("TSQLiteDataSet");
  ASSERT_NE(Item, nullptr);
  const QPoint At = Palette.visualItemRect(Item).center();
  QMouseEvent Press(QEvent::MouseButtonPress, At, Palette.viewport()->mapToGlobal(At),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent Release(QEvent::MouseButtonRelease, At, Palette.viewport()->mapToGlobal(At),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Palette.viewport(), &Press);
  QApplication::sendEvent(Palette.viewport(), &Release);
  ASSERT_EQ(Chosen.size(), 1u);
  EXPECT_EQ(Chosen[0]->ClassName, "TSQLiteDataSet");
  EXPECT_EQ(Palette.Chosen(), Chosen[0]);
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

}  // namespace
