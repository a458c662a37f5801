#pragma once
// The reverse calculator's window "不含税反算器": the income kind and, for wages, the figure to start from; a grid
// of rows in which every edit recalculates its row; add, delete, import, export, a name search, the import
// templates, and the hand-over of the rows to withholding. The window owns one manager of the chosen kind.

#include "tax_tools/f_BhsfsqManager.h"
#include "ui/f_CustomFormEx.h"
#include "ui/f_VellImageButton.h"
#include "ui/vellPanel.h"

#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vtree/VirtualTrees.h"

#include <memory>

namespace zov {

// Host to form: may the user leave the page? A result of WM_TOOL_LEAVE_REFUSED keeps the page.
constexpr win::UINT WM_TOOL_CANLEAVE = 0x533;
constexpr win::LRESULT WM_TOOL_LEAVE_REFUSED = 999;

class TfrmBhsfsqMgr : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TfrmBhsfsqMgr, Tfrm_CustomEx);

public:
    explicit TfrmBhsfsqMgr(vcl::TComponent* Owner);
    // The destruction handler frees the manager while the grid is still whole.
    ~TfrmBhsfsqMgr() override { DoDestroy(); }

    TVellPanel* pnlOptions = nullptr;
    TVellPanel* pnlSdxm = nullptr;
    tavrix::TTavrixRadioButton* rbSdxmZCGZ = nullptr;
    tavrix::TTavrixRadioButton* rbSdxmQNJJ = nullptr;
    tavrix::TTavrixRadioButton* rbSdxmLWBC = nullptr;
    TVellPanel* pnlFsxm = nullptr;
    tavrix::TTavrixRadioButton* rbFsxmBhssr = nullptr;
    tavrix::TTavrixRadioButton* rbFsxmSfgz = nullptr;
    tavrix::TTavrixRadioButton* rbFsxmYnse = nullptr;
    TVellPanel* pnlClient = nullptr;
    TVellPanel* pnlList = nullptr;
    TVellPanel* pnlOperas = nullptr;
    TPNGImageButton* btnAdd = nullptr;
    TPNGImageButton* btnDel = nullptr;
    TPNGImageButton* btnExportToExcel = nullptr;
    tavrix::TTavrixEdit* edtSearch = nullptr;
    TPNGImageButton* btnSearch = nullptr;
    vt::TVirtualStringTree* vstInfoList = nullptr;
    tavrix::TTavrixCheckBox* chkSelAll = nullptr;
    TVellPanel* pnlButtons = nullptr;
    TPNGImageButtonEx* btnBatchImoprt = nullptr;
    TPNGImageButtonEx* btnSaveToDKDJ = nullptr;
    vcl::TLabel* lblLoadMB = nullptr;
    vcl::TImage* Image2 = nullptr;
    vcl::TSaveDialog* dlgSaveZip = nullptr;
    vcl::TSaveDialog* dlgSaveXls = nullptr;

    TBhsfsqMgr* Mgr() const { return FMgr.get(); }

    void FormCreate(vcl::TObject* Sender) override;
    void FormShow(vcl::TObject* Sender);
    void FormDestroy(vcl::TObject* Sender);
    void WndProc(vcl::TMessage& Msg) override;
    void rbSdxmClick(vcl::TObject* Sender);
    void rbFsxmBhssrClick(vcl::TObject* Sender);
    void btnAddClick(vcl::TObject* Sender);
    void btnDelClick(vcl::TObject* Sender);
    void btnBatchImoprtClick(vcl::TObject* Sender);
    void btnExportToExcelClick(vcl::TObject* Sender);
    void btnSaveToDKDJClick(vcl::TObject* Sender);
    void btnSearchClick(vcl::TObject* Sender);
    void edtSearchEnter(vcl::TObject* Sender);
    void edtSearchExit(vcl::TObject* Sender);
    void lblLoadMBClick(vcl::TObject* Sender);
    void lblLoadMBMouseEnter(vcl::TObject* Sender);
    void lblLoadMBMouseLeave(vcl::TObject* Sender);
    void chkSelAllClick(vcl::TObject* Sender);

    void vstInfoListInitNode(vt::TBaseVirtualTree* Sender, vt::PVirtualNode ParentNode, vt::PVirtualNode Node,
                             vt::TVirtualNodeInitStates& InitialStates);
    void vstInfoListGetText(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                            vt::TVSTTextType TextType, std::string& CellText);
    void vstInfoListPaintText(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                              vt::TColumnIndex Column, vt::TVSTTextType TextType);
    void vstInfoListEditing(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                            bool& Allowed);
    void vstInfoListClick(vcl::TObject* Sender);
    void vstInfoListCreateEditor(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                                 rtl::IPtr<vt::IVTEditLink>& EditLink);
    void vstInfoListEdited(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column);
    void vstInfoListChange(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node);
    void vstInfoListChecked(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node);
    void vstInfoListBeforeItemErase(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                                    gdi::TRect ItemRect, gdi::TColor& ItemColor, vt::TItemEraseAction& EraseAction);
    void vstInfoListHeaderDrawQueryElements(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                            vt::THeaderPaintElements& Elements);
    void vstInfoListAdvancedHeaderDraw(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                       const vt::THeaderPaintElements& Elements);

    // Rebuilds the grid's rows from the manager's list and fits the list's height to them.
    void RefreshList();
    void AdjustListHeight();
    // The reverse mode of the checked mode radio.
    int32_t GetSelectedMode();

private:
    // The manager of the kind whose radio is checked; sets the first mode radio's caption.
    void CreateKindManager();
    // Checks the radio with its click handler detached.
    static void CheckQuietly(vcl::TRadioButton* Radio);
    // The select-all box shows whether every row is selected.
    void SyncSelAll();

    std::unique_ptr<TBhsfsqMgr> FMgr;
    tavrix::TTavrixRadioButton* FCurSdxm = nullptr;
    // Set while the rows' check boxes are made to mirror the selection.
    bool FSyncingChecks = false;
};

// The window the host shows; nothing when none is open.
extern TfrmBhsfsqMgr* frmBhsfsqMgr;

} // namespace zov
