/*
 * Presents the design surface to Qt's accessibility framework as a list with one item for each
 * component the layout shows. Qt asks the factory for the surface's interface, and that interface
 * answers through TSurfaceAccessibility, which turns list indexes into components and back using
 * the current layout and makes items on demand. In the other direction, a new layout or selection
 * is compared with what was last told, and the differences go out as accessibility events. Items
 * hold a reference to TSurfaceAccessibility and a bare component address, so LayoutChanged has to
 * run whenever components leave the layout.
 */
#include "ide/surface/SurfaceAccessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <algorithm>

#include "ide/surface/DesignSurface.h"
#include "rtl/Placeholder.h"
#include "vcl/QtEntry.h"

namespace {

QString Q(const String& S) { return QString::fromStdString(S); }

// One component on the surface. It holds no more than the component's
// address: everything it tells is read from the surface when asked, and the
// surface removes it before the component can go.
class TSurfaceItemAccessible : public QAccessibleInterface {
  // Gives tr() to a class that is no QObject and files its strings under the surface's translation
  // context.
  Q_DECLARE_TR_FUNCTIONS(TDesignSurface)

 public:
  TSurfaceItemAccessible(TSurfaceAccessibility& Owner, TComponent* Component)
      : FOwner(Owner), FComponent(Component) {}

  bool isValid() const override { return FOwner.IndexOf(FComponent) >= 0; }
  // No QObject stands behind an item, which is why Tell sends its events from the surface with a
  // child index.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FOwner.Surface().window()->windowHandle(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(&FOwner.Surface());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::ListItem; }

  QString text(QAccessible::Text T) const override {
    return GuardQtEntry(QString(), [&] { return Text(T); });
  }

  QRect rect() const override {
    return GuardQtEntry(QRect(), [&] { return Bounds(); });
  }

  QAccessible::State state() const override {
    QAccessible::State S;
    S.selectable = true;
    S.focusable = true;
    S.selected = FOwner.IsSelected(FComponent);
    // At most one item has the focus: with several components selected, it is the first in
    // selection order that the surface shows, and only while the surface itself has the keyboard.
    S.focused = FOwner.Surface().hasFocus() && FOwner.Current() == FComponent;
    S.invisible = !FOwner.Surface().isVisible();
    return S;
  }

  TComponent* Component() const { return FComponent; }

 private:
  QString Text(QAccessible::Text T) const {
    if (T == QAccessible::Name) return SurfaceLabel(FComponent);
    if (T != QAccessible::Description) return QString();
    const TSurfaceLayout& L = FOwner.Surface().Layout();
    QString What;
    if (FComponent == L.Root())
      What = L.HasPage() ? tr("The form: its page and title bar.") : tr("The data module.");
    else if (IsControl())
      What = tr("A control on the page.");
    else
      What = tr("A component without a place on the page, in the tray.");
    // The sentence is added to whichever description was chosen above, so a placeholder is still
    // told as a control or a tray component first.
    if (dynamic_cast<const TPlaceholder*>(FComponent))
      What += QLatin1Char(' ') + tr("The designer has no code for its class; the properties "
                                    "its file states are kept as they are.");
    return What;
  }

  QRect Bounds() const {
    const TDesignSurface& S = FOwner.Surface();
    const TSurfaceLayout& L = S.Layout();
    QRect R;
    if (FComponent == L.Root())
      R = L.HasPage() ? S.ToScreen(L.TitleRect()).united(S.ToScreen(L.PageRect())) : S.rect();
    else if (IsControl())
      R = S.ToScreen(L.ShownRect(FComponent));
    else
      R = S.ToScreen(L.IconCell(FComponent));
    // ToScreen yields widget coordinates despite its name, while accessibility wants the
    // desktop's; only the corner is mapped, as the size stays the same.
    return QRect(S.mapToGlobal(R.topLeft()), R.size());
  }

  // The controls come after the form, before the tray.
  bool IsControl() const {
    // With 3 controls and 2 icons, index 0 is the form, 1 to 3 are controls, and 4 and 5 are in
    // the tray; a component that is not shown gives -1 and is no control either.
    const int I = FOwner.IndexOf(FComponent);
    return I >= 1 && I <= static_cast<int>(FOwner.Surface().Layout().Controls().size());
  }

  TSurfaceAccessibility& FOwner;
  TComponent* FComponent;
};

// The surface itself: a list of its components. The surface makes its
// accessibility before anything can ask for this interface, and it goes
// before the widget does, so that a question asked while the widget is being
// destroyed finds no items rather than a surface that is gone.
class TSurfaceAccessible : public QAccessibleWidget {
  Q_DECLARE_TR_FUNCTIONS(TDesignSurface)

 public:
  explicit TSurfaceAccessible(TDesignSurface* Surface)
      : QAccessibleWidget(Surface, QAccessible::List), FOwner(Surface->Accessibility()) {}

