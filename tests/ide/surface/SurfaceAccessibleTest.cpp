/*
 * Checks what a design surface tells assistive technology, both when queried and through the
 * events it raises. The fixture opens a form document on a real surface widget, routes the
 * document's changes to it and installs a Qt update handler that turns accessibility events into
 * strings. Some tests walk the accessible tree and compare names, roles, states and screen
 * rectangles with the surface's layout. The parameterised ones run a preparation step, clear the
 * recorded strings, perform one action and compare what was heard, in order.
 */
#include "ide/surface/SurfaceAccessible.h"

#include <gtest/gtest.h>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ide/surface/DesignSurface.h"
#include "tests/ide/PackageFixture.h"

namespace fs = std::filesystem;

namespace {

// What assistive technology heard, one "Event: item name" line each.
std::vector<std::string>* Heard = nullptr;

// A null result means the event is not of interest; Record drops it, so other event types can be
// raised without breaking the exact comparisons.
const char* EventName(QAccessible::Event Type) {
  switch (Type) {
    case QAccessible::Focus:
      return "Focus";
    case QAccessible::Selection:
      return "Selection";
    case QAccessible::SelectionAdd:
      return "SelectionAdd";
    case QAccessible::SelectionRemove:
      return "SelectionRemove";
    case QAccessible::ObjectReorder:
      return "Reorder";
    default:
      return nullptr;
  }
}

// Qt tells assistive technology nothing until its platform side is active,
// as it becomes when a screen reader starts listening.
void SetAccessibilityActive(bool Active) {
  QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(Active);
}

// Qt takes a plain function pointer as update handler, so the fixture cannot be captured and the
// destination goes through the global Heard. With Heard null the event is ignored.
void Record(QAccessibleEvent* Event) {
  const char* Name = EventName(Event->type());
  QAccessibleInterface* Iface = Event->accessibleInterface();
  if (!Heard || !Name || !Iface) return;
  Heard->push_back(std::string(Name) + ": " + Iface->text(QAccessible::Name).toStdString());
}

// The example form on a surface, wired as the designer window wires them,
// heard by an in-process listener in place of a screen reader.
class SurfaceAccessible : public TPackageFixture {
 public:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Open(CopyExampleForm(Dir));
    // The handler comes after Open, and Heard is set last, so neither opening the form nor
    // switching accessibility on leaves entries in Events.
    PreviousHandler = QAccessible::installUpdateHandler(Record);
    SetAccessibilityActive(true);
    ASSERT_TRUE(QAccessible::isActive());
    Heard = &Events;
  }
  void TearDown() override {
    // Cleared first, because deactivating and detaching the document may still raise events, and
    // Heard must not outlive the Events vector it points to.
    Heard = nullptr;
    SetAccessibilityActive(false);
    QAccessible::installUpdateHandler(PreviousHandler);
    Surface.SetDocument(nullptr);
  }
  // Can be called again within a test to replace the form. The surface is detached first because
  // assigning Doc destroys the old document, to which the surface was given a raw pointer. The
  // root is selected before the listener is set, so the surface starts with the form selected
  // instead of being notified of it.
  void Open(const fs::path& File) {
    Surface.SetDocument(nullptr);
    Doc = TFormDocument::Open(File.string());
    Doc->SelectComponent(Doc->GetRoot());
    TFormDocument::TListener L;
    L.Changed = [this](const TFormUpdate& U) { Surface.DocumentChanged(U); };
    Doc->SetListener(std::move(L));
    Surface.SetDocument(Doc.get());
    Surface.show();
  }
  QAccessibleInterface* Iface() const {
    // The query takes a non-const QObject, hence the cast in this const helper.
    return QAccessible::queryAccessibleInterface(const_cast<TDesignSurface*>(&Surface));
  }
  // Finds an item by component name, or returns null. The colon is part of the match, so
  // "Planner1" would not match an item called "Planner10: ...".
  QAccessibleInterface* Item(const String& Name) const {
    QAccessibleInterface* S = Iface();
    for (int I = 0; I < S->childCount(); ++I)
      if (S->child(I)->text(QAccessible::Name).startsWith(QString::fromStdString(Name + ":")))
        return S->child(I);
    return nullptr;
  }
  // Accessible rectangles are in screen coordinates, while Click wants widget ones. The item must
  // exist, since the result of Item is used unchecked.
  QPoint Centre(const String& Name) const {
    return Surface.mapFromGlobal(Item(Name)->rect().center());
  }
  void Click(QPoint P, Qt::KeyboardModifiers M = Qt::NoModifier) {
    for (QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The button that caused the event is the left one both times, but the set of buttons held
      // down is empty on release. sendEvent delivers synchronously, so whatever the surface raises
      // while handling the click is recorded on return.
      QMouseEvent E(T, QPointF(P), Surface.mapToGlobal(QPointF(P)), Qt::LeftButton,
                    T == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, M);
      QApplication::sendEvent(&Surface, &E);
    }
  }
  void Key(int K) {
    QKeyEvent E(QEvent::KeyPress, K, Qt::NoModifier);
    QApplication::sendEvent(&Surface, &E);
  }
  // Delivers only the focus event; it does not make the surface the application's focus widget, so
  // hasFocus is unaffected.
  void Focus() {
    QFocusEvent E(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&Surface, &E);
  }

