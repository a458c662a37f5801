inherited frmXxplxgGh: TfrmXxplxgGh
  OnShow = FormShow
  object lbCaption: TLabel
    Left = 20
    Top = 16
    Width = 360
    Height = 16
    AutoSize = False
    Caption = '修改选中的0人的工号为：'
    Transparent = True
  end
  object rbClearGh: TTavrixRadioButton
    Left = 30
    Top = 42
    Width = 200
    Height = 18
    Caption = '清空已有工号'
    Checked = True
    OnClick = rbClick
  end
  object rbResetGh: TTavrixRadioButton
    Left = 30
    Top = 66
    Width = 340
    Height = 18
    Caption = '重新按以下规则编号（前缀加顺序号码）'
    OnClick = rbClick
  end
  object edtPrefix: TTavrixEdit
    Left = 48
    Top = 90
    Width = 90
    Height = 22
    MaxLength = 6
    Text = '前缀'
    Enabled = False
    OnEnter = edtEnter
    OnExit = edtExit
    OnKeyPress = edtPrefixKeyPress
  end
  object edtSuffix: TTavrixEdit
    Left = 146
    Top = 90
    Width = 120
    Height = 22
    MaxLength = 10
    Text = '后缀'
    Enabled = False
    OnEnter = edtEnter
    OnExit = edtExit
    OnKeyPress = edtSuffixKeyPress
  end
  object lbNote: TLabel
    Left = 48
    Top = 118
    Width = 340
    Height = 16
    AutoSize = False
    Caption = '号码顺序按左侧自上而下的自然顺序。'
    Font.Color = 8421504
    ParentFont = False
    Transparent = True
  end
  object lbNote2: TLabel
    Left = 48
    Top = 134
    Width = 340
    Height = 16
    AutoSize = False
    Caption = '如输入"RD"和"0001"，则编号从RD0001开始编号'
    Font.Color = 8421504
    ParentFont = False
    Transparent = True
  end
end
