#include "host/taxitems/ReportFillModeManager.h"
#include "platform/hostapi/ReportFillMode.h"
#include "tests/host_taxitems/TaxItemsTesting.h"

#include <filesystem>

namespace {

using taxitemstest::M;
using taxitemstest::T;
using TaxItemManager = taxitemstest::TaxItems;

TEST_F(TaxItemManager, TheHubHandsOutOneManagerPerIncome) {
    EXPECT_EQ(Wages->GetItemCode(), "0101");
    EXPECT_EQ(Bonus->GetItemCode(), "0103");
    EXPECT_EQ(Labour->GetItemCode(), "0401");
    rtl::IPtr<host::ITaxItemManager> a, b, c;
    Service->GetReportManagerA(a);
    Service->GetReportManagerB(b);
    Service->GetReportManagerC(c);
    EXPECT_EQ(a, Wages);
    EXPECT_EQ(b, Bonus);
    EXPECT_EQ(c, Labour);
    rtl::IPtr<host::IReportManagerList> list;
    Service->GetReportManagerList(list);
    ASSERT_EQ(list->GetCount(), 3);
    rtl::IPtr<host::ITaxItemManager> m;
    list->GetManager(2, m);
    EXPECT_EQ(m, Labour);
    list->GetManager(3, m);
    EXPECT_FALSE(m);

    rtl::IPtr<host::ITaxItem> item;
    EXPECT_THROW(Wages->NewItem(item, "0103"), rtl::EConvertError);
    Bonus->NewItem(item, "0103");
    EXPECT_EQ(item->GetItemCode(), "0103");
    EXPECT_EQ(item->GetPeriod(), "201812");
    EXPECT_TRUE(rtl::Supports<host::ITaxItemQNYCXJJ>(item.get()));
    EXPECT_FALSE(rtl::Supports<host::ITaxItemZCGZXJ>(item.get()));
}

TEST_F(TaxItemManager, ItemListsHaveTheirOwnIdentityAndAnswerIItemsToo) {
    EXPECT_NE(host::ITaxItems::IID, host::IItems::IID);
    rtl::IPtr<host::ITaxItems> list;
    Wages->NewItems(list);
    EXPECT_TRUE(rtl::Supports<host::IItems>(list.get()));
    rtl::IPtr<host::ITaxItem> first = NewItem(Wages.get()), second = NewItem(Wages.get(), "李四", "2");
    EXPECT_EQ(list->AddTaxItem(first.get()), 0);
    EXPECT_EQ(list->AddTaxItem(second.get()), 1);
    // The same object found through another of its interfaces.
    EXPECT_EQ(list->IndexOf(rtl::As<host::ITaxItemZCGZXJ>(second).get()), 1);
    EXPECT_EQ(list->RemoveTaxItem(first.get()), 0);
    EXPECT_EQ(list->IndexOf(first.get()), -1);
    EXPECT_EQ(list->RemoveTaxItem(first.get()), -1);
    rtl::IPtr<host::ITaxItem> got;
    list->GetTaxItem(0, got);
    EXPECT_EQ(got, second);
    list->GetTaxItem(1, got);
    EXPECT_FALSE(got);
}

// IndexOf answers from an index of the entries: every change of the list must keep it true.
TEST_F(TaxItemManager, ItemListIndexFollowsEveryChange) {
    rtl::IPtr<host::ITaxItems> list;
    Wages->NewItems(list);
    rtl::IPtr<host::ITaxItem> a = NewItem(Wages.get()), b = NewItem(Wages.get(), "李四", "2"),
                              c = NewItem(Wages.get(), "王五", "3");
    list->AddTaxItem(a.get());
    list->AddTaxItem(b.get());
    list->AddTaxItem(a.get()); // listed twice: the first place counts
    EXPECT_EQ(list->IndexOf(a.get()), 0);
    list->Exchange(0, 1);
    EXPECT_EQ(list->IndexOf(a.get()), 1);
    EXPECT_EQ(list->IndexOf(b.get()), 0);
    list->Delete(1);
    EXPECT_EQ(list->IndexOf(a.get()), 1); // still listed once
    list->SetItem(1, rtl::IPtr<rtl::IInterface>(c.get()));
    EXPECT_EQ(list->IndexOf(a.get()), -1);
    EXPECT_EQ(list->IndexOf(c.get()), 1);
    list->SetItem(0, nullptr);
    EXPECT_EQ(list->IndexOf(b.get()), -1);
    EXPECT_EQ(list->IndexOf(nullptr), -1);
    list->Clear();
    EXPECT_EQ(list->IndexOf(c.get()), -1);
    list->AddTaxItem(c.get());
    EXPECT_EQ(list->IndexOf(c.get()), 0);
}

TEST_F(TaxItemManager, FieldTextsInTheHostsForms) {
    rtl::IPtr<host::ITaxItem> item = NewItem(Wages.get());
    struct Case {
        const char* Field;
        const char* Text;
        const char* Shown;
    };
    const Case cases[] = {
        {"SRE", "1,234.5", "1234.50"}, {"YLBX", " 88 ", "88.00"},   {"MSSD", "", "0.00"},
        {"SL", "20%", "20%"},          {"SL", "10", "10%"},         {"YXLZJZBL", "2", "2"},
        {"BZ", "备注 1", "备注 1"},    {"SRE_CJ", "0.125", "0.13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        Wages->SetFieldText(item.get(), c.Field, c.Text);
        EXPECT_EQ(Wages->GetFieldText(item.get(), c.Field), c.Shown);
    }
    // Money keeps its ten-thousandths although the text shows fen.
    Wages->SetFieldText(item.get(), "SRE", "1234.5678");
    EXPECT_EQ(item->GetSRE().raw(), 12345678);
    EXPECT_EQ(Wages->GetFieldText(item.get(), "NOSUCH"), "");
}

TEST_F(TaxItemManager, BadFieldTextRaisesAReadableError) {
    rtl::IPtr<host::ITaxItem> item = NewItem(Wages.get());
    item->SetSRE(M("100"));
    struct Case {
        const char* Field;
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"SRE", "12a", "字段[SRE]的值[12a]不是正确的金额。"},
        {"YXLZJZBL", "x", "字段[YXLZJZBL]的值[x]不是正确的整数。"},
        {"SL", "abc", "字段[SL]的值[abc]不是正确的税率。"},
        {"NOSUCH", "1", "收入信息没有字段[NOSUCH]。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        try {
            Wages->SetFieldText(item.get(), c.Field, c.Text);
            ADD_FAILURE() << "no exception";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    EXPECT_EQ(T(item->GetSRE()), "100.00"); // a refused text changes nothing
}

TEST_F(TaxItemManager, ExtraValuesTravelWithTheItem) {
    rtl::IPtr<host::ITaxItem> item = NewItem(Wages.get());
    EXPECT_EQ(item->GetExtraProp("ERRORPROP"), "");
    item->SetExtraProp("ERRORPROP", "SRE,YLBX");
    EXPECT_EQ(item->GetExtraProp("errorprop"), "SRE,YLBX");
    rtl::IPtr<host::ITaxItem> copy = NewItem(Wages.get(), "李四", "2");
    copy->Assign(item.get());
    EXPECT_EQ(copy->GetExtraProp("ERRORPROP"), "SRE,YLBX");
    EXPECT_EQ(copy->GetXM(), "张三");
    item->SetExtraProp("ERRORPROP", "");
    EXPECT_EQ(item->GetExtraProp("ERRORPROP"), "");
    EXPECT_FALSE(item->HasField("ERRORPROP"));
    // The copy has values of its own; an item without any gives it none.
    EXPECT_EQ(copy->GetExtraProp("ERRORPROP"), "SRE,YLBX");
    copy->Assign(NewItem(Wages.get()).get());
    EXPECT_EQ(copy->GetExtraProp("ERRORPROP"), "");
}

TEST_F(TaxItemManager, TheErrorInfoHandedOutBeforeACheckShowsItsReasons) {
    rtl::IPtr<host::ITaxItemZCGZXJ> item = NewWage("  ");
    rtl::IPtr<host::IErrorInfo> errors;
    item->GetErrorInfo(errors);
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->GetCount(), 0);
    std::string codes;
    EXPECT_EQ(item->CheckFields(codes, 0), -1);
    EXPECT_EQ(errors->GetText(), "姓名不能为空。");
    item->SetXM("张三");
    EXPECT_EQ(item->CheckFields(codes, 0), 0);
    EXPECT_EQ(errors->GetCount(), 0);
}

TEST_F(TaxItemManager, CheckFieldsNamesTheFailingFields) {
    rtl::IPtr<host::ITaxItemZCGZXJ> item = NewWage("  ");
    item->SetSRE(M("1000"));
    item->SetYLBX(M("-1"));
    std::string codes;
    EXPECT_EQ(item->CheckFields(codes, 0), -1);
    EXPECT_EQ(codes, "XM,YLBX");
    EXPECT_EQ(ErrorText(item.get()), "姓名不能为空。基本养老保险费不能小于0。");

    item->SetXM("张三");
    item->SetYLBX(M("600"));
    item->SetMSSD(M("500")); // 1100 deducted or exempt of 1000 paid
    EXPECT_EQ(item->CheckFields(codes, 0), -1);
    EXPECT_EQ(codes, "SRE");

    item->SetMSSD(M("0"));
    EXPECT_EQ(item->CheckFields(codes, 0), 0);
    EXPECT_EQ(codes, "");

    rtl::IPtr<host::ITaxItem> labour = NewItem(Labour.get());
    labour->SetSRE(M("100"));
    Labour->SetFieldText(labour.get(), "YXKCSF", "100.01");
    EXPECT_EQ(labour->CheckFields(codes, 0), -1);
    EXPECT_EQ(codes, "YXKCSF");
}

TEST_F(TaxItemManager, CheckItemRefusesFiguresThatAreNotTheItemsOwn) {
    rtl::IPtr<host::ITaxItemZCGZXJ> item = NewWage();
    item->SetSRE(M("10000"));
    ASSERT_EQ(item->Calculate(0), 0);
    std::string codes, reason;
    EXPECT_EQ(Wages->CheckItem(item.get(), codes, reason), 0);
    item->SetSRE(M("12000")); // edited after the calculation
    EXPECT_EQ(Wages->CheckItem(item.get(), codes, reason), -1);
    EXPECT_EQ(codes, "YNSE");
    EXPECT_EQ(reason, "应纳税额与收入不符，请重新计算。");
    EXPECT_EQ(ManagerError(Wages.get())->GetText(), reason);
    item->SetZZHM("");
    EXPECT_EQ(Wages->CheckItem(item.get(), codes, reason), -1);
    EXPECT_EQ(codes, "ZZHM");
    rtl::IPtr<host::ITaxItem> labour = NewItem(Labour.get());
    EXPECT_EQ(Wages->CheckItem(labour.get(), codes, reason), -1);
    EXPECT_EQ(reason, "不是正常工资薪金的收入信息。");
}

// Resident ID numbers whose check characters were worked out by hand (ISO 7064 MOD 11-2).
const char* const Id1 = "110101196508193152";
const char* const Id2 = "110105198512104460";
const char* const Id3 = "11010519491231002X";

TEST_F(TaxItemManager, CheckWithNsrReportsAMismatchAsTrue) {
    rtl::IPtr<host::INsrItem> registered = NewTaxpayer("张三", Id1);
    rtl::IPtr<host::INsrItem> other = NewTaxpayer("李四", Id2);
    Register({registered, other});
    rtl::IPtr<host::INsrItem> unregistered = NewTaxpayer("张三", Id1);
    rtl::IPtr<host::INsrItem> suspended = NewTaxpayer("张三", Id1);
    suspended->SetNsrID(registered->GetNsrID());
    suspended->SetNSRZT(1);
    rtl::IPtr<host::ITaxItem> item = NewItem(Bonus.get(), "张三", Id1);
    struct Case {
        host::INsrItem* Nsr;
        bool Error;
        const char* Text;
    };
    const Case cases[] = {
        {nullptr, true, "纳税人[张三]没有登记基础信息。"},
        {unregistered.get(), true, "纳税人[张三]不是系统中登记的纳税人。"},
        {other.get(), true, "纳税人[张三]的证照类型或证照号码与收入信息不一致。"},
        {suspended.get(), true, "纳税人[张三]的状态不是正常，不能填报收入信息。"},
        {registered.get(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        item->SetNsr(c.Nsr);
        EXPECT_EQ(Bonus->CheckWithNsr(item.get(), 0, 0), c.Error);
        EXPECT_EQ(ManagerError(Bonus.get())->GetText(), c.Text);
    }
}

std::vector<std::string> Names(host::INsrItems* list) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        names.push_back(list->GetNsr(i)->GetXM());
    return names;
}

TEST_F(TaxItemManager, QueryNsrsByIncomeOfThePeriod) {
    Register({NewTaxpayer("张三", Id1), NewTaxpayer("李四", Id2), NewTaxpayer("王五", Id3)});
    // 张三 is taxed, 李四 has income below the standard, 王五 has none.
    rtl::IPtr<host::ITaxItems> list;
    Wages->NewItems(list);
    for (auto [name, id, sre] : {std::tuple{"张三", Id1, "9000"}, {"李四", Id2, "3000"}}) {
        rtl::IPtr<host::ITaxItem> item = NewItem(Wages.get(), name, id);
        item->SetSRE(M(sre));
        ASSERT_EQ(item->Calculate(0), 0);
        list->AddTaxItem(item.get());
    }
    std::string options = "SAVETYPE=INSERT;";
    ASSERT_EQ(Wages->SaveItems(list.get(), options, nullptr), 0);
    std::filesystem::remove(ManagerError(Wages.get())->GetText());

    rtl::IPtr<host::INsrItems> nsrs;
    Taxpayers()->NewNsrList(nsrs);
    EXPECT_EQ(Wages->QueryNsrsByIncome(nsrs.get(), true, "201812", host::NSR_INCOME_HAS, nullptr, 0), 2);
    EXPECT_EQ(Names(nsrs.get()), (std::vector<std::string>{"张三", "李四"}));
    EXPECT_EQ(Wages->QueryNsrsByIncome(nsrs.get(), true, "201812", host::NSR_INCOME_ZERO_TAX, nullptr, 0), 1);
    EXPECT_EQ(Names(nsrs.get()), (std::vector<std::string>{"李四"}));
    EXPECT_EQ(Wages->QueryNsrsByIncome(nsrs.get(), false, "201812", host::NSR_INCOME_NONE, nullptr, 0), 1);
    EXPECT_EQ(Names(nsrs.get()), (std::vector<std::string>{"李四", "王五"}));
    // Added to the list without taking anyone twice.
    EXPECT_EQ(Wages->QueryNsrsByIncome(nsrs.get(), false, "201812", host::NSR_INCOME_HAS, nullptr, 0), 1);
    EXPECT_EQ(Names(nsrs.get()), (std::vector<std::string>{"李四", "王五", "张三"}));
    // Another period or another income has no income.
    EXPECT_EQ(Wages->QueryNsrsByIncome(nsrs.get(), true, "201811", host::NSR_INCOME_HAS, nullptr, 0), 0);
    EXPECT_EQ(Labour->QueryNsrsByIncome(nsrs.get(), true, "201812", host::NSR_INCOME_NONE, nullptr, 0), 3);
    EXPECT_EQ(Wages->QueryNsrsByIncome(nsrs.get(), true, "201812", 9, nullptr, 0), -1);
    EXPECT_EQ(ManagerError(Wages.get())->GetText(), "[TTaxItemManager.QueryNsrsByIncome]收入查询方式[9]不正确。");
}

TEST(ReportFillMode, StandardUntilSetAndKeptInTheDatabase) {
    auto db = std::make_shared<host::THostDatabase>(":memory:");
    host::SetCurrentHostDatabase(db);
    auto manager =
        rtl::As<host::IReportFillModeManager>(host::CreateServiceInstance(host::IReportFillModeManager::IID));
    EXPECT_EQ(manager->GetFillMode(), host::REPORT_FILL_STANDARD);
    manager->SetFillMode(host::REPORT_FILL_SIMPLE);
    auto again = rtl::As<host::IReportFillModeManager>(host::CreateServiceInstance(host::IReportFillModeManager::IID));
    EXPECT_EQ(again->GetFillMode(), host::REPORT_FILL_SIMPLE);
    EXPECT_THROW(again->SetFillMode(2), rtl::ERangeError);
    again->SetFillMode(host::REPORT_FILL_STANDARD);
    EXPECT_EQ(manager->GetFillMode(), host::REPORT_FILL_STANDARD);
    host::SetCurrentHostDatabase(nullptr);
    EXPECT_EQ(manager->GetFillMode(), host::REPORT_FILL_STANDARD);
}

} // namespace
