// The designer window's open forms, one tab each: opening a form into a tab
// or in the place of one, the views following the current tab, the tabs'
// labels, and closing.
#include <QAction>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoView>
#include <filesystem>

#include "ide/dialogs/CollectionEditor.h"
#include "ide/inspector/InspectorView.h"
#include "ide/palette/ComponentPalette.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "ide/window/FormTab.h"
#include "ide/window/Preferences.h"
#include "ide/window/RecentLabels.h"
#include "vcl/QtEntry.h"

namespace fs = std::filesystem;

namespace {

// The pane a form's surface is shown in. A scroll area scrolls to show
// whatever takes the focus inside it when the focus moves on (a tab hidden,
// Tab pressed); the surface is the whole form, so that would throw the
// user's view of it to a far corner each time.
class TSurfacePane : public QScrollArea {
 protected:
  bool focusNextPrevChild(bool Next) override { return QWidget::focusNextPrevChild(Next); }
};

}  // namespace

QTabWidget* TDesignerWindow::MakeFormTabs() {
  auto* Tabs = new QTabWidget;
  Tabs->setObjectName(QStringLiteral("FormTabs"));
  Tabs->setAccessibleName(tr("Open forms"));
  Tabs->setAccessibleDescription(
      tr("One tab per open form; Ctrl+Tab goes to the next, Ctrl+W closes the current one."));
  Tabs->setDocumentMode(true);
  Tabs->setTabsClosable(true);
  Tabs->setMovable(true);
  Tabs->tabBar()->setElideMode(Qt::ElideMiddle);
  QObject::connect(Tabs, &QTabWidget::currentChanged, this,
                   Guarded([this](int) { CurrentChanged(); }));
  QObject::connect(Tabs, &QTabWidget::tabCloseRequested, this, Guarded([this](int Index) {
                     for (const auto& T : FForms)
                       if (T->Area == FTabs->widget(Index) && MayDiscard({T.get()})) {
                         CloseTab(*T);
                         return;
                       }
                   }));
  // Ctrl+Tab and Ctrl+Shift+Tab go from form to form, as in other editors.
  auto Step = [this](int By) {
    if (FTabs->count() > 1)
      FTabs->setCurrentIndex((FTabs->currentIndex() + By + FTabs->count()) % FTabs->count());
  };
  auto* Next = new QAction(this);
  Next->setShortcuts(StandardKeys(
      QKeySequence::NextChild,
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}));
  QObject::connect(Next, &QAction::triggered, this, Guarded([Step] { Step(1); }));
  auto* Previous = new QAction(this);
  Previous->setShortcuts(StandardKeys(QKeySequence::PreviousChild,
                                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                       QKeySequence(Qt::CTRL | Qt::Key_PageUp)}));
  QObject::connect(Previous, &QAction::triggered, this, Guarded([Step] { Step(-1); }));
  addActions({Next, Previous});
  return Tabs;
}

TFormDocument* TDesignerWindow::Document() const {
  const TFormTab* Tab = Current();
  return Tab ? Tab->Document.get() : nullptr;
}

TDesignSurface* TDesignerWindow::Surface() const {
  const TFormTab* Tab = Current();
  return Tab ? Tab->Surface : nullptr;
}

TFormDocument* TDesignerWindow::DocumentAt(int Index) const {
  for (const auto& T : FForms)
    if (T->Area == FTabs->widget(Index)) return T->Document.get();
  return nullptr;
}

TDesignSurface* TDesignerWindow::SurfaceAt(int Index) const {
  for (const auto& T : FForms)
    if (T->Area == FTabs->widget(Index)) return T->Surface;
  return nullptr;
}

TDesignerWindow::TFormTab* TDesignerWindow::Current() const {
  QWidget* Page = FTabs->currentWidget();
  for (const auto& T : FForms)
    if (T->Area == Page) return T.get();
  return nullptr;
}

int TDesignerWindow::IndexOf(const TFormTab& Tab) const { return FTabs->indexOf(Tab.Area); }

