#include "ide/inspector/InspectorView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include "vcl/Graphics.h"

namespace {

constexpr int RowRole = Qt::UserRole;

QString Q(const String& S) { return QString::fromStdString(S); }

// Paints the value column through the row's editor; the name column stays
// Qt's.
class TValueDelegate : public QStyledItemDelegate {
 public:
  explicit TValueDelegate(TInspectorView* View) : QStyledItemDelegate(View), FView(View) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    if (Index.column() != 1) return QStyledItemDelegate::paint(Painter, Option, Index);
    const int Row = Index.siblingAtColumn(0).data(RowRole).toInt();
    const bool Current = FView->currentIndex().row() == Index.row() &&
                         FView->currentIndex().parent() == Index.parent();
    Painter->drawImage(Option.rect.topLeft(),
                       FView->PaintValueCell(Row, Option.rect.size(), Current));
  }
  // Room for the editors' text, drawn one pixel in from the cell's corner,
  // and for a swatch as high as the row.
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const QSize Base = QStyledItemDelegate::sizeHint(Option, Index);
    return QSize(Base.width(), std::max(Base.height(), QFontMetrics(FView->font()).height() + 4));
  }

 private:
  TInspectorView* FView;
};

// Paints the entries of a row's drop-down list through the row's editor.
class TListEntryDelegate : public QStyledItemDelegate {
 public:
  TListEntryDelegate(TInspectorView* View, int Row, QObject* Parent)
      : QStyledItemDelegate(Parent), FView(View), FRow(Row) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    const String Value = Index.data(Qt::DisplayRole).toString().toStdString();
    const bool Selected = (Option.state & QStyle::State_Selected) != 0;
    Painter->drawImage(Option.rect.topLeft(),
                       FView->PaintListEntry(FRow, Value, Option.rect.size(), Selected));
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const QSize Own =
        FView->ListEntrySize(FRow, Index.data(Qt::DisplayRole).toString().toStdString());
    return Own.expandedTo(QSize(Option.rect.width(), 0));
  }

 private:
  TInspectorView* FView;
  int FRow;
};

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
  setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  header()->setSectionResizeMode(0, QHeaderView::Interactive);
  header()->setStretchLastSection(true);
  header()->resizeSection(0, 160);
  setItemDelegate(new TValueDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformRowHeights(true);
  setAlternatingRowColors(false);
  setIndentation(12);
  connect(this, &QTreeWidget::currentItemChanged, this, [this] { CurrentItemChanged(); });
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) {
    LaterOnRow(RowOfItem(Item), [this](int Row) { SetRowExpanded(Row, true); });
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* Item) {
    LaterOnRow(RowOfItem(Item), [this](int Row) { SetRowExpanded(Row, false); });
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item, int Column) {
    const int Row = RowOfItem(Item);
    if (Column == 1 && Row >= 0 && FModel.Row(Row).HasEllipsis())
      LaterOnRow(Row, [this](int R) { EditRow(R); });
  });
}

TInspectorView::~TInspectorView() { CloseInPlaceEditor(); }

void TInspectorView::SetErrorHandler(std::function<void(const QString&)> Handler) {
  FErrorHandler = std::move(Handler);
}

void TInspectorView::Later(std::function<void()> Fn) { QTimer::singleShot(0, this, std::move(Fn)); }

// The row is found again by its path when the request runs: rows asked for
// meanwhile (an expansion, a refresh) may have moved it, or taken it away.
void TInspectorView::LaterOnRow(int Row, std::function<void(int Row)> Fn) {
  if (Row < 0 || Row >= FModel.RowCount()) return;
  Later([this, Path = FModel.Row(Row).Path, Fn = std::move(Fn)] {
    const int Now = FModel.FindRow(Path);
    if (Now >= 0) Fn(Now);
  });
}

void TInspectorView::Inspect(std::vector<TPersistent*> Objects, IDesigner* Designer) {
  FInspectPending = true;
  FPendingObjects = std::move(Objects);
  FPendingDesigner = Designer;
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
      FModel.Inspect(std::move(Objects), FPendingDesigner);
      Rebuild();
      return;
    }
    if (FRefreshPending) {
      FRefreshPending = false;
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
  if (QTreeWidgetItem* Item = ItemOfRow(Row)) setCurrentItem(Item, 1);
}

// Rows keep their paths across a value change, so the items (and the
// in-place editor) can stay; anything else builds the tree again.
void TInspectorView::Synchronise() {
  bool Same = static_cast<int>(FItems.size()) == FModel.RowCount();
  for (int I = 0; Same && I < FModel.RowCount(); ++I)
    Same = FItems[I]->data(1, RowRole).toString() == Q(FModel.Row(I).Path);
  if (Same)
    UpdateTexts();
  else
    Rebuild();
}

