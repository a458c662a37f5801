inherited frmSetIncome: TfrmSetIncome
  Caption = '速录宝-列设置'
  Width = 900
  Height = 530
  OnShow = FormShow
  inherited ModuleToolbar: TToolBar
    Visible = False
  end
  object pnlStep3: TVellPanel
    Left = 0
    Top = 0
    Width = 900
    Height = 530
    Align = alClient
    Color = 16641755
    ParentColor = False
    object lblGridTitle: TLabel
      Left = 30
      Top = 15
      Caption = '请设置代扣代缴软件与Excel列之间的对应关系'
    end
    object lblGridHint: TLabel
      Left = 30
      Top = 36
      Caption = '温馨提示：请双击每一行设置对应关系。'
      Font.Color = clRed
      ParentFont = False
    end
    object VSTMain: TVirtualStringTree
      Left = 30
      Top = 58
      Width = 760
      Height = 384
      DefaultNodeHeight = 22
      Header.Height = 24
      Header.Options = [hoColumnResize, hoVisible]
      Header.Style = hsFlatButtons
      TreeOptions.PaintOptions = [toHotTrack, toShowHorzGridLines, toShowVertGridLines]
      TreeOptions.SelectionOptions = [toFullRowSelect]
      OnInitNode = VSTMainInitNode
      OnGetText = VSTMainGetText
      OnPaintText = VSTMainPaintText
      OnBeforeItemErase = VSTMainBeforeItemErase
      OnDblClick = VSTMainDblClick
    end
    object btnPreStep3: TImageButton
      Left = 30
      Top = 452
      Width = 80
      Height = 28
      Bitmap.Data = {file 'f_FrmSLBIncomeGuid_pre.bmp'}
      BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_pre_over.bmp'}
      OnClick = btnPreStep3Click
    end
    object btnFinish: TImageButton
      Left = 120
      Top = 452
      Width = 80
      Height = 28
      Bitmap.Data = {file 'f_FrmSLBIncomeGuid_finish.bmp'}
      BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_finish_over.bmp'}
      OnClick = btnFinishClick
    end
    object btnCancleStep3: TImageButton
      Left = 210
      Top = 452
      Width = 80
      Height = 28
      Bitmap.Data = {file 'f_FrmSLBIncomeGuid_cancel.bmp'}
      BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_cancel_over.bmp'}
      OnClick = btnCancelStepClick
    end
  end
  object pnlStep2: TVellPanel
    Left = 0
    Top = 0
    Width = 900
    Height = 530
    Align = alClient
    Color = 16641755
    ParentColor = False
    object lblRelationTitle: TLabel
      Left = 30
      Top = 15
      Caption = '请设置两个文件中能唯一确定一个纳税人的列：'
    end
    object lblFile1: TLabel
      Left = 30
      Top = 40
      Caption = '收入表1'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblEquals: TLabel
      Left = 345
      Top = 40
      Caption = '='
    end
    object lblFile2: TLabel
      Left = 370
      Top = 40
      Caption = '收入表2'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object ScrollBox1: TScrollBox
      Left = 30
      Top = 60
      Width = 300
      Height = 180
      Color = clWhite
      ParentColor = False
    end
    object ScrollBox2: TScrollBox
      Left = 370
      Top = 60
      Width = 300
      Height = 180
      Color = clWhite
      ParentColor = False
    end
    object lblRelationHint: TLabel
      Left = 30
      Top = 248
      Caption = '温馨提示：若一对关联列不能保证人员唯一性，您可再增加一对关联列。'
      Font.Color = clRed
      ParentFont = False
    end
    object pnlSelectRelation: TPanel
      Left = 30
      Top = 290
      Width = 640
      Height = 170
      BevelOuter = bvNone
      Color = 16641755
      ParentColor = False
      object lblSelected: TLabel
        Left = 0
        Top = 6
        Caption = '已关联列'
        Font.Style = [fsBold]
        ParentFont = False
      end
      object pnlRelation1: TPanel
        Left = 0
        Top = 30
        Width = 640
        Height = 30
        BevelOuter = bvNone
        Color = 16641755
        ParentColor = False
        object lblRelaFile1_1: TLabel
          Left = 0
          Top = 8
          Caption = '员工表1'
        end
        object edtRelaFile1Col1: TTavrixEdit
          Left = 56
          Top = 5
          Width = 180
          Height = 20
          ReadOnly = True
        end
        object lblRelaEq1: TLabel
          Left = 244
          Top = 8
          Caption = '='
        end
        object lblRelaFile2_1: TLabel
          Left = 262
          Top = 8
          Caption = '员工表2'
        end
        object edtRelaFile2Col1: TTavrixEdit
          Left = 318
          Top = 5
          Width = 180
          Height = 20
          ReadOnly = True
        end
        object btnRelaDel1: TImageButton
          Left = 516
          Top = 5
          Width = 44
          Height = 20
          Tag = 0
          Bitmap.Data = {file 'f_FrmSLBIncomeGuid_del.bmp'}
          BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_del_over.bmp'}
          OnClick = btnRelaDelClick
        end
      end
      object pnlRelation2: TPanel
        Left = 0
        Top = 65
        Width = 640
        Height = 30
        BevelOuter = bvNone
        Color = 16641755
        ParentColor = False
        object lblRelaFile1_2: TLabel
          Left = 0
          Top = 8
          Caption = '员工表1'
        end
        object edtRelaFile1Col2: TTavrixEdit
          Left = 56
          Top = 5
          Width = 180
          Height = 20
          ReadOnly = True
        end
        object lblRelaEq2: TLabel
          Left = 244
          Top = 8
          Caption = '='
        end
        object lblRelaFile2_2: TLabel
          Left = 262
          Top = 8
          Caption = '员工表2'
        end
        object edtRelaFile2Col2: TTavrixEdit
          Left = 318
          Top = 5
          Width = 180
          Height = 20
          ReadOnly = True
        end
        object btnRelaDel2: TImageButton
          Left = 516
          Top = 5
          Width = 44
          Height = 20
          Tag = 1
          Bitmap.Data = {file 'f_FrmSLBIncomeGuid_del.bmp'}
          BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_del_over.bmp'}
          OnClick = btnRelaDelClick
        end
      end
      object lblDeleteHint: TLabel
        Left = 0
        Top = 108
        Caption = '温馨提示：点击【删除】，可删除已设置的关联列。'
        Font.Color = clRed
        ParentFont = False
      end
    end
    object pnl3Btn: TPanel
      Left = 30
      Top = 272
      Width = 640
      Height = 40
      BevelOuter = bvNone
      Color = 16641755
      ParentColor = False
      object btnPreStep2: TImageButton
        Left = 0
        Top = 6
        Width = 80
        Height = 28
        Bitmap.Data = {file 'f_FrmSLBIncomeGuid_pre.bmp'}
        BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_pre_over.bmp'}
        OnClick = btnPreStep2Click
      end
      object btnNextStep2: TImageButton
        Left = 90
        Top = 6
        Width = 80
        Height = 28
        Bitmap.Data = {file 'f_FrmSLBIncomeGuid_next.bmp'}
        BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_next_over.bmp'}
        OnClick = btnNextStep2Click
      end
      object btnCancelStep2: TImageButton
        Left = 180
        Top = 6
        Width = 80
        Height = 28
        Bitmap.Data = {file 'f_FrmSLBIncomeGuid_cancel.bmp'}
        BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_cancel_over.bmp'}
        OnClick = btnCancelStepClick
      end
    end
  end
  object pnlStep1: TVellPanel
    Left = 0
    Top = 0
    Width = 900
    Height = 530
    Align = alClient
    Color = 16641755
    ParentColor = False
    object btnAdd: TImageButton
      Left = 30
      Top = 20
      Width = 96
      Height = 28
      Bitmap.Data = {file 'f_FrmSLBIncomeGuid_add.bmp'}
      BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_add_over.bmp'}
      OnClick = btnAddClick
    end
    object lblHint1: TLabel
      Left = 30
      Top = 58
      Caption = '1.导入规则设置前，请先点击【选择导入】导入Excel文件或模板，文件最多为2个。'
      Font.Color = 8421504
      ParentFont = False
    end
    object lblHint2: TLabel
      Left = 30
      Top = 78
      Caption = '2.文件导入后请指定有效数据起始行。例：Excel文件中如果前2行是标题，表格数据从第3行开始，那么有效数据起始行就为“3”。'
      Font.Color = 8421504
      ParentFont = False
    end
    object PnlSelecFile: TPanel
      Left = 30
      Top = 110
      Width = 820
      Height = 98
      Color = 14215386
      ParentColor = False
      BevelOuter = bvNone
      object pnlFileHead: TPanel
        Left = 0
        Top = 0
        Width = 820
        Height = 32
        Align = alTop
        Color = 15984348
        ParentColor = False
        BevelOuter = bvNone
        object lblFilePath: TLabel
          Left = 10
          Top = 9
          Caption = '文件路径'
        end
        object lblStartRow: TLabel
          Left = 480
          Top = 9
          Caption = '有效数据起始行'
        end
        object lblFileAlias: TLabel
          Left = 590
          Top = 9
          Caption = '文件简称'
        end
        object lblOperation: TLabel
          Left = 720
          Top = 9
          Caption = '操作'
        end
      end
      object PnlSelecFile1: TPanel
        Left = 0
        Top = 32
        Width = 820
        Height = 33
        Align = alTop
        Color = clWhite
        ParentColor = False
        BevelOuter = bvNone
        object memoFile1: TTavrixMemo
          Left = 10
          Top = 8
          Width = 440
          Height = 16
          ReadOnly = True
          WordWrap = False
        end
        object edtStartRow1: TTavrixEdit
          Left = 480
          Top = 6
          Width = 80
          Height = 20
          Text = '2'
        end
        object edtFileAlias1: TTavrixEdit
          Left = 590
          Top = 6
          Width = 90
          Height = 20
          Text = '收入表1'
          ReadOnly = True
          Enabled = False
        end
        object btnDelFile1: TImageButton
          Left = 720
          Top = 6
          Width = 44
          Height = 20
          Tag = 0
          Bitmap.Data = {file 'f_FrmSLBIncomeGuid_del.bmp'}
          BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_del_over.bmp'}
          OnClick = btnDelFileClick
        end
      end
      object PnlSelecFile2: TPanel
        Left = 0
        Top = 65
        Width = 820
        Height = 33
        Align = alTop
        Color = clWhite
        ParentColor = False
        BevelOuter = bvNone
        object memoFile2: TTavrixMemo
          Left = 10
          Top = 8
          Width = 440
          Height = 16
          ReadOnly = True
          WordWrap = False
        end
        object edtStartRow2: TTavrixEdit
          Left = 480
          Top = 6
          Width = 80
          Height = 20
          Text = '2'
        end
        object edtFileAlias2: TTavrixEdit
          Left = 590
          Top = 6
          Width = 90
          Height = 20
          Text = '收入表2'
          ReadOnly = True
          Enabled = False
        end
        object btnDelFile2: TImageButton
          Left = 720
          Top = 6
          Width = 44
          Height = 20
          Tag = 1
          Bitmap.Data = {file 'f_FrmSLBIncomeGuid_del.bmp'}
          BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_del_over.bmp'}
          OnClick = btnDelFileClick
        end
      end
    end
    object pnlMergeImportMode: TPanel
      Left = 30
      Top = 216
      Width = 820
      Height = 30
      BevelOuter = bvNone
      Color = 16641755
      ParentColor = False
      object lblImportMode: TLabel
        Left = 0
        Top = 8
        Caption = '导入模式设置：'
      end
      object rbBtnMergeImportMode1: TTavrixRadioButton
        Left = 110
        Top = 6
        Width = 100
        Height = 17
        Caption = '不合并导入'
      end
      object rbBtnMergeImportMode2: TTavrixRadioButton
        Left = 230
        Top = 6
        Width = 110
        Height = 17
        Caption = '自动合并导入'
        Checked = True
      end
      object rbBtnMergeImportMode3: TTavrixRadioButton
        Left = 360
        Top = 6
        Width = 120
        Height = 17
        Caption = '提示后合并导入'
      end
    end
    object btnNextStep1: TImageButton
      Left = 30
      Top = 251
      Width = 80
      Height = 28
      Bitmap.Data = {file 'f_FrmSLBIncomeGuid_next.bmp'}
      BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_next_over.bmp'}
      OnClick = btnNextStep1Click
    end
    object btnCancelStep1: TImageButton
      Left = 120
      Top = 251
      Width = 80
      Height = 28
      Bitmap.Data = {file 'f_FrmSLBIncomeGuid_cancel.bmp'}
      BitmapOver.Data = {file 'f_FrmSLBIncomeGuid_cancel_over.bmp'}
      OnClick = btnCancelStepClick
    end
  end
  object OpenDialog: TOpenDialog
    Options = [ofHideReadOnly, ofFileMustExist, ofEnableSizing]
  end
end
