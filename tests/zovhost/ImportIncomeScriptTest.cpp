// The wage import page driven by scripts through zovhost on a copy of the sample installation: the month's two
// payroll workbooks imported with the agent's rules, corrected, handed over, and checked in the host's own data.

#include "host/HostDatabase.h"
#include "tests/support/ZovHostTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Relative to Data() and ending in a slash, so a file name can be appended directly. Its last part
// is the period 201806 that StoredWages also queries; the two must change together.
const char* const MonthFolder = "Data/SLB/91110105MA01SAMPLE/201806/";

// Opening the page with rules and no data file yet brings the file choice up by itself.
const char* const ImportScript = R"(open ShowImportIncome
wait 100
expect lblSDYF 2018年06月
expect lbPath2 文件二路径：
file payroll/2018年06月工资表.xlsx
click btnOpen1
file payroll/2018年06月扣款表.xls
click btnOpen2
click btnEnter
wait 50
expect lblTotal 13
)";

// The page keeps the month in two places: its own data file, written on saving or closing, and the
// host's database, filled by the hand-over. The helpers give the tests access to each, because a
// record may be in the first and missing from the second.
class ImportIncomeScript : public rtltest::SampleHostTest {
protected:
    // Tests also use this path before a run, to put a folder or damaged content where the page
    // expects its file.
    std::string DataFile() { return Data() + "/" + MonthFolder + "ZCGZXJ.dat"; }
    // The host's stored wage items of 201806 by name: the gross wage and the tax, in cents.
    std::map<std::string, std::pair<int64_t, int64_t>> StoredWages() {
        // Opened anew at each call, so a test has to call this after Run to see what the script
        // stored.
        host::THostDatabase db(Data() + "/host.db");
        std::map<std::string, std::pair<int64_t, int64_t>> wages;
        // Only item 0101 of the one period is read, so other income items or months in the sample
        // database do not disturb the counts.
        db.Query("SELECT XM, SRE, YNSE FROM TaxItems WHERE ItemCode = '0101' AND Period = '201806'", {},
                 [&](const std::vector<host::TDBValue>& row) {
                     // Amounts are stored in ten-thousandths of a yuan: 11700.00 is 117000000, and
                     // dividing by 100 gives 1170000 cents. The map is keyed by name, so two rows
                     // with the same name would leave only the later one and lower the size a test
                     // compares.
                     wages[std::get<std::string>(row[0])] = {std::get<int64_t>(row[1]) / 100,
                                                             std::get<int64_t>(row[2]) / 100};
                 });
        return wages;
    }
};

