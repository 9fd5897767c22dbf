// The design surface as assistive technology sees it: a list whose items are
// the components it shows, the form first, then the controls on the page,
// then the icons in the tray. Each item is named like the component tree's
// entries ("Planner1: TORXIWWebPlanner"), stands at its bounds on the screen
// and tells whether it is selected and whether it has the keyboard; the
// surface tells of new selections, of its current component when the
// keyboard comes to it, and of components that came or went.
#pragma once

#include <QAccessible>
#include <QObject>
#include <unordered_map>
#include <vector>

class TComponent;
class TDesignSurface;

// A component as the surface names it, like the component tree's entries.
QString SurfaceLabel(const TComponent* C);

// Kept by the surface for as long as it lives: the items' interfaces (the
// accessibility cache holds them under the ids kept here) and what was last
// told about the selection and the keyboard.
class TSurfaceAccessibility : public QObject {
 public:
  explicit TSurfaceAccessibility(TDesignSurface& Surface);
  ~TSurfaceAccessibility() override;

  // The surface was laid out again: the items of components it no longer
  // shows go, and what it shows now is told, with the selection.
  void LayoutChanged();
  // The document's selection changed: the items that joined or left it are
  // told, and the current one when the surface has the keyboard.
  void SelectionChanged();

  // The items, by index, as the surface's interface lists them.
  int ChildCount() const;
  TComponent* ChildComponent(int Index) const;
  // -1 for a component the surface does not show.
  int IndexOf(const TComponent* Component) const;
  // The item of Component (null when the surface does not show it), made
  // on the first request and kept until the component leaves the surface.
  QAccessibleInterface* Child(TComponent* Component);
  // The selected component the keyboard works on: the first of the
  // selection that the surface shows; null for none.
  TComponent* Current() const;
  bool IsSelected(const TComponent* Component) const;
  TDesignSurface& Surface() const { return FSurface; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::vector<const TComponent*> SelectedChildren() const;
  void Tell(QAccessible::Event Type, const TComponent* Component);
  void TellFocus();

  TDesignSurface& FSurface;
  std::unordered_map<const TComponent*, QAccessible::Id> FIds;
  std::vector<const TComponent*> FToldSelected;
  const TComponent* FToldFocus = nullptr;
};
