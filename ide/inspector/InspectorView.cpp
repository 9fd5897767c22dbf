#include "ide/inspector/InspectorView.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <optional>

#include "ide/inspector/InspectorDelegates.h"
#include "vcl/Graphics.h"
#include "vcl/QtEntry.h"

namespace {

QString Q(const String& S) { return QString::fromStdString(S); }

// What assistive technology tells of a row besides its name: the property's
// path and what its value offers.
QString RowDescription(const TInspectorRow& R) {
  QStringList Parts{TInspectorView::tr("Property %1").arg(Q(R.Path))};
  if (R.ReadOnly()) Parts << TInspectorView::tr("read-only");
  if (R.HasValueList()) Parts << TInspectorView::tr("a list of values (Alt+Down)");
  if (R.HasEllipsis()) Parts << TInspectorView::tr("an editor (Ctrl+Enter)");
  if (R.Expandable()) Parts << TInspectorView::tr("sub-properties (Right)");
  return Parts.join(QStringLiteral(", "));
}

constexpr int NameColumnWidth = 160;  // in a view wide enough for it

}  // namespace

// Marks the time an editor of this view is at work: selection changes and
// refreshes asked for meanwhile wait (see AfterAction), so that no row, item
// or in-place editor it is using goes away under it.
class TInspectorView::TBusy {
 public:
  explicit TBusy(TInspectorView& View) : FView(View) { ++FView.FBusy; }
  ~TBusy() { --FView.FBusy; }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  TInspectorView& FView;
};

TInspectorView::TInspectorView(QWidget* Parent) : QTreeWidget(Parent) {
  setObjectName(QStringLiteral("ObjectInspector"));
  setColumnCount(2);
  setHeaderLabels({tr("Property"), tr("Value")});
  setAccessibleName(tr("Object Inspector"));
  setAccessibleDescription(
      tr("The properties of the selection, a row each with its name and value. F2, "
         "Enter or typing edits a value, Enter commits it and Escape takes it back; "
         "Alt+Down opens its list, Ctrl+Enter its editor; Right and Left expand and "
         "collapse."));
  header()->setSectionResizeMode(0, QHeaderView::Interactive);
  header()->setStretchLastSection(true);
  header()->resizeSection(0, NameColumnWidth);
  setItemDelegate(new TInspectorCellDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformRowHeights(true);
  setAlternatingRowColors(false);
  setIndentation(12);
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this] { GuardQtEntry([this] { CurrentItemChanged(); }); });
  // The children come from the model: an expansion asks it for them.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) {
    GuardQtEntry(
        [&] { LaterOnRow(RowOfItem(Item), [this](int Row) { SetRowExpanded(Row, true); }); });
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* Item) {
    GuardQtEntry(
        [&] { LaterOnRow(RowOfItem(Item), [this](int Row) { SetRowExpanded(Row, false); }); });
  });
}

TInspectorView::~TInspectorView() { CloseInPlaceEditor(); }

void TInspectorView::resizeEvent(QResizeEvent* Event) {
  QTreeWidget::resizeEvent(Event);
  GuardQtEntry([this] {
    header()->resizeSection(0, std::clamp(viewport()->width() * 9 / 20, 60, NameColumnWidth));
  });
}

void TInspectorView::SetErrorHandler(std::function<void(const QString&)> Handler) {
  FErrorHandler = std::move(Handler);
}

int TInspectorView::RowHeight() const {
  // Room for the editors' text, drawn one pixel in from the cell's corner,
  // and for a swatch as high as the row.
  return std::max(18, QFontMetrics(font()).height() + 4);
}

void TInspectorView::Later(std::function<void()> Fn) {
  QTimer::singleShot(0, this, [Fn = std::move(Fn)] { GuardQtEntry(Fn); });
}

// The row is found again by its path when the request runs: rows asked for
// meanwhile (an expansion, a refresh) may have moved it, or taken it away.
void TInspectorView::LaterOnRow(int Row, std::function<void(int Row)> Fn) {
  if (Row < 0 || Row >= FModel.RowCount()) return;
  Later([this, Path = FModel.Row(Row).Path, Fn = std::move(Fn)] {
    const int Now = FModel.FindRow(Path);
    if (Now >= 0) Fn(Now);
  });
}