// Follows the whole path from workbooks to host data. Each correction is checked in the grid
// first, and the taxes at the end show that the corrected values, not the imported ones, were
// handed over.
TEST_F(ImportIncomeScript, AClerkImportsCorrectsAndHandsOverTheMonth) {
    // The order matters. The first hand-over is tried while one record is still wrong and must be
    // refused; the second comes after all corrections. The "answer" line stands before the click
    // that raises the question, as "file" does before its button. For the column change 王伟 is
    // selected and two others are checked, and all three count as chosen: 50 plus 20 gives 70.00,
    // while the unchosen 陈军 keeps 50.00.
    const std::string script = std::string(ImportScript) +
                               // 王娜's housing fund lost its decimal point: her record is marked and holds
                               // the hand-over until it is corrected.
                               "expect lblWrong 1\n"
                               "click btnImptDKDJ\n"
                               "check chkImportWrong on\n"
                               "expect lblTotal 1\n"
                               "grid vstInfoList dblclick 王娜\n"
                               "text edtZFGJJ 672\n"
                               "click sBtnSave\n"
                               "expect lblWrong 0\n"
                               "check chkImportWrong off\n"
                               "expect lblTotal 13\n"
                               // The pension cell of 张敏 was blank in the deductions sheet.
                               "expect vstInfoList cell 张敏 5 0.00\n"
                               "grid vstInfoList dblclick 张敏\n"
                               "expect edtXM 张敏\n"
                               "text edtYLBX 584\n"
                               "click sBtnSave\n"
                               "expect vstInfoList cell 张敏 5 584.00\n"
                               // 其他扣除 of the first three rows up by 20.
                               "grid vstInfoList select 王伟\n"
                               "grid vstInfoList check 李芳\n"
                               "grid vstInfoList check 张强\n"
                               "click btnMultiUpdate\n"
                               "choose CBoxCol 其他扣除\n"
                               "click BtnOperater\n"
                               "menu ＋\n"
                               "text EditValue 20\n"
                               "click btnYes\n"
                               "expect vstInfoList cell 王伟 9 70.00\n"
                               "expect vstInfoList cell 张强 9 70.00\n"
                               "expect vstInfoList cell 陈军 9 50.00\n"
                               "click btnSave\n"
                               // The hand-over: 孙悦 is registered; 刘静, whose number has a wrong check digit,
                               // is not, and her record stays out of the host's data.
                               "click btnImptDKDJ\n"
                               "grid vst check 孙悦\n"
                               "click btnSave\n"
                               "answer 是\n"
                               "click btnClose\n"
                               "close\n";
    ASSERT_EQ(Run(script), 0) << Output;
    // The import reports its fourteenth record as a duplicate and goes on, which agrees with the
    // total of 13 the script expects.
    EXPECT_TRUE(Shows("读取第14条数据失败，原因:关联关系重复")) << Output;
    EXPECT_TRUE(Shows("免税所得与各项扣除之和不能大于收入额。")) << Output;
    EXPECT_TRUE(Shows("存在错误的纳税人收入信息，请修正后再导入。")) << Output;
    EXPECT_TRUE(Shows("修改成功[3]条收入信息。")) << Output;
    EXPECT_TRUE(Shows("数据保存成功！")) << Output;
    // Twelve of the thirteen records: all but the one whose taxpayer could not be registered.
    EXPECT_TRUE(Shows("成功导入代扣代缴12条记录。")) << Output;
    EXPECT_TRUE(Shows("批量将本月无收入纳税人状态改为“非正常”")) << Output;
    EXPECT_TRUE(Registered("110101199507153021"));
    // The first 17 digits give a weighted sum of 206, which leaves 8 when divided by 11 and calls
    // for the check digit 4, but the number ends in 5. The number above sums to 231, leaves 0 and
    // correctly ends in 1.
    EXPECT_FALSE(Registered("230102199105031325"));
    const auto wages = StoredWages();
    // The size and the absent name are checked together: twelve entries alone would not tell which
    // record was left out.
    EXPECT_EQ(wages.size(), 12u);
    EXPECT_EQ(wages.count("刘静"), 0u);
    // 201806 is taxed by the monthly table: 11700 - 1982.50 deductions - 3500 = 6217.50 at 20% less 555.
    ASSERT_EQ(wages.count("王伟"), 1u);
    // 20 % of 6217.50 is 1243.50, less 555 leaves 688.50. The deductions include the 70 set by the
    // column change, so the value fails if that change was not saved before the hand-over.
    EXPECT_EQ(wages.at("王伟"), std::make_pair(int64_t(1170000), int64_t(68850)));
    // 7100 - (448 + 112 + 28 + 672 + 50) - 3500 = 2290 at 10% less 105.
    ASSERT_EQ(wages.count("王娜"), 1u);
    // The deductions add up to 1310, and 229 less 105 is 124.00. The 672 is the housing fund typed
    // in the editor; her other deductions stay at 50, since she was not among the three rows
    // changed.
    EXPECT_EQ(wages.at("王娜").second, 12400);
    // 9400 - (584 + 146 + 36.50 + 876 + 50) - 3500 = 4207.50 at 10% less 105.
    ASSERT_EQ(wages.count("张敏"), 1u);
    // 420.75 less 105 is 315.75. Had the pension stayed blank, 4791.50 would be taxable, which
    // falls in the 20 % bracket and gives 403.30, so this value proves that the typed 584 arrived.
    EXPECT_EQ(wages.at("张敏").second, 31575);
}

