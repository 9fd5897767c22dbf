/*
 * Puts forms on Qt top-level widgets and runs the application's event loop. Qt delivers keys and
 * close requests to the form's widget, which hands them to the form through GuardQtEntry, so an
 * exception is reported by Application instead of unwinding through Qt. ShowModal runs a local
 * event loop and publishes its address in FModalLoop; that pointer is what makes Close,
 * WindowClosing and SetModalResult act as for a modal form. Application is created by a static
 * object when the library loads and deleted with it.
 */
#include "vcl/Forms.h"

#include <unistd.h>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <iostream>
#include <new>

#include "rtl/Streaming.h"
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

// The top-level widget of a form: its client area.
class TFormWidget : public QWidget {
 public:
  // Set in TForm's constructor body and cleared in its destructor, so an event arriving before or
  // after that span finds null and skips the form.
  TForm* Form = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* Event) override {
    bool Used = false;
    if (Form) GuardQtEntry([&] { Form->KeyPressed(Event->key(), Used); });
    if (Used)
      Event->accept();
    else
      QWidget::keyPressEvent(Event);
  }
  void closeEvent(QCloseEvent* Event) override {
    // The event is accepted whatever the form does, so a handler cannot keep the window open; Qt
    // hides it once this returns.
    if (Form) GuardQtEntry([this] { Form->WindowClosing(); });
    Event->accept();
  }
};

namespace {

TFormWidget* MakeFormWidget() {
  // Qt needs its application object before the first widget. This runs while TForm initialises its
  // base class, ahead of TForm's own body.
  EnsureQtApplication();
  return new TFormWidget();
}

// Walks depth first, a container before its contents, in Controls order. The walk reads the live
// lists by index and has no early exit, so Fn must not add or remove controls.
void ForEachControl(const TWinControl* Parent, const std::function<void(TControl*)>& Fn) {
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    TControl* C = Parent->Controls(I);
    Fn(C);
    if (auto* W = dynamic_cast<TWinControl*>(C)) ForEachControl(W, Fn);
  }
}

}  // namespace

void GuardQtEntry(const std::function<void()>& Fn) {
  try {
    Fn();
  } catch (...) {
    // HandleException rethrows the current exception to learn its type, so it has to be called
    // from inside this catch block.
    try {
      if (Application) Application->HandleException(Application);
    } catch (...) {
      // Reporting failed too (most likely for want of memory): nothing may
      // reach Qt, so the one thing left is a line that needs no memory.
      static const char Line[] = "designer: a failure could not be reported\n";
      (void)!::write(2, Line, sizeof Line - 1);
    }
  }
}

