inherited FrmSSCHImpFile: TFrmSSCHImpFile
  Width = 760
  Height = 600
  Caption = '从Excel导入'
  Font.Name = '宋体'
  OnShow = FormShow
  OnDestroy = FormDestroy
  inherited ModuleToolbar: TToolBar
    Visible = False
  end
  object pnlSSCHMain: TVellPanel
    Left = 0
    Top = 0
    Width = 760
    Height = 600
    Align = alClient
    Color = 16641755
    ParentColor = False
  end
  object pnlGuide: TVellPanel
    Left = 0
    Top = 0
    Width = 760
    Height = 600
    Align = alClient
    Color = clWhite
    ParentColor = False
    object pnlDesc: TVellPanel
      Left = 0
      Top = 0
      Width = 760
      Height = 256
      Align = alTop
      ParentColor = True
      object imgDesc: TImage
        Left = 0
        Top = 0
        Width = 760
        Height = 256
        Align = alClient
        Stretch = True
        Picture.Data = {file 'f_SSCHImpFile_desc.png'}
      end
      object lblDesc: TLabel
        Left = 40
        Top = 40
        Width = 600
        Height = 28
        Caption = '全年一次性奖金筹划'
        Font.Color = 4737096
        Font.Height = -24
        Font.Name = '微软雅黑'
        ParentFont = False
        Transparent = True
      end
      object lblDescNote: TLabel
        Left = 40
        Top = 80
        Width = 680
        Height = 20
        Caption = '导入本月薪资和年终奖，在总额不变的前提下求出个税最少的薪资与奖金分配方案。'
        Font.Color = 4737096
        Font.Height = -14
        ParentFont = False
        Transparent = True
      end
    end
    object pnlSteps: TVellPanel
      Left = 0
      Top = 256
      Width = 760
      Height = 344
      Align = alClient
      BorderWidth = 10
      Color = clWhite
      ParentColor = False
      object pnlSdyf: TVellPanel
        Left = 10
        Top = 10
        Width = 740
        Height = 30
        Align = alTop
        ParentColor = True
        object lblSdyf: TLabel
          Left = 4
          Top = 6
          Width = 230
          Height = 20
          AutoSize = False
          Caption = '当前所得月份：'
          Font.Color = 4737096
          Font.Height = -17
          ParentFont = False
          Transparent = True
        end
        object pnlHistoryInfo: TVellPanel
          Left = 250
          Top = 2
          Width = 490
          Height = 26
          Color = 16707032
          BorderColor = 16762245
          BorderOuter = fsFlat
          ParentColor = False
          Visible = False
          object lblHistoryInfo: TLabel
            Left = 8
            Top = 6
            Width = 488
            Height = 14
            AutoSize = False
            Caption = ''
            Font.Color = 7500402
            ParentFont = False
            Transparent = True
          end
        end
      end
      object pnlStep1: TVellPanel
        Left = 10
        Top = 40
        Width = 740
        Height = 48
        Align = alTop
        ParentColor = True
        object imgStep1: TImage
          Left = 4
          Top = 6
          Width = 36
          Height = 36
        end
        object btnSelectImportFile: TPNGImageButtonEx
          Left = 52
          Top = 10
          Width = 120
          Height = 28
          Caption = '选择薪酬文件'
          Font.Color = clWhite
          PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
          PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
          OnClick = btnSelectImportFileClick
        end
        object pnlMsg: TVellPanel
          Left = 190
          Top = 10
          Width = 440
          Height = 28
          Color = 16707032
          BorderColor = 16762245
          BorderOuter = fsFlat
          ParentColor = False
          Visible = False
          object imgMsgOK: TImage
            Left = 6
            Top = 6
            Width = 16
            Height = 16
            Picture.Data = {file 'f_SFZCheck_valid.png'}
          end
          object ImgMsgErr: TImage
            Left = 6
            Top = 6
            Width = 16
            Height = 16
            Picture.Data = {file 'f_SFZCheck_invalid.png'}
            Visible = False
          end
          object lblMsg: TLabel
            Left = 28
            Top = 7
            Width = 404
            Height = 14
            AutoSize = False
            Caption = ''
            Transparent = True
          end
        end
      end
      object pnlStep2: TVellPanel
        Left = 10
        Top = 88
        Width = 740
        Height = 36
        Align = alTop
        ParentColor = True
        object pnlStep2Title: TVellPanel
          Left = 0
          Top = 0
          Width = 740
          Height = 36
          Align = alTop
          ParentColor = True
          object imgStep2: TImage
            Left = 4
            Top = 0
            Width = 36
            Height = 36
          end
          object lblStep2: TLabel
            Left = 52
            Top = 10
            Width = 160
            Height = 16
            Caption = '设置列之间的对应关系'
            Font.Color = 4737096
            Font.Height = -14
            ParentFont = False
            Transparent = True
          end
          object pnlDropDown: TVellPanel
            Left = 216
            Top = 10
            Width = 16
            Height = 16
            ParentColor = True
            object btnDropDown: TPNGImageButton
              Left = 0
              Top = 0
              Width = 16
              Height = 16
              PngImg.Data = {file 'f_SSCHImpFile_dropdown.png'}
              OnClick = btnDropDownClick
              OnMouseEnter = btnDropDownMouseEnter
              OnMouseLeave = btnDropDownMouseLeave
            end
          end
          object pnlDropUp: TVellPanel
            Left = 216
            Top = 10
            Width = 16
            Height = 16
            ParentColor = True
            Visible = False
            object btnDropUp: TPNGImageButton
              Left = 0
              Top = 0
              Width = 16
              Height = 16
              PngImg.Data = {file 'f_SSCHImpFile_dropup.png'}
              OnClick = btnDropUpClick
              OnMouseEnter = btnDropDownMouseEnter
              OnMouseLeave = btnDropDownMouseLeave
            end
          end
          object pnlHint: TVellPanel
            Left = 240
            Top = 8
            Width = 110
            Height = 20
            ParentColor = True
            Visible = False
            object lblHint: TLabel
              Left = 4
              Top = 3
              Width = 100
              Height = 14
              Caption = '点击显示设置列'
              Font.Color = 9211020
              ParentFont = False
              Transparent = True
            end
          end
        end
        object pnlVSTArea: TVellPanel
          Left = 0
          Top = 36
          Width = 740
          Height = 120
          Align = alClient
          ParentColor = True
          Visible = False
          object pnlVst: TVellPanel
            Left = 52
            Top = 0
            Width = 688
            Height = 120
            Align = alClient
            ParentColor = True
          end
          object pnlSaveRole: TVellPanel
            Left = 0
            Top = 90
            Width = 740
            Height = 30
            Align = alBottom
            ParentColor = True
            Visible = False
            object btnSaveRole: TPNGImageButtonEx
              Left = 52
              Top = 2
              Width = 110
              Height = 26
              Caption = '保存对应关系'
              Font.Color = clWhite
              PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
              PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
              OnClick = btnSaveRoleClick
            end
          end
        end
      end
      object pnlStep3: TVellPanel
        Left = 10
        Top = 124
        Width = 740
        Height = 48
        Align = alTop
        ParentColor = True
        object imgStep3: TImage
          Left = 4
          Top = 6
          Width = 36
          Height = 36
        end
        object btnStartPlan: TPNGImageButtonEx
          Left = 52
          Top = 10
          Width = 120
          Height = 28
          Caption = '开始筹划'
          Font.Color = clWhite
          PngImg.Data = {file 'f_BhsfsqMgr_button.png'}
          PngOver.Data = {file 'f_BhsfsqMgr_button_over.png'}
          OnClick = btnStartPlanClick
        end
      end
    end
  end
  object tmMsg: TTimer
    Enabled = False
    Interval = 5000
    OnTimer = tmMsgTimer
  end
end
