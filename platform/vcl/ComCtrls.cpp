/*
 * Puts the track bar, the tab sheet with its page control, and the status bar on top of Qt
 * widgets. The classes keep their state in their own fields and push it to the widget; the active
 * page is the exception, as the tab widget alone records it. Writes by the program block the
 * widget's signals, so a signal that gets through stems from the user. In a page control, FPages
 * and the widget's tabs must stay in the same order, because an index into one is used for the
 * other. The PaintDesign methods draw a likeness through the application's style for a designer.
 */
#include "vcl/ComCtrls.h"

#include <QApplication>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <algorithm>

#include "vcl/DesignPaint.h"

#include "vcl/PageWidget.h"
#include "vcl/QtBridge.h"
#include "vcl/TrackWidget.h"

PTypeInfo TypeInfo_TTrackBarOrientation() {
  static const TTypeInfo T =
      MakeEnumTypeInfo("TTrackBarOrientation", {"trHorizontal", "trVertical"});
  return &T;
}

// TTrackBar

TClass TTrackBar::StaticClass() {
  // The trailing values match the fields' initial values in the header (Frequency 1, Max 10, Min
  // 0, Position 0); change the two together.
  static const TClassMeta Meta =
      TClassBuilder<TTrackBar, TWinControl>("TTrackBar")
          .Prop("Frequency", TypeInfo_Integer(), &TTrackBar::Frequency, &TTrackBar::SetFrequency, 1)
          .Prop("Max", TypeInfo_Integer(), &TTrackBar::Max, &TTrackBar::SetMax, 10)
          .Prop("Min", TypeInfo_Integer(), &TTrackBar::Min, &TTrackBar::SetMin, 0)
          .Prop("Orientation", TypeInfo_TTrackBarOrientation(), &TTrackBar::Orientation,
                &TTrackBar::SetOrientation, trHorizontal)
          .Prop("Position", TypeInfo_Integer(), &TTrackBar::Position, &TTrackBar::SetPosition, 0)
          .Event("OnChange", &TTrackBar::OnChange)
          .Build();
  return &Meta;
}

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner, MakeWidget<TTrackWidget>()) {
  Slider()->setFocusPolicy(Qt::StrongFocus);
  Slider()->setTickPosition(QSlider::TicksBelow);
  // Only the user's moves come through here: the program's writes block the
  // slider's signals and raise OnChange themselves.
  QObject::connect(Slider(), &QSlider::valueChanged, [this](int Value) {
    // Storing the value before Changed lets a handler that reads Position see the new one.
    if (Value == FPosition) return;
    FPosition = Value;
    GuardQtEntry([this] { Changed(); });
  });
  // SetOrientation has no test for an equal value, so this reaches the slider although
  // FOrientation already holds trHorizontal.
  SetOrientation(trHorizontal);
  ApplyRange();
  SetBounds(0, 0, 150, 45);
  FontChanged();
}

// The base destructor deletes the slider later, when this class's fields are gone. Cutting the
// connection here keeps a late valueChanged from running the lambda on them.
TTrackBar::~TTrackBar() { Slider()->disconnect(); }

QSlider* TTrackBar::Slider() const { return static_cast<QSlider*>(Widget()); }

// Pushes the four range fields to the slider without raising OnChange. A narrower range makes the
// slider pull its value in while FPosition still holds the old one, so SetMin and SetMax call
// SetPosition afterwards to bring the field in line.
void TTrackBar::ApplyRange() {
  const QSignalBlocker Block(Slider());
  Slider()->setRange(FMin, FMax);
  Slider()->setValue(FPosition);
  // A Frequency of zero or less is kept in the field but reaches the slider as 1. The same number
  // serves as page step, so Page Up and Page Down move by one tick distance.
  Slider()->setTickInterval(std::max(1, FFrequency));
  Slider()->setPageStep(std::max(1, FFrequency));
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
  FOrientation = Value;
  const bool Vertical = Value == trVertical;
  Slider()->setOrientation(Vertical ? Qt::Vertical : Qt::Horizontal);
  // Qt puts the minimum of a vertical slider at the bottom; inverting the appearance moves it to
  // the top. The controls are inverted with it, so that the Up key still moves the thumb upwards,
  // now towards Min.
  Slider()->setInvertedAppearance(Vertical);
  Slider()->setInvertedControls(Vertical);
  Slider()->setTickPosition(Vertical ? QSlider::TicksRight : QSlider::TicksBelow);
}

