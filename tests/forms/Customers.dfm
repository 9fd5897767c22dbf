object frmCustomers: TfrmCustomers
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Customers'
  ClientHeight = 360
  ClientWidth = 451
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  inline fraSearch1: TfraSearch
    Left = 0
    Top = 0
    Width = 451
    Height = 33
    Align = alTop
    TabOrder = 0
    ExplicitWidth = 451
    inherited Edit1: TEdit
      Width = 289
      ExplicitWidth = 289
    end
    inherited Button1: TButton
      Left = 360
      ExplicitLeft = 360
    end
  end
  object Notebook1: TNotebook
    Left = 0
    Top = 33
    Width = 451
    Height = 286
    Align = alClient
    TabOrder = 1
    object TPage
      Left = 0
      Top = 0
      Caption = 'List'
      object Label1: TLabel
        Left = 8
        Top = 8
        Width = 53
        Height = 13
        Caption = 'Customers'
      end
      object Edit1: TEdit
        Left = 8
        Top = 24
        Width = 433
        Height = 21
        TabOrder = 0
      end
    end
    object TPage
      Left = 0
      Top = 0
      HelpContext = 12
      Caption = 'Details'
      object Button1: TButton
        Left = 8
        Top = 8
        Width = 75
        Height = 25
        Caption = 'Back'
        TabOrder = 0
      end
    end
  end
  object btnOK: TButton
    Left = 280
    Top = 327
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 2
  end
  object btnCancel: TButton
    Left = 368
    Top = 327
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 3
  end
end
