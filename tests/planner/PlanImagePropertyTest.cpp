#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "designide/ObjectInspectorModel.h"
#include "package/IWWebPlannerDEReg.h"
#include "planner/IWWebPlannerDE.h"
#include "plannerrt/IWWebPlanner.h"
#include "rtl/Streaming.h"
#include "tests/support/RecordingDesigner.h"
#include "tests/support/Rows.h"
#include "tests/support/ThrowMessage.h"
#include "vcl/ExtDlgs.h"

namespace {

std::string Encode(const char* Format, int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_RGB32);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) Image.setPixel(X, Y, qRgb(X * 9, Y * 7, (X + Y) * 3));
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, Format);
  EXPECT_TRUE(Writer.write(Image)) << Writer.errorString().toStdString();
  return Bytes.toStdString();
}

// What the user saw of the dialog before answering it.
struct TDialogSeen {
  bool Shown = false;
  QStringList NameFilters;
  int SelectedFilter = -1;  // the entry of the file type list
  // The filter written back as "text|patterns|" per entry: each text as
  // the file type list shows it, its patterns as Qt filters by them.
  std::string FilterText;
};

std::string FilterText(const QFileDialog* Dialog, const QComboBox* Types) {
  std::string Text;
  const QStringList Filters = Dialog->nameFilters();
  for (int I = 0; I < Filters.size(); ++I) {
    const QString& F = Filters[I];
    const qsizetype Open = F.lastIndexOf('(');
    const QString Patterns = F.mid(Open + 1, F.size() - Open - 2);
    Text += (Types && I < Types->count() ? Types->itemText(I) : QString()).toStdString() + '|' +
            Patterns.split(' ').join(';').toStdString() + '|';
  }
  return Text;
}

// Answers the next modal file dialog as a user would, once its modal loop
// runs: types Path into the file name field and presses Enter, or presses
// Escape when Path is empty.
void AnswerFileDialog(const String& Path, TDialogSeen* Seen = nullptr) {
  QTimer::singleShot(0, [Path, Seen] {
    auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!Dialog || !Dialog->isVisible()) return AnswerFileDialog(Path, Seen);
    if (Seen) {
      auto* Types = Dialog->findChild<QComboBox*>("fileTypeCombo");
      *Seen = {true, Dialog->nameFilters(), Types ? Types->currentIndex() : -1,
               FilterText(Dialog, Types)};
    }
    if (Path.empty()) {
      QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(Dialog, &Escape);
      return;
    }
    auto* Edit = Dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(Edit, nullptr);
    Edit->setText(QString::fromStdString(Path));
    QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Edit, &Enter);
  });
}

bool AnyFileDialogLeft() {
  for (QWidget* W : QApplication::topLevelWidgets())
    if (qobject_cast<QFileDialog*>(W)) return true;
  return false;
}

// A form with one planner; the package's registrations in force for the
// whole suite, so the editor comes from the registry as the host gets it.
class PlanImagePropertyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TRegisteringModuleScope Scope(&Module);
    IWWebPlannerDEReg_Register();
  }
  static void TearDownTestSuite() { UnregisterModuleEditors(&Module); }

  void SetUp() override {
    Planner = new TORXIWWebPlanner(&Form);
    Planner->SetName("Planner1");
  }

  String Write(const String& Name, const std::string& Bytes) {
    const String Path = Dir.filePath(QString::fromStdString(Name)).toStdString();
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
    return Path;
  }

  std::unique_ptr<TPropertyEditor> Editor() {
    const TPropInfo* P = Planner->ClassType()->FindProperty("Background");
    auto E = CreatePropertyEditor(GetPropertyEditorClass(P, Planner->ClassType()), &Designer, 1);
    E->SetPropEntry(0, Planner, P);
    E->Initialize();
    return E;
  }

  TIPicture& Picture() { return *Planner->GetBackground(); }

  static inline int Module = 0;
  QTemporaryDir Dir;
  TComponent Form{nullptr};
  TRecordingDesigner Designer{&Form};
  TORXIWWebPlanner* Planner = nullptr;
};

TEST_F(PlanImagePropertyTest, RegisteredForTheBackgroundOfPlanners) {
  auto E = Editor();
  EXPECT_EQ(E->ClassType(), TORXIWPlanImageProperty::StaticClass());
  EXPECT_EQ(E->GetAttributes().Bits(), 4u);
  EXPECT_EQ(E->GetAttributes(), TPropertyAttributes({paDialog}));
}

TEST_F(PlanImagePropertyTest, ValueTellsWhetherAPictureIsSet) {
  TIPicture* Held = &Picture();
  EXPECT_EQ(Editor()->GetValue(), "(None)");
  Picture().LoadFromFile(Write("a.bmp", Encode("bmp", 8, 8)));
  EXPECT_EQ(Editor()->GetValue(), "(TPicture)");
  EXPECT_EQ(Editor()->GetVisualValue(), "(TPicture)");
  EXPECT_EQ(&Picture(), Held);
}