void TInspectorView::Inspect(std::vector<TPersistent*> Objects, TFormDocument* Document) {
  // The objects shown already (one renamed, others come or gone): their
  // rows are read again as after any change to them, so an action of the
  // view's own that read them needs no second reading.
  if (!FInspectPending && Document == FDocument && Objects == FModel.Objects()) {
    Refresh();
    return;
  }
  FInspectPending = true;
  FPendingObjects = std::move(Objects);
  FPendingDocument = Document;
  if (FBusy == 0) AfterAction();
}

void TInspectorView::DocumentChanged(const TFormUpdate& Update) {
  bool Touched = Update.Has(fuComponents);
  if (Update.Has(fuProperties) || Update.Has(fuBounds))
    for (size_t I = 0; !Touched && I < FModel.Objects().size(); ++I)
      Touched = Update.Touches(FModel.Objects()[I]);
  if (Touched) Refresh();
}

void TInspectorView::SetFilter(const QString& Text) {
  FFilterPending = true;
  FPendingFilter = Text;
  if (FBusy == 0) AfterAction();
}

void TInspectorView::Refresh() {
  FRefreshPending = true;
  if (FBusy == 0) AfterAction();
}

// Brings the rows up to date once no editor is at work any more: the
// selection asked for last, else the values read again. An editor that
// fails while its value is read is reported, not thrown into Qt's event
// dispatch, which called the view.
void TInspectorView::AfterAction() {
  if (FBusy > 0) return;
  try {
    if (FInspectPending) {
      FInspectPending = false;
      FRefreshPending = false;
      std::vector<TPersistent*> Objects = std::move(FPendingObjects);
      FPendingObjects.clear();
      FDocument = FPendingDocument;
      ++FReads;
      // The objects shown until now may be gone: their key was taken when
      // they came.
      TPlace Place = this->Place();
      if (!FSelectionKey.isEmpty()) FPlaces[FSelectionKey] = Place;
      FModel.Inspect(std::move(Objects), FDocument);
      if (FFilterPending) FModel.SetFilter(FPendingFilter.toStdString());
      FFilterPending = false;
      FSelectionKey = SelectionKey();
      if (const auto Kept = FPlaces.find(FSelectionKey); Kept != FPlaces.end())
        Place = Kept->second;
      Rebuild(Place);
      return;
    }
    if (FFilterPending) {
      FFilterPending = false;
      FModel.SetFilter(FPendingFilter.toStdString());
    }
    if (FRefreshPending) {
      FRefreshPending = false;
      ++FReads;
      FModel.Refresh();
    }
    Synchronise();
  } catch (const std::exception& E) {
    Report(E.what());
  }
}

QTreeWidgetItem* TInspectorView::ItemOfRow(int Row) const {
  return Row >= 0 && Row < static_cast<int>(FItems.size()) ? FItems[Row] : nullptr;
}

int TInspectorView::RowOfItem(const QTreeWidgetItem* Item) const {
  return Item ? Item->data(0, RowRole).toInt() : -1;
}

int TInspectorView::CurrentRow() const { return RowOfItem(currentItem()); }

int TInspectorView::FindRow(const String& Path) {
  String Prefix;
  size_t Start = 0;
  while (true) {
    const size_t Dot = Path.find('.', Start);
    Prefix = Path.substr(0, Dot);
    const int Row = FModel.FindRow(Prefix);
    if (Row < 0 || Dot == String::npos) return Row;
    if (!FModel.Row(Row).Expanded) SetRowExpanded(Row, true);
    Start = Dot + 1;
  }
}

void TInspectorView::SetCurrentRow(int Row) {
  if (QTreeWidgetItem* Item = ItemOfRow(Row)) setCurrentItem(Item, 0);
}

