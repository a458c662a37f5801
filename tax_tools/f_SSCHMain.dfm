inherited frmSSCHMain: TfrmSSCHMain
  Width = 900
  Height = 560
  Caption = '筹划前后薪酬数据对比(201201 - 201206)'
  Font.Name = '宋体'
  OnShow = FormShow
  inherited ModuleToolbar: TToolBar
    Visible = False
  end
  inherited pnlBackground: TVellPanel
    object pnl3: TVellPanel
      Left = 0
      Top = 0
      Width = 900
      Height = 40
      Align = alTop
      Color = 16051945
      ParentColor = False
      object btnShowQuery: TPNGImageButtonEx
        Left = 8
        Top = 6
        Width = 116
        Height = 28
        Caption = '查询'
        Font.Color = clWhite
        Stretch = True
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnShowQueryClick
      end
      object btnPrintDB: TPNGImageButtonEx
        Left = 130
        Top = 6
        Width = 116
        Height = 28
        Caption = '打印筹划对比明细'
        Font.Color = clWhite
        Stretch = True
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnPrintDBClick
      end
      object btnExportMX: TPNGImageButtonEx
        Left = 252
        Top = 6
        Width = 116
        Height = 28
        Caption = '导出筹划结果明细'
        Font.Color = clWhite
        Stretch = True
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnExportMXClick
      end
      object btnExportDB: TPNGImageButtonEx
        Left = 374
        Top = 6
        Width = 116
        Height = 28
        Caption = '导出筹划对比明细'
        Font.Color = clWhite
        Stretch = True
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnExportDBClick
      end
      object btnImportToDKDJ: TPNGImageButtonEx
        Left = 496
        Top = 6
        Width = 116
        Height = 28
        Caption = '导入明细报表'
        Font.Color = clWhite
        Stretch = True
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnImportToDKDJClick
      end
      object btnClear: TPNGImageButtonEx
        Left = 618
        Top = 6
        Width = 116
        Height = 28
        Caption = '清空'
        Font.Color = clWhite
        Stretch = True
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnClearClick
      end
      object btnReturn: TPNGImageButtonEx
        Left = 740
        Top = 6
        Width = 116
        Height = 28
        Caption = '返回'
        Font.Color = clWhite
        Stretch = True
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnReturnClick
      end
    end
    object pnlQuery: TVellPanel
      Left = 0
      Top = 40
      Width = 900
      Height = 40
      Align = alTop
      BorderColor = 10070188
      BorderShadow = 14215660
      Color = clWhite
      ParentColor = False
      Visible = False
      object lblXM: TLabel
        Left = 12
        Top = 13
        Width = 42
        Height = 14
        Caption = '姓名：'
        Transparent = True
      end
      object edtXM: TTavrixEdit
        Left = 56
        Top = 9
        Width = 120
        Height = 22
        MaxLength = 40
      end
      object lblZZHM: TLabel
        Left = 190
        Top = 13
        Width = 84
        Height = 14
        Caption = '身份证号码：'
        Transparent = True
      end
      object edtZZHM: TTavrixEdit
        Left = 276
        Top = 9
        Width = 170
        Height = 22
        MaxLength = 32
      end
      object lblZZLX: TLabel
        Left = 460
        Top = 13
        Width = 70
        Height = 14
        Caption = '证照类型：'
        Transparent = True
        Visible = False
      end
      object cbxZZLX: TTavrixComboBox
        Left = 530
        Top = 9
        Width = 120
        Height = 22
        Style = csDropDownList
        Visible = False
      end
      object btnQuery: TPNGImageButtonEx
        Left = 460
        Top = 6
        Width = 70
        Height = 28
        Caption = '查询'
        Font.Color = clWhite
        Stretch = True
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnQueryClick
      end
      object btnReSetQuery: TPNGImageButtonEx
        Left = 536
        Top = 6
        Width = 70
        Height = 28
        Caption = '清空'
        Font.Color = clWhite
        Stretch = True
        PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
        PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
        OnClick = btnReSetQueryClick
      end
    end
    object pnlNote: TVellPanel
      Left = 0
      Top = 80
      Width = 900
      Height = 24
      Align = alTop
      ParentColor = True
      Transparent = True
      object lblNote: TLabel
        Left = 8
        Top = 5
        Width = 400
        Height = 14
        Caption = '说明:列表中红色显示的数据表示筹划前后有变化'
        Font.Color = clRed
        ParentFont = False
        Transparent = True
      end
    end
    object vstInfoList: TVirtualStringTree
      Left = 0
      Top = 104
      Width = 900
      Height = 430
      Align = alClient
      DefaultNodeHeight = 36
      Header.Height = 36
      Header.Options = [hoColumnResize, hoOwnerDraw, hoVisible]
      Colors.FocusedSelectionColor = 12937777
      Colors.UnfocusedSelectionColor = 12775679
      TreeOptions.MiscOptions = [toGridExtensions, toFullRepaintOnResize]
      TreeOptions.PaintOptions = [toShowHorzGridLines, toShowVertGridLines, toThemeAware]
      TreeOptions.SelectionOptions = [toFullRowSelect]
      OnAdvancedHeaderDraw = vstInfoListAdvancedHeaderDraw
      OnCompareNodes = vstInfoListCompareNodes
      OnGetText = vstInfoListGetText
      OnHeaderClick = vstInfoListHeaderClick
      OnHeaderDrawQueryElements = vstInfoListHeaderDrawQueryElements
      OnInitNode = vstInfoListInitNode
      OnPaintText = vstInfoListPaintText
    end
  end
  object timerExecPlan: TTimer
    Enabled = False
    Interval = 100
    OnTimer = timerExecPlanTimer
  end
  object dlgSaveXls: TSaveDialog
    DefaultExt = '.xls'
    Filter = 'Excel文件(*.xls)|*.xls'
  end
end
