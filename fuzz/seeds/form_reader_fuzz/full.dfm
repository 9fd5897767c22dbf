object Form1: TTestForm
  Left = -12
  Shape = shTriangle
  Visible = False
  Caption = 'It''s'#9'café'#13#10'x'
  Color = clRed
  Font.Name = 'Mono'
  Font.Style = [fsBold, fsUnderline]
  Header.Height = 0
  Header.Font.Size = 12
  Header.Font.Color = 123456
  Background.Data = {00FF7F}
  Items = <
    item
      Subject = 'First'
      Priority = -5
      Link = Button1
      OnDone = ButtonClick
    end
    item
      Done = True
    end>
  Buddy = Panel1
  OnClick = ButtonClick
  OnResize = FormResize
  object Timer1: TTestTimer
    Interval = 50
    OnTimer = ButtonClick
  end
  object Panel1: TTestWidget
    Color = -2147483648
    Header.Color = clBlack
    Background.Data = {
      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
      2021222324252627}
    object Button1: TTestWidget
      Left = 8
      Buddy = Form1
    end
  end
end
