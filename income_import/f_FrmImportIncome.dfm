inherited frmImportIncome: TfrmImportIncome
  Caption = '速录宝-导入收入信息'
  Width = 900
  Height = 530
  Color = 16641755
  OnShow = FormShow
  OnCloseQuery = FormCloseQuery
  inherited ModuleToolbar: TToolBar
    Visible = False
  end
  object pnlTool: TPanel
    Left = 0
    Top = 0
    Width = 900
    Height = 34
    Align = alTop
    BevelOuter = bvNone
    Color = 15658734
    ParentColor = False
    object btnSeachPnl: TModalSpeedButton
      Left = 6
      Top = 5
      Width = 44
      Height = 24
      Caption = '查看'
      Flat = True
      Enabled = False
      OnClick = btnSeachPnlClick
    end
    object btnExcelImpt: TModalSpeedButton
      Left = 54
      Top = 5
      Width = 79
      Height = 24
      Caption = 'EXCEL导入'
      Flat = True
      OnClick = btnExcelImptClick
    end
    object btnXSYCL: TModalSpeedButton
      Left = 137
      Top = 5
      Width = 93
      Height = 24
      Caption = '显示/隐藏列'
      Flat = True
      OnClick = btnXSYCLClick
    end
    object btnUpdate: TModalSpeedButton
      Left = 234
      Top = 5
      Width = 44
      Height = 24
      Caption = '修改'
      Flat = True
      OnClick = btnUpdateClick
    end
    object btnMultiUpdate: TModalSpeedButton
      Left = 282
      Top = 5
      Width = 72
      Height = 24
      Caption = '批量修改'
      Flat = True
      OnClick = btnMultiUpdateClick
    end
    object btnDelete: TModalSpeedButton
      Left = 358
      Top = 5
      Width = 44
      Height = 24
      Caption = '删除'
      Flat = True
      OnClick = btnDeleteClick
    end
    object btnSave: TModalSpeedButton
      Left = 406
      Top = 5
      Width = 44
      Height = 24
      Caption = '保存'
      Flat = True
      OnClick = btnSaveClick
    end
    object btnImptDKDJ: TModalSpeedButton
      Left = 454
      Top = 5
      Width = 100
      Height = 24
      Caption = '导入明细报表'
      Flat = True
      OnClick = btnImptDKDJClick
    end
    object btnBatchXGNSRZT: TModalSpeedButton
      Left = 558
      Top = 5
      Width = 170
      Height = 24
      Caption = '本月无收入纳税状态修改'
      Flat = True
      OnClick = btnBatchXGNSRZTClick
    end
  end
  object pnlInfo: TPanel
    Left = 0
    Top = 34
    Width = 900
    Height = 24
    Align = alTop
    BevelOuter = bvNone
    ParentColor = True
    object lblSdnyTitle: TLabel
      Left = 10
      Top = 5
      Caption = '所得月份：'
    end
    object lblSdny: TLabel
      Left = 76
      Top = 5
      Width = 120
      AutoSize = False
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblTotalTitle: TLabel
      Left = 600
      Top = 5
      Caption = '共'
    end
    object lblTotal: TLabel
      Left = 616
      Top = 5
      Width = 40
      Alignment = taCenter
      AutoSize = False
      Caption = '0'
      Font.Color = clBlue
      ParentFont = False
    end
    object lblWrongTitle: TLabel
      Left = 658
      Top = 5
      Caption = '条人员记录  其中错误'
    end
    object lblWrong: TLabel
      Left = 790
      Top = 5
      Width = 40
      Alignment = taCenter
      AutoSize = False
      Caption = '0'
      Font.Color = clRed
      ParentFont = False
    end
    object lblWrongEnd: TLabel
      Left = 832
      Top = 5
      Caption = '条'
    end
  end
  object PnlSearch: TPanel
    Left = 0
    Top = 58
    Width = 900
    Height = 32
    Align = alTop
    BevelOuter = bvNone
    ParentColor = True
    object lblGH: TLabel
      Left = 10
      Top = 9
      Caption = '工号：'
    end
    object edtGH: TTavrixEdit
      Left = 48
      Top = 5
      Width = 100
      Height = 22
      MaxLength = 40
    end
    object lblXM: TLabel
      Left = 160
      Top = 9
      Caption = '姓名：'
    end
    object edXM: TTavrixEdit
      Left = 198
      Top = 5
      Width = 100
      Height = 22
      ImeMode = imChinese
      MaxLength = 40
    end
    object lblZZHM: TLabel
      Left = 310
      Top = 9
      Caption = '证照号码：'
    end
    object edZZHM: TTavrixEdit
      Left = 372
      Top = 5
      Width = 150
      Height = 22
      MaxLength = 40
    end
    object chkImportWrong: TTavrixCheckBox
      Left = 534
      Top = 8
      Width = 160
      Height = 17
      Caption = '只显示导入异常的记录'
      OnClick = chkImportWrongClick
    end
    object btnSearch: TModalSpeedButton
      Left = 700
      Top = 5
      Width = 60
      Height = 22
      Caption = '查询'
      OnClick = btnSearchClick
    end
    object btnClear: TModalSpeedButton
      Left = 766
      Top = 5
      Width = 60
      Height = 22
      Caption = '重置'
      OnClick = btnClearClick
    end
  end
  object vstInfoList: TVirtualStringTree
    Left = 0
    Top = 90
    Width = 900
    Height = 440
    Align = alClient
    CheckImageKind = ckXP
    DefaultNodeHeight = 36
    Colors.FocusedSelectionColor = 12937777
    Colors.FocusedSelectionBorderColor = 12937777
    Colors.UnfocusedSelectionColor = 12937777
    Colors.UnfocusedSelectionBorderColor = 12937777
    Header.Height = 36
    Header.Options = [hoColumnResize, hoOwnerDraw, hoVisible]
    Header.Style = hsPlates
    TreeOptions.MiscOptions = [toCheckSupport, toFullRepaintOnResize, toGridExtensions]
    TreeOptions.PaintOptions = [toShowHorzGridLines, toShowVertGridLines, toFullVertGridLines]
    TreeOptions.SelectionOptions = [toFullRowSelect, toMultiSelect, toRightClickSelect]
    OnAdvancedHeaderDraw = vstInfoListAdvancedHeaderDraw
    OnBeforeCellPaint = vstInfoListBeforeCellPaint
    OnChange = vstInfoListChange
    OnChecked = vstInfoListChecked
    OnCompareNodes = vstInfoListCompareNodes
    OnDblClick = vstInfoListDblClick
    OnGetText = vstInfoListGetText
    OnHeaderClick = vstInfoListHeaderClick
    OnHeaderDrawQueryElements = vstInfoListHeaderDrawQueryElements
    OnInitNode = vstInfoListInitNode
    OnPaintText = vstInfoListPaintText
  end
  object chkSelAll: TCheckBox
    Left = 6
    Top = 100
    Width = 15
    Height = 15
    OnClick = chkSelAllClick
  end
  object tmFormInit: TTimer
    Enabled = False
    Interval = 20
    OnTimer = tmFormInitTimer
  end
end