  QTemporaryDir Dir;
  // Declared before Surface so that it is destroyed after it, as the surface is given a raw
  // pointer to the document.
  std::unique_ptr<TFormDocument> Doc;
  TDesignSurface Surface;
  std::vector<std::string> Events;
  QAccessible::UpdateHandler PreviousHandler = nullptr;
};

TEST_F(SurfaceAccessible, EveryComponentIsAnItemAtItsBounds) {
  QAccessibleInterface* S = Iface();
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->role(), QAccessible::List);
  EXPECT_EQ(S->text(QAccessible::Name), QStringLiteral("Design surface"));
  EXPECT_FALSE(S->text(QAccessible::Description).isEmpty());
  struct TRow {
    const char* Name;
    std::function<TRect(const TSurfaceLayout&)> Bounds;
  };
  const TSurfaceLayout& L = Surface.Layout();
  // Builds a function that looks the component up when called and returns its icon cell from the
  // layout passed in.
  auto Icon = [this](const char* Name) {
    return [this, Name](const TSurfaceLayout& L) { return L.IconCell(Doc->GetComponent(Name)); };
  };
  const std::vector<TRow> Rows = {
      {"ScheduleForm: TIWWebForm",
       [](const TSurfaceLayout& L) {
         // The form's item covers title bar and page together: the sides and bottom of the page,
         // but the top of the title.
         return Rect(L.PageRect().Left, L.TitleRect().Top, L.PageRect().Right, L.PageRect().Bottom);
       }},
      {"Planner1: TORXIWWebPlanner",
       [](const TSurfaceLayout& L) { return L.ControlRect(L.Controls().front()); }},
      {"ItemSource1: TORXIWDBItemSource", Icon("ItemSource1")},
      {"DataSource1: TDataSource", Icon("DataSource1")},
      {"Schedule: TSQLiteDataSet", Icon("Schedule")},
  };
  // Fatal on mismatch, because the loop indexes Rows by child number. The order of Rows is
  // therefore the expected child order too.
  ASSERT_EQ(S->childCount(), static_cast<int>(Rows.size()));
  for (int I = 0; I < S->childCount(); ++I) {
    SCOPED_TRACE(Rows[I].Name);
    QAccessibleInterface* C = S->child(I);
    ASSERT_NE(C, nullptr);
    EXPECT_TRUE(C->isValid());
    EXPECT_EQ(C->role(), QAccessible::ListItem);
    EXPECT_EQ(C->text(QAccessible::Name).toStdString(), Rows[I].Name);
    EXPECT_FALSE(C->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(C->parent(), S);
    EXPECT_EQ(S->indexOfChild(C), I);
    EXPECT_EQ(S->child(I), C) << "one interface per component";
    const TRect B = Rows[I].Bounds(L);
    // The layout gives widget coordinates, so the corner is mapped to the screen before comparing;
    // the size carries over unchanged.
    EXPECT_EQ(C->rect(),
              QRect(Surface.mapToGlobal(QPoint(B.Left, B.Top)), QSize(B.Width(), B.Height())));
    // The form is found where no component stands on it: its title bar.
    const QPoint Probe = I == 0 ? C->rect().topLeft() + QPoint(2, 2) : C->rect().center();
    EXPECT_EQ(S->childAt(Probe.x(), Probe.y()), C);
    EXPECT_TRUE(C->state().selectable);
    EXPECT_EQ(C->state().selected, I == 0) << "the form is selected when it opens";
  }
}

TEST_F(SurfaceAccessible, AComponentOfAnUnknownClassSaysItIsNotLoaded) {
  const fs::path File = fs::path(Dir.path().toStdString()) / "unknown.dfm";
  // The temporary stream closes at the end of this statement, so the text is on disk before Open
  // reads it.
  std::ofstream(File) << "object Form1: TIWWebForm\n  Width = 300\n  Height = 200\n"
                         "  object Timer1: TTimer\n    Interval = 50\n  end\nend\n";
  Open(File);
  QAccessibleInterface* Timer = Item("Timer1");
  ASSERT_NE(Timer, nullptr);
  EXPECT_EQ(Timer->text(QAccessible::Name), QStringLiteral("Timer1: TTimer (not loaded)"));
  EXPECT_TRUE(Timer->text(QAccessible::Description).contains(QStringLiteral("no code")));
}