void TInspectorView::UpdateTexts() {
  for (int I = 0; I < FModel.RowCount(); ++I) {
    const TInspectorRow& R = FModel.Row(I);
    QTreeWidgetItem* Item = FItems[I];
    Item->setText(1, Q(R.Value));
    QFont F = font();
    F.setBold(!R.IsDefault);
    Item->setFont(0, F);
  }
  if (FEditorRow >= 0 && FEditorRow < FModel.RowCount()) {
    const QString Value = Q(FModel.Row(FEditorRow).Value);
    if (FLineEdit && !FCombo) FLineEdit->setText(Value);
    if (FCombo) {
      const QSignalBlocker Block(FCombo);
      FCombo->setCurrentIndex(FCombo->findText(Value));
      if (FCombo->isEditable()) FCombo->setEditText(Value);
    }
  }
  viewport()->update();
}

void TInspectorView::Rebuild() {
  const QTreeWidgetItem* Old = currentItem();
  const QString CurrentPath = Old ? Old->data(1, RowRole).toString() : QString();
  const int Scroll = verticalScrollBar()->value();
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
    Item->setText(1, Q(R.Value));
    Item->setData(0, RowRole, I);
    Item->setData(1, RowRole, Q(R.Path));
    QFont F = font();
    F.setBold(!R.IsDefault);
    Item->setFont(0, F);
    if (R.Expandable())
      Item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    else
      Item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    FItems.push_back(Item);
    Parents.push_back(Item);
    if (Q(R.Path).compare(CurrentPath, Qt::CaseInsensitive) == 0) Current = Item;
  }
  for (int I = 0; I < FModel.RowCount(); ++I)
    if (FModel.Row(I).Expanded) FItems[I]->setExpanded(true);
  if (!Current && !FItems.empty()) Current = FItems.front();
  if (Current) setCurrentItem(Current, 1);
  verticalScrollBar()->setValue(Scroll);
  OpenInPlaceEditor(RowOfItem(Current));
}

void TInspectorView::CurrentItemChanged() {
  const int Row = RowOfItem(currentItem());
  if (Row == FEditorRow) return;
  OpenInPlaceEditor(Row);
  if (Row >= 0) FModel.Activate(Row);
}

void TInspectorView::CloseInPlaceEditor() {
  // The view deletes the widget it was given; every caller runs outside the
  // widget's own signals (see Later).
  if (FEditorHost) {
    if (QTreeWidgetItem* Item = ItemOfRow(FEditorRow))
      removeItemWidget(Item, 1);
    else
      delete FEditorHost;
  }
  FEditorHost = nullptr;
  FLineEdit = nullptr;
  FCombo = nullptr;
  FEllipsis = nullptr;
  FEditorRow = -1;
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
  auto* Layout = new QHBoxLayout(FEditorHost);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  // Requests from the in-place widgets run once their signal has returned:
  // the action may rebuild the rows and with them these widgets. A combo box
  // can report Enter twice (return and activation); the first one counts.
  auto Commit = [this, Row](const QString& Text) {
    if (FEditorHost && FEditorHost->property("commitQueued").toBool()) return;
    if (FEditorHost) FEditorHost->setProperty("commitQueued", true);
    Later([this] {
      if (FEditorHost) FEditorHost->setProperty("commitQueued", false);
    });
    LaterOnRow(Row, [this, Text](int R) { CommitValue(R, Text.toStdString()); });
  };
  if (R.HasValueList()) {
    FCombo = new QComboBox;
    FCombo->setObjectName(QStringLiteral("ValueList"));
    FCombo->setEditable(!R.ReadOnly());
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    FCombo->setFrame(false);
    for (const String& V : FModel.Values(Row)) FCombo->addItem(Q(V));
    if (R.CustomListDrawing) FCombo->setItemDelegate(new TListEntryDelegate(this, Row, FCombo));
    FCombo->setCurrentIndex(FCombo->findText(Q(R.Value)));
    if (FCombo->isEditable()) {
      FCombo->setEditText(Q(R.Value));
      FLineEdit = FCombo->lineEdit();
      if (R.EditLimit > 0) FLineEdit->setMaxLength(R.EditLimit);
      connect(FLineEdit, &QLineEdit::returnPressed, this,
              [this, Commit] { Commit(FLineEdit->text()); });
    }
    connect(FCombo, &QComboBox::activated, this,
            [this, Commit](int Index) { Commit(FCombo->itemText(Index)); });
    Layout->addWidget(FCombo, 1);
  } else if (!R.ReadOnly()) {
    FLineEdit = new QLineEdit(Q(R.Value));
    FLineEdit->setObjectName(QStringLiteral("ValueEditor"));
    FLineEdit->setFrame(false);
    if (R.EditLimit > 0) FLineEdit->setMaxLength(R.EditLimit);
    connect(FLineEdit, &QLineEdit::returnPressed, this,
            [this, Commit] { Commit(FLineEdit->text()); });
    Layout->addWidget(FLineEdit, 1);
  } else {
    // The value cell stays the editor's own painting; only the button sits
    // on top of it.
    Layout->addStretch(1);
  }
  // Escape takes back what was typed (see eventFilter).
  if (FLineEdit) FLineEdit->installEventFilter(this);
  if (R.HasEllipsis()) {
    FEllipsis = new QToolButton;
    FEllipsis->setObjectName(QStringLiteral("Ellipsis"));
    FEllipsis->setText(QStringLiteral("..."));
    connect(FEllipsis, &QToolButton::clicked, this,
            [this, Row] { LaterOnRow(Row, [this](int R) { EditRow(R); }); });
    Layout->addWidget(FEllipsis);
  }
  setItemWidget(Item, 1, FEditorHost);
}

