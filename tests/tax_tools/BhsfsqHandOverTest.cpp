// The reverse calculator's hand-over of its rows to the host's withholding records of January 2020.

#include "tax_tools/f_BhsfsqManager.h"

#include "tests/tax_tools/TaxToolsTesting.h"

#include "frame/f_ServiceAccess.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/rtl/Files.h"
#include "ui/f_NsrBatchReg.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

namespace zov {
namespace {

using testing::HasSubstr;

constexpr const char* ZhangSan = "11010519680918807X";
constexpr const char* LiSi = "110108199802047103";
constexpr const char* WangWu = "11010519491231002X";

// Each hand-over is checked from two sides: Stored reads what the host holds, Names what the
// calculator still lists. A row that was saved has to leave the second and appear in the first.
class TBhsfsqHandOverTest : public zovtest::TaxToolsHost {
protected:
    // A row with the figure after tax, calculated as the screen does before a hand-over.
    static rtl::IPtr<host::ITaxItem> AddRow(TBhsfsqMgr& mgr, const char* name, const char* id, const char* afterTax) {
        rtl::IPtr<host::ITaxItem> item;
        mgr.NewItem(item);
        item->SetXM(name);
        item->SetZZHM(id);
        mgr.GetItemManager()->SetFieldText(item.get(), "SRE_BHS", afterTax);
        mgr.GetItems()->AddTaxItem(item.get());
        // CalcRow takes an index, so the row has to be in the list first. EXPECT is used because a
        // failing ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(mgr.CalcRow(mgr.GetItems()->GetCount() - 1)) << mgr.GetErrorInfo()->GetAllText();
        // The list holds this same item, so a test that sets a field through the returned pointer
        // changes the row without recalculating it.
        return item;
    }
    // The host's stored items of the month: "name income tax", sorted.
    static std::vector<std::string> Stored(TBhsfsqMgr& mgr) {
        rtl::IPtr<host::ITaxItemManager> manager = mgr.GetItemManager();
        rtl::IPtr<host::ITaxItems> items;
        manager->NewItems(items);
        manager->QueryItems(items.get(), true, 1, nullptr, nullptr, 0);
        std::vector<std::string> out;
        for (int32_t i = 0; i < items->GetCount(); ++i) {
            rtl::IPtr<host::ITaxItem> item;
            items->GetTaxItem(i, item);
            out.push_back(item->GetXM() + " " + manager->GetFieldText(item.get(), "SRE") + " " +
                          manager->GetFieldText(item.get(), "YNSE"));
        }
        // Sorting takes the query's order out of the comparison. It goes by bytes, so in UTF-8 张三
        // comes before 李四, and expected lists have to be written in that order.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> Names(TBhsfsqMgr& mgr) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < mgr.GetItems()->GetCount(); ++i) {
            rtl::IPtr<host::ITaxItem> item;
            mgr.GetItems()->GetTaxItem(i, item);
            out.push_back(item->GetXM());
        }
        return out;
    }
    static std::vector<host::TUILine> Questions() {
        std::vector<host::TUILine> out;
        // Keeps the two kinds of line that wait for a choice. Plain messages are left out, so an
        // empty result does not mean an empty transcript.
        for (const host::TUILine& line : host::UIScript().Transcript())
            if (line.Kind == "AskText" || line.Kind == "YesNoCancel")
                out.push_back(line);
        return out;
    }
    static void Declare() {
        // Written straight into the database, which marks 201812 as declared without running a
        // declaration. A test that needs saved records has to save them before calling this.
        host::CurrentInstallation()->Database()->Exec(
            "INSERT INTO Declaration(AgentId, ReportCode, Period) VALUES (1, 'SB0603', '201812')", {});
    }
    static void RegisterThree() {
        zovtest::RegisterTaxpayer("张三", ZhangSan, 0);
        zovtest::RegisterTaxpayer("李四", LiSi, 0);
        zovtest::RegisterTaxpayer("王五", WangWu, 0);
    }
};

std::unique_ptr<TBhsfsqMgr> MakeKind(const std::string& code) {
    if (code == "0101")
        return TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    if (code == "0103")
        return TBhsfsqMgr::Create<TBhsfsqMgr_QNYCXJJ>();
    // Any code other than the two above, not just 0401, gives the labour kind.
    return TBhsfsqMgr::Create<TBhsfsqMgr_LWBC>();
}

TEST_F(TBhsfsqHandOverTest, EachKindReachesTheHostWithoutAQuestion) {
    RegisterThree();
    const struct {
        const char* Kind;
        const char* AfterTax1;
        const char* AfterTax2;
        std::vector<std::string> Saved;
    } cases[] = {
        // Wages: 9710 = 10000 - ((10000 - 5000) x 10 % - 210 = 290); 6940 = 7000 - (7000 - 5000) x 3 % (60).
        {"0101", "9710", "6940", {"张三 10000.00 290.00", "李四 7000.00 60.00"}},
        // Bonus: 36000 / 12 = 3000 at 3 %, 1080, 36000 - 1080 = 34920; 60000 / 12 = 5000 at 10 % less 210,
        // 6000 - 210 = 5790, 60000 - 5790 = 54210.
        {"0103", "34920", "54210", {"张三 36000.00 1080.00", "李四 60000.00 5790.00"}},
        // Labour: (10000 x 80 %) x 20 % = 1600, 10000 - 1600 = 8400; (4000 - 800) x 20 % = 640, 4000 - 640 = 3360.
        {"0401", "8400", "3360", {"张三 10000.00 1600.00", "李四 4000.00 640.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        auto mgr = MakeKind(c.Kind);
        AddRow(*mgr, "张三", ZhangSan, c.AfterTax1);
        AddRow(*mgr, "李四", LiSi, c.AfterTax2);
        host::UIScript().Clear();
        ASSERT_EQ(mgr->ImportToDKDJ(nullptr), 0) << mgr->GetErrorInfo()->GetAllText();
        // The host's own report of the save is not left in the temporary folder.
        rtl::IPtr<host::IErrorInfo> saver;
        mgr->GetItemManager()->GetErrorInfo(saver);
        // At this level the text is the path of a report file and not a message, which is why it
        // can be handed to FileExists.
        ASSERT_EQ(saver->GetLevel(), host::ERROR_LEVEL_REPORT_FILE);
        EXPECT_FALSE(rtl::FileExists(saver->GetText()));
        EXPECT_EQ(mgr->GetErrorInfo()->GetLevel(), host::ERROR_LEVEL_MESSAGE);
        EXPECT_EQ(mgr->GetErrorInfo()->GetText(), "成功导入代扣代缴2条记录。");
        EXPECT_TRUE(Questions().empty()) << host::UIScript().TranscriptText();
        EXPECT_EQ(mgr->GetItems()->GetCount(), 0) << "saved rows leave the calculator";
        // The cases share one host and nothing is removed between them, so the exact match also
        // shows that Stored returns the manager's own kind and not the rows of earlier cases.
        EXPECT_EQ(Stored(*mgr), c.Saved);
    }
}

TEST_F(TBhsfsqHandOverTest, CancellingTheRegistrationOfAnUnregisteredTaxpayerStopsEveryKind) {
    zovtest::RegisterTaxpayer("张三", ZhangSan, 0);
    for (const char* kind : {"0101", "0103", "0401"}) {
        SCOPED_TRACE(kind);
        auto mgr = MakeKind(kind);
        AddRow(*mgr, "张三", ZhangSan, "3360");
        AddRow(*mgr, "李四", LiSi, "3360");
        host::UIScript().Clear();
        // Starts at 0, so the -1 has to come from the call that runs inside CancelRegistration.
        // The text returned there has one name per line and holds the unregistered 李四 but not the
        // registered 张三.
        int32_t result = 0;
        EXPECT_EQ(zovtest::CancelRegistration([&] { result = mgr->ImportToDKDJ(nullptr); }), "李四\n");
        EXPECT_EQ(result, -1);
        EXPECT_EQ(mgr->GetErrorInfo()->GetCount(), 0) << "the user cancelled: nothing more to tell";
        EXPECT_TRUE(Questions().empty());
        EXPECT_TRUE(Stored(*mgr).empty());
        EXPECT_EQ(Names(*mgr), (std::vector<std::string>{"张三", "李四"}));
    }
}

TEST_F(TBhsfsqHandOverTest, ADeclaredMonthTakesNothing) {
    RegisterThree();
    Declare();
    auto mgr = MakeKind("0101");
    AddRow(*mgr, "张三", ZhangSan, "9710");
    host::UIScript().Clear();
    EXPECT_EQ(mgr->ImportToDKDJ(nullptr), -1);
    EXPECT_EQ(mgr->GetErrorInfo()->GetText(), "发放月份[201812]已经申报，不能导入。");
    // The declared month is found before anything is asked, so the refusal stands in the error
    // info alone and the transcript stays empty.
    EXPECT_TRUE(host::UIScript().Transcript().empty());
    EXPECT_TRUE(Stored(*mgr).empty());
    EXPECT_EQ(mgr->GetItems()->GetCount(), 1);
}

// 李四's income after tax was edited without a new calculation: the host refuses figures that do not fit.
class TBhsfsqVerifyTest : public TBhsfsqHandOverTest {
protected:
    void SetUp() override {
        TBhsfsqHandOverTest::SetUp();
        RegisterThree();
        Mgr = MakeKind("0101");
        AddRow(*Mgr, "张三", ZhangSan, "9710");
        rtl::IPtr<host::ITaxItem> stale = AddRow(*Mgr, "李四", LiSi, "9710");
        // AddRow calculated gross 10000 and tax 290 from 9710. With 9000 written over the income
        // after tax, 10000 - 290 no longer gives the row's figure, and the host's check refuses
        // it.
        Mgr->GetItemManager()->SetFieldText(stale.get(), "SRE_BHS", "9000");
        host::UIScript().Clear();
    }
    std::unique_ptr<TBhsfsqMgr> Mgr;
};

TEST_F(TBhsfsqVerifyTest, ContinuingSavesTheRowsThatPassed) {
    host::UIScript().PushAnswer("继续");
    ASSERT_EQ(Mgr->ImportToDKDJ(nullptr), 0) << Mgr->GetErrorInfo()->GetAllText();
    const std::vector<host::TUILine> asked = Questions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Caption, "结果");
    EXPECT_EQ(asked[0].Buttons, "继续;取消");
    const std::string rule(51, '=');
    EXPECT_EQ(asked[0].Text, rule + "\r\n如下收入信息不能导入代扣代缴。\r\n" + rule +
                                 "\r\n[李四]不能导入代扣代缴，原因：应纳税额与收入不符，请重新计算。\r\n"
                                 "\r\n共有[1]条信息校验通过，是否继续导入？");
    EXPECT_EQ(Mgr->GetErrorInfo()->GetText(), "成功导入代扣代缴1条记录。");
    EXPECT_EQ(Stored(*Mgr), (std::vector<std::string>{"张三 10000.00 290.00"}));
    EXPECT_EQ(Names(*Mgr), (std::vector<std::string>{"李四"})) << "the refused row stays to be corrected";
}

TEST_F(TBhsfsqVerifyTest, CancellingSavesNothing) {
    host::UIScript().PushAnswer("取消");
    EXPECT_EQ(Mgr->ImportToDKDJ(nullptr), -1);
    EXPECT_EQ(Mgr->GetErrorInfo()->GetText(), "用户取消了继续导入。");
    EXPECT_TRUE(Stored(*Mgr).empty());
    EXPECT_EQ(Names(*Mgr), (std::vector<std::string>{"张三", "李四"}));
}

TEST_F(TBhsfsqVerifyTest, WhenNoRowPassesTheUserIsOnlyTold) {
    Mgr->GetItems()->Delete(0);
    EXPECT_EQ(Mgr->ImportToDKDJ(nullptr), -1);
    const std::vector<host::TUILine> asked = Questions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Buttons, "确定");
    EXPECT_THAT(asked[0].Text, testing::EndsWith("\r\n所有的数据校验都没有通过，无法继续导入。"));
    // The dialog has already given the reasons, so the error info holds a message with empty text:
    // the -1 reports the stop, but there is nothing more to show.
    EXPECT_EQ(Mgr->GetErrorInfo()->GetLevel(), host::ERROR_LEVEL_MESSAGE);
    EXPECT_EQ(Mgr->GetErrorInfo()->GetText(), "");
    EXPECT_EQ(Mgr->GetItems()->GetCount(), 1);
}

// A registration routine that links whatever it is given, as the registration dialog may: the calculator's own
// check still refuses a bonus of a taxpayer who is not in normal status.
TEST_F(TBhsfsqHandOverTest, TheKindsOwnCheckIsReportedByPosition) {
    zovtest::RegisterTaxpayer("张三", ZhangSan, 0);
    zovtest::RegisterTaxpayer("钱七", "110105198512104460", 1);
    // Set through a free function and not on mgr, so it stays in place until it is removed. It
    // links each item and returns true, which lets 钱七 through to the calculator's own check.
    SetInitTaxRelateNSR([](host::ITaxItems* items, host::ITaxItems* linked) {
        for (int32_t i = 0; i < items->GetCount(); ++i) {
            rtl::IPtr<host::ITaxItem> item;
            items->GetTaxItem(i, item);
            linked->AddTaxItem(item.get());
        }
        return true;
    });
    auto mgr = MakeKind("0103");
    AddRow(*mgr, "张三", ZhangSan, "34920");
    rtl::IPtr<host::ITaxItem> refused;
    mgr->NewItem(refused);
    refused->SetXM("钱七");
    refused->SetZZHM("110105198512104460");
    mgr->GetItems()->AddTaxItem(refused.get());
    host::UIScript().Clear();
    host::UIScript().PushAnswer("继续");
    const int32_t result = mgr->ImportToDKDJ(nullptr);
    // Removed before the first ASSERT, since a failing ASSERT would return and leave the routine
    // in place for later tests. The result is kept in a variable for the same reason.
    SetInitTaxRelateNSR({});
    ASSERT_EQ(result, 0) << mgr->GetErrorInfo()->GetAllText();
    const std::vector<host::TUILine> asked = Questions();
    ASSERT_EQ(asked.size(), 1u);
    // Positions in the message count from 1, so 钱七 at index 1 is reported as row 2.
    EXPECT_THAT(asked[0].Text,
                HasSubstr("\r\n第2条数据错误，原因：纳税人[钱七]的状态不是正常，不能填报收入信息。\r\n"));
    EXPECT_EQ(Stored(*mgr), (std::vector<std::string>{"张三 36000.00 1080.00"}));
    EXPECT_EQ(Names(*mgr), (std::vector<std::string>{"钱七"}));
}

TEST_F(TBhsfsqHandOverTest, AFailedSaveKeepsTheRows) {
    RegisterThree();
    auto mgr = MakeKind("0101");
    // Two wages of one person in one month pass each on its own; the host refuses them together.
    AddRow(*mgr, "张三", ZhangSan, "9710");
    AddRow(*mgr, "张三", ZhangSan, "6940");
    // A 0 here does not mean that the rows were stored. A caller has to read the error info, and
    // look at the rows left in the list, to see that the save failed.
    EXPECT_EQ(mgr->ImportToDKDJ(nullptr), 0);
    EXPECT_THAT(mgr->GetErrorInfo()->GetText(), HasSubstr(std::string(ZhangSan) + "在本次保存的收入信息中重复。"));
    EXPECT_TRUE(Stored(*mgr).empty());
    EXPECT_EQ(mgr->GetItems()->GetCount(), 2);
}

// The month already holds 张三's labour of 10000 (tax 1600); 李四's 4000 (tax 640) is handed over next.
class TBhsfsqLabourTest : public TBhsfsqHandOverTest {
protected:
    void SetUp() override {
        TBhsfsqHandOverTest::SetUp();
        RegisterThree();
        auto first = MakeKind("0401");
        AddRow(*first, "张三", ZhangSan, "8400");
        // A real hand-over puts the month's first labour record in place. If it fails, the fatal
        // failure in SetUp keeps the test body from running on a month without that record.
        ASSERT_EQ(first->ImportToDKDJ(nullptr), 0) << first->GetErrorInfo()->GetAllText();
        Mgr = MakeKind("0401");
        AddRow(*Mgr, "李四", LiSi, "3360");
        host::UIScript().Clear();
    }
    std::string Question() {
        const std::vector<host::TUILine> asked = Questions();
        return asked.empty() ? std::string() : asked[0].Text;
    }
    std::unique_ptr<TBhsfsqMgr> Mgr;
    const std::vector<std::string> Before{"张三 10000.00 1600.00"};
};

TEST_F(TBhsfsqLabourTest, YesAddsToTheMonth) {
    host::UIScript().PushAnswer("是");
    ASSERT_EQ(Mgr->ImportToDKDJ(nullptr), 0) << Mgr->GetErrorInfo()->GetAllText();
    EXPECT_EQ(Question(), "201812所得月份已经存在劳务报酬数据，是否追加数据？\r\n选择[是]将追加数据，选择[否]将清除当前"
                          "所得月份数据后再导入，请选择。");
    EXPECT_EQ(Mgr->GetErrorInfo()->GetText(), "成功导入代扣代缴1条记录。");
    EXPECT_EQ(Stored(*Mgr), (std::vector<std::string>{"张三 10000.00 1600.00", "李四 4000.00 640.00"}));
}

TEST_F(TBhsfsqLabourTest, NoReplacesTheMonth) {
    host::UIScript().PushAnswer("否");
    ASSERT_EQ(Mgr->ImportToDKDJ(nullptr), 0) << Mgr->GetErrorInfo()->GetAllText();
    EXPECT_EQ(Mgr->GetErrorInfo()->GetText(), "成功导入代扣代缴1条记录。");
    EXPECT_EQ(Stored(*Mgr), (std::vector<std::string>{"李四 4000.00 640.00"}));
    EXPECT_EQ(Mgr->GetItems()->GetCount(), 0);
}

TEST_F(TBhsfsqLabourTest, CancelTakesNothing) {
    host::UIScript().PushAnswer("取消");
    EXPECT_EQ(Mgr->ImportToDKDJ(nullptr), -1);
    EXPECT_EQ(Mgr->GetErrorInfo()->GetText(), "用户取消了导入。");
    EXPECT_EQ(Stored(*Mgr), Before);
    EXPECT_EQ(Mgr->GetItems()->GetCount(), 1);
}

// A replacement that stops before saving, or whose save fails, leaves the month's stored labour as it was.
class TBhsfsqReplaceTest : public TBhsfsqLabourTest {
protected:
    void ReplaceAndExpectTheMonthKept() {
        Mgr->ImportToDKDJ(nullptr);
        // Shows that the replacement question was asked, so the month was kept after a no and not
        // because replacing never came up. If nothing was asked, substr of the empty text is empty
        // and the comparison fails.
        EXPECT_EQ(Question().substr(0, 6), "201812");
        EXPECT_EQ(Stored(*Mgr), Before) << Mgr->GetErrorInfo()->GetAllText();
        EXPECT_THAT(Names(*Mgr), testing::Contains("李四")) << "nothing was handed over";
    }
};

TEST_F(TBhsfsqReplaceTest, InADeclaredMonth) {
    // Has to follow SetUp, whose first hand-over needs an undeclared month. For labour the
    // question about the stored data comes before this refusal, so the no is given first and must
    // still remove nothing.
    Declare();
    host::UIScript().PushAnswer("否");
    ReplaceAndExpectTheMonthKept();
    EXPECT_EQ(Mgr->GetErrorInfo()->GetText(), "发放月份[201812]已经申报，不能导入。");
}

TEST_F(TBhsfsqReplaceTest, WithAnUnregisteredTaxpayer) {
    rtl::IPtr<host::ITaxItem> item;
    Mgr->NewItem(item);
    item->SetXM("赵六");
    item->SetZZHM("110105198512104460");
    Mgr->GetItems()->AddTaxItem(item.get());
    // The question comes before the registration, since cancelling the registration ends the
    // hand-over. The no therefore must not clear the month until the registration has gone
    // through.
    host::UIScript().PushAnswer("否");
    EXPECT_EQ(zovtest::CancelRegistration([this] { ReplaceAndExpectTheMonthKept(); }), "赵六\n");
}

TEST_F(TBhsfsqReplaceTest, WhenTheCheckQuestionIsCancelled) {
    rtl::IPtr<host::ITaxItem> stale = AddRow(*Mgr, "王五", WangWu, "3360");
    // AddRow reached gross 4000 and tax 640 from 3360. With 3000 in its place the figures no
    // longer fit, so the check refuses 王五 and asks whether to go on.
    Mgr->GetItemManager()->SetFieldText(stale.get(), "SRE_BHS", "3000");
    host::UIScript().Clear();
    host::UIScript().PushAnswer("否");
    // The order matters: the first answer goes to the question about the month, the second to the
    // one about the rows that failed the check.
    host::UIScript().PushAnswer("取消");
    ReplaceAndExpectTheMonthKept();
    EXPECT_EQ(Mgr->GetErrorInfo()->GetText(), "用户取消了继续导入。");
}

TEST_F(TBhsfsqReplaceTest, WhenTheHostRefusesTheNewRows) {
    // The trigger makes the insert of 李四 fail during the save itself, after the checks have
    // passed. In SQLite, ABORT undoes just the failing statement, so an earlier removal of 张三's
    // record would stand unless the save as a whole is rolled back.
    host::CurrentInstallation()->Database()->Exec("CREATE TRIGGER RefuseLiSi BEFORE INSERT ON TaxItems WHEN NEW.XM = "
                                                  "'李四' BEGIN SELECT RAISE(ABORT, '拒绝保存'); END",
                                                  {});
    host::UIScript().PushAnswer("否");
    ReplaceAndExpectTheMonthKept();
    EXPECT_THAT(Mgr->GetErrorInfo()->GetAllText(), HasSubstr("拒绝保存"));
}

// The screen's grid, reduced to the calls the button makes.
struct TRecordingGrid : IBhsfsqHandOverGrid {
    // Holds the calls in the order made. Tests compare the whole list, so an extra or missing call
    // fails as well as a swapped one.
    std::vector<std::string> Calls;
    void EndEditNode() override { Calls.push_back("EndEditNode"); }
    void BeginUpdate() override { Calls.push_back("BeginUpdate"); }
    void EndUpdate() override { Calls.push_back("EndUpdate"); }
    void Rebuild() override { Calls.push_back("Rebuild"); }
};

std::vector<std::string> Infos() {
    std::vector<std::string> out;
    for (const host::TUILine& line : host::UIScript().Transcript())
        if (line.Kind == "Info")
            out.push_back(line.Text);
    return out;
}

TEST_F(TBhsfsqHandOverTest, TheButtonSaysWhyItDoesNotStart) {
    auto mgr = MakeKind("0101");
    TRecordingGrid grid;
    SaveToDKDJ(*mgr, grid);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"没有可以导入的数据。"}));
    // The edit is ended even when there is nothing to hand over, because a value still in the cell
    // editor has to reach its row before the hand-over looks at it. No row changes here, so the
    // grid is not rebuilt.
    EXPECT_EQ(grid.Calls, (std::vector<std::string>{"EndEditNode"}));

    RegisterThree();
    AddRow(*mgr, "张三", ZhangSan, "9710");
    Declare();
    host::UIScript().Clear();
    grid.Calls.clear();
    SaveToDKDJ(*mgr, grid);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"已申报，不能导入数据。"}));
    EXPECT_EQ(grid.Calls, (std::vector<std::string>{"EndEditNode"}));
    EXPECT_EQ(mgr->GetErrorInfo()->GetCount(), 0) << "the manager was not asked";
}

