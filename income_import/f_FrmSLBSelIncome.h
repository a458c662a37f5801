#pragma once
// The choice of the spreadsheet file or files of an import, checked against the agent's import rules.

#include "income_import/f_SLBImportManager.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/Dialogs.h"
#include "ui/f_CustomDlgEx.h"

namespace zov {

// True when the chosen files are in the engine's ExcelFiles and match the rules.
bool ShowSelIncome(const rtl::IPtr<ISLBImportManager>& Manager);

class TFrmSLBSelIncome : public Tfrm_CustomDlgEx {
    RTL_DECLARE_PUBLISHED(TFrmSLBSelIncome, Tfrm_CustomDlgEx);

public:
    explicit TFrmSLBSelIncome(vcl::TComponent* Owner);

    vcl::TLabel* lblSDYF = nullptr;
    vcl::TLabel* lbPath1 = nullptr;
    vcl::TLabel* lbPath2 = nullptr;
    tavrix::TTavrixEdit* edtPath1 = nullptr;
    tavrix::TTavrixEdit* edtPath2 = nullptr;
    tavrix::TModalSpeedButton* btnOpen1 = nullptr;
    tavrix::TModalSpeedButton* btnOpen2 = nullptr;
    vcl::TOpenDialog* OpenDia1 = nullptr;
    vcl::TOpenDialog* OpenDia2 = nullptr;
    tavrix::TModalSpeedButton* btnEnter = nullptr;

    rtl::IPtr<ISLBImportManager> Manager;

    void FormCreate(vcl::TObject* Sender) override;
    void FormShow(vcl::TObject* Sender);
    void btnOpen1Click(vcl::TObject* Sender);
    void btnOpen2Click(vcl::TObject* Sender);
    void btnEnterClick(vcl::TObject* Sender);
    void sBtnCloseClick(vcl::TObject* Sender);
};

} // namespace zov
