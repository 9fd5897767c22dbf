// Controls: every control wraps one Qt widget (Widget()) and keeps the
// platform's geometry, visibility, colors, fonts, tab order and its mouse and
// key events. Events that user input causes reach the handlers through the
// application's exception handling (an exception never crosses Qt's event
// loop); events that a property write causes are raised inside the write and
// reach the writer.
#pragma once

#include <vector>

#include "vcl/Graphics.h"
#include "vcl/VclApi.h"

class QWidget;
class QEvent;
class TWinControl;
class TControlEventFilter;

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
PTypeInfo TypeInfo_TShiftStateItem();
PTypeInfo TypeInfo_TShiftState();

enum TMouseButton { mbLeft, mbRight, mbMiddle };
PTypeInfo TypeInfo_TMouseButton();

using Word = uint16_t;

using TMouseEvent =
    TClosure<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = TClosure<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
using TKeyEvent = TClosure<void(TObject* Sender, Word& Key, TShiftState Shift)>;
PD_VCL_API PTypeInfo TypeInfo_TMouseEvent();
PD_VCL_API PTypeInfo TypeInfo_TMouseMoveEvent();
PD_VCL_API PTypeInfo TypeInfo_TKeyEvent();
template <>
struct TEventTypeOf<void(TObject*, TMouseButton, TShiftState, Integer, Integer)> {
  static PTypeInfo Info() { return TypeInfo_TMouseEvent(); }
};
template <>
struct TEventTypeOf<void(TObject*, TShiftState, Integer, Integer)> {
  static PTypeInfo Info() { return TypeInfo_TMouseMoveEvent(); }
};
template <>
struct TEventTypeOf<void(TObject*, Word&, TShiftState)> {
  static PTypeInfo Info() { return TypeInfo_TKeyEvent(); }
};

// Virtual key codes of TKeyEvent; letters and digits are their upper-case
// ASCII codes.
constexpr Word VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
               VK_MENU = 18, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34,
               VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
               VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112;

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
PTypeInfo TypeInfo_TAnchorKind();
PTypeInfo TypeInfo_TAnchors();

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
PTypeInfo TypeInfo_TAlign();

// The result a modal form returns: the ModalResult of the button that closed
// it, or mrCancel when the window was closed.
using TModalResult = Integer;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11;
PTypeInfo TypeInfo_TModalResult();

// Window frames; grids use the first two.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
PTypeInfo TypeInfo_TFormBorderStyle();
PTypeInfo TypeInfo_TBorderStyle();

class PD_VCL_API TControl : public TComponent {
 public:
  ~TControl() override;
  RTL_CLASS_METADATA()

  // The Qt widget showing the control, for hosts that embed it.
  QWidget* Widget() const;

  TWinControl* Parent() const { return FParent; }
  // Moves the control into AParent's client area (null takes it off screen).
  // Raises EInvalidOperation for a parent inside the control itself.
  virtual void SetParent(TWinControl* AParent);
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  // The reader passes the component the control is stored in; it must be a
  // TWinControl.
  void SetParentComponent(TComponent* AParent) override;

  Integer Left() const { return FLeft; }
  Integer Top() const { return FTop; }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Position within the parent's client area and size, in pixels. Negative
  // sizes count as zero.
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect BoundsRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
  // The area children and drawing use; the whole control unless a derived
  // class draws a border.
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  Integer ClientWidth() const { return ClientRect().Width(); }
  Integer ClientHeight() const { return ClientRect().Height(); }

  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value) { FAnchors = Value; }
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent visible up to a shown form.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  // Redraws the control now (when it is showing).
  virtual void Repaint();
  // Redraws the control at the next paint.
  virtual void Invalidate();
  void Refresh() { Repaint(); }
  // What a click does: raises OnClick.
  virtual void Click();
  // Draws the control as it shows into Bounds of Canvas (its rectangle
  // there), for a form designer, from its properties alone: its widget is
  // not asked, which would lay it out anew. The default draws a framed box
  // with the control's name and class.
  virtual void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

 protected:
  // AWidget becomes the control's widget; the control deletes it.
  TControl(TComponent* AOwner, QWidget* AWidget);

  // Called for mouse input at client coordinates; the defaults raise the
  // events. A derived class that reacts itself calls the inherited one.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // Whether a press and release of the left button inside the control is a
  // click; false for controls whose widget reports clicks itself.
  virtual bool ClicksOnMouseUp() const { return true; }
  // Called after the font or the color changed (own or inherited); the
  // defaults give the widget the font and the background color.
  virtual void FontChanged();
  virtual void ColorChanged();
  // Called after the size changed, from a property write or from Qt.
  virtual void Resized() {}
  // Called when a control read from a stream gets its bounds; the default
  // treats it as a resize.
  virtual void BoundsLoaded() { Resized(); }
  void Loaded() override;
  // Where in the widget the client area starts (a border's width).
  virtual TPoint ClientOrigin() const { return Point(0, 0); }
  // The color under the control: the first parent's color.
  TColor BackgroundColor() const;
  // Writes the widget's geometry from the stored bounds.
  void ApplyBounds();

 private:
  friend class TWinControl;
  friend class TForm;
  friend class TControlEventFilter;
  void ParentFontChanged();
  void ParentColorChanged();
  bool HandleEvent(QEvent* Event);
  void FontObjectChanged(TObject*);

  struct TWidgetHolder;
  std::unique_ptr<TWidgetHolder> FHolder;
  std::unique_ptr<TControlEventFilter> FFilter;
  TWinControl* FParent = nullptr;
  Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAnchors FAnchors{akLeft, akTop};
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clBtnFace;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FCopyingFont = false;
  bool FLeftPressed = false;
  bool FBoundsPending = false;
};

// A control without keyboard focus of its own (labels, paint boxes).
class TGraphicControl : public TControl {
 public:
  RTL_CLASS_METADATA()

 protected:
  using TControl::TControl;
};

// A control that can hold other controls and take keyboard focus.
class PD_VCL_API TWinControl : public TControl {
 public:
  ~TWinControl() override;
  RTL_CLASS_METADATA()

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(Index); }
  // The child controls Root owns (those stored with it), in the order they
  // were given this parent.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const override;
  void SetChildOrder(TComponent* Child, int Order) override;

  // The position in the parent's tab chain; siblings are visited in
  // ascending TabOrder, equal values in the order they were added.
  Integer TabOrder() const { return FTabOrder; }
  void SetTabOrder(Integer Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // True while the focus is in this control's own widget or one of its
  // parts, not in a child control.
  bool Focused() const;
  bool CanFocus() const;
  void SetFocus();

  // Places the aligned children (controls, and placeholders stored here that
  // state an Align and their bounds) in the current client area.
  void AlignControls();

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  TWinControl(TComponent* AOwner, QWidget* AWidget);

  // Called by SetParent when AControl arrives or leaves. The default places
  // the control's widget into this control's widget.
  virtual void InsertControl(TControl* AControl);
  virtual void RemoveControl(TControl* AControl);
  // Called for a key press while the control has the focus; the default
  // raises OnKeyDown. Setting Key to 0 stops the control's own handling.
  virtual void KeyDown(Word& Key, TShiftState Shift);
  void Resized() override;
  void BoundsLoaded() override;
  void FontChanged() override;
  void ColorChanged() override;
  void UpdateTabOrder();

 private:
  friend class TControl;
  friend class TControlEventFilter;
  std::vector<TControl*> FControls;
  Integer FTabOrder = -1;
  bool FTabStop = true;
  bool FAligning = false;
  Integer FLastClientWidth = -1, FLastClientHeight = -1;
};
