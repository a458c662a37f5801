// The 15-to-18-digit conversion screen behind the lower button of its guide, on the sample installation.

#include "taxpayer_tools/f_SFZChange.h"

#include "host/excel/ExcelService.h"
#include "platform/vcl/Keys.h"
#include "taxpayer_tools/f_IDCardEditor.h"
#include "tests/support/UserInput.h"
#include "tests/taxpayer_tools/SFZTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace sfztest;
using Rows = std::vector<std::vector<std::string>>;
using Manager = zov::TSFZChangeManager;

// Drives the conversion screen as a user would and compares its list, its reports and the host's
// registered taxpayers. The fixture opens the screen through the guide; a test then fills the list
// by recognition or from a workbook, enters 18-digit numbers, and converts or exports. Answers to
// dialogs are queued before the click that opens them, in the order in which the dialogs will ask.
// The list lives on between clicks: successful conversions leave it, failed ones stay, so row
// numbers can shift within a test.
const std::string Rule(51, '=');

class SFZChange : public SFZTool {
protected:
    void SetUp() override {
        SFZTool::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that method; without this check
        // the next line could use a guide that was never opened.
        ASSERT_FALSE(HasFatalFailure());
        Guide->imgSFZChange->Click();
        // The click makes the guide create its screen; the cast gives null if there is none or it
        // is of another class, which the next line catches.
        Screen = dynamic_cast<zov::TfrmSFZChange*>(Guide->frmSFZChange);
        ASSERT_NE(Screen, nullptr);
    }
    Manager& List() { return Screen->Manager(); }
    // Row by row: work number, name, both numbers, remark.
    Rows Grid() {
        Rows rows;
        for (int32_t r = 0; r < List().Count(); ++r) {
            rows.emplace_back();
            // Relies on the column constants being consecutive from colGH to colTAG, which gives
            // five cells per row in the order the expected tables use.
            for (int32_t c = Manager::colGH; c <= Manager::colTAG; ++c)
                rows.back().push_back(List().CellText(r, c));
        }
        return rows;
    }
    // Saves the rows in the test's folder, the first as row 0, and answers the path. SetCellText
    // takes the column before the row. Empty strings are left unwritten, so the import meets blank
    // cells. A second workbook in one test needs its own name if the first is to be kept.
    std::string Workbook(const Rows& rows, const std::string& name = "pairs.xlsx") {
        auto book = rtl::MakeIntf<host::TExcelService>();
        rtl::IPtr<host::IFileCells> cells = book->GetActiveSheet()->GetCells();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty())
                    cells->SetCellText(int32_t(c), int32_t(r), rows[r][c]);
        const std::string path = (FDir / name).string();
        EXPECT_TRUE(book->SaveToFile(path)) << book->GetLastError();
        return path;
    }
    // Queues the file name for the open dialog. When the list already has rows the screen first
    // asks whether to empty it, so a test must push that answer before calling this.
    void Import(const std::string& file) {
        host::UIScript().PushAnswer(file);
        Screen->btnImport->Click();
    }
    std::string LastReport() {
        const std::vector<host::TUILine> reports = Shown("AskText");
        return reports.empty() ? std::string("(no report)") : reports.back().Text;
    }
    // Answers -1 if the number is not listed. Tests look rows up this way instead of counting on
    // positions.
    int32_t RowOf(const std::string& number15) {
        for (int32_t r = 0; r < List().Count(); ++r)
            if (List().CellText(r, Manager::colSFZ15) == number15)
                return r;
        return -1;
    }

    zov::TfrmSFZChange* Screen = nullptr;
};

