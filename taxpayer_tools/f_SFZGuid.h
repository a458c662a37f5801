#pragma once
// The guide of the ID-number tool: one picture button opens the ID-number check screen, the other the conversion
// of 15-digit numbers to 18 digits; a note warns that a converted number must be confirmed with its holder.

#include "ui/f_GuideForm.h"
#include "ui/f_VellImageButton.h"

namespace zov {

// The class names under which the two screens register.
constexpr const char* SFZ_CHECK_CLASS = "TfrmSFZCheck";
constexpr const char* SFZ_CHANGE_CLASS = "TfrmSFZChange";

class TfrmSFZGuid : public TfrmGuide {
    RTL_DECLARE_PUBLISHED(TfrmSFZGuid, TfrmGuide);

public:
    explicit TfrmSFZGuid(vcl::TComponent* Owner);
    // The destruction handler frees the screens while this form is still whole.
    ~TfrmSFZGuid() override { DoDestroy(); }

    vcl::TImage* imgBackground = nullptr;
    TPNGImageButton* btnSFZCheck = nullptr;
    TPNGImageButton* imgSFZChange = nullptr;
    TPNGImageState* imgSFZCheckNote = nullptr;
    TPNGImageState* imgSFZChangeNote = nullptr;
    vcl::TLabel* lblNote = nullptr;

    // The two screens once opened; the guide owns them.
    vcl::TForm* frmSFZCheck = nullptr;
    vcl::TForm* frmSFZChange = nullptr;

    void btnSFZCheckClick(vcl::TObject* Sender);
    void imgSFZChangeClick(vcl::TObject* Sender);
    void FormDestroy(vcl::TObject* Sender);
};

// The guide the host shows; nothing when none is open.
extern TfrmSFZGuid* frmSFZGuid;

} // namespace zov
