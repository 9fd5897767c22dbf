/*
 * Puts three standard controls on top of Qt widgets. A constructor hands a new widget to its base
 * class, and a private accessor casts it back to its concrete type. The control's own fields hold
 * the caption, text and flags; setters here store the field first and then bring the widget or its
 * size into line. In the other direction, Qt signals enter through lambdas that end in Click or
 * Change, called under GuardQtEntry. Design-time painting reads the same fields and draws through
 * the application style, not by rendering the widget.
 */
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include "vcl/DesignPaint.h"
#include "vcl/Forms.h"
#include "vcl/QtBridge.h"

// TLabel

TClass TLabel::StaticClass() {
  // Built on the first call and kept for the life of the process, so the returned pointer stays
  // valid. The trailing true equals FAutoSize's initializer; the two have to change together.
  static const TClassMeta Meta =
      TClassBuilder<TLabel, TGraphicControl>("TLabel")
          .Prop("AutoSize", TypeInfo_Boolean(), &TLabel::AutoSize, &TLabel::SetAutoSize, true)
          .Prop("Caption", TypeInfo_String(), &TLabel::Caption, &TLabel::SetCaption)
          .Build();
  return &Meta;
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner, MakeWidget<QLabel>()) {
  Label()->setTextFormat(Qt::PlainText);
  Label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetBounds(0, 0, 65, 13);
  // Virtual calls made while the base class was being constructed could not reach the label's
  // override, so color and size are applied here, once FCaption and FAutoSize exist.
  FontChanged();
}

QLabel* TLabel::Label() const { return static_cast<QLabel*>(Widget()); }

void TLabel::SetCaption(const String& Value) {
  FCaption = Value;
  Label()->setText(ToQString(Value));
  AdjustSize();
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustSize();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  QPalette P = Label()->palette();
  P.setColor(QPalette::WindowText, QColor(ColorToQRgb(Font()->Color())));
  Label()->setPalette(P);
  AdjustSize();
}

// AdjustSize returns early while csLoading is set, so the size skipped during loading is worked
// out here, after the inherited Loaded.
void TLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  const QFontMetrics M(Font()->ToQFont());
  // An empty caption gives width 0 but still the height of a line.
  SetBounds(Left(), Top(), M.horizontalAdvance(ToQString(FCaption)), M.height());
}

// TButton

TClass TButton::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TButton, TWinControl>("TButton")
          .Prop("Cancel", TypeInfo_Boolean(), &TButton::Cancel, &TButton::SetCancel, false)
          .Prop("Caption", TypeInfo_String(), &TButton::Caption, &TButton::SetCaption)
          .Prop("Default", TypeInfo_Boolean(), &TButton::Default, &TButton::SetDefault, false)
          .Prop("ModalResult", TypeInfo_TModalResult(), &TButton::ModalResult,
                &TButton::SetModalResult, mrNone)
          .Build();
  return &Meta;
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, MakeWidget<QPushButton>()) {
  // Inside a QDialog a push button is auto-default unless told otherwise, and would take the
  // default role on focus without FDefault being set.
  Button()->setAutoDefault(false);
  Button()->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(Button(), &QPushButton::clicked, [this] { GuardQtEntry([this] { Click(); }); });
  SetBounds(0, 0, 75, 25);
  FontChanged();
}

// The click lambda captures this and was connected without a context object, so destroying the
// derived part does not end the connection. Cutting it here keeps a late signal from calling Click
// on a half-destroyed button.
TButton::~TButton() { Button()->disconnect(); }

QPushButton* TButton::Button() const { return static_cast<QPushButton*>(Widget()); }

void TButton::SetCaption(const String& Value) {
  FCaption = Value;
  Button()->setText(ToQString(Value));
}

void TButton::SetDefault(bool Value) {
  FDefault = Value;
  Button()->setDefault(Value);
}

// OnClick comes last, so a handler may still replace the modal result. With mrNone, or outside a
// form, only the inherited step runs.
void TButton::Click() {
  if (FModalResult != mrNone)
    if (TForm* Form = GetParentForm(this)) Form->SetModalResult(FModalResult);
  TWinControl::Click();
}

// TEdit

