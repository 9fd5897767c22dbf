/*
 * Implements the base of the visual controls: TControl ties one object to one Qt widget, and
 * TWinControl adds children, focus and keys. New bounds go into the fields first, then to the
 * widget, then through Resized to the children, which are moved by their anchors or stacked by
 * AlignControls. In the other direction, an event filter hands the widget's events to HandleEvent,
 * which turns them into virtual calls and published events. Font and color run down the tree to
 * the children that follow their parent. A parent lists its children but does not own them, so
 * either side may be destroyed first.
 */
#include "vcl/Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>

#include "rtl/KeptProperties.h"
#include "rtl/Placeholder.h"
#include "vcl/QtBridge.h"

PTypeInfo TypeInfo_TShiftStateItem() {
  static const TTypeInfo T =
      MakeEnumTypeInfo("TShiftStateItem",
                       {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"});
  return &T;
}

PTypeInfo TypeInfo_TShiftState() {
  static const TTypeInfo T = MakeSetTypeInfo("TShiftState", TypeInfo_TShiftStateItem());
  return &T;
}

PTypeInfo TypeInfo_TMouseButton() {
  static const TTypeInfo T = MakeEnumTypeInfo("TMouseButton", {"mbLeft", "mbRight", "mbMiddle"});
  return &T;
}

PTypeInfo TypeInfo_TMouseEvent() {
  static const TTypeInfo T = MakeMethodTypeInfo("TMouseEvent");
  return &T;
}

PTypeInfo TypeInfo_TMouseMoveEvent() {
  static const TTypeInfo T = MakeMethodTypeInfo("TMouseMoveEvent");
  return &T;
}

PTypeInfo TypeInfo_TKeyEvent() {
  static const TTypeInfo T = MakeMethodTypeInfo("TKeyEvent");
  return &T;
}

PTypeInfo TypeInfo_TAnchorKind() {
  static const TTypeInfo T =
      MakeEnumTypeInfo("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
  return &T;
}

PTypeInfo TypeInfo_TAnchors() {
  static const TTypeInfo T = MakeSetTypeInfo("TAnchors", TypeInfo_TAnchorKind());
  return &T;
}

PTypeInfo TypeInfo_TAlign() {
  // StatedPlace casts a position in this list to TAlign, so the names must stand in the order of
  // the enumeration.
  static const TTypeInfo T =
      MakeEnumTypeInfo("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
  return &T;
}

namespace {

// The position is the value: mrNone is 0, mrYes 6 and mrClose 11. A name put in the middle would
// renumber those after it.
constexpr const char* ModalResultNames[] = {"mrNone",  "mrOk",      "mrCancel",   "mrAbort",
                                            "mrRetry", "mrIgnore",  "mrYes",      "mrNo",
                                            "mrAll",   "mrNoToAll", "mrYesToAll", "mrClose"};

// Ignores case. On an unknown name Value is left as it was.
bool ModalResultIdentToInt(const String& Ident, Integer& Value) {
  for (Integer I = 0; I < static_cast<Integer>(std::size(ModalResultNames)); ++I)
    if (SameText(Ident, ModalResultNames[I])) {
      Value = I;
      return true;
    }
  return false;
}

// Gives false for a number without a name, such as -1 or 12, and leaves Ident alone.
bool ModalResultIntToIdent(Integer Value, String& Ident) {
  if (Value < 0 || Value >= static_cast<Integer>(std::size(ModalResultNames))) return false;
  Ident = ModalResultNames[Value];
  return true;
}

}  // namespace

PTypeInfo TypeInfo_TModalResult() {
  static const TTypeInfo T =
      MakeIntegerTypeInfo("TModalResult", ModalResultIdentToInt, ModalResultIntToIdent);
  return &T;
}

PTypeInfo TypeInfo_TFormBorderStyle() {
  static const TTypeInfo T = MakeEnumTypeInfo(
      "TFormBorderStyle",
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  return &T;
}

PTypeInfo TypeInfo_TBorderStyle() {
  static const TTypeInfo T = MakeEnumTypeInfo("TBorderStyle", {"bsNone", "bsSingle"});
  return &T;
}

// ssDouble has no counterpart among Qt's modifiers or buttons; HandleEvent adds it for a double
// click.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState S;
  if (Modifiers & Qt::ShiftModifier) S.Include(ssShift);
  if (Modifiers & Qt::AltModifier) S.Include(ssAlt);
  if (Modifiers & Qt::ControlModifier) S.Include(ssCtrl);
  if (Buttons & Qt::LeftButton) S.Include(ssLeft);
  if (Buttons & Qt::RightButton) S.Include(ssRight);
  if (Buttons & Qt::MiddleButton) S.Include(ssMiddle);
  return S;
}

// Gives 0 for a key without a counterpart here, and HandleEvent then leaves the event to Qt.
Word VirtualKeyFromQt(int Key) {
  // Qt's codes for letters and digits are the ASCII ones, which the virtual key codes share, so
  // they pass unchanged.
  if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
    return static_cast<Word>(Key);
  // Both sets number the function keys consecutively: F5 is Qt::Key_F1 + 4 and becomes VK_F1 + 4.
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) return static_cast<Word>(VK_F1 + Key - Qt::Key_F1);
  switch (Key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, with ssShift telling the two
    // apart.
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

// Routes the Qt events of a control's widget to the control.
class TControlEventFilter : public QObject {
 public:
  explicit TControlEventFilter(TControl* Control) : FControl(Control) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // A true result stops the event before the widget sees it; with false the widget handles it as
    // usual.
    return Watched == FControl->Widget() &&
           GuardQtEntry(false, [&] { return FControl->HandleEvent(Event); });
  }

 private:
  TControl* FControl;
};

// The QPointer turns null when Qt deletes the widget first, for instance along with a parent
// widget. That is why users of Widget() test it for null.
struct TControl::TWidgetHolder {
  QPointer<QWidget> Widget;
};

// TControl

TClass TControl::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TControl, TComponent>("TControl")
          .Prop("Left", TypeInfo_Integer(), &TControl::Left, &TControl::SetLeft)
          .Prop("Top", TypeInfo_Integer(), &TControl::Top, &TControl::SetTop)
          .Prop("Width", TypeInfo_Integer(), &TControl::Width, &TControl::SetWidth)
          .Prop("Height", TypeInfo_Integer(), &TControl::Height, &TControl::SetHeight)
          .Prop("Align", TypeInfo_TAlign(), &TControl::Align, &TControl::SetAlign, alNone)
          .Prop("Anchors", TypeInfo_TAnchors(), &TControl::Anchors, &TControl::SetAnchors,
                TAnchors{akLeft, akTop})
          .Prop("Color", TypeInfo_TColor(), &TControl::Color, &TControl::SetColor)
          .Prop("Enabled", TypeInfo_Boolean(), &TControl::Enabled, &TControl::SetEnabled, true)
          .Prop("Font", TFont::StaticClass()->TypeInfo(), &TControl::Font, &TControl::SetFont)
          .Prop("ParentColor", TypeInfo_Boolean(), &TControl::ParentColor,
                &TControl::SetParentColor)
          .Prop("ParentFont", TypeInfo_Boolean(), &TControl::ParentFont, &TControl::SetParentFont,
                true)
          .Prop("Visible", TypeInfo_Boolean(), &TControl::Visible, &TControl::SetVisible, true)
          .Event("OnClick", &TControl::OnClick)
          .Event("OnDblClick", &TControl::OnDblClick)
          .Event("OnMouseDown", &TControl::OnMouseDown)
          .Event("OnMouseMove", &TControl::OnMouseMove)
          .Event("OnMouseUp", &TControl::OnMouseUp)
          .Build();
  return &Meta;
}

// Takes over AWidget, which the destructor deletes. The widget's present size becomes the
// control's first Width and Height.
TControl::TControl(TComponent* AOwner, QWidget* AWidget)
    : TComponent(AOwner),
      FHolder(std::make_unique<TWidgetHolder>()),
      FFilter(std::make_unique<TControlEventFilter>(this)),
      FFont(std::make_unique<TFont>()) {
  FHolder->Widget = AWidget;
  // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would miss the
  // others.
  AWidget->setMouseTracking(true);
  // The platform delivers a mouse event to the control under the pointer
  // only; Qt would hand unaccepted ones on to the parent widget.
  AWidget->setAttribute(Qt::WA_NoMousePropagation);
  AWidget->installEventFilter(FFilter.get());
  // Edits made directly on the Font object arrive here too, not just a newly assigned font.
  FFont->OnChange = [this](TObject* Sender) { FontObjectChanged(Sender); };
  const QRect G = AWidget->geometry();
  FWidth = G.width();
  FHeight = G.height();
}

TControl::~TControl() {
  // Lets the parent drop its pointer and detach the widget, so that nothing but the delete below
  // frees it.
  if (FParent) FParent->RemoveControl(this);
  FFont->OnChange = TNotifyEvent();
  QWidget* W = FHolder->Widget;
  if (!W) return;
  // Deleting a widget can still send it events; the filter must be off by then, or they would
  // reach a half-destroyed control.
  W->removeEventFilter(FFilter.get());
  // Once the host's QApplication is gone the process is ending; Qt no longer
  // supports deleting widgets then.
  if (QCoreApplication::instance()) delete W;
}

QWidget* TControl::Widget() const { return FHolder->Widget; }

// Moves the control from one parent to another. The virtual RemoveControl and InsertControl do the
// parent's share, so a page control can add or drop a tab.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // Walks up from the new parent; meeting this control on the way means a cycle. The throw comes
  // before anything has changed.
  for (TControl* P = AParent; P; P = P->FParent)
    if (P == this) throw EInvalidOperation("Control " + GetName() + " cannot be its own parent");
  if (FParent) FParent->RemoveControl(this);
  FParent = nullptr;
  if (!AParent) {
    if (Widget()) Widget()->setParent(nullptr);
    return;
  }
  // Must be set before InsertControl, since code called from there already asks for the parent, as
  // TTabSheet::PageControl does.
  FParent = AParent;
  AParent->InsertControl(this);
  // Follows the insertion, because both methods copy from FParent and do nothing without one.
  if (FParentFont) ParentFontChanged();
  if (FParentColor) ParentColorChanged();
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// The general picture for classes without their own: a framed box holding the name and class, such
// as "Name: TClass".
void TControl::PaintDesign(TCanvas* Canvas, const TRect& Bounds) const {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(ColorToRGB(clBtnFace));
  Canvas->FillRect(Bounds);
  Canvas->Brush()->SetColor(clGray);
  Canvas->FrameRect(Bounds);
  // A clear brush keeps the text from painting its own background. The last line sets the brush
  // solid again for whoever draws next on this canvas.
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->SetColor(clBlack);
  const TRect Inner = Rect(Bounds.Left + 1, Bounds.Top + 1, Bounds.Right - 1, Bounds.Bottom - 1);
  Canvas->TextRect(Inner, Inner.Left + 3, Inner.Top + 2, GetName() + ": " + ClassName());
  Canvas->Brush()->SetStyle(bsSolid);
}

// The class test makes the static_cast below valid. Null passes it and takes the control out of
// its parent.
void TControl::SetParentComponent(TComponent* AParent) {
  if (AParent && !AParent->Is<TWinControl>())
    throw EInvalidOperation(AParent->GetName() + " of class " + AParent->ClassName() +
                            " cannot hold controls");
  SetParent(static_cast<TWinControl*>(AParent));
}

// The single way to new bounds from the program. Negative sizes become 0, and a call that changes
// nothing ends early, which also stops repeated alignment.
void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  const bool Sized = AWidth != FWidth || AHeight != FHeight;
  if (!Sized && ALeft == FLeft && ATop == FTop) return;
  // Stored before the widget is touched: the Resize event that ApplyBounds may cause then finds
  // the same size in HandleEvent, so Resized runs once, from here.
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // A stream sets the four values one by one; the widget gets them once,
  // when the control has been read.
  if (ComponentState().Contains(csLoading)) {
    FBoundsPending = true;
    return;
  }
  ApplyBounds();
  if (Sized) Resized();
  // An aligned control cannot simply stay where it was put, so the parent lays its aligned
  // children out anew. When the parent itself is placing this control, FAligning ends that call at
  // once.
  if (FParent && FAlign != alNone) FParent->AlignControls();
}

// Brings the bounds gathered during reading to the widget. BoundsLoaded stands in for Resized,
// because the children's stored coordinates already fit this size and must not be shifted by their
// anchors.
void TControl::Loaded() {
  TComponent::Loaded();
  if (!FBoundsPending) return;
  FBoundsPending = false;
  ApplyBounds();
  BoundsLoaded();
  if (FParent && FAlign != alNone) FParent->AlignControls();
}

void TControl::ApplyBounds() {
  QWidget* W = Widget();
  if (!W) return;
  if (W->isWindow()) {
    // For a window Qt's move places the outer frame, while setGeometry would place the area inside
    // it; Left and Top therefore mean the frame's corner.
    W->move(FLeft, FTop);
    W->resize(FWidth, FHeight);
  } else {
    W->setGeometry(FLeft, FTop, FWidth, FHeight);
  }
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  // Needed for a change to alNone as well: this control keeps its bounds, but its aligned siblings
  // take up the space it gives back.
  if (FParent) FParent->AlignControls();
}

void TControl::SetVisible(bool Value) {
  const bool Changed = Value != FVisible;
  FVisible = Value;
  // Without a parent Qt would show the widget as a window of its own. InsertControl applies
  // FVisible once there is a parent.
  if (Widget() && FParent) Widget()->setVisible(Value);
  if (Changed && FParent && FAlign != alNone) FParent->AlignControls();
}

// Unlike Visible, which is this control's own setting, this is false as well while an ancestor is
// hidden.
bool TControl::Showing() const { return Widget() && Widget()->isVisible(); }

void TControl::SetEnabled(bool Value) {
  FEnabled = Value;
  if (Widget()) Widget()->setEnabled(Value);
}

void TControl::SetColor(TColor Value) {
  // Writing a color ends ParentColor even if the color is the same, hence its place before the
  // test.
  FParentColor = false;
  if (Value == FColor) return;
  FColor = Value;
  ColorChanged();
}

// Switching it off keeps the color last taken over; switching it on copies the parent's at once.
void TControl::SetParentColor(bool Value) {
  FParentColor = Value;
  if (Value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParent || !FParentColor) return;
  // Ends the walk down the tree here when there is nothing new to pass on to the children.
  if (FParent->Color() == FColor) return;
  FColor = FParent->Color();
  ColorChanged();
}

void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParent || !FParentFont) return;
  // Assign fires the font's OnChange. Without this flag FontObjectChanged would take the copy for
  // an edit of the control's own and clear ParentFont.
  FCopyingFont = true;
  FFont->Assign(FParent->Font());
  FCopyingFont = false;
  FontChanged();
}