TEST_F(SFZChange, SmartRecognitionListsTheSamplesFifteenDigitTaxpayers) {
    EXPECT_EQ(Screen->Caption(), "身份证号码15位升级到18位");
    // Export is possible only while the list has rows.
    EXPECT_FALSE(Screen->btnExport->Enabled());
    ASSERT_EQ(Screen->vstInfoList->Header()->Columns()->Count(), 5);
    EXPECT_EQ(Screen->vstInfoList->Header()->Columns()->Items(3)->Text(), "18位身份证号码");
    Screen->btnCheck->Click();
    // Recognition only lists the taxpayers; it proposes no 18-digit number and sets no remark.
    EXPECT_EQ(Grid(), (Rows{{"0031", "孙建国", SunOld, "", ""},
                            {"0032", "周秀英", ZhouOld, "", ""},
                            {"0033", "吴海涛", WuOld, "", ""}}));
    EXPECT_EQ(Screen->lblRrdCount->Caption(), "共 3 条记录");
    EXPECT_EQ(Screen->vstInfoList->RootNodeCount(), 3u);
    EXPECT_TRUE(Screen->btnExport->Enabled());
    // The list survives a visit to the guide.
    Screen->btnReturn->Click();
    Guide->imgSFZChange->Click();
    EXPECT_EQ(List().Count(), 3);
}

TEST_F(SFZChange, ThePairRuleMarksWhatLooksWrong) {
    Screen->btnCheck->Click();
    const struct {
        const char* Typed;
        const char* Remark;
    } cases[] = {
        {"110105195803121232", ""},
        // Only the check character differs from the derived number.
        {"110105195803121231", "不符合公安机关身份证校验规则"},
        {"11010519580312123Z", "18位身份证号码前17位应为数字，最后一位应为数字或X。"},
        // A valid number of someone else.
        {"11010519680918807X", Manager::MismatchRemark},
        // Different in the first 17 and invalid: the mismatch is what the user reads.
        {"110105195802302231", Manager::MismatchRemark},
    };
    for (const auto& c : cases) {
        // All cases go into the same row, so each entry must also replace the remark of the one
        // before.
        List().SetSFZ18(RowOf(SunOld), c.Typed);
        EXPECT_EQ(List().CellText(RowOf(SunOld), Manager::colTAG), c.Remark) << c.Typed;
        EXPECT_EQ(List().HasRemark(RowOf(SunOld)), *c.Remark != 0) << c.Typed;
    }
}

TEST_F(SFZChange, TheEditorTakesDigitsAndAnUpperCaseXAndAppliesThePairRule) {
    Screen->btnCheck->Click();
    vt::TVirtualStringTree& tree = *Screen->vstInfoList;
    tree.SetFocusedColumn(Manager::colSFZ18);
    tree.SetSelected(tree.GetFirst(), true);
    // With the 18-digit column focused, selecting and focusing the node is enough to open the
    // editor; there is no call to EditNode.
    tree.SetFocusedNode(tree.GetFirst());
    ASSERT_TRUE(tree.IsEditing());
    auto* editor = dynamic_cast<zov::TIDCardEditor*>(tree.EditLink());
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->Edit()->ReadOnly());
    // The hyphen and the space are dropped and the x is raised, which leaves exactly 18
    // characters.
    testing_input::Type(editor->Edit()->Handle(), "3101041962-0825 064x");
    EXPECT_EQ(editor->Edit()->Text(), "31010419620825064X");
    // Return closes the editor and stores the text, and the pair rule is applied as it is for
    // SetSFZ18.
    testing_input::Key(editor->Edit()->Handle(), vcl::VK_RETURN);
    EXPECT_FALSE(tree.IsEditing());
    EXPECT_EQ(List().CellText(0, Manager::colSFZ18), "31010419620825064X");
    EXPECT_EQ(List().CellText(0, Manager::colTAG), Manager::MismatchRemark) << "孙建国 is not 周秀英";
    // The other columns are not edited.
    EXPECT_FALSE(tree.EditNode(tree.GetFirst(), Manager::colXM));
}

