/*
 * Shows a form document at a zoom and turns mouse and keys into edits of it. FLayout knows where
 * components stand in form pixels; ToScreen and ToLayout convert between those and screen pixels.
 * Press settles the kind of drag in FDrag, Drag works out an outline without changing the
 * document, and Release hands the result to the document. After a change Refresh lays out
 * everything anew, while DocumentChanged first tries to replace just the parts concerned. An
 * outline is damaged before and after it changes, so that its old and new places are both drawn
 * again.
 */
#include "ide/surface/DesignSurface.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ide/document/ComponentBounds.h"
#include "ide/surface/SurfacePaint.h"
#include "vcl/QtEntry.h"

namespace {

// Has to stay in ascending order: NextZoom takes the first larger step from the front or the first
// smaller one from the back.
constexpr int ZoomSteps[] = {25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

// Both corner pixels belong to the rectangle, hence the + 1 on the right and bottom. A press at
// (5, 5) alone gives (5, 5, 6, 6), one pixel each way, which Release takes for a click and not a
// band.
TRect Normalized(TPoint A, TPoint B) {
  return Rect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X) + 1,
              std::max(A.Y, B.Y) + 1);
}

TRect Offset(const TRect& R, TPoint By) {
  return Rect(R.Left + By.X, R.Top + By.Y, R.Right + By.X, R.Bottom + By.Y);
}

// What a drag outline covers on the screen: its dashed frame, one pixel
// wide, along the rectangle's edges.
QRect OutlineArea(const QRect& R) { return R.adjusted(-2, -2, 2, 2); }

// One side is widened before the product, so a large area does not overflow an int.
qint64 AreaOf(const QRect& R) { return qint64(R.width()) * R.height(); }

// The parts of Region drawn one at a time: rectangles close together (a
// control's handles, where it was and where it is) go into one, so that
// what stands under them is drawn once rather than once for each.
std::vector<QRect> PaintParts(const QRegion& Region) {
  constexpr qint64 Slack = 4096;
  constexpr int MaxRects = 64;
  // The merging below compares parts pair by pair, so a region in many pieces is drawn as one
  // rectangle instead.
  if (Region.rectCount() > MaxRects) return {Region.boundingRect()};
  std::vector<QRect> Parts;
  std::vector<qint64> Areas;  // of the region within each part
  for (const QRect& R : Region) {
    Parts.push_back(R);
    Areas.push_back(AreaOf(R));
    // A part that grew may now take in others.
    for (bool Merged = true; Merged;) {
      Merged = false;
      for (size_t I = 0; I + 1 < Parts.size() && !Merged; ++I) {
        const QRect U = Parts[I].united(Parts.back());
        // Two parts join when the rectangle around both is at most twice their own area plus the
        // slack. Two squares of 100 by 100 whose left edges are 300 apart need 40000 against a
        // limit of 44096 and join; at 400 apart they need 50000 and stay separate.
        if (AreaOf(U) > 2 * (Areas[I] + Areas.back()) + Slack) continue;
        Parts[I] = U;
        Areas[I] += Areas.back();
        Parts.pop_back();
        Areas.pop_back();
        // The grown part moves to the back, since the loop compares the last part with the others
        // and nothing else.
        std::swap(Parts[I], Parts.back());
        std::swap(Areas[I], Areas.back());
        Merged = true;
      }
    }
  }
  return Parts;
}

}  // namespace

TDesignSurface::TDesignSurface(QWidget* Parent)
    : QWidget(Parent), FLayout(std::make_unique<TSurfaceLayout>(nullptr)) {
  FAccessibility = std::make_unique<TSurfaceAccessibility>(*this);
  setObjectName(QStringLiteral("DesignSurface"));
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background first, so paintEvent has to fill every pixel of the region
  // it is given.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The cursor tells what a press would do where the pointer rests.
  setMouseTracking(true);
  Resize();
}

TDesignSurface::~TDesignSurface() = default;

QSize TDesignSurface::sizeHint() const {
  const QSize S = FLayout->Size();
  return QSize(ZoomedCoordinate(S.width(), FZoom), ZoomedCoordinate(S.height(), FZoom));
}

