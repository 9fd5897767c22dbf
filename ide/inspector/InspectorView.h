// The Object Inspector's Qt view: a two-column tree of the selection's
// properties over the headless inspector model. Value cells and drop-down
// entries are painted by the property editors themselves, on a canvas over
// an image that the view then copies to the screen.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

#include "designide/ObjectInspectorModel.h"

class QComboBox;
class QLineEdit;
class QToolButton;

class TInspectorView : public QTreeWidget {
 public:
  explicit TInspectorView(QWidget* Parent = nullptr);
  ~TInspectorView() override;

  // Shows the properties of Objects, edited on behalf of Designer. Asked for
  // while an editor of this view is at work, it takes effect once the editor
  // has returned.
  void Inspect(std::vector<TPersistent*> Objects, IDesigner* Designer);
  // Re-reads every value after a change; deferred the same way.
  void Refresh();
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

  // What the user does in the value column, as the in-place editors do it.
  // CommitValue returns false when the editor refused Text (reported, old
  // value kept); EditRow likewise for the ellipsis button.
  bool CommitValue(int Row, const String& Text);
  bool EditRow(int Row);
  void SetRowExpanded(int Row, bool Expanded);

  // The in-place editor of the current row: a line edit for typed values, a
  // combo box when the property has a value list, and an ellipsis button for
  // a dialog. Null when the current row has none of them.
  QLineEdit* ValueEditor() const { return FLineEdit; }
  QComboBox* ValueList() const { return FCombo; }
  QToolButton* EllipsisButton() const { return FEllipsis; }
  // The pixels of Row's value cell as its editor paints them.
  QImage PaintValueCell(int Row, const QSize& Size, bool Selected) const;
  // The pixels of one drop-down entry of Row.
  QImage PaintListEntry(int Row, const String& Value, const QSize& Size, bool Selected) const;
  QSize ListEntrySize(int Row, const String& Value) const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  class TBusy;
  void AfterAction();
  void Rebuild();
  void UpdateTexts();
  void Synchronise();
  void CurrentItemChanged();
  void OpenInPlaceEditor(int Row);
  void CloseInPlaceEditor();
  void Report(const String& Message);
  void Later(std::function<void()> Fn);
  void LaterOnRow(int Row, std::function<void(int Row)> Fn);
  void PrepareCanvas(class TCanvas& Canvas, bool Selected, bool ListEntry) const;
  TObjectInspector FModel;
  mutable std::unique_ptr<class TBitmapCanvas> FCellCanvas;
  std::vector<QTreeWidgetItem*> FItems;  // by model row
  std::function<void(const QString&)> FErrorHandler;
  QWidget* FEditorHost = nullptr;
  QLineEdit* FLineEdit = nullptr;
  QComboBox* FCombo = nullptr;
  QToolButton* FEllipsis = nullptr;
  int FEditorRow = -1;
  int FBusy = 0;
  bool FRefreshPending = false;
  bool FInspectPending = false;
  std::vector<TPersistent*> FPendingObjects;
  IDesigner* FPendingDesigner = nullptr;
};
