// Whatever an editor raises, in whichever operation, the designer says so in
// one message and goes on with the form intact and still savable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "designide/VCLEditors.h"
#include "ide/inspector/InspectorView.h"
#include "ide/window/DesignerWindow.h"
#include "rtl/Streaming.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Files.h"
#include "tests/support/Rows.h"
#include "tests/support/TreeRows.h"

namespace fs = std::filesystem;

namespace {

// The places where the probe's editors can be made to fail, one at a time. With opNone they work
// normally.
enum TOperation {
  opNone,
  opGetValue,
  opGetValues,
  opGetAttributes,
  opSetValue,
  opEdit,
  opPropDrawValue,
  opListDrawValue,
  opComponentEdit,
};
// A global, because the designer creates the editor objects itself from their registered classes
// and a test has no instance to set up. It must go back to opNone after each test.
TOperation RaiseIn = opNone;

// Called first in each override that can fail, so a failing operation has done none of its work
// when the exception leaves it.
void RaiseFor(TOperation Op) {
  if (RaiseIn == Op) throw EPropertyError("the probe's editor failed");
}

class TProbeTarget : public TComponent {
 public:
  using TComponent::TComponent;
  RTL_CLASS_METADATA()
  String Probe;
};

TClass TProbeTarget::StaticClass() {
  // Built on the first call and kept for the rest of the program, so the returned pointer stays
  // valid and identifies the class. The field is given as both the reader and the writer of Probe,
  // with no accessor methods.
  static const TClassMeta Meta =
      TClassBuilder<TProbeTarget, TComponent>("TProbeTarget")
          .Prop("Probe", TypeInfo_String(), &TProbeTarget::Probe, &TProbeTarget::Probe)
          .Build();
  return &Meta;
}

// A value list with its own drawing and a dialog, so that every operation
// the inspector calls is one that can fail.
class TProbeProperty : public TStringProperty,
                       public ICustomPropertyDrawing,
                       public ICustomPropertyListDrawing {
 public:
  using TStringProperty::TStringProperty;
  RTL_CLASS_METADATA()
  TPropertyAttributes GetAttributes() const override {
    RaiseFor(opGetAttributes);
    // The value list gives the row its combo box and the dialog gives it the ellipsis button. The
    // cases below need both.
    return {paValueList, paDialog};
  }
  String GetValue() const override {
    RaiseFor(opGetValue);
    return TStringProperty::GetValue();
  }
  void GetValues(const TGetStrProc& Proc) const override {
    RaiseFor(opGetValues);
    // At least one value is needed, or the drop-down would have no entry to draw and the
    // ListDrawValue case would never raise.
    Proc("alpha");
    Proc("beta");
  }
  void SetValue(const String& Value) const override {
    // Raises before the inherited setter runs, so the component still holds 'kept' when the form
    // is compared afterwards.
    RaiseFor(opSetValue);
    TStringProperty::SetValue(Value);
  }
  void Edit() const override { RaiseFor(opEdit); }
  void PropDrawName(TCanvas* ACanvas, const TRect& ARect, bool) const override {
    DefaultPropertyDrawName(this, ACanvas, ARect);
  }
  void PropDrawValue(TCanvas* ACanvas, const TRect& ARect, bool) const override {
    RaiseFor(opPropDrawValue);
    DefaultPropertyDrawValue(this, ACanvas, ARect);
  }
  // Leaves the size passed in as it is, so the inspector's own measure applies.
  void ListMeasureWidth(const String&, TCanvas*, Integer&) const override {}
  void ListMeasureHeight(const String&, TCanvas*, Integer&) const override {}
  void ListDrawValue(const String& Value, TCanvas* ACanvas, const TRect& ARect,
                     bool ASelected) const override {
    RaiseFor(opListDrawValue);
    DefaultPropertyListDrawValue(Value, ACanvas, ARect, ASelected);
  }
};

TClass TProbeProperty::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TProbeProperty, TStringProperty>("TProbeProperty").Build();
  return &Meta;
}

class TProbeEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  RTL_CLASS_METADATA()
  void Edit() override { RaiseFor(opComponentEdit); }
};

