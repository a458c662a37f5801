#pragma once
// The batch modification tool on a copy of the sample installation: its guide opened through the toolbox export
// on the stand-in host's tool page, the host's taxpayer manager to look at what was saved, and a run of the
// user's steps inside the modal dialogs that a click opens.

#include "frame/f_ServiceAccess.h"
#include "frame/f_ToolExports.h"
#include "host/driver/CommandLoop.h"
#include "host/driver/ToolDriver.h"
#include "host/mainframe/MainFrame.h"
#include "host/modulelib/ModuleLibState.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Window.h"
#include "taxpayer_tools/f_PLXGGuid.h"
#include "taxpayer_tools/f_PLXGMain.h"
#include "tests/frame/FrameTesting.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plxgtest {

// Sample taxpayers: 王伟 and 李芳 are employees with work numbers 0001 and 0002; 朱华 (0028) is no employee; 胡鑫
// has no work number.
inline const std::string IDWang = "11010519680918807X";
inline const std::string IDLi = "110108199802047103";
inline const std::string IDZhang = "120101197203183750";
inline const std::string IDZhu = "620102199401071403";
inline const std::string IDHu = "440402199408155223";

class PLXGTool : public zovtest::HostedUnits {
protected:
    // SQL run with the sample's set-up scripts, after them.
    virtual std::string ExtraSetup() { return {}; }

    void SetUp() override {
        host::ResetModuleLibState();
        HostedUnits::SetUp();
        std::string tmpl = (std::filesystem::temp_directory_path() / "plxg.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        FDir = tmpl;
        std::filesystem::copy(std::filesystem::path(ZOV_SOURCE_DIR) / "samples", FDir,
                              std::filesystem::copy_options::recursive);
        if (const std::string sql = ExtraSetup(); !sql.empty())
            std::ofstream(FDir / "setup" / "99-test.sql") << sql;
        host::OpenInstallation(FDir.string());
        Frame = std::make_unique<host::TMainFrame>();
        host::TModuleLibState& state = host::ModuleLibState();
        state.MainFrame = Frame->Handle();
        state.CurFuncCode = "0301080002";
        win::SetApplicationHandle(Frame->Handle());
        host::UIScript().Clear();
        // The guide tests of this program put their own screen in place and take it away again.
        zov::RegisterGuideChild(zov::PLXG_MAIN_CLASS, &zov::CreatePLXGMain);
        const char* param = "";
        ShowPLXXXGProc(Frame->Handle(), 1, &param);
        Guide = dynamic_cast<zov::TfrmPLXGGuid*>(host::EmbeddedForm());
        ASSERT_NE(Guide, nullptr);
    }
    void TearDown() override {
        if (host::EmbeddedForm())
            win::SendMessage(host::EmbeddedForm()->Handle(), zov::WM_TOOL_CLOSE, 0, 0);
        vcl::Application().ProcessMessages();
        Frame.reset();
        win::SetApplicationHandle(nullptr);
        host::CloseInstallation();
        HostedUnits::TearDown();
        host::UIScript().Clear();
        host::ResetModuleLibState();
        std::filesystem::remove_all(FDir);
    }

    // The screen on the page of the button clicked.
    zov::TfrmPLXGMain* Open(bool queryPage) {
        (queryPage ? Guide->imgCondition : Guide->imgExcel)->Click();
        return dynamic_cast<zov::TfrmPLXGMain*>(Guide->frmPLXGMain);
    }

    rtl::IPtr<host::ITaxNsrManager> Taxpayers() {
        rtl::IPtr<host::ITaxNsrManager> manager;
        zov::GetTaxNsrManager(manager);
        return manager;
    }
    // The registered taxpayer with this resident ID number, as the host keeps him now.
    rtl::IPtr<host::INsrItem> Registered(const std::string& number) {
        rtl::IPtr<host::INsrItem> nsr;
        Taxpayers()->FindNsr("201", number, nsr);
        return nsr;
    }
    // The ID numbers of a list, in its order.
    static std::vector<std::string> Numbers(host::INsrItems& list) {
        std::vector<std::string> numbers;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            numbers.push_back(list.GetNsr(i)->GetZZHM());
        return numbers;
    }

    // Runs call; each step runs with the topmost modal dialog once the one before has handed control back. Dialogs
    // the steps leave open are cancelled.
    using TStep = std::function<void(vcl::TCustomForm& dialog)>;
    void WithDialogs(const std::function<void()>& call, const std::vector<TStep>& steps) {
        host::TCommandLoop loop(
            steps.size() + 1,
            [&](std::size_t i) {
                if (i == 0) {
                    call();
                    return;
                }
                vcl::TCustomForm* top = host::TopmostForm(nullptr);
                ASSERT_NE(top, nullptr) << "step " << i << " finds no dialog";
                steps[i - 1](*top);
            },
            [](std::size_t, vcl::TCustomForm&) {});
        loop.Run();
    }

    // What the user was shown of one kind, in order.
    static std::vector<std::string> Shown(const std::string& kind) {
        std::vector<std::string> texts;
        for (const host::TUILine& line : host::UIScript().Transcript())
            if (line.Kind == kind)
                texts.push_back(line.Text);
        return texts;
    }

    std::filesystem::path FDir;
    std::unique_ptr<host::TMainFrame> Frame;
    zov::TfrmPLXGGuid* Guide = nullptr;
};

} // namespace plxgtest