// A change made to the font itself gives the control a font of its own, so it stops following the
// parent.
void TControl::FontObjectChanged(TObject*) {
  if (!FCopyingFont) {
    FParentFont = false;
    FontChanged();
  }
}

TColor TControl::BackgroundColor() const { return FParent ? FParent->Color() : FColor; }

void TControl::FontChanged() {
  if (Widget()) Widget()->setFont(FFont->ToQFont());
}

void TControl::ColorChanged() {
  QWidget* W = Widget();
  if (!W) return;
  QPalette P = W->palette();
  P.setColor(QPalette::Window, QColor(ColorToQRgb(FColor)));
  W->setPalette(P);
}

void TControl::Repaint() {
  // Paints before returning, whereas update in Invalidate queues a paint that Qt may merge with
  // others.
  if (Widget()) Widget()->repaint();
}

void TControl::Invalidate() {
  if (Widget()) Widget()->update();
}

void TControl::Click() { OnClick(this); }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  OnMouseUp(this, Button, Shift, X, Y);
}

namespace {

// False for further buttons, such as back and forward on some mice; HandleEvent then raises no
// event for them.
bool ButtonFromQt(Qt::MouseButton B, TMouseButton& Button) {
  switch (B) {
    case Qt::LeftButton:
      Button = mbLeft;
      return true;
    case Qt::RightButton:
      Button = mbRight;
      return true;
    case Qt::MiddleButton:
      Button = mbMiddle;
      return true;
    default:
      return false;
  }
}

// Qt hands an unused key event on to the parents; the platform gives it to
// the focused control only. An event sent straight to a control without
// the focus (a test's, say) counts as that control's.
bool KeyIsForThisControl(QWidget* W) {
  QWidget* Focus = QApplication::focusWidget();
  // False in just one case: the focus lies on a widget inside W, so the key was meant for that one
  // and has been passed up.
  return Focus == W || !Focus || !W->isAncestorOf(Focus);
}

}  // namespace

