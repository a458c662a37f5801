#pragma once
// The guide of the batch modification of taxpayer information: two picture buttons open the one modification
// screen, on its paste page (imgExcel, Tag 0) or its query page (imgCondition, Tag 1).

#include "ui/f_GuideForm.h"
#include "ui/f_VellImageButton.h"

namespace zov {

// The class name under which the batch modification screen registers.
constexpr const char* PLXG_MAIN_CLASS = "TfrmPLXGMain";

class TfrmPLXGGuid : public TfrmGuide {
    RTL_DECLARE_PUBLISHED(TfrmPLXGGuid, TfrmGuide);

public:
    explicit TfrmPLXGGuid(vcl::TComponent* Owner);
    // The destruction handler frees the screens while this form is still whole.
    ~TfrmPLXGGuid() override { DoDestroy(); }

    vcl::TImage* imgBackground = nullptr;
    TPNGImageButton* imgExcel = nullptr;
    TPNGImageButton* imgCondition = nullptr;
    TPNGImageState* imgExcelNote = nullptr;
    TPNGImageState* imgConditionNote = nullptr;

    // The batch modification screen once opened; the guide owns it.
    vcl::TForm* frmPLXGMain = nullptr;

    void imgButtonClick(vcl::TObject* Sender);
    void FormDestroy(vcl::TObject* Sender);
};

// The guide the host shows; nothing when none is open.
extern TfrmPLXGGuid* frmPLXGGuid;

} // namespace zov
