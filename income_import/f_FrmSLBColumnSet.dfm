inherited frmSetColumn: TfrmSetColumn
  Caption = '列设置'
  Width = 855
  Height = 474
  OnShow = FormShow
  inherited lblFooter: TLabel
    Visible = False
  end
  inherited Shape1: TShape
    Visible = False
  end
  inherited sBtnClose: TModalSpeedButton
    Visible = False
  end
  object lblSetting: TLabel
    Left = 20
    Top = 14
    Caption = '正在设置列：'
  end
  object lblTittle: TLabel
    Left = 100
    Top = 14
    Width = 400
    Height = 14
    AutoSize = False
    Font.Style = [fsBold]
    ParentFont = False
  end
  object pnlSource: TPanel
    Left = 20
    Top = 36
    Width = 800
    Height = 94
    BevelOuter = bvNone
    ParentColor = True
    object rbFromExcel: TTavrixRadioButton
      Left = 8
      Top = 10
      Width = 112
      Height = 17
      Caption = '来源于Excel列：'
      OnClick = rbFromExcelClick
    end
    object edtResult: TTavrixEdit
      Left = 124
      Top = 7
      Width = 600
      Height = 22
      ReadOnly = True
      OnKeyPress = edtResultKeyPress
    end
    object Shape3: TShape
      Left = 8
      Top = 38
      Width = 716
      Height = 1
      Pen.Color = 14215386
    end
    object rbFixed: TTavrixRadioButton
      Left = 8
      Top = 50
      Width = 112
      Height = 17
      Caption = '设置为固定值：'
      OnClick = rbFixedClick
    end
    object edtFixed: TTavrixEdit
      Left = 124
      Top = 47
      Width = 200
      Height = 22
      OnEnter = edtFixedEnter
    end
    object lblRemind: TLabel
      Left = 124
      Top = 74
      Caption = '固定值为金额时，请输入0到999999999.99之间的数字。'
      Font.Color = 8421504
      ParentFont = False
    end
  end
  object pnlButtom: TPanel
    Left = 0
    Top = 134
    Width = 855
    Height = 340
    Align = alBottom
    BevelOuter = bvNone
    ParentColor = True
    object ImgMain: TImage
      Left = 20
      Top = 0
      Width = 815
      Height = 1
    end
    object lblColumns: TLabel
      Left = 20
      Top = 6
      Caption = '点选Excel列'
    end
    object ScrollBox: TScrollBox
      Left = 20
      Top = 26
      Width = 605
      Height = 240
      BorderStyle = bsNone
      Color = 16643566
      ParentColor = False
    end
    object pnlArithmetic: TPanel
      Left = 645
      Top = 26
      Width = 180
      Height = 184
      BevelOuter = bvNone
      ParentColor = True
      object btn7: TSpeedButton
        Left = 0
        Top = 0
        Width = 40
        Height = 32
        Caption = '7'
        Hint = '7'
        OnClick = btnArithmeticClick
      end
      object btn8: TSpeedButton
        Left = 45
        Top = 0
        Width = 40
        Height = 32
        Caption = '8'
        Hint = '8'
        OnClick = btnArithmeticClick
      end
      object btn9: TSpeedButton
        Left = 90
        Top = 0
        Width = 40
        Height = 32
        Caption = '9'
        Hint = '9'
        OnClick = btnArithmeticClick
      end
      object btnDot: TSpeedButton
        Left = 135
        Top = 0
        Width = 40
        Height = 32
        Caption = '.'
        Hint = '.'
        OnClick = btnArithmeticClick
      end
      object btn4: TSpeedButton
        Left = 0
        Top = 37
        Width = 40
        Height = 32
        Caption = '4'
        Hint = '4'
        OnClick = btnArithmeticClick
      end
      object btn5: TSpeedButton
        Left = 45
        Top = 37
        Width = 40
        Height = 32
        Caption = '5'
        Hint = '5'
        OnClick = btnArithmeticClick
      end
      object btn6: TSpeedButton
        Left = 90
        Top = 37
        Width = 40
        Height = 32
        Caption = '6'
        Hint = '6'
        OnClick = btnArithmeticClick
      end
      object btnAdd: TSpeedButton
        Left = 135
        Top = 37
        Width = 40
        Height = 32
        Caption = '+'
        Hint = '+'
        OnClick = btnArithmeticClick
      end
      object btn1: TSpeedButton
        Left = 0
        Top = 74
        Width = 40
        Height = 32
        Caption = '1'
        Hint = '1'
        OnClick = btnArithmeticClick
      end
      object btn2: TSpeedButton
        Left = 45
        Top = 74
        Width = 40
        Height = 32
        Caption = '2'
        Hint = '2'
        OnClick = btnArithmeticClick
      end
      object btn3: TSpeedButton
        Left = 90
        Top = 74
        Width = 40
        Height = 32
        Caption = '3'
        Hint = '3'
        OnClick = btnArithmeticClick
      end
      object btnSub: TSpeedButton
        Left = 135
        Top = 74
        Width = 40
        Height = 32
        Caption = '-'
        Hint = '-'
        OnClick = btnArithmeticClick
      end
      object btn0: TSpeedButton
        Left = 0
        Top = 111
        Width = 40
        Height = 32
        Caption = '0'
        Hint = '0'
        OnClick = btnArithmeticClick
      end
      object btnLeft: TSpeedButton
        Left = 45
        Top = 111
        Width = 40
        Height = 32
        Caption = '('
        Hint = '('
        OnClick = btnArithmeticClick
      end
      object btnRight: TSpeedButton
        Left = 90
        Top = 111
        Width = 40
        Height = 32
        Caption = ')'
        Hint = ')'
        OnClick = btnArithmeticClick
      end
      object btnMul: TSpeedButton
        Left = 135
        Top = 111
        Width = 40
        Height = 32
        Caption = '*'
        Hint = '*'
        OnClick = btnArithmeticClick
      end
      object btnClear: TSpeedButton
        Left = 0
        Top = 148
        Width = 130
        Height = 32
        Caption = '清空'
        OnClick = btnClearClick
      end
      object btnDiv: TSpeedButton
        Left = 135
        Top = 148
        Width = 40
        Height = 32
        Caption = '/'
        Hint = '/'
        OnClick = btnArithmeticClick
      end
    end
    object Shape4: TShape
      Left = 20
      Top = 280
      Width = 741
      Height = 1
      Pen.Color = 12164479
      Pen.Style = psDot
    end
    object btnYes: TSpeedButton
      Left = 692
      Top = 292
      Width = 75
      Height = 26
      Caption = '确定'
      OnClick = btnYesClick
    end
    object btnCancel: TSpeedButton
      Left = 777
      Top = 292
      Width = 75
      Height = 26
      Caption = '取消'
      OnClick = btnCancelClick
    end
  end
end
