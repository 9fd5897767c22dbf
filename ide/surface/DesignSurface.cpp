#include "ide/surface/DesignSurface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "ide/document/ComponentBounds.h"
#include "iwcolor/IWForm.h"
#include "rtl/Placeholder.h"
#include "vcl/Controls.h"
#include "vcl/QtEntry.h"

namespace {

constexpr TColor Desk = 0xE0E0E0;
constexpr TColor TitleColor = 0x8B5A2B;  // a steel blue bar
constexpr TColor IconFace = 0xF8F8F8;
constexpr TColor IconBorder = 0x808080;
constexpr TColor Handle = clBlack;
constexpr TColor UnknownFace = 0xF4F0EC;
constexpr TColor UnknownLine = 0x707070;
constexpr TColor UnknownHatch = 0xD8D0C8;

TPoint PointOf(const QMouseEvent* E) {
  const QPoint P = E->position().toPoint();
  return Point(P.x(), P.y());
}

TRect Normalized(TPoint A, TPoint B) {
  return Rect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X) + 1,
              std::max(A.Y, B.Y) + 1);
}

bool Intersects(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// A control of a class the designer has no code for: a pale box at its
// bounds, hatched, with a dashed outline and its name and class.
void DrawUnknownControl(TCanvas& Canvas, const TPlaceholder* C, const TRect& R) {
  Canvas.Brush()->SetStyle(bsSolid);
  Canvas.Brush()->SetColor(UnknownFace);
  Canvas.FillRect(R);
  Canvas.Brush()->SetColor(UnknownHatch);
  for (Integer D = 8; D < R.Width() + R.Height(); D += 8)
    for (Integer I = 0; I < 2; ++I) {
      // One pixel of each diagonal line every other step: a light hatch.
      for (Integer Y = std::max<Integer>(0, D - R.Width()); Y < std::min(D, R.Height()); Y += 2)
        Canvas.FillRect(Rect(R.Left + D - Y - I, R.Top + Y, R.Left + D - Y - I + 1, R.Top + Y + 1));
    }
  Canvas.Brush()->SetColor(UnknownLine);
  constexpr Integer Dash = 4;
  for (Integer X = R.Left; X < R.Right; X += 2 * Dash) {
    const Integer E = std::min(X + Dash, R.Right);
    Canvas.FillRect(Rect(X, R.Top, E, R.Top + 1));
    Canvas.FillRect(Rect(X, R.Bottom - 1, E, R.Bottom));
  }
  for (Integer Y = R.Top; Y < R.Bottom; Y += 2 * Dash) {
    const Integer E = std::min(Y + Dash, R.Bottom);
    Canvas.FillRect(Rect(R.Left, Y, R.Left + 1, E));
    Canvas.FillRect(Rect(R.Right - 1, Y, R.Right, E));
  }
  Canvas.Brush()->SetStyle(bsClear);
  Canvas.Font()->SetColor(clBlack);
  const TRect Inner = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  Canvas.TextRect(Inner, Inner.Left + 3, Inner.Top + 2, C->GetName() + ": " + C->FormClassName());
  Canvas.Brush()->SetStyle(bsSolid);
}

// Two letters that tell icons apart: the class name's first capitals after
// its leading T.
String IconLetters(const TComponent* C) {
  const String& Name = C->ClassName();
  String Letters;
  for (size_t I = 1; I < Name.size() && Letters.size() < 2; ++I)
    if (Name[I] >= 'A' && Name[I] <= 'Z') Letters += Name[I];
  return Letters.empty() ? Name.substr(0, 2) : Letters;
}

}  // namespace

TDesignSurface::TDesignSurface(QWidget* Parent)
    : QWidget(Parent), FLayout(std::make_unique<TSurfaceLayout>(nullptr)) {
  FAccessibility = std::make_unique<TSurfaceAccessibility>(*this);
  setObjectName(QStringLiteral("DesignSurface"));
  setFocusPolicy(Qt::StrongFocus);
  Draw();
}

TDesignSurface::~TDesignSurface() = default;

QSize TDesignSurface::sizeHint() const { return FLayout->Size(); }

void TDesignSurface::SetDocument(TFormDocument* Doc) {
  FDocument = Doc;
  Refresh();
}

void TDesignSurface::Refresh() {
  // The components may have changed under a drag; it ends here.
  EndDrag();
  FLayout = std::make_unique<TSurfaceLayout>(FDocument ? FDocument->GetRoot() : nullptr);
  setFixedSize(FLayout->Size());
  Draw();
  update();
  FAccessibility->LayoutChanged();
}

