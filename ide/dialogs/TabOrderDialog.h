// The tab order of the controls stored in one component (the form, a panel):
// the controls in the order the Tab key visits them, moved up and down with
// the buttons or Ctrl+Up and Ctrl+Down. The dialog changes nothing itself:
// whoever runs it stores Order() when it is accepted (one change through the
// document's SetTabOrder), and Cancel leaves the form as it was.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <vector>

#include "ide/document/FormDocument.h"

class QListWidget;
class QPushButton;

class TTabOrderDialog : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TTabOrderDialog)

 public:
  // Lists Document's TabOrderControls of Parent.
  TTabOrderDialog(const TFormDocument& Document, TComponent* Parent, QWidget* Owner = nullptr);

  // The controls in the order the list shows them now.
  const std::vector<TComponent*>& Order() const { return FOrder; }
  QListWidget* ControlList() const { return FList; }
  // Moves the current control Delta places up (negative) or down.
  void MoveCurrent(int Delta);

 private:
  void Fill(int Current);
  void UpdateButtons();
  std::vector<TComponent*> FOrder;
  QListWidget* FList;
  QPushButton* FUp;
  QPushButton* FDown;
};
