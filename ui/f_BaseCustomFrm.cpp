#include "ui/f_BaseCustomFrm.h"

#include "platform/vcl/Resources.h"

namespace zov {

namespace {
const vcl::TResourceClasses<TFrmBaseCustom> Registered;
} // namespace

RTL_PUBLISHED(TFrmBaseCustom) {
    reg.Field("img1", &TFrmBaseCustom::img1);
    reg.Field("pnlBackground", &TFrmBaseCustom::pnlBackground);
}

TFrmBaseCustom::TFrmBaseCustom(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    vcl::ReadComponentResource(*this, "f_BaseCustomFrm");
}

} // namespace zov