TEST_F(SFZChange, TheImportReportsEveryRowItCannotUse) {
    // Of the eight rows below the header three are taken, two of them with a remark. The 14-digit
    // number, the unknown one and the two repeats are reported, and the row without an old number
    // is passed over silently. The repeat with a 16-digit new number is reported only as already
    // listed, so that check comes before the one on the new number. The last row shows that
    // leading spaces are trimmed.
    const std::string file = Workbook({
        {"15位身份证号码", "18位身份证号码"},
        {SunOld, SunNew},
        {ZhouOld, "11010519680918807X"},
        {WuOld, "440305197106011570"},
        {"11010558031212", "110105195803121232"},
        {"", "110105195803121232"},
        {"110105580312999", "110105195803129992"},
        {SunOld + "", "1101051958031212"},
        {"  " + SunOld, "110105195802302231"},
    });
    Import(file);
    EXPECT_EQ(LastReport(), Rule + "\r\n纳税人身份证信息转换导入结果：\r\n" + Rule + "\r\n" +
                                "身份证号码为[11010558031212]长度不是15位\r\n" +
                                "系统中不存在身份证号码为[110105580312999]的纳税人。\r\n" +
                                "身份证号码为[110105580312123]的纳税人已在列表中。\r\n" +
                                "身份证号码为[110105580312123]的纳税人已在列表中。\r\n" + "\r\n成功导入[3]个纳税人。");
    EXPECT_EQ(Shown("AskText").back().Caption, "结果");
    EXPECT_EQ(Grid(), (Rows{{"0031", "孙建国", SunOld, SunNew, ""},
                            {"0032", "周秀英", ZhouOld, "11010519680918807X", Manager::MismatchRemark},
                            {"0033", "吴海涛", WuOld, "440305197106011570", "不符合公安机关身份证校验规则"}}));

    // Kept ("否") and imported again: nobody twice.
    host::UIScript().PushAnswer("否");
    // Two answers are used here, the "否" queued above for the question and then the file name.
    Import(file);
    EXPECT_EQ(List().Count(), 3);
    EXPECT_NE(LastReport().find("成功导入[0]个纳税人。"), std::string::npos);
    // Emptied ("是"): the file's rows again, and the bad 18-digit numbers are dropped with their reasons.
    host::UIScript().PushAnswer("是");
    Import(Workbook({{"15位", "18位"}, {SunOld, "1101051958031212"}, {ZhouOld, "310104196202300641"}}, "b.xlsx"));
    // A wrong length or an impossible date, here 30 February, keeps a row out of the list, whereas
    // a wrong check character or a mismatch is let in with a remark, as in the first import.
    EXPECT_EQ(LastReport(), Rule + "\r\n纳税人身份证信息转换导入结果：\r\n" + Rule + "\r\n" +
                                "18位身份证号码[1101051958031212]校验失败，原因：长度不为18位\r\n" +
                                "18位身份证号码[310104196202300641]校验失败，原因：身份证号码中的出生日期不正确。\r\n" +
                                "\r\n成功导入[0]个纳税人。");
    // The old rows are gone although the new file brought none: emptying does not depend on the
    // success of the import.
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(Screen->lblRrdCount->Caption(), "共 0 条记录");
}

TEST_F(SFZChange, AnImportCancelledOrUnreadableChangesNothing) {
    Screen->btnCheck->Click();
    host::UIScript().PushAnswer("取消");
    Screen->btnImport->Click();
    EXPECT_EQ(List().Count(), 3);
    // Cancel at the question ends the import before the file dialog appears.
    EXPECT_TRUE(Shown("OpenFile").empty());
    // With "否" the list is kept, so the unreadable file can neither add rows nor remove them.
    host::UIScript().PushAnswer("否");
    Import((FDir / "missing.xlsx").string());
    EXPECT_EQ(Shown("Error").back().Text, "读取文件出错。");
    EXPECT_EQ(List().Count(), 3);
}

