object ResourceForm1 : TResourceForm Caption = 'From the resource' object Button1
    : TTestWidget Caption = 'OK' OnClick = ButtonClick end end
