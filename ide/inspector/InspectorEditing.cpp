// The in-place editors of the Object Inspector view and its keyboard.
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "ide/inspector/InspectorDelegates.h"
#include "ide/inspector/InspectorView.h"
#include "vcl/QtEntry.h"

namespace {

// Opens the editing widgets over the current row's value cell and turns keys, clicks and loss of
// focus into commits, steps and moves. The pointers to the widgets and FEditorRow are shared
// state: opening a row sets them, closing resets them, and the handlers test them before use. Text
// from the field passes through CommitTyped and QueueCommit, then from the event loop to
// CommitValue, which hands it to the model and puts it back if refused. Deferred work carries the
// property's path and looks the row up again, since a rebuild may renumber rows.
QString Q(const String& S) { return QString::fromStdString(S); }

// Key_Return is the main Enter key and Key_Enter the one on the keypad; both count.
bool IsReturn(const QKeyEvent* E) {
  return E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter;
}

bool HasCtrl(const QKeyEvent* E) { return (E->modifiers() & Qt::ControlModifier) != 0; }

bool IsAltDown(const QKeyEvent* E) {
  return E->key() == Qt::Key_Down && (E->modifiers() & Qt::AltModifier) != 0;
}

bool IsUndoOrRedo(QKeyEvent* E) {
  return E->matches(QKeySequence::Undo) || E->matches(QKeySequence::Redo) ||
         QKeySequence(E->keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_Y);
}

}  // namespace

bool TInspectorView::FieldIsClean() const {
  return !FLineEdit || FEditorRow < 0 || FEditorRow >= FModel.RowCount() ||
         FLineEdit->text() == Q(FModel.Row(FEditorRow).Value);
}

// Defined here because the header only forward-declares TValueCombo, and converting the pointer to
// QComboBox needs the full class.
QComboBox* TInspectorView::ValueList() const { return FCombo; }

// A long value shows from its start until the user edits it. In a field the
// user is typing in, a committed value leaves the caret at its end, so typing
// goes on from there; in a field with a list the entry is selected, as a
// drop-down selects the entry it takes, so typing replaces it.
void TInspectorView::PlaceCaret() {
  if (!FLineEdit->hasFocus())
    FLineEdit->setCursorPosition(0);
  else if (FCombo)
    FLineEdit->selectAll();
  else
    FLineEdit->end(false);
}

// Does nothing harmful when no editor is open. Rebuild calls it before clearing the tree, while
// the row's item can still be found.
void TInspectorView::CloseInPlaceEditor() {
  // Qt deletes the widget it was given once control is back in the event
  // loop; until then it must neither show nor report anything.
  if (FEditorHost) {
    // The filters go before hide(), because hiding a focused field sends it a FocusOut, which
    // would otherwise reach CommitTyped during the teardown.
    for (QWidget* W : FEditorHost->findChildren<QWidget*>()) W->removeEventFilter(this);
    FEditorHost->hide();
    if (QTreeWidgetItem* Item = ItemOfRow(FEditorRow))
      removeItemWidget(Item, 1);
    else
      FEditorHost->deleteLater();
  }
  FEditorHost = nullptr;
  FLineEdit = nullptr;
  FCombo = nullptr;
  FEllipsis = nullptr;
  FEditorRow = -1;
}

bool TInspectorView::FillValueList(TValueCombo& Combo, int Row) {
  std::vector<String> Values;
  try {
    // Fetched before the combo is touched, so a failure leaves its present entries as they were.
    Values = FModel.Values(Row);
  } catch (const std::exception& E) {
    Report(E.what());
    return false;
  }
  const QSignalBlocker Block(&Combo);
  // Refilling and choosing an index overwrite the edit text, so what the user has typed so far is
  // saved here and put back at the end.
  const QString Typed = Combo.isEditable() ? Combo.currentText() : QString();
  Combo.clear();
  // All at once: the list's model then tells its views of one insertion.
  QStringList Items;
  Items.reserve(static_cast<qsizetype>(Values.size()));
  for (const String& V : Values) Items.append(Q(V));
  Combo.addItems(Items);
  // findText gives -1 for a value that is not among the entries, which leaves none of them
  // current.
  Combo.setCurrentIndex(Combo.findText(Q(FModel.Row(Row).Value)));
  if (Combo.isEditable()) Combo.setEditText(Typed);
  return true;
}