// Turns Qt events into the control's calls. It gives false, leaving the event to the widget too,
// except for a key press whose handler cleared the key.
bool TControl::HandleEvent(QEvent* Event) {
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* M = static_cast<QMouseEvent*>(Event);
      const QPoint P = M->position().toPoint();
      const TPoint O = ClientOrigin();
      const Integer X = P.x() - O.X, Y = P.y() - O.Y;
      // Qt's buttons() no longer holds the button being released, so the Shift of a MouseUp lacks
      // it.
      TShiftState Shift = ShiftStateFromQt(M->modifiers(), M->buttons());
      if (Event->type() == QEvent::MouseMove) {
        GuardQtEntry([&] { MouseMove(Shift, X, Y); });
        return false;
      }
      TMouseButton Button;
      if (!ButtonFromQt(M->button(), Button)) return false;
      if (Event->type() == QEvent::MouseButtonRelease) {
        const bool Inside = Widget()->rect().contains(P);
        // A click needs the left button pressed on this control and released within its widget;
        // dragging out before the release yields none. Inside is tested with P, as the widget's
        // rectangle is not in client coordinates.
        const bool Clicked = Button == mbLeft && FLeftPressed && Inside && ClicksOnMouseUp();
        // Cleared before any handler runs, so code called from there does not find the old press
        // still pending.
        if (Button == mbLeft) FLeftPressed = false;
        GuardQtEntry([&] {
          MouseUp(Button, Shift, X, Y);
          if (Clicked) Click();
        });
        return false;
      }
      // Qt sends the second press of a double click as this event in place of a press. It
      // therefore also counts as MouseDown and sets FLeftPressed, so the second release gives a
      // second Click.
      const bool Double = Event->type() == QEvent::MouseButtonDblClick;
      if (Double) Shift.Include(ssDouble);
      if (Button == mbLeft) FLeftPressed = true;
      GuardQtEntry([&] {
        MouseDown(Button, Shift, X, Y);
        if (Double && Button == mbLeft) OnDblClick(this);
      });
      return false;
    }
    case QEvent::Resize: {
      auto* R = static_cast<QResizeEvent*>(Event);
      // True when Qt set the size itself, as for a window resized by the user. Sizes from
      // SetBounds are already in the fields and need no second Resized.
      if (R->size().width() != FWidth || R->size().height() != FHeight) {
        FWidth = R->size().width();
        FHeight = R->size().height();
        GuardQtEntry([&] { Resized(); });
      }
      return false;
    }
    case QEvent::Move:
      // A window keeps the position the program gave it: the window system
      // reports its frame, which differs by decoration.
      if (!Widget()->isWindow()) {
        FLeft = Widget()->x();
        FTop = Widget()->y();
      }
      return false;
    case QEvent::KeyPress: {
      auto* WC = dynamic_cast<TWinControl*>(this);
      if (!WC || !KeyIsForThisControl(Widget())) return false;
      auto* K = static_cast<QKeyEvent*>(Event);
      Word Key = VirtualKeyFromQt(K->key());
      if (!Key) return false;
      const Word Original = Key;
      // The key is passed by reference: a handler that sets it to 0 has consumed it, and the true
      // result below keeps it from the widget.
      GuardQtEntry([&] { WC->KeyDown(Key, ShiftStateFromQt(K->modifiers(), Qt::NoButton)); });
      return Key == 0 && Original != 0;
    }
    case QEvent::KeyRelease: {
      auto* WC = dynamic_cast<TWinControl*>(this);
      if (!WC || !KeyIsForThisControl(Widget())) return false;
      auto* K = static_cast<QKeyEvent*>(Event);
      Word Key = VirtualKeyFromQt(K->key());
      if (!Key) return false;
      // A handler may change this key as well, but the result is not looked at, so the release
      // goes on to the widget.
      GuardQtEntry([&] { WC->OnKeyUp(WC, Key, ShiftStateFromQt(K->modifiers(), Qt::NoButton)); });
      return false;
    }
    case QEvent::FocusIn:
      if (auto* WC = dynamic_cast<TWinControl*>(this)) GuardQtEntry([&] { WC->OnEnter(WC); });
      return false;
    case QEvent::FocusOut:
      if (auto* WC = dynamic_cast<TWinControl*>(this)) GuardQtEntry([&] { WC->OnExit(WC); });
      return false;
    default:
      return false;
  }
}