TEST_F(TBhsfsqHandOverTest, TheButtonHandsOverAndShowsTheOutcome) {
    RegisterThree();
    auto mgr = MakeKind("0101");
    AddRow(*mgr, "张三", ZhangSan, "9710");
    host::UIScript().Clear();
    TRecordingGrid grid;
    SaveToDKDJ(*mgr, grid);
    // The rebuild has to lie between BeginUpdate and EndUpdate, so that the grid is not redrawn
    // while its nodes are being replaced.
    EXPECT_EQ(grid.Calls, (std::vector<std::string>{"EndEditNode", "BeginUpdate", "Rebuild", "EndUpdate"}));
    EXPECT_EQ(Infos(), (std::vector<std::string>{"成功导入代扣代缴1条记录。"}));
    EXPECT_EQ(Stored(*mgr), (std::vector<std::string>{"张三 10000.00 290.00"}));
}

TEST_F(TBhsfsqHandOverTest, TheButtonShowsNothingAfterTheUserCancelled) {
    zovtest::RegisterTaxpayer("张三", ZhangSan, 0);
    auto mgr = MakeKind("0101");
    AddRow(*mgr, "李四", LiSi, "9710");
    host::UIScript().Clear();
    TRecordingGrid grid;
    EXPECT_EQ(zovtest::CancelRegistration([&] { SaveToDKDJ(*mgr, grid); }), "李四\n");
    // ImportToDKDJ leaves the error info empty after a cancelled registration, and with nothing in
    // it the button shows no message.
    EXPECT_TRUE(Infos().empty()) << "the user cancelled the import himself";
}

} // namespace
} // namespace zov
