// Labels, buttons and entry fields.
#pragma once

#include "vcl/Controls.h"
#include "vcl/VclApi.h"

class QLabel;
class QPushButton;
class QLineEdit;

class PD_VCL_API TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  RTL_CLASS_METADATA()

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // When true the label takes the size of its text whenever text or font change.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // Its caption in its font, over its parent unless it has a color of its own.
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;

 protected:
  void FontChanged() override;
  void Loaded() override;

 private:
  QLabel* Label() const;
  void AdjustSize();
  String FCaption;
  bool FAutoSize = true;
};

class PD_VCL_API TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);
  ~TButton() override;
  RTL_CLASS_METADATA()

  // "&" marks the mnemonic letter ("&&" is a literal ampersand).
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // The form's Enter key clicks the default button (unless another button
  // has the focus); Escape clicks the cancel button.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  // Given to the form that holds the button when it is clicked, which ends a
  // modal loop.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Sets the form's modal result, then raises OnClick.
  void Click() override;
  // A raised push button with its caption, framed when it is the default.
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;

 protected:
  bool ClicksOnMouseUp() const override { return false; }

 private:
  QPushButton* Button() const;
  String FCaption;
  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
};

class PD_VCL_API TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);
  ~TEdit() override;
  RTL_CLASS_METADATA()

  const String& Text() const { return FText; }
  // A different text raises OnChange before the write returns; the same
  // text raises nothing.
  void SetText(const String& Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // 0: no limit.
  Integer MaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer Value);
  // A sunken field in its color with its text.
  void PaintDesign(TCanvas* Canvas, const TRect& Bounds) const override;

  // Raised after every change of the text, typed or written.
  TNotifyEvent OnChange;

 protected:
  // Called after the text changed; raises OnChange.
  virtual void Change();
  void ColorChanged() override;

 private:
  QLineEdit* Edit() const;
  String FText;
  bool FReadOnly = false;
  Integer FMaxLength = 0;
};