struct TEventCase {
  const char* Name;
  // May be empty, when the freshly opened form is already the wanted starting state.
  std::function<void(SurfaceAccessible&)> Before;
  std::function<void(SurfaceAccessible&)> Act;
  std::vector<std::string> Heard;
};

class SurfaceAccessibleEvents : public SurfaceAccessible,
                                public ::testing::WithParamInterface<TEventCase> {};

TEST_P(SurfaceAccessibleEvents, SelectionAndFocusAreTold) {
  if (GetParam().Before) GetParam().Before(*this);
  // Drops what the preparation caused, so only events from Act are compared.
  Events.clear();
  GetParam().Act(*this);
  EXPECT_EQ(Events, GetParam().Heard);
}

// Full item names as the surface reports them, class included, since Record writes the whole name
// after the event.
const char* const Planner = "Planner1: TORXIWWebPlanner";
const char* const Schedule = "Schedule: TSQLiteDataSet";
const char* const Form = "ScheduleForm: TIWWebForm";

void ClickPlanner(SurfaceAccessible& T) { T.Click(T.Centre("Planner1")); }

std::string Told(const char* Event, const char* Name) { return std::string(Event) + ": " + Name; }

// The expected lists are exact, so an extra event fails a case just as a missing one does.
// Deletion, for example, must announce the reordered list first and then the selection falling
// back to the form.
INSTANTIATE_TEST_SUITE_P(
    Rows, SurfaceAccessibleEvents,
    ::testing::Values(
        TEventCase{"ClickSelectsOne", nullptr, ClickPlanner, {Told("Selection", Planner)}},
        TEventCase{"ClickOnTheSelectedTellsNothing", ClickPlanner, ClickPlanner, {}},
        TEventCase{"ShiftClickAdds",
                   ClickPlanner,
                   [](SurfaceAccessible& T) { T.Click(T.Centre("Schedule"), Qt::ShiftModifier); },
                   {Told("SelectionAdd", Schedule)}},
        TEventCase{"ShiftClickRemoves",
                   [](SurfaceAccessible& T) {
                     // Planner1 is selected, then Schedule is added. Shift-clicking Planner1
                     // leaves just Schedule, and the expected event is a plain Selection naming
                     // what remains, not a SelectionRemove naming what left.
                     ClickPlanner(T);
                     T.Click(T.Centre("Schedule"), Qt::ShiftModifier);
                   },
                   [](SurfaceAccessible& T) { T.Click(T.Centre("Planner1"), Qt::ShiftModifier); },
                   {Told("Selection", Schedule)}},
        TEventCase{"EscapeSelectsTheForm",
                   ClickPlanner,
                   [](SurfaceAccessible& T) { T.Key(Qt::Key_Escape); },
                   {Told("Selection", Form)}},
        TEventCase{"KeyboardComingToTheSurfaceTellsItsCurrentComponent",
                   ClickPlanner,
                   [](SurfaceAccessible& T) { T.Focus(); },
                   {Told("Focus", Planner)}},
        TEventCase{"WithTheKeyboardTheFocusFollowsTheSelection",
                   [](SurfaceAccessible& T) {
                     // A widget holds focus only in the active window, so activation precedes
                     // setFocus. Real focus matters here: the same click without it, in
                     // ClickSelectsOne, expects no Focus event.
                     QApplication::setActiveWindow(&T.Surface);
                     T.Surface.setFocus();
                     ASSERT_TRUE(T.Surface.hasFocus());
                   },
                   ClickPlanner,
                   {Told("Selection", Planner), Told("Focus", Planner)}},
        TEventCase{
            "DeletingTellsTheNewListAndSelection",
            ClickPlanner,
            [](SurfaceAccessible& T) { T.Doc->DeleteComponents(T.Doc->SelectedComponents()); },
            {"Reorder: Design surface", Told("Selection", Form)}}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST_F(SurfaceAccessible, TheItemOfADeletedComponentGoesWithIt) {
  QAccessibleInterface* P = Item("Planner1");
  ASSERT_NE(P, nullptr);
  // The id is taken while the item is alive; after the deletion the check goes through the id,
  // because P may then dangle.
  const QAccessible::Id Id = QAccessible::uniqueId(P);
  Doc->DeleteComponents({Doc->GetComponent("Planner1")});
  EXPECT_EQ(QAccessible::accessibleInterface(Id), nullptr);
  EXPECT_EQ(Item("Planner1"), nullptr);
  // The example form has five items, the form and four components, so four remain.
  EXPECT_EQ(Iface()->childCount(), 4);
}

}  // namespace
