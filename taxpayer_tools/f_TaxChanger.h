#pragma once
// The tax-number change page (换证工具): the agent's current tax number, agent code and agent name, the choice
// between the online change (the host obtains the new data) and the manual one (the user types it), and the
// history of earlier changes. Checks, the change and the history are the host's tax-changer service's.

#include "platform/hostapi/TaxChanger.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vtree/VirtualTrees.h"
#include "ui/f_CustomFormZOV.h"
#include "ui/f_VellImageButton.h"

namespace zov {

// The manual change's question: old and new data, every '&' doubled so that the message box shows it.
std::string TaxChangeConfirmText(host::ITaxChangerInfo& Info);
// The key filter of the new tax number and agent code: editing keys, '-', digits and 'A' to 'z'.
bool TaxNoKeyAllowed(char Key);

class Tfrm_TaxChanger : public TCustomFormZOV {
    RTL_DECLARE_PUBLISHED(Tfrm_TaxChanger, TCustomFormZOV);

public:
    explicit Tfrm_TaxChanger(vcl::TComponent* Owner);
    ~Tfrm_TaxChanger() override;

    vcl::TLabel* lblHZQ = nullptr;
    vcl::TLabel* lblHZQ_NSRSBH = nullptr;
    vcl::TLabel* lblHZQ_KJYWRBM = nullptr;
    vcl::TLabel* lblHZQ_KJYWRMC = nullptr;
    tavrix::TTavrixEdit* edtHZQ_NSRSBH = nullptr;
    tavrix::TTavrixEdit* edtHZQ_KJYWRBM = nullptr;
    tavrix::TTavrixEdit* edtHZQ_KJYWRMC = nullptr;
    vcl::TLabel* lblHZFS = nullptr;
    tavrix::TTavrixRadioButton* rbZXHZ = nullptr;
    tavrix::TTavrixRadioButton* rbSGHZ = nullptr;
    vcl::TPanel* pnlHZHInfo = nullptr;
    vcl::TLabel* lblHZH_NSRSBH = nullptr;
    vcl::TLabel* lblHZH_KJYWRBM = nullptr;
    vcl::TLabel* lblHZH_KJYWRMC = nullptr;
    tavrix::TTavrixEdit* edtHZH_NSRSBH = nullptr;
    tavrix::TTavrixEdit* edtHZH_KJYWRBM = nullptr;
    tavrix::TTavrixEdit* edtHZH_KJYWRMC = nullptr;
    vcl::TPanel* pnlButtons = nullptr;
    TPNGImageButtonEx* btnHZ = nullptr;
    vcl::TPanel* pnlHZPrompt = nullptr;
    vcl::TLabel* lblInfo = nullptr;
    vt::TVirtualStringTree* vstInfo = nullptr;
    vcl::TTimer* tmFormInit = nullptr;

    host::ITaxChangerInfo* Current() const { return FInfo.get(); }
    host::ITaxChangerInfos* History() const { return FInfos.get(); }

    void FormCreate(vcl::TObject* Sender) override;
    void tmFormInitTimer(vcl::TObject* Sender);
    void rbHZFSClick(vcl::TObject* Sender);
    void btnHZClick(vcl::TObject* Sender);
    void btnHZMouseEnter(vcl::TObject* Sender);
    void btnHZMouseLeave(vcl::TObject* Sender);
    void edtTaxNoKeyPress(vcl::TObject* Sender, char& Key);
    void vstInfoGetText(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                        vt::TVSTTextType TextType, std::string& CellText);

protected:
    void DoInit() override;

private:
    void FillFromInfo();
    void WriteToInfo();
    void BuildHistoryColumns();
    void RebuildHistory();

    rtl::IPtr<host::ITaxChanger> FService;
    rtl::IPtr<host::ITaxChangerInfos> FInfos;
    rtl::IPtr<host::ITaxChangerInfo> FInfo;
};

} // namespace zov
