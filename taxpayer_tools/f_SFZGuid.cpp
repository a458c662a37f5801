/*
 * Registers the ID-number guide under the tool name ShowSFZHMZHProc and opens its two child
 * screens on demand. Each click hands OpenChild the member that keeps the screen, together with
 * the class name it registers under. On destruction both screens go first, then the inherited
 * handler runs, and the global pointer is given up last.
 */
#include "taxpayer_tools/f_SFZGuid.h"

#include "frame/f_ToolRegistry.h"
#include "platform/vcl/Resources.h"

#include "LinkResources_zov_taxpayer_tools.h"

namespace zov {

TfrmSFZGuid* frmSFZGuid = nullptr;

namespace {

const vcl::TResourceClasses<TfrmSFZGuid> Registered;

const TToolFormRegistrar Tool("ShowSFZHMZHProc",
                              {[](const TToolCall&) -> vcl::TForm* {
                                   frmSFZGuid = CreateToolForm<TfrmSFZGuid>(&vcl::Application());
                                   return frmSFZGuid;
                               },
                               [](vcl::TForm* form) { FreeToolForm(dynamic_cast<Tfrm_Custom*>(form)); }});

} // namespace

RTL_PUBLISHED(TfrmSFZGuid) {
    using F = TfrmSFZGuid;
    reg.Field("imgBackground", &F::imgBackground);
    reg.Field("btnSFZCheck", &F::btnSFZCheck);
    reg.Field("imgSFZChange", &F::imgSFZChange);
    reg.Field("imgSFZCheckNote", &F::imgSFZCheckNote);
    reg.Field("imgSFZChangeNote", &F::imgSFZChangeNote);
    reg.Field("lblNote", &F::lblNote);
    reg.Method("btnSFZCheckClick", &F::btnSFZCheckClick);
    reg.Method("imgSFZChangeClick", &F::imgSFZChangeClick);
    reg.Method("FormDestroy", &F::FormDestroy);
}

TfrmSFZGuid::TfrmSFZGuid(vcl::TComponent* owner) : TfrmGuide(owner) {
    LinkResources_zov_taxpayer_tools();
    vcl::ReadComponentResource(*this, "f_SFZGuid");
}

// Both screens open on their only page.
void TfrmSFZGuid::btnSFZCheckClick(vcl::TObject*) {
    OpenChild(frmSFZCheck, SFZ_CHECK_CLASS, "身份证号码验证", 0);
}

void TfrmSFZGuid::imgSFZChangeClick(vcl::TObject*) {
    OpenChild(frmSFZChange, SFZ_CHANGE_CLASS, "身份证号码转换", 0);
}

void TfrmSFZGuid::FormDestroy(vcl::TObject* sender) {
    // Deleting null does nothing, so a screen that was never opened needs no test. Clearing the
    // pointers leaves nothing to free should the handler run again.
    delete frmSFZCheck;
    frmSFZCheck = nullptr;
    delete frmSFZChange;
    frmSFZChange = nullptr;
    Tfrm_Custom::FormDestroy(sender);
    // The test spares the global when another guide has since stored its own address there.
    if (frmSFZGuid == this)
        frmSFZGuid = nullptr;
}

} // namespace zov
