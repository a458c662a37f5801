inherited frmPLXGMain: TfrmPLXGMain
  Width = 900
  Height = 560
  Caption = '信息批量修改'
  Color = 16641755
  OnShow = FormShow
  inherited ModuleToolbar: TToolBar
    object btnCopy: TToolButton
      Width = 110
      Caption = '粘贴已复制人员'
      OnClick = btnCopyClick
    end
    object btnQuery: TToolButton
      Caption = '查看'
      OnClick = btnQueryClick
    end
    object btnDel: TToolButton
      Caption = '删除'
      Enabled = False
      OnClick = btnDelClick
    end
    object btnBack: TToolButton
      Caption = '返回'
      OnClick = btnBackClick
    end
  end
  inherited pnlToolResize: TPanel
    Visible = True
  end
  object pnlQuery: TPanel
    Left = 0
    Top = 30
    Width = 900
    Height = 96
    Align = alTop
    BevelOuter = bvNone
    Color = 16315115
    ParentColor = False
    object lblNsrzt: TLabel
      Left = 16
      Top = 14
      Width = 60
      Height = 14
      Caption = '人员状态：'
      Transparent = True
    end
    object cmbNsrzt: TTavrixComboBox
      Left = 78
      Top = 10
      Width = 120
      Height = 22
      Style = csDropDownList
    end
    object lblSfgy: TLabel
      Left = 216
      Top = 14
      Width = 60
      Height = 14
      Caption = '是否雇员：'
      Transparent = True
    end
    object cmbSfgy: TTavrixComboBox
      Left = 278
      Top = 10
      Width = 100
      Height = 22
      Style = csDropDownList
    end
    object lblGjdq: TLabel
      Left = 396
      Top = 14
      Width = 72
      Height = 14
      Caption = '国籍(地区)：'
      Transparent = True
    end
    object cmbGjdq: TTavrixComboBox
      Left = 470
      Top = 10
      Width = 160
      Height = 22
      Style = csDropDownList
    end
    object lblIncome: TLabel
      Left = 16
      Top = 44
      Width = 96
      Height = 14
      Caption = '收入纳税情况：'
      Transparent = True
    end
    object ckSk0: TTavrixCheckBox
      Left = 112
      Top = 42
      Width = 100
      Height = 17
      Caption = '上月税款为0'
    end
    object ckWsr: TTavrixCheckBox
      Left = 216
      Top = 42
      Width = 100
      Height = 17
      Caption = '上月无收入'
    end
    object ckBySk0: TTavrixCheckBox
      Left = 320
      Top = 42
      Width = 100
      Height = 17
      Caption = '本月税款为0'
    end
    object ckByWsr: TTavrixCheckBox
      Left = 424
      Top = 42
      Width = 100
      Height = 17
      Caption = '本月无收入'
    end
    object lblGh: TLabel
      Left = 16
      Top = 72
      Width = 36
      Height = 14
      Caption = '工号：'
      Transparent = True
    end
    object edtGhQ: TTavrixEdit
      Left = 54
      Top = 68
      Width = 110
      Height = 22
      MaxLength = 20
    end
    object lblGhTo: TLabel
      Left = 170
      Top = 72
      Width = 16
      Height = 14
      Caption = '至'
      Transparent = True
    end
    object edtGhZ: TTavrixEdit
      Left = 190
      Top = 68
      Width = 110
      Height = 22
      MaxLength = 20
    end
    object ckNullGh: TTavrixCheckBox
      Left = 316
      Top = 70
      Width = 80
      Height = 17
      Caption = '空工号'
    end
    object btnDoQuery: TSpeedButton
      Left = 660
      Top = 40
      Width = 70
      Height = 24
      Caption = '查询'
      OnClick = btnDoQueryClick
    end
    object btnClear: TSpeedButton
      Left = 740
      Top = 40
      Width = 70
      Height = 24
      Caption = '重置'
      OnClick = btnClearClick
    end
  end
  object pnlList: TPanel
    Left = 0
    Top = 126
    Width = 900
    Height = 28
    Align = alTop
    BevelOuter = bvNone
    Color = 16181204
    ParentColor = False
    object ckbOppositeQuery: TTavrixCheckBox
      Left = 10
      Top = 6
      Width = 16
      Height = 17
      Color = 16315115
      ParentColor = False
      OnClick = ckbOppositeQueryClick
    end
    object lblTip: TLabel
      Left = 28
      Top = 7
      Width = 130
      Height = 14
      Caption = '按现有名单反向查询'
      Transparent = True
      OnClick = lblTipClick
      OnMouseEnter = lblTipMouseEnter
      OnMouseLeave = lblTipMouseLeave
    end
    object lblCaption: TLabel
      Left = 680
      Top = 7
      Width = 200
      Height = 14
      Anchors = [akTop, akRight]
      Alignment = taRightJustify
      AutoSize = False
      Caption = '共查询出0个纳税人'
      Transparent = True
    end
  end
  object pnlGrid: TPanel
    Left = 0
    Top = 154
    Width = 900
    Height = 406
    Align = alClient
    BevelOuter = bvNone
    ParentColor = True
    object vst: TVirtualStringTree
      Left = 0
      Top = 0
      Width = 900
      Height = 406
      Align = alClient
      CheckImageKind = ckXP
      DefaultNodeHeight = 36
      Colors.FocusedSelectionColor = 12937777
      Colors.FocusedSelectionBorderColor = 12937777
      Colors.SelectionRectangleBorderColor = 12937777
      Header.Height = 36
      Header.Options = [hoColumnResize, hoHotTrack, hoOwnerDraw, hoVisible]
      Header.Style = hsXPStyle
      TreeOptions.MiscOptions = [toCheckSupport, toFullRepaintOnResize, toGridExtensions]
      TreeOptions.PaintOptions = [toShowHorzGridLines, toShowVertGridLines, toThemeAware, toFullVertGridLines]
      TreeOptions.SelectionOptions = [toExtendedFocus, toFullRowSelect, toMultiSelect, toRightClickSelect]
      OnAdvancedHeaderDraw = vstAdvancedHeaderDraw
      OnAfterPaint = vstAfterPaint
      OnChange = vstChange
      OnChecking = vstChecking
      OnGetText = vstGetText
      OnHeaderClick = vstHeaderClick
      OnHeaderDrawQueryElements = vstHeaderDrawQueryElements
      OnInitNode = vstInitNode
      OnKeyDown = vstKeyDown
    end
    object ckSelAll: TTavrixCheckBox
      Left = 8
      Top = 11
      Width = 14
      Height = 14
      Color = 15921906
      ParentColor = False
      OnClick = ckSelAllClick
    end
  end
end
