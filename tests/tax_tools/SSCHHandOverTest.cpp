// The planning hand-over to the host's withholding records, the two workbooks and the printed comparison.

#include "tests/tax_tools/PlanningTesting.h"

#include "host/basefuncs/PrintDataSet.h"
#include "host/sysinfo/Installation.h"
#include "host/taxitems/TaxItemStore.h"
#include "host/ui/UIScript.h"
#include "platform/hostapi/ReportManager.h"
#include "platform/rtl/Files.h"
#include "ui/f_NsrBatchReg.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>

namespace {

using testing::HasSubstr;
using zovtest::Yuan;

// Planned figures of the two rows (the host's table of January 2020, standard deduction 5000):
// 张三 10000 / 36001: before, wage (10000 - 5000) x 10 % - 210 = 290 and bonus 36001 x 10 % - 210 = 3390.10, 3680.10
//   in all; one yuan moves to the salary: (10001 - 5000) x 10 % - 210 = 290.10 and 36000 x 3 % = 1080, 1370.10 in
//   all; saved 2310. Net pay before 9710 + 32610.90 = 42320.90, after 9710.90 + 34920 = 44630.90.
// 李四 10000 / 36000: nothing to gain; 290 + 1080 = 1370 before and after; net pay 9710 + 34920 = 44630.
class SSCHHandOverTest : public zovtest::PlanningHost {
protected:
    // Both rows are already planned. The summary is at index 0 and the employees at 1 and 2; the
    // first gains from the planning and the second does not, so a test sees both outcomes.
    rtl::IPtr<zov::ISSCHItems> TwoRows() {
        return Planned({Row("0001", "张三", "11010519680918807X", "10000", "36001"),
                        Row("0002", "李四", "110108199802047103", "10000", "36000")});
    }
    // The host's stored items of the month by ID number: income and tax.
    std::map<std::string, std::pair<rtl::Currency, rtl::Currency>>
    HostItems(void (*get)(rtl::IPtr<host::ITaxItemManager>&)) {
        // The getter is passed in, so the same steps read either the wage records or the bonus
        // records. NewItems makes the list that QueryItems then fills.
        rtl::IPtr<host::ITaxItemManager> manager;
        get(manager);
        rtl::IPtr<host::ITaxItems> items;
        manager->NewItems(items);
        manager->QueryItems(items.get(), true, 1, nullptr, nullptr, 0);
        std::map<std::string, std::pair<rtl::Currency, rtl::Currency>> out;
        for (int32_t i = 0; i < items->GetCount(); ++i) {
            rtl::IPtr<host::ITaxItem> item;
            items->GetTaxItem(i, item);
            // A second record with the same ID number would replace the first, so the map's size
            // counts people, not records.
            out[item->GetZZHM()] = {item->GetSRE(), item->GetTax()};
        }
        return out;
    }
    // The report files that printing looks for, with just enough content to exist. Without them
    // PrintCompareResults refuses with an exception entry. Each stream closes at the end of its
    // turn, before anything reads the file.
    void ReportFiles() {
        for (const char* name : {"nsrjcxxNJXX.rav", "rpt_chdbmx.xml", "PrinterSet.xml"}) {
            std::ofstream out(Base + "reports/" + name);
            out << "<layout/>";
        }
    }
};

TEST_F(SSCHHandOverTest, ThePlannedSalaryAndBonusReachTheHost) {
    // Both employees must be registered beforehand; otherwise the hand-over stops to ask about the
    // registration.
    zovtest::RegisterTaxpayer("张三", "11010519680918807X", 0);
    zovtest::RegisterTaxpayer("李四", "110108199802047103", 0);
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    ASSERT_EQ(Manager->ImportToDKDJ(items.get(), nullptr), 0) << Errors->GetAllText();
    // Takes the report that the collector's last entry names and deletes the file, so it can be
    // fetched only once.
    const std::string report = TakeReport();
    EXPECT_THAT(report, HasSubstr("正常工资薪金成功导入代扣代缴2条记录。"));
    // A blank line parts the wage result from the bonus result, which comes last.
    EXPECT_THAT(report, HasSubstr("\r\n\r\n"));
    EXPECT_THAT(report, testing::EndsWith("全年一次性奖金成功导入代扣代缴2条记录。"));

    using Figures = std::map<std::string, std::pair<rtl::Currency, rtl::Currency>>;
    // Wages: 张三 (10001 - 5000) x 10 % - 210 = 290.10; 李四 (10000 - 5000) x 10 % - 210 = 290.
    EXPECT_EQ(HostItems(&zov::GetZCGZXJManager), (Figures{{"11010519680918807X", {Yuan("10001"), Yuan("290.10")}},
                                                          {"110108199802047103", {Yuan("10000"), Yuan("290")}}}));
    // Bonuses: 36000 x 3 % = 1080 each.
    EXPECT_EQ(HostItems(&zov::GetQNYCXJJManager), (Figures{{"11010519680918807X", {Yuan("36000"), Yuan("1080")}},
                                                           {"110108199802047103", {Yuan("36000"), Yuan("1080")}}}));
}

TEST_F(SSCHHandOverTest, ARefusedWageSaveHandsNoBonusOver) {
    zovtest::RegisterTaxpayer("张三", "11010519680918807X", 0);
    zovtest::RegisterTaxpayer("李四", "110108199802047103", 0);
    // The host's store refuses every wage record; bonus records would still be taken.
    host::THostDatabase& db = *host::CurrentInstallation()->Database();
    // A trigger can only be created on an existing table, so the tables are made here rather than
    // left to the first save.
    host::EnsureTaxItemTables(db);
    // The WHEN clause limits the refusal to item code 0101. Bonus inserts would pass, so an empty
    // bonus list at the end shows that the manager held them back, not the database.
    db.Exec("CREATE TRIGGER RefuseWages BEFORE INSERT ON TaxItems WHEN NEW.ItemCode = '0101' "
            "BEGIN SELECT RAISE(ABORT, '工资薪金表已锁定'); END",
            {});
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    EXPECT_EQ(Manager->ImportToDKDJ(items.get(), nullptr), -1);
    // The collector keeps the database's own text beside the report entry, and the report repeats
    // it for the user.
    EXPECT_THAT(Errors->GetAllText(), HasSubstr("工资薪金表已锁定")) << "the host's reason is kept";
    const std::string report = TakeReport();
    EXPECT_THAT(report, HasSubstr("正常工资薪金导入代扣代缴失败，原因："));
    EXPECT_THAT(report, HasSubstr("工资薪金表已锁定"));
    EXPECT_THAT(report, testing::EndsWith("全年一次性奖金未导入代扣代缴。"));
    // Neither half may claim a success, not even for part of the records.
    EXPECT_THAT(report, testing::Not(HasSubstr("成功导入")));
    EXPECT_TRUE(HostItems(&zov::GetZCGZXJManager).empty());
    EXPECT_TRUE(HostItems(&zov::GetQNYCXJJManager).empty()) << "no bonus without its saved wage";
}

TEST_F(SSCHHandOverTest, CancellingTheRegistrationOfAnUnregisteredTaxpayerStopsTheHandOver) {
    zovtest::RegisterTaxpayer("张三", "11010519680918807X", 0);
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    int32_t result = 0;
    // CancelRegistration runs the hand-over itself, so the return code comes out through the
    // captured variable. Its own result lists the names that were asked about, one per line; the
    // first employee is registered and therefore missing from it.
    EXPECT_EQ(zovtest::CancelRegistration([&] { result = Manager->ImportToDKDJ(items.get(), nullptr); }), "李四\n");
    EXPECT_EQ(result, -1);
    // The result is -1 with an empty collector, unlike the other refusals, which leave an entry.
    EXPECT_EQ(Errors->GetCount(), 0) << "the user cancelled: nothing more to tell";
    EXPECT_TRUE(HostItems(&zov::GetZCGZXJManager).empty());
    EXPECT_TRUE(HostItems(&zov::GetQNYCXJJManager).empty());
}

TEST_F(SSCHHandOverTest, AnInstalledRegistrationDecidesInsteadOfTheDefault) {
    bool asked = false;
    // The source holds the two employees without the summary row, so a count of 2 shows that the
    // handler got the real records. Returning false refuses the hand-over.
    zov::SetInitTaxRelateNSR([&](host::ITaxItems* src, host::ITaxItems*) {
        asked = src->GetCount() == 2;
        return false;
    });
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    EXPECT_EQ(Manager->ImportToDKDJ(items.get(), nullptr), -1);
    // The handler holds a reference to a local variable and stays installed until replaced, so it
    // must go before the test ends. No ASSERT stands between the two calls, as it could return
    // early and leave it in place.
    zov::SetInitTaxRelateNSR({});
    EXPECT_TRUE(asked);
    // Nobody is registered here, so the default would have asked the user; an empty transcript
    // shows it did not run.
    EXPECT_TRUE(host::UIScript().Transcript().empty());
}

TEST_F(SSCHHandOverTest, ADeclaredMonthTakesNothing) {
    zovtest::RegisterTaxpayer("张三", "11010519680918807X", 0);
    zovtest::RegisterTaxpayer("李四", "110108199802047103", 0);
    // Marks the month of the hand-over as declared. Both taxpayers are registered, so the
    // declaration is the only thing left to stop it.
    host::CurrentInstallation()->Database()->Exec(
        "INSERT INTO Declaration(AgentId, ReportCode, Period) VALUES (1, 'SB0603', '201812')", {});
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    EXPECT_EQ(Manager->ImportToDKDJ(items.get(), nullptr), -1);
    EXPECT_EQ(Errors->GetText(), "发放月份[201812]已经申报，不能导入。");
    EXPECT_TRUE(HostItems(&zov::GetZCGZXJManager).empty());
}

TEST_F(SSCHHandOverTest, TheComparisonStartsWithTheSummaryRow) {
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    const std::string file = Base + "对比.xlsx";
    ASSERT_EQ(Manager->ExportCompareResults(file, items.get(), nullptr), 0) << Errors->GetAllText();
    EXPECT_EQ(Errors->GetText(), "导出成功！");
    // Reads one row more than is written: captions in row 1, the summary in 2, the employees in 3
    // and 4, and row 5 to show that nothing follows.
    const auto sheet = ReadWorkbook(file, 6, 13);
    EXPECT_EQ(sheet[1][0], "工号") << "the template's captions stay";
    // Summary: 20000 / 20001 salary, 72001 / 72000 bonus, 3680.10 + 1370 = 5050.10 and 1370.10 + 1370 = 2740.10
    // tax, 2310 saved, net pay 42320.90 + 44630 = 86950.90 and 44630.90 + 44630 = 89260.90.
    EXPECT_EQ(std::vector<std::string>(sheet[2].begin() + 4, sheet[2].end()),
              (std::vector<std::string>{"20000.00", "20001.00", "72001.00", "72000.00", "5050.10", "2740.10", "2310.00",
                                        "86950.90", "89260.90"}));
    EXPECT_EQ(sheet[3], (std::vector<std::string>{"0001", "张三", "居民身份证", "11010519680918807X", "10000.00",
                                                  "10001.00", "36001.00", "36000.00", "3680.10", "1370.10", "2310.00",
                                                  "42320.90", "44630.90"}));
    EXPECT_EQ(sheet[4][1], "李四");
    // Column 10 is the tax saved, and planning gained this employee nothing.
    EXPECT_EQ(sheet[4][10], "0.00");
    EXPECT_EQ(sheet[5][1], "");
}

TEST_F(SSCHHandOverTest, TheDetailHasOneRowPerEmployee) {
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    const std::string file = Base + "明细.xlsx";
    ASSERT_EQ(Manager->ExportDetailData(file, items.get(), nullptr), 0) << Errors->GetAllText();
    EXPECT_EQ(Errors->GetText(), "导出成功！");
    const auto sheet = ReadWorkbook(file, 5, 21);
    const std::vector<std::string>& first = sheet[2];
    // Here the first employee is in row 2, which the comparison gives to the summary. The eighth
    // text is the income in all, 10001 + 36000 = 46001.
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 8),
              (std::vector<std::string>{"0001", "张三", "居民身份证", "11010519680918807X", "2018年12月", "10001",
                                        "36000", "46001"}));
    EXPECT_EQ(first[8], "0");
    // Wage and bonus tax together, 290.10 + 1080 = 1370.10; this sheet drops the trailing zero
    // that the comparison keeps.
    EXPECT_EQ(first[19], "1370.1");
    EXPECT_EQ(sheet[3][1], "李四");
    EXPECT_EQ(sheet[3][5], "10000");
    EXPECT_EQ(sheet[3][19], "1370");
    EXPECT_EQ(sheet[4][1], "") << "the summary row is not written";
}

