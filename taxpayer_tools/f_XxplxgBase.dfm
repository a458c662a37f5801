inherited frmXxplxgBase: TfrmXxplxgBase
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientWidth = 400
  ClientHeight = 210
  Caption = '修改'
  Color = 16641755
  inherited lblFooter: TLabel
    Left = 11
    Top = 190
  end
  inherited Shape1: TShape
    Left = 72
    Top = 196
    Width = 316
  end
  inherited sBtnClose: TModalSpeedButton
    Visible = False
  end
  object btnModify: TImageButton
    Left = 236
    Top = 156
    Width = 62
    Height = 23
    AutoSize = False
    Bitmap.Data = {file 'f_Xxplxg_modify.bmp'}
    OnClick = btnModifyClick
  end
  object btnCancle: TImageButton
    Left = 316
    Top = 156
    Width = 62
    Height = 23
    AutoSize = False
    Bitmap.Data = {file 'f_Xxplxg_cancel.bmp'}
    OnClick = btnCancleClick
  end
end
