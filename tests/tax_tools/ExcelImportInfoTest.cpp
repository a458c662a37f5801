// The column-mapping import over the host's spreadsheet and text services, with small workbooks written by the
// host's own spreadsheet writer.

#include "tax_tools/f_ExcelImportInfo.h"

#include "host/excel/ExcelService.h"
#include "tests/frame/FrameTesting.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TRows = std::vector<std::vector<std::string>>;

// Checks how an import object reads a workbook or a tab-separated text, pairs its title cells with
// target rules and reports what went wrong. A test writes a small file into the fixture's
// temporary folder, Read loads it through Info, and the test then compares the column list, the
// rules' Assigned flags and the last error. Read clears Info before it sets the file and the
// rules, so one test can read several files in turn. Info is made once the host stands and
// released before the host is taken down.
class ExcelImportInfoTest : public zovtest::HostedUnits {
protected:
    void SetUp() override {
        HostedUnits::SetUp();
        zov::NewExcelImportInfo(Info);
    }
    void TearDown() override {
        // GoogleTest destroys the fixture's members only after TearDown returns, so without this
        // line the object would outlive the host services it works with.
        Info = nullptr;
        HostedUnits::TearDown();
    }

    // Joins the two texts without a separator, so it relies on FDir ending in one.
    std::string Path(const std::string& name) const { return FDir + name; }

    // A workbook with these rows, written by the host's writer; an empty text leaves its cell unwritten.
    std::string Workbook(const std::string& name, const TRows& rows) {
        // The service is shared, so its contents outlast this call. The first Reset keeps an
        // earlier workbook's cells out of this one, and the last leaves nothing behind for the
        // next user.
        rtl::IPtr<host::IExcelService> excel = host::SharedExcelService();
        excel->Reset();
        rtl::IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
        // SetCellText takes the column before the row, the reverse of rows[r][c]. An empty row
        // writes nothing but still counts: three of them put the titles in row 3, counted from 0.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty())
                    cells->SetCellText(int32_t(c), int32_t(r), rows[r][c]);
        // An ASSERT needs a function that returns void, so a failed save is recorded here and the
        // test goes on with a path that may not exist.
        EXPECT_TRUE(excel->SaveToFile(Path(name))) << excel->GetLastError();
        excel->Reset();
        return Path(name);
    }

    std::string TextFile(const std::string& name, const std::string& bytes) {
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned. Binary mode keeps the line ends as given.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    // The planning import's targets: work number and name required, the bonus optional.
    void AddRules() {
        zov::TImportRuleList* rules = Info->GetRuleList();
        // The order fixes the target numbers that the tests expect: GH is 0, XM 1, ZZHM 2 and
        // QNYCXJJ 3. The blanks in this rule are deliberate, as the trimming test reads it back.
        rules->AddRule(" 工号 ", " |工号||职工号| ", "GH", true);
        rules->AddRule("姓名", "|姓名|", "XM", true);
        rules->AddRule("证照号码", "|ZZHM||证照号码|", "ZZHM", false);
        rules->AddRule("全年一次性奖金", "|奖金||年终奖|", "QNYCXJJ", false);
    }

    bool Read(const std::string& file, bool hasTitle = true) {
        // Clear must come first: it empties the rule list and resets the title flag and the file
        // name, so anything set before it would be lost.
        Info->Clear();
        Info->SetFileName(file);
        Info->SetHasTitle(hasTitle);
        AddRules();
        return Info->ReadImportFile();
    }

    // One number per column in list order: the target's position in the rule list, or -1 for a
    // column without a target.
    std::vector<int32_t> RuleIndexes() {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < Info->GetColList()->Count(); ++i)
            out.push_back(Info->GetColList()->GetItem(i)->RuleIndex);
        return out;
    }
    // The first data row's text for each column, empty when no row follows the titles.
    std::vector<std::string> Samples() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < Info->GetColList()->Count(); ++i)
            out.push_back(Info->GetColList()->GetItem(i)->Sample);
        return out;
    }

    rtl::IPtr<zov::IExcelImportInfo> Info;