// TGraphicControl

TClass TGraphicControl::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TGraphicControl, TControl>("TGraphicControl").Build();
  return &Meta;
}

// TWinControl

TClass TWinControl::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TWinControl, TControl>("TWinControl")
          .Prop("TabOrder", TypeInfo_Integer(), &TWinControl::TabOrder, &TWinControl::SetTabOrder,
                -1)
          .Prop("TabStop", TypeInfo_Boolean(), &TWinControl::TabStop, &TWinControl::SetTabStop)
          .Event("OnEnter", &TWinControl::OnEnter)
          .Event("OnExit", &TWinControl::OnExit)
          .Event("OnKeyDown", &TWinControl::OnKeyDown)
          .Event("OnKeyUp", &TWinControl::OnKeyUp)
          .Build();
  return &Meta;
}

TWinControl::TWinControl(TComponent* AOwner, QWidget* AWidget) : TControl(AOwner, AWidget) {}

TWinControl::~TWinControl() {
  // The children outlive this widget until their owner frees them: take
  // their widgets out before Qt would delete them with this one.
  for (TControl* C : FControls) {
    // Clears the pointer directly instead of calling RemoveControl, which would erase from the
    // list being walked. The child's destructor later finds no parent to report to.
    C->FParent = nullptr;
    if (C->Widget()) C->Widget()->setParent(nullptr);
  }
  FControls.clear();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& Proc,
                              TComponent* Root) const {
  for (TControl* C : FControls)
    if (C->Owner() == Root) Proc(C);
}

