inherited frmOrders: TfrmOrders
  Left = 310
  Top = 160
  Caption = 'Bestellübersicht – Kunden'
  ClientHeight = 412
  ClientWidth = 600
  ExplicitWidth = 616
  ExplicitHeight = 451
  PixelsPerInch = 96
  TextHeight = 13
  inherited pnlTop: TPanel [0]
    Width = 600
    Caption = 'Kopf'
    ExplicitWidth = 600
    inherited btnClose: TButton [1]
      Left = 512
      Caption = '&Schließen'
      ExplicitLeft = 512
    end
    inherited lblHeader: TLabel
      Caption = 'Aufträge'
    end
  end
  inline fraSearch: TfraSearch [1]
    Left = 0
    Top = 41
    Width = 600
    Height = 33
    Align = alTop
    TabOrder = 2
    ExplicitTop = 41
    ExplicitWidth = 600
    inherited edtSearch: TEdit
      Width = 480
      Text = 'Suche…'
      ExplicitWidth = 480
    end
    inherited btnGo: TButton
      Left = 520
      Caption = 'Los'
    end
  end
  object Widget3: TTestWidget [2]
    Left = 4
    Caption = #$20AC' price'
    Font.Name = 'Arial'
    Items = <
      item
        Subject = 'Grüße'
      end>
  end
  inherited dsOrders: TDataSource [3]
    DataSet = dmData.qryOrders
  end
  object grdOrders: TDBGrid [4]
    Left = 0
    Top = 74
    Width = 600
    Height = 338
    Align = alClient
    DataSource = dsOrders
    Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect]
    TabOrder = 3
    TitleFont.Charset = DEFAULT_CHARSET
    TitleFont.Color = clWindowText
    TitleFont.Height = -11
    TitleFont.Name = 'Tahoma'
    TitleFont.Style = []
    Columns = <
      item
        Expanded = False
        FieldName = 'ORDER_NO'
        Title.Caption = 'Nr.'
        Width = 64
        Visible = True
      end
      item
        Expanded = False
        FieldName = 'CUSTOMER'
        Title.Caption = 'Kunde'
        Width = 240
        Visible = True
      end>
  end
end