// Writing Min 12 on a bar of 0..10 drags Max along to 12; Position then becomes 12 and OnChange is
// raised once.
void TTrackBar::SetMin(Integer Value) {
  FMin = Value;
  if (FMax < FMin) FMax = FMin;
  ApplyRange();
  SetPosition(FPosition);
}

// With Position 8, writing Max 5 sets the slider to 0..5 silently; SetPosition then clamps 8 to 5,
// sees a difference from FPosition and raises OnChange.
void TTrackBar::SetMax(Integer Value) {
  FMax = Value;
  if (FMin > FMax) FMin = FMax;
  ApplyRange();
  SetPosition(FPosition);
}

void TTrackBar::SetFrequency(Integer Value) {
  FFrequency = Value;
  ApplyRange();
}

void TTrackBar::SetPosition(Integer Value) {
  // std::clamp requires FMin <= FMax, which SetMin and SetMax uphold before they call this.
  Value = std::clamp(Value, FMin, FMax);
  if (Value == FPosition) return;
  FPosition = Value;
  {
    const QSignalBlocker Block(Slider());
    Slider()->setValue(Value);
  }
  // Comes last, when field and slider agree, so a handler may read or write Position again.
  Changed();
}

// Both routes to a new position end here, the user's move of the slider and SetPosition, so an
// override sees either.
void TTrackBar::Changed() { OnChange(this); }

// TTabSheet

TClass TTabSheet::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TTabSheet, TWinControl>("TTabSheet")
          .Prop("Caption", TypeInfo_String(), &TTabSheet::Caption, &TTabSheet::SetCaption)
          .Prop("ImageIndex", TypeInfo_Integer(), &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex,
                -1)
          .Prop("PageIndex", TypeInfo_Integer(), &TTabSheet::PageIndex, &TTabSheet::SetPageIndex)
          .Build();
  return &Meta;
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner, MakeWidget<QWidget>()) {
  SetTabStop(false);
  SetBounds(0, 0, 200, 150);
  FontChanged();
}

// The parent is the sole record of the page control; the result is null without a parent or under
// a parent of another class.
TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

// Null takes the page out. The tab itself is added and removed by the page control's InsertControl
// and RemoveControl, which SetParent calls.
void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

// FCaption is the lasting copy: InsertControl and MovePage build the tab's text from it, so a
// caption set before the page has a parent is not lost.
void TTabSheet::SetCaption(const String& Value) {
  FCaption = Value;
  if (TPageControl* P = PageControl()) P->Tabs()->setTabText(PageIndex(), ToQString(Value));
}

// Without a page control this gives the index that waits to be applied, -1 if there is none. Under
// one, it is -1 as long as the page has not yet entered FPages.
Integer TTabSheet::PageIndex() const {
  TPageControl* P = PageControl();
  if (!P) return FStreamedPageIndex;
  auto It = std::find(P->FPages.begin(), P->FPages.end(), this);
  return It == P->FPages.end() ? -1 : static_cast<Integer>(It - P->FPages.begin());
}

// A form file may state the index before the page has its parent; the value then waits in
// FStreamedPageIndex until InsertControl applies it.
void TTabSheet::SetPageIndex(Integer Value) {
  if (TPageControl* P = PageControl())
    P->MovePage(this, Value);
  else
    FStreamedPageIndex = Value;
}

// TPageControl

TClass TPageControl::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TPageControl, TWinControl>("TPageControl")
                                     .Prop("ActivePage", TTabSheet::StaticClass()->TypeInfo(),
                                           &TPageControl::ActivePage, &TPageControl::SetActivePage)
                                     .Event("OnChange", &TPageControl::OnChange)
                                     .Build();
  return &Meta;
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner, MakeWidget<TPageWidget>()) {
  Tabs()->setFocusPolicy(Qt::StrongFocus);
  // QTabWidget also emits currentChanged when the program adds, removes or selects tabs. The
  // methods that do so hold a QSignalBlocker, which keeps OnChange for the user's switches.
  QObject::connect(Tabs(), &QTabWidget::currentChanged,
                   [this](int) { GuardQtEntry([this] { OnChange(this); }); });
  SetBounds(0, 0, 289, 193);
  FontChanged();
}

