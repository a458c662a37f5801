#include "host/modulelib/ModuleLibState.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace host {

TSubAppInfo& TModuleLibState::AddSubApp(const std::string& code, const std::string& moduleFile, const std::string& path,
                                        std::vector<TSubAppParam> params) {
    TSubAppEntry& e = SubApps.emplace_back();
    e.Params.Params = std::move(params);
    e.Info = TSubAppInfo{code, moduleFile, path, &e.Params};
    return e.Info;
}

TModuleLibState& ModuleLibState() {
    static TModuleLibState state;
    return state;
}

vcl::TWinControl& ToolPage() {
    TModuleLibState& state = ModuleLibState();
    if (!state.Page) {
        auto page = std::make_shared<vcl::TPanel>(nullptr);
        page->SetBevelOuter(vcl::bvNone);
        page->SetCaption("");
        page->SetColor(state.ModuleBackColor);
        page->SetBounds(0, 0, ToolPageWidth, ToolPageHeight);
        state.Page = page;
    }
    return *state.Page;
}

vcl::TForm* EmbeddedForm() {
    TModuleLibState& state = ModuleLibState();
    if (!state.Page)
        return nullptr;
    for (int i = state.Page->ControlCount() - 1; i >= 0; --i)
        if (auto* form = dynamic_cast<vcl::TForm*>(state.Page->Controls(i)))
            return form;
    return nullptr;
}

void ResetModuleLibState() {
    if (auto& page = ModuleLibState().Page)
        while (page->ControlCount() > 0)
            page->RemoveControl(page->Controls(page->ControlCount() - 1));
    ModuleLibState() = TModuleLibState();
}

namespace {
TSubAppEntry* FindSubApp(const std::string& code) {
    auto& apps = ModuleLibState().SubApps;
    auto it = std::find_if(apps.begin(), apps.end(), [&](const TSubAppEntry& e) { return e.Info.Code == code; });
    return it == apps.end() ? nullptr : &*it;
}

// The answers a test set first; then the host's user, as the UI service asks him, so that scripts answer the
// library's boxes too.
bool TakeConfirmAnswer(const std::string& text) {
    auto& answers = ModuleLibState().ConfirmAnswers;
    if (answers.empty())
        return UIScript().Choose("Confirm", "确认", text, "是;否") == 1;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}
} // namespace

void ModuleFormShowProc(void* arg, vcl::TForm* form, const std::string& paramText, int32_t a, int32_t b, int32_t c,
                        int32_t d) {
    TModuleLibState& state = ModuleLibState();
    if (!state.FormShowFailure.empty())
        throw rtl::Exception(state.FormShowFailure);
    state.ShownForms.push_back({arg, form, paramText, a, b, c, d});
    if (!form || !GetMainFrameHandle())
        return;
    // The main frame's page takes the form whole: its client area, shown.
    form->SetParent(&ToolPage());
    form->SetAlign(vcl::alClient);
    form->Show();
}

void GetDBConnection(rtl::IPtr<IDBConnection>& connection, const std::string& name, std::string& errText) {
    auto& connections = ModuleLibState().DBConnections;
    auto it = connections.find(name);
    connection = it == connections.end() ? nullptr : it->second;
    if (!connection)
        errText = "数据库连接" + name + "不存在！";
}

void WriteDBDebugLog(const std::string& connectionName, const std::string& text) {
    ModuleLibState().DBDebugLog.emplace_back(connectionName, text);
}

void InfoMsgBox(const std::string& text, int32_t) {
    ModuleLibState().MessageBoxes.push_back(text);
    UIScript().Record("Info", "提示", text);
}

bool ConfirmMsgBoxA(const std::string& text, int32_t) {
    ModuleLibState().MessageBoxes.push_back(text);
    return TakeConfirmAnswer(text);
}

int32_t ConfirmMsgBoxC(const std::string& text, int32_t) {
    ModuleLibState().MessageBoxes.push_back(text);
    return TakeConfirmAnswer(text) ? 1 : 0;
}

