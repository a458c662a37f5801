object frm_CustomDlgZOV: Tfrm_CustomDlgZOV
  Left = 0
  Top = 0
  Width = 572
  Height = 432
  Font.Charset = 134
  Font.Height = -12
  Font.Name = '宋体'
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  object imgZOVBackground: TImage
    Left = 0
    Top = 0
    Width = 572
    Height = 432
    Align = alClient
    Stretch = True
    Picture.Data = {file 'f_CustomDlgZOV_background.png'}
  end
  object pnlZOVBackgroud: TVellPanel
    Left = 0
    Top = 0
    Width = 572
    Height = 432
    Align = alClient
    Ctl3D = False
    ParentColor = True
    Transparent = True
    object lblZOVTop: TLabel
      Left = 0
      Top = 0
      Width = 572
      Height = 10
      Align = alTop
      AutoSize = False
      Transparent = True
    end
    object lblZOVBottom: TLabel
      Left = 0
      Top = 422
      Width = 572
      Height = 10
      Align = alBottom
      AutoSize = False
      Transparent = True
    end
    object lblZOVLeft: TLabel
      Left = 0
      Top = 10
      Width = 10
      Height = 412
      Align = alLeft
      AutoSize = False
      Transparent = True
    end
    object lblZOVRight: TLabel
      Left = 562
      Top = 10
      Width = 10
      Height = 412
      Align = alRight
      AutoSize = False
      Transparent = True
    end
    object pnlZOVMain: TVellPanel
      Left = 10
      Top = 10
      Width = 552
      Height = 412
      Align = alClient
      Ctl3D = False
      ParentColor = True
      Transparent = True
    end
  end
  object tmZOVDelayInit: TTimer
    Enabled = False
    Interval = 20
    OnTimer = tmZOVDelayInitTimer
  end
end
