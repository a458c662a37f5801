#include "frame/f_Items.h"
#include "frame/f_ServiceAccess.h"
#include "host/driver/CommandLoop.h"
#include "host/driver/ToolDriver.h"
#include "platform/vcl/Forms.h"
#include "tests/income_import/SLBImportTesting.h"
#include "ui/f_NsrBatchReg.h"

#include <gtest/gtest.h>

namespace importtest {
namespace {

using rtl::IPtr;

// Registered, normal and home-country employees of the sample installation besides ID1 to ID4.
const std::string ID5 = "140105196605276532";
// Registered but not in normal status.
const std::string IDInactive = "610113197909127613";
// A valid resident ID number that nobody registered.
const std::string IDNew = "110101199003071233";

const std::string Rule(51, '=');

class HandOverTest : public ImportEngineTest {
protected:
    void TearDown() override {
        zov::SetInitTaxRelateNSR({});
        ImportEngineTest::TearDown();
    }
    IPtr<host::ITaxItem> Add(const std::string& gh, const std::string& xm, const std::string& id,
                             const std::string& wage, const std::string& pension = "0") {
        IPtr<host::ITaxItem> record;
        Engine->NewItem(record);
        record->SetGH(gh);
        record->SetXM(xm);
        record->SetZZHM(id);
        record->SetValueByName("SRE_CJ", wage);
        record->SetValueByName("YLBX", pension);
        IPtr<host::ITaxItems> items;
        Engine->GetItems(items);
        items->AddTaxItem(record.get());
        return record;
    }
    // The wage items the host holds for its current period.
    IPtr<host::ITaxItems> Saved() {
        IPtr<host::ITaxItemManager> manager;
        zov::GetZCGZXJManager(manager);
        IPtr<host::ITaxItems> items;
        manager->NewItems(items);
        manager->QueryItems(items.get(), true, 1, nullptr, nullptr, 0);
        return items;
    }
    IPtr<host::ITaxItem> SavedOf(const std::string& id) {
        IPtr<host::ITaxItems> saved = Saved();
        for (int i = 0; i < saved->GetCount(); ++i) {
            IPtr<host::ITaxItem> item;
            saved->GetTaxItem(i, item);
            if (item->GetZZHM() == id)
                return item;
        }
        return {};
    }
    std::vector<host::TUILine> Asked() {
        std::vector<host::TUILine> asked;
        for (const host::TUILine& line : host::UIScript().Transcript())
            if (line.Kind == "AskText")
                asked.push_back(line);
        return asked;
    }
    int LastLevel() {
        IPtr<host::IErrorInfo> errors;
        Engine->GetErrorInfo(errors);
        return errors->GetLevel();
    }
};

TEST_F(HandOverTest, EveryRecordPassesAndIsSavedAtOnce) {
    Add("0001", "王伟", ID1, "10000", "800");
    Add("0002", "李芳", ID2, "3000");
    Engine->SetModified(false);
    ASSERT_EQ(Engine->ImportToDKDJ(), 0) << Messages();
    EXPECT_EQ(Messages(), "成功导入代扣代缴2条记录。");
    EXPECT_TRUE(Asked().empty());
    ASSERT_EQ(Saved()->GetCount(), 2);
    // 10000 - 800 - 3500 = 5700 taxable, 20% less the quick deduction 555: 585.00.
    IPtr<host::ITaxItem> wang = SavedOf(ID1);
    ASSERT_TRUE(wang);
    EXPECT_EQ(wang->GetTax(), rtl::Currency::FromRaw(5850000));
    EXPECT_EQ(SavedOf(ID2)->GetTax(), rtl::Currency());
    // The records stay in the tool, linked and calculated, and the tool's own data is not touched.
    EXPECT_EQ(ItemCount(), 2);
    EXPECT_FALSE(Engine->GetModified());
    EXPECT_EQ(Item(0)->GetOptions(), "SAVETYPE=INSERT;");
    EXPECT_EQ(Item(0)->GetTax(), rtl::Currency::FromRaw(5850000));
    IPtr<host::INsrItem> nsr;
    Item(0)->GetNsr(nsr);
    ASSERT_TRUE(nsr);
    EXPECT_EQ(nsr->GetXM(), "王伟");
}

TEST_F(HandOverTest, ADeclaredMonthIsRefusedBeforeAnything) {
    Add("0001", "王伟", ID1, "10000");
    host::CurrentInstallation()->SetDeclared("SB0603", "201806", true);
    EXPECT_EQ(Engine->ImportToDKDJ(), -1);
    EXPECT_EQ(Messages(), "发放月份[201806]已经申报，不能导入。");
    EXPECT_EQ(Saved()->GetCount(), 0);
    IPtr<host::INsrItem> nsr;
    Item(0)->GetNsr(nsr);
    EXPECT_FALSE(nsr);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(HandOverTest, SomeRecordsFailAndTheUserDecides) {
    struct Case {
        const char* Answer;
        int Result;
        int SavedCount; // the host's items after the case, those of the case before included
        const char* Message;
    } cases[] = {
        {"继续", 0, 3, "成功导入代扣代缴3条记录。"},
        {"取消", -1, 3, "用户取消了继续导入。"},
    };
    for (const Case& c : cases) {
        IPtr<host::ITaxItems> items;
        Engine->GetItems(items);
        items->Clear();
        host::UIScript().Clear();
        Add("0001", "王伟", ID1, "5000");
        Add("0002", "", ID2, "5000");
        Add("0003", "张强", ID3, "5000", "-1");
        Add("0004", "王娜", ID4, "5000");
        Add("0005", "刘磊", ID5, "5000");
        host::UIScript().PushAnswer(c.Answer);
        EXPECT_EQ(Engine->ImportToDKDJ(), c.Result) << c.Answer;
        EXPECT_EQ(Messages(), c.Message) << c.Answer;
        EXPECT_EQ(Saved()->GetCount(), c.SavedCount) << c.Answer;
        std::vector<host::TUILine> asked = Asked();
        ASSERT_EQ(asked.size(), 1u) << c.Answer;
        EXPECT_EQ(asked[0].Buttons, "继续;取消");
        EXPECT_EQ(asked[0].Caption, "结果");
        const std::string& report = asked[0].Text;
        EXPECT_EQ(report.rfind(Rule + "\r\n如下收入信息不能导入代扣代缴。\r\n" + Rule +
                                   "\r\n第2条数据错误，原因：姓名不能为空！\r\n"
                                   "[张强]不能导入代扣代缴，原因：",
                               0),
                  0u)
            << report;
        EXPECT_NE(report.find("\r\n\r\n共有[3]条信息校验通过，是否继续导入？"), std::string::npos) << report;
    }
}

TEST_F(HandOverTest, NoRecordPasses) {
    Add("0001", "", ID1, "5000");
    Add("0002", "李芳", ID2, "5000", "-1");
    EXPECT_EQ(Engine->ImportToDKDJ(), -1);
    EXPECT_EQ(LastLevel(), host::ERROR_LEVEL_MESSAGE);
    EXPECT_EQ(Messages(), "");
    std::vector<host::TUILine> asked = Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Buttons, "确定");
    EXPECT_NE(asked[0].Text.find("\r\n\r\n所有的数据校验都没有通过，无法继续导入。"), std::string::npos);
    EXPECT_EQ(Saved()->GetCount(), 0);
}

TEST_F(HandOverTest, TaxpayersThatAreNotQualifiedDoNotStopTheLinkedRecords) {
    Add("0001", "王伟", ID1, "5000");
    Add("0100", "新人", IDNew, "5000");
    Add("0027", "胡浩", IDInactive, "5000");
    int offered = -1;
    int result = 1;
    // The registration dialog offers the two; the clerk closes it without registering anybody.
    host::TCommandLoop loop(
        2,
        [&](std::size_t i) {
            if (i == 0) {
                result = Engine->ImportToDKDJ();
                return;
            }
            auto* dialog = dynamic_cast<zov::Tfrm_NsrBatchReg*>(host::TopmostForm(nullptr));
            ASSERT_NE(dialog, nullptr);
            offered = static_cast<int>(dialog->vst->RootNodeCount());
            dialog->Close();
        },
        [](std::size_t, vcl::TCustomForm&) {});
    loop.Run();
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(result, 0) << Messages();
    EXPECT_EQ(Messages(), "成功导入代扣代缴1条记录。");
    EXPECT_TRUE(SavedOf(ID1));
    EXPECT_FALSE(SavedOf(IDNew));
    EXPECT_FALSE(SavedOf(IDInactive));
}

TEST_F(HandOverTest, AnInstalledRegistrationDecidesWhichRecordsGoOn) {
    static int calls;
    calls = 0;
    // A registration the user cancels: no text of its own.
    zov::SetInitTaxRelateNSR([](host::ITaxItems*, host::ITaxItems*) {
        ++calls;
        return false;
    });
    Add("0100", "新人", IDNew, "5000");
    Add("0001", "王伟", ID1, "5000");
    EXPECT_EQ(Engine->ImportToDKDJ(), -1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Messages(), "");
    // A registration that leaves the new taxpayer out: only the linked record is handed over.
    zov::SetInitTaxRelateNSR([](host::ITaxItems* src, host::ITaxItems* linked) {
        IPtr<host::ITaxItems> all;
        IPtr<host::ITaxItem> record;
        src->GetTaxItem(1, record);
        IPtr<host::ITaxItemManager> manager;
        zov::GetZCGZXJManager(manager);
        manager->NewItems(all);
        all->AddTaxItem(record.get());
        IPtr<host::ITaxNsrManager> taxpayers;
        zov::GetTaxNsrManager(taxpayers);
        IPtr<host::INsrItems> registered;
        taxpayers->GetAllNsrs(registered);
        zov::FindNsrInfo(all.get(), registered.get(), nullptr, linked);
        return true;
    });
    EXPECT_EQ(Engine->ImportToDKDJ(), 0) << Messages();
    EXPECT_EQ(Messages(), "成功导入代扣代缴1条记录。");
    EXPECT_TRUE(SavedOf(ID1));
    EXPECT_FALSE(SavedOf(IDNew));
}

TEST_F(HandOverTest, RecordChecksInOrder) {
    struct Case {
        const char* Name;
        std::string Id;
        const char* Type;
        bool Ok;
        const char* Reason;
    } cases[] = {
        {"", "", "201", false, "姓名不能为空！"},
        {"  ", ID1, "201", false, "姓名不能为空！"},
        {"王伟", "  ", "201", false, "证照号码不能为空！"},
        {"王伟", "E12345678", "201", false, "身份证号码不正确，请检查！"},
        {"王伟", ID1, "999", false, "证照类型不正确！"},
        {"王伟", ID1, "201", true, ""},
    };
    for (const Case& c : cases) {
        IPtr<host::ITaxItem> record;
        Engine->NewItem(record);
        record->SetXM(c.Name);
        record->SetZZHM(c.Id);
        record->SetZZLX(c.Type);
        std::string reason = "old";
        EXPECT_EQ(Engine->CheckImportToDKDJ(record.get(), reason), c.Ok) << c.Name << c.Id;
        EXPECT_EQ(reason, c.Reason) << c.Name << c.Id;
    }
}

TEST_F(HandOverTest, QueriesFilterByContainedText) {
    Add("A12B", "王伟", ID1, "1");
    Add("112", "李芳", ID2, "1");
    Add("0003", "Zhang Qiang", ID3, "1");
    struct Case {
        const char* GH;
        const char* XM;
        const char* ZZHM;
        std::vector<std::string> Found;
    } cases[] = {
        {"12", "", "", {"A12B", "112"}}, {"", "", "", {"A12B", "112", "0003"}},
        {"", "zhang", "", {"0003"}},     {"", "", "1997", {}},
        {"", "", "199802", {"112"}},     {"12", "王", "", {"A12B"}},
    };
    for (const Case& c : cases) {
        IPtr<host::IQueryCondition> condition;
        zov::NewQueryCondition(condition);
        condition->SetGH(c.GH);
        condition->SetXM(c.XM);
        condition->SetZZHM(c.ZZHM);
        ASSERT_EQ(Engine->QueryObject(condition.get(), nullptr), 0);
        IPtr<host::ITaxItems> found;
        Engine->GetQueryItems(found);
        std::vector<std::string> numbers;
        for (int i = 0; i < found->GetCount(); ++i) {
            IPtr<host::ITaxItem> item;
            found->GetTaxItem(i, item);
            numbers.push_back(item->GetGH());
        }
        EXPECT_EQ(numbers, c.Found) << c.GH << "/" << c.XM << "/" << c.ZZHM;
    }
}

TEST_F(HandOverTest, MarkedRecordsQueriesAndDeletes) {
    IPtr<host::ITaxItem> a = Add("0001", "王伟", ID1, "1");
    IPtr<host::ITaxItem> b = Add("0002", "李芳", ID2, "1");
    IPtr<host::ITaxItem> c = Add("0003", "张强", ID3, "1");
    Engine->SetError(c.get(), "SRE_CJ");
    Engine->SetError(a.get(), "ZZHM");
    Engine->SetError(a.get(), "ZZHM,XM");
    Engine->ClearError(b.get());
    IPtr<host::ITaxItems> marked, found;
    Engine->GetExceptionItems(marked);
    Engine->GetQueryItems(found);
    ASSERT_EQ(marked->GetCount(), 2);
    EXPECT_TRUE(Engine->HasError(a.get()));
    EXPECT_FALSE(Engine->HasError(b.get()));
    EXPECT_EQ(a->GetExtraProp("ERRORPROP"), "ZZHM,XM");
    ASSERT_EQ(Engine->QueryExceptionObject(nullptr), 0);
    ASSERT_EQ(found->GetCount(), 2);
    EXPECT_EQ(found->IndexOf(c.get()), 0);
    EXPECT_EQ(found->IndexOf(a.get()), 1);

    IPtr<host::ITaxItem> stranger;
    Engine->NewItem(stranger);
    IPtr<host::ITaxItems> gone;
    IPtr<host::ITaxItemManager> manager;
    Engine->GetItemManager(manager);
    manager->NewItems(gone);
    gone->AddTaxItem(c.get());
    gone->AddTaxItem(stranger.get());
    gone->AddTaxItem(b.get());
    Engine->SetModified(false);
    ASSERT_EQ(Engine->Delete(gone.get(), nullptr), 0);
    EXPECT_EQ(Messages(), "删除成功！");
    EXPECT_TRUE(Engine->GetModified());
    ASSERT_EQ(ItemCount(), 1);
    EXPECT_EQ(Item(0)->GetGH(), "0001");
    ASSERT_EQ(marked->GetCount(), 1);
    EXPECT_EQ(marked->IndexOf(a.get()), 0);
    // The screen queries again after a deletion.
    EXPECT_EQ(found->GetCount(), 2);

    IPtr<host::ITaxItems> none;
    manager->NewItems(none);
    none->AddTaxItem(stranger.get());
    ASSERT_EQ(Engine->Delete(none.get(), nullptr), 0);
    EXPECT_EQ(Messages(), "删除成功！\r\n删除成功！");
    EXPECT_EQ(ItemCount(), 1);
}

} // namespace
} // namespace importtest
