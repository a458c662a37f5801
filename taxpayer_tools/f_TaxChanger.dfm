inherited frm_TaxChanger: Tfrm_TaxChanger
  Caption = '换证工具'
  inherited pnlZOVBackground: TVellPanel
    inherited pnlZOVMain: TVellPanel
      object lblHZQ: TLabel
        Left = 10
        Top = 8
        Width = 200
        Height = 14
        Caption = '当前个税系统信息：'
        Transparent = True
      end
      object lblHZQ_NSRSBH: TLabel
        Left = 20
        Top = 36
        Width = 130
        Height = 14
        Caption = '税号：'
        Transparent = True
      end
      object edtHZQ_NSRSBH: TTavrixEdit
        Left = 150
        Top = 32
        Width = 200
        Height = 22
        ReadOnly = True
      end
      object lblHZQ_KJYWRBM: TLabel
        Left = 370
        Top = 36
        Width = 130
        Height = 14
        Caption = '扣缴义务人编码：'
        Transparent = True
      end
      object edtHZQ_KJYWRBM: TTavrixEdit
        Left = 490
        Top = 32
        Width = 160
        Height = 22
        ReadOnly = True
      end
      object lblHZQ_KJYWRMC: TLabel
        Left = 20
        Top = 66
        Width = 130
        Height = 14
        Caption = '扣缴义务人名称：'
        Transparent = True
      end
      object edtHZQ_KJYWRMC: TTavrixEdit
        Left = 150
        Top = 62
        Width = 500
        Height = 22
        ReadOnly = True
      end
      object lblHZFS: TLabel
        Left = 10
        Top = 100
        Width = 200
        Height = 14
        Caption = '选择换证方式：'
        Transparent = True
      end
      object rbZXHZ: TTavrixRadioButton
        Left = 20
        Top = 124
        Width = 100
        Height = 17
        Caption = '在线换证'
        Checked = True
        OnClick = rbHZFSClick
      end
      object rbSGHZ: TTavrixRadioButton
        Tag = 1
        Left = 130
        Top = 124
        Width = 260
        Height = 17
        Caption = '手工换证（输入新信息再换证）'
        OnClick = rbHZFSClick
      end
      object pnlHZHInfo: TPanel
        Left = 10
        Top = 146
        Width = 660
        Height = 66
        BevelOuter = bvNone
        ParentColor = True
        Enabled = False
        object lblHZH_NSRSBH: TLabel
          Left = 10
          Top = 8
          Width = 130
          Height = 14
          Caption = '新税号：'
          Transparent = True
        end
        object edtHZH_NSRSBH: TTavrixEdit
          Left = 140
          Top = 4
          Width = 200
          Height = 22
          MaxLength = 20
          OnKeyPress = edtTaxNoKeyPress
        end
        object lblHZH_KJYWRBM: TLabel
          Left = 360
          Top = 8
          Width = 120
          Height = 14
          Caption = '新扣缴义务人编码：'
          Transparent = True
        end
        object edtHZH_KJYWRBM: TTavrixEdit
          Left = 480
          Top = 4
          Width = 160
          Height = 22
          MaxLength = 20
          OnKeyPress = edtTaxNoKeyPress
        end
        object lblHZH_KJYWRMC: TLabel
          Left = 10
          Top = 38
          Width = 130
          Height = 14
          Caption = '新扣缴义务人名称：'
          Transparent = True
        end
        object edtHZH_KJYWRMC: TTavrixEdit
          Left = 140
          Top = 34
          Width = 500
          Height = 22
          MaxLength = 80
        end
      end
      object pnlButtons: TPanel
        Left = 10
        Top = 216
        Width = 660
        Height = 40
        BevelOuter = bvNone
        ParentColor = True
        object btnHZ: TPNGImageButtonEx
          Left = 140
          Top = 4
          Width = 110
          Height = 32
          Caption = '换证'
          Font.Color = clWhite
          PngImg.Data = {file 'f_TaxChanger_button.png'}
          PngOver.Data = {file 'f_TaxChanger_button_over.png'}
          OnClick = btnHZClick
        end
        object pnlHZPrompt: TPanel
          Left = 260
          Top = 8
          Width = 330
          Height = 24
          BevelOuter = bvNone
          Caption = '提示：请确定您的企业信息已经在税局更新。'
          Color = 14024703
          ParentColor = False
          Visible = False
        end
      end
      object lblInfo: TLabel
        Left = 10
        Top = 262
        Width = 200
        Height = 14
        Caption = '换证结果显示：'
        Transparent = True
      end
      object vstInfo: TVirtualStringTree
        Left = 10
        Top = 280
        Width = 860
        Height = 180
        DefaultNodeHeight = 23
        Header.Height = 25
        Header.Options = [hoColumnResize, hoVisible]
        OnGetText = vstInfoGetText
      end
    end
  end
  object tmFormInit: TTimer
    Enabled = False
    Interval = 1
    OnTimer = tmFormInitTimer
  end
end
