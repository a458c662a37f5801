// The ID-number tool driven by a script through zovhost on an installation folder, checked in the host's own
// taxpayers afterwards.

#include "tests/support/ZovHostTesting.h"

#include <gtest/gtest.h>

namespace {

using SFZScript = rtltest::SampleHostTest;

// The old 15-digit number becomes 18 digits by putting 19 before the birth year 71 and adding a
// check digit: the weighted sum 256 leaves 3 on division by 11, which gives 9. The odd 17th digit,
// 7, means male.
TEST_F(SFZScript, TheCheckScreenConvertsAPendingTaxpayer) {
    ASSERT_EQ(Run("open ShowSFZHMZHProc\nclick btnSFZCheck\ntext frmSFZCheck.edtIDCardCheak 440305710601157\n"
                  "click frmSFZCheck.btnCheck\nexpect frmSFZCheck.edtIDCard 440305197106011579\n"
                  "expect frmSFZCheck.lblXB 男\nexpect frmSFZCheck.lblxm0 吴海涛\nclick frmSFZCheck.btnzh\nclose\n"),
              0)
        << Output;
    EXPECT_EQ(Holder("440305197106011579"), "吴海涛");
    // The old number must no longer find him: the taxpayer is changed, not copied.
    EXPECT_EQ(Holder("440305710601157"), "");
}

// Two of three pending rows get a number; the third counts as failed and stays listed.
TEST_F(SFZScript, TheConversionScreenConvertsTheTypedNumbersOnly) {
    ASSERT_EQ(Run("open ShowSFZHMZHProc\nclick imgSFZChange\nclick frmSFZChange.btnCheck\n"
                  "expect frmSFZChange.lblRrdCount 共 3 条记录\n"
                  "grid frmSFZChange.vstInfoList edit 110105580312123 3 110105195803121232\n"
                  "grid frmSFZChange.vstInfoList edit 310104620825064 3 310104196208250641\n"
                  "click frmSFZChange.btnConvert\nexpect frmSFZChange.lblRrdCount 共 1 条记录\nclose\n"),
              0)
        << Output;
    EXPECT_NE(Output.find("总共[3]个纳税人，其中转换成功[2]人，失败[1]人。"), std::string::npos) << Output;
    EXPECT_EQ(Holder("110105195803121232"), "孙建国");
    EXPECT_EQ(Holder("310104196208250641"), "周秀英");
    // The untyped row keeps its old number.
    EXPECT_EQ(Holder("440305710601157"), "吴海涛");
}

} // namespace
