#pragma once
// The ID-number tool on a copy of the sample installation: its guide opened through the toolbox export on the
// stand-in host's tool page, with the host's taxpayer manager to look at what the screens changed.

#include "frame/f_ServiceAccess.h"
#include "frame/f_ToolExports.h"
#include "host/mainframe/MainFrame.h"
#include "host/modulelib/ModuleLibState.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Window.h"
#include "taxpayer_tools/f_SFZGuid.h"
#include "tests/frame/FrameTesting.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sfztest {

// The sample's taxpayers with 15-digit numbers, and the 18-digit forms the host derives (century 19 and the
// check character of the first 17).
inline const std::string SunOld = "110105580312123";
inline const std::string SunNew = "110105195803121232";
inline const std::string ZhouOld = "310104620825064";
inline const std::string ZhouNew = "310104196208250641";
inline const std::string WuOld = "440305710601157";
inline const std::string WuNew = "440305197106011579";

class SFZTool : public zovtest::HostedUnits {
protected:
    void SetUp() override {
        host::ResetModuleLibState();
        HostedUnits::SetUp();
        std::string tmpl = (std::filesystem::temp_directory_path() / "sfz.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        FDir = tmpl;
        std::filesystem::copy(std::filesystem::path(ZOV_SOURCE_DIR) / "samples", FDir,
                              std::filesystem::copy_options::recursive);
        host::OpenInstallation(FDir.string());
        Frame = std::make_unique<host::TMainFrame>();
        host::TModuleLibState& state = host::ModuleLibState();
        state.MainFrame = Frame->Handle();
        state.CurFuncCode = "0301080002";
        win::SetApplicationHandle(Frame->Handle());
        host::UIScript().Clear();
        const char* param = "";
        ShowSFZHMZHProc(Frame->Handle(), 1, &param);
        Guide = dynamic_cast<zov::TfrmSFZGuid*>(host::EmbeddedForm());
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

    rtl::IPtr<host::ITaxNsrManager> Taxpayers() {
        rtl::IPtr<host::ITaxNsrManager> manager;
        zov::GetTaxNsrManager(manager);
        return manager;
    }
    // The registered taxpayer with this resident ID number; nothing when none.
    rtl::IPtr<host::INsrItem> Registered(const std::string& number) {
        rtl::IPtr<host::INsrItem> nsr;
        Taxpayers()->FindNsr("201", number, nsr);
        return nsr;
    }
    // Registers a resident taxpayer with the host.
    void Register(const std::string& name, const std::string& number) {
        rtl::IPtr<host::INsrItem> nsr;
        Taxpayers()->NewNsr(nsr);
        nsr->SetXM(name);
        nsr->SetZZHM(number);
        nsr->Complete();
        rtl::IPtr<host::INsrItems> list;
        Taxpayers()->NewNsrList(list);
        list->AddNsr(nsr.get());
        ASSERT_EQ(Taxpayers()->SaveNsrs(list.get(), "SAVETYPE=INSERT;", nullptr, 0), 0) << number;
    }

    // What the user was shown of one kind, in order.
    static std::vector<host::TUILine> Shown(const std::string& kind) {
        std::vector<host::TUILine> lines;
        for (const host::TUILine& line : host::UIScript().Transcript())
            if (line.Kind == kind)
                lines.push_back(line);
        return lines;
    }
    static std::vector<std::string> Infos() {
        std::vector<std::string> texts;
        for (const host::TUILine& line : Shown("Info"))
            texts.push_back(line.Text);
        return texts;
    }

    std::filesystem::path FDir;
    std::unique_ptr<host::TMainFrame> Frame;
    zov::TfrmSFZGuid* Guide = nullptr;
};

} // namespace sfztest