// The fixed size is what a scroll area around the surface goes by, so this must follow each change
// of layout or zoom.
void TDesignSurface::Resize() { setFixedSize(sizeHint()); }

QRect TDesignSurface::ToScreen(const TRect& R) const {
  const TRect Z = ZoomedRect(R, FZoom);
  return QRect(Z.Left, Z.Top, Z.Width(), Z.Height());
}

TPoint TDesignSurface::ToLayout(QPointF P) const {
  return Point(UnzoomedCoordinate(P.x(), FZoom), UnzoomedCoordinate(P.y(), FZoom));
}

void TDesignSurface::SetDocument(TFormDocument* Doc) {
  FDocument = Doc;
  Refresh();
}

void TDesignSurface::Refresh() {
  // The components may have changed under a drag; it ends here.
  EndDrag();
  ++FDraws;
  TComponent* Root = FDocument ? FDocument->GetRoot() : nullptr;
  // Built first without pages to show, because PagesToShow asks this layout which selected
  // components lie on a page behind another.
  FLayout = std::make_unique<TSurfaceLayout>(Root);
  // A component selected on a page behind another shows with its page in
  // front, as the file stands: the page control's active page is not changed.
  if (std::unordered_set<const TComponent*> Pages = PagesToShow(); !Pages.empty())
    FLayout = std::make_unique<TSurfaceLayout>(Root, Pages);
  Resize();
  // Needs the new layout, from which it takes the places of handles and icon frames.
  FollowSelection();
  update();
  FAccessibility->LayoutChanged();
}

// Does as little as the update allows. A changed root, a new order or another page to show leads
// to Refresh; other changes of content lay out the components concerned and damage their
// rectangles; a change of selection alone redraws handles and frames.
void TDesignSurface::DocumentChanged(const TFormUpdate& Update) {
  const bool Members = Update.Has(fuComponents);
  const bool Content = Update.Has(fuProperties) || Update.Has(fuBounds) || Members;
  TComponent* Root = FDocument ? FDocument->GetRoot() : nullptr;
  // Components renamed or stored in another order (what is drawn over what)
  // are laid out anew; those that came or went alone are taken in.
  const bool Rearranged =
      Members && (Update.Rearranged || (Update.Came.empty() && Update.Went.empty()));
  if (Content && (!Root || Update.Touches(Root) || Rearranged)) return Refresh();
  // A selection on a page behind another brings that page to the front.
  const auto PagesMove = [&] {
    return Update.Has(fuSelection) && PagesToShow() != FLayout->ShownPages();
  };
  // When components came or went this question waits until Take has brought the layout up to date,
  // since the selection may hold some the layout does not know yet.
  if (!Members && PagesMove()) return Refresh();
  if (Content) {
    std::vector<TComponent*> Changed;
    for (TPersistent* Object : Update.Objects)
      if (auto* C = dynamic_cast<TComponent*>(Object)) Changed.push_back(C);
    // What a component shows of another (a planner's items from its data
    // set) changes with it.
    Changed.insert(Changed.end(), Update.DataDropped.begin(), Update.DataDropped.end());
    // The components may have changed under a drag; it ends here.
    DamageOutlines();
    EndDrag();
    std::vector<TRect> Damaged;
    // Take and Replace answer false when they could not fit the change into the present layout;
    // Refresh then starts over from the root.
    if (Members && (!FLayout->Take(Update.Came, Update.Went, Damaged) || PagesMove()))
      return Refresh();
    if (!FLayout->Replace(Changed, Damaged)) return Refresh();
    ++FDraws;
    for (const TRect& R : Damaged) Damage(R);
    FollowSelection();
    if (Members) FAccessibility->LayoutChanged();
    if (Update.Has(fuSelection)) FAccessibility->SelectionChanged();
  } else if (Update.Has(fuSelection)) {
    ++FDraws;
    FollowSelection();
    FAccessibility->SelectionChanged();
  }
}

std::unordered_set<const TComponent*> TDesignSurface::PagesToShow() const {
  if (!FDocument) return {};
  return FLayout->PagesBehind(FDocument->SelectedComponents());
}

void TDesignSurface::Damage(const TRect& R) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  // Whole screen pixels around every device pixel the form pixels reach.
  Repaint(ToScreen(R).adjusted(-1, -1, 1, 1));
}

