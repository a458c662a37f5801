#include "tests/ui/ToolFormTesting.h"

#include "platform/vcl/Resources.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"

namespace uitest {

namespace {
const vcl::TResourceClasses<TTestToolForm> Registered;
} // namespace

RTL_PUBLISHED(TTestToolForm) {
    reg.Field("edtPlain", &TTestToolForm::edtPlain);
    reg.Field("edtOwn", &TTestToolForm::edtOwn);
    reg.Method("edtOwnEnter", &TTestToolForm::edtOwnEnter);
}

TTestToolForm::TTestToolForm(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    ConstructedOn = win::GetCurrentThreadId();
    vcl::ReadComponentResource(*this, "TestToolForm");
}

void TTestToolForm::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomEx::FormCreate(sender);
    CreatedOn = win::GetCurrentThreadId();
}

void ToolFormHost::SetUp() {
    host::ResetModuleLibState();
    Frame = std::make_unique<host::TMainFrame>();
    host::TModuleLibState& state = host::ModuleLibState();
    state.MainFrame = Frame->Handle();
    state.CurFuncCode = "0301080005";
    state.AppPath = "/opt/host/";
    state.ModuleBackColor = 0xFAF5F0;
    state.ModuleToolBarColor = 0xDAE8D8;
    state.SysFontSize = 10;
    state.SysFontColor = 0x202020;
    win::SetApplicationHandle(Frame->Handle());
}

void ToolFormHost::TearDown() {
    vcl::Application().ProcessMessages();
    host::ResetModuleLibState();
    win::SetApplicationHandle(nullptr);
    Frame.reset();
}

std::vector<std::pair<uint32_t, std::string>> ToolFormHost::Notices() const {
    std::vector<std::pair<uint32_t, std::string>> out;
    for (const host::TFrameCopyData& c : Frame->CopyData()) {
        std::string text = c.Data;
        EXPECT_TRUE(!text.empty() && text.back() == '\0') << "the text travels with its zero";
        if (!text.empty())
            text.pop_back();
        out.emplace_back(static_cast<uint32_t>(c.Code), text);
    }
    return out;
}

std::vector<std::pair<win::WPARAM, win::LPARAM>> ToolFormHost::Messages(win::UINT msg) const {
    std::vector<std::pair<win::WPARAM, win::LPARAM>> out;
    for (const host::TFrameMessage& m : Frame->Messages())
        if (m.Msg == msg)
            out.emplace_back(m.WParam, m.LParam);
    return out;
}

TTestToolForm* ToolFormHost::NewForm() {
    return zov::CreateToolForm<TTestToolForm>(&vcl::Application());
}

} // namespace uitest
