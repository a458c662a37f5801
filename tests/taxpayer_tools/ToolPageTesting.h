#pragma once
// A tool page opened through its export on a copy of the sample installation, with the host's main frame, its
// service library and the module's units running.

#include "frame/f_Units.h"
#include "host/ServiceLibrary.h"
#include "host/mainframe/MainFrame.h"
#include "host/modulelib/ModuleLibState.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Window.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>

namespace zovtest {

class ToolPageTest : public rtltest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        host::ResetModuleLibState();
        std::filesystem::copy(std::string(ZOV_SOURCE_DIR) + "/samples", Path("inst"),
                              std::filesystem::copy_options::recursive);
        host::OpenInstallation(Path("inst"));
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

    std::unique_ptr<host::TMainFrame> Frame;
};

} // namespace zovtest