std::vector<TDesignerWindow::TFormTab*> TDesignerWindow::TabsInOrder() const {
  std::vector<TFormTab*> Tabs;
  for (int I = 0; I < FTabs->count(); ++I)
    for (const auto& T : FForms)
      if (T->Area == FTabs->widget(I)) Tabs.push_back(T.get());
  return Tabs;
}

// The same file by any name: a link, a relative name, another spelling of
// the folder. A file that is gone is compared by its path made canonical.
TDesignerWindow::TFormTab* TDesignerWindow::TabOfFile(const String& FileName) const {
  std::error_code Error;
  const fs::path Wanted = fs::weakly_canonical(fs::absolute(FileName), Error);
  for (const auto& T : FForms) {
    const String& Open = T->Document->FileName();
    if (Open.empty()) continue;
    std::error_code Same;
    if (fs::equivalent(Open, FileName, Same)) return T.get();
    std::error_code Canonical;
    if (Same && fs::weakly_canonical(Open, Canonical) == Wanted) return T.get();
  }
  return nullptr;
}

// As editors do: the empty form a user made and never touched makes way for
// the first file opened after it.
TDesignerWindow::TFormTab* TDesignerWindow::Replaceable() const {
  if (FForms.size() != 1) return nullptr;
  TFormTab* Tab = FForms.front().get();
  TFormDocument& Doc = *Tab->Document;
  return Doc.FileName().empty() && !Doc.IsModified() && Doc.History().Stack().count() == 0 &&
                 Doc.GetRoot()->ComponentCount() == 0
             ? Tab
             : nullptr;
}

TDesignerWindow::TFormTab& TDesignerWindow::AddForm(std::unique_ptr<TFormDocument> Doc,
                                                    TFormTab* Into) {
  // Selected before anyone listens, so that each view starts with it.
  Doc->SelectComponent(Doc->GetRoot());
  if (Into) {
    // The views go from the old form straight to the new one, each reading
    // it once; the old form goes only when nothing shows it any more.
    Into->Recovery.reset();
    std::unique_ptr<TFormDocument> Old = std::move(Into->Document);
    Old->SetListener({});
    Into->Document = std::move(Doc);
    Listen(*Into);
    Into->Surface->SetDocument(Into->Document.get());
    if (Current() == Into) {
      CloseCollectionEditors();
      FShown = nullptr;
      CurrentChanged();
    } else {
      FTabs->setCurrentIndex(IndexOf(*Into));
    }
    Old.reset();
    UpdateTabLabels();
    return *Into;
  }
  auto Tab = std::make_unique<TFormTab>();
  Tab->Document = std::move(Doc);
  Tab->Surface = new TDesignSurface;
  Tab->Surface->OnPlacementDone = [this] { PlacementDone(); };
  ApplyGrid(*Tab->Surface);
  Tab->Area = new TSurfacePane;
  Tab->Area->setWidget(Tab->Surface);
  Tab->Area->setAccessibleName(tr("Form"));
  Tab->Area->setAccessibleDescription(tr("The design surface of the open form."));
  Tab->Area->setBackgroundRole(QPalette::Dark);
  Listen(*Tab);
  Tab->Surface->SetDocument(Tab->Document.get());
  TFormTab& Added = *Tab;
  FForms.push_back(std::move(Tab));
  FTabs->setCurrentIndex(FTabs->addTab(Added.Area, QString()));
  UpdateTabLabels();
  CurrentChanged();
  return Added;
}

void TDesignerWindow::Listen(TFormTab& Tab) {
  TFormTab* T = &Tab;
  TFormDocument::TListener L;
  L.ModifiedChanged = [this, T](bool) {
    UpdateTabLabel(*T);
    if (T->Document.get() == FShown) UpdateTitle();
    if (T->Recovery) T->Recovery->Changed();
  };
  L.Changed = [this, T](const TFormUpdate& Update) { DocumentChanged(*T, Update); };
  L.EditCollection = [this, T](TCollection* C, const String& Path) {
    if (T->Document.get() == FShown) OpenCollectionEditor(C, Path);
  };
  L.ShowMethod = [this](TPersistent*, const String& EventName) {
    statusBar()->showMessage(
        tr("Event %1 has no code to show here").arg(QString::fromStdString(EventName)), 5000);
  };
  T->Document->SetListener(std::move(L));
  if (FRecoveryStore)
    T->Recovery = std::make_unique<TRecoveryKeeper>(
        *T->Document, *FRecoveryStore, [this](const String& Message) {
          statusBar()->showMessage(QString::fromStdString(Message), 10000);
        });
}