void TDesignSurface::DocumentChanged(const TFormUpdate& Update) {
  if (Update.Has(fuComponents) || Update.Has(fuProperties) || Update.Has(fuBounds)) {
    Refresh();
  } else if (Update.Has(fuSelection)) {
    Draw();
    update();
    FAccessibility->SelectionChanged();
  }
}

void TDesignSurface::SetPlacementClass(TClass Class) {
  FPlacement = Class;
  setCursor(Class ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TDesignSurface::EndPlacement() {
  SetPlacementClass(nullptr);
  if (OnPlacementDone) OnPlacementDone();
}

bool TDesignSurface::IsSelected(const TPersistent* Object) const {
  if (!FDocument) return false;
  const auto& S = FDocument->Selection();
  return std::find(S.begin(), S.end(), Object) != S.end();
}

std::vector<TComponent*> TDesignSurface::SelectedControls() const {
  std::vector<TComponent*> Result;
  for (TComponent* C : FLayout->Controls())
    if (IsSelected(C)) Result.push_back(C);
  return Result;
}

void TDesignSurface::Draw() {
  ++FDraws;
  const QSize Size = FLayout->Size();
  FImage = QImage(Size, QImage::Format_RGB32);
  FImage.fill(ColorToQRgb(Desk));
  TCanvas Canvas;
  Canvas.SetImage(&FImage);
  if (FLayout->HasPage()) {
    const TRect Title = FLayout->TitleRect();
    Canvas.Brush()->SetColor(TitleColor);
    Canvas.FillRect(Title);
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.Font()->SetColor(clWhite);
    Canvas.TextRect(Title, Title.Left + 6, Title.Top + 3, FLayout->Title());
    Canvas.Brush()->SetStyle(bsSolid);
    const auto* Form = dynamic_cast<const TIWWebForm*>(FLayout->Root());
    Canvas.Brush()->SetColor(Form ? ColorToRGB(Form->GetColor()) : ColorToRGB(clBtnFace));
    Canvas.FillRect(FLayout->PageRect());
    for (const TComponent* C : FLayout->Controls()) {
      // Each control draws inside the page and the controls it stands in
      // only, whatever it asks for.
      const TRect Clip = FLayout->ClipRect(C);
      if (Clip.Width() <= 0 || Clip.Height() <= 0) continue;
      Canvas.SetClipRect(Clip);
      const TRect R = FLayout->ControlRect(C);
      if (const auto* Web = dynamic_cast<const TIWControl*>(C))
        Web->PaintDesign(&Canvas, R);
      else if (const auto* Toolkit = dynamic_cast<const TControl*>(C))
        Toolkit->PaintDesign(&Canvas, R);
      else if (const auto* Unknown = dynamic_cast<const TPlaceholder*>(C))
        DrawUnknownControl(Canvas, Unknown, R);
    }
    Canvas.SetClipRect(TRect{});
  }
  DrawTray(Canvas);
  DrawSelection(Canvas);
}

void TDesignSurface::DrawTray(TCanvas& Canvas) {
  for (const TComponent* C : FLayout->Icons()) {
    const TRect Icon = FLayout->IconRect(C);
    const TRect Cell = FLayout->IconCell(C);
    Canvas.Pen()->SetMode(pmCopy);
    Canvas.Pen()->SetColor(IconBorder);
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(IconFace);
    Canvas.Rectangle(Icon);
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.Font()->SetColor(clBlack);
    const String Letters = IconLetters(C);
    Canvas.TextRect(Icon, Icon.Left + (Icon.Width() - Canvas.TextWidth(Letters)) / 2,
                    Icon.Top + (Icon.Height() - Canvas.TextHeight(Letters)) / 2, Letters);
    const TRect Label = Rect(Cell.Left + 1, Icon.Bottom + 2, Cell.Right - 1, Cell.Bottom);
    const Integer TextW = Canvas.TextWidth(C->GetName());
    Canvas.TextRect(Label, Label.Left + std::max(0, (Label.Width() - TextW) / 2), Label.Top,
                    C->GetName());
    Canvas.Brush()->SetStyle(bsSolid);
  }
}

void TDesignSurface::DrawSelection(TCanvas& Canvas) {
  Canvas.Brush()->SetStyle(bsSolid);
  Canvas.Brush()->SetColor(Handle);
  for (const TComponent* C : SelectedControls()) {
    const TRect R = FLayout->ControlRect(C);
    for (int H = hTopLeft; H <= hLeft; ++H) Canvas.FillRect(HandleRect(R, THandle(H)));
  }
  for (const TComponent* C : FLayout->Icons())
    if (IsSelected(C)) Canvas.FrameRect(FLayout->IconCell(C));
}

void TDesignSurface::paintEvent(QPaintEvent*) {
  GuardQtEntry([&] {
    QPainter P(this);
    P.drawImage(0, 0, FImage);
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Qt::black, 1, Qt::DashLine));
    for (const TBoundsChange& C : FPreview) {
      const TPoint At = FLayout->Origin(C.Control);
      P.drawRect(At.X + C.Bounds.Left, At.Y + C.Bounds.Top, C.Bounds.Width() - 1,
                 C.Bounds.Height() - 1);
    }
    if (FDrag == dgBand) P.drawRect(FBand.Left, FBand.Top, FBand.Width() - 1, FBand.Height() - 1);
  });
}