void TWinControl::SetChildOrder(TComponent* Child, int Order) {
  auto It = std::find(FControls.begin(), FControls.end(), Child);
  if (It == FControls.end()) return;
  TControl* C = *It;
  FControls.erase(It);
  // Counted after the erase, so the upper limit means the end: in A, B, C, moving A to 5 clamps to
  // 2 and gives B, C, A.
  const auto At = static_cast<size_t>(std::clamp(Order, 0, ControlCount()));
  FControls.insert(FControls.begin() + static_cast<ptrdiff_t>(At), C);
  // Later children stand in front of earlier ones, as they were made.
  for (TControl* Each : FControls)
    if (Each->Widget()) Each->Widget()->raise();
  UpdateTabOrder();
}

void TWinControl::InsertControl(TControl* AControl) {
  FControls.push_back(AControl);
  // A control without a tab order yet goes to the end: with two windowed siblings it gets 2. An
  // order stated earlier is kept.
  if (auto* W = dynamic_cast<TWinControl*>(AControl); W && W->FTabOrder < 0) {
    int Count = 0;
    for (TControl* C : FControls)
      if (C != AControl && dynamic_cast<TWinControl*>(C)) ++Count;
    W->FTabOrder = Count;
  }
  QWidget* CW = AControl->Widget();
  // Qt hides a widget that gets a new parent and moves it to 0, 0, so bounds and visibility have
  // to be applied after this.
  CW->setParent(Widget());
  AControl->ApplyBounds();
  CW->setVisible(AControl->FVisible);
  UpdateTabOrder();
  if (AControl->FAlign != alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* AControl) {
  FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  AControl->FParent = nullptr;
  if (AControl->Widget()) AControl->Widget()->setParent(nullptr);
  UpdateTabOrder();
}

// Siblings are not renumbered, so two may hold the same number; UpdateTabOrder then goes by their
// order as children.
void TWinControl::SetTabOrder(Integer Value) {
  FTabOrder = Value;
  if (FParent) FParent->UpdateTabOrder();
}

void TWinControl::SetTabStop(bool Value) {
  FTabStop = Value;
  // A widget that takes no focus at all stays that way and just the field changes. For others, the
  // choice is between Tab and click or click alone.
  if (Widget() && Widget()->focusPolicy() != Qt::NoFocus)
    Widget()->setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::UpdateTabOrder() {
  std::vector<TWinControl*> Chain;
  for (TControl* C : FControls)
    if (auto* W = dynamic_cast<TWinControl*>(C)) Chain.push_back(W);
  std::stable_sort(Chain.begin(), Chain.end(), [](const TWinControl* A, const TWinControl* B) {
    return A->FTabOrder < B->FTabOrder;
  });
  // Qt takes the order as pairs, so linking neighbors from first to last builds the whole chain.
  for (size_t I = 1; I < Chain.size(); ++I)
    QWidget::setTabOrder(Chain[I - 1]->Widget(), Chain[I]->Widget());
}

bool TWinControl::Focused() const {
  QWidget* F = QApplication::focusWidget();
  if (!Widget() || !F || (F != Widget() && !Widget()->isAncestorOf(F))) return false;
  // Parts of this control's own widget (a tab bar, a grid's surface) count;
  // a child control's widget and everything in it are the child's.
  for (const TControl* C : FControls)
    if (C->Widget() && (C->Widget() == F || C->Widget()->isAncestorOf(F))) return false;
  return true;
}

bool TWinControl::CanFocus() const {
  // Qt counts a widget as hidden or disabled if an ancestor is, so this covers the parents too.
  return Widget() && Widget()->isVisible() && Widget()->isEnabled() &&
         Widget()->focusPolicy() != Qt::NoFocus;
}

void TWinControl::SetFocus() {
  if (!CanFocus())
    throw EInvalidOperation("Cannot focus a disabled or invisible window (" + GetName() + ")");
  Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }

void TWinControl::FontChanged() {
  TControl::FontChanged();
  // Children with ParentFont copy the new font and call their own FontChanged, which carries it
  // down level by level. ColorChanged works the same way.
  for (TControl* C : FControls) C->ParentFontChanged();
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* C : FControls) C->ParentColorChanged();
}

void TWinControl::BoundsLoaded() {
  // The children were read in the coordinates of this size: nothing to anchor.
  const TRect R = ClientRect();
  // Later calls of Resized measure the growth from this size.
  FLastClientWidth = R.Width();
  FLastClientHeight = R.Height();
  AlignControls();
}

void TWinControl::Resized() {
  const TRect R = ClientRect();
  // A negative last size means none has been recorded, so the first call moves nothing.
  const int DW = FLastClientWidth < 0 ? 0 : R.Width() - FLastClientWidth;
  const int DH = FLastClientHeight < 0 ? 0 : R.Height() - FLastClientHeight;
  // Recorded before the children move, so that a further resize during the loop is measured from
  // the new size.
  FLastClientWidth = R.Width();
  FLastClientHeight = R.Height();
  if (DW || DH)
    for (TControl* C : FControls) {
      if (C->FAlign != alNone) continue;
      const TAnchors A = C->FAnchors;
      int L = C->FLeft, T = C->FTop, W = C->FWidth, H = C->FHeight;
      // With DW at 20, a child anchored left and right grows 20 wider, and one anchored right
      // alone moves 20 to the right. Without akRight it stays. The next line does the same for the
      // height.
      if (A.Contains(akRight)) (A.Contains(akLeft) ? W : L) += DW;
      if (A.Contains(akBottom)) (A.Contains(akTop) ? H : T) += DH;
      C->SetBounds(L, T, W, H);
    }
  AlignControls();
}

namespace {

// A child that alignment places: a control, or a placeholder stored in the
// parent that states an Align and all four bounds (a control of a class this
// program lacks), which is placed as that control would be.
struct TAlignee {
  // Exactly one of Control and Stand is set; Place in AlignControls tells the two kinds apart by
  // it.
  TControl* Control = nullptr;
  TPlaceholder* Stand = nullptr;
  TAlign Align = alNone;
  TRect Bounds;
};

// A hidden child takes no space in a running form; while it is designed it
// is shown and takes its space as any other, so the bounds a designer stores
// for its siblings count it in.
bool TakesSpace(const TComponent* C, bool Visible) {
  return Visible || C->ComponentState().Contains(csDesigning);
}

// Reads a placeholder's stored properties. It fails, leaving Align and Bounds untouched, if the
// alignment is unknown or alNone, a bound is missing, or the child takes no space.
bool StatedPlace(const TPlaceholder* P, TAlign& Align, TRect& Bounds) {
  const String Stated = KeptIdent(P, "Align");
  const std::vector<String>& Names = TypeInfo_TAlign()->EnumNames;
  const auto It = std::find_if(Names.begin(), Names.end(),
                               [&](const String& N) { return SameText(N, Stated); });
  Integer L = 0, T = 0, W = 0, H = 0;
  // begin() is alNone, the first name in the list; a child stating it is not aligned at all.
  if (It == Names.end() || It == Names.begin() ||
      !TakesSpace(P, !SameText(KeptIdent(P, "Visible"), "False")) || !KeptInteger(P, "Left", L) ||
      !KeptInteger(P, "Top", T) || !KeptInteger(P, "Width", W) || !KeptInteger(P, "Height", H))
    return false;
  Align = static_cast<TAlign>(It - Names.begin());
  Bounds = Rect(L, T, L + std::max(0, W), T + std::max(0, H));
  return true;
}

// Children of one alignment stack in the order their bounds give them: the
// top-most first along the top, the bottom-most first along the bottom, and
// so on; children level with each other keep their order.
bool StacksBefore(const TAlignee& A, const TAlignee& B) {
  switch (A.Align) {
    case alTop:
      return A.Bounds.Top < B.Bounds.Top;
    case alBottom:
      return A.Bounds.Bottom > B.Bounds.Bottom;
    case alLeft:
      return A.Bounds.Left < B.Bounds.Left;
    case alRight:
      return A.Bounds.Right > B.Bounds.Right;
    default:
      return false;
  }
}

}  // namespace

// Lays the aligned children around the edges of the client area, each taking its strip from what
// the earlier ones left.
void TWinControl::AlignControls() {
  // Placing a child calls SetBounds, which asks this parent to align again; the flag ends that
  // call.
  if (FAligning) return;
  std::vector<TAlignee> Aligned;
  // The bounds are copied before anything moves, so sorting and strip sizes rest on the state at
  // the start.
  for (TControl* C : FControls)
    if (C->FAlign != alNone && TakesSpace(C, C->FVisible))
      Aligned.push_back({C, nullptr, C->FAlign, C->BoundsRect()});
  for (TPlaceholder* P : TPlaceholder::StoredIn(this)) {
    TAlignee A;
    A.Stand = P;
    if (StatedPlace(P, A.Align, A.Bounds)) Aligned.push_back(A);
  }
  FAligning = true;
  TRect Free = ClientRect();
  FLastClientWidth = Free.Width();
  FLastClientHeight = Free.Height();
  // Sorting by TAlign first puts top and bottom before left and right, and client last: the first
  // two span the full width, the sides fill the height between them, and client gets the rest.
  std::stable_sort(Aligned.begin(), Aligned.end(), [](const TAlignee& A, const TAlignee& B) {
    return A.Align != B.Align ? A.Align < B.Align : StacksBefore(A, B);
  });
  // A placeholder has no widget to move, so its new place is written back into its stored
  // properties.
  auto Place = [](const TAlignee& A, int L, int T, int W, int H) {
    if (A.Control) return A.Control->SetBounds(L, T, W, H);
    SetKeptInteger(A.Stand, "Left", L);
    SetKeptInteger(A.Stand, "Top", T);
    SetKeptInteger(A.Stand, "Width", W);
    SetKeptInteger(A.Stand, "Height", H);
  };
  // In a client area of 200 by 100, a top child 20 high, a bottom one 10 high and a left one 50
  // wide get 0, 0, 200, 20, then 0, 90, 200, 10, then 0, 20, 50, 70. A client child receives the
  // remaining 50, 20, 150, 70.
  for (const TAlignee& A : Aligned) {
    const int W = A.Bounds.Width(), H = A.Bounds.Height();
    switch (A.Align) {
      case alTop:
        Place(A, Free.Left, Free.Top, Free.Width(), H);
        Free.Top += H;
        break;
      case alBottom:
        Place(A, Free.Left, Free.Bottom - H, Free.Width(), H);
        Free.Bottom -= H;
        break;
      case alLeft:
        Place(A, Free.Left, Free.Top, W, Free.Height());
        Free.Left += W;
        break;
      case alRight:
        Place(A, Free.Right - W, Free.Top, W, Free.Height());
        Free.Right -= W;
        break;
      default:
        // Free is not reduced here, so several client children cover the same area.
        Place(A, Free.Left, Free.Top, Free.Width(), Free.Height());
        break;
    }
  }
  FAligning = false;
}
