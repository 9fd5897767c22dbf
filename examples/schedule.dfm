object ScheduleForm: TIWWebForm
  Width = 440
  Height = 496
  Color = clWebWhiteSmoke
  Title = 'Team schedule'
  object Planner1: TORXIWWebPlanner
    Left = 16
    Top = 16
    Width = 408
    Height = 464
    Color = clWebLavender
    Items = <
      item
        StartTime = '2026-03-02 09:00'
        EndTime = '2026-03-02 10:30'
        Subject = 'Team stand-up'
        Notes = 'Room 2, bring the sprint board'
        Color = clWebLightYellow
      end
      item
        StartTime = '2026-03-03 14:00'
        EndTime = '2026-03-03 16:00'
        Subject = 'Design review'
        Resource = 1
        Color = clWebPaleGreen
      end
      item
        StartTime = '2026-03-05 13:00'
        EndTime = '2026-03-05 17:30'
        Subject = 'Workshop'
        Notes = 'Off-site; lunch provided'
        Resource = 2
        Color = clWebLightPink
      end>
    Header.Color = clWebSteelBlue
    Header.FontColor = clWebWhite
    Display.Bands.Show = True
    Display.DisplayStart = 16
    Display.DisplayEnd = 37
    Display.ActiveColor = clWebHoneydew
    SideBar.Color = clWebLightSteelBlue
    PositionProp.BorderColor = clWebSlateGray
    PopupEdit.Color = clWebAliceBlue
    Positions = 3
    ItemSource = ItemSource1
  end
  object ItemSource1: TORXIWDBItemSource
    DataSource = DataSource1
    StartTimeField = 'StartTime'
    EndTimeField = 'EndTime'
    KeyField = 'Key'
    NotesField = 'Notes'
    SubjectField = 'Subject'
    ResourceField = 'Resource'
  end
  object DataSource1: TDataSource
    DataSet = Schedule
  end
  object Schedule: TSQLiteDataSet
    DatabaseName = 'schedule.db'
    TableName = 'items'
  end
end
