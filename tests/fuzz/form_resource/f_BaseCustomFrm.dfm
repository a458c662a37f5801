inherited FrmBaseCustom: TFrmBaseCustom
  object img1: TImage
    Left = 0
    Top = 26
    Width = 542
    Height = 347
    Align = alClient
    Stretch = True
    Picture.Data = {file 'f_BaseCustomFrm_background.png'}
  end
  object pnlBackground: TVellPanel
    Left = 0
    Top = 26
    Width = 542
    Height = 347
    Align = alClient
    Ctl3D = False
    ParentColor = True
    Transparent = True
  end
end
