// One change, one refresh: whatever a change does inside (any number of
// Modified calls, a selection made along the way), each view of the window
// reads the form once when it closes, and only the views that show it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <fstream>
#include <functional>

#include "ide/inspector/InspectorView.h"
#include "ide/surface/DesignSurface.h"
#include "ide/tree/ComponentTree.h"
#include "ide/window/DesignerWindow.h"
#include "ide/window/EditActions.h"
#include "rtl/ClassBuilder.h"
#include "tests/ide/window/ExampleWindowFixture.h"

namespace {

struct TCounts {
  int Surface, Tree, Inspector;
  bool operator==(const TCounts&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TCounts& C) {
  return Out << "surface " << C.Surface << ", tree " << C.Tree << ", inspector " << C.Inspector;
}

struct TNoticeCase {
  const char* Name;
  std::function<void(TDesignerWindow&)> Prepare;  // not counted
  std::function<void(TDesignerWindow&)> Act;
  TCounts Expected;
};

QPoint OnPage(TDesignerWindow& W, int X, int Y) {
  const TRect Page = W.Surface()->Layout().PageRect();
  return QPoint(Page.Left + X, Page.Top + Y);
}

void Mouse(TDesignerWindow& W, QEvent::Type Type, QPoint P, Qt::MouseButtons Buttons) {
  QMouseEvent E(Type, QPointF(P), W.Surface()->mapToGlobal(QPointF(P)), Qt::LeftButton, Buttons,
                Qt::NoModifier);
  QApplication::sendEvent(W.Surface(), &E);
}

void SelectPlanner(TDesignerWindow& W) {
  W.Document()->SetSelection({W.Document()->GetComponent("Planner1")});
}

void ChangeHeaderColor(TDesignerWindow& W) {
  TInspectorView& I = *W.Inspector();
  ASSERT_TRUE(I.CommitValue(I.FindRow("Header.Color"), "clWebGold"));
}

class ChangeNotice : public TExampleWindowFixture,
                     public ::testing::WithParamInterface<TNoticeCase> {
 protected:
  TCounts Counts() const {
    return {Window->Surface()->Draws(), Window->ComponentTree()->Updates(),
            Window->Inspector()->Reads()};
  }
};

TEST_P(ChangeNotice, EachViewReadsTheFormOnceAtMost) {
  GetParam().Prepare(*Window);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  const TCounts Before = Counts();
  GetParam().Act(*Window);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  const TCounts After = Counts();
  EXPECT_EQ((TCounts{After.Surface - Before.Surface, After.Tree - Before.Tree,
                     After.Inspector - Before.Inspector}),
            GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChangeNotice,
    ::testing::Values(
        // The tree shows no property values.
        TNoticeCase{"InspectorEdit", SelectPlanner, ChangeHeaderColor, {1, 0, 1}},
        TNoticeCase{"SurfaceMove",
                    SelectPlanner,
                    [](TDesignerWindow& W) {
                      Mouse(W, QEvent::MouseButtonPress, OnPage(W, 100, 200), Qt::LeftButton);
                      Mouse(W, QEvent::MouseMove, OnPage(W, 120, 215), Qt::LeftButton);
                      Mouse(W, QEvent::MouseMove, OnPage(W, 140, 230), Qt::LeftButton);
                      Mouse(W, QEvent::MouseButtonRelease, OnPage(W, 140, 230), Qt::NoButton);
                    },
                    {1, 0, 1}},
        // Undo also puts the selection back, which the tree shows.
        TNoticeCase{"Undo",
                    [](TDesignerWindow& W) {
                      SelectPlanner(W);
                      ChangeHeaderColor(W);
                    },
                    [](TDesignerWindow& W) { W.EditActions().Undo()->trigger(); },
                    {1, 1, 1}},
        TNoticeCase{"Paste",
                    [](TDesignerWindow& W) {
                      TFormDocument& D = *W.Document();
                      QApplication::clipboard()->setText(QString::fromStdString(
                          D.CopyComponents({D.GetComponent("DataSource1")})));
                    },
                    [](TDesignerWindow& W) {
                      W.EditActions().Paste()->trigger();
                      ASSERT_NE(W.Document()->GetComponent("DataSource2"), nullptr);
                    },
                    {1, 1, 1}},
        // A form taking the place of the one in its tab (a recovery copy
        // restored, a file read again): the views go straight to the new
        // form.
        TNoticeCase{"FormInPlace",
                    SelectPlanner,
                    [](TDesignerWindow& W) {
                      const String File = W.Document()->FileName();
                      W.RestoreForm(File, W.Document()->FormText());
                      ASSERT_NE(W.Document()->GetComponent("Planner1"), nullptr);
                    },
                    {1, 1, 1}},
        // Opening a form already open only shows its tab, which is current.
        TNoticeCase{"OpenFormAlreadyOpen",
                    SelectPlanner,
                    [](TDesignerWindow& W) { W.OpenForm(W.Document()->FileName()); },
                    {0, 0, 0}}),
    [](const auto& Info) { return String(Info.param.Name); });

// A component that counts how often its state is written.
class TWriteCounter : public TComponent {
 public:
  RTL_CLASS_METADATA()
  using TComponent::TComponent;
  Integer GetMark() const {
    ++Writes;
    return FMark;
  }
  void SetMark(Integer Value) { FMark = Value; }
  static inline int Writes = 0;

 private:
  Integer FMark = 0;
};

TClass TWriteCounter::StaticClass() {
  static const TClassMeta Meta =
      TClassBuilder<TWriteCounter, TComponent>("TWriteCounter")
          .Prop("Mark", TypeInfo_Integer(), &TWriteCounter::GetMark, &TWriteCounter::SetMark)
          .Build();
  return &Meta;
}

class ChangeNoticeOpen : public TExampleWindowFixture {
 protected:
  void SetUp() override {
    TExampleWindowFixture::SetUp();
    RegisterClass(TWriteCounter::StaticClass());
  }
  void TearDown() override {
    TExampleWindowFixture::TearDown();
    UnRegisterClass(TWriteCounter::StaticClass());
  }
};

// The reader writes what it read once, for saving; the history starts from
// that instead of writing every component again. Undo still knows where an
// edit made right after opening came from.
TEST_F(ChangeNoticeOpen, OpeningWritesEachComponentOnce) {
  const std::filesystem::path Counted = File.parent_path() / "counted.dfm";
  std::ofstream(Counted) << "object Counted: TDataModule\n"
                            "  object Counter1: TWriteCounter\n    Mark = 1\n  end\n"
                            "  object Counter2: TWriteCounter\n    Mark = 2\n  end\n"
                            "end\n";
  TWriteCounter::Writes = 0;
  Window->OpenForm(Counted.string());
  EXPECT_EQ(TWriteCounter::Writes, 2);

  TFormDocument& D = *Window->Document();
  auto* Counter = As<TWriteCounter>(D.GetComponent("Counter2"));
  D.SetSelection({Counter});
  Counter->SetMark(7);
  D.Modified();
  D.Undo();
  EXPECT_EQ(Counter->GetMark(), 2);
  EXPECT_FALSE(D.IsModified());
}

}  // namespace