win::HWND GetAppHandle() {
    return win::GetApplicationHandle();
}

win::HWND GetMainFrameHandle() {
    win::HWND frame = ModuleLibState().MainFrame;
    return win::IsWindow(frame) ? frame : nullptr;
}

void GetAppPath(std::string& path) {
    path = ModuleLibState().AppPath;
}

void GetSubAppPath(const std::string& code, std::string& path) {
    TSubAppEntry* e = FindSubApp(code);
    path = e ? e->Info.Path : std::string();
}

TSubAppInfo* GetSubAppMoudleByPath(const std::string& fileName) {
    for (TSubAppEntry& e : ModuleLibState().SubApps)
        if (e.Info.ModuleFile == fileName)
            return &e.Info;
    return nullptr;
}

TSubAppInfo* GetpSubAppInfo(const std::string& code) {
    TSubAppEntry* e = FindSubApp(code);
    return e ? &e->Info : nullptr;
}

void GetCurSubAppCode(std::string& code) {
    code = ModuleLibState().CurSubAppCode;
}

void GetCurFuncCode(std::string& code) {
    code = ModuleLibState().CurFuncCode;
}

vcl::TForm* GetCurParentForm() {
    return ModuleLibState().CurParentForm;
}

vcl::TForm* GetgsMainFrameParentForm() {
    return ModuleLibState().MainFrameParentForm;
}

void* GetUserInfoVO() {
    return ModuleLibState().UserInfoVO;
}

void* GetCompanyInfoVO() {
    return ModuleLibState().CompanyInfoVO;
}

void GetCurCompanyInfo(TCompanyInfoRec& record) {
    record = ModuleLibState().CompanyInfo;
}

void GetUserConfigParam(const std::string& section, const std::string& key, const std::string& defaultValue,
                        std::string& value) {
    const auto& config = ModuleLibState().UserConfig;
    auto it = config.find({section, key});
    if (it != config.end())
        value = it->second;
    else if (HasInstallation())
        // The user's settings of the open installation (host.db), as the host's options dialog keeps them.
        value = CurrentInstallation()->ReadConfig(TConfigScope::User, section, key, defaultValue);
    else
        value = defaultValue;
}

void GetSubAppUserConfigParam(const std::string& subAppCode, const std::string& section, const std::string& key,
                              const std::string& defaultValue, std::string& value) {
    const auto& config = ModuleLibState().SubAppUserConfig;
    auto it = config.find({subAppCode, section, key});
    value = it == config.end() ? defaultValue : it->second;
}

namespace {
void SkinControls(vcl::TWinControl& parent, TColor toolBarColor) {
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (auto* child = dynamic_cast<vcl::TWinControl*>(parent.Controls(i))) {
            if (auto* bar = dynamic_cast<vcl::TToolBar*>(child))
                bar->SetColor(toolBarColor);
            SkinControls(*child, toolBarColor);
        }
}
} // namespace

// The stand-in host's skin: every tool bar of the form in the host's tool-bar colour.
void SetSkinSchemeCtrls(vcl::TForm* form) {
    TModuleLibState& state = ModuleLibState();
    state.SkinnedForms.push_back(form);
    if (form)
        SkinControls(*form, state.ModuleToolBarColor);
}

TColor gclModuleToolBarColor() {
    return ModuleLibState().ModuleToolBarColor;
}

TColor gclModuleBackColor() {
    return ModuleLibState().ModuleBackColor;
}

TColor gclTopBarColor() {
    return ModuleLibState().TopBarColor;
}

TColor gclSysFontColor() {
    return ModuleLibState().SysFontColor;
}

int32_t giSysFontSize() {
    return ModuleLibState().SysFontSize;
}

int32_t giSysFontCharSet() {
    return ModuleLibState().SysFontCharSet;
}

void gsAppVerTypeCode(std::string& code) {
    code = ModuleLibState().AppVerTypeCode;
}

void GetPhysicalMacAddressListStr(std::string& text) {
    text = ModuleLibState().MacAddresses;
}

} // namespace host
