// Forms in the shape of real desktop application forms, opened in the real
// window as a user opens them: every component selected in turn with the
// whole window painted after each, then one control moved and the form
// saved, which changes only that control's place in the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "ide/document/ComponentBounds.h"
#include "ide/document/FormDocument.h"
#include "ide/document/FormStructure.h"
#include "ide/inspector/InspectorView.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "rtl/Placeholder.h"
#include "tests/ide/PackageFixture.h"
#include "tests/support/TreeRows.h"

namespace {

struct TRealForm {
  const char* File;
  const char* Moved;            // a control whose Left and Top the user changes, or null
  const char* Saved = nullptr;  // what saving writes: the file itself unless named
};

QByteArray ReadBytes(const std::filesystem::path& Path) {
  QFile F(QString::fromStdString(Path.string()));
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Path;
  return F.readAll();
}

QList<QByteArray> LinesOf(const QByteArray& Bytes) {
  QList<QByteArray> Lines = Bytes.split('\n');
  if (!Lines.isEmpty() && Lines.back().isEmpty()) Lines.pop_back();
  return Lines;
}

class FormWindow : public TPackageFixture {
 protected:
  // Opens a copy of tests/forms/Name in the window, shown as a user has it.
  void Open(const char* Name) {
    ASSERT_TRUE(Dir.isValid());
    File = std::filesystem::path(Dir.path().toStdString()) / Name;
    std::filesystem::copy_file(Fixture(Name), File);
    Window = std::make_unique<TDesignerWindow>(*Loader);
    Window->Inspector()->SetErrorHandler(
        [this](const QString& M) { Errors.push_back(M.toStdString()); });
    Window->OpenForm(File.string());
    Window->resize(1000, 700);
    Window->show();
    Settle();
  }
  void TearDown() override { Window.reset(); }

  static std::filesystem::path Fixture(const char* Name) {
    return std::filesystem::path(std::getenv("PD_SOURCE_DIR")) / "tests/forms" / Name;
  }
  static void Settle() {
    for (int I = 0; I < 3; ++I) QApplication::processEvents();
  }
  // The whole window as the screen would show it: every pane painted.
  void Paint() {
    const QPixmap Shot = Window->grab();
    EXPECT_FALSE(Shot.isNull());
  }
  QStringList TreeLabels() const {
    QStringList Labels;
    for (const QModelIndex& Row : AllRows(*Window->ComponentTree()))
      Labels.push_back(Row.data().toString());
    return Labels;
  }
  // The lines of the file that differ from Original's, trimmed; the file
  // must have as many lines.
  QList<QByteArray> ChangedLines(const QByteArray& Original) {
    const QList<QByteArray> Before = LinesOf(Original), After = LinesOf(ReadBytes(File));
    EXPECT_EQ(Before.size(), After.size());
    QList<QByteArray> Changed;
    for (qsizetype I = 0; I < std::min(Before.size(), After.size()); ++I)
      if (Before[I] != After[I]) Changed.push_back(After[I].trimmed());
    return Changed;
  }