// The first script never clicks btnSave, so the data file can only come from closing. The second
// run imports nothing and still shows 13 records.
TEST_F(ImportIncomeScript, ClosingSavesTheMonthAndTheNextOpeningShowsIt) {
    ASSERT_EQ(Run(std::string(ImportScript) + "close\n"), 0) << Output;
    ASSERT_TRUE(fs::exists(DataFile()));
    ASSERT_EQ(Run("open ShowImportIncome\nwait 100\nexpect lblTotal 13\nclick btnSave\nclose\n"), 0) << Output;
    // Saving straight after opening finds nothing to write, so loading the month must not mark it
    // as changed.
    EXPECT_TRUE(Shows("数据没有更新，不需要保存！")) << Output;
    // With a data file present the page does not ask for workbooks, unlike the first opening of a
    // month.
    EXPECT_FALSE(Shows("请选择收入信息Excel文件")) << Output;
}

// The total is expected between the two closes to show that the page survived the refusal with its
// records. The second close then goes through although the file still cannot be written, so a
// failing disk cannot trap the user in the page.
TEST_F(ImportIncomeScript, AFailedSaveOnClosingKeepsThePageOpenOnce) {
    // A folder where the data file belongs: it cannot be written.
    fs::create_directories(DataFile());
    // The refused first close is the one command the host reports as not done.
    ASSERT_EQ(Run(std::string(ImportScript) + "close\nexpect lblTotal 13\nclose\n"), 1) << Output;
    EXPECT_TRUE(Shows("ui: Info [提示] [TSLBImportManager.SaveData]Cannot create file")) << Output;
    EXPECT_TRUE(Shows("stays open: it refused to close")) << Output;
    EXPECT_TRUE(Shows("closed \"速录宝-导入收入信息\"")) << Output;
    // The page must not remove what stands in the file's place in order to save.
    EXPECT_TRUE(fs::is_directory(DataFile()));
}

// A damaged file opens as an empty month. Closing must then write nothing, or the empty list would
// replace content that might still be recovered.
TEST_F(ImportIncomeScript, AnUnreadableDataFileIsShownAndKept) {
    fs::create_directories(Data() + "/" + MonthFolder);
    const std::string broken = "\r\nGH\t0001\r\n";
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the page opens. Binary mode here and in the read below keeps the line ends unchanged for the
    // exact comparison.
    std::ofstream(DataFile(), std::ios::binary) << broken;
    ASSERT_EQ(Run("open ShowImportIncome\nwait 100\nexpect lblTotal 0\nclose\n"), 0) << Output;
    EXPECT_TRUE(Shows("文件不正确，请检查！")) << Output;
    // The file choice depends on the data file being there, not on its being readable.
    EXPECT_FALSE(Shows("请选择收入信息Excel文件")) << Output;
    std::ostringstream kept;
    kept << std::ifstream(DataFile(), std::ios::binary).rdbuf();
    EXPECT_EQ(kept.str(), broken);
}

// The script has no "close": the page has to go by itself after sending the user on, and the last
// expectation checks that its tool was really destroyed.
TEST_F(ImportIncomeScript, WithoutRulesThePageSendsTheUserToTheSetUpAndCloses) {
    // Removed before the run, because the page looks for the rules when it opens.
    fs::remove_all(Data() + "/Rules");
    ASSERT_EQ(Run("open ShowImportIncome\nwait 100\n"), 0) << Output;
    EXPECT_TRUE(Shows("还没有进行导入规则设置，请先进行导入规则设置。")) << Output;
    EXPECT_TRUE(Shows("HostFunction [] 93108-03-01-00-00")) << Output;
    EXPECT_TRUE(Shows("main frame: tool destroyed")) << Output;
}

