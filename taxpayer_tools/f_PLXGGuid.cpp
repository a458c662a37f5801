/*
 * Registers the guide under the tool name ShowPLXXXGProc, builds it from its form resource and
 * opens the modification screen from its picture buttons. The buttons share one handler and one
 * child pointer, so the page choice travels only in the button's Tag. The guide deletes that child
 * in its destruction handler, before the base handler runs.
 */
#include "taxpayer_tools/f_PLXGGuid.h"

#include "frame/f_ToolRegistry.h"
#include "platform/vcl/Resources.h"

#include "LinkResources_zov_taxpayer_tools.h"

namespace zov {

TfrmPLXGGuid* frmPLXGGuid = nullptr;

namespace {

const vcl::TResourceClasses<TfrmPLXGGuid> Registered;

const TToolFormRegistrar Tool("ShowPLXXXGProc",
                              {[](const TToolCall&) -> vcl::TForm* {
                                   frmPLXGGuid = CreateToolForm<TfrmPLXGGuid>(&vcl::Application());
                                   return frmPLXGGuid;
                               },
                               [](vcl::TForm* form) { FreeToolForm(dynamic_cast<Tfrm_Custom*>(form)); }});

} // namespace

RTL_PUBLISHED(TfrmPLXGGuid) {
    using F = TfrmPLXGGuid;
    reg.Field("imgBackground", &F::imgBackground);
    reg.Field("imgExcel", &F::imgExcel);
    reg.Field("imgCondition", &F::imgCondition);
    reg.Field("imgExcelNote", &F::imgExcelNote);
    reg.Field("imgConditionNote", &F::imgConditionNote);
    reg.Method("imgButtonClick", &F::imgButtonClick);
    reg.Method("FormDestroy", &F::FormDestroy);
}

TfrmPLXGGuid::TfrmPLXGGuid(vcl::TComponent* owner) : TfrmGuide(owner) {
    LinkResources_zov_taxpayer_tools();
    vcl::ReadComponentResource(*this, "f_PLXGGuid");
}

void TfrmPLXGGuid::imgButtonClick(vcl::TObject* sender) {
    auto* button = dynamic_cast<vcl::TComponent*>(sender);
    if (!button)
        return;
    // The button's Tag is the screen's page: 0 the paste page, 1 the query page.
    OpenChild(frmPLXGMain, PLXG_MAIN_CLASS, "批量修改", button->Tag());
}

void TfrmPLXGGuid::FormDestroy(vcl::TObject* sender) {
    // Deleting null does nothing, so a guide that never opened the screen passes here too.
    delete frmPLXGMain;
    frmPLXGMain = nullptr;
    Tfrm_Custom::FormDestroy(sender);
    // A guide created later may already hold the global; only the guide it names clears it.
    if (frmPLXGGuid == this)
        frmPLXGGuid = nullptr;
}

} // namespace zov
