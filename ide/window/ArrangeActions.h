// The Arrange menu for the open form: Align (lefts, rights, tops, bottoms,
// horizontal and vertical centres, to the first selected control; spacing
// evenly across and down; centring in the form) and Size (same width,
// height, size as the first selected) as submenus, Bring to Front, Send to
// Back and Tab Order... (the tab order dialog for the selection's parent).
// Each is one undoable step named after it. The context menus hold the same
// actions and submenus.
#pragma once

#include <QCoreApplication>
#include <functional>
#include <vector>

#include "ide/document/FormAlignment.h"
#include "ide/window/EditActions.h"

class QAction;
class QMenu;
class QWidget;
class TFormDocument;

class TArrangeActions {
  Q_DECLARE_TR_FUNCTIONS(TArrangeActions)

 public:
  // Fills Menu. Document gives the open form at the moment of acting (null:
  // none); Run reports failures as the Edit menu's do; Owner is the tab
  // order dialog's parent.
  TArrangeActions(QMenu* Menu, std::function<TFormDocument*()> Document, TEditActions::TRun Run,
                  QWidget* Owner);
  // Which actions apply to the selection now; the menus ask before showing.
  void Update();
  QMenu* AlignMenu() const { return FAlign; }
  QMenu* SizeMenu() const { return FSize; }
  QAction* Arrangement(TArrangement What) const;
  QAction* BringToFront() const { return FFront; }
  QAction* SendToBack() const { return FBack; }
  QAction* TabOrder() const { return FTabOrder; }
  void EditTabOrder();

 private:
  QAction* Add(QMenu* Menu, const QString& Text, const char* Name, const QString& What,
               std::function<void(TFormDocument&)> Fn);
  std::function<TFormDocument*()> FDocument;
  TEditActions::TRun FRun;
  QWidget* FOwner;
  QMenu* FAlign;
  QMenu* FSize;
  std::vector<std::pair<TArrangement, QAction*>> FArrangements;
  QAction* FFront;
  QAction* FBack;
  QAction* FTabOrder;
};