TEST_F(SSCHHandOverTest, TheDetailOfASummaryAloneIsEmpty) {
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    // Deletes from the end: removing index 1 first would move the second employee to index 1, and
    // index 2 would no longer exist.
    items->Delete(2);
    items->Delete(1);
    ASSERT_EQ(items->GetCount(), 1);
    const std::string file = Base + "空.xlsx";
    // A list with only its summary is still exported and gives the template with its captions and
    // no data rows. This differs from a list that never got a row, or a null one, which is
    // refused.
    ASSERT_EQ(Manager->ExportDetailData(file, items.get(), nullptr), 0) << Errors->GetAllText();
    const auto sheet = ReadWorkbook(file, 4, 21);
    EXPECT_EQ(sheet[1][0], "工号");
    EXPECT_EQ(sheet[2][0], "");
    EXPECT_EQ(sheet[2][1], "");
}

TEST_F(SSCHHandOverTest, ExportsThatCannotStartSayWhy) {
    rtl::IPtr<zov::ISSCHItems> empty;
    Manager->NewItems(empty);
    EXPECT_EQ(Manager->ExportCompareResults(Base + "a.xlsx", empty.get(), nullptr), -1);
    EXPECT_EQ(Errors->GetText(), "没有可导出信息。");
    EXPECT_EQ(Manager->ExportDetailData(Base + "a.xlsx", nullptr, nullptr), -1);
    EXPECT_EQ(Errors->GetText(), "没有可导出信息。");

    const std::string tmpl = Base + "templates/全年奖金筹划_对比明细.xls";
    // Removes the template from the test's own installation folder, so the export finds its rows
    // but nothing to write them into.
    std::filesystem::remove(tmpl);
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    EXPECT_EQ(Manager->ExportCompareResults(Base + "a.xlsx", items.get(), nullptr), -1);
    // This failure is shown to the user as a message window, so the test looks in the transcript
    // rather than the collector.
    const std::vector<host::TUILine> lines = host::UIScript().Transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().Kind, "Info");
    EXPECT_EQ(lines.back().Text, "出错：在[" + tmpl + "]路径下未找到导出模板。");
    // The refusal comes before any output file is created.
    EXPECT_FALSE(rtl::FileExists(Base + "a.xlsx"));
}

