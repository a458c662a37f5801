#include "tax_tools/f_SSCHManagerImpl2.h"

#include "tests/tax_tools/TaxToolsTesting.h"

#include "host/taxitems/TaxPlanService.h"
#include "platform/hostapi/TaxItem.h"

#include <gmock/gmock.h>

namespace zov {
namespace {

using zovtest::Yuan;

class TSSCHItemTest : public zovtest::TaxToolsHost {
protected:
    static rtl::IPtr<ISSCHItem> Row(const char* name, const char* id, const char* wage, const char* bonus) {
        rtl::IPtr<TSSCHItem> row = TBusinessObject::Create<TSSCHItem>();
        row->SetXM(name);
        row->SetZZHM(id);
        row->SetCHQBYXZ(Yuan(wage));
        row->SetCHQQNYCXJJ(Yuan(bonus));
        return rtl::IPtr<ISSCHItem>(row.get());
    }
    static rtl::Currency WageSRE(ISSCHItem& row) {
        rtl::IPtr<host::ITaxItemZCGZXJ> wage;
        row.GetWageItem(wage);
        return wage->GetSRE();
    }
    static rtl::IPtr<host::ITaxItemQNYCXJJ> Bonus(ISSCHItem& row) {
        rtl::IPtr<host::ITaxItemQNYCXJJ> bonus;
        row.GetBonusItem(bonus);
        return bonus;
    }
};

TEST_F(TSSCHItemTest, PublishesItsTwentySixFieldsInOrder) {
    rtl::IPtr<ISSCHItem> row = Row("张三", "11010519680918807X", "0", "0");
    const char* names[] = {"GH",         "XM",     "ZZLX",    "ZZHM",      "YLBX",    "YLOBX",      "SYBX",
                           "ZFGJJ",      "QT",     "MSSD",    "NJGRBF",    "YXKCSF",  "ZYKCJZE",    "CHQBYXZ",
                           "CHQQNYCXJJ", "YFXCHJ", "CHQCFXC", "CHQSJYNSE", "CHHBYXZ", "CHHQNYCXJJ", "CHHSFXC",
                           "CHHSJYNSE",  "JYGS",   "QTNJ",    "SYJKBXF",   "BZ"};
    ASSERT_EQ(row->FieldCount(), 26);
    for (int32_t i = 0; i < 26; ++i)
        EXPECT_EQ(row->FieldName(i), names[i]) << i;
    EXPECT_EQ(row->GetFieldTypeByName("BZ"), host::ftcText);
    EXPECT_EQ(row->GetFieldTypeByName("JYGS"), host::ftcCurrency);
    rtl::IPtr<ISSCHItem> again;
    EXPECT_TRUE(rtl::Supports<ISSCHItem>(rtl::IPtr<rtl::IInterface>(row.get()), &again));
}

TEST_F(TSSCHItemTest, IdentityGoesToBothItemsAndDeductionsToTheWageItem) {
    rtl::IPtr<ISSCHItem> row = Row("张三", "11010519680918807X", "0", "0");
    rtl::IPtr<host::ITaxItemZCGZXJ> wage;
    row->GetWageItem(wage);
    EXPECT_EQ(wage->GetItemCode(), "0101");
    EXPECT_EQ(Bonus(*row)->GetItemCode(), "0103");
    row->SetGH("007");
    EXPECT_EQ(Bonus(*row)->GetXM(), "张三");
    EXPECT_EQ(Bonus(*row)->GetZZHM(), "11010519680918807X");
    EXPECT_EQ(Bonus(*row)->GetGH(), "007");
    EXPECT_EQ(Bonus(*row)->GetZZLX(), "201");
    EXPECT_EQ(row->GetZZLX(), "201");
    row->SetValueByName("QTNJ", "120.5");
    row->SetValueByName("QT", "30");
    row->SetBZ("备注");
    EXPECT_EQ(wage->GetAnnuity(), Yuan("120.5"));
    EXPECT_EQ(wage->GetQT(), Yuan("30"));
    EXPECT_EQ(wage->GetBZ(), "备注");
    EXPECT_EQ(row->GetQTNJ(), Yuan("120.5"));
}

// January 2020 (standard 5000); the bonus is taxed by bonus / 12: 3 % up to 36000, 10 % less 210 above.
TEST_F(TSSCHItemTest, PlansABonusJustAboveABracketEdgeDownToTheEdge) {
    rtl::IPtr<ISSCHItem> row = Row("张三", "11010519680918807X", "10000", "36001");
    ASSERT_EQ(row->DoSSCH(), 0);
    rtl::IPtr<host::IErrorInfo> errors;
    row->GetErrorInfo(errors);
    EXPECT_EQ(errors->GetCount(), 0) << errors->GetAllText();
    // Before: wage 5000 x 10 % - 210 = 290; bonus 36001 x 10 % - 210 = 3390.10; 3680.10 in all.
    // Net pay 9710 + 32610.90 = 42320.90.
    EXPECT_EQ(row->GetYFXCHJ(), Yuan("46001"));
    EXPECT_EQ(row->GetCHQSJYNSE(), Yuan("3680.10"));
    EXPECT_EQ(row->GetCHQCFXC(), Yuan("42320.90"));
    // After: one yuan moves to the salary: 5001 x 10 % - 210 = 290.10; 36000 x 3 % = 1080; 1370.10 in all.
    // Net pay 9710.90 + 34920 = 44630.90; saved 3680.10 - 1370.10 = 2310.
    EXPECT_EQ(row->GetCHHBYXZ(), Yuan("10001"));
    EXPECT_EQ(row->GetCHHQNYCXJJ(), Yuan("36000"));
    EXPECT_EQ(row->GetCHHSJYNSE(), Yuan("1370.10"));
    EXPECT_EQ(row->GetCHHSFXC(), Yuan("44630.90"));
    EXPECT_EQ(row->GetJYGS(), Yuan("2310"));
    // The items hold the planned split, for the hand-over.
    EXPECT_EQ(WageSRE(*row), Yuan("10001"));
    EXPECT_EQ(Bonus(*row)->GetSRE(), Yuan("36000"));
    EXPECT_EQ(Bonus(*row)->GetMonthWage(), Yuan("10001"));
}

TEST_F(TSSCHItemTest, ARowWithNothingToGainIsUnchanged) {
    const struct {
        const char* Wage;
        const char* Bonus;
        const char* Tax;
        const char* NetPay;
    } cases[] = {
        // 290 + 36000 x 3 % = 1370; net pay 9710 + 34920 = 44630.
        {"10000", "36000", "1370", "44630"},
        {"0", "0", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bonus);
        rtl::IPtr<ISSCHItem> row = Row("李四", "110108199802047103", c.Wage, c.Bonus);
        ASSERT_EQ(row->DoSSCH(), 0);
        EXPECT_EQ(row->GetCHHBYXZ(), Yuan(c.Wage));
        EXPECT_EQ(row->GetCHHQNYCXJJ(), Yuan(c.Bonus));
        EXPECT_EQ(row->GetCHQSJYNSE(), Yuan(c.Tax));
        EXPECT_EQ(row->GetCHHSJYNSE(), Yuan(c.Tax));
        EXPECT_EQ(row->GetCHQCFXC(), Yuan(c.NetPay));
        EXPECT_EQ(row->GetCHHSFXC(), Yuan(c.NetPay));
        EXPECT_EQ(row->GetJYGS(), rtl::Currency());
    }
}

TEST_F(TSSCHItemTest, WithoutThePlanningServiceThePassFailsAndLeavesTheRowAsItWas) {
    rtl::IPtr<ISSCHItem> row = Row("张三", "11010519680918807X", "10000", "36001");
    {
        zovtest::TBrokenServiceClass<host::ITaxPlanService, host::TTaxPlanService> broken;
        EXPECT_EQ(row->DoSSCH(), -1);
    }
    rtl::IPtr<host::IErrorInfo> errors;
    row->GetErrorInfo(errors);
    EXPECT_EQ(errors->GetLevel(), host::ERROR_LEVEL_EXCEPTION);
    EXPECT_EQ(errors->GetText(), "[TSSCHItem.DoSSCH]创建税收筹划接口失败！");
    // Nothing of the pass stays: neither the pre-planning figures nor the items' amounts.
    EXPECT_EQ(row->GetCHQSJYNSE(), rtl::Currency());
    EXPECT_EQ(row->GetYFXCHJ(), rtl::Currency());
    EXPECT_EQ(WageSRE(*row), rtl::Currency());
    EXPECT_EQ(Bonus(*row)->GetSRE(), rtl::Currency());
    EXPECT_EQ(Bonus(*row)->GetTax(), rtl::Currency());
    EXPECT_EQ(Bonus(*row)->GetMonthWage(), rtl::Currency());
}

TEST_F(TSSCHItemTest, ARowPlannedBeforeKeepsItsLastPlanWhenAPassFails) {
    rtl::IPtr<ISSCHItem> row = Row("李四", "110108199802047103", "10000", "36001");
    ASSERT_EQ(row->DoSSCH(), 0);
    row->SetCHQQNYCXJJ(Yuan("50000"));
    // Without an installation the host has no pay period; the pass fails after both items were recalculated.
    host::SetCurrentPeriodSource([] { return std::string("201812"); });
    host::CloseInstallation();
    EXPECT_EQ(row->DoSSCH(), -1);
    rtl::IPtr<host::IErrorInfo> errors;
    row->GetErrorInfo(errors);
    EXPECT_THAT(errors->GetText(), testing::StartsWith("[TSSCHItem.DoSSCH]"));
    EXPECT_EQ(row->GetCHQSJYNSE(), Yuan("3680.10"));
    EXPECT_EQ(row->GetJYGS(), Yuan("2310"));
    EXPECT_EQ(WageSRE(*row), Yuan("10001"));
    EXPECT_EQ(Bonus(*row)->GetSRE(), Yuan("36000"));
    EXPECT_EQ(Bonus(*row)->GetTax(), Yuan("1080"));
    EXPECT_EQ(Bonus(*row)->GetMonthWage(), Yuan("10001"));
}

TEST_F(TSSCHItemTest, LinkTaxpayerLinksBothItemsToTheRegisteredTaxpayer) {
    zovtest::RegisterTaxpayer("赵六", "11010519491231002X", 0);
    const struct {
        const char* Id;
        bool Linked;
    } cases[] = {{"11010519491231002X", true}, {"110105198512104460", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        rtl::IPtr<ISSCHItem> row = Row("赵六", c.Id, "0", "0");
        row->LinkTaxpayer();
        rtl::IPtr<host::ITaxItemZCGZXJ> wage;
        row->GetWageItem(wage);
        rtl::IPtr<host::INsrItem> wageNsr, bonusNsr;
        wage->GetNsr(wageNsr);
        Bonus(*row)->GetNsr(bonusNsr);
        EXPECT_EQ(static_cast<bool>(wageNsr), c.Linked);
        EXPECT_EQ(static_cast<bool>(bonusNsr), c.Linked);
    }
}

class TSSCHItemsTest : public TSSCHItemTest {
protected:
    rtl::IPtr<ISSCHItems> List = rtl::MakeIntf<TSSCHItems>();
    rtl::IPtr<ISSCHItem> Summary() {
        rtl::IPtr<ISSCHItem> row;
        List->GetItem(0, row);
        return row;
    }
};

TEST_F(TSSCHItemsTest, FirstAddMakesTheSummaryRow) {
    rtl::IPtr<ISSCHItem> row = Row("张三", "11010519680918807X", "10000", "36001");
    ASSERT_EQ(row->DoSSCH(), 0);
    EXPECT_EQ(List->Add(row.get()), 1);
    ASSERT_EQ(List->GetCount(), 2);
    rtl::IPtr<ISSCHItem> summary = Summary();
    EXPECT_EQ(summary->GetZZLX(), "");
    EXPECT_EQ(summary->GetZZHM(), "汇总信息：");
    EXPECT_EQ(summary->GetXM(), "人数：1");
    EXPECT_EQ(List->IndexOfZZ("", "汇总信息："), 0);
    EXPECT_EQ(List->IndexOfZZ("201", "11010519680918807X"), 1);
    EXPECT_EQ(List->IndexOfZZ("201", "11010519680918807x"), -1);
    EXPECT_EQ(List->IndexOf(row.get()), 1);
    EXPECT_EQ(List->IndexOf(Row("张三", "11010519680918807X", "0", "0").get()), -1);
    rtl::IPtr<ISSCHItem> none;
    List->GetItem(2, none);
    EXPECT_FALSE(none);
}

TEST_F(TSSCHItemsTest, SummaryFollowsAddsDeletesAndClears) {
    rtl::IPtr<ISSCHItem> a = Row("张三", "11010519680918807X", "10000", "36001");
    rtl::IPtr<ISSCHItem> b = Row("李四", "110108199802047103", "10000", "36000");
    ASSERT_EQ(a->DoSSCH(), 0);
    ASSERT_EQ(b->DoSSCH(), 0);
    List->Add(a.get());
    List->Add(b.get());
    rtl::IPtr<ISSCHItem> s = Summary();
    // a: 10000 / 36001, taxes 3680.10 -> 1370.10, net 42320.90 -> 44630.90, saved 2310.
    // b: 10000 / 36000, taxes 1370 -> 1370, net 44630 -> 44630, saved 0.
    EXPECT_EQ(s->GetXM(), "人数：2");
    EXPECT_EQ(s->GetCHQBYXZ(), Yuan("20000"));
    EXPECT_EQ(s->GetCHQQNYCXJJ(), Yuan("72001"));
    EXPECT_EQ(s->GetCHQCFXC(), Yuan("86950.90"));
    EXPECT_EQ(s->GetCHQSJYNSE(), Yuan("5050.10"));
    EXPECT_EQ(s->GetCHHBYXZ(), Yuan("20001"));
    EXPECT_EQ(s->GetCHHQNYCXJJ(), Yuan("72000"));
    EXPECT_EQ(s->GetCHHSFXC(), Yuan("89260.90"));
    EXPECT_EQ(s->GetCHHSJYNSE(), Yuan("2740.10"));
    EXPECT_EQ(s->GetJYGS(), Yuan("2310"));
    EXPECT_EQ(s->GetYFXCHJ(), rtl::Currency());

    List->Delete(1);
    EXPECT_EQ(s->GetXM(), "人数：1");
    EXPECT_EQ(s->GetCHQSJYNSE(), Yuan("1370"));
    EXPECT_EQ(s->GetJYGS(), rtl::Currency());

    // The same row loaded again is counted once per row in the list, never from stale sums.
    List->Clear();
    List->Add(b.get());
    EXPECT_NE(Summary().get(), s.get());
    EXPECT_EQ(Summary()->GetXM(), "人数：1");
    EXPECT_EQ(Summary()->GetCHQSJYNSE(), Yuan("1370"));
    EXPECT_EQ(Summary()->GetCHQBYXZ(), Yuan("10000"));
}

} // namespace
} // namespace zov
