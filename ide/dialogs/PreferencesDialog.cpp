/*
 * Copies the given preferences into three fields and reads them back through Values, storing
 * nothing itself. Ok and Cancel merely close the dialog with their result, so the caller decides
 * whether to apply Values. Undo memory is held in bytes outside the dialog and shown in mebibytes
 * inside it.
 */
#include "ide/dialogs/PreferencesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// As many mebibytes as --max-undo-memory takes.
constexpr int MaxUndoMiB = 1 << 24;

}  // namespace

TPreferencesDialog::TPreferencesDialog(const TPreferences& Current, QWidget* Parent)
    : QDialog(Parent),
      FGridSize(new QSpinBox),
      FSnap(new QCheckBox(tr("&Snap to grid"))),
      FUndoMemory(new QSpinBox) {
  setObjectName(QStringLiteral("PreferencesDialog"));
  setWindowTitle(tr("Options"));
  FGridSize->setObjectName(QStringLiteral("GridSize"));
  FGridSize->setRange(MinDesignGrid, MaxDesignGrid);
  FGridSize->setSuffix(tr(" px"));
  // A value out of range, from wherever Current was filled, is shown as the nearest one allowed.
  FGridSize->setValue(std::clamp(Current.GridSize, MinDesignGrid, MaxDesignGrid));
  FGridSize->setAccessibleName(tr("Grid size"));
  FSnap->setObjectName(QStringLiteral("SnapToGrid"));
  FSnap->setChecked(Current.SnapToGrid);
  FSnap->setToolTip(
      tr("Controls placed, moved and sized with the mouse keep to the grid; "
         "Shift or Alt held places them freely."));
  FUndoMemory->setObjectName(QStringLiteral("UndoMemory"));
  FUndoMemory->setRange(1, MaxUndoMiB);
  FUndoMemory->setSuffix(tr(" MiB"));
  // Shifting by 20 turns bytes into whole mebibytes: 67108864 shows as 64, 1572864 as 1, and
  // anything under one mebibyte is raised to 1. The clamp works in size_t before the cast, so a
  // very large limit cannot overflow the int.
  FUndoMemory->setValue(
      static_cast<int>(std::clamp<size_t>(Current.UndoMemory >> 20, 1, MaxUndoMiB)));
  FUndoMemory->setAccessibleName(tr("Undo memory"));
  FUndoMemory->setToolTip(
      tr("Past this much memory a form's oldest changes are forgotten, the newest kept."));

  // The boxes and fields are made without a parent; adding them to the layouts gives them one,
  // which then deletes them.
  auto* Surface = new QGroupBox(tr("Design surface"));
  auto* SurfaceForm = new QFormLayout(Surface);
  SurfaceForm->addRow(tr("&Grid size:"), FGridSize);
  SurfaceForm->addRow(FSnap);
  auto* History = new QGroupBox(tr("Undo"));
  auto* HistoryForm = new QFormLayout(History);
  HistoryForm->addRow(tr("&Memory for each form's undo history:"), FUndoMemory);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Surface);
  Layout->addWidget(History);
  Layout->addWidget(Buttons);
}

TPreferences TPreferencesDialog::Values() const {
  TPreferences P;
  P.GridSize = FGridSize->value();
  P.SnapToGrid = FSnap->isChecked();
  // Widened before the shift, because 4096 << 20 is already past what an int holds.
  P.UndoMemory = static_cast<size_t>(FUndoMemory->value()) << 20;
  return P;
}
