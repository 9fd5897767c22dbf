object REZODURUDColorForm: TREZODURUDColorForm
  Left = 352
  Top = 138
  BorderStyle = bsDialog
  Caption = 'TIWColor Editor'
  ClientHeight = 453
  ClientWidth = 385
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poDesktopCenter
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnMouseMove = FormMouseMove
  PixelsPerInch = 96
  TextHeight = 13
  object LabelSelection: TLabel
    Left = 8
    Top = 368
    Width = 47
    Height = 13
    Caption = 'Selection:'
  end
  object PaintBoxSelection: TPaintBox
    Left = 64
    Top = 362
    Width = 25
    Height = 25
    Color = clWhite
    ParentColor = False
    OnPaint = PaintBoxSelectionPaint
  end
  object LabelIdent: TLabel
    Left = 104
    Top = 368
    Width = 43
    Height = 13
    Caption = 'Identifier:'
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 434
    Width = 385
    Height = 19
    SimplePanel = True
  end
  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 369
    Height = 337
    ActivePage = TabSheet1
    TabOrder = 1
    object TabSheetWeb: TTabSheet
      Caption = 'Web Colors'
      object WebColorsGrid: TDrawGrid
        Left = 0
        Top = 1
        Width = 305
        Height = 305
        ColCount = 12
        DefaultColWidth = 24
        FixedCols = 0
        RowCount = 12
        FixedRows = 0
        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine]
        TabOrder = 0
        OnDrawCell = WebColorsGridDrawCell
        OnMouseMove = WebColorsGridMouseMove
        OnSelectCell = WebColorsGridSelectCell
      end
    end
    object TabSheetSys: TTabSheet
      Caption = 'System Colors'
      ImageIndex = 1
      object SysColorsGrid: TDrawGrid
        Left = 0
        Top = 0
        Width = 229
        Height = 153
        ColCount = 9
        DefaultColWidth = 24
        FixedCols = 0
        RowCount = 6
        FixedRows = 0
        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine]
        TabOrder = 0
        OnDrawCell = SysColorsGridDrawCell
        OnMouseMove = SysColorsGridMouseMove
        OnSelectCell = SysColorsGridSelectCell
      end
    end
    object TabSheet1: TTabSheet
      Caption = 'Custom Colors'
      ImageIndex = 2
      object PaintBoxColor: TPaintBox
        Left = 0
        Top = 8
        Width = 225
        Height = 217
        OnMouseDown = PaintBoxColorMouseDown
        OnMouseMove = PaintBoxColorMouseMove
        OnPaint = PaintBoxColorPaint
      end
      object Label1: TLabel
        Left = 280
        Top = 12
        Width = 23
        Height = 13
        Caption = 'Hue:'
      end
      object Label2: TLabel
        Left = 280
        Top = 36
        Width = 19
        Height = 13
        Caption = 'Sat:'
      end
      object Label3: TLabel
        Left = 280
        Top = 60
        Width = 23
        Height = 13
        Caption = 'Lum:'
      end
      object PaintBoxPickedColor: TPaintBox
        Left = 280
        Top = 176
        Width = 25
        Height = 25
        OnPaint = PaintBoxPickedColorPaint
      end
      object Label4: TLabel
        Left = 280
        Top = 160
        Width = 63
        Height = 13
        Caption = 'Picked Color:'
      end
      object LabelR: TLabel
        Left = 280
        Top = 92
        Width = 23
        Height = 13
        Caption = 'Red:'
      end
      object LabelG: TLabel
        Left = 280
        Top = 116
        Width = 32
        Height = 13
        Caption = 'Green:'
      end
      object LabelB: TLabel
        Left = 280
        Top = 140
        Width = 24
        Height = 13
        Caption = 'Blue:'
      end
      object EditHue: TEdit
        Left = 320
        Top = 8
        Width = 33
        Height = 21
        TabOrder = 0
        OnChange = EditHueChange
      end
      object EditSat: TEdit
        Left = 320
        Top = 32
        Width = 33
        Height = 21
        TabOrder = 1
        OnChange = EditSatChange
      end
      object EditBright: TEdit
        Left = 320
        Top = 56
        Width = 33
        Height = 21
        TabOrder = 2
        OnChange = EditBrightChange
      end
      object TrackBright: TTrackBar
        Left = 240
        Top = 8
        Width = 33
        Height = 225
        Orientation = trVertical
        Frequency = 10
        Position = 2
        TabOrder = 3
        OnChange = TrackBrightChange
      end
      object GridCustomColors: TDrawGrid
        Left = 0
        Top = 240
        Width = 353
        Height = 53
        ColCount = 14
        DefaultColWidth = 24
        FixedCols = 0
        RowCount = 2
        FixedRows = 0
        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine]
        TabOrder = 4
        OnDrawCell = GridCustomColorsDrawCell
        OnSelectCell = GridCustomColorsSelectCell
      end
      object ButtonAdd: TButton
        Left = 280
        Top = 204
        Width = 75
        Height = 25
        Caption = 'Add'
        TabOrder = 5
        OnClick = ButtonAddClick
      end
      object editRed: TEdit
        Left = 320
        Top = 88
        Width = 33
        Height = 21
        TabOrder = 6
        OnChange = editRedChange
      end
      object editGreen: TEdit
        Left = 320
        Top = 112
        Width = 33
        Height = 21
        TabOrder = 7
        OnChange = editGreenChange
      end
      object editBlue: TEdit
        Left = 320
        Top = 136
        Width = 33
        Height = 21
        TabOrder = 8
        OnChange = editBlueChange
      end
    end
  end
  object Button1: TButton
    Left = 209
    Top = 401
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = '&OK'
    Default = True
    ModalResult = 1
    TabOrder = 2
  end
  object Button2: TButton
    Left = 305
    Top = 401
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Cancel = True
    Caption = '&Cancel'
    ModalResult = 2
    TabOrder = 3
  end
end