void TInspectorView::OpenInPlaceEditor(int Row) {
  CloseInPlaceEditor();
  QTreeWidgetItem* Item = ItemOfRow(Row);
  if (!Item) return;
  const TInspectorRow& R = FModel.Row(Row);
  if (!R.HasValueList() && !R.HasEllipsis() && R.ReadOnly()) return;
  FEditorRow = Row;
  FEditorHost = new QWidget;
  FEditorHost->setObjectName(QStringLiteral("InPlaceEditor"));
  FEditorHost->setFixedHeight(RowHeight());
  const QString ValueName = tr("Value of %1").arg(Q(R.Path));
  auto* Layout = new QHBoxLayout(FEditorHost);
  // An editor that paints its own value cell puts a square the row's height
  // before the text (a color's swatch); the field starts after it, so that
  // the cell's painting shows there while the value is edited and the
  // swatch never covers the text.
  Layout->setContentsMargins(R.CustomValueDrawing ? RowHeight() : 0, 0, 0, 0);
  Layout->setSpacing(0);
  const String Path = R.Path;
  if (R.HasValueList()) {
    FCombo = new TValueCombo([this, Path](TValueCombo& Combo) {
      const int Now = FModel.FindRow(Path);
      return Now >= 0 && FillValueList(Combo, Now);
    });
    FCombo->setObjectName(QStringLiteral("ValueList"));
    FCombo->setAccessibleName(ValueName);
    FCombo->setAccessibleDescription(
        tr("Value of %1; Alt+Down opens the list of values.").arg(Q(R.Path)));
    FCombo->setEditable(!R.ReadOnly());
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    FCombo->setFrame(false);
    // Until it opens, the list holds the value alone, so that it shows.
    FCombo->addItem(Q(R.Value));
    if (R.CustomListDrawing) FCombo->setItemDelegate(new TListEntryDelegate(this, Row, FCombo));
    if (FCombo->isEditable()) {
      FLineEdit = FCombo->lineEdit();
      if (R.EditLimit > 0) FLineEdit->setMaxLength(R.EditLimit);
    }
    connect(FCombo, &QComboBox::activated, this, [this, Path](int Index) {
      GuardQtEntry([&] {
        if (FCombo) QueueCommit(Path, FCombo->itemText(Index));
      });
    });
    FCombo->installEventFilter(this);
    Layout->addWidget(FCombo, 1);
  } else if (!R.ReadOnly()) {
    FLineEdit = new QLineEdit(Q(R.Value));
    FLineEdit->setObjectName(QStringLiteral("ValueEditor"));
    FLineEdit->setFrame(false);
    if (R.EditLimit > 0) FLineEdit->setMaxLength(R.EditLimit);
    Layout->addWidget(FLineEdit, 1);
  } else {
    // The value cell stays the editor's own painting; only the button sits
    // on top of it.
    Layout->addStretch(1);
  }
  if (FLineEdit) {
    FLineEdit->setAccessibleName(ValueName);
    FLineEdit->setAccessibleDescription(
        tr("Enter commits the value, Escape takes back what was typed."));
    // A long value shows from its start until the user edits it.
    FLineEdit->setCursorPosition(0);
    connect(FLineEdit, &QLineEdit::returnPressed, this,
            [this] { GuardQtEntry([this] { CommitTyped(false); }); });
    FLineEdit->installEventFilter(this);
  }
  if (R.HasEllipsis()) {
    FEllipsis = new QToolButton;
    FEllipsis->setObjectName(QStringLiteral("Ellipsis"));
    FEllipsis->setText(QStringLiteral("..."));
    FEllipsis->setAccessibleName(tr("Edit %1").arg(Q(R.Path)));
    FEllipsis->setAccessibleDescription(tr("Opens the property's editor, as Ctrl+Enter does."));
    FEllipsis->setFocusPolicy(Qt::NoFocus);
    connect(FEllipsis, &QToolButton::clicked, this,
            [this, Row] { GuardQtEntry([&] { LaterOnRow(Row, [this](int R) { EditRow(R); }); }); });
    Layout->addWidget(FEllipsis);
  }
  setItemWidget(Item, 1, FEditorHost);
}

// Requests from the in-place widgets run once their signal has returned: the
// commit may rebuild the rows and with them these widgets. One text is
// queued once, whichever of Enter, a pick and leaving the field asks first.
void TInspectorView::QueueCommit(const String& Path, const QString& Text) {
  if (Path == FQueuedPath && Text == FQueuedText) return;
  FQueuedPath = Path;
  FQueuedText = Text;
  Later([this, Path, Text] {
    // Forgetting the pair lets the same text be committed again later. If "12" and then "120" were
    // queued, the run for "12" finds "120" stored and leaves it, so a repeat of "120" is still
    // dropped.
    if (Path == FQueuedPath && Text == FQueuedText) {
      FQueuedPath.clear();
      FQueuedText.clear();
    }
    const int Row = FModel.FindRow(Path);
    if (Row >= 0) CommitValue(Row, Text.toStdString());
  });
}