TEST_F(SSCHHandOverTest, PrintingHandsEveryRowToTheHost) {
    ReportFiles();
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    ASSERT_EQ(Manager->PrintCompareResults(items.get(), nullptr), 0) << Errors->GetAllText();
    const std::vector<host::TUILine> lines = host::UIScript().Transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().Kind, "Print");
    EXPECT_EQ(lines.back().Caption, "nsrjcxxNJXX.rav");
    // The summary and two employees, in a document the host names.
    const std::string said = "3条记录，已输出到";
    // Must be an ASSERT: the next line cuts the text after this prefix, which makes sense only if
    // the prefix is there. What remains is the path of the printed document.
    ASSERT_EQ(lines.back().Text.rfind(said, 0), 0u) << lines.back().Text;
    EXPECT_TRUE(std::filesystem::exists(lines.back().Text.substr(said.size())));
}

TEST_F(SSCHHandOverTest, ThePrintDataHoldsTextsAndAmounts) {
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    // The print data is built by a method of the class, reached here by a cast from the interface.
    // The cast pointer owns nothing; Manager keeps the object alive.
    auto* manager = dynamic_cast<zov::TSSCHManager*>(Manager.get());
    ASSERT_NE(manager, nullptr);
    rtl::IPtr<host::IPrintDataSet> data;
    manager->DoCreatePrintDataSet(items.get(), data, nullptr);
    auto* set = dynamic_cast<host::TPrintDataSet*>(data.get());
    ASSERT_NE(set, nullptr);
    // One field for each of the comparison's 13 columns, texts first and amounts from index 4.
    ASSERT_EQ(set->Fields().size(), 13u);
    EXPECT_EQ(set->Fields()[0].Kind, host::PRINT_FIELD_TEXT);
    EXPECT_EQ(set->Fields()[0].Size, 60) << "the column's width";
    EXPECT_EQ(set->Fields()[4].Kind, host::PRINT_FIELD_NUMBER);
    ASSERT_EQ(set->Records().size(), 3u);
    // Record 0 is the summary, so the first employee is at 1. The reference is valid only while
    // data holds the set.
    const host::TPrintDataSet::TRecord& first = set->Records()[1];
    EXPECT_EQ(first.at("XM"), "张三");
    EXPECT_EQ(first.at("ZZLX"), "居民身份证");
    EXPECT_EQ(first.at("CHHBYXZ"), "10001");
    EXPECT_EQ(first.at("CHHSJYNSE"), "1370.1");
    // The summary's saving is the sum of both rows, 2310 + 0.
    EXPECT_EQ(set->Records()[0].at("JYGS"), "2310");
}

