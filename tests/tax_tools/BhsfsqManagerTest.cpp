/*
 * Runs the reverse tax calculation of three manager kinds (wages, annual bonus, labour) against
 * host items and checks columns, settings, results and error texts. In the calculation tests a row
 * is made by NewItem and put in the manager's list, its starting figure is written as field text,
 * and ExecuteClacAll or CalcRow works back to the gross income; the tests then read the results
 * from the row and the failures from GetErrorInfo. The mode set with SetCalcMode decides which
 * figure is the start, so it must be set before a calculation or before InitTreeColumns. The row
 * checks work on single items that need not be in the list.
 */
#include "tax_tools/f_BhsfsqManager.h"

#include "tests/tax_tools/TaxToolsTesting.h"

#include "frame/f_ServiceAccess.h"
#include "host/taxitems/TaxItem.h"
#include "host/taxitems/TaxItemManager.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/hostapi/TaxNsr.h"

#include <gmock/gmock.h>

#include <vector>

namespace zov {
namespace {

using zovtest::Yuan;

// Tests mostly write and read figures as field text through the item manager, so the expected
// values are formatted strings such as "10000.00" or "10%", while the input may be shorter, such
// as "9710".
class TBhsfsqMgrTest : public zovtest::TaxToolsHost {
protected:
    // A row of the kind with the given name and a valid resident ID number, added to the manager's list.
    rtl::IPtr<host::ITaxItem> AddRow(TBhsfsqMgr& mgr, const std::string& name = "张三",
                                     const std::string& id = "11010519680918807X") {
        rtl::IPtr<host::ITaxItem> item;
        mgr.NewItem(item);
        item->SetXM(name);
        item->SetZZHM(id);
        // NewItem creates the row but does not list it. Without this call ExecuteClacAll would
        // find an empty list and the figures would stay as they were typed.
        mgr.GetItems()->AddTaxItem(item.get());
        return item;
    }
    static std::string Text(TBhsfsqMgr& mgr, host::ITaxItem* item, const char* code) {
        return mgr.GetItemManager()->GetFieldText(item, code);
    }
};

// Columns as the grid must show them: field code, caption, width, edit kind, shown.
struct ColumnRow {
    const char* Code;
    const char* Caption;
    int32_t Width;
    const char* EditKind;
    bool Visible;
};

// The columns that precede those of each kind. They take indexes 0 to 4, so a kind's own columns
// start at index 5, which is what the fixed indexes in the settings and mode tests count on.
const ColumnRow Head[] = {
    {"", "", 25, "-1", true},
    {"ZZLX", "证照类型", 80, "-1", true},
    {"ZZHM", "证照号码", 130, "1", true},
    {"XM", "员工姓名", 70, "1", true},
    {"SRE_CJ", "收入额-采集项", 80, "2", false},
};

// Compares the whole list in order: Head first, then the columns of the kind. It returns void
// because ASSERT_EQ leaves the function with a plain return; that ends this helper but not the
// calling test.
void ExpectColumns(host::IColumnInfos& columns, const std::vector<ColumnRow>& own) {
    std::vector<ColumnRow> all(std::begin(Head), std::end(Head));
    all.insert(all.end(), own.begin(), own.end());
    // A wrong count stops here, before the loop could ask for an index that one of the two lists
    // does not have.
    ASSERT_EQ(columns.GetCount(), static_cast<int32_t>(all.size()));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        rtl::IPtr<host::IColumnInfo> c = columns.GetItem(static_cast<int32_t>(i));
        EXPECT_EQ(c->GetFieldCode(), all[i].Code);
        EXPECT_EQ(c->GetCaption(), all[i].Caption);
        EXPECT_EQ(c->GetWidth(), all[i].Width);
        EXPECT_EQ(c->GetAttributes(), all[i].EditKind);
        EXPECT_EQ(c->IsVisible(), all[i].Visible);
        // The column at index 0 is the one that must be fixed; all later ones must not be.
        EXPECT_EQ(c->IsFixed(), i == 0);
    }
}

// The columns straight after construction: SRE_BHS and SRE_SF are both shown and YNSE is editable,
// although the manager starts in the mode that calculates from the income after tax. The mode
// reaches the columns later, through SetCalcMode and InitTreeColumns.
TEST_F(TBhsfsqMgrTest, WageColumns) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    ExpectColumns(*mgr->GetColumns(), {
                                          {"SRE_BHS", "不含税收入", 80, "2", true},
                                          {"SRE_SF", "实发工资", 80, "2", true},
                                          {"YNSE", "应纳税额", 80, "2", true},
                                          {"QTNJ", "年金", 110, "2", true},
                                          {"YLBX", "养老保险", 70, "2", true},
                                          {"YLOBX", "医疗保险", 70, "2", true},
                                          {"SYBX", "失业保险", 70, "2", true},
                                          {"ZFGJJ", "住房公积金", 80, "2", true},
                                          {"QTQTFY", "其他扣除", 100, "2", true},
                                          {"BZ", "备注", 120, "1", true},
                                          {"MSSD", "免税所得", 80, "2", true},
                                          {"SRE", "应发工资", 70, "-1", true},
                                          {"YNSSDE", "应纳税所得额", 90, "-1", true},
                                          {"SL", "税率", 60, "-1", true},
                                      });
}