// The base destructor takes the pages' widgets out of the tab widget, which can change the current
// tab. By then OnChange and FPages are destroyed, so the connection has to go first.
TPageControl::~TPageControl() { Tabs()->disconnect(); }

QTabWidget* TPageControl::Tabs() const { return static_cast<QTabWidget*>(Widget()); }

void TPageControl::InsertControl(TControl* AControl) {
  // The base lists the control and makes its widget a plain child. For a tab sheet, addTab below
  // moves that widget on into the tab widget; other controls stay as the base left them.
  TWinControl::InsertControl(AControl);
  auto* Page = dynamic_cast<TTabSheet*>(AControl);
  if (!Page) return;
  FPages.push_back(Page);
  // Before a page's own controls are read, so they align in its real area.
  const TRect D = DisplayRect();
  Page->SetBounds(D.Left, D.Top, D.Width(), D.Height());
  {
    const QSignalBlocker Block(Tabs());
    Tabs()->addTab(Page->Widget(), ToQString(Page->FCaption));
  }
  // Runs after the page is in both FPages and the tabs, as MovePage needs. The index is clamped to
  // the pages present so far: pages stating 1 and then 0 give the first page place 0, and the
  // second then goes in front of it.
  if (Page->FStreamedPageIndex >= 0) MovePage(Page, Page->FStreamedPageIndex);
  Page->FStreamedPageIndex = -1;
}

// Uses fixed margins, not the style's measures. The default 289 by 193 gives left 4, top 24, right
// 285, bottom 189, an area of 281 by 165. The std::max calls stop a tiny control from yielding a
// negative width or height.
TRect TPageControl::DisplayRect() const {
  constexpr Integer Frame = 4;
  constexpr Integer Tabs = 24;
  return Rect(Frame, Tabs, std::max(Frame, Width() - Frame), std::max(Tabs, Height() - Frame));
}

void TPageControl::Resized() {
  PlacePages();
  TWinControl::Resized();
}

void TPageControl::BoundsLoaded() {
  PlacePages();
  TWinControl::BoundsLoaded();
}

// Covers the pages behind the active one too, so a page already has its size when it comes to the
// front.
void TPageControl::PlacePages() {
  const TRect D = DisplayRect();
  for (TTabSheet* Page : FPages) Page->SetBounds(D.Left, D.Top, D.Width(), D.Height());
}

void TPageControl::RemoveControl(TControl* AControl) {
  // Compares addresses and does no cast: when ~TControl calls this, the object is no longer a
  // TTabSheet and a dynamic_cast would not find one.
  auto It = std::find(FPages.begin(), FPages.end(), AControl);
  if (It != FPages.end()) {
    const QSignalBlocker Block(Tabs());
    // Needs the iterator, so it comes before the erase. removeTab leaves the page's widget alive,
    // and the base call below detaches it.
    Tabs()->removeTab(static_cast<int>(It - FPages.begin()));
    FPages.erase(It);
  }
  TWinControl::RemoveControl(AControl);
}

// Index is the page's final place, counted with the page itself: in A, B, C, moving A to 2 erases
// it and inserts it at 2 of the remaining two, giving B, C, A. Values out of range go to the
// nearest end.
void TPageControl::MovePage(TTabSheet* Page, int Index) {
  auto It = std::find(FPages.begin(), FPages.end(), Page);
  if (It == FPages.end()) return;
  const int From = static_cast<int>(It - FPages.begin());
  Index = std::clamp(Index, 0, PageCount() - 1);
  if (Index == From) return;
  // Taken before the tabs change, since removing a tab can make Qt select another. The page is
  // remembered by pointer because its index may shift.
  TTabSheet* Active = ActivePage();
  const QSignalBlocker Block(Tabs());
  FPages.erase(It);
  FPages.insert(FPages.begin() + Index, Page);
  Tabs()->removeTab(From);
  Tabs()->insertTab(Index, Page->Widget(), ToQString(Page->FCaption));
  if (Active) Tabs()->setCurrentIndex(Active->PageIndex());
}

