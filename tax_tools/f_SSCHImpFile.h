#pragma once
// The annual-bonus planning tool's page "从Excel导入": three steps (choose the salary workbook, check how its columns
// map to the planning fields, start the planning). Starting embeds the result screen into the wizard's own client
// area through the guide messages; the result screen's "返回" brings the steps back.

#include "tax_tools/f_ExcelImportInfo.h"
#include "tax_tools/f_ImportConfig.h"
#include "ui/f_CustomFormEx.h"
#include "ui/f_VellImageButton.h"
#include "ui/vellPanel.h"

#include "platform/vcl/ExtCtrls.h"

namespace zov {

class TfrmSSCHMain;

class TFrmSSCHImpFile : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TFrmSSCHImpFile, Tfrm_CustomEx);
    VCL_DECLARE_MESSAGES(TFrmSSCHImpFile, Tfrm_CustomEx);

public:
    explicit TFrmSSCHImpFile(vcl::TComponent* Owner);
    // The destruction handler frees the result screen while this form is still whole.
    ~TFrmSSCHImpFile() override { DoDestroy(); }

    TVellPanel* pnlSSCHMain = nullptr;
    TVellPanel* pnlGuide = nullptr;
    TVellPanel* pnlDesc = nullptr;
    vcl::TImage* imgDesc = nullptr;
    TVellPanel* pnlSdyf = nullptr;
    vcl::TLabel* lblSdyf = nullptr;
    TVellPanel* pnlHistoryInfo = nullptr;
    vcl::TLabel* lblHistoryInfo = nullptr;
    TVellPanel* pnlStep1 = nullptr;
    vcl::TImage* imgStep1 = nullptr;
    TPNGImageButtonEx* btnSelectImportFile = nullptr;
    TVellPanel* pnlMsg = nullptr;
    vcl::TImage* imgMsgOK = nullptr;
    vcl::TImage* ImgMsgErr = nullptr;
    vcl::TLabel* lblMsg = nullptr;
    TVellPanel* pnlStep2 = nullptr;
    TVellPanel* pnlStep2Title = nullptr;
    vcl::TImage* imgStep2 = nullptr;
    TVellPanel* pnlDropDown = nullptr;
    TPNGImageButton* btnDropDown = nullptr;
    TVellPanel* pnlDropUp = nullptr;
    TPNGImageButton* btnDropUp = nullptr;
    TVellPanel* pnlHint = nullptr;
    vcl::TLabel* lblHint = nullptr;
    TVellPanel* pnlVSTArea = nullptr;
    TVellPanel* pnlVst = nullptr;
    TVellPanel* pnlSaveRole = nullptr;
    TPNGImageButtonEx* btnSaveRole = nullptr;
    TVellPanel* pnlStep3 = nullptr;
    vcl::TImage* imgStep3 = nullptr;
    TPNGImageButtonEx* btnStartPlan = nullptr;
    vcl::TTimer* tmMsg = nullptr;

    IExcelImportInfo* ImportInfo() const { return FImportInfo.get(); }
    TfrmImportConfig* ImportConfig() const { return FImportConfig; }

    void FormCreate(vcl::TObject* Sender) override;
    void FormShow(vcl::TObject* Sender);
    void FormDestroy(vcl::TObject* Sender);
    void btnSelectImportFileClick(vcl::TObject* Sender);
    void btnDropDownClick(vcl::TObject* Sender);
    void btnDropUpClick(vcl::TObject* Sender);
    void btnDropDownMouseEnter(vcl::TObject* Sender);
    void btnDropDownMouseLeave(vcl::TObject* Sender);
    void btnStartPlanClick(vcl::TObject* Sender);
    // The mapping is not kept between files.
    void btnSaveRoleClick(vcl::TObject*) {}
    void tmMsgTimer(vcl::TObject* Sender);

    // Kind 0 a success, 1 an error; an empty or blank text leaves the strip hidden.
    void ShowMessageStrip(const std::string& Text, int32_t Kind);
    void LoadStepImages();
    void ShowHistoryInfo();

private:
    void WMGuideBack(vcl::TMessage& Msg);
    void WMGuideClose(vcl::TMessage& Msg);

    rtl::IPtr<IExcelImportInfo> FImportInfo;
    TfrmImportConfig* FImportConfig = nullptr;
};

// The planning tool's two forms while its page is open; nothing otherwise.
extern TFrmSSCHImpFile* FrmSSCHImpFile;
extern TfrmSSCHMain* frmSSCHMain;

} // namespace zov