TClass TProbeEditor::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TProbeEditor, TComponentEditor>("TProbeEditor").Build();
  return &Meta;
}

// Compared character for character with the written component and the saved file, so the
// indentation, the quotes and the last line break must be just what the writer produces.
const char* const ProbeForm =
    "object ProbeModule: TDataModule\n"
    "  object Target: TProbeTarget\n"
    "    Probe = 'kept'\n"
    "  end\n"
    "end\n";

// Counts the message boxes shown and closes each once it is up.
class TMessageCounter : public QObject {
 public:
  // A filter on the application object sees the events of its widgets, so boxes opened deep inside
  // the designer are counted too. It works for as long as the counter lives, which is why the
  // tests give it a block of its own.
  TMessageCounter() { qApp->installEventFilter(this); }
  ~TMessageCounter() override { qApp->removeEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Show)
      if (auto* Box = qobject_cast<QMessageBox*>(Watched)) {
        ++Count;
        // Closing waits for the next turn of the event loop, because the box is only now being
        // shown. With Box as the timer's context, the call is dropped if the box is destroyed
        // first.
        QTimer::singleShot(0, Box, [Box] { Box->done(QMessageBox::Ok); });
      }
    // The event always goes on to its receiver, so counting does not change how the box behaves.
    return false;
  }
};

struct TFailureCase {
  const char* Name;
  TOperation Op;
  // What the user does that makes the inspector or the window call Op.
  std::function<void(TDesignerWindow&)> Act;
};
// GoogleTest finds this by its name and uses it to print a failing case, in place of the raw bytes
// of the struct.
void PrintTo(const TFailureCase& C, std::ostream* Out) { *Out << C.Name; }

QModelIndex TargetItem(TDesignerWindow& W) {
  return RowStartingWith(*W.ComponentTree(), "Target:");
}

// Settle matters here, because the callers go on to use the inspector's rows for the new
// selection.
void SelectTarget(TDesignerWindow& W) {
  W.ComponentTree()->clearSelection();
  W.ComponentTree()->selectionModel()->select(TargetItem(W), QItemSelectionModel::Select);
  Settle();
}

// The probe row made current, as a click on its name does.
void FocusProbeRow(TDesignerWindow& W) {
  TInspectorView& I = *W.Inspector();
  I.SetCurrentRow(I.Model().FindRow("Probe"));
  Settle();
}

void Key(QWidget* Target, int KeyCode) {
  // The event carries a key code and no text, which is enough for keys such as Return and F4 but
  // would not type a character.
  QKeyEvent Press(QEvent::KeyPress, KeyCode, Qt::NoModifier);
  QApplication::sendEvent(Target, &Press);
  QKeyEvent Release(QEvent::KeyRelease, KeyCode, Qt::NoModifier);
  QApplication::sendEvent(Target, &Release);
}

// A double-click on the component's tree item as the mouse makes it: press,
// release, then the second press that Qt reports as the double-click.
void DoubleClickTarget(TDesignerWindow& W) {
  TComponentTree* Tree = W.ComponentTree();
  const QPointF At(Tree->visualRect(TargetItem(W)).center());
  const QPointF Global(Tree->viewport()->mapToGlobal(At.toPoint()));
  for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    // Held is the state after the event: nothing for a release, the left button for a press or a
    // double-click.
    const Qt::MouseButtons Held =
        Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent E(Type, At, Global, Qt::LeftButton, Held, Qt::NoModifier);
    QApplication::sendEvent(Tree->viewport(), &E);
  }
}

void PaintInspector(TDesignerWindow& W) {
  SelectTarget(W);
  // grab() paints at once into an image, so the value is drawn even if the screen has not been
  // repainted yet. The row may be painted more than once, and still just one message is allowed.
  W.Inspector()->viewport()->grab();
}

// F4 on the probe row's combo box, as the keyboard opens a drop-down.
void OpenProbeList(TDesignerWindow& W) {
  SelectTarget(W);
  FocusProbeRow(W);
  QComboBox* List = W.Inspector()->ValueList();
  // A failed ASSERT leaves this helper but not its caller, so PaintProbeList checks the list again
  // for itself.
  ASSERT_NE(List, nullptr);
  Key(List, Qt::Key_F4);
  Settle();
}