TTabSheet* TPageControl::ActivePage() const {
  const int I = Tabs()->currentIndex();
  // The range test covers the -1 that Qt reports for a widget without tabs.
  return I >= 0 && I < PageCount() ? FPages[I] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* Value) {
  if (!Value || Value->PageControl() != this) return;
  const QSignalBlocker Block(Tabs());
  Tabs()->setCurrentIndex(Value->PageIndex());
}

Integer TPageControl::ActivePageIndex() const {
  return ActivePage() ? ActivePage()->PageIndex() : -1;
}

// An index out of range is ignored here, whereas MovePage clamps it.
void TPageControl::SetActivePageIndex(Integer Value) {
  if (Value >= 0 && Value < PageCount()) SetActivePage(FPages[Value]);
}

// TStatusBar

TClass TStatusBar::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TStatusBar, TWinControl>("TStatusBar")
          .Prop("SimplePanel", TypeInfo_Boolean(), &TStatusBar::SimplePanel,
                &TStatusBar::SetSimplePanel, false)
          .Prop("SimpleText", TypeInfo_String(), &TStatusBar::SimpleText,
                &TStatusBar::SetSimpleText)
          .Build();
  return &Meta;
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner, MakeWidget<QStatusBar>()) {
  Bar()->setSizeGripEnabled(false);
  SetTabStop(false);
  // SetTabStop(false) can leave a widget that takes focus by click; this rules that out as well.
  Widget()->setFocusPolicy(Qt::NoFocus);
  SetBounds(0, 0, 200, 19);
  // There is no parent yet, so this just records the alignment; the bar is placed when a parent
  // inserts it.
  SetAlign(alBottom);
  FontChanged();
}

QStatusBar* TStatusBar::Bar() const { return static_cast<QStatusBar*>(Widget()); }

void TStatusBar::SetSimplePanel(bool Value) {
  FSimplePanel = Value;
  ShowText();
}

void TStatusBar::SetSimpleText(const String& Value) {
  FSimpleText = Value;
  ShowText();
}

// Both setters come through here, so they work in either order. Text set while SimplePanel is off
// stays in FSimpleText and appears once it is switched on.
void TStatusBar::ShowText() {
  if (FSimplePanel && !FSimpleText.empty())
    Bar()->showMessage(ToQString(FSimpleText));
  else
    Bar()->clearMessage();
}

void TTrackBar::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  PaintWithStyle(Canvas, Bounds, Font(), [this](QPainter& P, const QRect& R) {
    const QPalette Palette = DesignPalette(Color(), Font()->Color(), Enabled());
    P.fillRect(R, Palette.color(QPalette::Window));
    // upsideDown keeps its default false, which puts the minimum of a vertical slider at the top,
    // as SetOrientation does for the live one.
    QStyleOptionSlider Option;
    Option.rect = R;
    Option.palette = Palette;
    Option.orientation = FOrientation == trVertical ? Qt::Vertical : Qt::Horizontal;
    Option.minimum = FMin;
    Option.maximum = FMax;
    Option.sliderPosition = Option.sliderValue = FPosition;
    Option.tickInterval = FFrequency;
    // Qt gives TicksBelow and TicksRight the same value, so this also serves a vertical bar.
    Option.tickPosition = QSlider::TicksBelow;
    Option.subControls =
        QStyle::SC_SliderGroove | QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
    // Styles may take the direction from this flag as well as from orientation, so it is dropped
    // for a vertical bar before the enabled flag is added.
    Option.state = QStyle::State_Horizontal;
    if (FOrientation == trVertical) Option.state = QStyle::State_None;
    if (Enabled()) Option.state |= QStyle::State_Enabled;
    QApplication::style()->drawComplexControl(QStyle::CC_Slider, &Option, &P);
  });
}

void TTabSheet::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(ColorToRGB(Color()));
  Canvas->FillRect(Bounds);
}

