inherited frm_NsrBatchEdit: Tfrm_NsrBatchEdit
  BorderStyle = bsDialog
  Position = poScreenCenter
  ClientWidth = 273
  ClientHeight = 121
  Caption = '人员批量修改'
  OnClose = FormClose
  inherited imgZOVBackground: TImage
    Width = 273
    Height = 121
  end
  inherited pnlZOVBackgroud: TVellPanel
    Width = 273
    Height = 121
    inherited pnlZOVMain: TVellPanel
      Width = 253
      Height = 101
      object lblCaption: TLabel
        Left = 10
        Top = 10
        Width = 221
        Height = 14
        AutoSize = False
        Transparent = True
      end
      object pnlEditArea: TVellPanel
        Left = 10
        Top = 30
        Width = 236
        Height = 26
        ParentColor = True
        Transparent = True
      end
      object btnModify: TImageButton
        Left = 105
        Top = 71
        Width = 62
        Height = 23
        AutoSize = False
        Bitmap.Data = {file 'f_NsrBatchEdit_modify.bmp'}
        OnClick = btnModifyClick
      end
      object btnCancle: TImageButton
        Left = 185
        Top = 71
        Width = 62
        Height = 23
        AutoSize = False
        Bitmap.Data = {file 'f_NsrBatchEdit_cancel.bmp'}
        OnClick = btnCancleClick
      end
    end
  end
end