void PaintProbeList(TDesignerWindow& W) {
  OpenProbeList(W);
  QComboBox* List = W.Inspector()->ValueList();
  ASSERT_NE(List, nullptr);
  // Painting the popup's viewport makes the entries draw themselves, whether or not the popup has
  // been painted on screen.
  List->view()->viewport()->grab();
  List->hidePopup();
}

class EditorFailure : public ::testing::TestWithParam<TFailureCase> {
 protected:
  static void SetUpTestSuite() {
    // Its address serves as the module's identity. It is static so that the address is still valid
    // when the suite is torn down and the registrations are removed by it.
    static const int Token = 0;
    TRegisteringModuleScope Scope(&Token);
    RegisterClass(TProbeTarget::StaticClass());
    // Registered for this one property of this one class, so other string properties, such as
    // Name, keep their usual editors.
    RegisterPropertyEditor(TypeInfo_String(), TProbeTarget::StaticClass(), "Probe",
                           TProbeProperty::StaticClass());
    RegisterComponentEditor(TProbeTarget::StaticClass(), TProbeEditor::StaticClass());
    Module = &Token;
  }
  static void TearDownTestSuite() {
    // Removes what was registered under the token, so the probe's classes and editors do not stay
    // behind for the suites that run later.
    UnregisterModuleEditors(Module);
    UnRegisterModuleClasses(Module);
  }
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    File = fs::path(Dir.path().toStdString()) / "probe.dfm";
    std::ofstream(File) << ProbeForm;
    Window = std::make_unique<TDesignerWindow>(Loader);
    Window->OpenForm(File.string());
    Window->show();
    Settle();
  }
  void TearDown() override {
    // Cleared before the window is destroyed, so that closing down cannot run into the failure
    // again.
    RaiseIn = opNone;
    Window.reset();
  }
  static const void* Module;
  TPackageLoader Loader;
  QTemporaryDir Dir;
  fs::path File;
  // Declared last and therefore destroyed first, before the loader it was created with and the
  // folder that holds its form.
  std::unique_ptr<TDesignerWindow> Window;
};
const void* EditorFailure::Module = nullptr;

TEST_P(EditorFailure, IsOneMessageAndTheFormStaysIntact) {
  const TFailureCase& C = GetParam();
  {
    TMessageCounter Messages;
    // Set after SetUp has opened the form, so the failure can come just from the case's own
    // action.
    RaiseIn = C.Op;
    C.Act(*Window);
    Settle();
    EXPECT_EQ(Messages.Count, 1);
  }
  ASSERT_NE(Window->Document(), nullptr);
  // RaiseIn is still set while the form is written and saved, so this also shows that saving does
  // not depend on the failing editor.
  EXPECT_EQ(WriteComponent(Window->Document()->GetRoot()), ProbeForm);
  EXPECT_TRUE(Window->SaveForm());
  EXPECT_EQ(ReadBytes(File), ProbeForm);
}

// The first two cases need no more than a selection, because the inspector asks for attributes and
// values as soon as it lists the rows. The others go on to the step that reaches their operation.
INSTANTIATE_TEST_SUITE_P(
    Operations, EditorFailure,
    ::testing::Values(TFailureCase{"GetValue", opGetValue, SelectTarget},
                      TFailureCase{"GetAttributes", opGetAttributes, SelectTarget},
                      TFailureCase{"SetValue", opSetValue,
                                   [](TDesignerWindow& W) {
                                     SelectTarget(W);
                                     FocusProbeRow(W);
                                     QLineEdit* Edit = W.Inspector()->ValueEditor();
                                     ASSERT_NE(Edit, nullptr);
                                     Edit->setText("typed");
                                     Key(Edit, Qt::Key_Return);
                                   }},
                      TFailureCase{"Edit", opEdit,
                                   [](TDesignerWindow& W) {
                                     SelectTarget(W);
                                     FocusProbeRow(W);
                                     ASSERT_NE(W.Inspector()->EllipsisButton(), nullptr);
                                     W.Inspector()->EllipsisButton()->click();
                                   }},
                      TFailureCase{"ComponentEditorEdit", opComponentEdit, DoubleClickTarget},
                      TFailureCase{"PropDrawValue", opPropDrawValue, PaintInspector},
                      TFailureCase{"GetValues", opGetValues, OpenProbeList},
                      TFailureCase{"ListDrawValue", opListDrawValue, PaintProbeList}),
    [](const auto& Info) { return String(Info.param.Name); });

