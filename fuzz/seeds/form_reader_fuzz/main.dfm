object MainForm: TMainForm
  Left = 192
  Top = 107
  Width = 870
  Height = 640
  HelpContext = $7FFF
  Caption = 'Caf'#233' manager '#8211' main'
  Color = clBtnFace
  Constraints.MinHeight = 480
  Constraints.MinWidth = 640
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  KeyPreview = True
  Menu = mnuMain
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 13
  object pnlTop: TPanel
    Left = 0
    Top = 0
    Width = 862
    Height = 41
    Align = alTop
    BevelOuter = bvNone
    ParentBackground = False
    TabOrder = 0
    object lblTitle: TLabel
      Left = 12
      Top = 12
      Width = 118
      Height = 16
      Caption = 'Überblick – Größe'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -13
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object edtFilter: TEdit
      Left = 640
      Top = 10
      Width = 209
      Height = 21
      Anchors = [akTop, akRight]
      TabOrder = 0
      TextHint = 'Filter '#8230
      OnChange = edtFilterChange
    end
    object btnRefresh: TSpeedButton
      Left = 608
      Top = 9
      Width = 23
      Height = 22
      Hint = 'Refresh (F5)'
      Flat = True
      Glyph.Data = {
        07544269746D6170424D4E000000000000003600000028000000040000000200
        0000010018000000
        }
      ParentShowHint = False
      ShowHint = True
      OnClick = btnRefreshClick
    end
  end
  object pnlClient: TPanel
    Left = 0
    Top = 41
    Width = 862
    Height = 455
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 1
    object grdData: TStringGrid
      Left = 0
      Top = 0
      Width = 560
      Height = 360
      Align = alClient
      ColCount = 3
      DefaultRowHeight = 18
      FixedCols = 0
      RowCount = 12
      Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect]
      TabOrder = 0
      OnDrawCell = grdDataDrawCell
      ColWidths = (
        159
        64
        64)
      RowHeights = (
        24
        18)
    end
    object tvNav: TTreeView
      Left = 0
      Top = 0
      Width = 240
      Height = 360
      Align = alLeft
      Images = dmCommon.ilViewer
      Indent = 19
      ReadOnly = True
      TabOrder = 1
      Items.NodeData = {
        303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F
        505152535455565758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F
        707172737475}
    end
    object memNotes: TMemo
      Left = 0
      Top = 366
      Width = 560
      Height = 89
      Align = alBottom
      Lines.Strings = (
        'These notes are long enough to be written as several parts, ' +
          'each continued with a plus at the end of its line, as the ' +
          'original writer did it.'
        ''
        'Zweite Zeile mit Umlauten: '#228#246#252)
      ScrollBars = ssVertical
      TabOrder = 2
      WantTabs = True
    end
    object lstKinds: TListBox
      Left = 566
      Top = 0
      Width = 296
      Height = 120
      Align = alRight
      ItemHeight = 13
      Items.Strings = (
        'Root'
        'Child'
        '''Quoted'''
        'Mixed'#9'tab')
      TabOrder = 3
      Tag = -4
      ColumnsData = (
        'Name'
        120
        taLeftJustify
        1.5)
    end
    object Widget1: TTestWidget
      Left = 8
      Shape = shSquare
      Caption = 'Editable '#39'text'#39
      Color = clRed
      Font.Name = 'Segoe UI'
      Font.Style = [fsBold]
      Header.Height = 24
      Items = <
        item
          Subject = 'Kickoff'
          Priority = 2
          Link = Widget2
        end
        item
          Subject = 'Review'
          Done = True
        end>
      Buddy = Widget2
      OnClick = Widget1Click
      Wobble = 0.0684693287039408
      object Widget2: TTestWidget
        Left = 120
        Caption = ''
        Items = <>
        Buddy = dmCommon.Widget
        object lblInside: TLabel
          Caption = 'Inside a known one'
          Transparent = True
        end
      end
    end
  end
  object chtLoad: TChart
    Left = 0
    Top = 496
    Width = 862
    Height = 91
    Align = alBottom
    BottomAxis.Increment = 0.000694444444444444
    BottomAxis.Maximum = 0.0684693287039408
    BottomAxis.Minimum = -1.5E-5
    LeftAxis.Maximum = 100.000000000000000000
    Scale = 1.25s
    Price = 12.5c
    Start = 45291.5d
    View3D = False
    TabOrder = 2
    object serLoad: TLineSeries
      SeriesColor = $00FF8000
      Pointer.Visible = False
      XValues.Name = 'X'
      XValues.Order = loAscending
      YValues.Name = 'Y'
      YValues.Order = loNone
    end
  end
  object sbMain: TStatusBar
    Left = 0
    Top = 587
    Width = 862
    Height = 19
    Panels = <
      item
        Width = 200
      end
      item
        Style = psOwnerDraw
        Width = 50
      end>
    Columns = <>
  end
  object imgLogo: TImage
    Left = 800
    Top = 500
    Width = 4
    Height = 2
    AutoSize = True
    Picture.Data = {
      07544269746D6170424D4E000000000000003600000028000000040000000200
      0000010018000000000018000000130B0000130B000000000000000000000000
      FF00FF00FF0000FFFFFF0000FF00FF00FF0000FFFFFF}
  end
  object alMain: TActionList
    Images = dmCommon.ilActions
    Left = 24
    Top = 520
    object actSave: TAction
      Category = 'File'
      Caption = '&Save'
      ImageIndex = 3
      ShortCut = 16467
      OnExecute = actSaveExecute
    end
    object actExit: TAction
      Category = 'File'
      Caption = 'E&xit'
      OnExecute = actExitExecute
    end
  end
  object mnuMain: TMainMenu
    Left = 56
    Top = 520
    object miFile: TMenuItem
      Caption = '&File'
      object miSave: TMenuItem
        Action = actSave
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object miExit: TMenuItem
        Action = actExit
      end
    end
  end
  object tmrRefresh: TTimer
    Interval = 2500
    OnTimer = tmrRefreshTimer
    Left = 88
    Top = 520
  end
end
