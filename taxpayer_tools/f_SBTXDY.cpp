/*
 * Registers a tool page under the name ShowSBDYTX and fills its panel with an embedded browser
 * page. The create callback builds the form and hands it the tool call, which SetToolCall keeps in
 * a new FPage; FormShow then passes pnlWEB to FPage.ShowSMSForm.
 */
#include "taxpayer_tools/f_SBTXDY.h"

#include "frame/f_ToolRegistry.h"
#include "platform/vcl/Resources.h"

// Keeps the form resources of this folder in any program that links the unit.
void LinkResources_zov_taxpayer_tools();

namespace zov {

namespace {

const vcl::TResourceClasses<TfrmSBTXDY> Registered;

template <class T>
bool NotStored(const T&) {
    return false;
}

const TToolFormRegistrar Tool("ShowSBDYTX", {[](const TToolCall& call) -> vcl::TForm* {
                                                 auto* form = CreateToolForm<TfrmSBTXDY>(&vcl::Application());
                                                 // Has to run before the form is shown: until then
                                                 // FPage holds an empty parameter text and 0, and
                                                 // FormShow would build the address from those.
                                                 form->SetToolCall(call);
                                                 return form;
                                             },
                                             [](vcl::TForm* form) { FreeToolForm(dynamic_cast<Tfrm_Custom*>(form)); }});

} // namespace

RTL_PUBLISHED(TfrmSBTXDY) {
    using F = TfrmSBTXDY;
    reg.Object("pnlFrm", &F::pnlFrm, &F::pnlFrm).Stored(&NotStored<F>);
    reg.Object("pnlWEB", &F::pnlWEB, &F::pnlWEB).Stored(&NotStored<F>);
    reg.Method("FormShow", &F::FormShow);
}

TfrmSBTXDY::TfrmSBTXDY(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    LinkResources_zov_taxpayer_tools();
    vcl::ReadComponentResource(*this, "f_SBTXDY");
}

void TfrmSBTXDY::SetToolCall(const TToolCall& call) {
    FPage = TSBTXDYPage(call.ParamText, call.Arg);
}

void TfrmSBTXDY::FormShow(vcl::TObject*) {
    FPage.ShowSMSForm(pnlWEB);
}

} // namespace zov
