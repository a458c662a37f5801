#pragma once
// The planning result screen: for every employee of the month the salary, bonus, total tax and net pay before and
// after planning and the tax saved, the summary row on top. Embedded into the planning wizard by WM_GUIDE_EMBED,
// it imports the wizard's workbook, loads and plans the month and lists it; its buttons query, print, export both
// workbooks, hand the rows over to withholding, delete the month and return to the wizard. The work is the
// planning manager's; the screen shows the manager's error collector after each call.

#include "tax_tools/f_ExcelImportInfo.h"
#include "tax_tools/f_SSCHManager.h"
#include "ui/f_BaseCustomFrm.h"
#include "ui/f_VellImageButton.h"

#include "platform/tavrix/TavrixComboBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vtree/VirtualTrees.h"

namespace zov {

class TfrmSSCHMain : public TFrmBaseCustom {
    RTL_DECLARE_PUBLISHED(TfrmSSCHMain, TFrmBaseCustom);
    VCL_DECLARE_MESSAGES(TfrmSSCHMain, TFrmBaseCustom);

public:
    explicit TfrmSSCHMain(vcl::TComponent* Owner);
    ~TfrmSSCHMain() override;

    TVellPanel* pnl3 = nullptr;
    TPNGImageButtonEx* btnShowQuery = nullptr;
    TPNGImageButtonEx* btnPrintDB = nullptr;
    TPNGImageButtonEx* btnExportMX = nullptr;
    TPNGImageButtonEx* btnExportDB = nullptr;
    TPNGImageButtonEx* btnImportToDKDJ = nullptr;
    TPNGImageButtonEx* btnClear = nullptr;
    TPNGImageButtonEx* btnReturn = nullptr;
    TVellPanel* pnlQuery = nullptr;
    tavrix::TTavrixEdit* edtXM = nullptr;
    tavrix::TTavrixEdit* edtZZHM = nullptr;
    vcl::TLabel* lblZZLX = nullptr;
    tavrix::TTavrixComboBox* cbxZZLX = nullptr;
    TPNGImageButtonEx* btnQuery = nullptr;
    TPNGImageButtonEx* btnReSetQuery = nullptr;
    vcl::TLabel* lblNote = nullptr;
    vt::TVirtualStringTree* vstInfoList = nullptr;
    vcl::TTimer* timerExecPlan = nullptr;
    vcl::TSaveDialog* dlgSaveXls = nullptr;

    ISSCHItems* Items() const { return FItems.get(); }
    IExcelImportInfo* ImportInfo() const { return FImportInfo.get(); }
    void SetImportInfo(IExcelImportInfo* Info) { FImportInfo = rtl::IPtr<IExcelImportInfo>(Info); }

    void FormCreate(vcl::TObject* Sender) override;
    void FormShow(vcl::TObject* Sender);
    void btnShowQueryClick(vcl::TObject* Sender);
    void btnQueryClick(vcl::TObject* Sender);
    void btnReSetQueryClick(vcl::TObject* Sender);
    void btnPrintDBClick(vcl::TObject* Sender);
    void btnExportMXClick(vcl::TObject* Sender);
    void btnExportDBClick(vcl::TObject* Sender);
    void btnImportToDKDJClick(vcl::TObject* Sender);
    void btnClearClick(vcl::TObject* Sender);
    void btnReturnClick(vcl::TObject* Sender);
    void timerExecPlanTimer(vcl::TObject* Sender);
    void vstInfoListInitNode(vt::TBaseVirtualTree* Sender, vt::PVirtualNode ParentNode, vt::PVirtualNode Node,
                             vt::TVirtualNodeInitStates& InitialStates);
    void vstInfoListGetText(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                            vt::TVSTTextType TextType, std::string& CellText);
    void vstInfoListPaintText(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                              vt::TColumnIndex Column, vt::TVSTTextType TextType);
    void vstInfoListCompareNodes(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node1, vt::PVirtualNode Node2,
                                 vt::TColumnIndex Column, int32_t& Result);
    void vstInfoListHeaderClick(vt::TVTHeader* Sender, const vt::TVTHeaderHitInfo& HitInfo);
    void vstInfoListAdvancedHeaderDraw(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                       const vt::THeaderPaintElements& Elements);
    void vstInfoListHeaderDrawQueryElements(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                            vt::THeaderPaintElements& Elements);

    void ShowToolbar(bool Hide);
    void BuildColumns();
    void RefreshList();
    // A report file is shown in the host's result viewer and then deleted; any other text in a message box.
    void ShowErrors(host::IErrorInfo* Errors);

private:
    void WMGuideEmbed(vcl::TMessage& Msg);
    // Loads the month afresh into the list; the collector is shown when loading fails.
    void LoadMonth(host::IQueryCondition* Condition, bool ShowFailure);
    void ExportList(const char* Stem, bool Detail);
    ISSCHItem* RowOf(vt::PVirtualNode Node) const;

    rtl::IPtr<ISSCHManager> FManager;
    rtl::IPtr<ISSCHItems> FItems;
    rtl::IPtr<IExcelImportInfo> FImportInfo;
};

} // namespace zov
