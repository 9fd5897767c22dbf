object fraSearch: TfraSearch
  Left = 0
  Top = 0
  Width = 451
  Height = 33
  Align = alTop
  TabOrder = 0
  object Label1: TLabel
    Left = 8
    Top = 10
    Width = 37
    Height = 13
    Caption = 'Search:'
  end
  object Edit1: TEdit
    Left = 56
    Top = 6
    Width = 297
    Height = 21
    TabOrder = 0
    OnChange = Edit1Change
  end
  object Button1: TButton
    Left = 368
    Top = 4
    Width = 75
    Height = 25
    Caption = 'Find'
    TabOrder = 1
    OnClick = Button1Click
  end
end