private:
    // Must stay above FDir, whose initializer calls it; members are initialized in the order of
    // their declaration.
    rtltest::TTempDir FTemp{"columnmap"};
    std::string FDir = FTemp.Dir();
};

TEST_F(ExcelImportInfoTest, AddRuleTrimsCaptionAndAliasesAndNumbersTheTargets) {
    AddRules();
    zov::TImportRuleInfo* rule = Info->GetRuleList()->GetItem(0);
    EXPECT_EQ(rule->Caption, "工号");
    // Only the outer blanks go; the doubled bar between two aliases stays.
    EXPECT_EQ(rule->Aliases, "|工号||职工号|");
    EXPECT_EQ(rule->FieldCode, "GH");
    EXPECT_TRUE(rule->MustImport);
    EXPECT_FALSE(rule->Assigned);
    EXPECT_EQ(Info->GetRuleList()->GetItem(3)->Index, 3);
}

TEST_F(ExcelImportInfoTest, TitlesMatchAliasesExactlyAfterTrimming) {
    // Three empty rows above the titles; "zzhm" differs from its alias only in letter case; the second "姓名" finds
    // its target taken; the untitled column maps to nothing.
    const std::string file = Workbook("titles.xlsx", {{},
                                                      {},
                                                      {},
                                                      {" 职工号 ", "姓名", "zzhm", "姓名", "", "年终奖"},
                                                      {"001", " 张三 ", "110101199001011234", "李四", "x", "1200.5"},
                                                      {"002", "王五", "", "", "", "3000"}});
    ASSERT_TRUE(Read(file)) << Info->GetLastError();
    EXPECT_EQ(Info->GetLastError(), "");
    // Column 0 loses its blanks and meets the second alias of target 0; column 5 meets the second
    // alias of target 3. Columns without a target keep their entries, so here list positions equal
    // sheet columns.
    EXPECT_EQ(RuleIndexes(), (std::vector<int32_t>{0, 1, -1, -1, -1, 3}));
    // Samples come from the first data row only and are trimmed as well. Unmapped and untitled
    // columns have them too.
    EXPECT_EQ(Samples(), (std::vector<std::string>{"001", "张三", "110101199001011234", "李四", "x", "1200.5"}));
    zov::TImportColInfo* first = Info->GetColList()->GetItem(0);
    EXPECT_EQ(first->Title, "职工号");
    EXPECT_EQ(first->ColIndex, 0);
    EXPECT_EQ(Info->GetColList()->GetItem(5)->ColIndex, 5);

    // Target 2 stays free because "zzhm" missed it, but it is optional, so CanImport still agrees.
    const std::vector<bool> assigned{true, true, false, true};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Info->GetRuleList()->GetItem(i)->Assigned, assigned[size_t(i)]) << i;
    EXPECT_TRUE(Info->CanImport()) << Info->GetLastError();
    // The titles are in row 3, counted from 0, so the data starts at 3 + 1 = 4.
    EXPECT_EQ(Info->GetDataStartRow(), 4);
}

TEST_F(ExcelImportInfoTest, DataStartsAtTheTitleRowWhenTheFileHasNoTitles) {
    const std::string file = Workbook("notitle.xlsx", {{}, {}, {}, {"001", "张三"}, {"002", "李四"}});
    ASSERT_TRUE(Read(file, false)) << Info->GetLastError();
    EXPECT_EQ(Info->GetDataStartRow(), 3);
    // The start row follows the current flag and title row without another read: title row 3 gives
    // 3 without titles and 4 with them, and title row 0 then gives 1.
    Info->SetHasTitle(true);
    EXPECT_EQ(Info->GetDataStartRow(), 4);
    Info->SetTitleRow(0);
    EXPECT_EQ(Info->GetDataStartRow(), 1);
}