// Rows keep their paths across a value change, so the items (and the
// in-place editor) can stay; anything else builds the tree again.
void TInspectorView::Synchronise() {
  bool Same = static_cast<int>(FItems.size()) == FModel.RowCount();
  for (int I = 0; Same && I < FModel.RowCount(); ++I)
    Same = QAnyStringView::equal(FItems[I]->data(1, RowRole).toString(),
                                 QUtf8StringView(FModel.Row(I).Path));
  if (Same)
    UpdateTexts();
  else
    Rebuild();
}

// Each item holds what its cells are painted from, so that the tree repaints
// the cells whose look changed, and only those: an item takes a text, a
// tooltip or a look equal to its own without a notice. A text is compared
// before it is converted, as most stay as they were.
void TInspectorView::SetItemLooks(QTreeWidgetItem& Item, const TInspectorRow& R) {
  const auto SetText = [&Item](int Column, int Role, const String& Text) {
    if (!QAnyStringView::equal(Item.data(Column, Role).toString(), QUtf8StringView(Text)))
      Item.setData(Column, Role, Q(Text));
  };
  SetText(1, Qt::DisplayRole, R.Value);
  // A kept value is drawn from the file's text, not by the row's editor.
  Item.setData(1, LookRole, R.KeptValue);
  Item.setData(0, LookRole, R.IsDefault);
  // A value kept from the file shows whole, with why, over either cell.
  SetText(0, Qt::ToolTipRole, R.Hint);
  SetText(1, Qt::ToolTipRole, R.Hint);
}

void TInspectorView::UpdateTexts() {
  const bool Editing = FEditorRow >= 0 && FEditorRow < FModel.RowCount();
  const QString Shown = Editing ? FItems[FEditorRow]->text(1) : QString();
  for (int I = 0; I < FModel.RowCount(); ++I) SetItemLooks(*FItems[I], FModel.Row(I));
  if (!Editing) return;
  // The entries may depend on any value; they are asked for again at the
  // next opening.
  if (FCombo) FCombo->Forget();
  // A field whose row kept its value (the change was another row's) is left
  // as it is, unless it has the keyboard: that one is placed as after a
  // commit of its own.
  const QString Value = Q(FModel.Row(FEditorRow).Value);
  if (Value == Shown && FieldIsClean() && !(FLineEdit && FLineEdit->hasFocus()) &&
      (!FCombo || FCombo->currentText() == Value))
    return;
  if (FCombo) {
    const QSignalBlocker Block(FCombo);
    FCombo->clear();
    FCombo->addItem(Value);
    if (FCombo->isEditable()) FCombo->setEditText(Value);
  } else {
    FLineEdit->setText(Value);
  }
  if (FLineEdit) PlaceCaret();
}

TInspectorView::TPlace TInspectorView::Place() const {
  const QTreeWidgetItem* Item = currentItem();
  return {Item ? Item->data(1, RowRole).toString() : QString(), verticalScrollBar()->value()};
}

// Selections are told apart by their classes: a planner selected again finds
// the row it was left on, though another planner or the item source was
// selected meanwhile.
QString TInspectorView::SelectionKey() const {
  QString Key;
  for (const TPersistent* P : FModel.Objects()) Key += Q(P->ClassName()) + QLatin1Char(' ');
  return Key;
}

void TInspectorView::Rebuild() { Rebuild(Place()); }