// Here the income after tax is the one own column with edit kind "2". The tax has "-1" from the
// start, unlike in the wage columns, where it can itself be the starting figure.
TEST_F(TBhsfsqMgrTest, BonusColumns) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_QNYCXJJ>();
    ExpectColumns(*mgr->GetColumns(), {
                                          {"SRE_BHS", "不含税全年一次性奖金", 145, "2", true},
                                          {"GZXJDYFYKCBZCE", "当月工资薪金低于费用扣除标准的差额", 235, "-1", true},
                                          {"SRE", "含税全年一次性奖金", 140, "-1", true},
                                          {"YNSSDE", "应纳税所得额", 90, "-1", true},
                                          {"YNSE", "应纳税额", 90, "-1", true},
                                          {"SL", "税率", 70, "-1", true},
                                      });
}

// Two own columns take input here: the income after tax and the deductible fees, which enter the
// calculation as a second given amount.
TEST_F(TBhsfsqMgrTest, LabourColumns) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_LWBC>();
    ExpectColumns(*mgr->GetColumns(), {
                                          {"SRE_BHS", "不含税劳务报酬", 110, "2", true},
                                          {"YXKCSF", "允许扣除的税费", 110, "2", true},
                                          {"FYKCBZ", "费用扣除标准", 90, "-1", true},
                                          {"SRE", "应发劳务报酬", 90, "-1", true},
                                          {"YNSSDE", "应纳税所得额", 90, "-1", true},
                                          {"YNSE", "应纳税额", 70, "-1", true},
                                          {"SL", "税率", 60, "-1", true},
                                      });
}

// The settings the module reads back only in the host's factory: storage code, data kind, default and lengths.
TEST_F(TBhsfsqMgrTest, FactorySettingsOfTheHead) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    // Index counts through the full list, head included: 5 is SRE_BHS, 6 is SRE_SF, 14 is BZ and
    // 18 is SL. The storage code need not equal the field code: columns 4 and 5 have it empty
    // although their field codes are SRE_CJ and SRE_BHS.
    struct Case {
        int32_t Index;
        const char* Storage;
        int32_t DataKind;
        int32_t ValueKind;
        const char* Default;
        int32_t MaxLength;
    } cases[] = {
        {0, "", 0, 0, "-1", 4},        {1, "ZZLX", 1, 0, "10", 4}, {2, "ZZHM", 0, 0, "10", 32},
        {3, "XM", 0, 0, "10", 40},     {4, "", 3, 3, "10", 40},    {5, "", 3, 3, "10", 40},
        {6, "SRE_SF", 3, 3, "10", 40}, {14, "BZ", 0, 0, "10", 40}, {18, "SL", 0, 0, "10", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        host::TColumnSettings s = mgr->GetColumns()->GetItem(c.Index)->GetSettings();
        EXPECT_EQ(s.StorageFieldCode, c.Storage);
        EXPECT_EQ(s.DataKind, c.DataKind);
        EXPECT_EQ(s.ValueKind, c.ValueKind);
        EXPECT_EQ(s.Default, c.Default);
        EXPECT_EQ(s.MaxLength, c.MaxLength);
        // These two flags are the same for all the sampled columns, so they are not part of the
        // table.
        EXPECT_EQ(s.FlagAfterMaxLength, 0);
        EXPECT_EQ(s.FlagAfterWidth, 1);
    }
}