TEST_F(ExcelImportInfoTest, TitleRowThatIsTheLastRowGivesEmptySamples) {
    const std::string file = Workbook("lastrow.xlsx", {{}, {"工号", "姓名"}});
    ASSERT_TRUE(Read(file)) << Info->GetLastError();
    // The titles are in row 1, so the data would start at 2, one past the last row. The read still
    // succeeds and the columns are still mapped.
    EXPECT_EQ(Info->GetDataStartRow(), 2);
    EXPECT_EQ(Samples(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(RuleIndexes(), (std::vector<int32_t>{0, 1}));
}

TEST_F(ExcelImportInfoTest, TitleInTwoTargetsAliasesGoesToTheEarlierFreeTarget) {
    const std::string file = Workbook("shared.xlsx", {{"名字", "名字", "名字"}, {"a", "b", "c"}});
    // Sets its own two rules instead of calling Read, which would add the usual four. The title
    // flag stays false after Clear, and the titles are matched all the same.
    Info->Clear();
    Info->SetFileName(file);
    Info->GetRuleList()->AddRule("姓名", "|姓名||名字|", "XM", true);
    Info->GetRuleList()->AddRule("备注", "|名字||备注|", "BZ", false);
    ASSERT_TRUE(Info->ReadImportFile()) << Info->GetLastError();
    // The first column takes target 0, the second finds it taken and moves on to target 1, and the
    // third finds both taken.
    EXPECT_EQ(RuleIndexes(), (std::vector<int32_t>{0, 1, -1}));
}

TEST_F(ExcelImportInfoTest, RequiredTargetWithoutAColumnStopsTheImport) {
    const std::string file = Workbook("noname.xlsx", {{"工号", "奖金"}, {"001", "100"}});
    // Reading succeeds without the required name; only CanImport looks for required targets that
    // have no column.
    ASSERT_TRUE(Read(file)) << Info->GetLastError();
    EXPECT_FALSE(Info->CanImport());
    EXPECT_EQ(Info->GetLastError(), "[姓名]为必导入列，请选择！");

    // The configuration panel maps the second column to the name instead of the bonus.
    Info->GetColList()->GetItem(1)->RuleIndex = 1;
    // The column's RuleIndex and the rules' Assigned flags are separate fields, so the test
    // changes both sides: target 1 becomes taken and target 3 free again.
    Info->GetRuleList()->GetItem(1)->Assigned = true;
    Info->GetRuleList()->GetItem(3)->Assigned = false;
    EXPECT_TRUE(Info->CanImport());
    // A passed check also empties the message that the failed one left.
    EXPECT_EQ(Info->GetLastError(), "");
}

TEST_F(ExcelImportInfoTest, CanImportNeedsTargetsAndColumns) {
    // The targets are checked before the columns, so an object with neither reports the missing
    // rules first.
    EXPECT_FALSE(Info->CanImport());
    EXPECT_EQ(Info->GetLastError(), "导入规则信息为空，请检查！");
    AddRules();
    EXPECT_FALSE(Info->CanImport());
    EXPECT_EQ(Info->GetLastError(), "导入列信息为空，请检查！");
}

TEST_F(ExcelImportInfoTest, TextFileIsReadThroughTheTextService) {
    const std::string file = TextFile("plan.txt", "\n工号\t姓名\t奖金\n001\t张三\t500\n");
    ASSERT_TRUE(Read(file)) << Info->GetLastError();
    EXPECT_EQ(Info->GetFileType(), 4);
    // The leading line break makes row 0 empty, so the titles are in row 1 and the data starts at
    // 2.
    EXPECT_EQ(Info->GetDataStartRow(), 2);
    EXPECT_EQ(RuleIndexes(), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(Samples(), (std::vector<std::string>{"001", "张三", "500"}));
}

TEST_F(ExcelImportInfoTest, FileTypeFollowsTheExtensionInAnyLetterCase) {
    struct Case {
        const char* Name;
        int16_t Type;
    };
    // None of these files exists: the type comes from the name alone. Only the last extension
    // counts, so "f.xlsx.bak" gives 0.
    const Case cases[] = {{"a.xls", 1}, {"a.XLS", 1}, {"b.xlsx", 2}, {"b.XlSx", 2}, {"c.et", 3},      {"c.ET", 3},
                          {"d.txt", 4}, {"d.Txt", 4}, {"e.csv", 0},  {"noext", 0},  {"f.xlsx.bak", 0}};
    for (const Case& c : cases) {
        // Without Clear, "a.XLS" after "a.xls" would be taken for the same name and ignored, and
        // GetFileName would still return the first spelling.
        Info->Clear();
        Info->SetFileName(c.Name);
        EXPECT_EQ(Info->GetFileType(), c.Type) << c.Name;
        EXPECT_EQ(Info->GetFileName(), c.Name);
    }
}

TEST_F(ExcelImportInfoTest, SameFileNameInAnotherCaseChangesNothing) {
    Info->SetFileName("/data/Plan.TXT");
    Info->SetFileName("/DATA/plan.txt");
    // The second name is dropped because the comparison ignores letter case, even on a file system
    // that tells the two paths apart.
    EXPECT_EQ(Info->GetFileName(), "/data/Plan.TXT");
    EXPECT_EQ(Info->GetFileType(), 4);
}

TEST_F(ExcelImportInfoTest, XlsxInUpperCaseIsReadAsAWorkbook) {
    const std::string file = Workbook("UPPER.XLSX", {{"工号", "姓名"}, {"001", "张三"}});
    ASSERT_TRUE(Read(file)) << Info->GetLastError();
    EXPECT_EQ(Info->GetFileType(), 2);
    EXPECT_EQ(RuleIndexes(), (std::vector<int32_t>{0, 1}));
}

TEST_F(ExcelImportInfoTest, XlsWithACaptionAboveTheTitlesTakesTheCaptionRowAsTitles) {
    // The first non-empty row is the merged caption "2026年12月工资表", so no column finds a target and the real
    // titles show as the samples.
    const std::string file = Path("工资.XLS");
    std::filesystem::copy_file(std::string(ZOV_SOURCE_DIR) + "/tests/data/excel/payroll.xls", file);
    ASSERT_TRUE(Read(file)) << Info->GetLastError();
    EXPECT_EQ(Info->GetFileType(), 1);
    EXPECT_EQ(Info->GetColList()->GetItem(0)->Title, "2026年12月工资表");
    EXPECT_EQ(RuleIndexes(), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(Samples(), (std::vector<std::string>{"工号", "姓名", "身份证号", "应发工资", "入职日期"}));
    EXPECT_FALSE(Info->CanImport());
    // Both required targets are free here; the message names the first of them in rule order.
    EXPECT_EQ(Info->GetLastError(), "[工号]为必导入列，请选择！");
}

TEST_F(ExcelImportInfoTest, WorkbookTheServiceCannotOpenGivesItsReason) {
    // The host's spreadsheet service reads no WPS workbooks.
    const std::string file = Path("工资.et");
    // The contents are those of the .XLS test, which reads them without trouble, so the extension
    // alone brings the refusal.
    std::filesystem::copy_file(std::string(ZOV_SOURCE_DIR) + "/tests/data/excel/payroll.xls", file);
    EXPECT_FALSE(Read(file));
    EXPECT_EQ(Info->GetFileType(), 3);
    EXPECT_EQ(Info->GetLastError(), "读取导入文件出错：不支持的文件类型：" + file);
}

TEST_F(ExcelImportInfoTest, FailuresAreReportedInLastError) {
    const std::string empty = Workbook("empty.xlsx", {});
    // Workbook skips only empty texts, so these blanks are written as cells, and the file still
    // counts as having nothing to read.
    const std::string blank = Workbook("blank.xlsx", {{"  ", " "}, {"", "   "}});
    const std::string emptyText = TextFile("empty.txt", "");
    const std::string csv = TextFile("plan.csv", "工号,姓名\n");
    struct Case {
        std::string File;
        std::string Error;
    };
    const Case cases[] = {
        {Path("missing.xlsx"), "您选择的导入文件[missing.xlsx]不存在！"},
        {Path("missing.txt"), "您选择的导入文件[missing.txt]不存在！"},
        {csv, "不支持的导入文件类型！"},
        {empty, "导入文件中没有可读取的信息！"},
        {blank, "导入文件中没有可读取的信息！"},
        {emptyText, "导入文件中没有可读取的信息！"},
    };
    for (const Case& c : cases) {
        // Leaves a title row from earlier use behind, which must not change how the next read
        // fails.
        Info->SetTitleRow(7);
        EXPECT_FALSE(Read(c.File)) << c.File;
        EXPECT_EQ(Info->GetLastError(), c.Error) << c.File;
        // A failed read leaves no columns, so CanImport could not go on with those of another
        // file.
        EXPECT_EQ(Info->GetColList()->Count(), 0) << c.File;
    }
}

TEST_F(ExcelImportInfoTest, UnreadableWorkbookGivesTheServicesReason) {
    // The extension passes the type check, so the failure comes from the service when it opens the
    // file.
    const std::string file = TextFile("broken.xlsx", "this is no workbook");
    EXPECT_FALSE(Read(file));
    const std::string prefix = "读取导入文件出错：";
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix. The reason's wording is the service's own, so only its presence is checked.
    ASSERT_EQ(Info->GetLastError().rfind(prefix, 0), 0u) << Info->GetLastError();
    EXPECT_GT(Info->GetLastError().size(), prefix.size());
}

TEST_F(ExcelImportInfoTest, SuccessfulReadEmptiesTheLastError) {
    // Leaves an error behind first, so that the empty text at the end shows it was removed.
    EXPECT_FALSE(Read(Path("missing.xlsx")));
    const std::string file = Workbook("ok.xlsx", {{"工号", "姓名"}});
    EXPECT_TRUE(Read(file));
    EXPECT_EQ(Info->GetLastError(), "");
}

TEST_F(ExcelImportInfoTest, ClearForgetsFileAndLists) {
    const std::string file = Workbook("clear.xlsx", {{"工号", "姓名"}, {"1", "2"}});
    ASSERT_TRUE(Read(file));
    Info->Clear();
    EXPECT_FALSE(Info->GetHasTitle());
    EXPECT_EQ(Info->GetFileName(), "");
    EXPECT_EQ(Info->GetFileType(), 0);
    // With no title row known there is no start row either, and -1 says so; 0 would be a valid
    // row.
    EXPECT_EQ(Info->GetDataStartRow(), -1);
    EXPECT_EQ(Info->GetColList()->Count(), 0);
    EXPECT_EQ(Info->GetRuleList()->Count(), 0);
}

TEST_F(ExcelImportInfoTest, NewEntriesStartUnmapped) {
    // The indexes start at -1 because 0 already means the first target or the first column.
    const zov::TImportColInfo col;
    EXPECT_EQ(col.RuleIndex, -1);
    EXPECT_EQ(col.ColIndex, -1);
    const zov::TImportRuleInfo rule;
    EXPECT_EQ(rule.Index, -1);
    EXPECT_FALSE(rule.Assigned);
    EXPECT_FALSE(rule.MustImport);
    rtl::IPtr<zov::IExcelImportInfo> fresh;
    zov::NewExcelImportInfo(fresh);
    EXPECT_EQ(fresh->GetDataStartRow(), -1);
}

} // namespace
