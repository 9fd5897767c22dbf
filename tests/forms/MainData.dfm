object dmMain: TdmMain
  OldCreateOrder = False
  OnCreate = DataModuleCreate
  Height = 250
  Width = 380
  object conMain: TADOConnection
    ConnectionString = 
      'Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security In' +
      'fo=False;Initial Catalog=Orders;Data Source=(local)'
    LoginPrompt = False
    Provider = 'SQLOLEDB.1'
    Left = 32
    Top = 16
  end
  object qryOrders: TADOQuery
    Connection = conMain
    CursorType = ctStatic
    Parameters = <
      item
        Name = 'Since'
        DataType = ftDateTime
        Size = -1
        Value = Null
      end>
    SQL.Strings = (
      'select * from Orders'
      'where OrderDate >= :Since'
      'order by OrderDate desc')
    Left = 104
    Top = 16
    object qryOrdersOrderID: TAutoIncField
      FieldName = 'OrderID'
      ReadOnly = True
    end
    object qryOrdersCustomer: TWideStringField
      DisplayLabel = 'Kunde'
      DisplayWidth = 30
      FieldName = 'Customer'
      Size = 80
    end
    object qryOrdersTotal: TBCDField
      FieldName = 'Total'
      currency = True
      Precision = 19
    end
  end
  object dsOrders: TDataSource
    DataSet = qryOrders
    Left = 176
    Top = 16
  end
end
