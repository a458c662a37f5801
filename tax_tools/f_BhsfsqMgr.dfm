inherited frmBhsfsqMgr: TfrmBhsfsqMgr
  Width = 701
  Height = 467
  Caption = '不含税反算器'
  Font.Name = '宋体'
  OnShow = FormShow
  OnDestroy = FormDestroy
  inherited ModuleToolbar: TToolBar
    Visible = False
  end
  object pnlOptions: TVellPanel
    Left = 0
    Top = 0
    Width = 701
    Height = 61
    Align = alTop
    Color = 14417918
    BorderColor = 16768434
    BorderOuter = fsFlat
    ParentColor = False
    object lblSdxm: TLabel
      Left = 16
      Top = 10
      Width = 70
      Height = 14
      Caption = '所得项目：'
      Transparent = True
    end
    object pnlSdxm: TVellPanel
      Left = 90
      Top = 5
      Width = 420
      Height = 22
      Color = 14417918
      ParentColor = False
      object rbSdxmZCGZ: TTavrixRadioButton
        Left = 0
        Top = 3
        Width = 130
        Height = 17
        Caption = '正常工资薪金收入'
        Checked = True
        OnClick = rbSdxmClick
      end
      object rbSdxmQNJJ: TTavrixRadioButton
        Left = 140
        Top = 3
        Width = 120
        Height = 17
        Caption = '全年一次性奖金'
        OnClick = rbSdxmClick
      end
      object rbSdxmLWBC: TTavrixRadioButton
        Left = 270
        Top = 3
        Width = 100
        Height = 17
        Caption = '劳务报酬'
        OnClick = rbSdxmClick
      end
    end
    object lblFsxm: TLabel
      Left = 16
      Top = 37
      Width = 70
      Height = 14
      Caption = '反算项目：'
      Transparent = True
    end
    object pnlFsxm: TVellPanel
      Left = 90
      Top = 32
      Width = 420
      Height = 22
      Color = 14417918
      ParentColor = False
      object rbFsxmBhssr: TTavrixRadioButton
        Left = 0
        Top = 3
        Width = 130
        Height = 17
        Caption = '不含税收入'
        Checked = True
        OnClick = rbFsxmBhssrClick
      end
      object rbFsxmSfgz: TTavrixRadioButton
        Left = 140
        Top = 3
        Width = 120
        Height = 17
        Caption = '实发工资'
        OnClick = rbFsxmBhssrClick
      end
      object rbFsxmYnse: TTavrixRadioButton
        Left = 270
        Top = 3
        Width = 100
        Height = 17
        Caption = '应纳税额'
        OnClick = rbFsxmBhssrClick
      end
    end
  end
  object pnlClient: TVellPanel
    Left = 0
    Top = 61
    Width = 701
    Height = 406
    Align = alClient
    Color = 16777215
    ParentColor = False
    object pnlList: TVellPanel
      Left = 0
      Top = 0
      Width = 701
      Height = 200
      Align = alTop
      Color = 16773860
      BorderColor = 13939341
      BorderOuter = fsFlat
      ParentColor = False
      object pnlOperas: TVellPanel
        Left = 0
        Top = 0
        Width = 701
        Height = 31
        Align = alTop
        Color = 16773860
        ParentColor = False
        object btnAdd: TPNGImageButton
          Left = 8
          Top = 5
          Width = 20
          Height = 20
          Hint = '添加'
          ShowHint = True
          PngImg.Data = {file 'f_BhsfsqMgr_add.png'}
          OnClick = btnAddClick
        end
        object btnDel: TPNGImageButton
          Left = 34
          Top = 5
          Width = 20
          Height = 20
          Hint = '删除'
          ShowHint = True
          PngImg.Data = {file 'f_BhsfsqMgr_del.png'}
          OnClick = btnDelClick
        end
        object btnExportToExcel: TPNGImageButton
          Left = 60
          Top = 5
          Width = 20
          Height = 20
          Hint = '导出'
          ShowHint = True
          PngImg.Data = {file 'f_BhsfsqMgr_export.png'}
          OnClick = btnExportToExcelClick
        end
        object edtSearch: TTavrixEdit
          Left = 505
          Top = 5
          Width = 160
          Height = 21
          Anchors = [akTop, akRight]
          Font.Color = clGrayText
          MaxLength = 30
          ParentFont = False
          Text = '请输入姓名'
          OnEnter = edtSearchEnter
          OnExit = edtSearchExit
        end
        object btnSearch: TPNGImageButton
          Left = 672
          Top = 5
          Width = 20
          Height = 20
          Anchors = [akTop, akRight]
          Hint = '查找'
          ShowHint = True
          PngImg.Data = {file 'f_BhsfsqMgr_search.png'}
          OnClick = btnSearchClick
        end
      end
      object vstInfoList: TVirtualStringTree
        Left = 0
        Top = 31
        Width = 701
        Height = 169
        Align = alClient
        DefaultNodeHeight = 25
        Header.Height = 30
        Header.Options = [hoColumnResize, hoOwnerDraw, hoVisible]
        TreeOptions.MiscOptions = [toCheckSupport, toEditable, toGridExtensions, toFullRepaintOnResize]
        TreeOptions.PaintOptions = [toHotTrack, toShowHorzGridLines, toShowVertGridLines, toThemeAware]
        TreeOptions.SelectionOptions = [toExtendedFocus, toFullRowSelect, toMultiSelect]
        OnAdvancedHeaderDraw = vstInfoListAdvancedHeaderDraw
        OnBeforeItemErase = vstInfoListBeforeItemErase
        OnChange = vstInfoListChange
        OnChecked = vstInfoListChecked
        OnClick = vstInfoListClick
        OnCreateEditor = vstInfoListCreateEditor
        OnEdited = vstInfoListEdited
        OnEditing = vstInfoListEditing
        OnGetText = vstInfoListGetText
        OnHeaderDrawQueryElements = vstInfoListHeaderDrawQueryElements
        OnInitNode = vstInfoListInitNode
        OnPaintText = vstInfoListPaintText
      end
      object chkSelAll: TTavrixCheckBox
        Left = 6
        Top = 39
        Width = 14
        Height = 14
        OnClick = chkSelAllClick
      end
    end
    object pnlButtons: TVellPanel
      Left = 0
      Top = 200
      Width = 701
      Height = 44
      Align = alTop
      Color = 16777215
      ParentColor = False
      object btnBatchImoprt: TPNGImageButtonEx
        Left = 8
        Top = 8
        Width = 100
        Height = 28
        Caption = '批量导入'
        Font.Color = clWhite
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnBatchImoprtClick
      end
      object lblLoadMB: TLabel
        Left = 118
        Top = 16
        Width = 84
        Height = 14
        Caption = '获取导入模板'
        Font.Color = 11552008
        Font.Style = [fsUnderline]
        ParentFont = False
        Transparent = True
        OnClick = lblLoadMBClick
        OnMouseEnter = lblLoadMBMouseEnter
        OnMouseLeave = lblLoadMBMouseLeave
      end
      object btnSaveToDKDJ: TPNGImageButtonEx
        Left = 216
        Top = 8
        Width = 100
        Height = 28
        Caption = '导入明细报表'
        Font.Color = clWhite
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnSaveToDKDJClick
      end
    end
  end
  object Image2: TImage
    Left = 0
    Top = 0
    Width = 4
    Height = 30
    Visible = False
    Picture.Data = {file 'f_BhsfsqMgr_header.png'}
  end
  object dlgSaveZip: TSaveDialog
    DefaultExt = '.zip'
    Filter = 'ZIP压缩文件(*.zip)|*.zip'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing]
  end
  object dlgSaveXls: TSaveDialog
    DefaultExt = '.xls'
    Filter = 'Excel文件(*.xls)|*.xls'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofEnableSizing]
  end
end
