// An import of a workbook as web payroll systems export it (SheetJS's default writer: every text a t="str" cell
// without a shared string table, the title row merged above the captions) lands every name and amount.

#include "tests/income_import/SLBImportTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace importtest {
namespace {

class WriterFixtureImport : public ImportEngineTest {};

TEST_F(WriterFixtureImport, SheetJSDefaultExportLandsEveryNameAndAmount) {
    const std::string book = Path("工资表.xlsx");
    std::filesystem::copy_file(std::string(ZOV_SOURCE_DIR) + "/tests/data/excel/writers/sheetjs_default.xlsx", book);
    // the captions are in the second row, below the merged title
    WriteRules(TRulesDef{{{3,
                           {{0, "工号"},
                            {1, "姓名"},
                            {2, "身份证号"},
                            {3, "应发工资"},
                            {4, "入职日期"},
                            {5, "在职"},
                            {6, "实发"},
                            {7, "备注"}}}},
                         {{"GH", "f1.【工号】", 0},
                          {"XM", "f1.【姓名】", 0},
                          {"ZZHM", "f1.【身份证号】", 0},
                          {"SRE_CJ", "f1.【应发工资】", 1},
                          {"SRE", "f1.【应发工资】", 1},
                          {"BZ", "f1.【备注】", 0}}});
    Choose({book});
    ASSERT_EQ(Engine->VerifyFileMatchRues(), 0) << Messages();
    ASSERT_EQ(Engine->ImportFromExcel(nullptr), 0) << Messages();
    // 王五's negative amount is kept and marked, as the engine does with any amount the host's check refuses;
    // 赵六 has no ID number, the key of a data row, and is no data row
    EXPECT_EQ(LastReport(), std::string(51, '=') + "\r\n导入结果\r\n" + std::string(51, '=') +
                                "\r\n第5条数据存在问题，原因:收入额不能小于0。\r\n\r\n本次导入增加3条收入信息。");
    struct Want {
        const char *gh, *xm, *zzhm, *amount, *bz;
    };
    const Want wants[] = {{"001", "张三", "110101199003071234", "12345.6", "正常"},
                          {"002", "李四", "11010119850101123X", "5000", "两行\r\n备注"},
                          {"003", "王五", "110101197001011111", "-0.5", "下划线_x_不是转义"}};
    ASSERT_EQ(ItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Want& w = wants[i];
        const auto item = Item(i);
        EXPECT_EQ(item->GetGH(), w.gh);
        EXPECT_EQ(item->GetXM(), w.xm);
        EXPECT_EQ(item->GetZZHM(), w.zzhm);
        EXPECT_EQ(Money(item, "SRE_CJ"), rtl::StrToCurr(w.amount)) << w.xm;
        EXPECT_EQ(item->GetSRE(), rtl::StrToCurr(w.amount)) << w.xm;
        EXPECT_EQ(item->GetBZ(), w.bz);
    }
}

} // namespace
} // namespace importtest
