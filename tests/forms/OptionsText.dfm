object frmOptions: TfrmOptions
  Left = 245
  Top = 108
  BorderStyle = bsDialog
  Caption = 'Options'
  ClientHeight = 218
  ClientWidth = 337
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poOwnerFormCenter
  PixelsPerInch = 96
  TextHeight = 13
  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 321
    Height = 169
    ActivePage = tsGeneral
    TabOrder = 0
    object tsGeneral: TTabSheet
      Caption = 'General'
      object chkAutoSave: TCheckBox
        Left = 16
        Top = 16
        Width = 289
        Height = 17
        Caption = 'Save every 5 minutes'
        Checked = True
        State = cbChecked
        TabOrder = 0
      end
      object cbxLanguage: TComboBox
        Left = 16
        Top = 48
        Width = 145
        Height = 21
        Style = csDropDownList
        ItemHeight = 13
        TabOrder = 1
        Items.Strings = (
          'English'
          'Deutsch'
          'Français')
      end
    end
    object tsView: TTabSheet
      Caption = 'View'
      ImageIndex = 1
      object grdColors: TDrawGrid
        Left = 8
        Top = 8
        Width = 297
        Height = 121
        ColCount = 4
        DefaultRowHeight = 18
        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goSmoothScroll]
        TabOrder = 0
      end
      object lvShortcuts: TListView
        Left = 8
        Top = 48
        Width = 297
        Height = 73
        Columns = <
          item
            Caption = 'Command'
            Width = 180
          end
          item
            Caption = 'Keys'
            Width = 100
          end>
        ViewStyle = vsReport
        TabOrder = 1
      end
    end
  end
  object btnOK: TButton
    Left = 166
    Top = 185
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object btnCancel: TButton
    Left = 254
    Top = 185
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