TEST_F(TBhsfsqMgrTest, StartsInTheDefaultModeWithTheKindsLayouts) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_LWBC>();
    EXPECT_EQ(mgr->GetCalcMode(), host::TAX_CALC_FROM_AFTER_TAX);
    EXPECT_EQ(mgr->GetItemManager()->GetItemCode(), "0401");
    // "#9" is compared as two literal characters after each caption, not as a tab character.
    EXPECT_EQ(mgr->GetImportHeader(), "员工姓名#9身份证号码#9不含税劳务报酬#9允许扣除的税费#9");
    // Five fields stand against four captions in the header: SRE_CJ comes last and has no caption
    // there. A change to either list has to keep the first four in the same order.
    EXPECT_THAT(mgr->GetImportFields(), testing::ElementsAre("XM", "ZZHM", "SRE_BHS", "YXKCSF", "SRE_CJ"));
    EXPECT_THAT(mgr->GetExportTemplate(), testing::EndsWith("反算器_导出模板_劳务报酬.xls"));
    EXPECT_EQ(mgr->GetExportFields().size(), 9u);
    rtl::IPtr<host::ITaxItem> item;
    mgr->NewItem(item);
    EXPECT_EQ(item->GetItemCode(), "0401");
    // The new row already carries the document type that the row check accepts, so a caller has to
    // fill in just the name and the number to pass the common check.
    EXPECT_EQ(item->GetZZLX(), "201");
    // Creating a row must not list it; the caller decides whether it is added.
    EXPECT_EQ(mgr->GetItems()->GetCount(), 0);
}

TEST_F(TBhsfsqMgrTest, ConstructionFailsWithoutTheHostsItemManagers) {
    // Must be in place before Create, because the failure is expected during construction: Create
    // has to throw and not return a manager without its item managers.
    zovtest::TBrokenServiceClass<host::IReportManagerService, host::TReportManagerService> broken;
    EXPECT_THROW(TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>(), rtl::Exception);
}

TEST_F(TBhsfsqMgrTest, ModeDecidesWhichStartingFigureIsShownAndWhetherTheTaxIsEditable) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    // All cases share one manager, so each also tests the change from the mode before it. The
    // fourth returns to the tax-due mode to prove that the edit kind goes back from "-1" to "2",
    // and it gives the unknown mode 99 a known layout to leave alone.
    struct Case {
        int32_t Mode;
        bool AfterTaxShown, NetPayShown;
        const char* TaxEditKind;
    } cases[] = {
        {host::TAX_CALC_FROM_TAX_DUE, false, false, "2"},
        {host::TAX_CALC_FROM_AFTER_TAX, true, false, "-1"},
        {host::TAX_CALC_FROM_NET_PAY, false, true, "-1"},
        {host::TAX_CALC_FROM_TAX_DUE, false, false, "2"},
        {99, false, false, "2"}, // an unknown mode leaves the columns as they were
        {host::TAX_CALC_FROM_AFTER_TAX, true, false, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        vt::TVirtualStringTree tree(nullptr);
        // An old column is planted in each new tree. The count of 19 below (5 head columns and 14
        // of the wage kind) shows that InitTreeColumns removes it; adding to what is there would
        // give 20.
        tree.Header()->Columns()->Add()->SetText("old");
        mgr->SetCalcMode(c.Mode);
        mgr->InitTreeColumns(tree);
        const vt::TVirtualTreeColumns& columns = *tree.Header()->Columns();
        ASSERT_EQ(columns.Count(), 19);
        EXPECT_EQ(columns[5]->Text(), "不含税收入");
        EXPECT_EQ(columns[5]->Width(), 80);
        EXPECT_EQ(columns[5]->Visible(), c.AfterTaxShown);
        EXPECT_EQ(columns[6]->Visible(), c.NetPayShown);
        EXPECT_TRUE(columns[7]->Visible());
        // The edit kind is read from the manager's own column list, whereas caption, width,
        // visibility and the fixed option are checked on the tree.
        EXPECT_EQ(mgr->GetColumns()->GetItem(7)->GetAttributes(), c.TaxEditKind);
        EXPECT_TRUE(columns[0]->Options().Contains(vt::coFixed));
        EXPECT_FALSE(columns[1]->Options().Contains(vt::coFixed));
        EXPECT_FALSE(columns[4]->Visible());
    }
}

