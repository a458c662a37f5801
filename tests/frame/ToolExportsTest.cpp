#include "frame/f_ToolExports.h"
#include "frame/f_ToolRegistry.h"
#include "host/ServiceClasses.h"
#include "host/modulelib/ModuleLibState.h"
#include "host/usage/UsageRecords.h"
#include "platform/win/Shell.h"
#include "platform/win/Window.h"
#include "tests/frame/FrameTesting.h"

#include <dlfcn.h>

#include <memory>

namespace {

using namespace zovtest;

using TWindowExport = void (*)(win::HWND, int32_t, const char* const*);

// The frame only hands forms on, so any address stands for one.
vcl::TForm* FakeForm(int n) {
    static char forms[16];
    return reinterpret_cast<vcl::TForm*>(&forms[n]);
}

const win::HWND HostApp = reinterpret_cast<win::HWND>(0x5A0);

class ToolExports : public HostedUnits {
protected:
    void SetUp() override {
        HostedUnits::SetUp();
        // Other tests put fakes in the host's class table; these need the host's own usage record.
        host::RegisterServiceClass(host::IRDCJManager::IID, [] {
            return rtl::IPtr<rtl::IInterface>(static_cast<host::IRDCJManager*>(new host::TRDCJManager));
        });
        Db = std::make_shared<host::THostDatabase>(":memory:");
        host::SetCurrentHostDatabase(Db);
        host::ResetModuleLibState();
        win::SetShellExecuteLaunches(false);
        win::ClearShellExecuteCalls();
    }
    void TearDown() override {
        for (const char* name : Registered)
            zov::UnregisterToolForm(name);
        zov::SetTaxInfoSiteUrl(zov::DefaultTaxInfoSiteUrl());
        host::ResetModuleLibState();
        host::SetCurrentHostDatabase(nullptr);
        win::SetApplicationHandle(nullptr);
        win::ClearShellExecuteCalls();
        HostedUnits::TearDown();
    }
    void Register(const char* name, zov::TToolFormClass formClass) {
        zov::RegisterToolForm(name, std::move(formClass));
        Registered.push_back(name);
    }
    void RegisterForm(const char* name, vcl::TForm* form) {
        Register(name, {[form](const zov::TToolCall&) { return form; }, {}});
    }
    std::vector<host::TUsageRecord> Usage() { return host::ReadUsageRecords(*Db); }

    std::shared_ptr<host::THostDatabase> Db;
    std::vector<const char*> Registered;
};

struct ExportRow {
    const char* Name;
    TWindowExport Call;
    const char* Code;
    const char* Caption;
};

void CallViewDetail(win::HWND app, int32_t arg, const char* const* param) {
    EXPECT_EQ(ShowViewDetailDlg(app, arg, param), 0);
}

const ExportRow Rows[] = {
    {"ShowPLXXXGProc", &ShowPLXXXGProc, "0301080002", "工具箱-数据批量修改"},
    {"ShowSetIncome", &ShowSetIncome, "0301080003", "工具箱-个税速录宝-收入信息导入规则"},
    {"ShowImportIncome", &ShowImportIncome, "0402010004", "工具箱-个税速录宝-收入信息导入"},
    {"ShowBHSFSQ", &ShowBHSFSQ, "0301080004", "工具箱-不含税反算器"},
    {"ShowSFZHMZHProc", &ShowSFZHMZHProc, "0301080005", "工具箱-身份证号验证转换"},
    {"ShowSJQL", &ShowSJQL, "0301080007", "工具箱-数据清理"},
    {"ShowViewDetailDlg", &CallViewDetail, "0301080009", "工具箱-全年一次性奖金筹划"},
    {"ShowTaxChanger", &ShowTaxChanger, nullptr, nullptr},
    {"ShowSBDYTX", &ShowSBDYTX, "0402010002", "工具箱-申报提醒订阅"},
};

TEST_F(ToolExports, EachExportRecordsItsUseAndHandsItsFormToTheHost) {
    for (const ExportRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        host::ResetModuleLibState();
        host::EnsureUsageTable(*Db);
        Db->Exec("DELETE FROM UsageRecord");
        Factory->Debugger().ClearLines();
        RegisterForm(row.Name, FakeForm(3));
        const char* param = "TAB=2";
        win::SetApplicationHandle(nullptr);
        row.Call(HostApp, 77, &param);

        auto usage = Usage();
        if (row.Code) {
            ASSERT_EQ(usage.size(), 1u);
            EXPECT_EQ(usage[0].FuncCode, row.Code);
            EXPECT_EQ(usage[0].FuncTitle, row.Caption);
        } else {
            EXPECT_TRUE(usage.empty());
        }
        EXPECT_EQ(win::GetApplicationHandle(), HostApp);
        const auto& shown = host::ModuleLibState().ShownForms;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Arg, reinterpret_cast<void*>(intptr_t{77}));
        EXPECT_EQ(shown[0].Form, FakeForm(3));
        EXPECT_EQ(shown[0].ParamText, "TAB=2");
        EXPECT_EQ(std::vector<int32_t>({shown[0].A, shown[0].B, shown[0].C, shown[0].D}),
                  std::vector<int32_t>({0, 0, 0, 1}));
        auto lines = LogLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].Kind, host::TLogKind::Enter);
        EXPECT_EQ(lines[0].Msg, row.Name);
        EXPECT_EQ(lines[1].Kind, host::TLogKind::Leave);
        EXPECT_EQ(lines[1].Msg, row.Name);
    }
}

