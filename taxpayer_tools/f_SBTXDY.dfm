inherited frmSBTXDY: TfrmSBTXDY
  Caption = '申报提醒订阅'
  Align = alClient
  OnShow = FormShow
  object pnlFrm: TPanel
    Left = 0
    Top = 26
    Width = 542
    Height = 347
    Align = alClient
    BevelOuter = bvNone
    Caption = ''
    Color = 16380908
    ParentColor = False
    object pnlWEB: TPanel
      Left = 0
      Top = 0
      Width = 542
      Height = 347
      Align = alClient
      BevelOuter = bvNone
      Caption = ''
      ParentColor = True
    end
  end
end