// A host wage item that records the calls the manager makes on it.
class TRecordingItem : public host::TTaxItemZCGZXJ {
public:
    // Calls in the order they were recorded. Methods without an override here, such as
    // SetTaxPayable, leave no trace in it.
    std::vector<std::string> Calls;
    // The base call is an argument, so it runs before Log adds the name: getters and Calculate are
    // recorded after the base has returned, setters before the base runs. An overridden method
    // called from inside the base's Calculate would therefore appear ahead of "Calculate".
    rtl::Currency GetAfterTaxIncome() override { return Log("GetAfterTaxIncome", TTaxItem::GetAfterTaxIncome()); }
    void SetAfterTaxIncome(rtl::Currency v) override {
        Calls.push_back("SetAfterTaxIncome");
        TTaxItem::SetAfterTaxIncome(v);
    }
    int32_t GetCalcMode() override { return Log("GetCalcMode", TTaxItem::GetCalcMode()); }
    void SetCalcMode(int32_t v) override {
        Calls.push_back("SetCalcMode(" + std::to_string(v) + ")");
        TTaxItem::SetCalcMode(v);
    }
    rtl::Currency GetSRE() override { return Log("GetSRE", TTaxItem::GetSRE()); }
    void SetSRE(rtl::Currency v) override {
        Calls.push_back("SetSRE");
        TTaxItem::SetSRE(v);
    }
    rtl::Currency GetNetPay() override { return Log("GetNetPay", TTaxItem::GetNetPay()); }
    int32_t Calculate(int32_t flags) override { return Log("Calculate", TTaxItem::Calculate(flags)); }

private:
    // Hands the value through unchanged, so that an override can record and return in one
    // expression for both Currency and int32_t results.
    template <class T>
    T Log(const char* name, T value) {
        Calls.push_back(name);
        return value;
    }
};