TEST_F(ImportIncomeScript, TheRecordEditorChangesARecordOnlyByValuesTheHostAccepts) {
    // Three ways of leaving a record are tried in turn. For 李芳 the question is answered with no.
    // For 王伟 a pension of 99999 exceeds his wage of 11700, so neither moving on nor saving on
    // close may leave the record; 700 is then accepted. The last close, after moving back to 杨艳,
    // has no answer prepared because nothing was changed there.
    const std::string script = std::string(ImportScript) +
                               // The remark alone is a change worth asking about.
                               "grid vstInfoList dblclick 李芳\n"
                               "text edtBZ 六月补发\n"
                               "answer 否\n"
                               "click sBtnClose\n"
                               "expect vstInfoList cell 李芳 5 496.00\n"
                               // A pension above the wage: moving on is refused, closing with "yes" too.
                               "grid vstInfoList select 王伟\n"
                               "click btnUpdate\n"
                               "text edtYLBX 99999\n"
                               "click btnNext\n"
                               "expect edtXM 王伟\n"
                               "answer 是\n"
                               "click sBtnClose\n"
                               "expect edtXM 王伟\n"
                               "text edtYLBX 700\n"
                               "answer 是\n"
                               "click sBtnClose\n"
                               "expect vstInfoList cell 王伟 5 700.00\n"
                               // Moving down saves the shown record and disables the move at the last row.
                               "grid vstInfoList select 杨艳\n"
                               "click btnUpdate\n"
                               "click btnNext\n"
                               "expect edtXM 孙悦\n"
                               "expect btnNext 下一条\n"
                               "click btnPrev\n"
                               "expect edtXM 杨艳\n"
                               "click sBtnClose\n"
                               "close\n";
    ASSERT_EQ(Run(script), 0) << Output;
    // The log line holds the question, the choices in braces and the answer given after the arrow.
    // It proves that the question was asked, which the unchanged pension cell alone would not.
    EXPECT_TRUE(Shows("ui: Confirm [确认] 数据有修改，是否保存？ {是;否} -> 否")) << Output;
    EXPECT_TRUE(Shows("免税所得与各项扣除之和不能大于收入额。")) << Output;
}

// Bad input leaves the dialog open, so the first three clicks on btnYes share one opening. A
// finished change closes it, even when no record was accepted, and the script then has to select a
// row and open it again.
TEST_F(ImportIncomeScript, TheColumnChangeRefusesBadInputAndReportsEachRecord) {
    const std::string open = "click btnMultiUpdate\n";
    // The wage goes from 11700 to 17550.00 at 1.5 times. A pension of 680 times 1000 would be
    // 680000, far above that wage, so the host refuses it and the count is 0. In the last round no
    // operator is picked, so 100 becomes the value itself, and 12 of the 13 records take it.
    const std::string script = std::string(ImportScript) + "grid vstInfoList select 王伟\n" + open +
                               "click btnYes\n"
                               "choose CBoxCol 应发工资\n"
                               "click BtnOperater\n"
                               "menu ÷\n"
                               "text EditValue 0\n"
                               "click btnYes\n"
                               "click BtnOperater\n"
                               "menu ×\n"
                               "text EditValue 1.5\n"
                               "click btnYes\n"
                               "expect vstInfoList cell 王伟 4 17550.00\n"
                               // A pension a thousand times larger fails the host's check: the old value stays.
                               "grid vstInfoList select 王伟\n" +
                               open +
                               "choose CBoxCol 基本养老保险金\n"
                               "click BtnOperater\n"
                               "menu ×\n"
                               "text EditValue 1000\n"
                               "click btnYes\n"
                               "expect vstInfoList cell 王伟 5 680.00\n"
                               // Without "只修改所选行" every record of the month changes, but for 王娜's, whose
                               // mistyped housing fund the host refuses.
                               "grid vstInfoList select 王伟\n" +
                               open +
                               "choose CBoxCol 其他扣除\n"
                               "text EditValue 100\n"
                               "check CKBoxMutiLines off\n"
                               "click btnYes\n"
                               "expect vstInfoList cell 孙悦 9 100.00\n"
                               "close\n";
    ASSERT_EQ(Run(script), 0) << Output;
    // Only the presence of each message is checked, not its order or the step that caused it. The
    // differing counts 1, 0 and 12 are what tie the success messages to the three rounds.
    for (const char* said :
         {"请选需要修改的列。", "除数不能为零，请重新输入。", "修改成功[1]条收入信息。", "修改纳税人[王伟]失败，原因",
          "修改成功[0]条收入信息。", "修改纳税人[王娜]失败，原因", "修改成功[12]条收入信息。"})
        EXPECT_TRUE(Shows(said)) << said << "\n" << Output;
}

