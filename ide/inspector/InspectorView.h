// The Object Inspector's Qt view: a two-column tree of the selection's
// properties over the headless inspector model. Names, value cells and
// drop-down entries are painted by the property editors themselves, on a
// canvas over an image at the screen's pixel density, which the view then
// copies to the screen.
//
// The keyboard: Up, Down, Page Up, Page Down, Home and End move between rows;
// Right expands and Left collapses (or goes to the parent row); F2, Enter or
// a typed character starts editing the value; Enter or leaving the field
// commits, Escape takes back what was typed, Tab and Shift+Tab commit and
// move to the next or previous value; Alt+Down opens the drop-down;
// Ctrl+Enter runs the editor's Edit (the ellipsis); Ctrl+Z and Ctrl+Y are the
// field's own while it holds typed text, else the form's. A double-click on a value
// runs Edit for a dialog property and steps to the next entry of a list.
// Ctrl+Delete, or the row's context menu (right click, the menu key,
// Shift+F10), resets the property to its default.
// Every change made through the view is one undoable change of the form
// named after the property's path ("Header.Color"). The rows stay where the
// user left them: what was expanded, the current row and the scroll position
// come back after an undo, a redo or selecting the component again.
#pragma once

#include <QCoreApplication>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "designide/ObjectInspectorModel.h"
#include "ide/document/FormDocument.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class TValueCombo;

class TInspectorView : public QTreeWidget {
  Q_DECLARE_TR_FUNCTIONS(TInspectorView)

 public:
  static constexpr int RowRole = Qt::UserRole;
  // What a cell's look depends on besides its text: the name's whether the
  // value is the default, the value's whether it is kept from the file.
  static constexpr int LookRole = Qt::UserRole + 1;

  explicit TInspectorView(QWidget* Parent = nullptr);
  ~TInspectorView() override;

  // Shows the properties of Objects, edited on behalf of Document (null: a
  // view that records no change). Asked for while an editor of this view is
  // at work, it takes effect once the editor has returned.
  void Inspect(std::vector<TPersistent*> Objects, TFormDocument* Document);
  // Re-reads every value after a change; deferred the same way.
  void Refresh();
  // The form changed: the rows are read again when the change touched an
  // inspected object or the form's components.
  void DocumentChanged(const TFormUpdate& Update);
  // How many times the view has read its rows: once per change.
  int Reads() const { return FReads; }
  // Where a refused value or a failed edit is reported (the old value is
  // kept). Without a handler the view shows a message box.
  void SetErrorHandler(std::function<void(const QString& Message)> Handler);

  const TObjectInspector& Model() const { return FModel; }
  // The tree item of model row Row, and the other way round (-1 for none).
  QTreeWidgetItem* ItemOfRow(int Row) const;
  int RowOfItem(const QTreeWidgetItem* Item) const;
  // The row of the property at a dotted path ("Header.Color"), expanding the
  // rows on the way; -1 when there is none.
  int FindRow(const String& Path);
  // Makes Row the current row, with its in-place editor.
  void SetCurrentRow(int Row);
  int CurrentRow() const;
  // The one height of every row.
  int RowHeight() const;

  // What the user does in the value column, as the in-place editors do it.
  // CommitValue returns false when the editor refused Text (reported; the
  // field keeps Text for correction); EditRow likewise for the ellipsis.
  bool CommitValue(int Row, const String& Text);
  bool EditRow(int Row);
  void SetRowExpanded(int Row, bool Expanded);
  // A double-click on the value: Edit for a dialog, else the list's next entry.
  void StepValue(int Row);
  // Gives Row's property the default its class declares, as one change;
  // false when it has none to give (reported).
  bool ResetRow(int Row);
  // Shows only the rows whose name, or a sub-property's, holds Text (see
  // TObjectInspector::SetFilter); kept across selections, undo and redo.
  void SetFilter(const QString& Text);
  // Puts the keyboard in the current row's field, its text replaced by Typed
  // when given, else all selected.
  void BeginEditing(const QString& Typed = QString());

