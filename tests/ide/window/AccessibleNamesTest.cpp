// What a screen reader finds in the designer's window and dialogs: every
// pane and field has a name and a description, and each Object Inspector
// row tells its property.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "ide/dialogs/CollectionEditor.h"
#include "ide/packages/PackagesDialog.h"
#include "ide/palette/ComponentPalette.h"
#include "ide/surface/DesignSurface.h"
#include "tests/ide/window/ExampleWindowFixture.h"

namespace {

class AccessibleNames : public TExampleWindowFixture {
 public:
  TInspectorView& Inspector() { return *Window->Inspector(); }
  // The in-place editor of Path's value, with the planner selected.
  void EditRow(const String& Path) {
    // The inspector shows the selected component's rows, so the planner is selected before the row
    // is looked up. Making the row current is what puts the editor in place. A path that is not
    // found ends this helper only; the caller goes on.
    Window->Document()->SelectComponent(Component("Planner1"));
    const int Row = Inspector().FindRow(Path);
    ASSERT_GE(Row, 0) << Path;
    Inspector().SetCurrentRow(Row);
  }
  // Shown over the window, which owns it.
  TPackagesDialog* Packages() { return new TPackagesDialog(*Loader, Window.get()); }
  TCollection* PlannerItems() {
    TComponent* Planner = Component("Planner1");
    // The property hands back a general object; the cast holds because the planner's Items is a
    // collection.
    return static_cast<TCollection*>(Planner->ClassType()->FindProperty("Items")->GetObj(Planner));
  }
};

struct TField {
  const char* Name;
  // Called inside the test, when the fixture's window exists; where needed it also opens the row
  // or dialog the field lives in.
  std::function<QWidget*(AccessibleNames&)> Find;
  const char* AccessibleName;
  // Where a combo box says what it is: its name is its value on this
  // platform, as a screen reader expects.
  bool NamedByDescription = false;
};

class AccessibleField : public AccessibleNames, public ::testing::WithParamInterface<TField> {};

// Reads what a screen reader is given, through the accessible interface rather than the widget's
// own properties, so text the interface works out itself counts too.
TEST_P(AccessibleField, HasANameAndADescription) {
  QWidget* W = GetParam().Find(*this);
  ASSERT_NE(W, nullptr);
  // Qt owns the interface, so it is not deleted here.
  QAccessibleInterface* Iface = QAccessible::queryAccessibleInterface(W);
  ASSERT_NE(Iface, nullptr);
  const QString Name = Iface->text(QAccessible::Name);
  const QString Description = Iface->text(QAccessible::Description);
  EXPECT_FALSE(Name.isEmpty());
  EXPECT_FALSE(Description.isEmpty());
  if (GetParam().NamedByDescription)
    EXPECT_TRUE(Description.startsWith(QString::fromUtf8(GetParam().AccessibleName)))
        << Description.toStdString();
  else
    EXPECT_EQ(Name.toStdString(), GetParam().AccessibleName);
}

// Finds a child of this type at whatever depth, so the type has to single out the field meant. The
// result is null when there is none, which the test's first assertion reports.
template <class W>
W* ChildOf(QWidget* Parent) {
  return Parent->findChild<W*>();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AccessibleField,
    ::testing::Values(
        TField{"Palette", [](AccessibleNames& T) { return T.Window->Palette(); },
               "Component palette"},
        TField{"Tree", [](AccessibleNames& T) { return T.Window->ComponentTree(); }, "Components"},
        TField{"Inspector", [](AccessibleNames& T) { return T.Window->Inspector(); },
               "Object Inspector"},
        TField{"Surface", [](AccessibleNames& T) { return T.Window->Surface(); }, "Design surface"},
        TField{"SurfaceArea",
               [](AccessibleNames& T) {
                 // The surface sits in the scroll area's viewport.
                 return T.Window->Surface()->parentWidget()->parentWidget();
               },
               "Form"},
        TField{"StatusBar", [](AccessibleNames& T) { return T.Window->statusBar(); }, "Status"},
        TField{"TypedValue",
               [](AccessibleNames& T) -> QWidget* {
                 T.EditRow("Left");
                 return T.Inspector().ValueEditor();
               },
               "Value of Left"},
        TField{"ValueList",
               [](AccessibleNames& T) -> QWidget* {
                 // The path leads to a property inside Header; its row is looked up without
                 // expanding Header here.
                 T.EditRow("Header.Color");
                 return T.Inspector().ValueList();
               },
               "Value of Header.Color", true},
        TField{"Ellipsis",
               [](AccessibleNames& T) -> QWidget* {
                 T.EditRow("Items");
                 return T.Inspector().EllipsisButton();
               },
               "Edit Items"},
        TField{"PackageList",
               [](AccessibleNames& T) -> QWidget* { return ChildOf<QTreeWidget>(T.Packages()); },
               "Installed packages"},
        TField{"PackageInformation",
               [](AccessibleNames& T) -> QWidget* { return ChildOf<QPlainTextEdit>(T.Packages()); },
               "Package information"},
        TField{"CollectionItems",
               [](AccessibleNames& T) -> QWidget* {
                 // The window is the editor's parent and deletes it when the test ends.
                 return ChildOf<QListView>(new TCollectionEditor(
                     *T.Window->Document(), T.PlannerItems(), "Items", T.Window.get()));
               },
               "Items of Items"}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST_F(AccessibleNames, EveryInspectorRowTellsItsProperty) {
  Window->show();
  Window->Document()->SelectComponent(Component("Planner1"));
  // Expanding Header brings in rows whose path and name differ, such as Header.Color and Color, so
  // a mix-up of the two would show.
  Inspector().SetRowExpanded(Inspector().FindRow("Header"), true);
  Settle();
  QAccessibleTableInterface* Table =
      QAccessible::queryAccessibleInterface(&Inspector())->tableInterface();
  ASSERT_NE(Table, nullptr);
  // Guards the loop: with an empty or nearly empty table its checks would pass without testing
  // much.
  ASSERT_GT(Table->rowCount(), 10);
  // Table rows need not be numbered as the model's are, so each row is matched by the path in its
  // value cell. section(' ', 2) drops the first two words: "Value of Header.Color" gives
  // "Header.Color".
  for (int R = 0; R < Table->rowCount(); ++R) {
    QAccessibleInterface* Name = Table->cellAt(R, 0);
    QAccessibleInterface* Value = Table->cellAt(R, 1);
    ASSERT_NE(Name, nullptr);
    ASSERT_NE(Value, nullptr);
    // The value cell names its row's path ("Value of Header.Color").
    const int ModelRow = Inspector().Model().FindRow(
        Value->text(QAccessible::Description).section(QLatin1Char(' '), 2).toStdString());
    ASSERT_GE(ModelRow, 0) << Value->text(QAccessible::Description).toStdString();
    const TInspectorRow& P = Inspector().Model().Row(ModelRow);
    SCOPED_TRACE(P.Path);
    EXPECT_EQ(Name->text(QAccessible::Name).toStdString(), P.Name);
    EXPECT_EQ(Value->text(QAccessible::Name).toStdString(), P.Value);
    EXPECT_TRUE(Name->text(QAccessible::Description)
                    .startsWith(QString::fromStdString("Property " + P.Path)));
    // Both directions count: the text must speak of a list where there is one and keep silent
    // where there is none.
    EXPECT_EQ(Name->text(QAccessible::Description).contains(QStringLiteral("list of values")),
              P.HasValueList());
    EXPECT_EQ(Name->text(QAccessible::Description).contains(QStringLiteral("an editor")),
              P.HasEllipsis());
  }
}

}  // namespace