// The item carries the mode and the starting figure during a calculation. The manager reads the
// income after tax, sets the mode, reads it back, puts the starting figure into SRE where the mode
// needs that, and calculates. It then sets mode 0 again, and only after that reads SRE and writes
// it back. When calculating from the income after tax, the figure read first is also restored, so
// the user's input survives.
TEST_F(TBhsfsqMgrTest, CalcItemCallsTheHostInItsOrder) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    using V = std::vector<std::string>;
    struct Case {
        int32_t Mode;
        V Calls;
    } cases[] = {
        {host::TAX_CALC_FROM_AFTER_TAX,
         {"GetAfterTaxIncome", "SetCalcMode(1)", "GetCalcMode", "GetAfterTaxIncome", "SetSRE", "Calculate",
          "SetAfterTaxIncome", "SetCalcMode(0)", "GetSRE", "SetSRE"}},
        // The income after tax is a result here: the figure read first is not written back over it.
        {host::TAX_CALC_FROM_NET_PAY,
         {"GetAfterTaxIncome", "SetCalcMode(2)", "GetCalcMode", "GetNetPay", "SetSRE", "Calculate", "SetCalcMode(0)",
          "GetSRE", "SetSRE"}},
        // The tax payable is already in the item; SRE is not touched before the calculation.
        {host::TAX_CALC_FROM_TAX_DUE,
         {"GetAfterTaxIncome", "SetCalcMode(3)", "GetCalcMode", "Calculate", "SetCalcMode(0)", "GetSRE", "SetSRE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        auto item = rtl::MakeIntf<TRecordingItem>();
        // Gives the tax-due mode a tax that some wage reaches. The other two modes start from the
        // item's untouched after-tax and net-pay figures.
        item->SetTaxPayable(Yuan("290"));
        // Drops whatever was recorded during the setup, since the comparison below is exact and
        // covers the whole list.
        item->Calls.clear();
        mgr->SetCalcMode(c.Mode);
        EXPECT_TRUE(mgr->CalcItem(item.get()));
        EXPECT_EQ(item->Calls, c.Calls);
    }
}

// One row of input and expected field texts, shared by the wage and bonus tests. Start is written
// to StartField; the fields from SRE onwards are what must be read back after the run.
struct ReverseCase {
    int32_t Mode;
    const char* StartField; // the field the user fills
    const char* Start;
    const char* SRE;
    const char* YNSSDE;
    const char* SL;
    const char* YNSE;
    const char* AfterTax;
};

// Normal wages, January 2020: standard 5000, 3 % up to 3000, 10 % less 210 up to 12000.
TEST_F(TBhsfsqMgrTest, WagesFromEachStartingFigure) {
    // The wage tax has no jump between these two brackets: at 3000 taxable both 3000 x 3 % and
    // 3000 x 10 % - 210 give 90. An income after tax in this range therefore leads back to one
    // gross wage, unlike with the bonus.
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    const ReverseCase cases[] = {
        // 10000 - 5000 = 5000 taxable; 5000 x 10 % - 210 = 290; 10000 - 290 = 9710.
        {host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "9710", "10000.00", "5000.00", "10%", "290.00", "9710.00"},
        // 7000 - 5000 = 2000; 2000 x 3 % = 60; 7000 - 60 = 6940.
        {host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "6940", "7000.00", "2000.00", "3%", "60.00", "6940.00"},
        // Below the standard nothing is taxed.
        {host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "4000", "4000.00", "0.00", "3%", "0.00", "4000.00"},
        {host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "0", "0.00", "0.00", "3%", "0.00", "0.00"},
        // Pension 800 and housing fund 1000: 12000 - 1800 - 5000 = 5200; 520 - 210 = 310;
        // net pay 12000 - 1800 - 310 = 9890; after tax 12000 - 310 = 11690.
        {host::TAX_CALC_FROM_NET_PAY, "SRE_SF", "9890", "12000.00", "5200.00", "10%", "310.00", "11690.00"},
        // The smallest gross whose tax rounds to 290.00: 4999.95 x 10 % - 210 = 289.995, half up 290.00
        // (9999.94 gives 289.994, i.e. 289.99); after tax 9999.95 - 290 = 9709.95.
        {host::TAX_CALC_FROM_TAX_DUE, "YNSE", "290", "9999.95", "4999.95", "10%", "290.00", "9709.95"},
    };
    for (const ReverseCase& c : cases) {
        SCOPED_TRACE(std::string(c.StartField) + " " + c.Start);
        // Leaves the new row as the only one in the list, so the error count and the figures below
        // belong to this case alone.
        mgr->GetItems()->Clear();
        rtl::IPtr<host::ITaxItem> item = AddRow(*mgr);
        if (c.Mode == host::TAX_CALC_FROM_NET_PAY) {
            // The deductions set net pay apart from income after tax (9890 against 11690), so
            // taking one for the other would be noticed. Without them both figures would be the
            // same.
            mgr->GetItemManager()->SetFieldText(item.get(), "YLBX", "800");
            mgr->GetItemManager()->SetFieldText(item.get(), "ZFGJJ", "1000");
            // A stale income after tax of an earlier run must give way to the new result.
            mgr->GetItemManager()->SetFieldText(item.get(), "SRE_BHS", "1");
        }
        mgr->GetItemManager()->SetFieldText(item.get(), c.StartField, c.Start);
        mgr->SetCalcMode(c.Mode);
        mgr->ExecuteClacAll();
        EXPECT_EQ(mgr->GetErrorInfo()->GetCount(), 0) << mgr->GetErrorInfo()->GetAllText();
        EXPECT_EQ(Text(*mgr, item.get(), "SRE"), c.SRE);
        EXPECT_EQ(Text(*mgr, item.get(), "YNSSDE"), c.YNSSDE);
        // The rate is text with its percent sign. With nothing taxable it is still the lowest
        // rate, "3%", and not empty.
        EXPECT_EQ(Text(*mgr, item.get(), "SL"), c.SL);
        EXPECT_EQ(Text(*mgr, item.get(), "YNSE"), c.YNSE);
        EXPECT_EQ(Text(*mgr, item.get(), "SRE_BHS"), c.AfterTax);
        // The calculation mode must not stay on the row: whatever mode the manager is in, the item
        // ends in the forward mode.
        EXPECT_EQ(item->GetCalcMode(), host::TAX_CALC_FORWARD);
    }
}

// The annual bonus, January 2020, with no shortfall of the month wage: the rate is looked up by bonus / 12.
TEST_F(TBhsfsqMgrTest, BonusFromItsAmountAfterTax) {
    // The rate applies to the whole bonus, so the tax jumps at a bracket limit: 36000 is taxed
    // 1080, but 36000.01 x 10 % - 210 gives 3390.00 and leaves only 32610.01. Some amounts after
    // tax thus belong to two bonuses, and the calculation has to choose the smaller one.
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_QNYCXJJ>();
    const ReverseCase cases[] = {
        // 36000 / 12 = 3000, 3 %: 1080; 36000 - 1080 = 34920. (38566.67 in the 10 % bracket gives the same
        // figure after tax; the smaller bonus is the one found.)
        {host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "34920", "36000.00", "36000.00", "3%", "1080.00", "34920.00"},
        // 60000 / 12 = 5000, 10 % less 210: 6000 - 210 = 5790; 60000 - 5790 = 54210.
        {host::TAX_CALC_FROM_AFTER_TAX, "SRE_BHS", "54210", "60000.00", "60000.00", "10%", "5790.00", "54210.00"},
    };
    // The manager stays in its default mode, from the income after tax, so each row of this table
    // has to start from SRE_BHS.
    for (const ReverseCase& c : cases) {
        SCOPED_TRACE(c.Start);
        mgr->GetItems()->Clear();
        rtl::IPtr<host::ITaxItem> item = AddRow(*mgr);
        mgr->GetItemManager()->SetFieldText(item.get(), c.StartField, c.Start);
        mgr->ExecuteClacAll();
        EXPECT_EQ(mgr->GetErrorInfo()->GetCount(), 0) << mgr->GetErrorInfo()->GetAllText();
        EXPECT_EQ(Text(*mgr, item.get(), "SRE"), c.SRE);
        EXPECT_EQ(Text(*mgr, item.get(), "YNSSDE"), c.YNSSDE);
        EXPECT_EQ(Text(*mgr, item.get(), "SL"), c.SL);
        EXPECT_EQ(Text(*mgr, item.get(), "YNSE"), c.YNSE);
        EXPECT_EQ(Text(*mgr, item.get(), "SRE_BHS"), c.AfterTax);
    }
}

// Labour: 800 off up to 4000, else 20 % off; 20 % up to 20000 taxable.
TEST_F(TBhsfsqMgrTest, LabourFromItsAmountAfterTax) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_LWBC>();
    // The fees come off before the standard deduction is worked out: with 10500 and fees of 500
    // the standard is 20 % of 10000, which is 2000, not 20 % of 10500. They do not reduce the
    // income after tax, which is the gross less the tax: 10500 - 1600 = 8900.
    const struct {
        const char* AfterTax;
        const char* Fees;
        const char* SRE;
        const char* FYKCBZ;
        const char* YNSSDE;
        const char* YNSE;
    } cases[] = {
        // 4000 - 800 = 3200; x 20 % = 640; 4000 - 640 = 3360.
        {"3360", "0", "4000.00", "800.00", "3200.00", "640.00"},
        // 10000 x 80 % = 8000; x 20 % = 1600; 10000 - 1600 = 8400.
        {"8400", "0", "10000.00", "2000.00", "8000.00", "1600.00"},
        // Fees 500: 10500 - 500 = 10000; 8000 taxable; 1600; 10500 - 1600 = 8900.
        {"8900", "500", "10500.00", "2000.00", "8000.00", "1600.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.AfterTax);
        mgr->GetItems()->Clear();
        rtl::IPtr<host::ITaxItem> item = AddRow(*mgr);
        mgr->GetItemManager()->SetFieldText(item.get(), "SRE_BHS", c.AfterTax);
        mgr->GetItemManager()->SetFieldText(item.get(), "YXKCSF", c.Fees);
        mgr->ExecuteClacAll();
        EXPECT_EQ(mgr->GetErrorInfo()->GetCount(), 0) << mgr->GetErrorInfo()->GetAllText();
        EXPECT_EQ(Text(*mgr, item.get(), "SRE"), c.SRE);
        EXPECT_EQ(Text(*mgr, item.get(), "FYKCBZ"), c.FYKCBZ);
        EXPECT_EQ(Text(*mgr, item.get(), "YNSSDE"), c.YNSSDE);
        // One literal serves all rows because their taxable amounts, 3200 and 8000, stay within
        // the first bracket.
        EXPECT_EQ(Text(*mgr, item.get(), "SL"), "20%");
        EXPECT_EQ(Text(*mgr, item.get(), "YNSE"), c.YNSE);
    }
}

// Runs the same two rows twice. The first run succeeds for both, the second fails for one, and the
// row that fails must not go on showing the figures of the first.
TEST_F(TBhsfsqMgrTest, FailedRowsAreReportedAndKeepNoFiguresOfAnEarlierRun) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    rtl::IPtr<host::ITaxItem> good = AddRow(*mgr, "张三");
    rtl::IPtr<host::ITaxItem> bad = AddRow(*mgr, "李四", "110108199802047103");
    mgr->GetItemManager()->SetFieldText(good.get(), "SRE_BHS", "9710");
    mgr->GetItemManager()->SetFieldText(bad.get(), "SRE_BHS", "9710");
    mgr->ExecuteClacAll();
    // Proves that the row holds results before the failing run; otherwise the zeros checked later
    // could be figures that had never been set. ASSERT ends the test here, as the rest would prove
    // nothing.
    ASSERT_EQ(Text(*mgr, bad.get(), "SRE"), "10000.00");

    mgr->GetItemManager()->SetFieldText(bad.get(), "SRE_BHS", "-1");
    mgr->ExecuteClacAll();
    EXPECT_EQ(mgr->GetErrorInfo()->GetCount(), 1);
    // The message counts rows from 1, so the second row, index 1 in the list, is row 2. It also
    // carries the name and the reason, with the amount formatted to two decimals.
    EXPECT_EQ(mgr->GetErrorInfo()->GetText(),
              "第2行反算失败：[李四]计算失败，原因：不含税收入[-1.00]不能小于0，无法反算。");
    // SRE_SF is cleared too, because net pay is a result in this mode. The starting figure SRE_BHS
    // is kept, so the user can see and correct what was typed.
    for (const char* code : {"SRE", "YNSSDE", "YNSE", "SRE_SF"})
        EXPECT_EQ(Text(*mgr, bad.get(), code), "0.00") << code;
    EXPECT_EQ(Text(*mgr, bad.get(), "SRE_BHS"), "-1.00");
    // The failure of one row leaves the result of the other intact.
    EXPECT_EQ(Text(*mgr, good.get(), "SRE"), "10000.00");
}

