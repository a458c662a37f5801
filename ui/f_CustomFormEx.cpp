#include "ui/f_CustomFormEx.h"

#include "platform/vcl/Resources.h"

namespace zov {

namespace {
const vcl::TResourceClasses<Tfrm_CustomEx> Registered;
} // namespace

RTL_PUBLISHED(Tfrm_CustomEx) {
    using F = Tfrm_CustomEx;
    reg.Field("pnlToolResize", &F::pnlToolResize);
    reg.Field("spToolPageForm", &F::spToolPageForm);
    reg.Field("spToolPageMax", &F::spToolPageMax);
    reg.Field("spToolPageClose", &F::spToolPageClose);
    reg.Method("FormResize", &F::FormResize);
    reg.Method("spToolPageMaxClick", &F::spToolPageMaxClick);
    reg.Method("spToolPageFormClick", &F::spToolPageFormClick);
    reg.Method("spToolPageCloseClick", &F::spToolPageCloseClick);
}

Tfrm_CustomEx::Tfrm_CustomEx(vcl::TComponent* owner) : Tfrm_Custom(owner) {
    vcl::ReadComponentResource(*this, "f_CustomFormEx");
}

void Tfrm_CustomEx::FormCreate(vcl::TObject* sender) {
    Tfrm_Custom::FormCreate(sender);
    PageState = psNormal;
}

void Tfrm_CustomEx::ApplySkin() {
    Tfrm_Custom::ApplySkin();
    if (pnlToolResize && ModuleToolbar)
        pnlToolResize->SetColor(ModuleToolbar->Color());
}

void Tfrm_CustomEx::SetPageState(int32_t state) {
    PageState = state;
    if (state == psNormal) {
        spToolPageMax->SetVisible(true);
        spToolPageForm->SetVisible(false);
    } else if (state == psMaximized) {
        spToolPageMax->SetVisible(false);
        spToolPageForm->SetVisible(true);
    }
}

void Tfrm_CustomEx::FormResize(vcl::TObject*) {
    if (!ModuleToolbar || !pnlToolResize || !ModuleToolbar->Visible())
        return;
    // Last among the form's windowed children: drawn over the tool bar.
    if (Controls(ControlCount() - 1) != pnlToolResize) {
        RemoveControl(pnlToolResize);
        InsertControl(pnlToolResize);
    }
    pnlToolResize->SetBounds(ModuleToolbar->Width() - pnlToolResize->Width(), ModuleToolbar->Top() + 2,
                             pnlToolResize->Width(), pnlToolResize->Height());
}

void Tfrm_CustomEx::spToolPageMaxClick(vcl::TObject*) {
    SendCopyDataToMainFrame(COPYDATA_TOOL_PAGESIZE, "max");
    SetPageState(psMaximized);
}

void Tfrm_CustomEx::spToolPageFormClick(vcl::TObject*) {
    SendCopyDataToMainFrame(COPYDATA_TOOL_PAGESIZE, "reset");
    SetPageState(psNormal);
}

void Tfrm_CustomEx::spToolPageCloseClick(vcl::TObject*) {
    if (PageState == psMaximized)
        SendCopyDataToMainFrame(COPYDATA_TOOL_PAGESIZE, "reset");
    Close();
}

} // namespace zov