void TDesignerWindow::CurrentChanged() {
  TFormTab* Tab = Current();
  TFormDocument* Doc = Tab ? Tab->Document.get() : nullptr;
  UpdateTitle();
  UpdateFileActions();
  if (Doc == FShown) return;
  CloseCollectionEditors();
  // The palette's choice was made for the form that was current.
  FPalette->Disarm();
  for (const auto& T : FForms)
    if (T->Surface->PlacementClass()) T->Surface->SetPlacementClass(nullptr);
  FShown = Doc;
  FEdit->Bind(Doc);
  FUndoView->setStack(Doc ? &Doc->History().Stack() : nullptr);
  FTree->SetDocument(Doc);
  FInspector->Inspect(Doc ? Doc->Selection() : std::vector<TPersistent*>{}, Doc);
  // What the status bar says of the last form's data goes with it.
  if (!FShownDataMessages.isEmpty() && statusBar()->currentMessage() == FShownDataMessages)
    statusBar()->clearMessage();
  FShownDataMessages.clear();
  ShowDataMessages(false);
}

// A form's file name, with as much of its folder as tells it from another
// open form's file of the same name.
QString TDesignerWindow::TabName(const TFormTab& Tab) const {
  const TFormDocument* Doc = Tab.Document.get();
  if (Doc->FileName().empty()) return FormName(false, Doc);
  QStringList Files;
  qsizetype Own = 0;
  for (const TFormTab* T : TabsInOrder()) {
    if (T->Document->FileName().empty()) continue;
    if (T == &Tab) Own = Files.size();
    Files << FormName(true, T->Document.get());
  }
  return RecentLabels(Files).value(Own, FormName(false, Doc));
}

void TDesignerWindow::UpdateTabLabels() {
  for (TFormTab* T : TabsInOrder()) UpdateTabLabel(*T);
}

void TDesignerWindow::UpdateTabLabel(TFormTab& Tab) {
  const int Index = IndexOf(Tab);
  if (Index < 0) return;
  const TFormDocument* Doc = Tab.Document.get();
  // An ampersand of a name is shown, not taken for a mnemonic.
  QString Label = TabName(Tab).replace('&', QStringLiteral("&&"));
  if (Doc->IsModified()) Label += QLatin1Char('*');
  FTabs->setTabText(Index, Label);
  FTabs->setTabToolTip(Index, FormName(true, Doc));
}

void TDesignerWindow::CloseTab(TFormTab& Tab) {
  if (Tab.Document.get() == FShown) {
    CloseCollectionEditors();
    FInspector->Inspect({}, nullptr);
    FTree->SetDocument(nullptr);
    FEdit->Bind(nullptr);
    FUndoView->setStack(nullptr);
    FShown = nullptr;
  }
  Tab.Recovery.reset();
  Tab.Surface->SetDocument(nullptr);
  Tab.Document->SetListener({});
  std::unique_ptr<TFormTab> Closing;
  for (auto It = FForms.begin(); It != FForms.end(); ++It)
    if (It->get() == &Tab) {
      Closing = std::move(*It);
      FForms.erase(It);
      break;
    }
  // The next tab becomes current and the views show it.
  FTabs->removeTab(FTabs->indexOf(Closing->Area));
  UpdateTabLabels();
  CurrentChanged();
  // A close asked for from inside the surface (its menu) returns into it.
  Closing->Area->deleteLater();
}

void TDesignerWindow::CloseForm() {
  if (TFormTab* Tab = Current()) CloseTab(*Tab);
}

bool TDesignerWindow::CloseCurrentForm() {
  TFormTab* Tab = Current();
  if (!Tab || !MayDiscard({Tab})) return false;
  CloseTab(*Tab);
  return true;
}
