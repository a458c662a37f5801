inherited frmXxplxgBm: TfrmXxplxgBm
  OnShow = FormShow
  object lbCaption: TLabel
    Left = 20
    Top = 30
    Width = 360
    Height = 16
    AutoSize = False
    Caption = '修改选中纳税人的部门为：'
    Transparent = True
  end
  object FcmbBm: TTavrixComboBox
    Left = 48
    Top = 60
    Width = 300
    Height = 22
    Style = csDropDown
    MaxLength = 80
  end
end