void TPageControl::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  PaintWithStyle(Canvas, Bounds, Font(), [this](QPainter& P, const QRect& R) {
    QStyle* Style = QApplication::style();
    const QPalette Palette = DesignPalette(clBtnFace, Font()->Color(), Enabled());
    // The pane starts 2 pixels above the tabs' lower edge, at 20 for a DesignTabHeight of 22, so
    // that the active tab can cover the frame's top line.
    P.fillRect(R.adjusted(0, DesignTabHeight - 2, 0, 0), Palette.color(QPalette::Window));
    QStyleOptionTabWidgetFrame Pane;
    Pane.rect = R.adjusted(0, DesignTabHeight - 2, 0, 0);
    Pane.palette = Palette;
    Pane.shape = QTabBar::RoundedNorth;
    Pane.state = Enabled() ? QStyle::State_Enabled : QStyle::State_None;
    Pane.lineWidth = Style->pixelMetric(QStyle::PM_DefaultFrameWidth, &Pane);
    Style->drawPrimitive(QStyle::PE_FrameTabWidget, &Pane, &P);
    const QFontMetrics Metrics(P.font());
    const int Active = ActivePageIndex();
    // The tabs left to right; the active one, drawn last, stands in front.
    std::vector<QStyleOptionTab> Tabs(FPages.size());
    int X = 2;
    for (size_t I = 0; I < FPages.size(); ++I) {
      QStyleOptionTab& Tab = Tabs[I];
      Tab.text = ToQString(FPages[I]->Caption());
      Tab.shape = QTabBar::RoundedNorth;
      Tab.palette = Palette;
      Tab.fontMetrics = Metrics;
      // An & in a caption marks the access key and takes no width of its own, so it is left out of
      // the measurement but stays in Tab.text.
      const QSize Text(Metrics.horizontalAdvance(QString(Tab.text).remove('&')) +
                           Style->pixelMetric(QStyle::PM_TabBarTabHSpace, &Tab),
                       DesignTabHeight);
      const int W = Style->sizeFromContents(QStyle::CT_TabBarTab, &Tab, Text).width();
      Tab.rect = QRect(X, 0, W, DesignTabHeight);
      // The test for a single tab must come first, since I == 0 holds for it as well.
      Tab.position = FPages.size() == 1       ? QStyleOptionTab::OnlyOneTab
                     : I == 0                 ? QStyleOptionTab::Beginning
                     : I + 1 == FPages.size() ? QStyleOptionTab::End
                                              : QStyleOptionTab::Middle;
      Tab.state = Enabled() ? QStyle::State_Enabled : QStyle::State_None;
      if (static_cast<int>(I) == Active)
        Tab.state |= QStyle::State_Selected;
      else
        Tab.rect.adjust(0, 2, 0, -2);
      X += W;
    }
    for (size_t I = 0; I < Tabs.size(); ++I)
      if (static_cast<int>(I) != Active) Style->drawControl(QStyle::CE_TabBarTab, &Tabs[I], &P);
    // Active is -1 for a control without pages and must not become an index.
    if (Active >= 0)
      Style->drawControl(QStyle::CE_TabBarTab, &Tabs[static_cast<size_t>(Active)], &P);
  });
}

void TStatusBar::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  PaintWithStyle(Canvas, Bounds, Font(), [this](QPainter& P, const QRect& R) {
    QStyle* Style = QApplication::style();
    const QPalette Palette = DesignPalette(Color(), Font()->Color(), Enabled());
    P.fillRect(R, Palette.color(QPalette::Window));
    QStyleOption Option;
    Option.rect = R;
    Option.palette = Palette;
    Option.state = QStyle::State_Enabled;
    Style->drawPrimitive(QStyle::PE_PanelStatusBar, &Option, &P);
    const int Grip = std::min(R.height(), 16);
    // QRect's right and bottom name the last pixel, hence the + 1. In a bar of 200 by 19 the grip
    // is 16 square and starts at 184, 3, ending at pixel 199, 18.
    Option.rect = QRect(R.right() - Grip + 1, R.bottom() - Grip + 1, Grip, Grip);
    Style->drawControl(QStyle::CE_SizeGrip, &Option, &P);
    if (FSimplePanel) {
      P.setPen(Palette.color(QPalette::WindowText));
      P.drawText(R.adjusted(4, 0, -Grip, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                 ToQString(FSimpleText));
    }
  });
}
