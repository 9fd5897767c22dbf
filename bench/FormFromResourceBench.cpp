// Building, showing and destroying a form of thirty controls from its form
// resource (parse, create through the class registry, set published
// properties, bind events by name), against building the same thirty
// controls with the same settings and handlers in code.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>

#include "bench/RatioReporter.h"
#include "rtl/Resources.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace {

// One control of the form: where it goes and what it shows.
struct TControlLayout {
  // Both builders compare this text to choose the settings; BuildInCode treats a name it does not
  // test for as a status bar.
  const char* Class;
  const char* Name;
  // A parent's row has to come before its children's rows, because BuildInCode looks the parent up
  // among the controls already made.
  const char* Parent;  // null: the form
  int Left, Top, Width, Height;
  int Cols, Rows;  // grids
  // Also the text of an edit. Rows for tab sheets, labels, edits and buttons need one, since both
  // builders make a string from it; for the other classes it is not read and stays null.
  const char* Caption;
};

constexpr TControlLayout Layouts[] = {
    {"TPageControl", "PageControl1", nullptr, 8, 8, 369, 337, 0, 0, nullptr},
    {"TTabSheet", "TabSheet1", "PageControl1", 0, 0, 0, 0, 0, 0, "Web Colors"},
    {"TTabSheet", "TabSheet2", "PageControl1", 0, 0, 0, 0, 0, 0, "Custom Colors"},
    {"TDrawGrid", "Grid1", "TabSheet1", 0, 1, 305, 305, 12, 12, nullptr},
    {"TDrawGrid", "Grid2", "TabSheet2", 0, 0, 229, 153, 9, 6, nullptr},
    {"TDrawGrid", "Grid3", "TabSheet2", 0, 240, 353, 53, 14, 2, nullptr},
    {"TPaintBox", "PaintBox1", nullptr, 64, 362, 25, 25, 0, 0, nullptr},
    {"TPaintBox", "PaintBox2", "TabSheet2", 0, 160, 60, 60, 0, 0, nullptr},
    {"TPaintBox", "PaintBox3", "TabSheet2", 280, 176, 25, 25, 0, 0, nullptr},
    {"TLabel", "Label1", nullptr, 8, 368, 47, 13, 0, 0, "Selection:"},
    {"TLabel", "Label2", nullptr, 104, 368, 43, 13, 0, 0, "Identifier:"},
    {"TLabel", "Label3", "TabSheet2", 280, 12, 23, 13, 0, 0, "Hue:"},
    {"TLabel", "Label4", "TabSheet2", 280, 36, 19, 13, 0, 0, "Sat:"},
    {"TLabel", "Label5", "TabSheet2", 280, 60, 23, 13, 0, 0, "Lum:"},
    {"TLabel", "Label6", "TabSheet2", 280, 92, 23, 13, 0, 0, "Red:"},
    {"TLabel", "Label7", "TabSheet2", 280, 116, 32, 13, 0, 0, "Green:"},
    {"TEdit", "Edit1", "TabSheet2", 320, 8, 33, 21, 0, 0, "0"},
    {"TEdit", "Edit2", "TabSheet2", 320, 32, 33, 21, 0, 0, "0"},
    {"TEdit", "Edit3", "TabSheet2", 320, 56, 33, 21, 0, 0, "150"},
    {"TEdit", "Edit4", "TabSheet2", 320, 88, 33, 21, 0, 0, "191"},
    {"TEdit", "Edit5", "TabSheet2", 320, 112, 33, 21, 0, 0, "191"},
    {"TEdit", "Edit6", "TabSheet2", 320, 136, 33, 21, 0, 0, "191"},
    {"TEdit", "Edit7", "TabSheet2", 240, 300, 60, 21, 0, 0, "x"},
    {"TTrackBar", "TrackBar1", "TabSheet2", 240, 8, 33, 225, 0, 0, nullptr},
    {"TTrackBar", "TrackBar2", "TabSheet1", 310, 8, 33, 225, 0, 0, nullptr},
    {"TButton", "Button1", nullptr, 209, 401, 75, 25, 0, 0, "&OK"},
    {"TButton", "Button2", nullptr, 305, 401, 75, 25, 0, 0, "&Cancel"},
    {"TButton", "Button3", "TabSheet2", 280, 204, 75, 25, 0, 0, "Add"},
    {"TButton", "Button4", "TabSheet1", 310, 240, 50, 25, 0, 0, "Clear"},
    {"TStatusBar", "StatusBar1", nullptr, 0, 434, 385, 19, 0, 0, nullptr},
};
static_assert(std::size(Layouts) == 30);

