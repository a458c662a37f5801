inherited frmSFZCheck: TfrmSFZCheck
  Caption = '身份证验证'
  Color = 16641755
  OnShow = FormShow
  inherited ModuleToolbar: TToolBar
    object btnReturn: TToolButton
      Caption = '返回'
      OnClick = btnReturnClick
    end
  end
  inherited pnlToolResize: TPanel
    Visible = True
  end
  object edtIDCardCheak: TTavrixEdit
    Left = 60
    Top = 48
    Width = 360
    Height = 34
    MaxLength = 18
    Text = '请输入身份证号码...'
    Font.Color = clGrayText
    Font.Height = -16
    Font.Name = '微软雅黑'
    ParentFont = False
    OnChange = edtIDCardCheakChange
    OnKeyPress = edtIDCardCheakKeyPress
  end
  object btnCheck: TPNGImageButtonEx
    Left = 436
    Top = 48
    Width = 96
    Height = 34
    Caption = '验证'
    Font.Color = clWhite
    Font.Height = -16
    Font.Name = '微软雅黑'
    PngImg.Data = {file 'f_SFZCheck_check.png'}
    PngOver.Data = {file 'f_SFZCheck_check_over.png'}
    OnClick = btnCheckClick
  end
  object SFZYZ: TVellPanelBox
    Left = 60
    Top = 90
    Width = 360
    Height = 40
    BevelOuter = bvNone
    Color = 14741247
    ParentColor = False
    BorderColor = 4227327
    Visible = False
    object lblGshSFZ: TLabel
      Left = 8
      Top = 8
      Width = 300
      Height = 24
      AutoSize = False
      Caption = ''
      Font.Height = -18
      Font.Name = '微软雅黑'
      Font.Style = [fsBold]
      ParentFont = False
      Transparent = True
    end
    object img1: TImage
      Left = 324
      Top = 6
      Width = 28
      Height = 28
      Picture.Data = {file 'f_SFZCheck_valid.png'}
      Visible = False
    end
    object img2: TImage
      Left = 324
      Top = 6
      Width = 28
      Height = 28
      Picture.Data = {file 'f_SFZCheck_invalid.png'}
      Visible = False
    end
  end
  object lblIDCard: TLabel
    Left = 60
    Top = 146
    Width = 130
    Height = 22
    AutoSize = False
    Caption = '18位身份证号码：'
    Font.Height = -14
    Font.Name = '微软雅黑'
    ParentFont = False
    Alignment = taRightJustify
    Transparent = True
  end
  object edtIDCard: TLabel
    Left = 196
    Top = 146
    Width = 300
    Height = 22
    AutoSize = False
    Caption = '——'
    Font.Height = -14
    Font.Name = '微软雅黑'
    ParentFont = False
    Transparent = True
  end
  object lblCSRQ: TLabel
    Left = 60
    Top = 176
    Width = 130
    Height = 22
    AutoSize = False
    Caption = '出生年月：'
    Font.Height = -14
    Font.Name = '微软雅黑'
    ParentFont = False
    Alignment = taRightJustify
    Transparent = True
  end
  object edtCSRQ: TLabel
    Left = 196
    Top = 176
    Width = 300
    Height = 22
    AutoSize = False
    Caption = '——'
    Font.Height = -14
    Font.Name = '微软雅黑'
    ParentFont = False
    Transparent = True
  end
  object lblXBCaption: TLabel
    Left = 60
    Top = 206
    Width = 130
    Height = 22
    AutoSize = False
    Caption = '性别：'
    Font.Height = -14
    Font.Name = '微软雅黑'
    ParentFont = False
    Alignment = taRightJustify
    Transparent = True
  end
  object lblXB: TLabel
    Left = 196
    Top = 206
    Width = 40
    Height = 22
    AutoSize = False
    Caption = '——'
    Font.Height = -14
    Font.Name = '微软雅黑'
    ParentFont = False
    Transparent = True
  end
  object lblZoneName: TLabel
    Left = 60
    Top = 236
    Width = 130
    Height = 22
    AutoSize = False
    Caption = '原发证地：'
    Font.Height = -14
    Font.Name = '微软雅黑'
    ParentFont = False
    Alignment = taRightJustify
    Transparent = True
  end
  object edtZoneName: TLabel
    Left = 196
    Top = 236
    Width = 300
    Height = 22
    AutoSize = False
    Caption = '——'
    Font.Height = -14
    Font.Name = '微软雅黑'
    ParentFont = False
    Transparent = True
  end
  object imgM: TImage
    Left = 240
    Top = 205
    Width = 24
    Height = 24
    Picture.Data = {file 'f_SFZCheck_male.png'}
  end
  object imgW: TImage
    Left = 240
    Top = 205
    Width = 24
    Height = 24
    Picture.Data = {file 'f_SFZCheck_female.png'}
    Visible = False
  end
  object lblTip: TLabel
    Left = 60
    Top = 270
    Width = 300
    Height = 20
    AutoSize = False
    Caption = '注：以上信息仅供参考'
    Font.Color = clGrayText
    Font.Height = -12
    Font.Name = '微软雅黑'
    ParentFont = False
    Transparent = True
  end
  object vellpnlbxzgqr: TVellPanelBox
    Left = 60
    Top = 290
    Width = 720
    Height = 40
    BevelOuter = bvNone
    Color = 14741247
    ParentColor = False
    BorderColor = 4227327
    Visible = False
    object imgQuestion: TImage
      Left = 8
      Top = 6
      Width = 28
      Height = 28
      Picture.Data = {file 'f_SFZCheck_question.png'}
    end
    object lblTsxx: TLabel
      Left = 44
      Top = 10
      Width = 560
      Height = 22
      AutoSize = False
      Caption = ''
      Font.Height = -14
      Font.Name = '微软雅黑'
      ParentFont = False
      Transparent = True
    end
    object btnzh: TPNGImageButtonEx
      Left = 616
      Top = 5
      Width = 96
      Height = 30
      Caption = '转换'
      Font.Color = clWhite
      Font.Height = -14
      Font.Name = '微软雅黑'
      PngImg.Data = {file 'f_SFZCheck_convert.png'}
      PngOver.Data = {file 'f_SFZCheck_convert_over.png'}
      OnClick = btnzhClick
    end
  end
  object pnlNsrList1: TPanel
    Left = 60
    Top = 334
    Width = 720
    Height = 34
    BevelOuter = bvNone
    Color = 16641755
    ParentColor = False
    Visible = False
    object VellPanel1: TVellPanel
      Left = 0
      Top = 0
      Width = 657
      Height = 34
      Color = 16641755
      ParentColor = False
      object imgxm0: TPNGImageButton
        Tag = 0
        Left = 7
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm0: TLabel
        Left = 7
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm1: TPNGImageButton
        Tag = 1
        Left = 72
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm1: TLabel
        Left = 72
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm2: TPNGImageButton
        Tag = 2
        Left = 137
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm2: TLabel
        Left = 137
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm3: TPNGImageButton
        Tag = 3
        Left = 202
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm3: TLabel
        Left = 202
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm4: TPNGImageButton
        Tag = 4
        Left = 267
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm4: TLabel
        Left = 267
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm5: TPNGImageButton
        Tag = 5
        Left = 332
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm5: TLabel
        Left = 332
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm6: TPNGImageButton
        Tag = 6
        Left = 397
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm6: TLabel
        Left = 397
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm7: TPNGImageButton
        Tag = 7
        Left = 462
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm7: TLabel
        Left = 462
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm8: TPNGImageButton
        Tag = 8
        Left = 527
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm8: TLabel
        Left = 527
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm9: TPNGImageButton
        Tag = 9
        Left = 592
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm9: TLabel
        Left = 592
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
    end
  end
  object pnlNsrList2: TPanel
    Left = 60
    Top = 368
    Width = 720
    Height = 34
    BevelOuter = bvNone
    Color = 16641755
    ParentColor = False
    Visible = False
    object VellPanel2: TVellPanel
      Left = 0
      Top = 0
      Width = 657
      Height = 34
      Color = 16641755
      ParentColor = False
      object imgxm10: TPNGImageButton
        Tag = 10
        Left = 7
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm10: TLabel
        Left = 7
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm11: TPNGImageButton
        Tag = 11
        Left = 72
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm11: TLabel
        Left = 72
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm12: TPNGImageButton
        Tag = 12
        Left = 137
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm12: TLabel
        Left = 137
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm13: TPNGImageButton
        Tag = 13
        Left = 202
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm13: TLabel
        Left = 202
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm14: TPNGImageButton
        Tag = 14
        Left = 267
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm14: TLabel
        Left = 267
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm15: TPNGImageButton
        Tag = 15
        Left = 332
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm15: TLabel
        Left = 332
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm16: TPNGImageButton
        Tag = 16
        Left = 397
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm16: TLabel
        Left = 397
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm17: TPNGImageButton
        Tag = 17
        Left = 462
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm17: TLabel
        Left = 462
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm18: TPNGImageButton
        Tag = 18
        Left = 527
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm18: TLabel
        Left = 527
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm19: TPNGImageButton
        Tag = 19
        Left = 592
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm19: TLabel
        Left = 592
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
    end
  end
  object pnlNsrList3: TPanel
    Left = 60
    Top = 402
    Width = 720
    Height = 34
    BevelOuter = bvNone
    Color = 16641755
    ParentColor = False
    Visible = False
    object VellPanel3: TVellPanel
      Left = 0
      Top = 0
      Width = 657
      Height = 34
      Color = 16641755
      ParentColor = False
      object imgxm20: TPNGImageButton
        Tag = 20
        Left = 7
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm20: TLabel
        Left = 7
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm21: TPNGImageButton
        Tag = 21
        Left = 72
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm21: TLabel
        Left = 72
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm22: TPNGImageButton
        Tag = 22
        Left = 137
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm22: TLabel
        Left = 137
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm23: TPNGImageButton
        Tag = 23
        Left = 202
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm23: TLabel
        Left = 202
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm24: TPNGImageButton
        Tag = 24
        Left = 267
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm24: TLabel
        Left = 267
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm25: TPNGImageButton
        Tag = 25
        Left = 332
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm25: TLabel
        Left = 332
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm26: TPNGImageButton
        Tag = 26
        Left = 397
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm26: TLabel
        Left = 397
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm27: TPNGImageButton
        Tag = 27
        Left = 462
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm27: TLabel
        Left = 462
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm28: TPNGImageButton
        Tag = 28
        Left = 527
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm28: TLabel
        Left = 527
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
      object imgxm29: TPNGImageButton
        Tag = 29
        Left = 592
        Top = 3
        Width = 50
        Height = 28
        Hint = '点击移除'
        ShowHint = True
        PngImg.Data = {file 'f_SFZCheck_name.png'}
        PngOver.Data = {file 'f_SFZCheck_name_over.png'}
        OnClick = imgxmClick
      end
      object lblxm29: TLabel
        Left = 592
        Top = 8
        Width = 50
        Height = 18
        AutoSize = False
        Caption = '未命名'
        Alignment = taCenter
        Font.Height = -12
        Font.Name = '微软雅黑'
        ParentFont = False
        Visible = False
        Transparent = True
      end
    end
  end
  object vellpnlbxzhcg: TVellPanelBox
    Left = 60
    Top = 442
    Width = 720
    Height = 62
    BevelOuter = bvNone
    Color = 15138790
    ParentColor = False
    BorderColor = 3853596
    Visible = False
    object lblZhcg: TLabel
      Left = 12
      Top = 6
      Width = 300
      Height = 22
      AutoSize = False
      Caption = '转换成功！'
      Font.Color = 3853596
      Font.Height = -16
      Font.Name = '微软雅黑'
      Font.Style = [fsBold]
      ParentFont = False
      Transparent = True
    end
    object lblZhcg1: TLabel
      Left = 12
      Top = 30
      Width = 700
      Height = 18
      AutoSize = False
      Caption = '该纳税人在税务局数据库中仍存在15位身份证号码，若需要将其转换为18位，'
      Font.Height = -12
      Font.Name = '微软雅黑'
      ParentFont = False
      Transparent = True
    end
    object lblZhcg2: TLabel
      Left = 12
      Top = 48
      Width = 700
      Height = 18
      AutoSize = False
      Caption = '请前往税务局办理“纳税人更换身份证”业务。'
      Font.Height = -12
      Font.Name = '微软雅黑'
      ParentFont = False
      Transparent = True
    end
  end
end