  QTemporaryDir Dir;
  std::filesystem::path File;
  std::unique_ptr<TDesignerWindow> Window;
  std::vector<String> Errors;
};

class RealFormsWindow : public FormWindow, public ::testing::WithParamInterface<TRealForm> {
 protected:
  void SetUp() override { Open(GetParam().File); }
};

TEST_P(RealFormsWindow, EveryComponentSelectsAndPaintsAndAMoveChangesOnlyItsPlace) {
  const QByteArray Original =
      GetParam().Saved ? ReadBytes(Fixture(GetParam().Saved)) : ReadBytes(File);
  TFormDocument* Doc = Window->Document();
  TComponent* Root = Doc->GetRoot();
  ASSERT_NE(Root, nullptr);

  // Each item of the tree clicked in turn, then every component and the
  // root through the document, in case the tree leaves any out.
  TComponentTree* Tree = Window->ComponentTree();
  const std::vector<QModelIndex> Rows = AllRows(*Tree);
  const std::vector<QPersistentModelIndex> Items(Rows.begin(), Rows.end());
  EXPECT_FALSE(Items.empty());
  for (const QPersistentModelIndex& Item : Items) {
    SCOPED_TRACE(Item.data().toString().toStdString());
    Tree->setCurrentIndex(Item);
    Settle();
    Paint();
  }
  std::vector<TPersistent*> All{Root};
  for (int I = 0; I < Root->ComponentCount(); ++I) All.push_back(Root->Components(I));
  for (TPersistent* P : All) {
    SCOPED_TRACE(static_cast<TComponent*>(P)->GetName());
    Doc->SetSelection({P});
    Settle();
    Paint();
    // A double-click on one the designer has no class for edits nothing.
    if (auto* C = dynamic_cast<TComponent*>(P); C && C->Is<TPlaceholder>() && C != Root)
      Doc->EditComponent(C);
    // Every row of the inspector paints both its cells.
    const TInspectorView* Inspector = Window->Inspector();
    for (int Row = 0; Row < Inspector->Model().RowCount(); ++Row) {
      EXPECT_FALSE(Inspector->PaintNameCell(Row, QSize(120, 16), false).isNull());
      EXPECT_FALSE(Inspector->PaintValueCell(Row, QSize(160, 16), true).isNull());
    }
  }
  // All of them at once too.
  Doc->SetSelection(All);
  Settle();
  Paint();
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_FALSE(Doc->IsModified());

  // Saving without a change gives the file's bytes back (a binary file's
  // as its text).
  ASSERT_TRUE(Window->SaveFormAs(File.string()));
  EXPECT_EQ(ReadBytes(File), Original);
  if (!GetParam().Moved) return;

  const QStringList LabelsBefore = TreeLabels();
  TComponent* Moved = Doc->GetComponent(GetParam().Moved);
  ASSERT_NE(Moved, nullptr);
  ASSERT_FALSE(Moved->Is<TPlaceholder>());
  Doc->SetSelection({Moved});
  Settle();
  TInspectorView* Inspector = Window->Inspector();
  ASSERT_TRUE(Inspector->CommitValue(Inspector->FindRow("Left"), "123"));
  ASSERT_TRUE(Inspector->CommitValue(Inspector->FindRow("Top"), "45"));
  Settle();
  Paint();
  // The tree still names every component as it did before the change
  // ("Button1: TMissingButton (not loaded)" stays so).
  EXPECT_EQ(TreeLabels(), LabelsBefore);
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ChangedLines(Original), (QList<QByteArray>{"Left = 123", "Top = 45"}));
}

// The tree shows every component inside the one the file stores it in, in
// the file's order, whether the classes are known or not.
TEST_F(FormWindow, TreeShowsWhereTheFileStoresEachComponent) {
  Open("MainWindow.dfm");
  QStringList Shown;
  for (const QModelIndex& Row : AllRows(*Window->ComponentTree())) {
    int Depth = 0;
    for (QModelIndex Up = Row.parent(); Up.isValid(); Up = Up.parent()) ++Depth;
    Shown.push_back(QString(Depth * 2, ' ') + Row.data().toString().section(':', 0, 0));
  }
  EXPECT_EQ(Shown, (QStringList{"Form1",
                                "  pnlTop",
                                "    lblTitle",
                                "    btnRefresh",
                                "  PageControl1",
                                "    tsOrders",
                                "      grdOrders",
                                "      gbDetails",
                                "        gbAddress",
                                "          lblStreet",
                                "          edtStreet",
                                "        chkPaid",
                                "        btnSave",
                                "    tsCustomers",
                                "      lvCustomers",
                                "  StatusBar1",
                                "  MainMenu1",
                                "    mnuFile",
                                "      mnuFileOpen",
                                "      N1",
                                "      mnuFileExit",
                                "    mnuHelp",
                                "      mnuHelpAbout",
                                "  ActionList1",
                                "    actOpen",
                                "    actRefresh",
                                "  ImageList1"}));
  EXPECT_EQ(Window->ComponentTree()->model()->index(0, 0).data().toString(),
            "Form1: TForm1 (not loaded)");
}

