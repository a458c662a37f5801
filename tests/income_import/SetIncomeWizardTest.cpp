// The rule set-up wizard as a clerk works through it in the command-line host, and the wage import that then
// reads the rules it saved.

#include "platform/rtl/Files.h"
#include "tests/income_import/SLBImportTesting.h"
#include "tests/support/ZovHostTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace importtest {
namespace {

namespace fs = std::filesystem;
using rtl::IPtr;

// Both sample templates, the key columns 工号 and 身份证号 = 证件号码, 应发工资 as a sum typed on the keypad,
// 住房公积金 from the deductions' column the import does not know by itself, 其他扣除 fixed at 50.
const char* const SetUpScript = R"(open ShowSetIncome
file 工资表.xlsx|扣款表.xlsx
click btnAdd
expect edtStartRow1 3
click btnNextStep1
click ScrollBox1_0
click ScrollBox2_0
click ScrollBox1_1
click ScrollBox2_1
expect edtRelaFile1Col2 身份证号
expect edtRelaFile2Col2 证件号码
click btnNextStep2
grid VSTMain dblclick *应发工资
click btnCol3
click btnAdd
click btnCol4
click btnAdd
click btnCol5
expect edtResult 【基本工资】+【岗位津贴】+【绩效奖金】
click btnYes
expect VSTMain cell *应发工资 2 11700
grid VSTMain dblclick 住房公积金
click btnCol12
click btnYes
grid VSTMain dblclick 其他扣除
click rbFixed
text edtFixed 50
click btnYes
click btnFinish
)";

class SetIncomeWizard : public ImportEngineTest {
protected:
    void SetUp() override {
        ImportEngineTest::SetUp();
        for (const char* name : {"工资表.xlsx", "扣款表.xlsx"})
            fs::copy_file(std::string(ZOV_SOURCE_DIR) + "/samples/templates/" + name, Path("inst/templates/") + name,
                          fs::copy_options::overwrite_existing);
    }

    // Runs zovhost on this test's installation; its output and errors.
    std::string RunHost(const std::string& script) {
        std::ofstream(Path("script.zov")) << script;
        const std::string outFile = Path("output.txt");
        ExitCode = rtltest::RunZovHost({"--data", Path("inst"), "--out", Path("out"), "--script", Path("script.zov")},
                                       outFile);
        return Read(outFile);
    }
    std::string RuleFile() const { return Engine->RuleFileName(); }
    static std::string Read(const std::string& file) {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }
    int ExitCode = -1;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(SetIncomeWizard, RulesSetUpInThreeStepsImportBothTemplates) {
    const std::string output = RunHost(SetUpScript);
    ASSERT_EQ(ExitCode, 0) << output;
    for (const char* line : {"ui: Info [提示] 收入信息导入规则设置成功。", "ui: HostFunction [] 93108-03-02-00-00",
                             "main frame: tool destroyed (0x516) \"0301080003|"})
        EXPECT_TRUE(Contains(output, line)) << line << "\n" << output;

    ASSERT_EQ(Engine->Init(0, nullptr), 0) << Messages();
    Choose({Path("inst/templates/工资表.xlsx"), Path("inst/templates/扣款表.xlsx")});
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0) << Messages();
    ASSERT_EQ(Engine->ImportFromExcel(nullptr), 0) << Messages() << LastReport();
    ASSERT_EQ(ItemCount(), 5);
    // The deductions are 8% (养老), 2% (医疗), 0.5% (失业) and 12% (公积金) of the basic wage, and the
    // deductions sheet lists the staff in the opposite order: the key columns pair the rows.
    const struct {
        const std::string& Id;
        const char *Name, *Gh, *Gross, *Pension, *Medical, *Unemployment, *Housing;
    } rows[] = {
        {ID1, "王伟", "0001", "11700", "680", "170", "42.5", "1020"}, // 8500 + 1200 + 2000
        {ID3, "张强", "0003", "13900", "784", "196", "49", "1176"},   // 9800 + 1500 + 2600
    };
    for (const auto& r : rows) {
        IPtr<host::ITaxItemZCGZXJ> item = ItemOf(r.Id);
        ASSERT_TRUE(item) << r.Name;
        EXPECT_EQ(Field(item, "XM"), r.Name);
        EXPECT_EQ(Field(item, "GH"), r.Gh);
        EXPECT_EQ(Money(item, "SRE_CJ"), rtl::StrToCurr(r.Gross)) << r.Name;
        EXPECT_EQ(Money(item, "YLBX"), rtl::StrToCurr(r.Pension)) << r.Name;
        EXPECT_EQ(Money(item, "YLOBX"), rtl::StrToCurr(r.Medical)) << r.Name;
        EXPECT_EQ(Money(item, "SYBX"), rtl::StrToCurr(r.Unemployment)) << r.Name;
        EXPECT_EQ(Money(item, "ZFGJJ"), rtl::StrToCurr(r.Housing)) << r.Name;
        EXPECT_EQ(Money(item, "QTQTFY"), rtl::StrToCurr("50")) << r.Name;
    }
}

TEST_F(SetIncomeWizard, AnUnreadableRuleFileIsKeptUnlessTheUserAgreesToNewRules) {
    const std::string broken = "<ImportRules><Files>";
    std::ofstream(RuleFile()) << broken;

    std::string output = RunHost("answer 否\nopen ShowSetIncome\n");
    EXPECT_TRUE(Contains(output, "导入规则文件无法读取（")) << output;
    EXPECT_TRUE(Contains(output, "main frame: tool destroyed")) << "the wizard closes\n" << output;
    EXPECT_EQ(Read(RuleFile()), broken);
    EXPECT_FALSE(rtl::FileExists(RuleFile() + ".bad"));

    output = RunHost(std::string("answer 是\n") + SetUpScript);
    EXPECT_EQ(ExitCode, 0) << output;
    EXPECT_TRUE(Contains(output, "原导入规则文件已改名为ZcgzxjImportRules.xml.bad。")) << output;
    EXPECT_EQ(Read(RuleFile() + ".bad"), broken);
    EXPECT_TRUE(Contains(Read(RuleFile()), "f1.【基本工资】+f1.【岗位津贴】+f1.【绩效奖金】"));
}

TEST_F(SetIncomeWizard, StepOneChecksOnlyTheStartRowsOfChosenFiles) {
    const std::string output = RunHost(R"(open ShowSetIncome
file 工资表.xlsx|扣款表.xlsx
click btnAdd
text edtStartRow2 1
click btnNextStep1
text edtStartRow2 10
click btnNextStep1
click btnDelFile2
click btnNextStep1
expect VSTMain rows 14
expect VSTMain cell *姓名 1 【姓名】
)");
    EXPECT_EQ(ExitCode, 0) << output;
    const std::string refusal = "ui: Info [提示] 有效数据起始行只能在2到9之间，请重新指定。";
    const std::size_t first = output.find(refusal);
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_NE(output.find(refusal, first + 1), std::string::npos) << "10 is refused too\n" << output;
    EXPECT_EQ(output.find(refusal, output.find("> click btnDelFile2")), std::string::npos)
        << "the hidden box of the removed file keeps 10 and blocks nothing\n"
        << output;
}

} // namespace
} // namespace importtest