  // The in-place editor of the current row: a line edit for typed values, a
  // combo box when the property has a value list, and an ellipsis button for
  // a dialog. Null when the current row has none of them.
  QLineEdit* ValueEditor() const { return FLineEdit; }
  QComboBox* ValueList() const;
  QToolButton* EllipsisButton() const { return FEllipsis; }
  // The pixels of Row's cells as its editor paints them, at Ratio device
  // pixels per logical pixel (the image carries that ratio).
  QImage PaintNameCell(int Row, const QSize& Size, bool Selected, qreal Ratio = 1.0) const;
  QImage PaintValueCell(int Row, const QSize& Size, bool Selected, qreal Ratio = 1.0) const;
  // The pixels of one drop-down entry of Row.
  QImage PaintListEntry(int Row, const String& Value, const QSize& Size, bool Selected,
                        qreal Ratio = 1.0) const;
  QSize ListEntrySize(int Row, const String& Value) const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  // Keeps the name column to a share of a narrow view, so the values (and
  // their buttons) stay in sight.
  void resizeEvent(QResizeEvent* Event) override;

 private:
  class TBusy;
  void AfterAction();
  // Where the user is in the rows: the current row's path and the scroll.
  struct TPlace {
    QString Path;
    int Scroll = 0;
  };
  TPlace Place() const;
  QString SelectionKey() const;
  void Rebuild();
  void Rebuild(const TPlace& Place);
  void UpdateTexts();
  static void SetItemLooks(QTreeWidgetItem& Item, const TInspectorRow& R);
  void Synchronise();
  void CurrentItemChanged();
  void OpenInPlaceEditor(int Row);
  void CloseInPlaceEditor();
  bool FillValueList(TValueCombo& Combo, int Row);
  bool EditorKey(QKeyEvent* Event);
  // The current row's field holds nothing but the row's value.
  bool FieldIsClean() const;
  void PlaceCaret();
  void CommitTyped(bool Leaving);
  void MoveAfterCommit(const String& Path, const QString& Text, int Delta);
  TInspectorResult Act(const String& Label, const std::function<TInspectorResult()>& Fn);
  void QueueCommit(const String& Path, const QString& Text);
  void Report(const String& Message);
  void Later(std::function<void()> Fn);
  // The row menu of Item at Global (a point on the screen).
  void ShowRowMenu(QTreeWidgetItem* Item, const QPoint& Global);
  void LaterOnRow(int Row, std::function<void(int Row)> Fn);
  void PrepareCanvas(class TCanvas& Canvas, bool Selected, bool ListEntry) const;
  class TBitmapCanvas& FreshCanvas(std::unique_ptr<class TBitmapCanvas>& Slot, const QSize& Size,
                                   qreal Ratio) const;
  TObjectInspector FModel;
  TFormDocument* FDocument = nullptr;
  int FReads = 0;
  // One canvas for each kind of cell, reused, so that its font and its image
  // are made once, not per cell; FreshCanvas makes each cell start as on a
  // new one.
  mutable std::unique_ptr<class TBitmapCanvas> FNameCanvas, FCellCanvas, FListCanvas,
      FMeasureCanvas;
  // The view's font as canvases take it, found again only when it changes.
  mutable QFont FCanvasFontOf;
  mutable String FCanvasFontName;
  mutable Integer FCanvasFontHeight = 0;
  std::vector<QTreeWidgetItem*> FItems;  // by model row
  // Where each kind of selection was left (SelectionKey).
  std::map<QString, TPlace> FPlaces;
  QString FSelectionKey;  // of the objects shown
  std::function<void(const QString&)> FErrorHandler;
  QWidget* FEditorHost = nullptr;
  QLineEdit* FLineEdit = nullptr;
  TValueCombo* FCombo = nullptr;
  QToolButton* FEllipsis = nullptr;
  int FEditorRow = -1;
  int FBusy = 0;
  bool FRefreshPending = false;
  bool FInspectPending = false;
  bool FFilterPending = false;
  QString FPendingFilter;
  std::vector<TPersistent*> FPendingObjects;
  TFormDocument* FPendingDocument = nullptr;
  // A commit waiting for the event loop, and the last text refused, which
  // leaving the field does not offer again (the message box takes the focus).
  String FQueuedPath, FFailedPath;
  QString FQueuedText, FFailedText;
};