TEST_F(TBhsfsqMgrTest, CalcRowReportsATaxThatNoWageReaches) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    rtl::IPtr<host::ITaxItem> item = AddRow(*mgr);
    mgr->SetCalcMode(host::TAX_CALC_FROM_TAX_DUE);
    // The tax is rounded to two decimals, as in 289.995 becoming 290.00 in the wage cases, so no
    // wage gives exactly 0.005.
    mgr->GetItemManager()->SetFieldText(item.get(), "YNSE", "0.005");
    // CalcRow takes an index from 0, while the message below names the same row as 1.
    EXPECT_FALSE(mgr->CalcRow(0));
    EXPECT_THAT(mgr->GetErrorInfo()->GetText(), testing::StartsWith("第1行反算失败：[张三]计算失败"));
    // The tax the user typed is the starting figure and stays.
    EXPECT_EQ(item->GetTaxPayable(), Yuan("0.005"));
    // This and the tax above are compared as amounts, not as field text: the text has two decimals
    // and could not show 0.005. A default Currency is zero, so no gross income is left behind by
    // the failed search.
    EXPECT_EQ(item->GetSRE(), rtl::Currency());
}

TEST_F(TBhsfsqMgrTest, EmptyListStartsAndFinishesTheProgressView) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    mgr->ExecuteClacAll();
    // The whole transcript is compared: the progress view is opened once and closed once even with
    // no rows, and no other message appears.
    EXPECT_EQ(host::UIScript().TranscriptText(), "Progress [进度] 正在计算...\nProgressEnd [进度]\n");
    EXPECT_EQ(mgr->GetErrorInfo()->GetCount(), 0);
}

