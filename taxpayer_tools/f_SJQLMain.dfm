inherited frmSJQLMain: TfrmSJQLMain
  Caption = '数据清理'
  Color = 16380908
  OnShow = FormShow
  object lblNote1: TLabel
    Left = 30
    Top = 40
    Width = 600
    Height = 14
    Caption = '清理代扣代缴数据库中的历史数据，提升系统效率。被清理的数据将打包存放在“备份路径”'
    Transparent = True
  end
  object lblNote2: TLabel
    Left = 30
    Top = 58
    Width = 600
    Height = 14
    Caption = '下，供必要时恢复使用。'
    Transparent = True
  end
  object lblRange: TLabel
    Left = 30
    Top = 88
    Width = 96
    Height = 14
    Caption = '清理并备份范围：'
    Transparent = True
  end
  object lblwsj: TLabel
    Left = 130
    Top = 88
    Width = 400
    Height = 14
    Font.Color = clRed
    ParentFont = False
    Transparent = True
    Visible = False
  end
  object lblBFLJ: TLabel
    Left = 30
    Top = 130
    Width = 96
    Height = 14
    Caption = '备份路径：'
    Transparent = True
  end
  object edtBFLJ: TTavrixEdit
    Left = 130
    Top = 126
    Width = 380
    Height = 22
    ReadOnly = True
  end
  object btnLoad: TPNGImageButtonEx
    Left = 520
    Top = 123
    Width = 96
    Height = 28
    Caption = '浏览'
    Font.Color = clWhite
    PngImg.Data = {file 'f_SJQLMain_button.png'}
    PngOver.Data = {file 'f_SJQLMain_button_over.png'}
    OnClick = btnLoadClick
  end
  object btnClear: TPNGImageButtonEx
    Left = 130
    Top = 180
    Width = 96
    Height = 28
    Caption = '清理并备份'
    Font.Color = clWhite
    PngImg.Data = {file 'f_SJQLMain_button.png'}
    PngOver.Data = {file 'f_SJQLMain_button_over.png'}
    OnClick = btnClearClick
  end
  object btnRegain: TPNGImageButtonEx
    Left = 250
    Top = 180
    Width = 96
    Height = 28
    Caption = '恢复'
    Font.Color = clWhite
    PngImg.Data = {file 'f_SJQLMain_button.png'}
    PngOver.Data = {file 'f_SJQLMain_button_over.png'}
    OnClick = btnRegainClick
  end
  object tmrInit: TTimer
    Interval = 50
    OnTimer = tmrInitTimer
  end
end
