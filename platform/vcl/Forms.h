// Forms and the application object.
//
// A designed form is a class derived from TForm whose constructor loads the
// form resource named after its class (the name in upper case) first thing
// in its body, with InitResource: that creates the controls, sets their
// properties, binds the events to the form's published methods and points
// its published fields at the controls. It has to be the derived
// constructor's body, not TForm's constructor: only there does the object
// already have the derived class's fields and methods.
//
//   class TMyForm : public TForm {
//    public:
//     explicit TMyForm(TComponent* AOwner) : TForm(AOwner) { InitResource(StaticClass()); }
//     RTL_CLASS_METADATA()
//     TButton* Button1 = nullptr;   // set by the resource
//   };
//
//   TMyForm* Form = CreateForm<TMyForm>(Application);
//
// Forms are made with CreateForm<F>(arguments...) (or
// Application->CreateForm). It constructs the form, then runs OnCreate once
// the constructor has returned, and it makes every way of destroying the
// form (delete, its owner, a unique_ptr) run OnDestroy while the derived
// form and its fields still exist. A form made with a plain `new` gets
// neither event.
#pragma once

#include <memory>

#include "vcl/Controls.h"
#include "vcl/VclApi.h"

class QEventLoop;
class TButton;

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
PTypeInfo TypeInfo_TPosition();

class PD_VCL_API TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;
  RTL_CLASS_METADATA()

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // bsDialog and bsSingle fix the size; bsDialog also gives a dialog frame.
  void SetBorderStyle(TFormBorderStyle Value);
  TPosition Position() const { return FPosition; }
  // The centring positions take effect each time the form is shown.
  void SetPosition(TPosition Value) { FPosition = Value; }
  // A form's Width and Height are its client area; the window frame is the
  // window system's.
  void SetClientWidth(Integer Value) { SetBounds(Left(), Top(), Value, Height()); }
  void SetClientHeight(Integer Value) { SetBounds(Left(), Top(), Width(), Value); }
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetVisible(bool Value) override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const override;

  // Stored and streamed; the form is laid out in pixels as given.
  Integer PixelsPerInch = 96;
  Integer TextHeight = 13;
  bool OldCreateOrder = false;

  TModalResult ModalResult() const { return FModalResult; }
  // A value other than mrNone ends the modal loop of ShowModal.
  void SetModalResult(TModalResult Value);
  // Shows the form and runs a modal loop until a button with a modal result
  // is clicked (Enter clicks the default button, Escape the cancel button),
  // the program sets ModalResult, or the window is closed (mrCancel).
  // Raises EInvalidOperation when the form is already showing.
  TModalResult ShowModal();
  bool Modal() const { return FModalLoop != nullptr; }
  // Ends the modal loop with mrCancel, or hides a non-modal form.
  void Close();

  // Run by CreateForm: OnCreate, once.
  void AfterConstruction();
  // Run when a form made by CreateForm is destroyed: OnDestroy, once.
  void BeforeDestruction();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  // Loads the form resource of ResourceClass into this form; raises
  // EResNotFound when no loaded library links it, and the reader's errors
  // (with nothing of the resource left behind) when it is damaged.
  void InitResource(TClass ResourceClass);
  void ColorChanged() override;

 private:
  friend class TFormWidget;
  void ApplyBorderStyle();
  void ApplyPosition();
  void KeyPressed(int Key, bool& Used);
  void WindowClosing();
  TButton* FindButton(bool Default) const;

  String FCaption;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  TModalResult FModalResult = mrNone;
  QEventLoop* FModalLoop = nullptr;
  bool FCreated = false;
  bool FDestroyed = false;
};

// The form class CreateForm makes: F itself, with the two steps that C++
// cannot run from F's base class (OnCreate after F's constructor, OnDestroy
// before F's destructor).
template <class F>
class TCreatedForm final : public F {
 public:
  template <class... A>
  explicit TCreatedForm(A&&... Args) : F(std::forward<A>(Args)...) {
    this->AfterConstruction();
  }
  ~TCreatedForm() override { this->BeforeDestruction(); }
};

template <class F, class... A>
F* CreateForm(A&&... Args) {
  return new TCreatedForm<F>(std::forward<A>(Args)...);
}

// The form that holds Control (Control itself when it is one), or null.
TForm* GetParentForm(const TControl* Control);

using TExceptionEvent = TClosure<void(TObject* Sender, const Exception& E)>;

class PD_VCL_API TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  RTL_CLASS_METADATA()

  // Makes a form owned by the application; the first one becomes MainForm.
  template <class F, class... A>
  void CreateForm(F*& Reference, A&&... Args) {
    Reference = ::CreateForm<F>(this, std::forward<A>(Args)...);
    if (!FMainForm) FMainForm = Reference;
  }
  TForm* MainForm() const { return FMainForm; }
  // Shows the main form and processes events until it is closed.
  void Run();
  void ProcessMessages();
  // Reports the exception being handled; call it inside a catch block. It
  // goes to OnException when assigned, otherwise to ShowException.
  void HandleException(TObject* Sender);
  // Writes the message to standard error.
  void ShowException(const Exception& E);

  String Title;
  TExceptionEvent OnException;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TForm* FMainForm = nullptr;
};

// Created when vcl230 loads; owns the forms created with it as owner. It
// makes a QApplication with the first control when the host has none.
PD_VCL_API extern TApplication* Application;

// Renders the control (a form with everything on it, or one control) into a
// PNG file; false when the file cannot be written.
PD_VCL_API bool SaveControlToPng(TControl* Control, const String& Path);