// What was typed into the current row's field goes to the editor, unless it
// is the value already or (when the field is left) the text just refused.
void TInspectorView::CommitTyped(bool Leaving) {
  if (!FLineEdit || FEditorRow < 0 || FEditorRow >= FModel.RowCount()) return;
  const TInspectorRow& R = FModel.Row(FEditorRow);
  const QString Text = FLineEdit->text();
  if (Text == Q(R.Value)) return;
  if (Leaving && R.Path == FFailedPath && Text == FFailedText) return;
  QueueCommit(R.Path, Text);
}

bool TInspectorView::CommitValue(int Row, const String& Text) {
  if (Row < 0 || Row >= FModel.RowCount()) return false;
  // Copied because Act may refresh or rebuild the rows before it returns; the path is needed
  // afterwards.
  const String Path = FModel.Row(Row).Path;
  const TInspectorResult Result = Act(Path, [&] { return FModel.CommitValue(Row, Text); });
  if (Result.Ok) {
    FFailedPath.clear();
    return true;
  }
  // The refused text stays in the field for correction.
  FFailedPath = Path;
  // Recorded before the report, whose message box takes the focus: the resulting CommitTyped(true)
  // then recognises the text and does not offer it again.
  FFailedText = Q(Text);
  // Act has already synchronised the view, which set the field to the model's value, so the
  // refused text must be written back, provided this row still has the editor.
  if (FEditorRow >= 0 && FEditorRow == FModel.FindRow(Path) && FLineEdit) {
    FLineEdit->setText(Q(Text));
    FLineEdit->setFocus();
  }
  Report(Result.Message);
  return false;
}

// Called after CommitTyped, so its request is queued behind the commit and can see whether the
// text was refused; in that case the current row stays. At the first or last row it does not wrap
// round.
void TInspectorView::MoveAfterCommit(const String& Path, const QString& Text, int Delta) {
  Later([this, Path, Text, Delta] {
    if (Path == FFailedPath && Text == FFailedText) return;
    const int Row = FModel.FindRow(Path);
    if (Row < 0) return;
    const int Next = Row + Delta;
    if (Next < 0 || Next >= FModel.RowCount()) return;
    SetCurrentRow(Next);
    BeginEditing();
  });
}

void TInspectorView::StepValue(int Row) {
  if (Row < 0 || Row >= FModel.RowCount()) return;
  const TInspectorRow& R = FModel.Row(Row);
  // The dialog takes precedence when a row has both an ellipsis and a list.
  if (R.HasEllipsis()) {
    EditRow(Row);
    return;
  }
  if (!R.HasValueList()) return;
  std::vector<String> Values;
  try {
    Values = FModel.Values(Row);
  } catch (const std::exception& E) {
    Report(E.what());
    return;
  }
  if (Values.empty()) return;
  size_t Next = 0;
  // With three entries and the last one current, (2 + 1) % 3 gives 0, the first again. A value not
  // in the list also leads to entry 0.
  for (size_t I = 0; I < Values.size(); ++I)
    if (SameText(Values[I], R.Value)) Next = (I + 1) % Values.size();
  CommitValue(Row, Values[Next]);
}

void TInspectorView::BeginEditing(const QString& Typed) {
  // An editable combo is handled here too, through its line edit; the branch for FCombo serves
  // read-only lists.
  if (FLineEdit) {
    FLineEdit->setFocus(Qt::OtherFocusReason);
    if (Typed.isEmpty())
      FLineEdit->selectAll();
    else
      FLineEdit->setText(Typed);
  } else if (FCombo) {
    FCombo->setFocus(Qt::OtherFocusReason);
  }
}

// Keys that the field hands to the inspector; true when taken.
bool TInspectorView::EditorKey(QKeyEvent* E) {
  const int Row = FEditorRow;
  if (Row < 0 || Row >= FModel.RowCount()) return false;
  const String Path = FModel.Row(Row).Path;
  if (E->key() == Qt::Key_Escape) {
    // The value is restored before the focus moves, so the FocusOut that follows finds nothing
    // changed and commits nothing.
    if (FLineEdit) FLineEdit->setText(Q(FModel.Row(Row).Value));
    setFocus(Qt::OtherFocusReason);
    return true;
  }
  // Taken even without an ellipsis, so the field does not treat Ctrl+Enter as a plain Enter and
  // commit.
  if (IsReturn(E) && HasCtrl(E)) {
    if (FModel.Row(Row).HasEllipsis()) LaterOnRow(Row, [this](int R) { EditRow(R); });
    return true;
  }
  const bool Tab = E->key() == Qt::Key_Tab && !(E->modifiers() & Qt::ShiftModifier);
  // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift, so both forms are accepted.
  const bool Backtab = E->key() == Qt::Key_Backtab ||
                       (E->key() == Qt::Key_Tab && (E->modifiers() & Qt::ShiftModifier));
  if (Tab || Backtab) {
    const QString Text = FLineEdit ? FLineEdit->text() : QString();
    CommitTyped(false);
    MoveAfterCommit(Path, Text, Tab ? 1 : -1);
    return true;
  }
  return false;
}