TEST_F(ToolExports, AFailingConstructorGivesOneBracketedLineBetweenEnterAndLeave) {
    Register("ShowSJQL", {[](const zov::TToolCall&) -> vcl::TForm* { throw rtl::Exception("窗体创建失败"); }, {}});
    ShowSJQL(HostApp, 0, nullptr);
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Kind, host::TLogKind::Enter);
    EXPECT_EQ(lines[1].Kind, host::TLogKind::LogW);
    EXPECT_EQ(lines[1].Msg, "[ShowSJQL]窗体创建失败");
    EXPECT_EQ(lines[2].Kind, host::TLogKind::Leave);
    EXPECT_EQ(lines[2].Msg, "ShowSJQL");
    EXPECT_TRUE(host::ModuleLibState().ShownForms.empty());
}

TEST_F(ToolExports, AToolThatIsNotInstalledOpensNothing) {
    ASSERT_FALSE(zov::IsToolFormRegistered("ShowImportIncome"));
    const char* param = "";
    ShowImportIncome(HostApp, 1, &param);
    EXPECT_TRUE(host::ModuleLibState().ShownForms.empty());
    std::vector<std::string> failures;
    for (const auto& line : LogLines())
        if (line.Kind == host::TLogKind::LogW)
            failures.push_back(line.Msg);
    EXPECT_EQ(failures, std::vector<std::string>(
                            {"[ShowImportIncome]“工具箱-个税速录宝-收入信息导入”的工具窗体尚未安装，无法打开！"}));
}

TEST_F(ToolExports, AFormTheHostRefusesIsFreed) {
    std::vector<vcl::TForm*> freed;
    Register("ShowBHSFSQ", {[](const zov::TToolCall&) { return FakeForm(5); },
                            [&freed](vcl::TForm* form) { freed.push_back(form); }});
    host::ModuleLibState().FormShowFailure = "主窗体不可用";
    ShowBHSFSQ(HostApp, 0, nullptr);
    EXPECT_EQ(freed, std::vector<vcl::TForm*>({FakeForm(5)}));
    EXPECT_EQ(LogLines().at(1).Msg, "[ShowBHSFSQ]主窗体不可用");
}

TEST_F(ToolExports, WithoutAUsageServiceTheToolOpensAll) {
    RegisterBrokenClass<host::IRDCJManager>();
    RegisterForm("ShowSFZHMZHProc", FakeForm(1));
    ShowSFZHMZHProc(HostApp, 0, nullptr);
    EXPECT_EQ(host::ModuleLibState().ShownForms.size(), 1u);
    EXPECT_EQ(LogLines().at(1).Msg, "[RDCJManager]创建热点采集管理接口失败！");
}

TEST_F(ToolExports, TheFormIsGivenTheArgumentAndTheParameterText) {
    zov::TToolCall seen;
    Register("ShowSBDYTX", {[&seen](const zov::TToolCall& call) {
                                seen = call;
                                return FakeForm(2);
                            },
                            {}});
    const char* param = "URL=https://x.example.cn/a";
    ShowSBDYTX(HostApp, -9, &param);
    EXPECT_EQ(seen.Arg, -9);
    EXPECT_EQ(seen.ParamText, "URL=https://x.example.cn/a");
}

TEST_F(ToolExports, ShowHYOpensTheSiteAndRecordsTheUse) {
    win::HWND owner = reinterpret_cast<win::HWND>(0x77);
    ShowHY(owner, 1, 2);
    auto calls = win::ShellExecuteCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Wnd, owner);
    EXPECT_EQ(calls[0].Operation, "open");
    EXPECT_EQ(calls[0].File, zov::DefaultTaxInfoSiteUrl());
    EXPECT_EQ(calls[0].Parameters, "");
    EXPECT_EQ(calls[0].Directory, "");
    EXPECT_EQ(calls[0].ShowCmd, win::SW_SHOWNORMAL);
    for (const char* key : {"utm_campaign=", "utm_medium=", "utm_source="})
        EXPECT_NE(calls[0].File.find(key), std::string::npos) << key;
    auto usage = Usage();
    ASSERT_EQ(usage.size(), 1u);
    EXPECT_EQ(usage[0].FuncCode, "0402010003");
    EXPECT_EQ(usage[0].FuncTitle, "工具箱-衡苑");
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ToolExports, ShowHYRefusesAnAddressThatIsNotAWebAddress) {
    zov::SetTaxInfoSiteUrl("/usr/bin/xterm");
    ShowHY(nullptr, 0, 0);
    EXPECT_TRUE(win::ShellExecuteCalls().empty());
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Msg, "[ShowHY]税务信息网站地址不是网址：/usr/bin/xterm");
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHost) {
    const struct {
        const char* Url;
        bool Web;
    } cases[] = {
        {"https://a.example.cn/?utm_source=x", true},
        {"HTTP://a.example.cn", true},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.example.cn/ --help", false},
        {"https://a.example.cn/\n", false},
        {"", false},
        {"www.example.cn", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zov::IsWebAddress(c.Url), c.Web) << c.Url;
}

TEST(ToolExportsInTheModule, AreFoundByName) {
    const std::string path = std::string(ZOV_BINARY_DIR) + "/libzovToolsView.so";
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* name : {"ShowPLXXXGProc", "ShowSetIncome", "ShowImportIncome", "ShowBHSFSQ", "ShowSFZHMZHProc",
                             "ShowSJQL", "ShowTaxChanger", "ShowViewDetailDlg", "ShowSBDYTX", "ShowHY"})
        EXPECT_NE(dlsym(module, name), nullptr) << name;
    EXPECT_EQ(dlsym(module, "RegisterToolForm"), nullptr);
    dlclose(module);
}

} // namespace
