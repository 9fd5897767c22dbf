object frmInventory: TfrmInventory
  Left = 200
  Top = 120
  Caption = 'Inventory'
  ClientHeight = 420
  ClientWidth = 600
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object pcMain: TPageControl
    Left = 0
    Top = 0
    Width = 600
    Height = 420
    ActivePage = tsStock
    Align = alClient
    TabOrder = 0
    object tsStock: TTabSheet
      Caption = 'Stock'
      object pnlTools: TPanel
        Left = 0
        Top = 0
        Width = 592
        Height = 29
        Align = alTop
        BevelOuter = bvNone
        TabOrder = 0
      end
      object edtFilter: TEdit
        Left = 0
        Top = 29
        Width = 592
        Height = 21
        Align = alTop
        TabOrder = 1
      end
      object sbStock: TStatusBar
        Left = 0
        Top = 373
        Width = 592
        Height = 19
        SimplePanel = True
      end
      object pnlTotals: TPanel
        Left = 0
        Top = 332
        Width = 592
        Height = 41
        Align = alBottom
        BevelOuter = bvNone
        TabOrder = 2
      end
      object tvGroups: TTreeView
        Left = 0
        Top = 50
        Width = 150
        Height = 282
        Align = alLeft
        Indent = 19
        TabOrder = 3
      end
      object bvGroups: TBevel
        Left = 150
        Top = 50
        Width = 4
        Height = 282
        Align = alLeft
        Shape = bsSpacer
      end
      object lbDetails: TListBox
        Left = 442
        Top = 50
        Width = 150
        Height = 282
        Align = alRight
        ItemHeight = 13
        TabOrder = 4
      end
      object grdStock: TDrawGrid
        Left = 154
        Top = 50
        Width = 288
        Height = 282
        Align = alClient
        DefaultRowHeight = 18
        TabOrder = 5
      end
    end
    object tsOrders: TTabSheet
      Caption = 'Orders'
      ImageIndex = 1
    end
  end
end