TEST_F(TBhsfsqMgrTest, RowCheck) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    // Each refusal row breaks one rule and keeps the other fields valid, so its text can be tied
    // to that rule. A name or number of blanks counts as empty, yet a number with blanks around it
    // is not trimmed before the ID check and is refused there.
    const struct {
        const char* Name;
        const char* Id;
        const char* Type;
        bool Ok;
        const char* Text;
    } cases[] = {
        {"张三", "11010519680918807X", "201", true, ""},
        {"   ", "11010519680918807X", "201", false, "姓名不能为空！"},
        {"张三", "   ", "201", false, "证照号码不能为空！"},
        // The number goes to the ID check as typed, blanks and all.
        {"张三", " 11010519680918807X ", "201", false, "身份证号码不正确，请检查！"},
        {"张三", "1101051968091880", "201", false, "身份证号码不正确，请检查！"},
        // Only the check digit wrong: the host answers 1, which is not a refusal.
        {"张三", "110105196809188071", "201", true, ""},
        {"张三", "11010519680918807X", "999", false, "证照类型不正确！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + "|" + c.Id + "|" + c.Type);
        rtl::IPtr<host::ITaxItem> item;
        mgr->NewItem(item);
        item->SetXM(c.Name);
        item->SetZZHM(c.Id);
        item->SetZZLX(c.Type);
        // The text is preset to show that the check overwrites it, with an empty string when the
        // row is accepted.
        std::string text = "stale";
        EXPECT_EQ(mgr->CheckItemForVerify(item.get(), text), c.Ok);
        EXPECT_EQ(text, c.Text);
        // For wages the import check must reach the same decision as the check before a
        // calculation.
        EXPECT_EQ(mgr->CheckItemForImport(item.get(), text), c.Ok);
    }
}

