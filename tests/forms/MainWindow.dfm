object Form1: TForm1
  Left = 312
  Top = 164
  Caption = 'Orders '#8211' main window'
  ClientHeight = 561
  ClientWidth = 784
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  PixelsPerInch = 96
  TextHeight = 13
  object pnlTop: TPanel
    Left = 0
    Top = 0
    Width = 784
    Height = 41
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object lblTitle: TLabel
      Left = 8
      Top = 12
      Width = 96
      Height = 13
      Caption = 'Open orders'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -11
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object btnRefresh: TButton
      Left = 696
      Top = 8
      Width = 75
      Height = 25
      Action = actRefresh
      Anchors = [akTop, akRight]
      TabOrder = 0
    end
  end
  object PageControl1: TPageControl
    Left = 0
    Top = 41
    Width = 784
    Height = 501
    ActivePage = tsOrders
    Align = alClient
    TabOrder = 1
    object tsOrders: TTabSheet
      Caption = 'Orders'
      object grdOrders: TDrawGrid
        Left = 0
        Top = 0
        Width = 776
        Height = 392
        Align = alClient
        ColCount = 6
        DefaultRowHeight = 18
        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect, goSmoothScroll]
        TabOrder = 0
        OnDrawCell = grdOrdersDrawCell
      end
      object gbDetails: TGroupBox
        Left = 0
        Top = 392
        Width = 776
        Height = 81
        Align = alBottom
        Caption = ' Details '
        TabOrder = 1
        object gbAddress: TGroupBox
          Left = 8
          Top = 16
          Width = 361
          Height = 57
          Caption = 'Address'
          TabOrder = 0
          object lblStreet: TLabel
            Left = 8
            Top = 24
            Width = 34
            Height = 13
            Caption = 'Street:'
            FocusControl = edtStreet
          end
          object edtStreet: TEdit
            Left = 56
            Top = 20
            Width = 297
            Height = 21
            TabOrder = 0
            Text = 'Hauptstra'#223'e 1'
          end
        end
        object chkPaid: TCheckBox
          Left = 384
          Top = 24
          Width = 97
          Height = 17
          Caption = 'Paid'
          TabOrder = 1
        end
        object btnSave: TButton
          Left = 688
          Top = 44
          Width = 75
          Height = 25
          Anchors = [akRight, akBottom]
          Caption = '&Save'
          Default = True
          TabOrder = 2
          OnClick = btnSaveClick
        end
      end
    end
    object tsCustomers: TTabSheet
      Caption = 'Customers'
      ImageIndex = 1
      object lvCustomers: TListView
        Left = 0
        Top = 0
        Width = 776
        Height = 473
        Align = alClient
        Columns = <
          item
            Caption = 'Name'
            Width = 200
          end
          item
            Caption = 'City'
            Width = 120
          end
          item
            Alignment = taRightJustify
            Caption = 'Balance'
            Width = 80
          end>
        ReadOnly = True
        RowSelect = True
        TabOrder = 0
        ViewStyle = vsReport
      end
    end
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 542
    Width = 784
    Height = 19
    Panels = <
      item
        Width = 200
      end
      item
        Width = 50
      end>
    SimplePanel = False
  end
  object MainMenu1: TMainMenu
    Left = 600
    Top = 8
    object mnuFile: TMenuItem
      Caption = '&File'
      object mnuFileOpen: TMenuItem
        Action = actOpen
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object mnuFileExit: TMenuItem
        Caption = 'E&xit'
        ShortCut = 32883
        OnClick = mnuFileExitClick
      end
    end
    object mnuHelp: TMenuItem
      Caption = '&Help'
      object mnuHelpAbout: TMenuItem
        Caption = '&About...'
      end
    end
  end
  object ActionList1: TActionList
    Images = ImageList1
    Left = 640
    Top = 8
    object actOpen: TAction
      Category = 'File'
      Caption = '&Open...'
      ImageIndex = 0
      ShortCut = 16463
      OnExecute = actOpenExecute
    end
    object actRefresh: TAction
      Caption = '&Refresh'
      ImageIndex = 1
      ShortCut = 116
      OnExecute = actRefreshExecute
      OnUpdate = actRefreshUpdate
    end
  end
  object ImageList1: TImageList
    Left = 680
    Top = 8
    Bitmap = {
      494C010102000400040010001000FFFFFFFFFF10FFFFFFFFFFFFFFFF424D3600
      0000000000003600000028000000400000001000000001002000000000000010
      0000000000000000000000000000000000000000000000000000000000000000}
  end
end
