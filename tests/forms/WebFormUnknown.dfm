object IWForm1: TIWWebForm
  Width = 640
  Height = 480
  Title = 'Bookings'
  object Foo: TFooBar
    Caption = 'A control of a newer library'
  end
  object IWRegion1: TIWRegion
    Left = 16
    Top = 16
    Width = 300
    Height = 200
    object IWLabel1: TIWLabel
      Left = 8
      Top = 8
      Width = 120
      Height = 16
      Caption = 'Inside a region'
    end
  end
end
