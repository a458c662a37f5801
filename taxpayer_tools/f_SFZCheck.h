#pragma once
// The ID-number check screen, the upper page of the ID-number guide: one typed resident ID number is checked by
// the host and what it tells is shown (its counterpart of the other length, birth date, sex, region of issue);
// a 15-digit number of a registered taxpayer is put on a pending list of up to 30 names that one click upgrades to
// 18 digits. The logic is TSFZCheckManager's; this unit lays out what it answers.

#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/Buttons.h"
#include "taxpayer_tools/f_SFZCheckManager.h"
#include "ui/VellPanelBox.h"
#include "ui/f_CustomFormEx.h"
#include "ui/f_VellImageButton.h"
#include "ui/vellPanel.h"

#include <memory>

namespace zov {

class TfrmSFZCheck : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TfrmSFZCheck, Tfrm_CustomEx);
    VCL_DECLARE_MESSAGES(TfrmSFZCheck, Tfrm_CustomEx);

public:
    // The text the empty input shows.
    static constexpr const char* Placeholder = "请输入身份证号码...";

    explicit TfrmSFZCheck(vcl::TComponent* Owner);
    ~TfrmSFZCheck() override;

    vcl::TToolButton* btnReturn = nullptr;
    tavrix::TTavrixEdit* edtIDCardCheak = nullptr;
    TPNGImageButtonEx* btnCheck = nullptr;
    TVellPanelBox* SFZYZ = nullptr;
    vcl::TLabel* lblGshSFZ = nullptr;
    vcl::TImage* img1 = nullptr;
    vcl::TImage* img2 = nullptr;
    vcl::TLabel* lblIDCard = nullptr;
    vcl::TLabel* edtIDCard = nullptr;
    vcl::TLabel* edtCSRQ = nullptr;
    vcl::TLabel* lblXB = nullptr;
    vcl::TImage* imgM = nullptr;
    vcl::TImage* imgW = nullptr;
    vcl::TLabel* edtZoneName = nullptr;
    TVellPanelBox* vellpnlbxzgqr = nullptr;
    vcl::TLabel* lblTsxx = nullptr;
    TPNGImageButtonEx* btnzh = nullptr;
    vcl::TPanel* pnlNsrList1 = nullptr;
    vcl::TPanel* pnlNsrList2 = nullptr;
    vcl::TPanel* pnlNsrList3 = nullptr;
    TVellPanel* VellPanel1 = nullptr;
    TVellPanel* VellPanel2 = nullptr;
    TVellPanel* VellPanel3 = nullptr;
    TVellPanelBox* vellpnlbxzhcg = nullptr;

    TSFZCheckManager& Manager() { return *FManager; }

    // The trimmed input, empty while the placeholder shows.
    std::string InputText() const;
    // The pending rows: the three rows, their left panels' widths and the names, as the pending list stands.
    void DrawPendingRows();

    void FormCreate(vcl::TObject* Sender) override;
    void FormShow(vcl::TObject* Sender);
    void edtIDCardCheakKeyPress(vcl::TObject* Sender, char& Key);
    void edtIDCardCheakChange(vcl::TObject* Sender);
    void btnCheckClick(vcl::TObject* Sender);
    void btnzhClick(vcl::TObject* Sender);
    // Any of imgxm0 … imgxm29 (and the name label on it): its Tag is the pending index.
    void imgxmClick(vcl::TObject* Sender);
    void btnReturnClick(vcl::TObject* Sender);
    void spToolPageCloseClick(vcl::TObject* Sender) override;

private:
    void WMGuideEmbed(vcl::TMessage& Msg);
    void ResetResults();
    void FocusInput();
    void ShowInfo(const std::string& Text);

    std::unique_ptr<TSFZCheckManager> FManager;
};

// Makes the screen for its guide, creation handlers run; the guide's button finds it under "TfrmSFZCheck".
vcl::TForm* CreateSFZCheck(vcl::TComponent* Guide);

} // namespace zov
