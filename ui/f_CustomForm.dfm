object frm_Custom: Tfrm_Custom
  Left = 0
  Top = 0
  Width = 542
  Height = 373
  Color = clBtnFace
  KeyPreview = True
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  object Shape1: TShape
    Left = 0
    Top = 0
    Width = 542
    Height = 1
    Align = alTop
    Brush.Style = bsClear
    Pen.Color = 8618883
    Visible = False
  end
  object ModuleToolbar: TToolBar
    Left = 0
    Top = 0
    Width = 542
    Height = 26
    Align = alTop
    AutoSize = True
    ButtonHeight = 30
    ButtonWidth = 85
    Color = 14215386
    Flat = True
    Images = ImageList1
    List = True
    ParentColor = False
    ShowCaptions = True
    Transparent = False
  end
  object ImageList1: TImageList
    Height = 24
    Width = 24
  end
end