// The handlers both forms bind.
class TBenchHandlers {
 public:
  void ButtonClick(TObject*) { ++Clicks; }
  void EditChange(TObject*) { ++Changes; }
  // The color follows the cell's position, so neighbours differ: column 3, row 2 is filled with
  // RGB(60, 40, 128).
  void GridDrawCell(TObject* Sender, Integer ACol, Integer ARow, TRect Rect, TGridDrawState) {
    TCanvas* C = static_cast<TDrawGrid*>(Sender)->Canvas();
    C->Brush()->SetColor(RGB(ACol * 20, ARow * 20, 128));
    C->FillRect(Rect);
  }
  void GridSelectCell(TObject*, Integer, Integer, bool&) {}
  void BoxPaint(TObject* Sender) {
    auto* Box = static_cast<TPaintBox*>(Sender);
    Box->Canvas()->FillRect(Rect(0, 0, Box->Width() - 1, Box->Height() - 1));
  }
  int Clicks = 0, Changes = 0;
};

// A quote inside S is not doubled, so captions in the layouts must not contain one.
String Quoted(const char* S) { return "'" + String(S) + "'"; }

// The form resource of the layouts, in the text form format.
String ResourceText() {
  String T =
      "object BenchForm: TBenchForm\n"
      "  BorderStyle = bsDialog\n  Caption = 'TIWColor Editor'\n"
      "  ClientHeight = 453\n  ClientWidth = 385\n  Color = clBtnFace\n"
      "  Font.Height = -11\n  Font.Name = 'MS Sans Serif'\n  OldCreateOrder = False\n"
      "  Position = poDesktopCenter\n  PixelsPerInch = 96\n  TextHeight = 13\n";
  // Writes a control's opening line and properties but not its "end", so that Children can nest
  // the child objects before closing it.
  auto Body = [&](const TControlLayout& S, const String& In) {
    const String Cls = S.Class;
    T += In + "object " + S.Name + ": " + S.Class + "\n";
    // Tab sheets have only zeros in the table, so neither builder gives them bounds.
    if (Cls != "TTabSheet")
      T += In + "  Left = " + IntToStr(S.Left) + "\n" + In + "  Top = " + IntToStr(S.Top) + "\n" +
           In + "  Width = " + IntToStr(S.Width) + "\n" + In + "  Height = " + IntToStr(S.Height) +
           "\n";
    // The handler names on the right must match the names TBenchForm registers in StaticClass, as
    // they are bound by text.
    if (Cls == "TDrawGrid")
      T += In + "  ColCount = " + IntToStr(S.Cols) + "\n" + In + "  DefaultColWidth = 24\n" + In +
           "  FixedCols = 0\n" + In + "  RowCount = " + IntToStr(S.Rows) + "\n" + In +
           "  FixedRows = 0\n" + In +
           "  Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine]\n" + In +
           "  OnDrawCell = GridDrawCell\n" + In + "  OnSelectCell = GridSelectCell\n";
    if (Cls == "TPaintBox") T += In + "  Color = clWhite\n" + In + "  OnPaint = BoxPaint\n";
    if (Cls == "TLabel" || Cls == "TTabSheet") T += In + "  Caption = " + Quoted(S.Caption) + "\n";
    if (Cls == "TEdit")
      T += In + "  Text = " + Quoted(S.Caption) + "\n" + In + "  OnChange = EditChange\n";
    // Max comes before Position here and in BuildInCode, so that 150 is set against a range that
    // already reaches 199.
    if (Cls == "TTrackBar")
      T += In + "  Max = 199\n" + In + "  Orientation = trVertical\n" + In + "  Frequency = 10\n" +
           In + "  Position = 150\n" + In + "  OnChange = EditChange\n";
    if (Cls == "TButton")
      T += In + "  Caption = " + Quoted(S.Caption) + "\n" + In + "  OnClick = ButtonClick\n";
    if (Cls == "TStatusBar") T += In + "  SimplePanel = True\n";
  };
  // A std::function, because the lambda has to call itself. Each call scans the whole table for
  // the rows of one parent and recurses into each match two spaces deeper: PageControl1 is written
  // at 2 spaces, TabSheet1 at 4 and Grid1 at 6. A control without children recurses once and adds
  // nothing.
  std::function<void(const char*, const String&)> Children = [&](const char* Parent,
                                                                 const String& In) {
    for (const TControlLayout& S : Layouts) {
      // Takes top-level rows only in the outermost call, and leaves S.Parent non-null whenever the
      // next line compares it.
      if ((Parent == nullptr) != (S.Parent == nullptr)) continue;
      if (Parent && String(Parent) != S.Parent) continue;
      Body(S, In);
      Children(S.Name, In + "  ");
      T += In + "end\n";
    }
  };
  // Null selects the controls directly on the form; the last "end" then closes the form object
  // itself.
  Children(nullptr, "  ");
  return T + "end\n";
}

