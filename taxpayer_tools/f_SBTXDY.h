#pragma once
// The filing-reminder subscription page (申报提醒订阅): a tool page whose whole client area is the host's embedded
// browser showing the reminder service's page. The address is built anew on every showing.

#include "taxpayer_tools/f_SBTXDYPage.h"
#include "ui/f_CustomFormEx.h"

namespace zov {

struct TToolCall;

class TfrmSBTXDY : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TfrmSBTXDY, Tfrm_CustomEx);

public:
    explicit TfrmSBTXDY(vcl::TComponent* Owner);

    vcl::TPanel* pnlFrm = nullptr;
    vcl::TPanel* pnlWEB = nullptr;

    // What the export received: the menu parameters name the login channel.
    void SetToolCall(const TToolCall& Call);
    const TSBTXDYPage& Page() const { return FPage; }

    void FormShow(vcl::TObject* Sender);

private:
    TSBTXDYPage FPage{"", 0};
};

} // namespace zov