TEST_F(ImportIncomeScript, TheGridSearchesSortsSelectsAndDeletes) {
    // The search for 王 leaves 王伟 and 王娜, and an empty search brings all 13 back. The click on 年金
    // must leave 陈丽 on top, where the sort by wage put her. Deletion is tried with every row
    // checked but answered no, with nothing chosen, and with one selected and two checked rows,
    // which leaves 13 less 3, that is 10.
    const std::string script = std::string(ImportScript) + "text edXM 王\n"
                                                           "click btnSearch\n"
                                                           "expect lblTotal 2\n"
                                                           "click btnClear\n"
                                                           "click btnSearch\n"
                                                           "expect lblTotal 13\n"
                                                           "grid vstInfoList header 工号\n"
                                                           "grid vstInfoList header 工号\n"
                                                           "expect vstInfoList cell #0 1 0034\n"
                                                           "grid vstInfoList header 应发工资\n"
                                                           "expect vstInfoList cell #0 2 陈丽\n"
                                                           // 年金 (the eleventh column) does not sort.
                                                           "grid vstInfoList header 年金\n"
                                                           "expect vstInfoList cell #0 2 陈丽\n"
                                                           "check chkSelAll on\n"
                                                           "answer 否\n"
                                                           "click btnDelete\n"
                                                           "check chkSelAll off\n"
                                                           "click btnDelete\n"
                                                           "grid vstInfoList select 王伟\n"
                                                           "grid vstInfoList check 李芳\n"
                                                           "grid vstInfoList check 张强\n"
                                                           "answer 是\n"
                                                           "click btnDelete\n"
                                                           "expect lblTotal 10\n"
                                                           "close\n";
    ASSERT_EQ(Run(script), 0) << Output;
    EXPECT_TRUE(Shows("确定删除选中的[13]条收入信息吗？ {是;否} -> 否")) << Output;
    // Clearing chkSelAll must leave no row chosen, otherwise this request would be replaced by
    // another question about deleting.
    EXPECT_TRUE(Shows("请选择要删除的收入信息。")) << Output;
    EXPECT_TRUE(Shows("确定删除选中的[3]条收入信息吗？ {是;否} -> 是")) << Output;
}

// The batch compares registered taxpayers with the income in the host's data, not with the page's
// list, so it is refused until the hand-over has been made.
TEST_F(ImportIncomeScript, TaxpayersWithoutIncomeThisMonthBecomeAbnormal) {
    // 王娜's housing fund is corrected first because a single wrong record blocks the hand-over. The
    // hand-over window is closed without registering anyone, and the second batch is confirmed
    // with 继续.
    const std::string script = std::string(ImportScript) + "click btnBatchXGNSRZT\n"
                                                           "grid vstInfoList dblclick 王娜\n"
                                                           "text edtZFGJJ 672\n"
                                                           "click sBtnSave\n"
                                                           "click btnImptDKDJ\n"
                                                           "answer 是\n"
                                                           "click btnClose\n"
                                                           "answer 继续\n"
                                                           "click btnBatchXGNSRZT\n"
                                                           "close\n";
    ASSERT_EQ(Run(script), 0) << Output;
    EXPECT_TRUE(Shows("代扣代缴系统本月无数据，请先录入收入数据。")) << Output;
    EXPECT_TRUE(Shows("如下纳税人本月无收入，确定将状态改为“非正常“吗？")) << Output;
    EXPECT_TRUE(Shows("姓名[赵杰]，证照号码[340104196609136634]")) << Output;
    // 胡浩 is 非正常 already and is not offered again.
    EXPECT_FALSE(Shows("姓名[胡浩]")) << Output;
    host::THostDatabase db(Data() + "/host.db");
    // The result is dereferenced without a check, so gh must belong to a taxpayer in the sample
    // database.
    auto status = [&db](const char* gh) {
        return std::get<int64_t>(*db.QueryValue("SELECT nsrzt FROM tax_nsr WHERE gh = ?", {std::string(gh)}));
    };
    // Both sides are checked: 0013 is switched to 1, while 0001 keeps 0, so the batch did not
    // simply change the whole table.
    EXPECT_EQ(status("0013"), 1);
    EXPECT_EQ(status("0001"), 0);
}

} // namespace