TEST_F(SFZChange, ConversionCountsOnTheSamplesTaxpayers) {
    Screen->btnCheck->Click();
    List().SetSFZ18(RowOf(SunOld), SunNew);
    List().SetSFZ18(RowOf(WuOld), WuNew);
    Screen->btnConvert->Click();
    // The report runs from the last row of the list to the first. The row without a new number is
    // refused for its length and does not stop the others.
    EXPECT_EQ(LastReport(), Rule + "\r\n纳税人身份证信息转换结果：\r\n" + Rule + "\r\n" +
                                "[姓名:吴海涛 身份证号：440305710601157] 转换成功。\r\n" +
                                "[姓名:周秀英 身份证号：310104620825064] 转换失败。原因：18位身份证长度错误。\r\n" +
                                "[姓名:孙建国 身份证号：110105580312123] 转换成功。\r\n" +
                                "\r\n总共[3]个纳税人，其中转换成功[2]人，失败[1]人。");
    EXPECT_EQ(Shown("AskText").back().Caption, "纳税人身份证信息转换结果");
    EXPECT_EQ(Grid(), (Rows{{"0032", "周秀英", ZhouOld, "", ""}}));
    // The taxpayer keeps the name under the new number, and the old number is no longer found.
    EXPECT_EQ(Registered(SunNew)->GetXM(), "孙建国");
    EXPECT_EQ(Registered(WuNew)->GetXM(), "吴海涛");
    EXPECT_FALSE(Registered(SunOld));
    EXPECT_TRUE(Registered(ZhouOld));

    // The one row left is now row 0, since the two converted ones were removed.
    List().SetSFZ18(0, ZhouNew);
    Screen->btnConvert->Click();
    EXPECT_EQ(List().Count(), 0);
    EXPECT_FALSE(Screen->btnExport->Enabled());
    // An empty list brings a message instead of a question or a report.
    Screen->btnConvert->Click();
    EXPECT_EQ(Infos().back(), "没有可以进行转换的身份证号信息。");
}

TEST_F(SFZChange, RemarkedPairsFollowTheAnswerButNeverBreakTheHostsRules) {
    Screen->btnCheck->Click();
    // Takes the new number that the first row is about to ask for. That pair fits the rule and
    // gets no remark, so the conflict shows only when the conversion reaches the host's list.
    Register("孙建军", SunNew);
    List().SetSFZ18(RowOf(SunOld), SunNew);                // taken by 孙建军
    List().SetSFZ18(RowOf(ZhouOld), "11010519680918807X"); // someone else's: mismatch
    List().SetSFZ18(RowOf(WuOld), "110105197102301571");   // mismatch, and invalid for the host
    // "否" leaves out just the remarked pairs, which are counted as failures with their remark as
    // the reason; the pair without a remark is still tried.
    host::UIScript().PushAnswer("否");
    Screen->btnConvert->Click();
    EXPECT_EQ(Shown("YesNoCancel").back().Text,
              "列表中存在15身份证号与18位身份证号转换规则不符的信息。\r\n是否转换这部分纳税人？");
    const std::string mismatch = std::string("转换失败。原因：") + Manager::MismatchRemark + "\r\n";
    EXPECT_EQ(LastReport(),
              Rule + "\r\n纳税人身份证信息转换结果：\r\n" + Rule + "\r\n" + "[姓名:吴海涛 身份证号：440305710601157] " +
                  mismatch + "[姓名:周秀英 身份证号：310104620825064] " + mismatch +
                  "[姓名:孙建国 身份证号：110105580312123] 转换失败。原因：18位身份证在系统中已经存在。\r\n" +
                  "\r\n总共[3]个纳税人，其中转换成功[0]人，失败[3]人。");

    // "是" waives the pair rule only. The number must still be valid and not yet in use.
    host::UIScript().PushAnswer("是");
    Screen->btnConvert->Click();
    // 周秀英 takes the other valid number, which is already 王伟's; 吴海涛's number is refused as the host checks it.
    EXPECT_NE(
        LastReport().find("[姓名:吴海涛 身份证号：440305710601157] 转换失败。原因：身份证号码中的出生日期不正确。"),
        std::string::npos)
        << LastReport();
    EXPECT_NE(LastReport().find("[姓名:周秀英 身份证号：310104620825064] 转换失败。原因：18位身份证在系统中已经存在。"),
              std::string::npos)
        << LastReport();
    EXPECT_EQ(List().Count(), 3);
    // A refused conversion must leave the taxpayer registered under the old number.
    for (const std::string& old : {SunOld, ZhouOld, WuOld})
        EXPECT_TRUE(Registered(old)) << old;

    const size_t asked = Shown("YesNoCancel").size();
    host::UIScript().PushAnswer("取消");
    Screen->btnConvert->Click();
    EXPECT_EQ(Shown("YesNoCancel").size(), asked + 1);
    // The two reports are those of the "否" and "是" runs above.
    EXPECT_EQ(Shown("AskText").size(), 2u) << "cancel converts nothing and reports nothing";
}

