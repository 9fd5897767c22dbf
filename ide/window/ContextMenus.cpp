#include "ide/window/ContextMenus.h"

#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMenu>

#include "ide/inspector/InspectorView.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/ArrangeActions.h"
#include "ide/window/DesignerWindow.h"
#include "vcl/QtEntry.h"

namespace {

// Where C shows on the surface, in its widget's coordinates: its control,
// its icon's cell in the tray, or the page for the form.
QRect ShownRect(const TDesignSurface& Surface, const TComponent* C) {
  const TSurfaceLayout& L = Surface.Layout();
  TRect R = L.ControlRect(C);
  if (R.Width() <= 0 && R.Height() <= 0) R = L.IconCell(C);
  if (R.Width() <= 0 && R.Height() <= 0 && C == L.Root()) R = L.PageRect();
  return Surface.ToScreen(R);
}

}  // namespace

TContextMenus::TContextMenus(TDesignerWindow& Window, const TEditActions& Edit,
                             TArrangeActions& Arrange, TEditActions::TRun Run)
    : QObject(&Window), FWindow(Window), FEdit(Edit), FArrange(Arrange), FRun(std::move(Run)) {
  // A context menu event that no pane takes travels up to the window, where
  // this sees it, whichever surface or tree shows the form now.
  Window.installEventFilter(this);
  auto* Keys = new QAction(this);
  Keys->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
  Window.addAction(Keys);
  connect(Keys, &QAction::triggered, this, Guarded([this] {
            QWidget* Focus = QApplication::focusWidget();
            if (PaneOf(Focus) != pnNone) return OpenAtSelection();
            // Anything else with the focus (a field of the inspector) gets
            // its own menu, as the key would have given it.
            if (!Focus) return;
            const QPoint At = Focus->rect().center();
            QContextMenuEvent E(QContextMenuEvent::Keyboard, At, Focus->mapToGlobal(At));
            QApplication::sendEvent(Focus, &E);
          }));
}

TContextMenus::TPane TContextMenus::PaneOf(const QWidget* Widget) const {
  for (const QWidget* W = Widget; W; W = W->parentWidget()) {
    if (W == FWindow.Surface()) return pnSurface;
    if (W == FWindow.ComponentTree()) return pnTree;
  }
  return pnNone;
}

bool TContextMenus::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != &FWindow || Event->type() != QEvent::ContextMenu) return false;
  auto* E = static_cast<QContextMenuEvent*>(Event);
  bool Taken = false;
  GuardQtEntry([&] {
    if (E->reason() != QContextMenuEvent::Mouse) {
      if (PaneOf(QApplication::focusWidget()) == pnNone) return;
      OpenAtSelection();
      Taken = true;
      return;
    }
    QWidget* Under = FWindow.childAt(FWindow.mapFromGlobal(E->globalPos()));
    const TPane Pane = PaneOf(Under);
    if (Pane == pnNone) return;
    TFormDocument* Doc = FWindow.Document();
    TDesignSurface* Surface = FWindow.Surface();
    // The tree selects what is clicked by itself, as list views do.
    if (Doc && Pane == pnSurface)
      if (TComponent* Hit = Surface->Layout().HitTest(
              Surface->ToLayout(Surface->mapFromGlobal(E->globalPos())))) {
        const auto& Sel = Doc->Selection();
        if (std::find(Sel.begin(), Sel.end(), Hit) == Sel.end()) Doc->SelectComponent(Hit);
      }
    Open(E->globalPos());
    Taken = true;
  });
  if (Taken) E->accept();
  return Taken;
}

