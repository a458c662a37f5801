// The data clean-up page on a copy of the sample installation (wage items of 2016 and 2017), driven through its
// handlers.

#include "frame/f_ToolExports.h"
#include "taxpayer_tools/f_SJQLMain.h"
#include "tests/taxpayer_tools/ToolPageTesting.h"

#include <filesystem>

namespace {

// Drives the clean-up page through its handlers: years are ticked and cleaned into a backup
// archive, then brought back from it, with the year boxes as the visible state. The fixture opens
// the page and runs its start-up step at once, since the boxes are filled from the database there.
// Answers to the page's dialogs are queued before the handler that asks for them, and the messages
// are read from the transcript afterwards.
class SJQLMain : public zovtest::ToolPageTest {
protected:
    zov::TfrmSJQLMain* Open() {
        // The base class must be named here because this Open hides the template of the same name.
        auto* form = ToolPageTest::Open<zov::TfrmSJQLMain>(&ShowSJQL);
        if (form)
            form->tmrInitTimer(nullptr);
        return form;
    }
    std::vector<std::string> Shown(zov::TfrmSJQLMain& form) {
        std::vector<std::string> out;
        // The form has a fixed set of boxes and hides the spare ones, so visibility tells which
        // years are offered.
        for (int32_t i = 0; i < zov::SJQL_YEAR_BOXES; ++i)
            if (form.YearBox(i)->Visible())
                out.push_back(form.YearBox(i)->Caption());
        return out;
    }
    std::string TempFiles() {
        std::string names;
        // Iterating throws if the temp folder is missing, so an empty result means that the folder
        // exists and holds nothing.
        for (const auto& e : std::filesystem::directory_iterator(Path("inst/temp")))
            names += e.path().filename().string() + " ";
        return names;
    }
};

TEST_F(SJQLMain, CleaningTheOnlyYearsAndRestoringOneOfThem) {
    zov::TfrmSJQLMain* form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(Shown(*form), (std::vector<std::string>{"2016年", "2017年"}));
    EXPECT_EQ(form->YearBox(1)->Left(), 200);
    EXPECT_EQ(form->edtBFLJ->Text(), Path("inst/backup/"));

    form->YearBox(0)->SetChecked(true);
    form->YearBox(1)->SetChecked(true);
    // With both years gone there is nothing left to clean, which is why the button goes dead and
    // the no-history label appears.
    form->btnClearClick(nullptr);
    EXPECT_TRUE(Shown(*form).empty());
    EXPECT_FALSE(form->btnClear->Enabled());
    EXPECT_TRUE(form->lblwsj->Visible());
    EXPECT_EQ(form->lblwsj->Caption(), "当前月份为201806,该年度之前暂无历史数据");
    auto lines = host::UIScript().Transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().Kind, "TextResult");
    EXPECT_EQ(lines.back().Caption, "结果");
    EXPECT_NE(lines.back().Text.find("2017年度：清理24条记录"), std::string::npos) << lines.back().Text;
    EXPECT_EQ(TempFiles(), "") << "the report file is removed once shown";

    // The answer stands in for the user's choice of file and must be queued before the click. The
    // file name ends in the span of years, and restoring it brings both boxes back.
    host::UIScript().PushAnswer(Path("inst/backup/91110105MA01SAMPLE_2016-2017.ZIP"));
    form->btnRegainClick(nullptr);
    EXPECT_EQ(Shown(*form), (std::vector<std::string>{"2016年", "2017年"}));
    EXPECT_TRUE(form->btnClear->Enabled());
    EXPECT_FALSE(form->lblwsj->Visible());
    EXPECT_EQ(TempFiles(), "");
}

TEST_F(SJQLMain, NoYearTickedIsRefusedAndAFailureLeavesTheBoxes) {
    zov::TfrmSJQLMain* form = Open();
    ASSERT_TRUE(form);
    form->btnClearClick(nullptr);
    auto lines = host::UIScript().Transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Kind, "Info");
    EXPECT_EQ(lines[0].Text, "请选择要清理并备份的年度！");

    // Emptying the transcript keeps the earlier refusal out of the lines checked next.
    host::UIScript().Clear();
    host::UIScript().PushAnswer(Path("missing.ZIP"));
    // The tick gives the failed restore something to lose; a rebuilt set of boxes would show up as
    // an unticked one.
    form->YearBox(1)->SetChecked(true);
    form->btnRegainClick(nullptr);
    lines = host::UIScript().Transcript();
    ASSERT_EQ(lines.back().Kind, "Info");
    EXPECT_NE(lines.back().Text.find("不存在"), std::string::npos);
    EXPECT_TRUE(form->YearBox(1)->Checked()) << "a failed restore leaves the boxes as they were";
}

TEST_F(SJQLMain, StartsWithTheNoHistoryTextWhenNothingCanBeCleanedAndShowsTenOfTwelveYears) {
    const struct {
        const char* Name;
        std::function<void()> Prepare;
        std::vector<std::string> Boxes;
        const char* Text; // "" when lblwsj stays hidden
    } cases[] = {
        {"NoHistory",
         [&] { Db().Exec("DELETE FROM TaxItems WHERE AgentId = 1"); },
         {},
         "当前月份为201806,该年度之前暂无历史数据！"},
        {"TwelveYears",
         [&] {
             // The first case has already deleted this agent's items, so these twelve years are
             // the only ones; the cases depend on their order. Periods are year and month, such as
             // 200406, and the ten earliest years get the boxes, leaving out 2014 and 2015.
             for (int year = 2004; year <= 2015; ++year)
                 Db().Exec("INSERT INTO TaxItems (ItemCode, Period, ZZLX, ZZHM, AgentId, Fields) VALUES ('0101', ?, "
                           "'201', '1', 1, '{}')",
                           {std::to_string(year) + "06"});
         },
         {"2004年", "2005年", "2006年", "2007年", "2008年", "2009年", "2010年", "2011年", "2012年", "2013年"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The data must be in place before the page opens, because Open already runs the step that
        // reads the years.
        c.Prepare();
        zov::TfrmSJQLMain* form = Open();
        ASSERT_TRUE(form);
        EXPECT_EQ(Shown(*form), c.Boxes);
        EXPECT_EQ(form->lblwsj->Visible(), *c.Text != 0);
        if (*c.Text) {
            // The start-up text ends in an exclamation mark that the text after a cleaning lacks,
            // so the two cannot share one expected string.
            EXPECT_EQ(form->lblwsj->Caption(), c.Text);
            EXPECT_FALSE(form->btnClear->Enabled());
        }
        // Each case needs a newly opened page, so the old form is freed and waiting messages are
        // handled before the next round.
        zov::FreeToolForm(form);
        vcl::Application().ProcessMessages();
    }
}

} // namespace