TEST_F(TBhsfsqMgrTest, BonusRowNeedsARegisteredTaxpayer) {
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_QNYCXJJ>();
    rtl::IPtr<host::ITaxItem> item;
    mgr->NewItem(item);
    item->SetXM("王五");
    item->SetZZHM("11010519680918807X");
    // The name, the number and the type set by NewItem would pass the common check. The refusal
    // therefore comes from the bonus rule, as this test registers no taxpayer.
    std::string text;
    EXPECT_FALSE(mgr->CheckItemForVerify(item.get(), text));
    EXPECT_EQ(text, "纳税人[王五]，在系统中没有基础信息，不能反算全年一次性奖金。");
    EXPECT_FALSE(mgr->CheckItemForImport(item.get(), text));
    EXPECT_EQ(text, "纳税人[王五]，在系统中没有基础信息，不能反算全年一次性奖金。");
    // The common check comes first.
    item->SetXM("");
    // The row now breaks two rules, and the text must name the empty name: the taxpayer is not
    // reported until the common check has passed.
    EXPECT_FALSE(mgr->CheckItemForVerify(item.get(), text));
    EXPECT_EQ(text, "姓名不能为空！");
}

using TBonusTaxpayerTest = TBhsfsqMgrTest;

// The alias gives this test a suite name of its own over the same fixture, so a filter on
// TBhsfsqMgrTest does not select it.
TEST_F(TBonusTaxpayerTest, RegisteredTaxpayerIsLinkedAndHostsRefusalIsTheText) {
    zovtest::RegisterTaxpayer("赵六", "11010519491231002X", 0);
    // The last argument is the taxpayer's state: the one with 0 is accepted, the one with 1 is
    // refused with the host's text.
    zovtest::RegisterTaxpayer("钱七", "110105198512104460", 1);
    auto mgr = TBhsfsqMgr::Create<TBhsfsqMgr_QNYCXJJ>();
    const struct {
        const char* Name;
        const char* Id;
        bool Ok;
        const char* Text;
    } cases[] = {
        {"赵六", "11010519491231002X", true, ""},
        {"钱七", "110105198512104460", false, "纳税人[钱七]的状态不是正常，不能填报收入信息。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each check gets a new item, so the link tested below must have been made by that very
        // check and cannot be left over from the other one.
        for (bool import : {false, true}) {
            rtl::IPtr<host::ITaxItem> item;
            mgr->NewItem(item);
            item->SetXM(c.Name);
            item->SetZZHM(c.Id);
            std::string text;
            EXPECT_EQ(import ? mgr->CheckItemForImport(item.get(), text) : mgr->CheckItemForVerify(item.get(), text),
                      c.Ok);
            EXPECT_EQ(text, c.Text);
            // The link stays on the item either way.
            rtl::IPtr<host::INsrItem> nsr;
            // The link is expected for the refused taxpayer as well, so a failed check still
            // changes the item, and a caller must not take a linked taxpayer as a sign that the
            // row was accepted.
            item->GetNsr(nsr);
            EXPECT_TRUE(nsr);
        }
    }
}

} // namespace
} // namespace zov