bool TInspectorView::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FLineEdit && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape && FEditorRow >= 0 &&
      FEditorRow < FModel.RowCount()) {
    FLineEdit->setText(Q(FModel.Row(FEditorRow).Value));
    return true;
  }
  return QTreeWidget::eventFilter(Watched, Event);
}

bool TInspectorView::CommitValue(int Row, const String& Text) {
  if (Row < 0 || Row >= FModel.RowCount()) return false;
  TInspectorResult Result;
  {
    TBusy Busy(*this);
    Result = FModel.CommitValue(Row, Text);
  }
  AfterAction();
  if (!Result.Ok) Report(Result.Message);
  return Result.Ok;
}

bool TInspectorView::EditRow(int Row) {
  if (Row < 0 || Row >= FModel.RowCount()) return false;
  TInspectorResult Result;
  {
    TBusy Busy(*this);
    Result = FModel.Edit(Row);
  }
  AfterAction();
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
    QMessageBox::warning(this, QStringLiteral("Object Inspector"), Q(Message));
}

void TInspectorView::PrepareCanvas(TCanvas& Canvas, bool Selected, bool ListEntry) const {
  const QPalette& P = palette();
  const bool Highlight = ListEntry && Selected;
  Canvas.Brush()->SetColor(QRgbToColor((Highlight ? P.highlight() : P.base()).color().rgb()));
  Canvas.Font()->SetName(font().family().toStdString());
  Canvas.Font()->SetHeight(-QFontInfo(font()).pixelSize());
  Canvas.Font()->SetColor(QRgbToColor((Highlight ? P.highlightedText() : P.text()).color().rgb()));
}

QImage TInspectorView::PaintValueCell(int Row, const QSize& Size, bool Selected) const {
  // One canvas for every value cell, so that its font is found once, not per
  // cell. Each cell starts as on a new canvas: filled, with the pen, the
  // brush and the clip as they are by default, whatever the last editor left.
  if (!FCellCanvas) FCellCanvas = std::make_unique<TBitmapCanvas>(1, 1);
  TBitmapCanvas& Canvas = *FCellCanvas;
  if (Canvas.Width() != std::max(Size.width(), 1) || Canvas.Height() != std::max(Size.height(), 1))
    Canvas.SetSize(std::max(Size.width(), 1), std::max(Size.height(), 1));
  Canvas.SetClipRect(TRect{});
  Canvas.SetPenPos(TPoint{});
  Canvas.Pen()->SetColor(clBlack);
  Canvas.Pen()->SetMode(pmCopy);
  Canvas.Brush()->SetStyle(bsSolid);
  Canvas.Font()->SetStyle(TFontStyles());
  PrepareCanvas(Canvas, Selected, false);
  const TRect Cell = Rect(0, 0, Canvas.Width(), Canvas.Height());
  Canvas.FillRect(Cell);
  if (Row >= 0 && Row < FModel.RowCount()) FModel.DrawValue(Row, &Canvas, Cell, Selected);
  return Canvas.Bitmap();
}

QImage TInspectorView::PaintListEntry(int Row, const String& Value, const QSize& Size,
                                      bool Selected) const {
  TBitmapCanvas Canvas(std::max(Size.width(), 1), std::max(Size.height(), 1));
  PrepareCanvas(Canvas, Selected, true);
  const TRect Cell = Rect(0, 0, Canvas.Width(), Canvas.Height());
  Canvas.FillRect(Cell);
  if (Row >= 0 && Row < FModel.RowCount())
    FModel.DrawListEntry(Row, Value, &Canvas, Cell, Selected);
  return Canvas.Bitmap();
}

QSize TInspectorView::ListEntrySize(int Row, const String& Value) const {
  TBitmapCanvas Canvas(1, 1);
  PrepareCanvas(Canvas, false, true);
  Integer Width = Canvas.TextWidth(Value) + 4;
  Integer Height = Canvas.TextHeight(Value) + 4;
  if (Row >= 0 && Row < FModel.RowCount())
    FModel.MeasureListEntry(Row, Value, &Canvas, Width, Height);
  return QSize(Width, Height);
}
