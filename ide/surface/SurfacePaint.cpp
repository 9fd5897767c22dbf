#include "ide/surface/SurfacePaint.h"

#include <algorithm>
#include <cmath>

#include "iwcolor/IWForm.h"
#include "rtl/Placeholder.h"
#include "vcl/Controls.h"

namespace {

constexpr TColor Desk = 0xE0E0E0;
constexpr TColor TitleColor = 0x8B5A2B;  // a steel blue bar
constexpr TColor IconFace = 0xF8F8F8;
constexpr TColor IconBorder = 0x808080;
constexpr TColor Handle = clBlack;
constexpr TColor UnknownFace = 0xF4F0EC;
constexpr TColor UnknownLine = 0x707070;
constexpr TColor UnknownHatch = 0xD8D0C8;
// Dots closer than this many device pixels would make the page a grey
// haze; the grid is then left out.
constexpr double MinDotSpacing = 4;

// Text shortened at its end, with an ellipsis, to fit Width.
String Fitted(const TCanvas& Canvas, const String& Text, Integer Width) {
  if (Canvas.TextWidth(Text) <= Width) return Text;
  const String Ellipsis = "\xE2\x80\xA6";
  String Cut = Text;
  while (!Cut.empty() && Canvas.TextWidth(Cut + Ellipsis) > Width) {
    // A whole character at a time.
    while (!Cut.empty() && (static_cast<unsigned char>(Cut.back()) & 0xC0) == 0x80) Cut.pop_back();
    if (!Cut.empty()) Cut.pop_back();
  }
  return Cut + Ellipsis;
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
  Canvas.TextRect(Inner, Inner.Left + 3, Inner.Top + 2,
                  Fitted(Canvas, C->GetName() + ": " + C->FormClassName(), Inner.Width() - 6));
  Canvas.Brush()->SetStyle(bsSolid);
}

TRect Shifted(const TRect& R, TPoint By) {
  return Rect(R.Left - By.X, R.Top - By.Y, R.Right - By.X, R.Bottom - By.Y);
}

bool IsEmpty(const TRect& R) { return R.Width() <= 0 || R.Height() <= 0; }

void DrawIcon(TCanvas& Canvas, const TComponent* C, const TRect& Icon, const TRect& Cell) {
  Canvas.Pen()->SetMode(pmCopy);
  Canvas.Pen()->SetColor(IconBorder);
  Canvas.Brush()->SetStyle(bsSolid);
  Canvas.Brush()->SetColor(IconFace);
  Canvas.Rectangle(Icon);
  Canvas.Brush()->SetStyle(bsClear);
  Canvas.Font()->SetColor(clBlack);
  // A component of a class the designer lacks goes by the class its form names.
  const auto* Unknown = dynamic_cast<const TPlaceholder*>(C);
  const String Letters = ClassInitials(Unknown ? Unknown->FormClassName() : C->ClassName());
  Canvas.TextRect(Icon, Icon.Left + (Icon.Width() - Canvas.TextWidth(Letters)) / 2,
                  Icon.Top + (Icon.Height() - Canvas.TextHeight(Letters)) / 2, Letters);
  const TRect Label = Rect(Cell.Left + 1, Icon.Bottom + 2, Cell.Right - 1, Cell.Bottom);
  const String Name = Fitted(Canvas, C->GetName(), Label.Width() - 4);
  const Integer TextW = Canvas.TextWidth(Name);
  Canvas.TextRect(Label, Label.Left + std::max(0, (Label.Width() - TextW) / 2), Label.Top, Name);
  Canvas.Brush()->SetStyle(bsSolid);
}

// The form's pixels of Area (form coordinates) into Image, whose top-left
// corner is Area's; Covered gets where controls drew.
void DrawForm(const TSurfaceFrame& F, const TRect& Area, QImage& Image, std::vector<TRect>& Covered,
              int& Drawn) {
  const TSurfaceLayout& L = F.Layout;
  const TPoint O = Point(Area.Left, Area.Top);
  Image.fill(ColorToQRgb(Desk));
  TCanvas Canvas;
  Canvas.SetImage(&Image);
  if (L.HasPage()) {
    const TRect Title = L.TitleRect();
    if (Intersects(Title, Area)) {
      const TRect T = Shifted(Title, O);
      Canvas.Brush()->SetColor(TitleColor);
      Canvas.FillRect(T);
      Canvas.Brush()->SetStyle(bsClear);
      Canvas.Font()->SetColor(clWhite);
      Canvas.TextRect(T, T.Left + 6, T.Top + 3, L.Title());
      Canvas.Brush()->SetStyle(bsSolid);
    }
    const auto* Form = dynamic_cast<const TIWWebForm*>(L.Root());
    Canvas.Brush()->SetColor(Form ? ColorToRGB(Form->GetColor()) : ColorToRGB(clBtnFace));
    if (Intersects(L.PageRect(), Area)) Canvas.FillRect(Shifted(L.PageRect(), O));
    for (const TComponent* C : L.ControlsIn(Area)) {
      // Each control draws inside its own bounds, the page and the
      // controls it stands in only, whatever it asks for.
      const TRect Shown = IntersectionOf(L.ShownRect(C), Area);
      if (IsEmpty(Shown)) continue;
      Canvas.SetClipRect(Shifted(Shown, O));
      const TRect R = Shifted(L.ControlRect(C), O);
      if (const auto* Web = dynamic_cast<const TIWControl*>(C))
        Web->PaintDesign(&Canvas, R);
      else if (const auto* Toolkit = dynamic_cast<const TControl*>(C))
        Toolkit->PaintDesign(&Canvas, R);
      else if (const auto* Unknown = dynamic_cast<const TPlaceholder*>(C))
        DrawUnknownControl(Canvas, Unknown, R);
      Covered.push_back(Shown);
      ++Drawn;
    }
    Canvas.SetClipRect(TRect{});
  }
  for (const TComponent* C : L.IconsIn(Area)) {
    DrawIcon(Canvas, C, Shifted(L.IconRect(C), O), Shifted(L.IconCell(C), O));
    if (F.Selected.count(C)) {
      Canvas.Brush()->SetColor(Handle);
      Canvas.FrameRect(Shifted(L.IconCell(C), O));
    }
  }
}

// A colour for the grid's dots that shows on the page: darker on a light
// page, lighter on a dark one.
QRgb DotColor(const TSurfaceLayout& L) {
  const auto* Form = dynamic_cast<const TIWWebForm*>(L.Root());
  const QRgb Page = ColorToQRgb(Form ? ColorToRGB(Form->GetColor()) : ColorToRGB(clBtnFace));
  const int R = qRed(Page), G = qGreen(Page), B = qBlue(Page);
  if (qGray(Page) >= 96) return qRgb(R * 9 / 16, G * 9 / 16, B * 9 / 16);
  return qRgb(R + (255 - R) * 7 / 16, G + (255 - G) * 7 / 16, B + (255 - B) * 7 / 16);
}

// The form pixels one device pixel covers when the form is drawn smaller,
// with the share of the device pixel each covers.
struct TCover {
  int First;                   // in the form image
  std::vector<double> Shares;  // of First, First + 1, ...
};

// The covers of device pixels D0 up to D1 at Scale device pixels to a form
// pixel, the form image starting at form pixel Origin.
std::vector<TCover> Covers(int D0, int D1, double Scale, Integer Origin) {
  std::vector<TCover> Result;
  for (int D = D0; D < D1; ++D) {
    const double From = D / Scale, To = (D + 1) / Scale;
    TCover C{static_cast<int>(std::floor(From)), {}};
    for (int P = C.First; P < To; ++P)
      C.Shares.push_back((std::min<double>(P + 1, To) - std::max<double>(P, From)) * Scale);
    C.First -= Origin;
    Result.push_back(std::move(C));
  }
  return Result;
}

// Device pixels of a form drawn smaller: each is the average of the form
// pixels it covers, weighed by how much of it each covers, so that a line
// one form pixel wide still shows, only lighter. Each depends on the form
// pixels it covers alone, whatever part is drawn.
void Shrink(const QImage& Form, const std::vector<TCover>& Columns, const std::vector<TCover>& Rows,
            QImage& Device) {
  // Across first: each form row at the device's width, three channels.
  const size_t Width = 3 * Columns.size();
  std::vector<double> Across(Width * static_cast<size_t>(Form.height()));
  for (int Y = 0; Y < Form.height(); ++Y) {
    const auto* From = reinterpret_cast<const QRgb*>(Form.constScanLine(Y));
    double* To = &Across[Width * static_cast<size_t>(Y)];
    for (const TCover& C : Columns) {
      double R = 0, G = 0, B = 0;
      for (size_t I = 0; I < C.Shares.size(); ++I) {
        const QRgb P = From[C.First + static_cast<int>(I)];
        R += qRed(P) * C.Shares[I];
        G += qGreen(P) * C.Shares[I];
        B += qBlue(P) * C.Shares[I];
      }
      *To++ = R;
      *To++ = G;
      *To++ = B;
    }
  }
  const auto Channel = [](double V) { return std::clamp(static_cast<int>(V + 0.5), 0, 255); };
  std::vector<double> Sum(Width);
  for (size_t Y = 0; Y < Rows.size(); ++Y) {
    std::fill(Sum.begin(), Sum.end(), 0.0);
    const TCover& C = Rows[Y];
    for (size_t I = 0; I < C.Shares.size(); ++I) {
      const double* From = &Across[Width * static_cast<size_t>(C.First + static_cast<int>(I))];
      for (size_t K = 0; K < Width; ++K) Sum[K] += From[K] * C.Shares[I];
    }
    auto* To = reinterpret_cast<QRgb*>(Device.scanLine(static_cast<int>(Y)));
    for (size_t X = 0; X < Columns.size(); ++X)
      To[X] = qRgb(Channel(Sum[3 * X]), Channel(Sum[3 * X + 1]), Channel(Sum[3 * X + 2]));
  }
}

}  // namespace

