#pragma once
// The import configuration panel "配置导入信息": for each column of an import file, the target it fills, the file's
// title of the column and a sample value; the target is changed in an in-cell combo box. The bonus-planning wizard
// embeds the grid alone into one of its panels (CreateInsetImportConfig); as a dialog the form has its own file
// line, title-row option and buttons.
//
// The grid's rows are the import model's columns by position: row n shows column n of the model's list as it
// stands, so a list read afresh is never reached through stale references.

#include "tax_tools/f_ExcelImportInfo.h"
#include "ui/vellPanel.h"

#include "platform/tavrix/ModalSpeedButton.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixComboBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vtree/VirtualTrees.h"

#include <memory>

namespace zov {

class TfrmImportConfig : public vcl::TForm {
    RTL_DECLARE_PUBLISHED(TfrmImportConfig, vcl::TForm);

public:
    explicit TfrmImportConfig(vcl::TComponent* Owner);

    TVellPanel* pnlBackground = nullptr;
    vcl::TLabel* Label4 = nullptr;
    tavrix::TTavrixEdit* edtImportFile = nullptr;
    tavrix::TTavrixCheckBox* cbxHasTitle = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vt::TVirtualStringTree* vstImportRule = nullptr;
    tavrix::TModalSpeedButton* btnImport = nullptr;
    tavrix::TModalSpeedButton* btnCancel = nullptr;
    TVellPanel* pnlInset = nullptr;

    IExcelImportInfo* ImportInfo() const { return FImportInfo.get(); }
    void SetImportInfo(IExcelImportInfo* Info) { FImportInfo = rtl::IPtr<IExcelImportInfo>(Info); }
    // Empties the grid and gives it one row per file column; the caller calls it after each successful read.
    void RefreshGrid();
    // The column of the file that row Index shows; nothing beyond the list.
    TImportColInfo* ColumnOfRow(uint32_t Index) const;

    void FormShow(vcl::TObject* Sender);
    void cbxHasTitleClick(vcl::TObject* Sender);
    void btnImportClick(vcl::TObject* Sender);
    void btnCancelClick(vcl::TObject* Sender);
    void vstImportRuleGetText(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                              vt::TVSTTextType TextType, std::string& CellText);
    void vstImportRulePaintText(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                                vt::TColumnIndex Column, vt::TVSTTextType TextType);
    void vstImportRuleBeforeItemErase(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                                      gdi::TRect ItemRect, gdi::TColor& ItemColor, vt::TItemEraseAction& EraseAction);
    void vstImportRuleBeforeCellPaint(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                                      vt::TColumnIndex Column, vt::TVTCellPaintMode CellPaintMode, gdi::TRect CellRect,
                                      gdi::TRect& ContentRect);
    void vstImportRuleEditing(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                              bool& Allowed);
    void vstImportRuleCreateEditor(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                                   rtl::IPtr<vt::IVTEditLink>& EditLink);
    void vstImportRuleFocusChanged(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column);
    void vstImportRuleHeaderDrawQueryElements(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                              vt::THeaderPaintElements& Elements);
    void vstImportRuleAdvancedHeaderDraw(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                         const vt::THeaderPaintElements& Elements);

protected:
    void DoCreate() override;

private:
    rtl::IPtr<IExcelImportInfo> FImportInfo;
};

// The in-cell combo box of the target column: " 不导入" and the targets no other column fills.
class TPropertyEditLink : public rtl::TInterfacedObject, public vt::IVTEditLink {
public:
    explicit TPropertyEditLink(IExcelImportInfo* Info);
    ~TPropertyEditLink() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(vt::TBaseVirtualTree* Tree, vt::PVirtualNode Node, vt::TColumnIndex Column) override;
    gdi::TRect GetBounds() override;
    void ProcessMessage(vcl::TMessage& Message) override;
    void SetBounds(gdi::TRect R) override;

    tavrix::TTavrixComboBox* Combo() const { return FCombo.get(); }
    void EditKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
    // Maps the focused row's column to the picked target, freeing the one it had.
    void ApplySelection(vcl::TObject* Sender);

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    void FreeCombo();

    rtl::IPtr<IExcelImportInfo> FInfo;
    vt::TBaseVirtualTree* FTree = nullptr;
    vt::PVirtualNode FNode = nullptr;
    vt::TColumnIndex FColumn = vt::NoColumn;
    std::unique_ptr<tavrix::TTavrixComboBox> FCombo;
};

// The panel's form placed borderless into Host, filling it, with the grid alone showing; nothing when it could not
// be made (the failure is logged).
TfrmImportConfig* CreateInsetImportConfig(IExcelImportInfo* Info, vcl::TWinControl* Host);

} // namespace zov