// Where the menu opens from the keyboard: on the first selected component
// as the pane with the focus shows it.
void TContextMenus::OpenAtSelection() {
  TFormDocument* Doc = FWindow.Document();
  if (!Doc) return;
  QWidget* Pane = nullptr;
  QRect Rect;
  if (PaneOf(QApplication::focusWidget()) == pnTree) {
    TComponentTree* Tree = FWindow.ComponentTree();
    Pane = Tree->viewport();
    if (const QModelIndex Row = Tree->currentIndex(); Row.isValid()) Rect = Tree->visualRect(Row);
  } else {
    TDesignSurface* Surface = FWindow.Surface();
    Pane = Surface;
    const auto& Sel = Doc->Selection();
    const auto* First = Sel.empty() ? nullptr : dynamic_cast<const TComponent*>(Sel.front());
    Rect = ShownRect(*Surface, First ? First : Doc->GetRoot());
  }
  const QRect Shown = Pane->visibleRegion().boundingRect();
  Rect = Rect.intersected(Shown);
  const QPoint At = Rect.isEmpty() ? Shown.topLeft() : Rect.topLeft() + QPoint(4, 4);
  Open(Pane->mapToGlobal(At));
}

void TContextMenus::Open(const QPoint& Global) {
  TFormDocument* Doc = FWindow.Document();
  if (!Doc) return;
  delete FMenu;
  FMenu = new QMenu(&FWindow);
  FMenu->setObjectName(QStringLiteral("ComponentContextMenu"));
  FMenu->setAttribute(Qt::WA_DeleteOnClose);
  const std::vector<TComponent*> Selected = Doc->SelectedComponents();
  TComponent* One = Selected.size() == 1 && Doc->Selection().size() == 1 ? Selected[0] : nullptr;
  // The component's own entries find it again by name when chosen, in the
  // form shown then, so a menu outliving its form does nothing.
  auto Own = [this, Doc, Name = One ? One->GetName() : String()](
                 const QString& What, std::function<void(TFormDocument&, TComponent*)> Fn) {
    return Guarded([this, Doc, Name, What, Fn = std::move(Fn)] {
      if (FWindow.Document() != Doc) return;
      if (TComponent* C = Doc->GetComponent(Name)) FRun(What, [&] { Fn(*Doc, C); });
    });
  };
  const std::vector<String> Verbs = One ? Doc->ComponentVerbs(One) : std::vector<String>();
  for (size_t I = 0; I < Verbs.size(); ++I) {
    const QString Text = QString::fromStdString(Verbs[I]);
    const int Index = static_cast<int>(I);
    connect(FMenu->addAction(Text), &QAction::triggered, FMenu,
            Own(QString(Text).remove('&'),
                [Index](TFormDocument& D, TComponent* C) { D.ExecuteVerb(C, Index); }));
  }
  if (!Verbs.empty()) FMenu->addSeparator();
  QAction* Edit = FMenu->addAction(tr("&Edit..."));
  Edit->setObjectName(QStringLiteral("EditComponent"));
  Edit->setEnabled(One != nullptr);
  connect(Edit, &QAction::triggered, FMenu,
          Own(tr("Edit"), [](TFormDocument& D, TComponent* C) { D.EditComponent(C); }));
  FMenu->addSeparator();
  FMenu->addActions({FEdit.Cut(), FEdit.Copy(), FEdit.Paste(), FEdit.Delete()});
  FMenu->addSeparator();
  FMenu->addAction(FEdit.SelectAll());
  FMenu->addSeparator();
  FArrange.Update();
  FMenu->addMenu(FArrange.AlignMenu());
  FMenu->addMenu(FArrange.SizeMenu());
  FMenu->addActions({FArrange.BringToFront(), FArrange.SendToBack(), FArrange.TabOrder()});
  FMenu->addSeparator();
  QAction* Properties = FMenu->addAction(tr("P&roperties"));
  Properties->setObjectName(QStringLiteral("ShowProperties"));
  connect(Properties, &QAction::triggered, FMenu, Guarded([this] { ShowProperties(); }));
  FMenu->popup(Global);
}

void TContextMenus::ShowProperties() {
  TInspectorView* Inspector = FWindow.Inspector();
  for (QWidget* W = Inspector; W; W = W->parentWidget())
    if (auto* Dock = qobject_cast<QDockWidget*>(W)) {
      Dock->show();
      Dock->raise();
    }
  FWindow.activateWindow();
  Inspector->setFocus(Qt::OtherFocusReason);
}