// The form class the resource names. Its methods only forward to Handlers, so an event costs the
// same work in the end as on the form built in code, plus the forwarding call.
class TBenchForm : public TForm {
 public:
  // Needs the class's form resource, which main registers before it makes the first form.
  explicit TBenchForm(TComponent* AOwner) : TForm(AOwner) { InitResource(StaticClass()); }
  RTL_CLASS_METADATA()
  void ButtonClick(TObject* S) { Handlers.ButtonClick(S); }
  void EditChange(TObject* S) { Handlers.EditChange(S); }
  void GridDrawCell(TObject* S, Integer C, Integer R, TRect Rc, TGridDrawState St) {
    Handlers.GridDrawCell(S, C, R, Rc, St);
  }
  void GridSelectCell(TObject* S, Integer C, Integer R, bool& Can) {
    Handlers.GridSelectCell(S, C, R, Can);
  }
  void BoxPaint(TObject* S) { Handlers.BoxPaint(S); }
  TBenchHandlers Handlers;
};

// Pairs each handler's name with its method, which is how a line such as "OnClick = ButtonClick"
// finds its target. Renaming a handler means changing it here and in ResourceText. The static is
// built on the first call and shared by every later form.
TClass TBenchForm::StaticClass() {
  static const TClassMeta Meta = TClassBuilder<TBenchForm, TForm>("TBenchForm")
                                     .Method("ButtonClick", &TBenchForm::ButtonClick)
                                     .Method("EditChange", &TBenchForm::EditChange)
                                     .Method("GridDrawCell", &TBenchForm::GridDrawCell)
                                     .Method("GridSelectCell", &TBenchForm::GridSelectCell)
                                     .Method("BoxPaint", &TBenchForm::BoxPaint)
                                     .Build();
  return &Meta;
}

