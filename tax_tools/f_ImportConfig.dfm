object frmImportConfig: TfrmImportConfig
  Left = 0
  Top = 0
  ClientWidth = 652
  ClientHeight = 385
  Caption = '配置导入信息'
  Color = clWhite
  Font.Name = '宋体'
  OnShow = FormShow
  object pnlBackground: TVellPanel
    Left = 0
    Top = 0
    Width = 652
    Height = 385
    Align = alClient
    BorderWidth = 8
    UseGradients = True
    GradientColorStart = 16380643
    GradientColorStop = clWhite
    ParentColor = False
    object Label4: TLabel
      Left = 8
      Top = 14
      Width = 72
      Height = 14
      Caption = ' 导入文件：'
      Transparent = True
    end
    object edtImportFile: TTavrixEdit
      Left = 84
      Top = 10
      Width = 560
      Height = 22
      Color = 16380643
      Font.Style = [fsBold]
      ParentFont = False
      ReadOnly = True
    end
    object cbxHasTitle: TTavrixCheckBox
      Left = 8
      Top = 40
      Width = 200
      Height = 17
      Caption = '导入的数据文件有标题行'
      Checked = True
      OnClick = cbxHasTitleClick
    end
    object Label1: TLabel
      Left = 400
      Top = 42
      Width = 244
      Height = 14
      Caption = '注：带*号的数据列为必导入列 '
      Font.Color = clRed
      ParentFont = False
      Transparent = True
    end
    object vstImportRule: TVirtualStringTree
      Left = 8
      Top = 64
      Width = 636
      Height = 270
      DefaultNodeHeight = 23
      Font.Name = '微软雅黑'
      ParentFont = False
      Header.Height = 25
      Header.Options = [hoColumnResize, hoOwnerDraw, hoVisible]
      ScrollBarOptions.ScrollBars = ssVertical
      TreeOptions.MiscOptions = [toEditable, toGridExtensions]
      TreeOptions.PaintOptions = [toHotTrack, toShowHorzGridLines, toShowVertGridLines, toHideSelection]
      TreeOptions.SelectionOptions = [toExtendedFocus, toFullRowSelect]
      OnAdvancedHeaderDraw = vstImportRuleAdvancedHeaderDraw
      OnBeforeCellPaint = vstImportRuleBeforeCellPaint
      OnBeforeItemErase = vstImportRuleBeforeItemErase
      OnCreateEditor = vstImportRuleCreateEditor
      OnEditing = vstImportRuleEditing
      OnFocusChanged = vstImportRuleFocusChanged
      OnGetText = vstImportRuleGetText
      OnHeaderDrawQueryElements = vstImportRuleHeaderDrawQueryElements
      OnPaintText = vstImportRulePaintText
    end
    object btnImport: TModalSpeedButton
      Left = 460
      Top = 344
      Width = 88
      Height = 30
      Caption = '导 入'
      Color = 16563303
      DownColor = 13470030
      Font.Color = clWhite
      ParentFont = False
      OnClick = btnImportClick
    end
    object btnCancel: TModalSpeedButton
      Left = 556
      Top = 344
      Width = 88
      Height = 30
      Caption = '取 消'
      Color = 16563303
      DownColor = 13470030
      Font.Color = clWhite
      ParentFont = False
      OnClick = btnCancelClick
    end
  end
  object pnlInset: TVellPanel
    Left = 0
    Top = 0
    Width = 652
    Height = 385
    Align = alClient
    ParentColor = True
    object pnlInsetSpacer: TVellPanel
      Left = 0
      Top = 367
      Width = 652
      Height = 18
      Align = alBottom
      ParentColor = True
    end
  end
end
