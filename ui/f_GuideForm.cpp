#include "ui/f_GuideForm.h"

#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Resources.h"

#include <map>
#include <mutex>

namespace zov {

namespace {

struct TChildRegistry {
    std::mutex Lock;
    std::map<std::string, TGuideChildFactory> Factories;
};

TChildRegistry& ChildRegistry() {
    static TChildRegistry registry;
    return registry;
}

TGuideChildFactory FindGuideChild(const std::string& className) {
    TChildRegistry& r = ChildRegistry();
    std::lock_guard lock(r.Lock);
    auto it = r.Factories.find(className);
    return it == r.Factories.end() ? TGuideChildFactory{} : it->second;
}

// Through the host's UI service; into the log when the host gives none.
void TellUser(bool error, const std::string& text) {
    rtl::IPtr<host::IUIService> ui;
    GetUIService(ui);
    if (!ui)
        LogMessage(text);
    else if (error)
        ui->ShowError(text);
    else
        ui->ShowInfo(text);
}

} // namespace

// The last windowed child of its parent is painted last and hit first.
void BringToFront(vcl::TControl& control) {
    vcl::TWinControl* parent = control.Parent();
    if (!parent || parent->Controls(parent->ControlCount() - 1) == &control)
        return;
    parent->RemoveControl(&control);
    parent->InsertControl(&control);
}

void RegisterGuideChild(const std::string& className, TGuideChildFactory factory) {
    TChildRegistry& r = ChildRegistry();
    std::lock_guard lock(r.Lock);
    if (factory)
        r.Factories[className] = std::move(factory);
    else
        r.Factories.erase(className);
}

bool IsGuideChildRegistered(const std::string& className) {
    return static_cast<bool>(FindGuideChild(className));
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

RTL_PUBLISHED(TfrmGuide) {
    reg.Field("pnlGuide", &TfrmGuide::pnlGuide);
    reg.Field("pnlClient", &TfrmGuide::pnlClient);
}

VCL_MESSAGES(TfrmGuide) {
    table.Add(WM_GUIDE_BACK, &TfrmGuide::WMGuideBack);
    table.Add(WM_GUIDE_CLOSE, &TfrmGuide::WMGuideClose);
}

TVellPanel* TfrmGuide::FrontPanel() const {
    for (int i = ControlCount() - 1; i >= 0; --i)
        if (Controls(i) == pnlGuide || Controls(i) == pnlClient)
            return static_cast<TVellPanel*>(Controls(i));
    return nullptr;
}

void TfrmGuide::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomEx::FormCreate(sender);
    BringToFront(*pnlGuide);
}

void TfrmGuide::OpenChild(vcl::TForm*& child, const std::string& className, const std::string& caption, intptr_t page) {
    if (!child) {
        TGuideChildFactory factory = FindGuideChild(className);
        if (!factory) {
            TellUser(false, "“" + caption + "”功能暂未提供，无法打开。");
            return;
        }
        try {
            child = factory(this);
        } catch (const rtl::Exception& e) {
            // The guide stays usable: the user is told and may try again.
            TellUser(true, "“" + caption + "”打开失败：" + e.Message());
            return;
        }
    }
    BringToFront(*pnlClient);
    SendGuideMessage(*child, WM_GUIDE_EMBED, pnlClient, page);
}

void TfrmGuide::WMGuideBack(vcl::TMessage& msg) {
    // Only a screen of this guide is taken back: a stray sender leaves the page as it is.
    auto* child = dynamic_cast<vcl::TControl*>(reinterpret_cast<vcl::TObject*>(msg.WParam));
    if (!child || child->Owner() != this)
        return;
    RestorePageSize(*child);
    child->Hide();
    child->SetParent(nullptr);
    BringToFront(*pnlGuide);
}

void TfrmGuide::WMGuideClose(vcl::TMessage& msg) {
    if (auto* child = dynamic_cast<vcl::TControl*>(reinterpret_cast<vcl::TObject*>(msg.WParam));
        child && child->Owner() == this)
        RestorePageSize(*child);
    spToolPageClose->Click();
}

void TfrmGuide::RestorePageSize(vcl::TControl& child) {
    // A screen that maximised the host's tool page gives it back its size, as the guide's own close button does.
    auto* screen = dynamic_cast<Tfrm_CustomEx*>(&child);
    if (screen && screen->PageState == psMaximized)
        screen->spToolPageFormClick(screen);
}

} // namespace zov
