#pragma once
// The ID-number tool on a copy of the sample installation: its guide opened through the toolbox export on the
// stand-in host's tool page, with the host's taxpayer manager to look at what the screens changed.

#include "frame/f_ToolExports.h"
#include "host/ui/UIScript.h"
#include "platform/vcl/Forms.h"
#include "taxpayer_tools/f_SFZGuid.h"
#include "tests/taxpayer_tools/ToolPageTesting.h"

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

class SFZTool : public zovtest::ToolPageTest {
protected:
    void SetUp() override {
        ToolPageTest::SetUp();
        host::ModuleLibState().CurFuncCode = "0301080002";
        Guide = ToolPageTest::Open<zov::TfrmSFZGuid>(&ShowSFZHMZHProc);
        ASSERT_NE(Guide, nullptr);
    }
    void TearDown() override {
        CloseToolPage();
        ToolPageTest::TearDown();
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

    zov::TfrmSFZGuid* Guide = nullptr;
};

} // namespace sfztest