void TDesignSurface::Repaint(const QRect& Area) {
  // What is scrolled out of view gets its own paint event when it appears, so asking for it now
  // would be wasted work.
  if (const QRect Shown = Area & visibleRegion().boundingRect(); !Shown.isEmpty()) update(Shown);
}

void TDesignSurface::FollowSelection() {
  // Run once before the lists are rebuilt and once after, for the marks that go and those that
  // come. Handles are kept in screen pixels and go straight to Repaint; icon cells are in form
  // pixels and go through Damage.
  const auto DamageDrawn = [this] {
    for (const TRect& H : FHandles)
      Repaint(QRect(H.Left, H.Top, H.Width(), H.Height()).adjusted(-1, -1, 1, 1));
    for (const TComponent* C : FFramed) Damage(FLayout->IconCell(C));
  };
  DamageDrawn();
  FSelected.clear();
  FHandles.clear();
  FFramed.clear();
  if (!FDocument) return;
  for (TPersistent* P : FDocument->Selection()) FSelected.insert(P);
  for (TComponent* C : SelectedControls()) {
    // HandleAt works out the handles in the same way. The two have to change together, or a handle
    // is drawn in one place and grabbed in another.
    const TRect R = ZoomedRect(FLayout->ControlRect(C), FZoom);
    for (int H = hTopLeft; H <= hLeft; ++H) FHandles.push_back(HandleRect(R, THandle(H)));
  }
  for (TComponent* C : FDocument->SelectedComponents())
    if (FLayout->IconCell(C).Width() > 0) FFramed.push_back(C);
  DamageDrawn();
}

void TDesignSurface::SetZoom(int Percent) {
  // The form's point amid what the pane shows stays there.
  const QAbstractScrollArea* Pane = ShowingPane();
  ZoomAbout(Percent, Pane ? mapFrom(Pane->viewport(), QRectF(Pane->viewport()->rect()).center())
                          : QPointF());
}

// A scroll area keeps its widget inside a viewport, so the pane is the parent's parent. Null when
// the surface stands anywhere else.
QAbstractScrollArea* TDesignSurface::ShowingPane() const {
  return parentWidget() ? qobject_cast<QAbstractScrollArea*>(parentWidget()->parentWidget())
                        : nullptr;
}

// At is a point in the surface's own pixels, and the form's point there is the one that keeps its
// place.
void TDesignSurface::ZoomAbout(int Percent, QPointF At) {
  Percent = std::clamp(Percent, SurfaceMinZoom, SurfaceMaxZoom);
  if (Percent == FZoom) return;
  // Uses the old zoom, so it has to come before FZoom is set.
  const QPointF Form = At * (100.0 / FZoom);
  // Taken before the surface shrinks, which may pull the bars back.
  QAbstractScrollArea* Pane = ShowingPane();
  const QPoint Scrolled =
      Pane ? QPoint(Pane->horizontalScrollBar()->value(), Pane->verticalScrollBar()->value())
           : QPoint();
  FZoom = Percent;
  // The press point is kept in screen pixels of the old zoom, so a drag cannot go on across the
  // change.
  EndDrag();
  Resize();
  FollowSelection();
  update();
  // As far as the scroll bars of the pane showing the surface reach.
  if (!Pane) return;
  // How far the point would drift. Going from 100 to 150 percent about (200, 100), the point lands
  // at (300, 150), so the bars move on by (100, 50) from where they stood.
  const QPointF Moved = Form * (FZoom / 100.0) - At;
  Pane->horizontalScrollBar()->setValue(Scrolled.x() + qRound(Moved.x()));
  Pane->verticalScrollBar()->setValue(Scrolled.y() + qRound(Moved.y()));
}

// The present zoom need not be one of the steps: from 110, in gives 125 and out gives 100. Past
// the last step it answers the zoom itself, which ZoomAbout takes as no change.
int TDesignSurface::NextZoom(bool In) const {
  if (In) {
    for (int Step : ZoomSteps)
      if (Step > FZoom) return Step;
  } else {
    for (auto It = std::rbegin(ZoomSteps); It != std::rend(ZoomSteps); ++It)
      if (*It < FZoom) return *It;
  }
  return FZoom;
}