TEST_F(SSCHHandOverTest, PrintingThatCannotStartSaysWhy) {
    rtl::IPtr<zov::ISSCHItems> empty;
    Manager->NewItems(empty);
    EXPECT_EQ(Manager->PrintCompareResults(empty.get(), nullptr), -1);
    EXPECT_EQ(Errors->GetText(), "请选择要打印的筹划数据！");
    // ReportFiles is deliberately not called, so a list that could be printed fails on the first
    // file the host needs.
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    EXPECT_EQ(Manager->PrintCompareResults(items.get(), nullptr), -1) << "no report files";
    EXPECT_EQ(Errors->GetLevel(), host::ERROR_LEVEL_EXCEPTION);
    EXPECT_THAT(Errors->GetText(), HasSubstr("nsrjcxxNJXX.rav"));
}

TEST_F(SSCHHandOverTest, PrintingWithoutADataSetIsRefused) {
    // With the report files in place the missing-file refusal is ruled out, so the failure can
    // only come from building the data.
    ReportFiles();
    rtl::IPtr<zov::ISSCHItems> items = TwoRows();
    // A list entry that is no planning row: the data set cannot be built.
    items->Add(nullptr);
    EXPECT_EQ(Manager->PrintCompareResults(items.get(), nullptr), -1);
    EXPECT_EQ(Errors->GetLevel(), host::ERROR_LEVEL_EXCEPTION);
    EXPECT_EQ(Errors->GetText(), "[TSSCHManager.PrintCompareResults]创建打印数据失败。");
    // Goes through the whole transcript, since a print line anywhere in it would mean that
    // something was printed in spite of the error.
    for (const host::TUILine& line : host::UIScript().Transcript())
        EXPECT_NE(line.Kind, "Print") << line.Text;
}

} // namespace

