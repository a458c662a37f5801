// The filing-reminder page's form, opened through its export: the address goes to the host's browser in pnlWEB
// and is built anew each time the page is shown.

#include "frame/f_ToolExports.h"
#include "taxpayer_tools/f_SBTXDY.h"
#include "tests/taxpayer_tools/ToolPageTesting.h"

#include <gtest/gtest.h>

namespace {

class SBTXDYForm : public zovtest::ToolPageTest {
protected:
    void SetUp() override {
        ToolPageTest::SetUp();
        host::OpenInstallationConnections(Path("inst"));
        host::ModuleLibState().CurSubAppCode = "93108";
        host::ClearBrowserEmbeds();
    }
    void TearDown() override {
        host::ClearBrowserEmbeds();
        ToolPageTest::TearDown();
    }
};

TEST_F(SBTXDYForm, TheExportOpensThePageWithItsMenuParametersAndEmbedsItOnEveryShowing) {
    auto* form = Open<zov::TfrmSBTXDY>(&ShowSBDYTX, "dlqd=ABC;");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Page().ParamText(), "dlqd=ABC;");
    EXPECT_EQ(form->pnlFrm->Color(), 16380908);
    EXPECT_EQ(form->pnlWEB->Parent(), form->pnlFrm);
    auto calls = host::BrowserEmbeds();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Parent, form->pnlWEB);
    EXPECT_NE(calls[0].Url.find("&dlqd=QUJD&"), std::string::npos) << calls[0].Url;
    EXPECT_EQ(calls[0].Options, "Title=申报提醒订阅");

    // Shown again after the host changed its page address: a new address, in the same panel.
    host::ModuleLibState().AddSubApp("93108", "/opt/host/zov.so", Path("inst"),
                                     {{"SMSURL_MUL", "https://sms.example.org/page/#!/app/index"}});
    form->Hide();
    form->Show();
    calls = host::BrowserEmbeds();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Url.rfind("https://sms.example.org/page/#!/app/index?areaId=", 0), 0u) << calls[1].Url;
    EXPECT_EQ(calls[1].Parent, form->pnlWEB);
    // The showing handler itself (calling it also keeps the form's unit, with the export's registration, in this
    // test program).
    form->FormShow(form);
    EXPECT_EQ(host::BrowserEmbeds().size(), 3u);
}

} // namespace
