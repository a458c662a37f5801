#include "ui/f_GuideMessages.h"

#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/BaseFuncs.h"

namespace zov {

// The last windowed child of its parent is painted last and hit first.
void BringToFront(vcl::TControl& control) {
    vcl::TWinControl* parent = control.Parent();
    if (!parent || parent->Controls(parent->ControlCount() - 1) == &control)
        return;
    parent->RemoveControl(&control);
    parent->InsertControl(&control);
}

void SendGuideMessage(vcl::TControl& target, win::UINT msg, vcl::TObject* sender, intptr_t number) {
    host::TModuleMessage record;
    rtl::IPtr<host::IBaseFuncs> funcs;
    GetBaseFuncs(funcs);
    if (funcs) {
        funcs->MakeModuleMessage(msg, sender, record, number);
    } else {
        // Without the host's base functions the record is filled as they fill it, so that the guide still works.
        record.Msg = msg;
        record.WParam = reinterpret_cast<intptr_t>(sender);
        record.LParam = number;
    }
    vcl::TMessage m;
    m.Msg = record.Msg;
    m.WParam = static_cast<vcl::WPARAM>(record.WParam);
    m.LParam = record.LParam;
    target.Dispatch(m);
}

void EmbedGuideChild(vcl::TForm& child, const vcl::TMessage& msg) {
    auto* panel = dynamic_cast<vcl::TWinControl*>(reinterpret_cast<vcl::TObject*>(msg.WParam));
    if (!panel)
        return;
    child.SetParent(panel);
    child.SetBorderStyle(vcl::bsNone);
    child.SetAlign(vcl::alClient);
    child.Show();
}

void ReturnToGuide(vcl::TForm& child) {
    if (auto* guide = dynamic_cast<vcl::TControl*>(child.Owner()))
        SendGuideMessage(*guide, WM_GUIDE_BACK, &child, 0);
}

void CloseGuidePage(vcl::TForm& child) {
    if (auto* guide = dynamic_cast<vcl::TControl*>(child.Owner()))
        SendGuideMessage(*guide, WM_GUIDE_CLOSE, &child, 0);
}

} // namespace zov
