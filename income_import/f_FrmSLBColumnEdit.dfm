inherited frmSLBColumnEdit: TfrmSLBColumnEdit
  Caption = '批量修改'
  Width = 420
  Height = 200
  OnShow = FormShow
  inherited lblFooter: TLabel
    Top = 149
  end
  inherited Shape1: TShape
    Top = 155
    Width = 330
  end
  inherited sBtnClose: TModalSpeedButton
    Left = 320
    Top = 110
    Width = 70
    Height = 24
    Caption = '关闭'
    OnClick = sBtnCloseClick
  end
  object lblCol: TLabel
    Left = 20
    Top = 20
    Caption = '需要编辑的列：'
  end
  object CBoxCol: TTavrixComboBox
    Left = 110
    Top = 16
    Width = 180
    Height = 22
    Style = csDropDownList
  end
  object lblValue: TLabel
    Left = 20
    Top = 52
    Caption = '修改为：'
  end
  object BtnOperater: TModalSpeedButton
    Left = 110
    Top = 48
    Width = 40
    Height = 22
    Caption = '＝ '
    OnClick = BtnOperaterClick
  end
  object EditValue: TZOVEdit
    Left = 156
    Top = 48
    Width = 134
    Height = 22
    Alignment = taRightJustify
    InputStyle = ISNumber
    DecimalLength = 2
    MaxLength = 12
    Text = '0.00'
  end
  object CKBoxMutiLines: TTavrixCheckBox
    Left = 20
    Top = 84
    Width = 200
    Height = 17
    Caption = '只修改所选行'
    Checked = True
  end
  object btnYes: TModalSpeedButton
    Left = 240
    Top = 110
    Width = 70
    Height = 24
    Caption = '确定'
    OnClick = btnYesClick
  end
  object pmOperater: TPopupMenu
    object N1: TMenuItem
      Caption = '＝ '
      Tag = 1
      OnClick = N1Click
    end
    object N2: TMenuItem
      Caption = '＋ '
      Tag = 2
      OnClick = N2Click
    end
    object N3: TMenuItem
      Caption = '－ '
      Tag = 3
      OnClick = N3Click
    end
    object N4: TMenuItem
      Caption = '× '
      Tag = 4
      OnClick = N4Click
    end
    object N5: TMenuItem
      Caption = '÷ '
      Tag = 5
      OnClick = N5Click
    end
  end
end