TComponent* TDesignSurface::ComponentAt(QPoint Pos) const {
  return FLayout->HitTest(Point(Pos.x(), Pos.y()));
}

QRect TDesignSurface::ComponentRect(const TComponent* C) const {
  TRect R = FLayout->ControlRect(C);
  if (R.Width() <= 0 && R.Height() <= 0) R = FLayout->IconCell(C);
  if (R.Width() <= 0 && R.Height() <= 0 && C == FLayout->Root()) R = FLayout->PageRect();
  return QRect(R.Left, R.Top, R.Width(), R.Height());
}

void TDesignSurface::mousePressEvent(QMouseEvent* E) {
  GuardQtEntry([&] {
    if (E->button() == Qt::LeftButton) Press(PointOf(E), E->modifiers());
  });
}

void TDesignSurface::mouseMoveEvent(QMouseEvent* E) {
  GuardQtEntry([&] {
    if (E->buttons() & Qt::LeftButton) Drag(PointOf(E), E->modifiers());
  });
}

void TDesignSurface::mouseReleaseEvent(QMouseEvent* E) {
  GuardQtEntry([&] {
    if (E->button() == Qt::LeftButton) Release(PointOf(E), E->modifiers());
  });
}

void TDesignSurface::mouseDoubleClickEvent(QMouseEvent* E) {
  GuardQtEntry([&] {
    if (!FDocument || E->button() != Qt::LeftButton) return;
    EndDrag();
    TComponent* Hit = FLayout->HitTest(PointOf(E));
    if (!Hit || Hit == FDocument->GetRoot()) return;
    FDocument->EditComponent(Hit);
  });
}

void TDesignSurface::keyPressEvent(QKeyEvent* E) {
  bool Used = false;
  GuardQtEntry([&] { Used = Key(E->key(), E->modifiers()); });
  if (!Used) QWidget::keyPressEvent(E);
}

