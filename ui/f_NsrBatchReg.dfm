inherited frm_NsrBatchReg: Tfrm_NsrBatchReg
  Width = 830
  Height = 489
  BorderStyle = bsDialog
  Position = poScreenCenter
  Caption = '纳税人信息批量登记（共 0 人）'
  OnShow = FormShow
  OnCloseQuery = FormCloseQuery
  inherited imgZOVBackground: TImage
    Width = 830
    Height = 489
  end
  inherited pnlZOVBackgroud: TVellPanel
    Width = 830
    Height = 489
    inherited pnlZOVMain: TVellPanel
      Width = 810
      Height = 469
      object lblPrompt: TLabel
        Left = 0
        Top = 0
        Width = 810
        Height = 22
        Align = alTop
        AutoSize = False
        Font.Height = -12
        Font.Name = '宋体'
        Font.Color = 0
        ParentFont = False
        Transparent = True
      end
      object pnlBottom: TPanel
        Left = 0
        Top = 429
        Width = 810
        Height = 40
        Align = alBottom
        BevelOuter = bvNone
        ParentColor = True
        object btnSave: TPNGImageButtonEx
          Left = 440
          Top = 6
          Width = 114
          Height = 29
          AutoSize = False
          Stretch = True
          Caption = '登记'
          Font.Height = -13
          Font.Name = '宋体'
          Font.Color = 16777215
          PngImg.Data = {file 'f_NsrBatchReg_button.png'}
          PngOver.Data = {file 'f_NsrBatchReg_button_over.png'}
          OnClick = btnSaveClick
        end
        object btnClose: TPNGImageButtonEx
          Left = 564
          Top = 6
          Width = 114
          Height = 29
          AutoSize = False
          Stretch = True
          Caption = '不登记'
          Font.Height = -13
          Font.Name = '宋体'
          Font.Color = 16777215
          PngImg.Data = {file 'f_NsrBatchReg_button.png'}
          PngOver.Data = {file 'f_NsrBatchReg_button_over.png'}
          OnClick = btnCloseClick
        end
        object btnCancelImport: TPNGImageButtonEx
          Left = 688
          Top = 6
          Width = 114
          Height = 29
          AutoSize = False
          Stretch = True
          Caption = '取消导入'
          Font.Height = -13
          Font.Name = '宋体'
          Font.Color = 16777215
          PngImg.Data = {file 'f_NsrBatchReg_button.png'}
          PngOver.Data = {file 'f_NsrBatchReg_button_over.png'}
          OnClick = btnCancelImportClick
        end
      end
      object vst: TVirtualStringTree
        Left = 0
        Top = 22
        Width = 810
        Height = 407
        Align = alClient
        CheckImageKind = ckXP
        DefaultNodeHeight = 22
        Colors.FocusedSelectionColor = 12937777
        Colors.FocusedSelectionBorderColor = 12937777
        Colors.SelectionRectangleBorderColor = 12937777
        Header.Height = 24
        Header.Options = [hoColumnResize, hoDblClickResize, hoHotTrack, hoOwnerDraw, hoShowImages, hoVisible]
        Header.Style = hsXPStyle
        TreeOptions.MiscOptions = [toCheckSupport, toEditable, toFullRepaintOnResize, toGridExtensions]
        TreeOptions.PaintOptions = [toShowHorzGridLines, toShowVertGridLines, toThemeAware, toFullVertGridLines]
        TreeOptions.SelectionOptions = [toExtendedFocus, toFullRowSelect, toMultiSelect, toRightClickSelect]
        OnAdvancedHeaderDraw = vstAdvancedHeaderDraw
        OnChange = vstChange
        OnChecking = vstChecking
        OnCreateEditor = vstCreateEditor
        OnEdited = vstEdited
        OnEditing = vstEditing
        OnFocusChanged = vstFocusChanged
        OnGetText = vstGetText
        OnHeaderClick = vstHeaderClick
        OnHeaderDrawQueryElements = vstHeaderDrawQueryElements
        OnInitNode = vstInitNode
        OnScroll = vstScroll
      end
      object ckSelAll: TTavrixCheckBox
        Left = 5
        Top = 27
        Width = 14
        Height = 14
        Color = 16773860
        ParentColor = False
        OnClick = ckSelAllClick
      end
    end
  end
end
