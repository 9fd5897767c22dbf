// The host's texts go through its translations: with a pseudo-translation
// installed (every text of the host marked), no text of the window, its
// menus or its dialogs comes out unmarked. A text without a letter ("...")
// has nothing to translate, and Qt's own (a dialog box's standard buttons)
// come from Qt's translations.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "ide/app/RecoveryOffer.h"
#include "ide/app/Translations.h"
#include "ide/dialogs/CollectionEditor.h"
#include "ide/document/ComponentBounds.h"
#include "ide/document/RecoveryStore.h"
#include "ide/packages/PackagesDialog.h"
#include "ide/surface/DesignSurface.h"
#include "tests/ide/window/ExampleWindowFixture.h"
#include "tests/support/ThrowMessage.h"

namespace {

const QString Mark = QStringLiteral("\u27e6");

// The texts a user reads, each with where it was found.
class TTexts {
 public:
  void Add(const QString& Where, const QString& Text) {
    const bool HasLetter =
        std::any_of(Text.begin(), Text.end(), [](QChar C) { return C.isLetter(); });
    if (HasLetter && !Text.contains(Mark)) Unmarked.push_back((Where + ": " + Text).toStdString());
    if (HasLetter) ++Seen;
  }
  void AddAccessible(const QString& Where, QObject* Object) {
    if (QAccessibleInterface* Iface = QAccessible::queryAccessibleInterface(Object)) {
      Add(Where + " name", Iface->text(QAccessible::Name));
      Add(Where + " description", Iface->text(QAccessible::Description));
    }
  }
  void AddMenu(const QString& Where, QMenu* Menu, const QMenu* Skipped) {
    Add(Where, Menu->title());
    if (Menu == Skipped) return;
    for (QAction* A : Menu->actions()) {
      if (A->isSeparator()) continue;
      if (A->menu())
        AddMenu(Where + " > " + A->text(), A->menu(), Skipped);
      else
        Add(Where + " > action", A->text());
    }
  }
  // A window or dialog: its title, its buttons and labels, its trees'
  // headers and what its widgets tell assistive technology.
  void AddWindow(const QString& Where, QWidget* Window) {
    Add(Where + " title", Window->windowTitle().remove(QStringLiteral("[*]")));
    for (QWidget* W : Window->findChildren<QWidget*>()) {
      const QString Name = Where + " " + W->metaObject()->className();
      // Qt's own parts of a widget, named by Qt's translations.
      if (Name.endsWith(QStringLiteral("QDockWidgetTitleButton"))) continue;
      if (qobject_cast<QTabBar*>(W->parentWidget())) continue;  // its close and scroll buttons
      if (auto* B = qobject_cast<QAbstractButton*>(W)) {
        auto* Box = qobject_cast<QDialogButtonBox*>(B->parentWidget());
        if (!Box || Box->standardButton(B) == QDialogButtonBox::NoButton) Add(Name, B->text());
      }
      if (auto* L = qobject_cast<QLabel*>(W)) Add(Name, L->text());
      if (auto* T = qobject_cast<QTreeWidget*>(W))
        for (int C = 0; C < T->columnCount(); ++C) Add(Name + " header", T->headerItem()->text(C));
      if (!W->accessibleName().isEmpty()) Add(Name + " name", W->accessibleName());
      if (!W->accessibleDescription().isEmpty())
        Add(Name + " description", W->accessibleDescription());
      if (!W->toolTip().isEmpty()) Add(Name + " tool tip", W->toolTip());
    }
  }