void TDesignSurface::ZoomIn() { SetZoom(NextZoom(true)); }

void TDesignSurface::ZoomOut() { SetZoom(NextZoom(false)); }

void TDesignSurface::SetGridSize(int Pixels) {
  // The lower bound keeps the grid from being zero, as Nudge uses it as its step and PlacedBounds
  // as the least size.
  Pixels = std::clamp(Pixels, 1, 128);
  if (Pixels == FGrid) return;
  FGrid = Pixels;
  update();
}

void TDesignSurface::SetSnapToGrid(bool Snap) { FSnap = Snap; }

void TDesignSurface::SetPlacementClass(TClass Class) {
  FPlacement = Class;
  setCursor(Class ? Qt::CrossCursor : Qt::ArrowCursor);
}

// FPlacement is null when this returns, so a caller that still needs the class copies it first, as
// Release does.
void TDesignSurface::EndPlacement() {
  SetPlacementClass(nullptr);
  if (OnPlacementDone) OnPlacementDone();
}

std::vector<TComponent*> TDesignSurface::SelectedControls() const {
  std::vector<TComponent*> Result;
  if (!FDocument) return Result;
  for (TComponent* C : FDocument->SelectedComponents())
    if (FLayout->IsControl(C)) Result.push_back(C);
  return Result;
}

// Counts the controls drawn in a variable of its own, so that taking a picture leaves the figures
// in FPainted as they were.
QImage TDesignSurface::Picture(const QRect& Area) const {
  int Drawn = 0;
  const TSurfaceFrame Frame{*FLayout, FSelected, FHandles, FZoom, FGrid};
  return PaintSurface(Frame, Area, 1.0, Drawn).Image;
}

void TDesignSurface::paintEvent(QPaintEvent* Event) {
  GuardQtEntry([&] {
    QPainter P(this);
    const qreal Ratio = devicePixelRatioF();
    const TSurfaceFrame Frame{*FLayout, FSelected, FHandles, FZoom, FGrid};
    for (const QRect& R : PaintParts(Event->region())) {
      const TSurfaceTile Tile = PaintSurface(Frame, R, Ratio, FPainted.Controls);
      FPainted.Area += AreaOf(R);
      // The tile's origin is in device pixels, while the painter counts in the widget's own, hence
      // the division by the ratio.
      P.drawImage(QPointF(Tile.Origin) / Ratio, Tile.Image);
    }
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Qt::black, 1, Qt::DashLine));
    const auto Outline = [&](const TRect& R) {
      const QRect S = ToScreen(R);
      // A pen one pixel wide draws drawRect one pixel beyond the width and height given; the - 1
      // keeps the frame inside the rectangle.
      P.drawRect(S.x(), S.y(), S.width() - 1, S.height() - 1);
    };
    // Bounds in FPreview are shifted by the control's origin and FPlaced by the page's corner to
    // reach layout coordinates. FBand is in them from the start.
    for (const TBoundsChange& C : FPreview) Outline(Offset(C.Bounds, FLayout->Origin(C.Control)));
    if (FDrag == dgBand) Outline(FBand);
    if (FDrag == dgPlace && FDragging)
      Outline(Offset(FPlaced, Point(FLayout->PageRect().Left, FLayout->PageRect().Top)));
  });
}

// Has to cover the same outlines under the same conditions as paintEvent draws them; one left out
// here would leave traces on the screen.
void TDesignSurface::DamageOutlines() {
  for (const TBoundsChange& C : FPreview)
    Repaint(OutlineArea(ToScreen(Offset(C.Bounds, FLayout->Origin(C.Control)))));
  if (FDrag == dgBand) Repaint(OutlineArea(ToScreen(FBand)));
  if (FDrag == dgPlace && FDragging)
    Repaint(OutlineArea(
        ToScreen(Offset(FPlaced, Point(FLayout->PageRect().Left, FLayout->PageRect().Top)))));
}