namespace {

// Adds the case where the host accepts some records and refuses others. The refused row has no
// name, but its ID number is registered, so it gets past the registration and fails only when the
// records are checked.
class SSCHVerifyTest : public SSCHHandOverTest {
protected:
    // 李四's wage record cannot be saved: the host refuses a record without a name.
    rtl::IPtr<zov::ISSCHItems> OneRefused() {
        zovtest::RegisterTaxpayer("张三", "11010519680918807X", 0);
        zovtest::RegisterTaxpayer("李四", "110108199802047103", 0);
        return Planned({Row("0001", "张三", "11010519680918807X", "10000", "36001"),
                        Row("0002", "", "110108199802047103", "10000", "36000")});
    }
};

TEST_F(SSCHVerifyTest, ARefusedWageRecordKeepsItsBonusBack) {
    rtl::IPtr<zov::ISSCHItems> items = OneRefused();
    // The question comes up inside ImportToDKDJ, so its answer must be waiting before the call.
    host::UIScript().PushAnswer("继续");
    ASSERT_EQ(Manager->ImportToDKDJ(items.get(), nullptr), 0) << Errors->GetAllText();
    const std::vector<host::TUILine> lines = host::UIScript().Transcript();
    ASSERT_FALSE(lines.empty());
    const host::TUILine& question = lines.back();
    EXPECT_EQ(question.Kind, "AskText");
    EXPECT_EQ(question.Caption, "结果");
    EXPECT_EQ(question.Buttons, "继续;取消");
    EXPECT_THAT(question.Text, HasSubstr("如下收入信息不能导入代扣代缴。"));
    // The brackets hold the refused record's name, which is empty here.
    EXPECT_THAT(question.Text, HasSubstr("[]不能导入代扣代缴，原因："));
    // One of two wage records passed, so the user may go on with the rest.
    EXPECT_THAT(question.Text, testing::EndsWith("\r\n共有[1]条信息校验通过，是否继续导入？"));
    const std::string report = TakeReport();
    EXPECT_THAT(report, HasSubstr("正常工资薪金成功导入代扣代缴1条记录。"));
    EXPECT_THAT(report, HasSubstr("全年一次性奖金成功导入代扣代缴1条记录。"));
    EXPECT_EQ(HostItems(&zov::GetZCGZXJManager).size(), 1u);
    const auto bonuses = HostItems(&zov::GetQNYCXJJManager);
    ASSERT_EQ(bonuses.size(), 1u);
    // The only bonus stored belongs to the employee whose wage was stored; the other's 36000 stays
    // out together with the refused wage.
    EXPECT_EQ(bonuses.begin()->first, "11010519680918807X");
}

TEST_F(SSCHVerifyTest, CancellingTheQuestionSavesNothing) {
    rtl::IPtr<zov::ISSCHItems> items = OneRefused();
    host::UIScript().PushAnswer("取消");
    EXPECT_EQ(Manager->ImportToDKDJ(items.get(), nullptr), -1);
    // Cancelling here leaves a message in the collector, while cancelling the registration leaves
    // none.
    EXPECT_EQ(Errors->GetText(), "用户取消了继续导入。");
    // The question comes before the first save, so even the record that passed is not stored.
    EXPECT_TRUE(HostItems(&zov::GetZCGZXJManager).empty());
    EXPECT_TRUE(HostItems(&zov::GetQNYCXJJManager).empty());
}

TEST_F(SSCHVerifyTest, WhenNoRecordPassesTheUserIsOnlyTold) {
    zovtest::RegisterTaxpayer("李四", "110108199802047103", 0);
    // A single row, and it is the one that fails, so nothing is left to continue with.
    rtl::IPtr<zov::ISSCHItems> items = Planned({Row("0002", "", "110108199802047103", "10000", "36000")});
    EXPECT_EQ(Manager->ImportToDKDJ(items.get(), nullptr), -1);
    const std::vector<host::TUILine> lines = host::UIScript().Transcript();
    ASSERT_FALSE(lines.empty());
    // Only a confirming button is offered, so no answer was prepared for this window.
    EXPECT_EQ(lines.back().Buttons, "确定");
    EXPECT_THAT(lines.back().Text, testing::EndsWith("\r\n所有的数据校验都没有通过，无法继续导入。"));
    EXPECT_EQ(Errors->GetLevel(), host::ERROR_LEVEL_MESSAGE);
    // The window has already given the reasons, so the collector's entry carries no text of its
    // own.
    EXPECT_EQ(Errors->GetText(), "");
}

} // namespace
