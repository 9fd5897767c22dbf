object frmJournal: TfrmJournal
  Left = 240
  Top = 160
  Caption = 'Journal'
  ClientHeight = 480
  ClientWidth = 640
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object pcJournal: TPageControl
    Left = 0
    Top = 0
    Width = 640
    Height = 480
    ActivePage = tsEntries
    Align = alClient
    TabOrder = 0
    object tsEntries: TTabSheet
      Caption = 'Entries'
      object pnlTools: TPanel
        Left = 0
        Top = 0
        Width = 632
        Height = 30
        Align = alTop
        BevelOuter = bvNone
        TabOrder = 0
        object btnAdd: TButton
          Left = 4
          Top = 3
          Width = 75
          Height = 25
          Caption = '&Add'
          TabOrder = 0
        end
      end
      object grdEntries: TDrawGrid
        Left = 0
        Top = 30
        Width = 632
        Height = 378
        Align = alClient
        ColCount = 3
        DefaultRowHeight = 18
        FixedCols = 0
        TabOrder = 1
      end
      object pnlStatus: TPanel
        Left = 0
        Top = 408
        Width = 632
        Height = 25
        Align = alBottom
        BevelOuter = bvLowered
        Caption = 'Saving...'
        TabOrder = 2
        Visible = False
      end
      object sbEntries: TStatusBar
        Left = 0
        Top = 433
        Width = 632
        Height = 19
        Panels = <
          item
            Width = 200
          end
          item
            Width = 50
          end>
        Visible = False
      end
    end
  end
end