Integer ZoomedCoordinate(Integer V, int Zoom) {
  return static_cast<Integer>(std::floor(V * (Zoom / 100.0) + 0.5));
}

TRect ZoomedRect(const TRect& R, int Zoom) {
  return Rect(ZoomedCoordinate(R.Left, Zoom), ZoomedCoordinate(R.Top, Zoom),
              ZoomedCoordinate(R.Right, Zoom), ZoomedCoordinate(R.Bottom, Zoom));
}

Integer UnzoomedCoordinate(qreal V, int Zoom) {
  return static_cast<Integer>(std::floor(V * 100.0 / Zoom));
}

TSurfaceTile PaintSurface(const TSurfaceFrame& F, const QRect& Area, qreal Ratio, int& Drawn) {
  const double Scale = F.Zoom / 100.0 * Ratio;
  const bool Shrinks = Scale < 1.0;
  // The form pixel under the centre of device pixel D.
  const auto Source = [Scale](int D) { return static_cast<int>(std::floor((D + 0.5) / Scale)); };
  // The form pixels device pixel D starts and ends in, drawn smaller.
  const auto Start = [Scale](int D) { return static_cast<int>(std::floor(D / Scale)); };
  const auto End = [Scale](int D) { return static_cast<int>(std::ceil((D + 1) / Scale)); };
  const int X0 = static_cast<int>(std::floor(Area.left() * Ratio));
  const int Y0 = static_cast<int>(std::floor(Area.top() * Ratio));
  const int X1 = static_cast<int>(std::ceil((Area.left() + Area.width()) * Ratio));
  const int Y1 = static_cast<int>(std::ceil((Area.top() + Area.height()) * Ratio));
  TSurfaceTile Tile{QImage(), QPoint(X0, Y0)};
  if (X1 <= X0 || Y1 <= Y0) return Tile;
  const TRect FormArea = Shrinks
                             ? Rect(Start(X0), Start(Y0), End(X1 - 1), End(Y1 - 1))
                             : Rect(Source(X0), Source(Y0), Source(X1 - 1) + 1, Source(Y1 - 1) + 1);
  QImage Form(FormArea.Width(), FormArea.Height(), QImage::Format_RGB32);
  std::vector<TRect> Covered;
  DrawForm(F, FormArea, Form, Covered, Drawn);

  QImage& Device = Tile.Image;
  if (Scale == 1.0) {
    Device = std::move(Form);
  } else if (Shrinks) {
    Device = QImage(X1 - X0, Y1 - Y0, QImage::Format_RGB32);
    Shrink(Form, Covers(X0, X1, Scale, FormArea.Left), Covers(Y0, Y1, Scale, FormArea.Top), Device);
  } else {
    std::vector<int> Columns(static_cast<size_t>(X1 - X0));
    for (int X = X0; X < X1; ++X) Columns[static_cast<size_t>(X - X0)] = Source(X) - FormArea.Left;
    Device = QImage(X1 - X0, Y1 - Y0, QImage::Format_RGB32);
    for (int Y = Y0; Y < Y1; ++Y) {
      const auto* From =
          reinterpret_cast<const QRgb*>(Form.constScanLine(Source(Y) - FormArea.Top));
      auto* To = reinterpret_cast<QRgb*>(Device.scanLine(Y - Y0));
      for (size_t X = 0; X < Columns.size(); ++X) To[X] = From[Columns[X]];
    }
  }

  // The grid's dots, one device pixel each, on the page where no control
  // shows.
  const TRect Page = F.Layout.PageRect();
  if (F.Layout.HasPage() && F.Grid > 0 && F.Grid * Scale >= MinDotSpacing &&
      Intersects(Page, FormArea)) {
    const TRect Open = IntersectionOf(Page, FormArea);
    std::vector<unsigned char> Taken(static_cast<size_t>(FormArea.Width() * FormArea.Height()));
    for (const TRect& C : Covered)
      for (Integer Y = C.Top; Y < C.Bottom; ++Y)
        std::fill_n(
            Taken.begin() + (Y - FormArea.Top) * FormArea.Width() + (C.Left - FormArea.Left),
            C.Width(), 1);
    const QRgb Dot = DotColor(F.Layout);
    const auto DeviceOf = [Scale](Integer V) {
      return static_cast<int>(std::floor(V * Scale + 0.5));
    };
    const auto FirstStep = [&](Integer From, Integer Start) {
      return Start + std::max<Integer>(0, (From - Start + F.Grid - 1) / F.Grid) * F.Grid;
    };
    // Dots whose device pixel falls in this part, from a step before it.
    for (Integer GY = FirstStep(Open.Top - F.Grid, Page.Top); GY < Open.Bottom + F.Grid;
         GY += F.Grid) {
      const int DY = DeviceOf(GY);
      if (DY < Y0 || DY >= Y1) continue;
      const int SY = Source(DY);
      if (SY < Open.Top || SY >= Open.Bottom) continue;
      auto* Row = reinterpret_cast<QRgb*>(Device.scanLine(DY - Y0));
      for (Integer GX = FirstStep(Open.Left - F.Grid, Page.Left); GX < Open.Right + F.Grid;
           GX += F.Grid) {
        const int DX = DeviceOf(GX);
        if (DX < X0 || DX >= X1) continue;
        const int SX = Source(DX);
        if (SX < Open.Left || SX >= Open.Right) continue;
        if (!Taken[static_cast<size_t>((SY - FormArea.Top) * FormArea.Width() +
                                       (SX - FormArea.Left))])
          Row[DX - X0] = Dot;
      }
    }
  }

  // The handles, in whole device pixels.
  for (const TRect& H : F.Handles) {
    const int L = std::max(X0, static_cast<int>(std::floor(H.Left * Ratio)));
    const int T = std::max(Y0, static_cast<int>(std::floor(H.Top * Ratio)));
    const int R = std::min(X1, static_cast<int>(std::floor(H.Right * Ratio)));
    const int B = std::min(Y1, static_cast<int>(std::floor(H.Bottom * Ratio)));
    if (R <= L) continue;
    for (int Y = T; Y < B; ++Y)
      std::fill_n(reinterpret_cast<QRgb*>(Device.scanLine(Y - Y0)) + (L - X0), R - L,
                  ColorToQRgb(Handle));
  }
  Device.setDevicePixelRatio(Ratio);
  return Tile;
}
