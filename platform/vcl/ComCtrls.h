// Track bars, page controls with their tab sheets, and status bars.
#pragma once

#include "vcl/Controls.h"
#include "vcl/VclApi.h"

class QSlider;
class QTabWidget;
class QStatusBar;

enum TTrackBarOrientation { trHorizontal, trVertical };
PTypeInfo TypeInfo_TTrackBarOrientation();

class PD_VCL_API TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* AOwner);
  ~TTrackBar() override;
  RTL_CLASS_METADATA()

  // Vertical track bars have Min at the top.
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation Value);
  // Min and Max keep Min <= Max (the other end follows) and keep Position
  // within them.
  Integer Min() const { return FMin; }
  void SetMin(Integer Value);
  Integer Max() const { return FMax; }
  void SetMax(Integer Value);
  // The distance between tick marks.
  Integer Frequency() const { return FFrequency; }
  void SetFrequency(Integer Value);
  // Held within Min..Max; a change raises OnChange before the write returns.
  Integer Position() const { return FPosition; }
  void SetPosition(Integer Value);
  // The style's slider: its groove, its ticks and its thumb at Position.
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;

  TNotifyEvent OnChange;

 protected:
  // Called after the position changed; raises OnChange.
  virtual void Changed();

 private:
  QSlider* Slider() const;
  void ApplyRange();
  TTrackBarOrientation FOrientation = trHorizontal;
  Integer FMin = 0, FMax = 10, FFrequency = 1, FPosition = 0;
};

class TPageControl;

class PD_VCL_API TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  RTL_CLASS_METADATA()

  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* Value);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // Kept for an image list; tabs show no images.
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  // The page's place among its page control's pages, or -1 outside one.
  Integer PageIndex() const;
  void SetPageIndex(Integer Value);
  // The page's face (a designer draws the active page below its tabs).
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;

 private:
  friend class TPageControl;
  String FCaption;
  Integer FImageIndex = -1;
  Integer FStreamedPageIndex = -1;
};

class PD_VCL_API TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  RTL_CLASS_METADATA()

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int Index) const { return FPages.at(Index); }
  // Null when there are no pages. Setting a page of another control does nothing.
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* Value);
  Integer ActivePageIndex() const;
  void SetActivePageIndex(Integer Value);
  // Where the pages stand, in the page control's client coordinates: inside
  // the tabs and the pane's frame. A form file's pages state no bounds of
  // their own; their controls were laid out in this area.
  TRect DisplayRect() const;
  // How high a designer draws the tabs, above the pages.
  static constexpr Integer DesignTabHeight = 22;
  // The tabs with the pages' captions, the active one in front, over the
  // frame of the pane the pages stand in.
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;

  // Raised when the user brings another page to the front.
  TNotifyEvent OnChange;

 protected:
  void InsertControl(TControl* AControl) override;
  void RemoveControl(TControl* AControl) override;
  // The pages take the new display area before their own controls align,
  // also when a component's state read back gave the control its size.
  void Resized() override;
  void BoundsLoaded() override;

 private:
  friend class TTabSheet;
  QTabWidget* Tabs() const;
  void PlacePages();
  void MovePage(TTabSheet* Page, int Index);
  std::vector<TTabSheet*> FPages;
};

class PD_VCL_API TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  RTL_CLASS_METADATA()

  // With SimplePanel the bar shows SimpleText across its width.
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool Value);
  const String& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& Value);
  // The bar in its color, with SimpleText when SimplePanel, and a size grip.
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;

 private:
  QStatusBar* Bar() const;
  void ShowText();
  bool FSimplePanel = false;
  String FSimpleText;
};
