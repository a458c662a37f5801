inherited frm_Custom_col: Tfrm_Custom_col
  ClientWidth = 321
  ClientHeight = 413
  Caption = '设置自定义显示列'
  OnDestroy = FormDestroy
  object lblTip1: TLabel
    Left = 14
    Top = 10
    Width = 290
    Height = 14
    AutoSize = False
    Caption = '温馨提示：'
    Font.Height = -12
    Font.Name = '宋体'
    Font.Color = 8421504
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
  end
  object lblTip2: TLabel
    Left = 14
    Top = 30
    Width = 300
    Height = 14
    AutoSize = False
    Caption = '列表中需要显示的内容，请打“√”选中，未选中的'
    Font.Height = -12
    Font.Name = '宋体'
    Font.Color = 8421504
    ParentFont = False
    Transparent = True
  end
  object lblTip3: TLabel
    Left = 14
    Top = 50
    Width = 300
    Height = 14
    AutoSize = False
    Caption = '列将不在列表中显示。全部选中点击【全选】，取消'
    Font.Height = -12
    Font.Name = '宋体'
    Font.Color = 8421504
    ParentFont = False
    Transparent = True
  end
  object lblTip4: TLabel
    Left = 14
    Top = 70
    Width = 300
    Height = 14
    AutoSize = False
    Caption = '全选点击【全不选】。'
    Font.Height = -12
    Font.Name = '宋体'
    Font.Color = 8421504
    ParentFont = False
    Transparent = True
  end
  object pnlList: TPanel
    Left = 14
    Top = 94
    Width = 279
    Height = 257
    BevelOuter = bvNone
    BorderWidth = 2
    object vstList: TVirtualStringTree
      Left = 2
      Top = 2
      Width = 275
      Height = 253
      Align = alClient
      DefaultNodeHeight = 20
      Header.Height = 18
      Header.Options = [hoColumnResize, hoVisible]
      Header.Style = hsPlates
      TreeOptions.MiscOptions = [toCheckSupport, toFullRepaintOnResize]
      TreeOptions.PaintOptions = [toShowBackground, toThemeAware]
      TreeOptions.SelectionOptions = [toFullRowSelect]
      OnChecked = vstListChecked
      OnGetText = vstListGetText
      OnInitNode = vstListInitNode
    end
  end
  object tbtnUp: TSpeedButton
    Left = 298
    Top = 190
    Width = 15
    Height = 28
    Flat = True
    Glyph.Data = {file 'f_custom_col_up.bmp'}
    OnClick = tbtnUpClick
  end
  object tbtnDown: TSpeedButton
    Left = 298
    Top = 218
    Width = 15
    Height = 28
    Flat = True
    Glyph.Data = {file 'f_custom_col_down.bmp'}
    OnClick = tbtnDownClick
  end
  object tbtnAllCheck: TModalSpeedButton
    Left = 37
    Top = 376
    Width = 60
    Height = 22
    Caption = '全选'
    OnClick = tbtnAllCheckClick
  end
  object tBtnAllNoCheck: TModalSpeedButton
    Left = 100
    Top = 376
    Width = 60
    Height = 22
    Caption = '全不选'
    OnClick = tBtnAllNoCheckClick
  end
  object ModalSpeedButton1: TModalSpeedButton
    Left = 167
    Top = 376
    Width = 60
    Height = 22
    Caption = '确定'
    OnClick = ModalSpeedButton1Click
  end
  inherited sBtnClose: TModalSpeedButton
    Left = 235
    Top = 376
    Width = 60
    Caption = '取消'
    OnClick = sBtnCloseClick
  end
  inherited lblFooter: TLabel
    Visible = False
  end
  inherited Shape1: TShape
    Visible = False
  end
end
