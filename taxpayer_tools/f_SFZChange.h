#pragma once
// The 15-to-18-digit conversion screen, the lower page of the ID-number guide: a grid of registered taxpayers
// with old numbers, found by the host or imported in pairs from a workbook, the 18-digit column typed in place;
// conversion, the import template and the export. The list and its rules are TSFZChangeManager's.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vtree/VirtualTrees.h"
#include "taxpayer_tools/f_SFZChangeManager.h"
#include "ui/f_CustomFormEx.h"

#include <memory>

namespace zov {

class TfrmSFZChange : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TfrmSFZChange, Tfrm_CustomEx);
    VCL_DECLARE_MESSAGES(TfrmSFZChange, Tfrm_CustomEx);

public:
    explicit TfrmSFZChange(vcl::TComponent* Owner);
    ~TfrmSFZChange() override;

    vcl::TToolButton* btnCheck = nullptr;
    vcl::TToolButton* btnImport = nullptr;
    vcl::TToolButton* btnConvert = nullptr;
    vcl::TToolButton* btnGetTemplete = nullptr;
    vcl::TToolButton* btnExport = nullptr;
    vcl::TToolButton* btnReturn = nullptr;
    vcl::TLabel* lblRrdCount = nullptr;
    vt::TVirtualStringTree* vstInfoList = nullptr;
    vcl::TSaveDialog* dlgSaveXls = nullptr;

    TSFZChangeManager& Manager() { return *FManager; }

    // The count, one node per taxpayer, and "导出" only with a list.
    void RefreshList();
    // The screen keeps the fonts and colours of its resource.
    void ApplySkin() override {}

    void FormCreate(vcl::TObject* Sender) override;
    void btnCheckClick(vcl::TObject* Sender);
    void btnImportClick(vcl::TObject* Sender);
    void btnConvertClick(vcl::TObject* Sender);
    void btnGetTempleteClick(vcl::TObject* Sender);
    void btnExportClick(vcl::TObject* Sender);
    void btnReturnClick(vcl::TObject* Sender);
    void spToolPageCloseClick(vcl::TObject* Sender) override;

private:
    void WMGuideEmbed(vcl::TMessage& Msg);
    void SetUpGrid();
    void RebuildColumns();
    void ShowInfo(const std::string& Text);

    std::unique_ptr<TSFZChangeManager> FManager;
};

// Makes the screen for its guide, creation handlers run; the guide's button finds it under "TfrmSFZChange".
vcl::TForm* CreateSFZChange(vcl::TComponent* Guide);

} // namespace zov