// A form whose data set cannot list its fields (its database was left
// behind, or names a table it lacks): opening the field-name list says so
// once, and the row still takes a typed name.
struct TFieldListCase {
  const char* Name;
  bool WithDatabase;
  // Null leaves the table named in the example form as it is.
  const char* Table;
};

class FieldListFailure : public ::testing::TestWithParam<TFieldListCase> {};

TEST_P(FieldListFailure, IsOneMessageAndTheRowStillTakesText) {
  const TFieldListCase& C = GetParam();
  TPackageLoader Loader;
  // The form's planner and item source come from this package, so it has to be loaded before the
  // form is opened.
  Loader.Load(String(std::getenv("PD_LIB_DIR")) + "/iw14orxplandedXE9upd.so");
  const fs::path Example = fs::path(std::getenv("PD_SOURCE_DIR")) / "examples" / "schedule.dfm";
  const fs::path Database = fs::path(std::getenv("PD_LIB_DIR")) / ".." / "examples" / "schedule.db";
  QTemporaryDir Dir;
  const fs::path File = fs::path(Dir.path().toStdString()) / "schedule.dfm";
  fs::copy_file(Example, File);
  // Without the copy, the relative database name in the form leads to a file that is not there.
  if (C.WithDatabase) fs::copy_file(Database, File.parent_path() / "schedule.db");
  TDesignerWindow Window(Loader);
  Window.OpenForm(File.string());
  Window.show();
  if (C.Table) {
    Window.Document()->SelectComponent(Window.Document()->GetComponent("Schedule"));
    Settle();
    TInspectorView& I = *Window.Inspector();
    // The wrong table is set through the inspector after loading, and the form file itself stays
    // as it was copied.
    ASSERT_TRUE(I.CommitValue(I.Model().FindRow("TableName"), C.Table));
  }
  // Taken after the table was changed, so the comparison below covers just what opening the list
  // does to the form.
  const String Before = WriteComponent(Window.Document()->GetRoot());
  Window.Document()->SelectComponent(Window.Document()->GetComponent("ItemSource1"));
  Settle();
  TInspectorView& I = *Window.Inspector();
  {
    TMessageCounter Messages;
    I.SetCurrentRow(I.Model().FindRow("SubjectField"));
    Settle();
    ASSERT_NE(I.ValueList(), nullptr);
    // F4 opens the drop-down, and the missing field names must be reported at that point, once.
    Key(I.ValueList(), Qt::Key_F4);
    Settle();
    EXPECT_EQ(Messages.Count, 1);
  }
  EXPECT_EQ(WriteComponent(Window.Document()->GetRoot()), Before);
  const int Row = I.Model().FindRow("SubjectField");
  // The field cannot be checked against a list, yet the typed name must be accepted and the form
  // must still save.
  ASSERT_TRUE(I.CommitValue(Row, "Subject"));
  EXPECT_EQ(I.Model().Row(Row).Value, "Subject");
  EXPECT_TRUE(Window.SaveForm());
}

// These names contain spaces, which GoogleTest does not allow in a test name, so they go through
// RowName. The names in the suite above are plain identifiers and are used directly.
INSTANTIATE_TEST_SUITE_P(
    Rows, FieldListFailure,
    ::testing::Values(TFieldListCase{"no database beside the form", false, nullptr},
                      TFieldListCase{"a table the database lacks", true, "NoSuchTable"}),
    [](const auto& I) { return RowName(I.param.Name); });

}  // namespace