// Only an empty text acts: it clears the picture in place and marks the
// design modified, even when there was nothing to clear.
TEST_F(PlanImagePropertyTest, EmptyTextClearsThePicture) {
  const std::string Bitmap = Encode("bmp", 8, 8);
  TIPicture* Held = &Picture();
  struct TCase {
    const char* Text;
    bool Loaded;
    bool Clears;
  } Cases[] = {
      {"", true, true},
      {"", false, true},
      {"(None)", true, false},
      {" ", true, false},
      {"picture.bmp", true, false},
      {"(TPicture)", false, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(String("'") + C.Text + "'" + (C.Loaded ? " loaded" : " empty"));
    Picture().Assign(nullptr);
    if (C.Loaded) Picture().LoadFromFile(Write("a.bmp", Bitmap));
    Designer.ModifiedCount = 0;
    Editor()->SetValue(C.Text);
    EXPECT_EQ(Picture().IsEmpty(), C.Clears || !C.Loaded);
    if (C.Loaded && !C.Clears) {
      EXPECT_EQ(Picture().Data(), Bitmap);
    }
    EXPECT_EQ(Designer.ModifiedCount, C.Clears ? 1 : 0);
    EXPECT_EQ(Editor()->GetValue(), Picture().IsEmpty() ? "(None)" : "(TPicture)");
    EXPECT_EQ(&Picture(), Held);
  }
}

// The dialog offers the five picture filters, the first selected; choosing
// a file loads it, and choosing the same file again loads it again.
TEST_F(PlanImagePropertyTest, ChosenFileIsLoadedEveryTime) {
  const String Path = Write("photo.jpg", Encode("jpeg", 32, 24));
  TDialogSeen Seen;
  AnswerFileDialog(Path, &Seen);
  Editor()->Edit();
  ASSERT_TRUE(Seen.Shown);
  QStringList Expected;
  for (const String& F : FilterToNameFilters(
           "All (*.jpg;*.jpeg;*.gif;*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|JPEG Image File "
           "(*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|GIF files (*.gif)|*.gif|Bitmap files "
           "(*.bmp)|*.bmp|"))
    Expected << QString::fromStdString(F);
  EXPECT_EQ(Seen.NameFilters.join('|').toStdString(), Expected.join('|').toStdString());
  ASSERT_EQ(Expected.size(), 5);
  const std::string Filter =
      "All (*.jpg;*.jpeg;*.gif;*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|JPEG Image File (*.jpg)|*.jpg|"
      "JPEG Image File (*.jpeg)|*.jpeg|GIF files (*.gif)|*.gif|Bitmap files (*.bmp)|*.bmp|";
  ASSERT_EQ(Filter.size(), 169u);
  EXPECT_EQ(Seen.FilterText, Filter);
  EXPECT_EQ(Seen.SelectedFilter, 0);
  EXPECT_EQ(Picture().Format(), pfJpeg);
  EXPECT_EQ(Picture().Image().size(), QSize(32, 24));
  EXPECT_EQ(Designer.ModifiedCount, 1);
  EXPECT_EQ(Editor()->GetValue(), "(TPicture)");

  // The same name, new content: a second choice reads the file again.
  const std::string Replaced = Encode("bmp", 5, 3);
  Write("photo.jpg", Replaced);
  AnswerFileDialog(Path);
  Editor()->Edit();
  EXPECT_EQ(Picture().Data(), Replaced);
  EXPECT_EQ(Designer.ModifiedCount, 2);
  EXPECT_FALSE(AnyFileDialogLeft());
}

TEST_F(PlanImagePropertyTest, CancelChangesNothing) {
  const std::string Bitmap = Encode("bmp", 8, 8);
  Picture().LoadFromFile(Write("a.bmp", Bitmap));
  TDialogSeen Seen;
  AnswerFileDialog("", &Seen);
  Editor()->Edit();
  EXPECT_TRUE(Seen.Shown);
  EXPECT_EQ(Picture().Data(), Bitmap);
  EXPECT_EQ(Designer.ModifiedCount, 0);
  EXPECT_FALSE(AnyFileDialogLeft());
}

struct TRefusedCase {
  const char* Name;
  std::string Bytes;
  const char* Reason;
};
void PrintTo(const TRefusedCase& C, std::ostream* Out) { *Out << C.Name; }

std::vector<TRefusedCase> RefusedCases() {
  const std::string Jpeg = Encode("jpeg", 32, 24);
  std::string Huge = Encode("bmp", 4, 4);
  for (size_t Pos : {18u, 22u}) {  // width and height: 65000 each
    Huge[Pos] = static_cast<char>(65000 & 0xFF);
    Huge[Pos + 1] = static_cast<char>(65000 >> 8);
  }
  return {
      {"empty.jpg", "", "empty"},
      {"text.gif", "GIF? no, text", "not a JPEG, GIF or bitmap"},
      {"cut.jpg", Jpeg.substr(0, Jpeg.size() / 2), "truncated"},
      {"huge.bmp", Huge, "too large"},
      {"noise.bmp", "BM" + std::string(200, '\x5A'), ""},
  };
}

// A file the picture refuses: the error reaches the host, the picture keeps
// what it held byte for byte and the design stays unmodified.
class RefusedFile : public PlanImagePropertyTest,
                    public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(RefusedFile, ReachesTheHost) {
  const TRefusedCase& C = GetParam();
  const std::string Previous = Encode("bmp", 8, 8);
  Picture().LoadFromFile(Write("previous.bmp", Previous));
  const QImage Before = Picture().Image();
  Designer.ModifiedCount = 0;
  const String Path = Write(C.Name, C.Bytes);
  AnswerFileDialog(Path);
  EXPECT_THROW_MSG(Editor()->Edit(), EInvalidGraphic, Path, C.Reason);
  EXPECT_EQ(Picture().Data(), Previous);
  EXPECT_EQ(Picture().Image(), Before);
  EXPECT_EQ(Designer.ModifiedCount, 0);
  EXPECT_FALSE(AnyFileDialogLeft());
}

INSTANTIATE_TEST_SUITE_P(PlanImageProperty, RefusedFile, ::testing::ValuesIn(RefusedCases()),
                         TRowNames());

// A picture that a form could not hold is refused by the editor before it is
// read, though the picture itself would take it.
TEST_F(PlanImagePropertyTest, FileTooLargeForAFormIsRefused) {
  const std::string Previous = Encode("bmp", 8, 8);
  Picture().LoadFromFile(Write("previous.bmp", Previous));
  const String Path = Write("padded.bmp", Encode("bmp", 4, 4));
  std::ofstream(Path, std::ios::binary | std::ios::app) << std::string(MaxFormBinary, '\0');
  TIPicture Direct;
  Direct.LoadFromFile(Path);
  AnswerFileDialog(Path);
  EXPECT_THROW_MSG(Editor()->Edit(), EInvalidGraphic, Path, "too large to be stored in a form");
  EXPECT_EQ(Picture().Data(), Previous);
  EXPECT_EQ(Designer.ModifiedCount, 0);
  EXPECT_FALSE(AnyFileDialogLeft());
}

// The whole cycle as the Object Inspector runs it: the row, a load through
// the ellipsis, a refused file reported to the user, clearing by text.
TEST_F(PlanImagePropertyTest, InspectorRowLoadsReportsAndClears) {
  TObjectInspector Inspector;
  Inspector.Inspect({Planner}, &Designer);
  const int Row = Inspector.FindRow("Background");
  ASSERT_GE(Row, 0);
  EXPECT_EQ(Inspector.Row(Row).Value, "(None)");
  EXPECT_TRUE(Inspector.Row(Row).HasEllipsis());
  EXPECT_FALSE(Inspector.Row(Row).Expandable());
  EXPECT_FALSE(Inspector.Row(Row).HasValueList());
  EXPECT_FALSE(Inspector.Row(Row).ReadOnly());

  AnswerFileDialog(Write("small.bmp", Encode("bmp", 6, 4)));
  EXPECT_TRUE(Inspector.Edit(Row).Ok);
  EXPECT_EQ(Inspector.Row(Row).Value, "(TPicture)");
  EXPECT_EQ(Designer.ModifiedCount, 1);

  const String Cut = Write("cut.bmp", Picture().Data().substr(0, 40));
  AnswerFileDialog(Cut);
  const TInspectorResult Refused = Inspector.Edit(Row);
  EXPECT_FALSE(Refused.Ok);
  EXPECT_NE(Refused.Message.find(Cut), String::npos) << Refused.Message;
  EXPECT_NE(Refused.Message.find("truncated"), String::npos) << Refused.Message;
  EXPECT_EQ(Inspector.Row(Row).Value, "(TPicture)");
  EXPECT_EQ(Designer.ModifiedCount, 1);

  EXPECT_TRUE(Inspector.CommitValue(Row, "anything").Ok);
  EXPECT_EQ(Inspector.Row(Row).Value, "(TPicture)");
  EXPECT_EQ(Designer.ModifiedCount, 1);
  EXPECT_TRUE(Inspector.CommitValue(Row, "").Ok);
  EXPECT_EQ(Inspector.Row(Row).Value, "(None)");
  EXPECT_EQ(Designer.ModifiedCount, 2);

  auto* Other = new TORXIWWebPlanner(&Form);
  Inspector.Inspect({Planner, Other}, &Designer);
  EXPECT_EQ(Inspector.FindRow("Background"), -1);
}

}  // namespace