PTypeInfo TypeInfo_TPosition() {
  static const TTypeInfo T = MakeEnumTypeInfo(
      "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                    "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
  return &T;
}

// TForm

TClass TForm::StaticClass() {
  // The defaults given for BorderStyle and Position equal the member initialisers in Forms.h;
  // change them together.
  static const TClassMeta Meta =
      TClassBuilder<TForm, TWinControl>("TForm")
          .Prop("BorderStyle", TypeInfo_TFormBorderStyle(), &TForm::BorderStyle,
                &TForm::SetBorderStyle, bsSizeable)
          .Prop("Caption", TypeInfo_String(), &TForm::Caption, &TForm::SetCaption)
          .Prop("ClientHeight", TypeInfo_Integer(), &TForm::ClientHeight, &TForm::SetClientHeight)
          .Prop("ClientWidth", TypeInfo_Integer(), &TForm::ClientWidth, &TForm::SetClientWidth)
          .Prop("OldCreateOrder", TypeInfo_Boolean(), &TForm::OldCreateOrder,
                &TForm::OldCreateOrder)
          .Prop("PixelsPerInch", TypeInfo_Integer(), &TForm::PixelsPerInch, &TForm::PixelsPerInch)
          .Prop("Position", TypeInfo_TPosition(), &TForm::Position, &TForm::SetPosition, poDesigned)
          .Prop("TextHeight", TypeInfo_Integer(), &TForm::TextHeight, &TForm::TextHeight)
          .Event("OnCreate", &TForm::OnCreate)
          .Event("OnDestroy", &TForm::OnDestroy)
          .Event("OnHide", &TForm::OnHide)
          .Event("OnShow", &TForm::OnShow)
          .Build();
  return &Meta;
}

void TForm::InitResource(TClass ResourceClass) {
  if (!InitComponentFromResource(this, ResourceClass))
    throw EResNotFound("Resource " + UpperCase(ResourceClass->ClassName) + " not found");
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, MakeFormWidget()) {
  // The widget already exists here, since the base class received it as a constructor argument.
  static_cast<TFormWidget*>(Widget())->Form = this;
  FVisible = false;
  Widget()->setAutoFillBackground(true);
  SetTabStop(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 640, 480);
  FontChanged();
  ApplyBorderStyle();
}

TForm::~TForm() {
  if (FModalLoop) FModalLoop->quit();
  static_cast<TFormWidget*>(Widget())->Form = nullptr;
}

void TForm::AfterConstruction() {
  if (FCreated) return;
  // Set before the event, so a handler that comes back here does not raise OnCreate twice.
  FCreated = true;
  OnCreate(this);
}

void TForm::BeforeDestruction() {
  // A form that did not get as far as OnCreate gets no OnDestroy either.
  if (!FCreated || FDestroyed) return;
  FDestroyed = true;
  // A destructor cannot pass an exception on; the application reports it.
  GuardQtEntry([this] { OnDestroy(this); });
}

void TForm::SetCaption(const String& Value) {
  FCaption = Value;
  Widget()->setWindowTitle(ToQString(Value));
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  ApplyBorderStyle();
}

void TForm::ApplyBorderStyle() {
  QWidget* W = Widget();
  // setWindowFlags hides a visible window, so the state is noted first. The window is shown again
  // directly on the widget, which raises neither OnHide nor OnShow.
  const bool WasVisible = W->isVisible();
  Qt::WindowFlags Flags;
  switch (FBorderStyle) {
    case bsNone:
      Flags = Qt::Window | Qt::FramelessWindowHint;
      break;
    case bsDialog:
      Flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
              Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      break;
    // Both tool styles share their flags and differ in the size limits below: bsToolWindow is
    // fixed, bsSizeToolWin can be resized.
    case bsToolWindow:
    case bsSizeToolWin:
      Flags = Qt::Tool;
      break;
    default:
      Flags = Qt::Window;
      break;
  }
  W->setWindowFlags(Flags);
  const bool Fixed =
      FBorderStyle == bsDialog || FBorderStyle == bsSingle || FBorderStyle == bsToolWindow;
  if (Fixed)
    W->setFixedSize(Width(), Height());
  else {
    // A fixed size is a minimum and a maximum set alike, so both must be lifted when the style
    // changes to a sizeable one.
    W->setMinimumSize(0, 0);
    W->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (WasVisible) W->show();
}

void TForm::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const bool Fixed =
      FBorderStyle == bsDialog || FBorderStyle == bsSingle || FBorderStyle == bsToolWindow;
  // The limits move before the resize, or Qt would clamp it to the old size: a bsDialog form going
  // from 640 by 480 to 300 by 200 would stay at 640 by 480.
  if (Fixed) Widget()->setFixedSize(std::max(0, AWidth), std::max(0, AHeight));
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TForm::ColorChanged() {
  TWinControl::ColorChanged();
  Widget()->setAutoFillBackground(true);
}

// Runs before each show that SetVisible makes. Area stays empty when there is no screen, and the
// form then keeps its place.
void TForm::ApplyPosition() {
  QRect Area;
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      if (QScreen* S = QGuiApplication::primaryScreen()) Area = S->availableGeometry();
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // Without an Application, poMainFormCenter falls back to the owner. A missing or hidden
      // form, or this form itself, gives way to the screen.
      TForm* Other = FPosition == poMainFormCenter && Application ? Application->MainForm()
                                                                  : dynamic_cast<TForm*>(Owner());
      if (Other && Other != this && Other->Widget()->isVisible())
        Area = Other->Widget()->geometry();
      else if (QScreen* S = QGuiApplication::primaryScreen())
        Area = S->availableGeometry();
      break;
    }
    default:
      return;
  }
  if (Area.isEmpty()) return;
  // In an area of 1920 by 1040 at the origin, a form of 640 by 480 lands at 640, 280. A form
  // larger than the area starts left of or above it.
  SetBounds(Area.x() + (Area.width() - Width()) / 2, Area.y() + (Area.height() - Height()) / 2,
            Width(), Height());
}

