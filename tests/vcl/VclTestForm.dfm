object VclTestForm: TVclTestForm
  Left = 352
  Top = 138
  BorderStyle = bsDialog
  Caption = 'Test '#39'form'#39
  ClientHeight = 300
  ClientWidth = 320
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
  object Label1: TLabel
    Left = 8
    Top = 272
    Width = 47
    Height = 13
    Caption = 'Selection:'
  end
  object PaintBox1: TPaintBox
    Left = 64
    Top = 266
    Width = 25
    Height = 25
    Color = clWhite
    ParentColor = False
    OnMouseDown = PaintBox1MouseDown
    OnPaint = PaintBox1Paint
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 281
    Width = 320
    Height = 19
    SimplePanel = True
  end
  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 300
    Height = 240
    ActivePage = TabSheet2
    TabOrder = 0
    object TabSheet1: TTabSheet
      Caption = 'Grid'
      object DrawGrid1: TDrawGrid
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
        OnDrawCell = DrawGrid1DrawCell
        OnKeyDown = DrawGrid1KeyDown
        OnMouseMove = FormMouseMove
        OnSelectCell = DrawGrid1SelectCell
      end
    end
    object TabSheet2: TTabSheet
      Caption = 'Custom'
      ImageIndex = 2
      object Edit1: TEdit
        Left = 120
        Top = 8
        Width = 33
        Height = 21
        TabOrder = 1
        OnChange = Edit1Change
      end
      object TrackBar1: TTrackBar
        Left = 8
        Top = 8
        Width = 33
        Height = 180
        Max = 199
        Orientation = trVertical
        Frequency = 10
        Position = 2
        TabOrder = 0
        OnChange = Edit1Change
      end
    end
  end
  object Button1: TButton
    Left = 150
    Top = 250
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = '&OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object Button2: TButton
    Left = 235
    Top = 250
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Cancel = True
    Caption = '&Cancel'
    ModalResult = 2
    TabOrder = 2
    OnClick = Button2Click
  end
end