// The same form, control by control in code.
TForm* BuildInCode(TBenchHandlers& H) {
  // The event lambdas below hold H by reference, so H must outlive the form. The caller owns the
  // returned form and deletes it.
  TForm* F = CreateForm<TForm>(nullptr);
  F->SetName("BenchForm");
  F->SetBorderStyle(bsDialog);
  F->SetCaption("TIWColor Editor");
  F->SetClientHeight(453);
  F->SetClientWidth(385);
  F->SetColor(clBtnFace);
  F->Font()->SetHeight(-11);
  F->Font()->SetName("MS Sans Serif");
  F->SetPosition(poDesktopCenter);
  // Controls made so far that can hold others, by name. The lookup with at() throws when a row
  // names a parent that is missing or comes later in the table.
  std::map<String, TWinControl*> Parents;
  for (const TControlLayout& S : Layouts) {
    TWinControl* Parent = S.Parent ? Parents.at(S.Parent) : F;
    const String Cls = S.Class;
    TControl* C = nullptr;
    if (Cls == "TPageControl") {
      // F is the owner of this and every control below, whatever its parent, so deleting the form
      // frees them all.
      C = new TPageControl(F);
    } else if (Cls == "TTabSheet") {
      auto* T = new TTabSheet(F);
      T->SetCaption(S.Caption);
      C = T;
    } else if (Cls == "TDrawGrid") {
      auto* G = new TDrawGrid(F);
      G->SetColCount(S.Cols);
      G->SetDefaultColWidth(24);
      G->SetFixedCols(0);
      G->SetRowCount(S.Rows);
      G->SetFixedRows(0);
      G->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine});
      G->OnDrawCell = [&H](TObject* Sn, Integer Cl, Integer R, TRect Rc, TGridDrawState St) {
        H.GridDrawCell(Sn, Cl, R, Rc, St);
      };
      G->OnSelectCell = [&H](TObject* Sn, Integer Cl, Integer R, bool& Can) {
        H.GridSelectCell(Sn, Cl, R, Can);
      };
      C = G;
    } else if (Cls == "TPaintBox") {
      auto* P = new TPaintBox(F);
      P->SetColor(clWhite);
      P->OnPaint = [&H](TObject* Sn) { H.BoxPaint(Sn); };
      C = P;
    } else if (Cls == "TLabel") {
      auto* L = new TLabel(F);
      L->SetCaption(S.Caption);
      C = L;
    } else if (Cls == "TEdit") {
      auto* E = new TEdit(F);
      E->SetText(S.Caption);
      // Assigned after the text is set, so that filling the edit cannot call the handler.
      E->OnChange = [&H](TObject* Sn) { H.EditChange(Sn); };
      C = E;
    } else if (Cls == "TTrackBar") {
      auto* T = new TTrackBar(F);
      T->SetMax(199);
      T->SetOrientation(trVertical);
      T->SetFrequency(10);
      T->SetPosition(150);
      // Assigned last, so that setting the range and position cannot count as a change.
      T->OnChange = [&H](TObject* Sn) { H.EditChange(Sn); };
      C = T;
    } else if (Cls == "TButton") {
      auto* B = new TButton(F);
      B->SetCaption(S.Caption);
      B->OnClick = [&H](TObject* Sn) { H.ButtonClick(Sn); };
      C = B;
    } else {
      auto* B = new TStatusBar(F);
      B->SetSimplePanel(true);
      C = B;
    }
    C->SetName(S.Name);
    C->SetParent(Parent);
    // Left and Top are relative to the parent, which is why they follow SetParent.
    if (Cls != "TTabSheet") C->SetBounds(S.Left, S.Top, S.Width, S.Height);
    // Labels and paint boxes are not windowed controls; the cast gives null for them and they are
    // left out.
    if (auto* W = dynamic_cast<TWinControl*>(C)) Parents[S.Name] = W;
  }
  return F;
}

// Built once and kept for the whole process, so writing the text is not part of any timed form and
// the pointer given to the registration stays valid.
const String& Resource() {
  static const String Text = ResourceText();
  return Text;
}

// One iteration covers creation, showing and destruction. Show is not followed by a wait for
// painting.
void BM_FormFromResource(benchmark::State& State) {
  for (auto _ : State) {
    TBenchForm* F = CreateForm<TBenchForm>(nullptr);
    F->Show();
    benchmark::DoNotOptimize(F->ComponentCount());
    delete F;
  }
}
BENCHMARK(BM_FormFromResource)->Unit(benchmark::kMillisecond);

void BM_FormInCode(benchmark::State& State) {
  // Declared outside the loop, so it outlives each form whose events refer to it.
  TBenchHandlers Handlers;
  for (auto _ : State) {
    TForm* F = BuildInCode(Handlers);
    F->Show();
    benchmark::DoNotOptimize(F->ComponentCount());
    delete F;
  }
}
BENCHMARK(BM_FormInCode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"form_from_resource", "BM_FormFromResource", "BM_FormInCode", "1.5",
                          TBenchClock::Cpu};
  // Must stay in scope until the benchmarks have run, since the check below and each timed
  // TBenchForm read the resource.
  const TResourceRegistration Registration("TBENCHFORM", Resource().data(), Resource().size());
  try {
    // Both ways must give the same form before their times mean anything.
    std::unique_ptr<TBenchForm> F(CreateForm<TBenchForm>(nullptr));
    // The form owns nested controls too, so the count is all 30 rows and not just the 7 placed
    // directly on it.
    if (F->ComponentCount() != static_cast<int>(std::size(Layouts))) throw Exception("wrong count");
  } catch (const std::exception& E) {
    std::printf("%s\n", E.what());
    // A failed check or an exception while loading ends the run here, before any benchmark starts.
    return PrintUnmeasured(Ratio);
  }
  return RunAndPrintRatio(Ratio);
}
