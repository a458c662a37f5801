#include "ui/f_CustomFormZOV.h"

#include "platform/vcl/Resources.h"

namespace zov {

namespace {
const vcl::TResourceClasses<TCustomFormZOV> Registered;

constexpr gdi::TColor PageButtonsColor = 0xF6E4CD;
} // namespace

RTL_PUBLISHED(TCustomFormZOV) {
    using F = TCustomFormZOV;
    reg.Field("imgZOVBackground", &F::imgZOVBackground);
    reg.Field("pnlZOVBackground", &F::pnlZOVBackground);
    reg.Field("lblZOVTop", &F::lblZOVTop);
    reg.Field("lblZOVBottom", &F::lblZOVBottom);
    reg.Field("lblZOVLeft", &F::lblZOVLeft);
    reg.Field("lblZOVRight", &F::lblZOVRight);
    reg.Field("pnlZOVMain", &F::pnlZOVMain);
}

TCustomFormZOV::TCustomFormZOV(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    vcl::ReadComponentResource(*this, "f_CustomFormZOV");
}

void TCustomFormZOV::ApplySkin() {
    Tfrm_CustomEx::ApplySkin();
    if (pnlToolResize)
        pnlToolResize->SetColor(PageButtonsColor);
}

} // namespace zov