void TDesignSurface::Press(TPoint P, Qt::KeyboardModifiers Modifiers) {
  if (!FDocument) return;
  setFocus(Qt::MouseFocusReason);
  TComponent* Root = FDocument->GetRoot();
  if (FPlacement) {
    TPoint At = FLayout->ToForm(P);
    if (!(Modifiers & Qt::AltModifier)) At = Point(SnapToGrid(At.X), SnapToGrid(At.Y));
    // A click beside the page still places on it.
    if (FLayout->HasPage()) {
      const TRect Page = FLayout->PageRect();
      At = Point(std::clamp(At.X, 0, Page.Width() - 1), std::clamp(At.Y, 0, Page.Height() - 1));
    }
    // The choice is spent whether or not the placing succeeds.
    const TClass Class = FPlacement;
    EndPlacement();
    FDocument->PlaceComponent(Class, At);
    return;
  }
  FPressAt = P;
  const std::vector<TComponent*> Controls = SelectedControls();
  if (Controls.size() == 1 && !(Modifiers & Qt::ShiftModifier)) {
    const TRect R = FLayout->ControlRect(Controls[0]);
    TRect Bounds;
    for (int H = hTopLeft; H <= hLeft; ++H)
      if (HandleRect(R, THandle(H)).Contains(P) && GetComponentBounds(Controls[0], Bounds)) {
        FDrag = dgResize;
        FHandle = THandle(H);
        FLead = Controls[0];
        FStart = {{Controls[0], Bounds}};
        return;
      }
  }
  TComponent* Hit = FLayout->HitTest(P);
  if (Modifiers & Qt::ShiftModifier) {
    if (Hit && Hit != Root) {
      std::vector<TPersistent*> Next;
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
    FDrag = dgBand;
    FBandAdds = false;
    FBand = Normalized(P, P);
    return;
  }
  if (!IsSelected(Hit)) FDocument->SelectComponent(Hit);
  if (std::find(FLayout->Controls().begin(), FLayout->Controls().end(), Hit) !=
      FLayout->Controls().end()) {
    FDrag = dgMove;
    FLead = Hit;
    FStart.clear();
    for (TComponent* C : SelectedControls())
      if (TRect Bounds; GetComponentBounds(C, Bounds)) FStart.push_back({C, Bounds});
  }
}

void TDesignSurface::Drag(TPoint P, Qt::KeyboardModifiers Modifiers) {
  if (FDrag == dgNone) return;
  const bool Free = Modifiers & Qt::AltModifier;
  const Integer DX = P.X - FPressAt.X, DY = P.Y - FPressAt.Y;
  if (FDrag == dgBand) {
    FBand = Normalized(FPressAt, P);
    update();
    return;
  }
  // A click that wobbles a pixel is still a click, not a move to the grid.
  if (!FDragging && std::abs(DX) + std::abs(DY) < QApplication::startDragDistance()) return;
  FDragging = true;
  FPreview.clear();
  if (FDrag == dgMove) {
    const auto Lead = std::find_if(FStart.begin(), FStart.end(),
                                   [&](const TBoundsChange& C) { return C.Control == FLead; });
    Integer MX = DX, MY = DY;
    if (!Free && Lead != FStart.end()) {
      MX = SnapToGrid(Lead->Bounds.Left + DX) - Lead->Bounds.Left;
      MY = SnapToGrid(Lead->Bounds.Top + DY) - Lead->Bounds.Top;
    }
    for (const TBoundsChange& S : FStart)
      FPreview.push_back({S.Control, Rect(S.Bounds.Left + MX, S.Bounds.Top + MY,
                                          S.Bounds.Right + MX, S.Bounds.Bottom + MY)});
  } else {
    TRect R = FStart.front().Bounds;
    auto Edge = [&](Integer V, Integer D) { return Free ? V + D : SnapToGrid(V + D); };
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
  update();
}

void TDesignSurface::Release(TPoint P, Qt::KeyboardModifiers Modifiers) {
  if (FDrag == dgNone || !FDocument) return;
  Drag(P, Modifiers);
  const TDrag Kind = FDrag;
  const std::vector<TBoundsChange> Changes = FPreview;
  const TRect Band = FBand;
  const bool Adds = FBandAdds;
  EndDrag();
  if (Kind == dgBand) {
    std::vector<TPersistent*> Next;
    if (Adds)
      for (TComponent* C : FDocument->SelectedComponents()) Next.push_back(C);
    auto Take = [&](TComponent* C, const TRect& R) {
      if (Intersects(R, Band) && std::find(Next.begin(), Next.end(), C) == Next.end())
        Next.push_back(C);
    };
    if (Band.Width() > 1 || Band.Height() > 1) {
      for (TComponent* C : FLayout->Controls()) Take(C, FLayout->ControlRect(C));
      for (TComponent* C : FLayout->Icons()) Take(C, FLayout->IconCell(C));
    }
    if (Next.empty()) {
      if (Adds) return;
      Next.push_back(FDocument->GetRoot());
    }
    FDocument->SetSelection(std::move(Next));
    update();
    return;
  }
  FDocument->SetControlBounds(Changes);
  update();
}

void TDesignSurface::EndDrag() {
  FDrag = dgNone;
  FDragging = false;
  FLead = nullptr;
  FStart.clear();
  FPreview.clear();
  FBand = TRect{};
}

void TDesignSurface::Nudge(int DX, int DY, bool Resize, bool Free) {
  const Integer Step = Free ? 1 : SurfaceGrid;
  std::vector<TBoundsChange> Changes;
  for (TComponent* C : SelectedControls()) {
    TRect R;
    if (!GetComponentBounds(C, R)) continue;
    if (Resize) {
      R.Right = std::max(R.Left + 1, R.Right + DX * Step);
      R.Bottom = std::max(R.Top + 1, R.Bottom + DY * Step);
    } else {
      R = Rect(R.Left + DX * Step, R.Top + DY * Step, R.Right + DX * Step, R.Bottom + DY * Step);
    }
    Changes.push_back({C, R});
  }
  FDocument->SetControlBounds(Changes);
}

bool TDesignSurface::Key(int Key, Qt::KeyboardModifiers Modifiers) {
  if (!FDocument) return false;
  const bool Ctrl = Modifiers & Qt::ControlModifier;
  const bool Shift = Modifiers & Qt::ShiftModifier;
  const bool Alt = Modifiers & Qt::AltModifier;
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
    if (Ctrl == Shift) return false;
    Nudge(DX, DY, Shift, Alt);
    return true;
  }
  if (Key == Qt::Key_Escape) {
    if (FPlacement)
      EndPlacement();
    else if (FDrag != dgNone) {
      EndDrag();
      update();
    } else
      FDocument->SelectComponent(FDocument->GetRoot());
    return true;
  }
  return false;
}