// A form of a class the designer lacks is a window of the size its file
// states, with its caption; a control of such a class stands at its bounds
// inside the one holding it, as a labelled dashed box that shows only
// within its holder.
TEST_F(FormWindow, SurfaceDrawsUnknownControlsAtTheirBoundsInsideTheirHolders) {
  Open("MainWindow.dfm");
  TDesignSurface* Surface = Window->Surface();
  const TSurfaceLayout& L = Surface->Layout();
  EXPECT_EQ(L.PageRect().Width(), 784);
  EXPECT_EQ(L.PageRect().Height(), 561);
  EXPECT_EQ(L.Title(), "Orders \xE2\x80\x93 main window");
  TComponent* Panel = Window->Document()->GetComponent("pnlTop");
  EXPECT_EQ(L.ControlRect(Panel), Rect(L.PageRect().Left, L.PageRect().Top, L.PageRect().Left + 784,
                                       L.PageRect().Top + 41));
  // gbAddress stands at 8, 16 in gbDetails, which stands at 0, 392 in the
  // tab sheet of the page control.
  TComponent* Details = Window->Document()->GetComponent("gbDetails");
  TComponent* Address = Window->Document()->GetComponent("gbAddress");
  const TRect D = L.ControlRect(Details), A = L.ControlRect(Address);
  EXPECT_EQ(A.Left - D.Left, 8);
  EXPECT_EQ(A.Top - D.Top, 16);
  EXPECT_EQ(A.Width(), 361);
  const QImage Image = Surface->Picture();
  const TColor Line = 0x707070;
  EXPECT_EQ(QRgbToColor(Image.pixel(A.Left, A.Top)), Line);
  EXPECT_EQ(QRgbToColor(Image.pixel(A.Left + 1, A.Top)), Line);
  EXPECT_NE(QRgbToColor(Image.pixel(A.Left + 5, A.Top)), Line) << "the outline is dashed";
  EXPECT_EQ(QRgbToColor(Image.pixel(A.Left, A.Top + 2)), Line);
  EXPECT_EQ(QRgbToColor(Image.pixel(A.Left, A.Bottom - 1)), Line);
  EXPECT_EQ(L.HitTest(Point(A.Left + 30, A.Top + 5)), Address);

  // Moved past its holder's edge, it shows only within the holder.
  Window->Document()->SetControlBounds({{Address, Rect(700, 16, 1061, 73)}});
  Settle();
  const TRect Moved = Surface->Layout().ControlRect(Address);
  EXPECT_EQ(QRgbToColor(Surface->Picture().pixel(Moved.Left, Moved.Top)), Line);
  const TRect Holder = Surface->Layout().ControlRect(Details);
  EXPECT_NE(QRgbToColor(Surface->Picture().pixel(Holder.Right + 20, Moved.Top)), Line);
  EXPECT_NE(Surface->Layout().HitTest(Point(Holder.Right + 20, Moved.Top + 5)), Address);
}