TClass TEdit::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TEdit, TWinControl>("TEdit")
          .Prop("MaxLength", TypeInfo_Integer(), &TEdit::MaxLength, &TEdit::SetMaxLength, 0)
          .Prop("ReadOnly", TypeInfo_Boolean(), &TEdit::ReadOnly, &TEdit::SetReadOnly, false)
          .Prop("Text", TypeInfo_String(), &TEdit::Text, &TEdit::SetText)
          .Event("OnChange", &TEdit::OnChange)
          .Build();
  return &Meta;
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, MakeWidget<QLineEdit>()) {
  Edit()->setFocusPolicy(Qt::StrongFocus);
  // textEdited comes from typing only; writes through SetText raise OnChange themselves.
  QObject::connect(Edit(), &QLineEdit::textEdited, [this](const QString& NewText) {
    String Value = FromQString(NewText);
    if (Value == FText) return;
    // Stored before Change runs, so a handler that reads Text sees the new value.
    FText = std::move(Value);
    GuardQtEntry([this] { Change(); });
  });
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
  FontChanged();
}

TEdit::~TEdit() { Edit()->disconnect(); }

QLineEdit* TEdit::Edit() const { return static_cast<QLineEdit*>(Widget()); }

void TEdit::SetText(const String& Value) {
  // This also ends the recursion when an OnChange handler rewrites the text: "007" replaced by "7"
  // raises one nested change, and writing "7" again stops here.
  if (Value == FText) return;
  FText = Value;
  {
    // The inner scope ends the blocking before Change, so the widget's signals work again while
    // handlers run.
    const QSignalBlocker Block(Edit());
    Edit()->setText(ToQString(Value));
  }
  Change();
}

void TEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  Edit()->setReadOnly(Value);
}

void TEdit::SetMaxLength(Integer Value) {
  // Negative values count as 0. 0 is kept in the field, while the widget gets 32767, QLineEdit's
  // own default limit.
  FMaxLength = std::max(0, Value);
  Edit()->setMaxLength(FMaxLength ? FMaxLength : 32767);
}

void TEdit::Change() { OnChange(this); }

void TEdit::ColorChanged() {
  TWinControl::ColorChanged();
  QPalette P = Edit()->palette();
  P.setColor(QPalette::Base, QColor(ColorToQRgb(Color())));
  Edit()->setPalette(P);
}

void TLabel::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  PaintWithStyle(Canvas, Bounds, Font(), [this](QPainter& P, const QRect& R) {
    if (!ParentColor()) P.fillRect(R, QColor::fromRgb(ColorToQRgb(Color())));
    const QPalette Palette = DesignPalette(Color(), Font()->Color(), Enabled());
    QApplication::style()->drawItemText(&P, R, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                                        Palette, Enabled(), ToQString(FCaption),
                                        QPalette::WindowText);
  });
}

void TButton::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  PaintWithStyle(Canvas, Bounds, Font(), [this](QPainter& P, const QRect& R) {
    QStyleOptionButton Option;
    Option.rect = R;
    Option.text = ToQString(FCaption);
    Option.palette = DesignPalette(clBtnFace, Font()->Color(), Enabled());
    // A style option starts with the default font's metrics; these match the font the painter
    // really uses.
    Option.fontMetrics = QFontMetrics(P.font());
    Option.state = QStyle::State_Raised;
    if (Enabled()) Option.state |= QStyle::State_Enabled;
    if (FDefault) Option.features |= QStyleOptionButton::DefaultButton;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &Option, &P);
  });
}

void TEdit::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  PaintWithStyle(Canvas, Bounds, Font(), [this](QPainter& P, const QRect& R) {
    QStyle* Style = QApplication::style();
    QStyleOptionFrame Option;
    Option.rect = R;
    Option.palette = DesignPalette(clBtnFace, Font()->Color(), Enabled());
    Option.palette.setColor(QPalette::Base, QColor::fromRgb(ColorToQRgb(Color())));
    Option.state = QStyle::State_Sunken;
    if (Enabled()) Option.state |= QStyle::State_Enabled;
    // Must be set before the panel is drawn and the contents rectangle is asked for, since the
    // style reads the frame width from the option.
    Option.lineWidth = Style->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option);
    Option.midLineWidth = 0;
    Style->drawPrimitive(QStyle::PE_PanelLineEdit, &Option, &P);
    const QRect Text = Style->subElementRect(QStyle::SE_LineEditContents, &Option);
    P.setPen(Option.palette.color(QPalette::Text));
    // Contents starting at x 1 and 119 wide leave text from x 3, 115 wide.
    P.drawText(Text.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               ToQString(FText));
  });
}
