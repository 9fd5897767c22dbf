inherited frmOrderDetails: TfrmOrderDetails
  Left = 410
  Top = 220
  Caption = 'Auftr'#228'ge '#8211' Details'
  ClientHeight = 412
  ClientWidth = 600
  ExplicitWidth = 616
  ExplicitHeight = 451
  PixelsPerInch = 96
  TextHeight = 13
  inherited pnlButtons: TPanel
    Top = 371
    Width = 600
    ExplicitTop = 371
    ExplicitWidth = 600
    inherited btnOK: TButton
      Left = 432
      ExplicitLeft = 432
    end
    inherited btnCancel: TButton
      Left = 516
      ExplicitLeft = 516
    end
    object btnPrint: TButton
      Left = 8
      Top = 8
      Width = 75
      Height = 25
      Caption = '&Print'
      TabOrder = 2
      OnClick = btnPrintClick
    end
  end
  inherited fraAddress: TfraAddress
    Width = 600
    ExplicitWidth = 600
    inherited Label1: TLabel
      Caption = 'Lieferadresse'
    end
    inherited Edit1: TEdit
      Width = 480
      ExplicitWidth = 480
    end
  end
  object gbItems: TGroupBox [2]
    Left = 8
    Top = 120
    Width = 584
    Height = 245
    Caption = 'Positionen'
    TabOrder = 2
    object Label1: TLabel
      Left = 8
      Top = 20
      Width = 44
      Height = 13
      Caption = 'Artikel:'
    end
    object Edit1: TEdit
      Left = 64
      Top = 16
      Width = 200
      Height = 21
      TabOrder = 0
    end
    object rgDelivery: TRadioGroup
      Left = 280
      Top = 12
      Width = 296
      Height = 57
      Caption = 'Versand'
      Columns = 2
      ItemIndex = 0
      Items.Strings = (
        'Post'
        'Spedition'
        'Abholung')
      TabOrder = 1
    end
  end
end