bool TInspectorView::eventFilter(QObject* Watched, QEvent* Event) {
  bool Taken = false;
  GuardQtEntry([&] {
    const bool Ours = FEditorHost && (Watched == FLineEdit || Watched == FCombo);
    if (!Ours) return;
    switch (Event->type()) {
      case QEvent::KeyPress:
        Taken = EditorKey(static_cast<QKeyEvent*>(Event));
        break;
      case QEvent::FocusOut:
        if (Watched == FLineEdit &&
            static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason)
          CommitTyped(true);
        break;
      case QEvent::ShortcutOverride:
        // Undo and redo are the form's while the field holds the value as
        // committed: the field has nothing of the user's to take back.
        if (IsUndoOrRedo(static_cast<QKeyEvent*>(Event)) && FieldIsClean()) {
          Event->ignore();
          Taken = true;
        }
        break;
      case QEvent::MouseButtonDblClick:
        LaterOnRow(FEditorRow, [this](int R) { StepValue(R); });
        Taken = true;
        break;
      default:
        break;
    }
  });
  return Taken || QTreeWidget::eventFilter(Watched, Event);
}

void TInspectorView::keyPressEvent(QKeyEvent* Event) {
  bool Taken = true;
  GuardQtEntry([&] {
    const int Row = CurrentRow();
    if (Row < 0 || Row >= FModel.RowCount()) {
      Taken = false;
      return;
    }
    const TInspectorRow& R = FModel.Row(Row);
    if (IsReturn(Event) && HasCtrl(Event)) {
      if (R.HasEllipsis()) EditRow(Row);
    } else if (IsAltDown(Event)) {
      if (FCombo) FCombo->showPopup();
    } else if (Event->key() == Qt::Key_F2 || IsReturn(Event)) {
      if (FLineEdit)
        BeginEditing();
      else if (FCombo)
        FCombo->showPopup();
      else if (R.HasEllipsis())
        EditRow(Row);
    } else if (Event->key() == Qt::Key_Delete && HasCtrl(Event)) {
      if (FModel.CanResetToDefault(Row)) ResetRow(Row);
    } else if (Event->key() == Qt::Key_Menu ||
               (Event->key() == Qt::Key_F10 && (Event->modifiers() & Qt::ShiftModifier))) {
      ShowRowMenu(currentItem(),
                  viewport()->mapToGlobal(visualItemRect(currentItem()).bottomLeft()));
    } else if (Event->key() == Qt::Key_Right && R.Expandable() && !R.Expanded) {
      SetRowExpanded(Row, true);
    } else if (Event->key() == Qt::Key_Left && R.Expandable() && R.Expanded) {
      SetRowExpanded(Row, false);
    } else if (!(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
               !Event->text().isEmpty() && Event->text().at(0).isPrint() && FLineEdit) {
      BeginEditing(Event->text());
    } else {
      Taken = false;
    }
  });
  if (!Taken) QTreeWidget::keyPressEvent(Event);
}

void TInspectorView::mousePressEvent(QMouseEvent* Event) {
  // The tree goes first: it makes the clicked row current, which opens the in-place editor that
  // BeginEditing then focuses.
  QTreeWidget::mousePressEvent(Event);
  GuardQtEntry([&] {
    // One click on a value starts editing it.
    const QModelIndex Index = indexAt(Event->position().toPoint());
    if (Index.isValid() && Index.column() == 1 && Event->button() == Qt::LeftButton) BeginEditing();
  });
}

void TInspectorView::mouseDoubleClickEvent(QMouseEvent* Event) {
  bool Taken = false;
  GuardQtEntry([&] {
    const QModelIndex Index = indexAt(Event->position().toPoint());
    // Double-clicks outside the value column keep the tree's own behaviour.
    if (!Index.isValid() || Index.column() != 1) return;
    LaterOnRow(RowOfItem(itemFromIndex(Index)), [this](int R) { StepValue(R); });
    Taken = true;
  });
  if (!Taken) QTreeWidget::mouseDoubleClickEvent(Event);
}
