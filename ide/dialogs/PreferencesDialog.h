// The designer's preferences (Tools > Options...): the surface's grid
// step and whether controls snap to it, and how much memory a form's undo
// history may take.
#pragma once

#include <QCoreApplication>
#include <QDialog>

#include "ide/document/FormEdits.h"
#include "ide/document/FormHistory.h"

class QCheckBox;
class QSpinBox;

struct TPreferences {
  Integer GridSize = DesignGrid;
  bool SnapToGrid = true;
  size_t UndoMemory = DefaultUndoMemory;  // bytes, whole mebibytes
  bool operator==(const TPreferences&) const = default;
};

class TPreferencesDialog : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TPreferencesDialog)

 public:
  TPreferencesDialog(const TPreferences& Current, QWidget* Parent = nullptr);
  // What the fields say now.
  TPreferences Values() const;

  QSpinBox* GridSizeBox() const { return FGridSize; }
  QCheckBox* SnapBox() const { return FSnap; }
  QSpinBox* UndoMemoryBox() const { return FUndoMemory; }

 private:
  QSpinBox* FGridSize;
  QCheckBox* FSnap;
  QSpinBox* FUndoMemory;
};
