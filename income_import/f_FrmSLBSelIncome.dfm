inherited FrmSLBSelIncome: TFrmSLBSelIncome
  Caption = '请选择收入信息Excel文件'
  Width = 491
  Height = 200
  OnShow = FormShow
  inherited lblFooter: TLabel
    Top = 149
  end
  inherited Shape1: TShape
    Top = 155
  end
  inherited sBtnClose: TModalSpeedButton
    Left = 400
    Top = 110
    Width = 70
    Height = 24
    Caption = '取消'
    OnClick = sBtnCloseClick
  end
  object lblTop1: TLabel
    Left = 20
    Top = 16
    Caption = '您将导入所得月份为'
  end
  object lblSDYF: TLabel
    Left = 128
    Top = 16
    Width = 76
    AutoSize = False
    Font.Style = [fsBold]
    ParentFont = False
  end
  object lblTop2: TLabel
    Left = 206
    Top = 16
    Caption = '的数据，请选择要导入的Excel文件：'
  end
  object lbPath1: TLabel
    Left = 20
    Top = 46
    Caption = '文件一路径：'
  end
  object edtPath1: TTavrixEdit
    Left = 96
    Top = 42
    Width = 290
    Height = 22
  end
  object btnOpen1: TModalSpeedButton
    Left = 396
    Top = 42
    Width = 74
    Height = 22
    Caption = '浏 览 ..'
    OnClick = btnOpen1Click
  end
  object lbPath2: TLabel
    Left = 20
    Top = 76
    Caption = '文件二路径：'
  end
  object edtPath2: TTavrixEdit
    Left = 96
    Top = 72
    Width = 290
    Height = 22
  end
  object btnOpen2: TModalSpeedButton
    Left = 396
    Top = 72
    Width = 74
    Height = 22
    Caption = '浏 览 ..'
    OnClick = btnOpen2Click
  end
  object btnEnter: TModalSpeedButton
    Left = 320
    Top = 110
    Width = 70
    Height = 24
    Caption = '确 定'
    OnClick = btnEnterClick
  end
  object OpenDia1: TOpenDialog
  end
  object OpenDia2: TOpenDialog
  end
end