TEST_F(SFZChange, ExportWritesTheListIntoTheTemplate) {
    Screen->btnCheck->Click();
    List().SetSFZ18(RowOf(ZhouOld), "11010519680918807X");
    const std::string out = (FDir / "out.xlsx").string();
    // Called directly with a path, so no save dialog has to be answered.
    List().Export(out);
    // Rows without an 18-digit number are exported and counted too.
    EXPECT_EQ(Infos().back(), "成功导出3条15位身份证信息。");
    auto book = rtl::MakeIntf<host::TExcelService>();
    ASSERT_TRUE(book->OpenFile(out)) << book->GetLastError();
    rtl::IPtr<host::IFileCells> cells = book->GetActiveSheet()->GetCells();
    EXPECT_EQ(cells->GetCellText(2, 0), "15位身份证号码");
    // Arguments are column, then row. The template's heading is in row 0 and the list starts in
    // row 1, so the second taxpayer stands in row 2.
    EXPECT_EQ(cells->GetCellText(0, 2), "0032");
    EXPECT_EQ(cells->GetCellText(1, 2), "周秀英");
    EXPECT_EQ(cells->GetCellText(2, 2), ZhouOld);
    EXPECT_EQ(cells->GetCellText(3, 2), "11010519680918807X");
    EXPECT_EQ(cells->GetCellText(4, 2), Manager::MismatchRemark);

    // Failures are shown: a folder that cannot take the file, then a missing template.
    List().Export((FDir / "no-such-folder" / "out.xlsx").string());
    EXPECT_EQ(Shown("Error").back().Text.rfind("导出失败：", 0), 0u) << Shown("Error").back().Text;
    std::filesystem::remove(FDir / "templates" / "身份证号码转换_导出模板.xls");
    List().Export(out);
    // A missing template is told as an information message, while a file that cannot be written
    // comes as an error, hence the two different lists.
    EXPECT_EQ(Infos().back().rfind("出错：在[", 0), 0u);
    EXPECT_NE(Infos().back().find("身份证号码转换_导出模板.xls]路径下未找到导出模板。"), std::string::npos);
}

TEST_F(SFZChange, TheTemplateIsHandedOutUnderTheChosenName) {
    const std::string target = (FDir / "mine.xls").string();
    host::UIScript().PushAnswer(target);
    Screen->btnGetTemplete->Click();
    EXPECT_EQ(Infos().back(), "获取成功！");
    EXPECT_TRUE(std::filesystem::exists(target));
    std::filesystem::remove(FDir / "templates" / "身份证号码转换_模板.xls");
    // No file name is queued for this click; the missing template is reported all the same.
    Screen->btnGetTemplete->Click();
    EXPECT_NE(Infos().back().find("身份证号码转换_模板.xls]路径下未找到导入模板。"), std::string::npos);
}

} // namespace
