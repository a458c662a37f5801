#include "ui/f_CustomForm.h"

#include "frame/f_Units.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Messages.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"

#include "LinkResources_zov_ui.h"

#include <map>
#include <mutex>
#include <vector>

namespace zov {

namespace {

const char* const NoIMESetting = "-请选择-";

struct TLiveForms {
    std::mutex Lock;
    int32_t LastId = 0;
    std::map<int32_t, Tfrm_Custom*> Forms;
};

TLiveForms& LiveForms() {
    static TLiveForms live;
    return live;
}

int32_t AddLiveForm(Tfrm_Custom* form) {
    TLiveForms& live = LiveForms();
    std::lock_guard lock(live.Lock);
    const int32_t id = ++live.LastId;
    live.Forms[id] = form;
    return id;
}

void RemoveLiveForm(int32_t id) {
    TLiveForms& live = LiveForms();
    std::lock_guard lock(live.Lock);
    live.Forms.erase(id);
}

// Tool forms that the host still shows when the module is unloaded go with it: their code leaves the process.
// The oldest goes first: a guide or wizard is older than the screens it made and frees them itself, while a
// screen freed before it would leave the guide holding a freed form.
void FreeLiveForms() {
    for (;;) {
        Tfrm_Custom* form = nullptr;
        {
            TLiveForms& live = LiveForms();
            std::lock_guard lock(live.Lock);
            if (live.Forms.empty())
                return;
            form = live.Forms.begin()->second;
        }
        FreeToolForm(form);
    }
}

const TUnitFinalization Finalization(&FreeLiveForms);

const vcl::TResourceClasses<Tfrm_Custom> Registered;

} // namespace

RTL_PUBLISHED(Tfrm_Custom) {
    reg.Field("Shape1", &Tfrm_Custom::Shape1);
    reg.Field("ModuleToolbar", &Tfrm_Custom::ModuleToolbar);
    reg.Field("ImageList1", &Tfrm_Custom::ImageList1);
    reg.Enum("ImeMode", &Tfrm_Custom::ImeMode, &Tfrm_Custom::SetImeMode, tavrix::imDontCare);
    reg.String("ImeName", &Tfrm_Custom::ImeName, &Tfrm_Custom::SetImeName);
    reg.Method("FormCreate", &Tfrm_Custom::FormCreate);
    reg.Method("FormClose", &Tfrm_Custom::FormClose);
    reg.Method("FormDestroy", &Tfrm_Custom::FormDestroy);
    reg.Method("FormKeyDown", &Tfrm_Custom::FormKeyDown);
}

VCL_MESSAGES(Tfrm_Custom) {
    table.Add(win::WM_ACTIVATE, &Tfrm_Custom::WMActivate);
}

Tfrm_Custom::Tfrm_Custom(vcl::TComponent* owner) : TForm(owner) {
    LinkResources_zov_ui();
    vcl::ReadComponentResource(*this, "f_CustomForm");
    FFormId = AddLiveForm(this);
}

Tfrm_Custom::~Tfrm_Custom() {
    RemoveLiveForm(FFormId);
    // The destruction handler reads this form's fields: it runs before they go.
    DoDestroy();
}

void Tfrm_Custom::AfterConstruction() {
    DoCreate();
}

void Tfrm_Custom::FormCreate(vcl::TObject*) {
    LoadHostContext();
    NoticeFuncCode = FuncCode;
    ApplySkin();
    HookImeEdits();
}

void Tfrm_Custom::LoadHostContext() {
    THostContext::LoadHostContext();
    CurParentForm = host::GetCurParentForm();
    MainFrameParentForm = host::GetgsMainFrameParentForm();
}

void Tfrm_Custom::ApplySkin() {
    ApplyHostSkin(*this, ModuleToolbar, host::gclModuleToolBarColor());
}

void Tfrm_Custom::HookImeEdits() {
    if (HookTavrixEdits(*this, [this](vcl::TObject* sender) { ImeEditEnter(sender); }))
        FImeName.clear();
}

void Tfrm_Custom::ImeEditEnter(vcl::TObject* sender) {
    if (!dynamic_cast<tavrix::TTavrixEdit*>(sender))
        return;
    switch (FImeMode) {
    case tavrix::imOpen:
    case tavrix::imChinese: {
        std::string ime;
        host::GetUserConfigParam("RunParameter", "SysIME", NoIMESetting, ime);
        if (ime.empty() || ime == NoIMESetting) {
            FImeMode = tavrix::imDontCare;
        } else {
            FImeMode = tavrix::imOpen;
            FImeName = ime;
        }
        break;
    }
    case tavrix::imDontCare:
        break;
    default:
        FImeMode = tavrix::imClose;
        FImeName = "英语";
        break;
    }
}

vcl::TModalResult Tfrm_Custom::ShowModal() {
    vcl::TModalResult result = vcl::mrNone;
    RunOnMainThread([&] { result = TForm::ShowModal(); });
    return result;
}

void Tfrm_Custom::FormClose(vcl::TObject*, vcl::TCloseAction& action) {
    action = vcl::caFree;
}

void Tfrm_Custom::FormDestroy(vcl::TObject*) {
    if (OwnerObject) {
        try {
            OwnerObject->FormAlive = false;
        } catch (...) {
            // The host's page may be half gone already; the notice goes out all the same.
        }
    }
    SendCopyDataToMainFrame(COPYDATA_TOOL_DESTROYED, NoticeFuncCode + "|" + std::to_string(FFormId));
}

void Tfrm_Custom::FormKeyDown(vcl::TObject*, uint16_t& key, vcl::TShiftState) {
    if (key == VK_F1)
        SendToMainFrame(WM_TOOL_HELP);
}

void Tfrm_Custom::WndProc(vcl::TMessage& msg) {
    switch (msg.Msg) {
    case WM_TOOL_CLOSE:
        CloseForm(this);
        return;
    case WM_TOOL_RESKIN:
        ApplySkin();
        HookImeEdits();
        return;
    case WM_TOOL_HOOK:
        DoCustomHook();
        return;
    case WM_TOOL_SETOWNER:
        SetOwnerObject(reinterpret_cast<host::TToolOwnerRecord*>(msg.LParam));
        return;
    default:
        TForm::WndProc(msg);
    }
}

void Tfrm_Custom::WMActivate(vcl::TMessage& msg) {
    if (!StaticMessageTable().Parent()->Dispatch(*this, msg))
        DefaultHandler(msg);
    // Asked afresh: the host may have changed its main frame since the form was made.
    if (win::HWND frame = host::GetMainFrameHandle())
        win::SendMessage(frame, win::WM_NCACTIVATE, 1, 0);
}

bool OnMainThread() {
    if (win::HWND frame = MainFrameHandle())
        return win::GetWindowThreadProcessId(frame, nullptr) == win::GetCurrentThreadId();
    return win::GetCurrentThreadId() == win::GetMainThreadId();
}

void RunOnMainThread(const std::function<void()>& work) {
    if (OnMainThread()) {
        work();
        return;
    }
    bool ran = false;
    std::exception_ptr error;
    RunInMainThread([&]() -> int32_t {
        ran = true;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        return 0;
    });
    if (!ran)
        throw rtl::Exception("没有主窗口，窗体只能在主线程中创建、显示和释放！");
    if (error)
        std::rethrow_exception(error);
}

void FreeToolForm(Tfrm_Custom* form) {
    if (form)
        RunOnMainThread([form] { delete form; });
}

Tfrm_Custom* FindToolFormById(int32_t id) {
    TLiveForms& live = LiveForms();
    std::lock_guard lock(live.Lock);
    auto it = live.Forms.find(id);
    return it == live.Forms.end() ? nullptr : it->second;
}

} // namespace zov