void TInspectorView::Rebuild(const TPlace& Place) {
  const QString& CurrentPath = Place.Path;
  const bool HadFocus = hasFocus() || (FEditorHost && FEditorHost->isAncestorOf(focusWidget()));
  const int Scroll = Place.Scroll;
  CloseInPlaceEditor();
  const QSignalBlocker Block(this);
  clear();
  FItems.clear();
  std::vector<QTreeWidgetItem*> Parents;
  QTreeWidgetItem* Current = nullptr;
  for (int I = 0; I < FModel.RowCount(); ++I) {
    const TInspectorRow& R = FModel.Row(I);
    Parents.resize(R.Depth);
    auto* Item = R.Depth == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(Parents.back());
    Item->setText(0, Q(R.Name));
    SetItemLooks(*Item, R);
    Item->setData(0, RowRole, I);
    Item->setData(1, RowRole, Q(R.Path));
    Item->setData(0, Qt::AccessibleDescriptionRole, RowDescription(R));
    Item->setData(1, Qt::AccessibleDescriptionRole, tr("Value of %1").arg(Q(R.Path)));
    Item->setChildIndicatorPolicy(R.Expandable() ? QTreeWidgetItem::ShowIndicator
                                                 : QTreeWidgetItem::DontShowIndicator);
    FItems.push_back(Item);
    Parents.push_back(Item);
    if (Q(R.Path).compare(CurrentPath, Qt::CaseInsensitive) == 0) Current = Item;
  }
  for (int I = 0; I < FModel.RowCount(); ++I)
    if (FModel.Row(I).Expanded) FItems[I]->setExpanded(true);
  // A row no longer shown (a filter cleared, its parent collapsed) leaves
  // the nearest row above it current.
  for (QString Path = CurrentPath; !Current && Path.contains(QLatin1Char('.'));) {
    Path.truncate(Path.lastIndexOf(QLatin1Char('.')));
    Current = ItemOfRow(FModel.FindRow(Path.toStdString()));
  }
  if (!Current && !FItems.empty()) Current = FItems.front();
  // The name column is current, so that making a row current never scrolls
  // the names out of sight sideways.
  if (Current) setCurrentItem(Current, 0);
  verticalScrollBar()->setValue(Scroll);
  horizontalScrollBar()->setValue(0);
  OpenInPlaceEditor(RowOfItem(Current));
  if (HadFocus) setFocus();
}

void TInspectorView::CurrentItemChanged() {
  const int Row = CurrentRow();
  if (Row == FEditorRow) return;
  CommitTyped(true);
  OpenInPlaceEditor(Row);
  if (Row >= 0) FModel.Activate(Row);
}

// A change through the view is one undoable change of the form, named after
// the row's path.
TInspectorResult TInspectorView::Act(const String& Label,
                                     const std::function<TInspectorResult()>& Fn) {
  TInspectorResult Result;
  {
    TBusy Busy(*this);
    std::vector<TPersistent*> Scope(FModel.Objects().begin(), FModel.Objects().end());
    std::optional<TFormChange> Change;
    if (FDocument) Change.emplace(*FDocument, Label, Scope);
    Result = Fn();
  }
  // The model read every row again after the action; the change's notice
  // needs no second reading.
  ++FReads;
  FRefreshPending = false;
  AfterAction();
  return Result;
}

bool TInspectorView::EditRow(int Row) {
  if (Row < 0 || Row >= FModel.RowCount()) return false;
  const TInspectorResult Result = Act(FModel.Row(Row).Path, [&] { return FModel.Edit(Row); });
  if (!Result.Ok) Report(Result.Message);
  return Result.Ok;
}

void TInspectorView::SetRowExpanded(int Row, bool Expanded) {
  if (Row < 0 || Row >= FModel.RowCount() || FModel.Row(Row).Expanded == Expanded) return;
  try {
    FModel.SetExpanded(Row, Expanded);
  } catch (const std::exception& E) {
    Report(E.what());
  }
  Rebuild();
}

void TInspectorView::Report(const String& Message) {
  if (FErrorHandler)
    FErrorHandler(Q(Message));
  else
    QMessageBox::warning(this, tr("Object Inspector"), Q(Message));
}

void TInspectorView::PrepareCanvas(TCanvas& Canvas, bool Selected, bool ListEntry) const {
  const QPalette& P = palette();
  const bool Highlight = ListEntry && Selected;
  if (FCanvasFontName.empty() || !(font() == FCanvasFontOf)) {
    FCanvasFontOf = font();
    FCanvasFontName = font().family().toStdString();
    FCanvasFontHeight = -QFontInfo(font()).pixelSize();
  }
  Canvas.Brush()->SetColor(QRgbToColor((Highlight ? P.highlight() : P.base()).color().rgb()));
  Canvas.Font()->SetName(FCanvasFontName);
  Canvas.Font()->SetHeight(FCanvasFontHeight);
  Canvas.Font()->SetColor(QRgbToColor((Highlight ? P.highlightedText() : P.text()).color().rgb()));
}

