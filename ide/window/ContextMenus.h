// The context menus of the design surface (its page and its tray) and of the
// component tree: the component editor's own verbs for the component, an
// Edit... entry that runs its editor as a double-click does, the Edit menu's
// Cut, Copy, Paste, Delete and Select All, the Arrange menu's Align and Size
// submenus, Bring to Front, Send to Back and Tab Order..., and Properties,
// which takes the keyboard to the Object Inspector. The shared entries are
// the very actions of the window's menus.
//
// A right-click on a component that is not selected selects it first; the
// menu key and Shift+F10 open the menu at the selection of the pane that
// has the keyboard focus (elsewhere they go to the focused widget's own).
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include "ide/window/EditActions.h"

class QMenu;
class QPoint;
class TArrangeActions;
class TDesignerWindow;

class TContextMenus : public QObject {
  Q_DECLARE_TR_FUNCTIONS(TContextMenus)

 public:
  // Listens on Window, whose panes, form, Edit and Arrange actions it
  // reaches each time a menu opens; the component's own entries run through
  // Run, as the Edit menu's do.
  TContextMenus(TDesignerWindow& Window, const TEditActions& Edit, TArrangeActions& Arrange,
                TEditActions::TRun Run);
  // The menu shown now, or null.
  QMenu* OpenMenu() const { return FMenu; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // A pane of the form, or null when Widget is in none of them.
  enum TPane { pnNone, pnSurface, pnTree };
  TPane PaneOf(const QWidget* Widget) const;
  void OpenAtSelection();
  void Open(const QPoint& Global);
  void ShowProperties();
  TDesignerWindow& FWindow;
  const TEditActions& FEdit;
  TArrangeActions& FArrange;
  TEditActions::TRun FRun;
  QPointer<QMenu> FMenu;
};