  QString text(QAccessible::Text T) const override {
    // A name or description set on the widget itself comes first; the texts below only fill in for
    // an empty one.
    QString Text = QAccessibleWidget::text(T);
    if (!Text.isEmpty()) return Text;
    if (T == QAccessible::Name) return tr("Design surface");
    if (T == QAccessible::Description)
      return tr(
          "The form as it will look, with a list item for each of its components. "
          "Ctrl+arrow keys move the selected controls, Shift+arrow keys resize them, "
          "Delete removes the selection.");
    return Text;
  }
  int childCount() const override { return FOwner ? FOwner->ChildCount() : 0; }
  QAccessibleInterface* child(int Index) const override {
    // An index out of range becomes a null component, for which Child returns null in turn.
    return FOwner ? FOwner->Child(FOwner->ChildComponent(Index)) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    const auto* Item = dynamic_cast<const TSurfaceItemAccessible*>(Child);
    return FOwner && Item ? FOwner->IndexOf(Item->Component()) : -1;
  }
  QAccessibleInterface* childAt(int X, int Y) const override {
    // X and Y are desktop coordinates: they are mapped to the widget, then through zoom to the
    // layout, whose hit test names the component.
    if (!FOwner) return nullptr;
    const TDesignSurface& S = FOwner->Surface();
    const QPoint P = S.mapFromGlobal(QPoint(X, Y));
    if (!S.rect().contains(P)) return nullptr;
    return FOwner->Child(S.Layout().HitTest(S.ToLayout(P)));
  }
  QAccessibleInterface* focusChild() const override {
    if (FOwner && FOwner->Surface().hasFocus())
      if (QAccessibleInterface* Item = FOwner->Child(FOwner->Current())) return Item;
    return QAccessibleWidget::focusChild();
  }

 private:
  // Turns null by itself when the TSurfaceAccessibility is destroyed, and the methods above test
  // it before use.
  QPointer<TSurfaceAccessibility> FOwner;
};

// Qt offers objects of other classes here too, and null lets it go on to other factories. The
// surface declares no Q_OBJECT, so the class name passed would not tell it from a plain widget;
// the cast does.
QAccessibleInterface* SurfaceInterfaceFactory(const QString&, QObject* Object) {
  if (auto* Surface = dynamic_cast<TDesignSurface*>(Object)) return new TSurfaceAccessible(Surface);
  return nullptr;
}

}  // namespace

QString SurfaceLabel(const TComponent* C) {
  // Both arguments go into one arg call, so a "%2" inside a component's name would not be taken
  // for a place marker.
  if (auto* P = dynamic_cast<const TPlaceholder*>(C))
    return TSurfaceItemAccessible::tr("%1: %2 (not loaded)")
        .arg(Q(C->GetName()), Q(P->FormClassName()));
  return QStringLiteral("%1: %2").arg(Q(C->GetName()), Q(C->ClassName()));
}

TSurfaceAccessibility::TSurfaceAccessibility(TDesignSurface& Surface) : FSurface(Surface) {
  // A static initializer runs once per process, so the factory is installed once however many
  // surfaces are made.
  static const bool Installed = (QAccessible::installFactory(SurfaceInterfaceFactory), true);
  (void)Installed;
  FSurface.installEventFilter(this);
}

TSurfaceAccessibility::~TSurfaceAccessibility() {
  // The items refer to this object, so they must leave Qt's cache before it goes; deleting by id
  // also deletes the interface.
  for (const auto& [Component, Id] : FIds) QAccessible::deleteAccessibleInterface(Id);
}

int TSurfaceAccessibility::ChildCount() const {
  const TSurfaceLayout& L = FSurface.Layout();
  if (!L.Root()) return 0;
  return 1 + static_cast<int>(L.Controls().size() + L.Icons().size());
}

TComponent* TSurfaceAccessibility::ChildComponent(int Index) const {
  const TSurfaceLayout& L = FSurface.Layout();
  // This check also keeps the lookup in the icons below within bounds.
  if (Index < 0 || Index >= ChildCount()) return nullptr;
  if (Index == 0) return L.Root();
  // With 3 controls and 2 icons, Index 5 gives I = 4, past the controls, so Icons()[4 - 3], the
  // second icon. IndexOf does the reverse: 1 + 3 + 1 = 5.
  const size_t I = static_cast<size_t>(Index - 1);
  return I < L.Controls().size() ? L.Controls()[I] : L.Icons()[I - L.Controls().size()];
}

// The layout knows where each stands, so the items need no index of their own.
int TSurfaceAccessibility::IndexOf(const TComponent* Component) const {
  const TSurfaceLayout& L = FSurface.Layout();
  if (!L.Root() || !Component) return -1;
  if (Component == L.Root()) return 0;
  if (const int I = L.ControlIndex(Component); I >= 0) return 1 + I;
  if (const int I = L.IconIndex(Component); I >= 0)
    return 1 + static_cast<int>(L.Controls().size()) + I;
  return -1;
}