void TForm::SetVisible(bool Value) {
  QWidget* W = Widget();
  // Compared with the widget rather than FVisible, because Qt can hide the window on its own. No
  // event is raised when nothing changes.
  if (Value == W->isVisible()) {
    FVisible = Value;
    return;
  }
  FVisible = Value;
  if (Value) {
    // Placed before it is shown, so the window does not appear in one spot and jump to another.
    ApplyPosition();
    W->show();
    // The offscreen platform (tests, screenshots) has no stacking to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) W->raise();
    W->activateWindow();
    OnShow(this);
  } else {
    W->hide();
    OnHide(this);
  }
}

void TForm::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) const {
  // Owned components without a parent are out of reach of the walk over child controls, so the
  // root form reports them itself, ahead of the controls.
  if (Root == this)
    for (int I = 0; I < ComponentCount(); ++I)
      if (!Components(I)->HasParent()) Proc(Components(I));
  TWinControl::GetChildren(Proc, Root);
}

void TForm::SetModalResult(TModalResult Value) {
  FModalResult = Value;
  if (FModalLoop && Value != mrNone) FModalLoop->quit();
}

TModalResult TForm::ShowModal() {
  QWidget* W = Widget();
  if (FModalLoop || W->isVisible())
    throw EInvalidOperation("Cannot make a visible window modal (" + GetName() + ")");
  // Cleared before the form is shown, so a result set by an OnShow handler counts and the loop is
  // not entered at all.
  FModalResult = mrNone;
  // Qt applies a change of modality at the next show, so it has to precede SetVisible.
  W->setWindowModality(Qt::ApplicationModal);
  QEventLoop Loop;
  FModalLoop = &Loop;
  try {
    SetVisible(true);
    while (FModalResult == mrNone && W->isVisible()) Loop.exec(QEventLoop::DialogExec);
  } catch (...) {
    // Loop is a local, so its address must be withdrawn before the exception leaves; otherwise
    // Modal would stay true and the pointer would dangle.
    FModalLoop = nullptr;
    W->setWindowModality(Qt::NonModal);
    throw;
  }
  FModalLoop = nullptr;
  // The window was hidden without a result being chosen.
  if (FModalResult == mrNone) FModalResult = mrCancel;
  SetVisible(false);
  W->setWindowModality(Qt::NonModal);
  return FModalResult;
}

void TForm::Close() {
  if (FModalLoop)
    SetModalResult(mrCancel);
  else
    SetVisible(false);
}

void TForm::WindowClosing() {
  if (FModalLoop) {
    // A result already chosen is kept.
    if (FModalResult == mrNone) SetModalResult(mrCancel);
  } else {
    // Qt does the hiding, so only the flag and the event are left to do; OnHide runs while the
    // window is still up.
    FVisible = false;
    GuardQtEntry([this] { OnHide(this); });
  }
}