  std::vector<std::string> Unmarked;
  int Seen = 0;
};

class PseudoTranslation : public TExampleWindowFixture {
 public:
  void SetUp() override {
    // Installed before the window is made, as the designer does at start.
    Translations = std::make_unique<TTranslations>(QLocale(QLocale::Esperanto),
                                                   QStringLiteral(PD_PSEUDO_TRANSLATIONS));
    ASSERT_TRUE(Translations->Translated());
    TExampleWindowFixture::SetUp();
  }
  void TearDown() override {
    TExampleWindowFixture::TearDown();
    Translations.reset();
  }
  std::unique_ptr<TTranslations> Translations;
};

TEST_F(PseudoTranslation, NoTextOfTheWindowItsMenusOrItsDialogsIsLeftUntranslated) {
  TTexts Texts;
  Window->show();
  Texts.AddWindow(QStringLiteral("window"), Window.get());
  Texts.AddAccessible(QStringLiteral("design surface"), Window->Surface());
  for (QAction* A : Window->menuBar()->actions())
    if (A->menu()) Texts.AddMenu(A->text(), A->menu(), Window->RecentMenu());

  // The Object Inspector's rows and in-place editors, on the planner.
  Window->Document()->SelectComponent(Component("Planner1"));
  Window->Inspector()->SetCurrentRow(Window->Inspector()->FindRow("Items"));
  Texts.AddWindow(QStringLiteral("inspector"), Window->Inspector());
  Texts.Add(QStringLiteral("inspector row"),
            Window->Inspector()->currentItem()->data(0, Qt::AccessibleDescriptionRole).toString());

  auto* Packages = new TPackagesDialog(*Loader, Window.get());
  Texts.AddWindow(QStringLiteral("packages dialog"), Packages);
  TComponent* Planner = Component("Planner1");
  auto* Items =
      static_cast<TCollection*>(Planner->ClassType()->FindProperty("Items")->GetObj(Planner));
  auto* Editor = new TCollectionEditor(*Window->Document(), Items, "Items", Window.get());
  Texts.AddWindow(QStringLiteral("collection editor"), Editor);

  // The offer of changes a designer that ended left unsaved, answered Later.
  const String State = Dir.filePath(QStringLiteral("state")).toStdString();
  { TRecoveryStore(State, "1").Write(File.string(), "object Ended: TDataModule\nend\n"); }
  TRecoveryStore Store(State, "2");
  bool Offered = false;
  QTimer::singleShot(0, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    Offered = true;
    Texts.AddWindow(QStringLiteral("recovery offer"), Box);
    for (QAbstractButton* B : Box->buttons())
      if (Box->buttonRole(B) == QMessageBox::RejectRole) B->click();
  });
  EXPECT_FALSE(OfferRecovery(*Window, Store));
  EXPECT_TRUE(Offered);

  // What the document says is the host's too, each part of it: the name of
  // a change, which the Edit menu shows, and an error made of a sentence, the
  // kind of file and the reason.
  const String Marked = Mark.toStdString();
  TRect Bounds;
  ASSERT_TRUE(GetComponentBounds(Planner, Bounds));
  Window->Document()->SetControlBounds(
      {{Planner, Rect(Bounds.Left + 8, Bounds.Top, Bounds.Right + 8, Bounds.Bottom)}});
  EXPECT_EQ(Window->Document()->History().Stack().undoText().toStdString(), Marked + "Move");
  std::vector<std::string> Undo;
  for (QAction* M : Window->menuBar()->actions())
    if (M->menu())
      for (QAction* A : M->menu()->actions())
        if (QString(A->text()).remove(Mark).startsWith(QStringLiteral("&Undo ")))
          Undo.push_back(A->text().toStdString());
  EXPECT_EQ(Undo, std::vector<std::string>{Marked + "&Undo " + Marked + "Move"});
  const String Folder = Dir.path().toStdString();
  EXPECT_THROW_MSG(
      TFormDocument::Open(Folder), EFOpenError,
      Marked + "Cannot open " + Marked + "form file " + Folder + ": " + Marked + "it is a folder");

  // The question before unsaved changes are dropped, from inside its loop.
  ASSERT_TRUE(
      Window->Inspector()->CommitValue(Window->Inspector()->Model().FindRow("Positions"), "2"));
  bool Asked = false;
  QTimer::singleShot(0, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    Asked = true;
    Texts.AddWindow(QStringLiteral("save prompt"), Box);
    Box->reject();
  });
  EXPECT_FALSE(Window->close());
  EXPECT_TRUE(Asked);
  // What the title says of a modified form is the host's too.
  Texts.Add(QStringLiteral("modified title"), Window->windowTitle());

  EXPECT_GT(Texts.Seen, 40) << "the texts were found";
  EXPECT_TRUE(Texts.Unmarked.empty()) << ::testing::PrintToString(Texts.Unmarked);
}

// The translations the designer is built with are where it looks for them,
// found by the locale's language; a language without one keeps the texts as
// they are written.
TEST(Translations, AreFoundByTheLocalesLanguage) {
  {
    const TTranslations German(QLocale(QLocale::German, QLocale::Austria), TranslationsFolder());
    EXPECT_TRUE(German.Translated());
    EXPECT_EQ(TDesignerWindow::tr("&File"), QStringLiteral("&Datei"));
  }
  EXPECT_EQ(TDesignerWindow::tr("&File"), QStringLiteral("&File")) << "taken back with it";
  const TTranslations Welsh(QLocale(QLocale::Welsh), TranslationsFolder());
  EXPECT_FALSE(Welsh.Translated());
  EXPECT_EQ(TInspectorView::tr("Object Inspector"), QStringLiteral("Object Inspector"));
}

}  // namespace
