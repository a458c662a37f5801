#pragma once
// The data clean-up page: the user ticks past years, whose withholding data the host packs into a backup file in
// the backup folder and removes from its database, or chooses a backup file to bring back. Cleaning, backing up
// and restoring are the host's; the page reports what the host answers.

#include "platform/hostapi/DataMaintain.h"
#include "platform/hostapi/ListService.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/ButtonControls.h"
#include "ui/f_CustomFormEx.h"
#include "ui/f_VellImageButton.h"

namespace zov {

// The page shows at most this many years.
constexpr int32_t SJQL_YEAR_BOXES = 10;

class TfrmSJQLMain : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TfrmSJQLMain, Tfrm_CustomEx);

public:
    explicit TfrmSJQLMain(vcl::TComponent* Owner);
    ~TfrmSJQLMain() override;

    vcl::TLabel* lblNote1 = nullptr;
    vcl::TLabel* lblNote2 = nullptr;
    vcl::TLabel* lblRange = nullptr;
    vcl::TLabel* lblwsj = nullptr;
    vcl::TLabel* lblBFLJ = nullptr;
    tavrix::TTavrixEdit* edtBFLJ = nullptr;
    TPNGImageButtonEx* btnLoad = nullptr;
    TPNGImageButtonEx* btnClear = nullptr;
    TPNGImageButtonEx* btnRegain = nullptr;
    vcl::TTimer* tmrInit = nullptr;

    // Box Index (0 to 9), found by its name "CBX<Index>".
    vcl::TCheckBox* YearBox(int32_t Index) const;

    void tmrInitTimer(vcl::TObject* Sender);
    void btnLoadClick(vcl::TObject* Sender);
    void btnClearClick(vcl::TObject* Sender);
    void btnRegainClick(vcl::TObject* Sender);
    void FormShow(vcl::TObject* Sender);

private:
    void CreateYearBoxes();
    // True when none of the host's first ten years holds a month with data.
    bool NothingToClean();
    // The boxes after the host's current years; the text of no history when there are none.
    void ShowYears();
    void ShowOutcome();
    std::string NoHistoryText() const;

    rtl::IPtr<host::INamedPointerList> FYearBoxes;
    rtl::IPtr<host::IDataClearAndRestore> FClearAndRestore;
};

} // namespace zov
