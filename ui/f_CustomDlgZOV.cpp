#include "ui/f_CustomDlgZOV.h"

#include "platform/vcl/Resources.h"

#include "LinkResources_zov_ui.h"

namespace zov {

namespace {
const vcl::TResourceClasses<Tfrm_CustomDlgZOV> Registered;
} // namespace

// ---- TCustomThread

TCustomThread::TCustomThread(Tfrm_CustomDlgZOV* form, std::mutex& lock, TWork work)
    : Form(form), Lock(lock), Work(std::move(work)) {
    FThread = std::thread([this] { Execute(); });
}

TCustomThread::~TCustomThread() {
    WaitFor();
}

void TCustomThread::WaitFor() {
    if (FThread.joinable())
        FThread.join();
}

void TCustomThread::Execute() {
    Form->Running = true;
    try {
        Form->SetSharedData(rtl::Variant::Null());
        if (Work) {
            rtl::Variant result;
            Work(Form, this, Data, Param, result);
            Form->SetSharedData(result);
        }
    } catch (...) {
        // The work failed: the shared value keeps Null and the thread ends all the same.
    }
    FTerminated = true;
    Form->Running = false;
}

// ---- Tfrm_CustomDlgZOV

RTL_PUBLISHED(Tfrm_CustomDlgZOV) {
    using F = Tfrm_CustomDlgZOV;
    reg.Field("imgZOVBackground", &F::imgZOVBackground);
    reg.Field("pnlZOVBackgroud", &F::pnlZOVBackgroud);
    reg.Field("lblZOVTop", &F::lblZOVTop);
    reg.Field("lblZOVBottom", &F::lblZOVBottom);
    reg.Field("lblZOVLeft", &F::lblZOVLeft);
    reg.Field("lblZOVRight", &F::lblZOVRight);
    reg.Field("pnlZOVMain", &F::pnlZOVMain);
    reg.Field("tmZOVDelayInit", &F::tmZOVDelayInit);
    reg.Method("FormCreate", &F::FormCreate);
    reg.Method("FormClose", &F::FormClose);
    reg.Method("FormDestroy", &F::FormDestroy);
    reg.Method("FormKeyDown", &F::FormKeyDown);
    reg.Method("tmZOVDelayInitTimer", &F::tmZOVDelayInitTimer);
}

Tfrm_CustomDlgZOV::Tfrm_CustomDlgZOV(vcl::TComponent* owner) : TForm(owner) {
    LinkResources_zov_ui();
    vcl::ReadComponentResource(*this, "f_CustomDlgZOV");
}

Tfrm_CustomDlgZOV::~Tfrm_CustomDlgZOV() {
    DoDestroy();
    // A dialog whose creation failed before its destruction handler was hooked still has its worker.
    WaitForWorker();
}

void Tfrm_CustomDlgZOV::FormCreate(vcl::TObject*) {
    LoadHostContext();
    NoticeFuncCode = FuncCode;
    ApplySkin();
    HookImeEdits();
    Running = false;
    rtl::Variant data;
    DoCreate(this, data);
    FSharedData = data;
    tmZOVDelayInit->SetEnabled(true);
    FWorker = std::make_unique<TCustomThread>(
        this, Lock,
        [](Tfrm_CustomDlgZOV* sender, TCustomThread* thread, const rtl::Variant& d, int32_t param, rtl::Variant& r) {
            sender->DoThreadWork(sender, thread, d, param, r);
        });
}

void Tfrm_CustomDlgZOV::ApplySkin() {
    ApplyHostSkin(*this);
}

void Tfrm_CustomDlgZOV::HookImeEdits() {
    HookTavrixEdits(*this, [this](vcl::TObject* sender) { ImeEditEnter(sender); });
}

void Tfrm_CustomDlgZOV::ImeEditEnter(vcl::TObject* sender) {
    const host::TSubAppInfo* info = GetModuleSubAppInfo();
    std::string ime;
    host::GetSubAppUserConfigParam(info ? info->Code : std::string(), "RunParameter", "SysIME", "-请选择-", ime);
    ApplyEditIme(sender, ime);
}

void Tfrm_CustomDlgZOV::DoCreate(vcl::TObject*, rtl::Variant& data) {
    data = rtl::Variant::Null();
}

void Tfrm_CustomDlgZOV::DoDelayInit(vcl::TObject*, vcl::TTimer*, rtl::Variant& data) {
    data = rtl::Variant::Null();
}

void Tfrm_CustomDlgZOV::DoThreadWork(Tfrm_CustomDlgZOV*, TCustomThread*, const rtl::Variant&, int32_t,
                                     rtl::Variant& result) {
    result = rtl::Variant::Null();
}

void Tfrm_CustomDlgZOV::SetSharedData(const rtl::Variant& value) {
    std::lock_guard guard(Lock);
    FSharedData = value;
}

rtl::Variant Tfrm_CustomDlgZOV::SharedData() {
    std::lock_guard guard(Lock);
    return FSharedData;
}

void Tfrm_CustomDlgZOV::WaitForWorker() {
    if (FWorker)
        FWorker->WaitFor();
}

void Tfrm_CustomDlgZOV::tmZOVDelayInitTimer(vcl::TObject* sender) {
    tmZOVDelayInit->SetEnabled(false);
    rtl::Variant data;
    DoDelayInit(this, dynamic_cast<vcl::TTimer*>(sender), data);
    SetSharedData(data);
}

void Tfrm_CustomDlgZOV::FormClose(vcl::TObject*, vcl::TCloseAction& action) {
    action = vcl::caFree;
}

void Tfrm_CustomDlgZOV::FormDestroy(vcl::TObject*) {
    WaitForWorker();
    DoFormDestroy();
}

void Tfrm_CustomDlgZOV::FormKeyDown(vcl::TObject*, uint16_t& key, vcl::TShiftState) {
    if (key == VK_F1)
        SendToMainFrame(WM_TOOL_HELP);
}

void Tfrm_CustomDlgZOV::WndProc(vcl::TMessage& msg) {
    if (msg.Msg == WM_TOOL_RESKIN) {
        ApplySkin();
        HookImeEdits();
        return;
    }
    TForm::WndProc(msg);
}

} // namespace zov
