#include "host/taxitems/TaxItemStore.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "tests/host_taxitems/TaxItemsTesting.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using taxitemstest::M;
using taxitemstest::T;

class TaxItemSave : public taxitemstest::TaxItems {
protected:
    rtl::IPtr<host::ITaxItem> Calculated(host::ITaxItemManager* manager, const char* name, const char* id,
                                         const char* sre, const char* period = "201812") {
        rtl::IPtr<host::ITaxItem> item = NewItem(manager, name, id);
        item->SetPeriod(period);
        item->SetSRE(M(sre));
        EXPECT_EQ(item->Calculate(0), 0);
        return item;
    }
    rtl::IPtr<host::ITaxItems> List(host::ITaxItemManager* manager,
                                    std::initializer_list<rtl::IPtr<host::ITaxItem>> items) {
        rtl::IPtr<host::ITaxItems> list;
        manager->NewItems(list);
        for (const auto& item : items)
            list->AddTaxItem(item.get());
        return list;
    }
    int32_t Save(host::ITaxItemManager* manager, host::ITaxItems* list, const char* options) {
        std::string text = options;
        return manager->SaveItems(list, text, nullptr);
    }
    // The report file named at level 2, read and deleted.
    std::string TakeReport(host::ITaxItemManager* manager) {
        rtl::IPtr<host::IErrorInfo> error = ManagerError(manager);
        EXPECT_EQ(error->GetLevel(), host::ERROR_LEVEL_REPORT_FILE);
        std::ifstream in(error->GetText(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        in.close();
        std::filesystem::remove(error->GetText());
        // The report says it is UTF-8, so that whoever shows it never guesses.
        std::string text = s.str();
        EXPECT_TRUE(text.starts_with(rtl::Utf8Bom));
        return text.starts_with(rtl::Utf8Bom) ? text.substr(rtl::Utf8Bom.size()) : text;
    }
    int64_t StoredRows() {
        host::EnsureTaxItemTables(*Db);
        auto v = Db->QueryValue("SELECT COUNT(*) FROM TaxItems");
        return v ? std::get<int64_t>(*v) : 0;
    }
    rtl::IPtr<host::ITaxItems> Query(host::ITaxItemManager* manager, const char* code, const char* from, const char* to,
                                     const char* zzhm = "") {
        rtl::IPtr<host::ITaxItemQuery> query;
        manager->NewItemQuery(query);
        query->SetItemCode(code);
        query->SetPeriodFrom(from);
        query->SetPeriodTo(to);
        query->SetZZHM(zzhm);
        rtl::IPtr<host::ITaxItems> found;
        manager->NewItems(found);
        EXPECT_GE(manager->QueryItems(found.get(), true, 0, query.get(), nullptr, 0), 0);
        return found;
    }
};

TEST_F(TaxItemSave, InsertSavesAllAndNamesAReportFile) {
    auto list = List(Wages.get(), {Calculated(Wages.get(), "张三", "1", "10000"),
                                   Calculated(Wages.get(), "李四", "2", "1234.5678")});
    ASSERT_EQ(Save(Wages.get(), list.get(), "SAVETYPE=INSERT;"), 0);
    const std::string rule(51, '=');
    EXPECT_EQ(TakeReport(Wages.get()), rule + "\r\n正常工资薪金保存结果\r\n" + rule + "\r\n新增2条，更新0条。\r\n");
    EXPECT_EQ(StoredRows(), 2);

    // Stored exactly, with every figure, and found by period and code.
    rtl::IPtr<host::ITaxItems> found;
    Wages->NewItems(found);
    EXPECT_EQ(Wages->QueryItems(found.get(), true, 1, nullptr, nullptr, 0), 2);
    rtl::IPtr<host::ITaxItem> first, second;
    found->GetTaxItem(0, first);
    found->GetTaxItem(1, second);
    EXPECT_EQ(first->GetXM(), "张三");
    EXPECT_EQ(Wages->GetFieldText(first.get(), "YNSE"), "290.00"); // 5000 x 10% - 210
    EXPECT_EQ(Wages->GetFieldText(first.get(), "SL"), "10%");
    EXPECT_EQ(second->GetSRE().raw(), 12345678);
    std::string codes, reason;
    EXPECT_EQ(Wages->CheckItem(second.get(), codes, reason), 0) << reason;
}

TEST_F(TaxItemSave, InsertingAPersonsWageAgainReplacesIt) {
    ASSERT_EQ(
        Save(Wages.get(), List(Wages.get(), {Calculated(Wages.get(), "张三", "1", "10000")}).get(), "SAVETYPE=INSERT;"),
        0);
    TakeReport(Wages.get());
    ASSERT_EQ(
        Save(Wages.get(), List(Wages.get(), {Calculated(Wages.get(), "张三", "1", "12000")}).get(), "SAVETYPE=INSERT;"),
        0);
    EXPECT_NE(TakeReport(Wages.get()).find("新增0条，更新1条。"), std::string::npos);
    auto found = Query(Wages.get(), "0101", "201812", "201812");
    ASSERT_EQ(found->GetCount(), 1);
    rtl::IPtr<host::ITaxItem> item;
    found->GetTaxItem(0, item);
    EXPECT_EQ(T(item->GetSRE()), "12000.00");

    // Twice in one save is refused as a whole.
    auto twice =
        List(Wages.get(), {Calculated(Wages.get(), "张三", "1", "100"), Calculated(Wages.get(), "张三", "1", "200")});
    EXPECT_EQ(Save(Wages.get(), twice.get(), "SAVETYPE=INSERT;"), -1);
    EXPECT_EQ(ManagerError(Wages.get())->GetText(), "[张三]不能保存，原因：1在本次保存的收入信息中重复。\r\n");
    EXPECT_EQ(StoredRows(), 1);
}

TEST_F(TaxItemSave, OneBadItemSavesNothing) {
    rtl::IPtr<host::ITaxItem> bad = Calculated(Wages.get(), "李四", "2", "8000");
    rtl::As<host::ITaxItemZCGZXJ>(bad)->SetYLBX(M("-5"));
    auto list = List(Wages.get(), {Calculated(Wages.get(), "张三", "1", "10000"), bad});
    EXPECT_EQ(Save(Wages.get(), list.get(), "SAVETYPE=INSERT;"), -1);
    EXPECT_EQ(ManagerError(Wages.get())->GetLevel(), host::ERROR_LEVEL_MESSAGE);
    EXPECT_EQ(ManagerError(Wages.get())->GetText(), "[李四]不能保存，原因：基本养老保险费不能小于0。\r\n");
    EXPECT_EQ(StoredRows(), 0);
}

TEST_F(TaxItemSave, ADatabaseFailureRollsTheWholeSaveBack) {
    Save(Wages.get(), List(Wages.get(), {}).get(), "SAVETYPE=INSERT;"); // makes the table
    TakeReport(Wages.get());
    Db->Exec("CREATE TRIGGER Refuse BEFORE INSERT ON TaxItems WHEN NEW.ZZHM = '2' "
             "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    auto list = List(Wages.get(),
                     {Calculated(Wages.get(), "张三", "1", "10000"), Calculated(Wages.get(), "李四", "2", "8000")});
    EXPECT_EQ(Save(Wages.get(), list.get(), "SAVETYPE=INSERT;"), -1);
    EXPECT_EQ(ManagerError(Wages.get())->GetLevel(), host::ERROR_LEVEL_DATABASE);
    EXPECT_EQ(StoredRows(), 0);
}

TEST_F(TaxItemSave, LabourIsAddedAndDeletedAsQueried) {
    for (const char* sre : {"4000", "5000"})
        ASSERT_EQ(Save(Labour.get(), List(Labour.get(), {Calculated(Labour.get(), "张三", "1", sre)}).get(),
                       "SAVETYPE=INSERT;"),
                  0);
    TakeReport(Labour.get());
    auto found = Query(Labour.get(), "0401", "201812", "201812");
    ASSERT_EQ(found->GetCount(), 2);
    EXPECT_EQ(Save(Labour.get(), found.get(), "SAVETYPE=DELETE;"), 0);
    EXPECT_EQ(ManagerError(Labour.get())->GetText(), "成功删除劳务报酬所得2条记录。");
    EXPECT_EQ(Query(Labour.get(), "0401", "201812", "201812")->GetCount(), 0);
    EXPECT_EQ(Save(Labour.get(), found.get(), "SAVETYPE=MERGE;"), -1);
    EXPECT_EQ(ManagerError(Labour.get())->GetText(), "保存方式[SAVETYPE=MERGE;]不正确。");
}

TEST_F(TaxItemSave, QueriesSelectByPeriodCodeAndPerson) {
    auto list = List(Wages.get(), {Calculated(Wages.get(), "张三", "1", "10000", "201811"),
                                   Calculated(Wages.get(), "张三", "1", "10000", "201812"),
                                   Calculated(Wages.get(), "李四", "2", "9000", "201812")});
    ASSERT_EQ(Save(Wages.get(), list.get(), "SAVETYPE=INSERT;"), 0);
    TakeReport(Wages.get());
    EXPECT_EQ(Query(Wages.get(), "0101", "201812", "201812")->GetCount(), 2);
    EXPECT_EQ(Query(Wages.get(), "0101", "201811", "201812")->GetCount(), 3);
    EXPECT_EQ(Query(Wages.get(), "0101", "", "201811")->GetCount(), 1);
    EXPECT_EQ(Query(Wages.get(), "0101", "", "", "1")->GetCount(), 2);
    EXPECT_EQ(Query(Wages.get(), "0401", "", "")->GetCount(), 0);
    EXPECT_EQ(Query(Bonus.get(), "", "", "")->GetCount(), 0);
}

// A real full disk under a database file: the save answers -1 with the database's reason and the file is as it
// was, byte for byte.
TEST_F(TaxItemSave, AFullDiskFailsTheSaveAndLeavesTheDatabaseFileAsItWas) {
    const rtltest::TTempDir folder("taxitemsave");
    const std::string file = folder.Path("host.db");
    Db = std::make_shared<host::THostDatabase>(file);
    host::SetCurrentHostDatabase(Db);
    ASSERT_EQ(
        Save(Wages.get(), List(Wages.get(), {Calculated(Wages.get(), "张三", "1", "10000")}).get(), "SAVETYPE=INSERT;"),
        0);
    TakeReport(Wages.get());
    // The child opens the file afresh; no connection crosses the fork.
    host::SetCurrentHostDatabase(nullptr);
    Db.reset();
    const std::string before = rtl::ReadFileBytes(file);

    const zovtest::TChildAnswer answer = zovtest::RunInChild([&](std::string& said) {
        host::SetCurrentHostDatabase(std::make_shared<host::THostDatabase>(file));
        rtl::IPtr<host::ITaxItems> list;
        Wages->NewItems(list);
        for (int i = 0; i < 300; ++i)
            list->AddTaxItem(Calculated(Wages.get(), "李四", std::to_string(100 + i).c_str(), "8000").get());
        if (!zovtest::LimitFileSize(static_cast<rlim_t>(rtl::FileSize(file))))
            return zovtest::ChildSetUpFailed;
        const int32_t saved = Save(Wages.get(), list.get(), "SAVETYPE=INSERT;");
        said = ManagerError(Wages.get())->GetAllText();
        return saved == -1 && ManagerError(Wages.get())->GetLevel() == host::ERROR_LEVEL_DATABASE ? 1 : 0;
    });
    EXPECT_EQ(answer.Code, 1) << answer.Said;
    EXPECT_EQ(answer.Said.find("新增"), std::string::npos) << answer.Said;
    EXPECT_EQ(rtl::ReadFileBytes(file), before);
    Db = std::make_shared<host::THostDatabase>(file);
    host::SetCurrentHostDatabase(Db);
    EXPECT_EQ(StoredRows(), 1);
}

} // namespace