// The surface places every control by the model's own bounds, a page by
// its page control's display area among them, so what the user sees is
// what the inspector says and the file gets.
TEST_F(FormWindow, SurfaceStandsEveryControlWhereTheModelDoes) {
  for (const char* Form : {"MainWindow.dfm", "Inventory.dfm"}) {
    SCOPED_TRACE(Form);
    Open(Form);
    TFormDocument* Doc = Window->Document();
    const TSurfaceLayout& L = Window->Surface()->Layout();
    const TFormStructure S(Doc->GetRoot());
    int Placed = 0;
    for (int I = 0; I < Doc->GetRoot()->ComponentCount(); ++I) {
      TComponent* C = Doc->GetRoot()->Components(I);
      TRect B;
      const TRect R = L.ControlRect(C);
      if (!GetComponentBounds(C, B) || R.Width() == 0) continue;
      TComponent* P = S.Parent(C);
      const TRect Holder = P == Doc->GetRoot() ? L.PageRect() : L.ControlRect(P);
      EXPECT_EQ(Rect(R.Left - Holder.Left, R.Top - Holder.Top, R.Right - Holder.Left,
                     R.Bottom - Holder.Top),
                B)
          << C->GetName();
      ++Placed;
    }
    EXPECT_GT(Placed, 8);
  }
  // The grid fills its page down to the unknown panel below it.
  const TSurfaceLayout& L = Window->Surface()->Layout();
  EXPECT_EQ(L.ControlRect(Window->Document()->GetComponent("grdStock")).Bottom,
            L.ControlRect(Window->Document()->GetComponent("pnlTotals")).Top);
}

// The pixels of R in Image that are Color, and the smallest rectangle
// holding them (empty when there are none).
int CountColor(const QImage& Image, const TRect& R, TColor Color, TRect* Extent = nullptr) {
  int Count = 0;
  TRect E{R.Right, R.Bottom, R.Left, R.Top};
  for (Integer Y = R.Top; Y < R.Bottom; ++Y)
    for (Integer X = R.Left; X < R.Right; ++X)
      if (QRgbToColor(Image.pixel(X, Y)) == Color) {
        ++Count;
        E = Rect(std::min(E.Left, X), std::min(E.Top, Y), std::max(E.Right, X + 1),
                 std::max(E.Bottom, Y + 1));
      }
  if (Extent) *Extent = Count ? E : TRect{};
  return Count;
}