QAccessibleInterface* TSurfaceAccessibility::Child(TComponent* Component) {
  if (!Component || IndexOf(Component) < 0) return nullptr;
  const auto Found = FIds.find(Component);
  if (Found != FIds.end()) return QAccessible::accessibleInterface(Found->second);
  auto* Item = new TSurfaceItemAccessible(*this, Component);
  // Registering hands the item to Qt's cache, which owns it from here on; only the id is kept, for
  // finding and deleting it later.
  FIds.emplace(Component, QAccessible::registerAccessibleInterface(Item));
  return Item;
}

TComponent* TSurfaceAccessibility::Current() const {
  const TFormDocument* Doc = FSurface.Document();
  if (!Doc) return nullptr;
  // Selected objects that are not components, or that the layout does not show, are passed over.
  for (TPersistent* P : Doc->Selection())
    if (auto* C = dynamic_cast<TComponent*>(P); C && FSurface.Layout().Shows(C)) return C;
  return nullptr;
}

bool TSurfaceAccessibility::IsSelected(const TComponent* Component) const {
  const TFormDocument* Doc = FSurface.Document();
  if (!Doc) return false;
  const auto& S = Doc->Selection();
  return std::find(S.begin(), S.end(), Component) != S.end();
}

std::vector<const TComponent*> TSurfaceAccessibility::SelectedChildren() const {
  std::vector<const TComponent*> Selected;
  if (const TFormDocument* Doc = FSurface.Document())
    for (TPersistent* P : Doc->Selection())
      if (auto* C = dynamic_cast<const TComponent*>(P); C && FSurface.Layout().Shows(C))
        Selected.push_back(C);
  return Selected;
}

void TSurfaceAccessibility::LayoutChanged() {
  const TSurfaceLayout& L = FSurface.Layout();
  // The cache holds the items of components that may be gone by now; they
  // are deleted by id, without asking them anything.
  for (auto It = FIds.begin(); It != FIds.end();) {
    if (L.Shows(It->first)) {
      ++It;
      continue;
    }
    QAccessible::deleteAccessibleInterface(It->second);
    It = FIds.erase(It);
  }
  // What was told of components the surface no longer shows is void.
  std::erase_if(FToldSelected, [&L](const TComponent* C) { return !L.Shows(C); });
  // Forgetting vanished components before SelectionChanged runs matters: they would otherwise
  // count as removed and be told with index -1, which in an accessibility event means the surface
  // itself.
  if (!L.Shows(FToldFocus)) FToldFocus = nullptr;
  // The new order is told before the selection, whose events carry indexes into the new list.
  if (QAccessible::isActive()) {
    QAccessibleEvent Reorder(&FSurface, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&Reorder);
  }
  SelectionChanged();
}

void TSurfaceAccessibility::SelectionChanged() {
  std::vector<const TComponent*> Now = SelectedChildren();
  if (QAccessible::isActive()) {
    auto In = [](const std::vector<const TComponent*>& V, const TComponent* C) {
      return std::find(V.begin(), V.end(), C) != V.end();
    };
    std::vector<const TComponent*> Added, Removed;
    for (const TComponent* C : Now)
      if (!In(FToldSelected, C)) Added.push_back(C);
    for (const TComponent* C : FToldSelected)
      if (!In(Now, C)) Removed.push_back(C);
    // Going from A to B sends one Selection for B, and from A and B to A one Selection for A;
    // going from A to A and B sends SelectionAdd for B. An unchanged selection sends nothing.
    if (Now.size() == 1 && (!Added.empty() || !Removed.empty())) {
      // One item selected in place of the others.
      Tell(QAccessible::Selection, Now.front());
    } else {
      for (const TComponent* C : Removed) Tell(QAccessible::SelectionRemove, C);
      for (const TComponent* C : Added) Tell(QAccessible::SelectionAdd, C);
    }
  }
  // Kept even when no assistive technology is listening, so that later comparisons start from the
  // true selection.
  FToldSelected = std::move(Now);
  if (FSurface.hasFocus()) TellFocus();
}

void TSurfaceAccessibility::Tell(QAccessible::Event Type, const TComponent* Component) {
  QAccessibleEvent Event(&FSurface, Type);
  Event.setChild(IndexOf(Component));
  QAccessible::updateAccessibility(&Event);
}

void TSurfaceAccessibility::TellFocus() {
  const TComponent* Focus = Current();
  // Selection changes that leave the current component the same do not tell the focus again.
  if (Focus == FToldFocus) return;
  FToldFocus = Focus;
  if (Focus && QAccessible::isActive()) Tell(QAccessible::Focus, Focus);
}

bool TSurfaceAccessibility::eventFilter(QObject*, QEvent* Event) {
  if (Event->type() == QEvent::FocusIn)
    GuardQtEntry([this] {
      // Told again each time the keyboard comes back.
      FToldFocus = nullptr;
      TellFocus();
    });
  // The event is only watched; false lets the surface handle it as usual.
  return false;
}
