inherited frmSLBIncomeEdit: TfrmSLBIncomeEdit
  Caption = '纳税人收入信息修改'
  Width = 600
  Height = 360
  OnShow = FormShow
  OnCloseQuery = FormCloseQuery
  inherited lblFooter: TLabel
    Top = 309
  end
  inherited Shape1: TShape
    Top = 315
    Width = 510
  end
  inherited sBtnClose: TModalSpeedButton
    Left = 500
    Top = 268
    Width = 70
    Height = 24
    Caption = '关闭'
    OnClick = sBtnCloseClick
  end
  object pnlData: TPanel
    Left = 10
    Top = 10
    Width = 570
    Height = 250
    BevelOuter = bvNone
    ParentColor = True
    object lblGh: TLabel
      Left = 10
      Top = 12
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '工号：'
    end
    object edtGh: TTavrixEdit
      Left = 134
      Top = 8
      Width = 140
      Height = 22
      Hint = 'GH'
      MaxLength = 20
      ReadOnly = True
    end
    object lblXM: TLabel
      Left = 295
      Top = 12
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '姓名：'
    end
    object edtXM: TTavrixEdit
      Left = 419
      Top = 8
      Width = 140
      Height = 22
      Hint = 'XM'
      MaxLength = 40
      ReadOnly = True
    end
    object lblZZHM: TLabel
      Left = 10
      Top = 42
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '身份证号：'
    end
    object edtZZHM: TTavrixEdit
      Left = 134
      Top = 38
      Width = 140
      Height = 22
      Hint = 'ZZHM'
      MaxLength = 32
      ReadOnly = True
    end
    object lblSre: TLabel
      Left = 295
      Top = 42
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '应发工资：'
    end
    object edtSre: TZOVEdit
      Left = 419
      Top = 38
      Width = 140
      Height = 22
      Hint = 'SRE'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblYLBX: TLabel
      Left = 10
      Top = 72
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '基本养老保险金：'
    end
    object edtYLBX: TZOVEdit
      Left = 134
      Top = 68
      Width = 140
      Height = 22
      Hint = 'YLBX'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblYLOBX: TLabel
      Left = 295
      Top = 72
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '基本医疗保险金：'
    end
    object edtYLOBX: TZOVEdit
      Left = 419
      Top = 68
      Width = 140
      Height = 22
      Hint = 'YLOBX'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblSYBX: TLabel
      Left = 10
      Top = 102
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '失业保险金：'
    end
    object edtSYBX: TZOVEdit
      Left = 134
      Top = 98
      Width = 140
      Height = 22
      Hint = 'SYBX'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblZFGJJ: TLabel
      Left = 295
      Top = 102
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '住房公积金：'
    end
    object edtZFGJJ: TZOVEdit
      Left = 419
      Top = 98
      Width = 140
      Height = 22
      Hint = 'ZFGJJ'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblQT: TLabel
      Left = 10
      Top = 132
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '其他扣除：'
    end
    object edtQT: TZOVEdit
      Left = 134
      Top = 128
      Width = 140
      Height = 22
      Hint = 'QT'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblMSSD: TLabel
      Left = 295
      Top = 132
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '免税所得：'
    end
    object edtMSSD: TZOVEdit
      Left = 419
      Top = 128
      Width = 140
      Height = 22
      Hint = 'MSSD'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblZYKCJZE: TLabel
      Left = 10
      Top = 162
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '准予扣除的捐赠额：'
    end
    object edtZYKCJZE: TZOVEdit
      Left = 134
      Top = 158
      Width = 140
      Height = 22
      Hint = 'ZYKCJZE'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblJMSE: TLabel
      Left = 295
      Top = 162
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '减免税额：'
    end
    object edtJMSE: TZOVEdit
      Left = 419
      Top = 158
      Width = 140
      Height = 22
      Hint = 'JMSE'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblNJGRBF: TLabel
      Left = 10
      Top = 192
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '年金：'
    end
    object edtNJGRBF: TZOVEdit
      Left = 134
      Top = 188
      Width = 140
      Height = 22
      Hint = 'NJGRBF'
      Alignment = taRightJustify
      InputStyle = ISNumber
      DecimalLength = 2
      MaxLength = 12
      OnChange = edtSreChange
    end
    object lblBZ: TLabel
      Left = 10
      Top = 222
      Width = 120
      Alignment = taRightJustify
      AutoSize = False
      Caption = '备注：'
    end
    object edtBZ: TTavrixEdit
      Left = 134
      Top = 218
      Width = 425
      Height = 22
      Hint = 'BZ'
      MaxLength = 256
      OnChange = edtSreChange
    end
  end
  object sBtnSave: TModalSpeedButton
    Left = 260
    Top = 268
    Width = 70
    Height = 24
    Caption = '保存'
    OnClick = sBtnSaveClick
  end
  object btnPrev: TModalSpeedButton
    Left = 340
    Top = 268
    Width = 70
    Height = 24
    Caption = '上一条'
    OnClick = btnPrevClick
  end
  object btnNext: TModalSpeedButton
    Left = 420
    Top = 268
    Width = 70
    Height = 24
    Caption = '下一条'
    OnClick = btnNextClick
  end
end
