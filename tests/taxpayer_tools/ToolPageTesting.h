#pragma once
// A tool page opened through its export on a copy of the sample installation, with the host's main frame, its
// service library and the module's units running, and the host's taxpayer manager to look at what was saved.

#include "frame/f_ServiceAccess.h"
#include "frame/f_Units.h"
#include "host/ServiceLibrary.h"
#include "host/mainframe/MainFrame.h"
#include "host/modulelib/ModuleLibState.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Window.h"
#include "tests/support/TempDir.h"
#include "ui/f_CustomForm.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace zovtest {

class ToolPageTest : public rtltest::TempDirTest {
protected:
    // SQL run with the sample's set-up scripts, after them.
    virtual std::string ExtraSetup() { return {}; }

    void SetUp() override {
        TempDirTest::SetUp();
        host::ResetModuleLibState();
        FDir = Path("inst");
        std::filesystem::copy(std::string(ZOV_SOURCE_DIR) + "/samples", FDir, std::filesystem::copy_options::recursive);
        if (const std::string sql = ExtraSetup(); !sql.empty())
            std::ofstream(FDir / "setup" / "99-test.sql") << sql;
        host::OpenInstallation(FDir.string());
        Frame = std::make_unique<host::TMainFrame>();
        host::ModuleLibState().MainFrame = Frame->Handle();
        win::SetApplicationHandle(Frame->Handle());
        host::StartServiceLibrary();
        zov::InitializeModuleUnits();
        host::UIScript().Clear();
    }
    void TearDown() override {
        zov::FinalizeModuleUnits();
        host::StopServiceLibrary();
        vcl::Application().ProcessMessages();
        host::UIScript().Clear();
        host::ResetModuleLibState();
        win::SetApplicationHandle(nullptr);
        Frame.reset();
        host::CloseInstallation();
        TempDirTest::TearDown();
    }
    host::THostDatabase& Db() { return *host::CurrentInstallation()->Database(); }
    // Calls the export as a menu item does and answers the form the host's page received.
    template <class T>
    T* Open(void (*exportFn)(win::HWND, int32_t, const char* const*), const char* param = "") {
        exportFn(Frame->Handle(), 1, &param);
        return dynamic_cast<T*>(host::EmbeddedForm());
    }
    // Closes the tool window on the host's page, as its close button does, and lets it go.
    static void CloseToolPage() {
        if (host::EmbeddedForm())
            win::SendMessage(host::EmbeddedForm()->Handle(), zov::WM_TOOL_CLOSE, 0, 0);
        vcl::Application().ProcessMessages();
    }

    rtl::IPtr<host::ITaxNsrManager> Taxpayers() {
        rtl::IPtr<host::ITaxNsrManager> manager;
        zov::GetTaxNsrManager(manager);
        return manager;
    }
    // The registered taxpayer with this resident ID number, as the host keeps him now; nothing when none.
    rtl::IPtr<host::INsrItem> Registered(const std::string& number) {
        rtl::IPtr<host::INsrItem> nsr;
        Taxpayers()->FindNsr("201", number, nsr);
        return nsr;
    }

    // The installation copy.
    std::filesystem::path FDir;

    std::unique_ptr<host::TMainFrame> Frame;
};

} // namespace zovtest
