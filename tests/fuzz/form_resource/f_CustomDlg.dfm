object frm_CustomDlg: Tfrm_CustomDlg
  Left = 0
  Top = 0
  BorderStyle = bsSingle
  Width = 491
  Height = 312
  Font.Charset = 134
  Font.Height = -12
  Font.Name = '宋体'
  Position = poDesktopCenter
  OnClose = FormClose
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object pnlTop: TPanel
    Left = 0
    Top = 0
    Width = 491
    Height = 37
    Align = alTop
    BevelOuter = bvNone
    Color = 8375432
    ParentColor = False
    object lbBusinessName: TLabel
      Left = 15
      Top = 10
      Caption = '模块名称'
      Font.Height = -16
      Font.Name = '黑体'
      Font.Color = clWindow
      ParentFont = False
      Transparent = True
    end
  end
  object Bevel1: TBevel
    Left = 14
    Top = 264
    Width = 467
    Height = 5
    Shape = bsBottomLine
  end
  object lblFooter: TLabel
    Left = 18
    Top = 262
    Caption = '个税工具箱'
    Enabled = False
    Visible = False
  end
  object sBtnClose: TModalSpeedButton
    Left = 410
    Top = 279
    Width = 67
    Height = 22
    Caption = '关闭'
  end
end