// Known controls are drawn as they show, from their properties: a button
// with its caption in its middle inside its frame, a label's caption in its
// font color, an entry field's text on its color inside a frame, a page
// control's tabs, a grid's fixed cells and lines inside its border. Drawing
// them changes nothing the form stores.
TEST_F(FormWindow, SurfaceDrawsKnownControlsAsTheyShow) {
  Open("MainWindow.dfm");
  const QByteArray Original = ReadBytes(File);
  TFormDocument* Doc = Window->Document();
  TDesignSurface* Surface = Window->Surface();
  for (int I = 0; I < 3; ++I) {
    Surface->Refresh();
    Paint();
  }
  const TSurfaceLayout& L = Surface->Layout();
  const QImage Image = Surface->Picture();
  const TColor Text = ColorToRGB(clWindowText);
  auto At = [&](const char* Name) { return L.ControlRect(Doc->GetComponent(Name)); };

  const TRect Button = At("btnSave");
  TRect Ink;
  EXPECT_GT(CountColor(Image, Button, Text, &Ink), 10) << "the caption";
  EXPECT_LE(std::abs((Ink.Left + Ink.Right) - (Button.Left + Button.Right)), 4) << "centred";
  EXPECT_LE(std::abs((Ink.Top + Ink.Bottom) - (Button.Top + Button.Bottom)), 6) << "centred";
  const Integer Mid = (Button.Top + Button.Bottom) / 2;
  EXPECT_NE(Image.pixel(Button.Left, Mid), Image.pixel(Button.Left + 4, Mid)) << "the frame";
  EXPECT_NE(Image.pixel(Button.Right - 1, Mid), Image.pixel(Button.Right - 5, Mid)) << "the frame";

  EXPECT_GT(CountColor(Image, At("lblTitle"), ColorToRGB(clNavy)), 20) << "its bold navy caption";

  const TRect Edit = At("edtStreet");
  const Integer EditMid = (Edit.Top + Edit.Bottom) / 2;
  EXPECT_EQ(QRgbToColor(Image.pixel(Edit.Right - 4, EditMid)), ColorToRGB(clWindow));
  EXPECT_NE(QRgbToColor(Image.pixel(Edit.Right - 1, EditMid)), ColorToRGB(clWindow));
  EXPECT_GT(CountColor(Image, Edit, Text, &Ink), 20) << "its text";
  EXPECT_LT(Ink.Left - Edit.Left, 10) << "from the left";

  const TRect Pages = At("PageControl1");
  EXPECT_GT(CountColor(Image, Rect(Pages.Left, Pages.Top, Pages.Right, Pages.Top + 20), Text), 40)
      << "the tabs' captions";

  // The grid's border, then the line right of its first fixed cell.
  const TRect Grid = At("grdOrders");
  EXPECT_EQ(QRgbToColor(Image.pixel(Grid.Left, Grid.Top + 30)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(QRgbToColor(Image.pixel(Grid.Left + 2 + 64, Grid.Top + 2 + 5)), clBlack);
  EXPECT_EQ(QRgbToColor(Image.pixel(Grid.Left + 2 + 5, Grid.Top + 2 + 5)), ColorToRGB(clBtnFace));

  EXPECT_FALSE(Doc->IsModified());
  EXPECT_EQ(Doc->FormText(), Original.toStdString());
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ReadBytes(File), Original);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// A control of a class the designer lacks is moved on the surface with the
// mouse and saved as its Left and Top lines alone, and the move is undone.
TEST_F(FormWindow, UnknownControlsMoveUndoably) {
  Open("MainWindow.dfm");
  const QByteArray Original = ReadBytes(File);
  TFormDocument* Doc = Window->Document();
  TDesignSurface* Surface = Window->Surface();
  TComponent* Address = Doc->GetComponent("gbAddress");
  const TRect A = Surface->Layout().ControlRect(Address);
  const QPoint From(A.Left + 100, A.Top + 48);  // clear of the label and the edit
  QTest::mousePress(Surface, Qt::LeftButton, Qt::NoModifier, From);
  QTest::mouseMove(Surface, From + QPoint(10, 5));
  QTest::mouseMove(Surface, From + QPoint(16, 8));
  QTest::mouseRelease(Surface, Qt::LeftButton, Qt::NoModifier, From + QPoint(16, 8));
  Settle();
  EXPECT_EQ(Doc->Selection(), std::vector<TPersistent*>{Address});
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ChangedLines(Original), (QList<QByteArray>{"Left = 24", "Top = 24"}));
  Doc->Undo();
  Settle();
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ReadBytes(File), Original);

  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// A holder deleted with the keyboard takes what it stores with it, and undo
// brings every one back inside the one that held it; a copy pasted comes
// with what it stores, under free names, and goes again on undo.
TEST_F(FormWindow, HoldersDeleteAndPasteWithWhatTheyStoreUndoably) {
  Open("MainWindow.dfm");
  const QByteArray Original = ReadBytes(File);
  TFormDocument* Doc = Window->Document();
  TDesignSurface* Surface = Window->Surface();
  const int Count = Doc->GetRoot()->ComponentCount();
  Doc->SetSelection({Doc->GetComponent("gbDetails")});
  Surface->setFocus();
  QTest::keyClick(Surface, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(Surface, Qt::Key_Delete);
  Settle();
  EXPECT_EQ(Doc->GetRoot()->ComponentCount(), Count - 6);
  for (const char* Name :
       {"gbDetails", "gbAddress", "lblStreet", "edtStreet", "chkPaid", "btnSave"})
    EXPECT_EQ(Doc->GetComponent(Name), nullptr) << Name;
  Paint();
  Doc->Undo();
  Settle();
  Paint();
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ReadBytes(File), Original);

  QTest::keyClick(Surface, Qt::Key_V, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(Doc->GetRoot()->ComponentCount(), Count + 6);
  TComponent* Copy = Doc->GetComponent("gbDetails1");
  ASSERT_NE(Copy, nullptr);
  ASSERT_TRUE(Copy->Is<TPlaceholder>());
  EXPECT_EQ(static_cast<TPlaceholder*>(Copy)->StoredChildren().size(), 3u);
  EXPECT_NE(Doc->GetComponent("edtStreet1"), nullptr);
  Paint();
  Doc->Undo();
  Settle();
  EXPECT_EQ(Doc->GetRoot()->ComponentCount(), Count);
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ReadBytes(File), Original);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// A component placed on a form of a class the designer lacks is saved with
// it, after what the form stores; undone and redone, it comes and goes.
TEST_F(FormWindow, PlacedOnAnUnknownFormIsSavedAndUndoable) {
  Open("Minimal.dfm");
  const QByteArray Original = ReadBytes(File);
  TFormDocument* Doc = Window->Document();
  Doc->PlaceComponent(GetClass("TDataSource"), Point(0, 0));
  Settle();
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ReadBytes(File),
            Original.left(Original.size() - 4) + "  object DataSource1: TDataSource\n  end\nend\n");
  Doc->Undo();
  Settle();
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ReadBytes(File), Original);
  Doc->Redo();
  Settle();
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_TRUE(ReadBytes(File).contains("object DataSource1: TDataSource"));
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// A grid option of a newer version is shown as the file has it; a value
// the user gives replaces it, and undo brings the file's text back.
TEST_F(FormWindow, NewerOptionShowsReplacesAndComesBackOnUndo) {
  Open("MainWindow.dfm");
  const QByteArray Original = ReadBytes(File);
  TFormDocument* Doc = Window->Document();
  Doc->SetSelection({Doc->GetComponent("grdOrders")});
  Settle();
  TInspectorView* Inspector = Window->Inspector();
  const int Row = Inspector->FindRow("Options");
  ASSERT_GE(Row, 0);
  EXPECT_TRUE(Inspector->Model().Row(Row).KeptValue);
  EXPECT_NE(Inspector->Model().Row(Row).Value.find("goSmoothScroll"), String::npos);
  EXPECT_EQ(Inspector->ItemOfRow(Row)->toolTip(1).toStdString(), Inspector->Model().Row(Row).Hint);
  Paint();

  // A set changes through its elements' rows.
  Inspector->SetRowExpanded(Row, true);
  ASSERT_TRUE(Inspector->CommitValue(Inspector->FindRow("Options.goRowSelect"), "True"));
  EXPECT_FALSE(Inspector->Model().Row(Inspector->FindRow("Options")).KeptValue);
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ChangedLines(Original),
            (QList<QByteArray>{"Options = [goFixedVertLine, goFixedHorzLine, goVertLine, "
                               "goHorzLine, goRangeSelect, goRowSelect]"}));

  Doc->Undo();
  Settle();
  Paint();
  EXPECT_TRUE(Inspector->Model().Row(Inspector->FindRow("Options")).KeptValue);
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ReadBytes(File), Original);
  Doc->Redo();
  Settle();
  EXPECT_FALSE(Inspector->Model().Row(Inspector->FindRow("Options")).KeptValue);
  ASSERT_TRUE(Window->SaveForm());
  EXPECT_EQ(ChangedLines(Original).size(), 1);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, RealFormsWindow,
    ::testing::Values(TRealForm{"Minimal.dfm", nullptr}, TRealForm{"MainWindow.dfm", "btnSave"},
                      TRealForm{"SearchFrame.dfm", "Button1"},
                      TRealForm{"Customers.dfm", "btnCancel"},
                      TRealForm{"OrderDetails.dfm", "btnPrint"}, TRealForm{"MainData.dfm", nullptr},
                      TRealForm{"OptionsText.dfm", "btnOK"},
                      TRealForm{"Options.dfm", "btnCancel", "OptionsText.dfm"},
                      TRealForm{"WebFormUnknown.dfm", nullptr}, TRealForm{"Inventory.dfm", nullptr},
                      TRealForm{"Journal.dfm", "btnAdd"}),
    [](const auto& Info) {
      const std::string Name = Info.param.File;
      return Name.substr(0, Name.find('.'));
    });

}  // namespace
