/*
 * FOrder is the dialog's own copy of the tab order, and the list is filled from it, so a list row
 * is also an index into FOrder. A move changes FOrder and then rebuilds the list through Fill,
 * which also sets the current row and the buttons. The controls themselves are not touched. The
 * pointers are borrowed from the document, so the controls must outlive the dialog's use of them.
 */
#include "ide/dialogs/TabOrderDialog.h"

#include <algorithm>

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "rtl/Placeholder.h"
#include "vcl/QtEntry.h"

namespace {

// A placeholder shows the class name its form gives it instead of the name of the placeholder
// class.
QString ControlText(const TComponent* C) {
  const auto* P = dynamic_cast<const TPlaceholder*>(C);
  return QStringLiteral("%1: %2").arg(
      QString::fromStdString(C->GetName()),
      QString::fromStdString(P ? P->FormClassName() : C->ClassName()));
}

}  // namespace

TTabOrderDialog::TTabOrderDialog(const TFormDocument& Document, TComponent* Parent, QWidget* Owner)
    : QDialog(Owner), FOrder(Document.TabOrderControls(Parent)) {
  setObjectName(QStringLiteral("TabOrderDialog"));
  setWindowTitle(tr("Tab Order"));
  auto* Caption =
      new QLabel(tr("&Controls of %1, in the order Tab visits them:")
                     .arg(QString::fromStdString(Parent ? Parent->GetName() : String())),
                 this);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("TabOrderList"));
  FList->setAccessibleName(tr("Tab order"));
  FList->setAccessibleDescription(
      tr("The controls in their tab order. Ctrl+Up and Ctrl+Down move the current one."));
  // The caption's mnemonic, Alt+C, moves the focus to the list.
  Caption->setBuddy(FList);
  FUp = new QPushButton(tr("Move &Up"), this);
  FDown = new QPushButton(tr("Move &Down"), this);
  // Enter then goes to the dialog's default button even after a move button was clicked and has
  // the focus.
  FUp->setAutoDefault(false);
  FDown->setAutoDefault(false);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* Grid = new QGridLayout(this);
  Grid->addWidget(Caption, 0, 0, 1, 2);
  Grid->addWidget(FList, 1, 0, 3, 1);
  Grid->addWidget(FUp, 1, 1);
  Grid->addWidget(FDown, 2, 1);
  // The list spans rows 1 to 3, and the empty row 3 beside it takes the spare height, so the move
  // buttons stay together at the top.
  Grid->setRowStretch(3, 1);
  Grid->addWidget(Buttons, 4, 0, 1, 2);
  // The keys work wherever the focus is in the dialog.
  auto* Up = new QAction(this);
  Up->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  auto* Down = new QAction(this);
  Down->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  addActions({Up, Down});
  connect(Up, &QAction::triggered, this, Guarded([this] { MoveCurrent(-1); }));
  connect(Down, &QAction::triggered, this, Guarded([this] { MoveCurrent(1); }));
  connect(FUp, &QPushButton::clicked, this, Guarded([this] { MoveCurrent(-1); }));
  connect(FDown, &QPushButton::clicked, this, Guarded([this] { MoveCurrent(1); }));
  connect(FList, &QListWidget::currentRowChanged, this, Guarded([this] { UpdateButtons(); }));
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Comes after the connections and the creation of both buttons, which UpdateButtons needs.
  Fill(0);
  FList->setFocus();
}

void TTabOrderDialog::Fill(int Current) {
  FList->clear();
  for (const TComponent* C : FOrder) FList->addItem(ControlText(C));
  // An empty order has no row to make current, and its upper bound of -1 would lie below the
  // clamp's lower one.
  if (!FOrder.empty()) FList->setCurrentRow(std::clamp(Current, 0, FList->count() - 1));
  // Called directly as well, since an empty list may bring no change of row to react to.
  UpdateButtons();
}

// To is the place after the move. With A B C D, row 1 and Delta 2, erasing B leaves A C D and
// inserting at 3 gives A C D B, so no correction is needed for the erased element. With no current
// row, or a place past either end, the order stays as it is.
void TTabOrderDialog::MoveCurrent(int Delta) {
  const int Row = FList->currentRow();
  const int To = Row + Delta;
  if (Row < 0 || To < 0 || To >= static_cast<int>(FOrder.size())) return;
  TComponent* C = FOrder[static_cast<size_t>(Row)];
  FOrder.erase(FOrder.begin() + Row);
  FOrder.insert(FOrder.begin() + To, C);
  // Rebuilding clears the list's current row, so the moved control's new row is passed on and the
  // next move takes the same control.
  Fill(To);
}

void TTabOrderDialog::UpdateButtons() {
  const int Row = FList->currentRow();
  FUp->setEnabled(Row > 0);
  FDown->setEnabled(Row >= 0 && Row + 1 < FList->count());
}