TButton* TForm::FindButton(bool Default) const {
  TButton* Found = nullptr;
  ForEachControl(this, [&](TControl* C) {
    auto* B = dynamic_cast<TButton*>(C);
    // Qt's visible and enabled states include the ancestors, so a button on a hidden page or a
    // disabled panel is passed over. The first match in walk order wins.
    if (Found || !B || !B->Widget()->isVisible() || !B->Widget()->isEnabled()) return;
    if (Default ? B->Default() : B->Cancel()) Found = B;
  });
  return Found;
}

void TForm::KeyPressed(int Key, bool& Used) {
  TButton* Target = nullptr;
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    // A focused button takes Enter itself; otherwise the default button does.
    // The key came to this window, so its own focus child is the one that
    // had it, whether or not the window system counts the window active.
    QWidget* Focus = Widget()->focusWidget();
    ForEachControl(this, [&](TControl* C) {
      if (auto* B = dynamic_cast<TButton*>(C); B && B->Widget() == Focus) Target = B;
    });
    if (!Target) Target = FindButton(true);
  } else if (Key == Qt::Key_Escape) {
    Target = FindButton(false);
  }
  // Used stays false, and the widget passes the key to Qt's default handling.
  if (!Target) return;
  Used = true;
  GuardQtEntry([Target] { Target->Click(); });
}

TForm* GetParentForm(const TControl* Control) {
  const TControl* C = Control;
  while (C && C->Parent()) C = C->Parent();
  // A null Control, or a topmost parent that is no form, gives null.
  return dynamic_cast<TForm*>(const_cast<TControl*>(C));
}

// TApplication

TClass TApplication::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TApplication, TComponent>("TApplication").Build();
  return &Meta;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Run tests FMainForm on each turn, so a main form destroyed by a handler ends the loop instead
  // of leaving a dangling pointer.
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::Run() {
  EnsureQtApplication();
  if (!FMainForm) return;
  FMainForm->Show();
  QEventLoop Loop;
  // Sleeps until events arrive, then looks at the form again; hiding the main form ends the loop
  // just as closing it does.
  while (FMainForm && FMainForm->Widget()->isVisible())
    Loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::ProcessMessages() {
  EnsureQtApplication();
  QCoreApplication::processEvents();
}

void TApplication::HandleException(TObject* Sender) {
  auto Report = [&](const Exception& E) {
    if (!OnException) {
      ShowException(E);
      return;
    }
    // When the handler itself throws, the original exception is still shown.
    try {
      OnException(Sender, E);
    } catch (...) {
      ShowException(E);
    }
  };
  try {
    // Rethrows the exception being handled to sort it by type. With none in flight this would
    // terminate the program. bad_alloc is caught before std::exception, its base class.
    throw;
  } catch (const Exception& E) {
    Report(E);
  } catch (const std::bad_alloc&) {
    Report(EOutOfMemory("not enough memory to finish the action"));
  } catch (const std::exception& E) {
    Report(Exception(E.what()));
  } catch (...) {
    Report(Exception("Unknown exception"));
  }
}

void TApplication::ShowException(const Exception& E) { std::cerr << E.Message << '\n'; }

TApplication* Application = nullptr;

namespace {

// The application object lives as long as the library and frees the forms
// it still owns when the library goes.
struct TApplicationLifetime {
  TApplicationLifetime() { Application = new TApplication(nullptr); }
  ~TApplicationLifetime() {
    delete Application;
    Application = nullptr;
  }
  // A copy would delete Application a second time.
  TApplicationLifetime(const TApplicationLifetime&) = delete;
  TApplicationLifetime& operator=(const TApplicationLifetime&) = delete;
} ApplicationLifetime;

}  // namespace

bool SaveControlToPng(TControl* Control, const String& Path) {
  if (!Control || !Control->Widget()) return false;
  EnsureQtApplication();
  // grab renders the widget with its children, so the form need not be on screen.
  const QPixmap P = Control->Widget()->grab();
  return P.save(ToQString(Path), "PNG");
}