// Slot's canvas at Size, as a new canvas would be for what an editor may
// change: no clip, the pen at the origin, black and copying, a solid brush,
// a plain font.
TBitmapCanvas& TInspectorView::FreshCanvas(std::unique_ptr<TBitmapCanvas>& Slot, const QSize& Size,
                                           qreal Ratio) const {
  const Integer W = std::max(Size.width(), 1), H = std::max(Size.height(), 1);
  if (!Slot || Slot->PixelRatio() != (Ratio > 0 ? Ratio : 1.0))
    Slot = std::make_unique<TBitmapCanvas>(W, H, Ratio);
  else if (Slot->Width() != W || Slot->Height() != H)
    Slot->SetSize(W, H);
  TBitmapCanvas& Canvas = *Slot;
  Canvas.SetClipRect(TRect{});
  Canvas.SetPenPos(TPoint{});
  Canvas.Pen()->SetColor(clBlack);
  Canvas.Pen()->SetMode(pmCopy);
  Canvas.Brush()->SetStyle(bsSolid);
  Canvas.Font()->SetStyle(TFontStyles());
  return Canvas;
}

QImage TInspectorView::PaintNameCell(int Row, const QSize& Size, bool Selected, qreal Ratio) const {
  TBitmapCanvas& Canvas = FreshCanvas(FNameCanvas, Size, Ratio);
  // The current row's name is highlighted; bold names hold a value other
  // than the default.
  PrepareCanvas(Canvas, Selected, true);
  const TRect Cell = Rect(0, 0, Canvas.Width(), Canvas.Height());
  Canvas.FillRect(Cell);
  if (Row >= 0 && Row < FModel.RowCount()) {
    if (!FModel.Row(Row).IsDefault) Canvas.Font()->SetStyle(TFontStyles{fsBold});
    FModel.DrawName(Row, &Canvas, Cell, Selected);
  }
  return Canvas.Bitmap();
}

QImage TInspectorView::PaintValueCell(int Row, const QSize& Size, bool Selected,
                                      qreal Ratio) const {
  TBitmapCanvas& Canvas = FreshCanvas(FCellCanvas, Size, Ratio);
  PrepareCanvas(Canvas, Selected, false);
  const TRect Cell = Rect(0, 0, Canvas.Width(), Canvas.Height());
  Canvas.FillRect(Cell);
  if (Row >= 0 && Row < FModel.RowCount()) FModel.DrawValue(Row, &Canvas, Cell, Selected);
  return Canvas.Bitmap();
}

QImage TInspectorView::PaintListEntry(int Row, const String& Value, const QSize& Size,
                                      bool Selected, qreal Ratio) const {
  TBitmapCanvas& Canvas = FreshCanvas(FListCanvas, Size, Ratio);
  PrepareCanvas(Canvas, Selected, true);
  const TRect Cell = Rect(0, 0, Canvas.Width(), Canvas.Height());
  Canvas.FillRect(Cell);
  if (Row >= 0 && Row < FModel.RowCount())
    FModel.DrawListEntry(Row, Value, &Canvas, Cell, Selected);
  return Canvas.Bitmap();
}

QSize TInspectorView::ListEntrySize(int Row, const String& Value) const {
  TBitmapCanvas& Canvas = FreshCanvas(FMeasureCanvas, QSize(1, 1), 1.0);
  PrepareCanvas(Canvas, false, true);
  Integer Width = Canvas.TextWidth(Value) + 4;
  Integer Height = Canvas.TextHeight(Value) + 4;
  if (Row >= 0 && Row < FModel.RowCount())
    FModel.MeasureListEntry(Row, Value, &Canvas, Width, Height);
  return QSize(Width, Height);
}
