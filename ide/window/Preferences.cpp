/*
 * Loads, stores and applies the designer's grid and undo-memory preferences, and runs the dialog
 * that changes them. The grid values in force live in one shared object that ApplyGrid copies to a
 * surface, while the undo limit is handed on to SetUndoMemory. An accepted dialog goes through
 * ApplyPreferences, then ApplyGrid for each open form, then SavePreferences.
 */
#include "ide/window/Preferences.h"

#include <QMenu>
#include <QStatusBar>

#include <algorithm>

#include "ide/surface/DesignSurface.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/FormTab.h"
#include "ide/window/SettingsFile.h"
#include "vcl/QtEntry.h"

namespace {

constexpr const char* GridKey = "grid-size";
constexpr const char* SnapKey = "snap-to-grid";
constexpr const char* UndoKey = "undo-memory-mib";

}  // namespace

TPreferences LoadPreferences() {
  TPreferences P;
  for (const TSettingsEntry& E : LoadSettings()) {
    bool Number = false;
    const qulonglong Value = E.Value.toULongLong(&Number);
    // A value that does not parse or is out of range leaves the default in place, and of two valid
    // entries for a key the later wins. Undo memory is stored in MiB and held in bytes: 64 becomes
    // 64 << 20 = 67108864.
    if (E.Key == GridKey && Number && Value >= MinDesignGrid && Value <= MaxDesignGrid)
      P.GridSize = static_cast<Integer>(Value);
    else if (E.Key == SnapKey && (E.Value == "true" || E.Value == "false"))
      P.SnapToGrid = E.Value == "true";
    else if (E.Key == UndoKey && Number && Value >= 1 && Value <= (qulonglong{1} << 24))
      P.UndoMemory = static_cast<size_t>(Value) << 20;
  }
  return P;
}

bool SavePreferences(const TPreferences& P) {
  return ChangeSettings([&](TSettingsEntries& Entries) {
    // The old entries go first so that each of these keys occurs once; entries of other keys are
    // kept.
    std::erase_if(Entries, [](const TSettingsEntry& E) {
      return E.Key == GridKey || E.Key == SnapKey || E.Key == UndoKey;
    });
    Entries.push_back({GridKey, QString::number(P.GridSize)});
    Entries.push_back({SnapKey, P.SnapToGrid ? QStringLiteral("true") : QStringLiteral("false")});
    // The shift rounds down to whole MiB, so 1.5 MiB is stored as 1.
    Entries.push_back({UndoKey, QString::number(static_cast<qulonglong>(P.UndoMemory >> 20))});
  });
}

namespace {

// The grid every surface gets; the undo memory is the histories' own.
TPreferences& Working() {
  static TPreferences P;
  return P;
}

}  // namespace

TPreferences CurrentPreferences() {
  TPreferences P = Working();
  P.UndoMemory = UndoMemory();
  return P;
}

// Surfaces already open keep their grid until ApplyGrid is called on them.
void ApplyPreferences(const TPreferences& P) {
  Working() = P;
  Working().GridSize = std::clamp(P.GridSize, MinDesignGrid, MaxDesignGrid);
  SetUndoMemory(P.UndoMemory);
}

void ApplyGrid(TDesignSurface& Surface) {
  Surface.SetGridSize(Working().GridSize);
  Surface.SetSnapToGrid(Working().SnapToGrid);
}

void TDesignerWindow::AddPreferencesAction(QMenu* Menu) {
  FPreferencesAction =
      Menu->addAction(tr("&Options..."), this, Guarded([this] { ShowPreferences(); }));
  FPreferencesAction->setObjectName(QStringLiteral("PreferencesAction"));
  FPreferencesAction->setMenuRole(QAction::PreferencesRole);
  FPreferencesAction->setShortcuts(QKeySequence::Preferences);
}

void TDesignerWindow::ShowPreferences() {
  TPreferencesDialog Dialog(CurrentPreferences(), this);
  if (Dialog.exec() != QDialog::Accepted) return;
  const TPreferences Chosen = Dialog.Values();
  ApplyPreferences(Chosen);
  for (const auto& Tab : FForms) ApplyGrid(*Tab->Surface);
  if (!SavePreferences(Chosen))
    statusBar()->showMessage(tr("The preferences hold until the designer ends: they could not "
                                "be stored"),
                             10000);
}
