inherited frmSFZChange: TfrmSFZChange
  Caption = '身份证号码15位升级到18位'
  Color = 16641755
  inherited ModuleToolbar: TToolBar
    object btnCheck: TToolButton
      Caption = '智能识别'
      OnClick = btnCheckClick
    end
    object btnImport: TToolButton
      Caption = '导入'
      OnClick = btnImportClick
    end
    object btnConvert: TToolButton
      Caption = '转换'
      OnClick = btnConvertClick
    end
    object btnGetTemplete: TToolButton
      Caption = '获取导入模板'
      OnClick = btnGetTempleteClick
    end
    object btnExport: TToolButton
      Caption = '导出'
      OnClick = btnExportClick
    end
    object btnReturn: TToolButton
      Caption = '返回'
      OnClick = btnReturnClick
    end
  end
  inherited pnlToolResize: TPanel
    Visible = True
  end
  object pnlCount: TPanel
    Left = 0
    Top = 26
    Width = 542
    Height = 30
    Align = alTop
    BevelOuter = bvNone
    Color = 16641755
    ParentColor = False
    object lblRrdCount: TLabel
      Left = 12
      Top = 7
      Width = 200
      Height = 18
      Caption = '共 0 条记录'
      Font.Height = -13
      Font.Name = '微软雅黑'
      ParentFont = False
      Transparent = True
    end
  end
  object vstInfoList: TVirtualStringTree
    Left = 0
    Top = 56
    Width = 542
    Height = 317
    Align = alClient
    Color = clWindow
    Font.Height = -13
    Font.Name = '微软雅黑'
    ParentFont = False
  end
  object dlgSaveXls: TSaveDialog
    DefaultExt = '.xls'
    Filter = 'Excel文件(*.zxls)|*.xls'
    Options = [ofOverwritePrompt, ofHideReadOnly]
  end
end
