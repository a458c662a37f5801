#include "ui/f_CustomDlgEx.h"

#include "platform/vcl/Resources.h"

namespace zov {

namespace {
const vcl::TResourceClasses<Tfrm_CustomDlgEx> Registered;
} // namespace

RTL_PUBLISHED(Tfrm_CustomDlgEx) {
    reg.Field("Shape1", &Tfrm_CustomDlgEx::Shape1);
}

Tfrm_CustomDlgEx::Tfrm_CustomDlgEx(vcl::TComponent* owner) : Tfrm_CustomDlg(owner) {
    vcl::ReadComponentResource(*this, "f_CustomDlgEx");
}

void Tfrm_CustomDlgEx::ApplySkin() {
    Tfrm_CustomDlg::ApplySkin();
    if (Shape1)
        Shape1->Brush()->SetColor(host::gclModuleBackColor());
}

} // namespace zov