void TDesignSurface::wheelEvent(QWheelEvent* E) {
  if (!(E->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(E);
  GuardQtEntry([&] {
    // The form's point under the pointer stays under it.
    const int Delta = E->angleDelta().y();
    // Each event moves one step, however far the wheel turned; a purely sideways turn has no
    // vertical delta and changes nothing.
    if (Delta) ZoomAbout(NextZoom(Delta > 0), E->position());
  });
  E->accept();
}

bool TDesignSurface::event(QEvent* E) {
  if (E->type() != QEvent::ToolTip) return QWidget::event(E);
  // What stands under the pointer, named in full: the tray shortens long
  // names, and a control may be too small to show its own.
  auto* Help = static_cast<QHelpEvent*>(E);
  QString Text;
  QRect Area;
  GuardQtEntry([&] {
    TComponent* Hit = FLayout->HitTest(ToLayout(Help->pos()));
    if (!Hit || !FDocument || Hit == FDocument->GetRoot()) return;
    Text = SurfaceLabel(Hit);
    // The tip goes away once the pointer leaves this area.
    Area = ToScreen(FLayout->IsControl(Hit) ? FLayout->ShownRect(Hit) : FLayout->IconCell(Hit));
  });
  if (Text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(Help->globalPos(), Text, this, Area);
  return true;
}

void TDesignSurface::mousePressEvent(QMouseEvent* E) {
  GuardQtEntry([&] {
    if (E->button() == Qt::LeftButton) Press(E->position(), E->modifiers());
  });
}

void TDesignSurface::mouseMoveEvent(QMouseEvent* E) {
  GuardQtEntry([&] {
    if (E->buttons() & Qt::LeftButton)
      Drag(E->position(), E->modifiers());
    else if (!E->buttons())
      ShowCursorAt(E->position());
  });
}

int TDesignSurface::HandleAt(QPointF At) const {
  const std::vector<TComponent*> Controls = SelectedControls();
  // One control is sized at a time, so with several selected no handle can be grabbed.
  if (Controls.size() != 1) return -1;
  // The handles keep their size on the screen, so they are found there.
  const TRect R = ZoomedRect(FLayout->ControlRect(Controls[0]), FZoom);
  // Rounded down rather than towards zero, so that -0.5 becomes -1 and does not count as pixel 0.
  const TPoint S =
      Point(static_cast<Integer>(std::floor(At.x())), static_cast<Integer>(std::floor(At.y())));
  for (int H = hTopLeft; H <= hLeft; ++H)
    if (HandleRect(R, THandle(H)).Contains(S)) return H;
  return -1;
}

void TDesignSurface::ShowCursorAt(QPointF At) {
  // Each handle shows the way it sizes the control.
  static constexpr Qt::CursorShape Sizing[] = {
      Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
      Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
  // An armed class wins over handles, just as it does in Press. Sizing is indexed by the handle's
  // number, so its entries have to follow the order of THandle.
  const int H = FPlacement ? -1 : HandleAt(At);
  const Qt::CursorShape Shape = FPlacement ? Qt::CrossCursor : H >= 0 ? Sizing[H] : Qt::ArrowCursor;
  if (cursor().shape() != Shape) setCursor(Shape);
}

void TDesignSurface::mouseReleaseEvent(QMouseEvent* E) {
  GuardQtEntry([&] {
    if (E->button() == Qt::LeftButton) Release(E->position(), E->modifiers());
  });
}

// Qt sends this in place of the second press, so Press does not run again, and the release that
// follows finds no drag and does nothing.
void TDesignSurface::mouseDoubleClickEvent(QMouseEvent* E) {
  GuardQtEntry([&] {
    if (!FDocument || E->button() != Qt::LeftButton) return;
    DamageOutlines();
    EndDrag();
    TComponent* Hit = FLayout->HitTest(ToLayout(E->position()));
    if (!Hit || Hit == FDocument->GetRoot()) return;
    FDocument->EditComponent(Hit);
  });
}

void TDesignSurface::keyPressEvent(QKeyEvent* E) {
  bool Used = false;
  GuardQtEntry([&] { Used = Key(E->key(), E->modifiers()); });
  if (!Used) QWidget::keyPressEvent(E);
}

// The rectangle between the press and P, counted from the form's corner, with both ends snapped
// unless Free. With a grid of 8, ends that snap to (16, 24) and (40, 24) give a width of 24 and,
// as the height would be 0, the least height of 8.
TRect TDesignSurface::PlacedBounds(TPoint P, bool Free) const {
  const auto Snap = [&](TPoint A) {
    A = FLayout->ToForm(A);
    if (!Free) A = Point(SnapToGrid(A.X, FGrid), SnapToGrid(A.Y, FGrid));
    // Beside the page still places on it.
    if (FLayout->HasPage()) {
      const TRect Page = FLayout->PageRect();
      A = Point(std::clamp(A.X, 0, Page.Width() - 1), std::clamp(A.Y, 0, Page.Height() - 1));
    }
    return A;
  };
  const TPoint A = Snap(FPressAt), B = Snap(P);
  const Integer Least = Free ? 1 : FGrid;
  const Integer L = std::min(A.X, B.X), T = std::min(A.Y, B.Y);
  return Rect(L, T, L + std::max(Least, std::abs(A.X - B.X)),
              T + std::max(Least, std::abs(A.Y - B.Y)));
}

// Tests in a fixed order: an armed class first, then the handles, then what stands under the
// pointer. A handle lying over another component thus still sizes the selected control.
void TDesignSurface::Press(QPointF At, Qt::KeyboardModifiers Modifiers) {
  if (!FDocument) return;
  setFocus(Qt::MouseFocusReason);
  const TPoint P = ToLayout(At);
  TComponent* Root = FDocument->GetRoot();
  // Kept twice: in form pixels to measure the change of bounds, and in screen pixels to tell a
  // click from a drag at any zoom.
  FPressAt = P;
  FPressScreen = At;
  if (FPlacement) {
    FDrag = dgPlace;
    return;
  }
  // With Shift held the handles are passed over, so that the press adds or removes a component
  // there as well.
  if (!(Modifiers & Qt::ShiftModifier))
    if (const int H = HandleAt(At); H >= 0) {
      TComponent* Control = SelectedControls().front();
      if (TRect Bounds; GetComponentBounds(Control, Bounds)) {
        FDrag = dgResize;
        FHandle = THandle(H);
        FLead = Control;
        FStart = {{Control, Bounds}};
        return;
      }
    }
  TComponent* Hit = FLayout->HitTest(P);
  if (Modifiers & Qt::ShiftModifier) {
    if (Hit && Hit != Root) {
      std::vector<TPersistent*> Next;
      // Shift turns one component on or off. With A and B selected, a press on B leaves A; a
      // further one on A would leave nothing, so the root is selected instead.
      for (TComponent* C : FDocument->SelectedComponents())
        if (C != Hit) Next.push_back(C);
      if (!IsSelected(Hit)) Next.push_back(Hit);
      if (Next.empty()) Next.push_back(Root);
      FDocument->SetSelection(std::move(Next));
      return;
    }
    FDrag = dgBand;
    FBandAdds = true;
    FBand = Normalized(P, P);
    return;
  }
  if (!Hit || Hit == Root) {
    FDocument->SelectComponent(Root);
    // Set after the selection is changed: should that change come back to this surface and lead to
    // Refresh, a drag begun earlier would be ended by it.
    FDrag = dgBand;
    FBandAdds = false;
    FBand = Normalized(P, P);
    return;
  }
  // A press on a component already selected keeps the whole selection, so several controls can be
  // dragged together.
  if (!IsSelected(Hit)) FDocument->SelectComponent(Hit);
  if (FLayout->IsControl(Hit)) {
    FDrag = dgMove;
    FLead = Hit;
    FStart.clear();
    // Reads the selection as it stands after the press. A control whose bounds cannot be had is
    // left out and stays where it is.
    for (TComponent* C : SelectedControls())
      if (TRect Bounds; GetComponentBounds(C, Bounds)) FStart.push_back({C, Bounds});
  }
}

void TDesignSurface::Drag(QPointF At, Qt::KeyboardModifiers Modifiers) {
  if (FDrag == dgNone) return;
  // Shift, or Alt where the window manager leaves it to us, places freely.
  const bool Free = !FSnap || (Modifiers & (Qt::AltModifier | Qt::ShiftModifier));
  const TPoint P = ToLayout(At);
  const Integer DX = P.X - FPressAt.X, DY = P.Y - FPressAt.Y;
  // Covers the outline as last drawn; each branch below calls it again once the new one is known.
  DamageOutlines();
  if (FDrag == dgBand) {
    FBand = Normalized(FPressAt, P);
    DamageOutlines();
    return;
  }
  // A click that wobbles a pixel is still a click, not a move to the grid.
  const QPointF Moved = At - FPressScreen;
  // Measured in screen pixels, both directions added up. Once passed, the drag stays a drag even
  // when the pointer returns to where it began.
  if (!FDragging && std::abs(Moved.x()) + std::abs(Moved.y()) < QApplication::startDragDistance())
    return;
  FDragging = true;
  if (FDrag == dgPlace) {
    FPlaced = PlacedBounds(P, Free);
    DamageOutlines();
    return;
  }
  FPreview.clear();
  if (FDrag == dgMove) {
    const auto Lead = std::find_if(FStart.begin(), FStart.end(),
                                   [&](const TBoundsChange& C) { return C.Control == FLead; });
    Integer MX = DX, MY = DY;
    if (!Free && Lead != FStart.end()) {
      // The control that was pressed goes to the grid and the others take the same shift, so their
      // distances hold. If it stands at 13, is dragged by 10 and 23 snaps to 24, then MX is 11,
      // and another at 30 goes to 41.
      MX = SnapToGrid(Lead->Bounds.Left + DX, FGrid) - Lead->Bounds.Left;
      MY = SnapToGrid(Lead->Bounds.Top + DY, FGrid) - Lead->Bounds.Top;
    }
    for (const TBoundsChange& S : FStart)
      FPreview.push_back({S.Control, Offset(S.Bounds, Point(MX, MY))});
  } else {
    // Starts from the bounds at the press each time and not from the last preview, so snapping
    // errors do not add up.
    TRect R = FStart.front().Bounds;
    auto Edge = [&](Integer V, Integer D) { return Free ? V + D : SnapToGrid(V + D, FGrid); };
    // A corner handle passes two of these four tests and so moves two edges. An edge stops one
    // pixel short of the opposite one: with Right at 50, Left goes no further than 49.
    if (FHandle == hTopLeft || FHandle == hLeft || FHandle == hBottomLeft)
      R.Left = std::min(Edge(R.Left, DX), R.Right - 1);
    if (FHandle == hTopRight || FHandle == hRight || FHandle == hBottomRight)
      R.Right = std::max(Edge(R.Right, DX), R.Left + 1);
    if (FHandle == hTopLeft || FHandle == hTop || FHandle == hTopRight)
      R.Top = std::min(Edge(R.Top, DY), R.Bottom - 1);
    if (FHandle == hBottomLeft || FHandle == hBottom || FHandle == hBottomRight)
      R.Bottom = std::max(Edge(R.Bottom, DY), R.Top + 1);
    FPreview.push_back({FStart.front().Control, R});
  }
  DamageOutlines();
}

void TDesignSurface::Release(QPointF At, Qt::KeyboardModifiers Modifiers) {
  if (FDrag == dgNone || !FDocument) return;
  // Takes in the pointer's last position, which may differ from that of the last move.
  Drag(At, Modifiers);
  DamageOutlines();
  const TDrag Kind = FDrag;
  const bool Dragged = FDragging;
  const std::vector<TBoundsChange> Changes = FPreview;
  const TRect Band = FBand;
  // A click places at the point pressed, at the class's own size.
  const TRect Placed =
      Dragged
          ? FPlaced
          : PlacedBounds(FPressAt, !FSnap || (Modifiers & (Qt::AltModifier | Qt::ShiftModifier)));
  const bool Adds = FBandAdds;
  // Ended before the document is changed, since that may come back here as a DocumentChanged. All
  // that is needed later has been copied above.
  EndDrag();
  if (Kind == dgPlace) {
    // The choice is spent whether or not the placing succeeds.
    const TClass Class = FPlacement;
    EndPlacement();
    if (Dragged)
      FDocument->PlaceComponent(Class, Placed);
    else
      FDocument->PlaceComponent(Class, Point(Placed.Left, Placed.Top));
    return;
  }
  if (Kind == dgBand) {
    std::vector<TPersistent*> Next;
    if (Adds)
      for (TComponent* C : FDocument->SelectedComponents()) Next.push_back(C);
    // Keeps a component that was selected before from being listed twice when the band also covers
    // it.
    std::unordered_set<const TPersistent*> Taken(Next.begin(), Next.end());
    auto Take = [&](TComponent* C) {
      if (Taken.insert(C).second) Next.push_back(C);
    };
    if (Band.Width() > 1 || Band.Height() > 1) {
      for (TComponent* C : FLayout->ControlsIn(Band)) Take(C);
      for (TComponent* C : FLayout->IconsIn(Band)) Take(C);
    }
    if (Next.empty()) {
      // An empty band with Shift leaves the selection alone; without Shift the root is selected.
      if (Adds) return;
      Next.push_back(FDocument->GetRoot());
    }
    FDocument->SetSelection(std::move(Next));
    return;
  }
  // After a press on a control without a drag the list is empty.
  FDocument->SetControlBounds(Changes);
}

// Resets the state but asks for no repaint. DamageOutlines reads these fields, so a caller that
// needs the outline gone from the screen calls it first.
void TDesignSurface::EndDrag() {
  FDrag = dgNone;
  FDragging = false;
  FLead = nullptr;
  FStart.clear();
  FPreview.clear();
  FBand = TRect{};
  FPlaced = TRect{};
}

// Moves by a whole step without snapping: with a grid of 8, a control at 13 goes to 21. Sizing
// keeps the top left corner and at least one pixel. Needs a document, which Key has tested for.
void TDesignSurface::Nudge(int DX, int DY, bool Resize, bool Free) {
  const Integer Step = Free ? 1 : FGrid;
  std::vector<TBoundsChange> Changes;
  for (TComponent* C : SelectedControls()) {
    TRect R;
    if (!GetComponentBounds(C, R)) continue;
    if (Resize) {
      R.Right = std::max(R.Left + 1, R.Right + DX * Step);
      R.Bottom = std::max(R.Top + 1, R.Bottom + DY * Step);
    } else {
      R = Offset(R, Point(DX * Step, DY * Step));
    }
    Changes.push_back({C, R});
  }
  FDocument->SetControlBounds(Changes);
}

// Answers whether the key was used; when it was not, keyPressEvent passes it on. The zoom keys
// come before the test for a document and so work without one.
bool TDesignSurface::Key(int Key, Qt::KeyboardModifiers Modifiers) {
  const bool Ctrl = Modifiers & Qt::ControlModifier;
  const bool Shift = Modifiers & Qt::ShiftModifier;
  const bool Alt = Modifiers & Qt::AltModifier;
  if (Ctrl && !Alt) {
    switch (Key) {
      case Qt::Key_Plus:
      case Qt::Key_Equal:
        ZoomIn();
        return true;
      case Qt::Key_Minus:
        ZoomOut();
        return true;
      case Qt::Key_0:
        SetZoom(100);
        return true;
      default:
        break;
    }
  }
  if (!FDocument) return false;
  int DX = 0, DY = 0;
  switch (Key) {
    case Qt::Key_Left:
      DX = -1;
      break;
    case Qt::Key_Right:
      DX = 1;
      break;
    case Qt::Key_Up:
      DY = -1;
      break;
    case Qt::Key_Down:
      DY = 1;
      break;
    default:
      break;
  }
  if (DX || DY) {
    // Exactly one of the two must be held: Ctrl moves and Shift sizes, with Alt for single pixels.
    // Plain arrows, or both together, are left to others.
    if (Ctrl == Shift) return false;
    Nudge(DX, DY, Shift, Alt);
    return true;
  }
  if (Key == Qt::Key_Escape) {
    // Each Escape undoes the nearest thing: an armed class with its drag, else a drag under way,
    // else the selection, which returns to the root.
    if (FPlacement) {
      DamageOutlines();
      EndDrag();
      EndPlacement();
    } else if (FDrag != dgNone) {
      DamageOutlines();
      EndDrag();
    } else
      FDocument->SelectComponent(FDocument->GetRoot());
    return true;
  }
  return false;
}
