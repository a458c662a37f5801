#pragma once
// The batch modification tool on a copy of the sample installation: its guide opened through the toolbox export
// on the stand-in host's tool page, the host's taxpayer manager to look at what was saved, and a run of the
// user's steps inside the modal dialogs that a click opens.

#include "frame/f_ToolExports.h"
#include "host/ui/UIScript.h"
#include "platform/vcl/Forms.h"
#include "taxpayer_tools/f_PLXGGuid.h"
#include "taxpayer_tools/f_PLXGMain.h"
#include "tests/support/DialogTesting.h"
#include "tests/taxpayer_tools/ToolPageTesting.h"

#include <functional>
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

class PLXGTool : public zovtest::ToolPageTest {
protected:
    void SetUp() override {
        ToolPageTest::SetUp();
        host::ModuleLibState().CurFuncCode = "0301080002";
        // The guide tests of this program put their own screen in place and take it away again.
        zov::RegisterGuideChild(zov::PLXG_MAIN_CLASS, &zov::CreatePLXGMain);
        Guide = ToolPageTest::Open<zov::TfrmPLXGGuid>(&ShowPLXXXGProc);
        ASSERT_NE(Guide, nullptr);
    }
    void TearDown() override {
        CloseToolPage();
        ToolPageTest::TearDown();
    }

    // The screen on the page of the button clicked.
    zov::TfrmPLXGMain* Open(bool queryPage) {
        (queryPage ? Guide->imgCondition : Guide->imgExcel)->Click();
        return dynamic_cast<zov::TfrmPLXGMain*>(Guide->frmPLXGMain);
    }

    // The ID numbers of a list, in its order.
    static std::vector<std::string> Numbers(host::INsrItems& list) {
        std::vector<std::string> numbers;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            numbers.push_back(list.GetNsr(i)->GetZZHM());
        return numbers;
    }

    // The user's steps in the dialogs that call opens; dialogs the steps leave open are cancelled.
    using TStep = rtltest::TDialogStep;
    void WithDialogs(const std::function<void()>& call, const std::vector<TStep>& steps) {
        rtltest::RunWithDialogs(call, steps);
    }

    // What the user was shown of one kind, in order.
    static std::vector<std::string> Shown(const std::string& kind) {
        std::vector<std::string> texts;
        for (const host::TUILine& line : host::UIScript().Transcript())
            if (line.Kind == kind)
                texts.push_back(line.Text);
        return texts;
    }

    zov::TfrmPLXGGuid* Guide = nullptr;
};

} // namespace plxgtest
