// The planning manager against the stand-in host: the installation's agent 1 in January 2020, and a host hub
// whose database holds the planning table.

#include "tax_tools/f_SSCHManager.h"

#include "frame/f_Items.h"
#include "host/GlobalAccess.h"
#include "host/ServiceClasses.h"
#include "host/database/DBConnection.h"
#include "tests/tax_tools/TaxToolsTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zovtest::Yuan;

// The hub of the stand-in host, with the database of one test.
class TPlanningHub : public host::TGlobalAccess {
public:
    static inline host::IDBConnection* Connection = nullptr;
    void GetDBMechanism(rtl::IPtr<host::IDBMechanism>& Service) override {
        Service = nullptr;
        if (Connection)
            Connection->GetMechanism(Service);
    }
};

void RegisterHub(bool planning) {
    host::RegisterServiceClass(host::IGlobalAccess::IID, [planning]() -> rtl::IPtr<rtl::IInterface> {
        if (planning)
            return rtl::IPtr<rtl::IInterface>(static_cast<host::IGlobalAccess*>(rtl::MakeIntf<TPlanningHub>().get()));
        return rtl::IPtr<rtl::IInterface>(
            static_cast<host::IGlobalAccess*>(rtl::MakeIntf<host::TGlobalAccess>().get()));
    });
}

const char* const CreateTable =
    "CREATE TABLE CHGJ_GZXJMXB (KJYWRID INTEGER, SDYF VARCHAR(6), GH VARCHAR(20), XM VARCHAR(40), ZZLX VARCHAR(4), "
    "ZZHM VARCHAR(32), BYXZ NUMERIC(16,2), QNYCXJJ NUMERIC(16,2), YLBX NUMERIC(16,2), YLOBX NUMERIC(16,2), "
    "SYBX NUMERIC(16,2), ZFGJJ NUMERIC(16,2), QT NUMERIC(16,2), MSSD NUMERIC(16,2), QTNJ NUMERIC(16,2), "
    "ZYKCJZE NUMERIC(16,2), SYJKBXF NUMERIC(16,2), BZ VARCHAR(200))";

class SSCHManagerTest : public zovtest::TaxToolsHost {
protected:
    void SetUp() override {
        RegisterHub(true);
        FConnection = host::OpenDBConnection("host", ":memory:");
        TPlanningHub::Connection = FConnection.get();
        Exec(CreateTable);
        TaxToolsHost::SetUp();
        zov::GetSSCHManager(Manager);
        ASSERT_TRUE(Manager);
        Manager->GetErrorInfo(Errors);
    }
    void TearDown() override {
        Errors = nullptr;
        Manager = nullptr;
        zov::FinalizeSSCHManager();
        TaxToolsHost::TearDown();
        TPlanningHub::Connection = nullptr;
        FConnection = nullptr;
        RegisterHub(false);
    }

    void Exec(const std::string& sql, const host::TDBParams& params = {}) {
        rtl::IPtr<host::IDBMechanism> db;
        FConnection->GetMechanism(db);
        rtl::IPtr<host::IDBCommand> command;
        db->NewCommand(command);
        ASSERT_TRUE(command->Execute(sql, params)) << command->GetLastError();
    }
    // The rows of a select, every value as text.
    std::vector<std::vector<std::string>> Select(const std::string& sql) {
        rtl::IPtr<host::IDBMechanism> db;
        FConnection->GetMechanism(db);
        rtl::IPtr<host::IDBQuery> query;
        db->NewQuery(query);
        EXPECT_TRUE(query->Open(sql, {})) << query->GetLastError();
        std::vector<std::vector<std::string>> rows;
        for (query->First(); !query->Eof(); query->Next()) {
            rtl::IPtr<host::IDBFields> fields;
            query->GetFields(fields);
            std::vector<std::string> row;
            for (int32_t i = 0; i < fields->Count(); ++i) {
                rtl::IPtr<host::IDBValue> v;
                fields->Field(i, v);
                row.push_back(v->AsString());
            }
            rows.push_back(row);
        }
        return rows;
    }

    rtl::IPtr<zov::ISSCHItem> Row(const char* gh, const char* xm, const char* zzhm, const char* salary,
                                  const char* bonus) {
        rtl::IPtr<zov::ISSCHItem> row;
        Manager->NewItem(row);
        row->SetGH(gh);
        row->SetXM(xm);
        row->SetZZHM(zzhm);
        row->SetCHQBYXZ(Yuan(salary));
        row->SetCHQQNYCXJJ(Yuan(bonus));
        return row;
    }
    rtl::IPtr<zov::ISSCHItems> List(const std::vector<rtl::IPtr<zov::ISSCHItem>>& rows) {
        rtl::IPtr<zov::ISSCHItems> items;
        Manager->NewItems(items);
        for (const auto& r : rows)
            items->Add(r.get());
        return items;
    }
    int32_t Save(zov::ISSCHItems* items, std::string options) { return Manager->SaveObjects(items, options, nullptr); }

    rtl::IPtr<zov::ISSCHItems> Load(host::IQueryCondition* condition = nullptr) {
        rtl::IPtr<zov::ISSCHItems> items;
        EXPECT_EQ(Manager->LoadObjects(items, true, condition, nullptr), 0) << Errors->GetAllText();
        return items;
    }
    rtl::IPtr<zov::ISSCHItem> At(zov::ISSCHItems& items, const char* zzhm) {
        rtl::IPtr<zov::ISSCHItem> row;
        items.GetItem(items.IndexOfZZ("201", zzhm), row);
        return row;
    }

    rtl::IPtr<zov::ISSCHManager> Manager;
    rtl::IPtr<host::IErrorInfo> Errors;

private:
    rtl::IPtr<host::IDBConnection> FConnection;
};

TEST_F(SSCHManagerTest, OneManagerWithItsCaptionAndResultColumns) {
    rtl::IPtr<zov::ISSCHManager> again;
    zov::GetSSCHManager(again);
    EXPECT_EQ(again.get(), Manager.get());
    std::string caption;
    Manager->GetCaption(caption);
    EXPECT_EQ(caption, "税收筹划");
    EXPECT_EQ(Manager->Init(), 0);
    EXPECT_EQ(Manager->Final(), 0);

    rtl::IPtr<host::IColumnInfos> columns;
    Manager->GetColumns(columns);
    ASSERT_EQ(columns->GetCount(), 13);
    struct Case {
        int32_t Index;
        const char* Code;
        const char* Caption;
        int32_t Width;
        int32_t MaxLength;
        int32_t DataKind;
        const char* Storage;
        const char* EditKind;
    };
    const Case cases[] = {
        {0, "GH", "工号", 60, 20, 0, "GH", ""},          {2, "ZZLX", "证照类型", 100, 4, 1, "ZZLX", ""},
        {3, "ZZHM", "证照号码", 120, 32, 0, "ZZHM", ""}, {6, "CHQQNYCXJJ", "筹划前全年一次性奖金", 140, 40, 3, "", "2"},
        {10, "JYGS", "节约个税", 70, 40, 3, "", "2"},    {12, "CHHSFXC", "筹划后实发薪酬", 96, 40, 3, "", "2"},
    };
    for (const Case& c : cases) {
        rtl::IPtr<host::IColumnInfo> col = columns->GetItem(c.Index);
        const host::TColumnSettings s = col->GetSettings();
        EXPECT_EQ(s.FieldCode, c.Code);
        EXPECT_EQ(s.Caption, c.Caption) << c.Code;
        EXPECT_EQ(s.Width, c.Width) << c.Code;
        EXPECT_EQ(s.MaxLength, c.MaxLength) << c.Code;
        EXPECT_EQ(s.DataKind, c.DataKind) << c.Code;
        EXPECT_EQ(s.StorageFieldCode, c.Storage) << c.Code;
        EXPECT_EQ(s.Attributes, c.EditKind) << c.Code;
        EXPECT_EQ(s.Visible, 1);
        EXPECT_EQ(s.Fixed, 0);
    }
}

TEST_F(SSCHManagerTest, FieldTextsShowTypeNamesAndDefaultsByDataKind) {
    rtl::IPtr<zov::ISSCHItem> row = Row("007", "张三", "110101199001011234", "8000.5", "0");
    std::string text;
    Manager->GetFieldTextByCode(row.get(), "ZZLX", text);
    EXPECT_EQ(text, "居民身份证");
    Manager->GetFieldText(row.get(), "姓名", text);
    EXPECT_EQ(text, "张三");
    Manager->GetFieldTextByIndex(row.get(), 4, text);
    EXPECT_EQ(text, "8000.50");

    // An object without the columns' fields: the manager itself is a business object with none.
    auto* bare = dynamic_cast<host::IBusinessObject*>(Manager.get());
    ASSERT_NE(bare, nullptr);
    const std::pair<int32_t, const char*> defaults[] = {{0, ""}, {2, "0"}, {4, "0.00"}};
    for (const auto& [index, expected] : defaults) {
        Manager->GetFieldTextByIndex(bare, index, text);
        EXPECT_EQ(text, expected) << index;
    }
    for (int32_t index : {-1, 13}) {
        text = "x";
        Manager->GetFieldTextByIndex(row.get(), index, text);
        EXPECT_EQ(text, "") << index;
    }
    text = "x";
    Manager->GetFieldText(nullptr, "姓名", text);
    EXPECT_EQ(text, "");
    Manager->GetFieldTextByCode(row.get(), "NOSUCH", text);
    EXPECT_EQ(text, "");
}

TEST_F(SSCHManagerTest, SetFieldTextStoresTypeCodesAndRefusesTheSecondType) {
    rtl::IPtr<zov::ISSCHItem> row = Row("1", "李四", "X1", "0", "0");
    Manager->SetFieldText(row.get(), "证照类型", "外国护照");
    EXPECT_EQ(row->GetZZLX(), "208");
    for (const char* refused : {"军官证", "不存在的证件"}) {
        try {
            Manager->SetFieldTextByCode(row.get(), "ZZLX", refused);
            ADD_FAILURE() << refused;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), std::string("[") + refused + "]为不支持的证照类型。");
        }
    }
    EXPECT_EQ(row->GetZZLX(), "208");

    Manager->SetFieldTextByCode(row.get(), "CHQBYXZ", "12345.67");
    EXPECT_EQ(row->GetCHQBYXZ(), Yuan("12345.67"));
    EXPECT_THROW(Manager->SetFieldTextByCode(row.get(), "CHQBYXZ", "abc"), rtl::Exception);
    // No such column: nothing changes.
    Manager->SetFieldText(row.get(), "没有这一列", "1");
    Manager->SetFieldTextByIndex(nullptr, 1, "王五");
    EXPECT_EQ(row->GetXM(), "李四");
}

TEST_F(SSCHManagerTest, InsertedRowsLoadBackAndArePlanned) {
    rtl::IPtr<zov::ISSCHItem> a = Row("001", "张三", "110101199001011234", "10000", "0");
    a->SetYLBX(Yuan("0"));
    a->SetBZ("备注一");
    rtl::IPtr<zov::ISSCHItem> b = Row("002", "李四", "110101199002021234", "1234.565", "20000.004");
    b->SetZFGJJ(Yuan("100.1"));
    rtl::IPtr<zov::ISSCHItems> items = List({a, b});
    ASSERT_EQ(Save(items.get(), "SAVETYPE=INSERT;"), 0) << Errors->GetAllText();

    // Amounts are stored rounded to the fen, halves away from zero.
    EXPECT_EQ(Select("SELECT KJYWRID, SDYF, GH, BYXZ, QNYCXJJ, ZFGJJ, BZ FROM CHGJ_GZXJMXB ORDER BY GH"),
              (std::vector<std::vector<std::string>>{{"1", "201812", "001", "10000", "0", "0", "备注一"},
                                                     {"1", "201812", "002", "1234.57", "20000", "100.1", ""}}));

    rtl::IPtr<zov::ISSCHItems> loaded = Load();
    ASSERT_EQ(loaded->GetCount(), 3);
    rtl::IPtr<zov::ISSCHItem> first = At(*loaded, "110101199001011234");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetXM(), "张三");
    EXPECT_EQ(first->GetGH(), "001");
    EXPECT_EQ(first->GetBZ(), "备注一");
    EXPECT_EQ(first->GetCHQBYXZ(), Yuan("10000"));
    // The 5000 standard and the monthly table: (10000 - 5000) x 10% - 210 = 290; net pay 9710.
    EXPECT_EQ(first->GetCHQSJYNSE(), Yuan("290"));
    EXPECT_EQ(first->GetCHQCFXC(), Yuan("9710"));
    EXPECT_EQ(first->GetYFXCHJ(), Yuan("10000"));
    rtl::IPtr<zov::ISSCHItem> second = At(*loaded, "110101199002021234");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetCHQBYXZ(), Yuan("1234.57"));
    EXPECT_EQ(second->GetCHQQNYCXJJ(), Yuan("20000"));
    EXPECT_EQ(second->GetZFGJJ(), Yuan("100.1"));

    rtl::IPtr<zov::ISSCHItem> summary;
    loaded->GetItem(0, summary);
    EXPECT_EQ(summary->GetXM(), "人数：2");
    EXPECT_EQ(summary->GetCHQBYXZ(), Yuan("11234.57"));
}

TEST_F(SSCHManagerTest, UpdateReplacesTheInputsButKeepsWorkNumberAndName) {
    ASSERT_EQ(Save(List({Row("001", "张三", "ID1", "5000", "1000")}).get(), "SAVETYPE=INSERT;"), 0);
    rtl::IPtr<zov::ISSCHItem> again = Row("099", "改名", "ID1", "6000", "0");
    again->SetQT(Yuan("12.3"));
    ASSERT_EQ(Save(List({again}).get(), "SAVETYPE=UPDATE;"), 0) << Errors->GetAllText();
    EXPECT_EQ(Select("SELECT GH, XM, BYXZ, QNYCXJJ, QT FROM CHGJ_GZXJMXB"),
              (std::vector<std::vector<std::string>>{{"001", "张三", "6000", "0", "12.3"}}));
}

TEST_F(SSCHManagerTest, AccumulatingUpdateAddsSalaryAndBonus) {
    ASSERT_EQ(Save(List({Row("001", "张三", "ID1", "5000.1", "1000")}).get(), "SAVETYPE=INSERT;"), 0);
    rtl::IPtr<zov::ISSCHItem> more = Row("001", "张三", "ID1", "0.2", "250.5");
    more->SetQT(Yuan("99"));
    auto* manager = dynamic_cast<zov::TSSCHManager*>(Manager.get());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->InsertOrUpdateObject(List({more}).get(), nullptr, true), 0) << Errors->GetAllText();
    EXPECT_EQ(Select("SELECT BYXZ, QNYCXJJ, QT FROM CHGJ_GZXJMXB"),
              (std::vector<std::vector<std::string>>{{"5000.3", "1250.5", "0"}}));
}

TEST_F(SSCHManagerTest, MonthDeleteLeavesOtherMonthsAndAgents) {
    ASSERT_EQ(Save(List({Row("001", "张三", "ID1", "1", "1"), Row("002", "李四", "ID2", "2", "2")}).get(),
                   "SAVETYPE=INSERT;"),
              0);
    Exec("INSERT INTO CHGJ_GZXJMXB (KJYWRID, SDYF, ZZLX, ZZHM) VALUES (1, '202002', '201', 'ID1')");
    Exec("INSERT INTO CHGJ_GZXJMXB (KJYWRID, SDYF, ZZLX, ZZHM) VALUES (2, '202001', '201', 'ID1')");
    std::string none;
    EXPECT_EQ(Manager->SaveObjects(nullptr, none = "SAVETYPE=DELFFYF;", nullptr), 0);
    EXPECT_EQ(Errors->GetLevel(), host::ERROR_LEVEL_MESSAGE);
    EXPECT_EQ(Errors->GetAllText(), "整月数据删除成功。");
    EXPECT_EQ(Select("SELECT KJYWRID, SDYF FROM CHGJ_GZXJMXB ORDER BY KJYWRID"),
              (std::vector<std::vector<std::string>>{{"1", "202002"}, {"2", "202001"}}));
}

TEST_F(SSCHManagerTest, OtherSaveTypesChangeNothing) {
    rtl::IPtr<zov::ISSCHItems> items = List({Row("001", "张三", "ID1", "1", "1")});
    for (const char* options : {"SAVETYPE=DELETE;", "SAVETYPE=insert;", ""})
        EXPECT_EQ(Save(items.get(), options), 0) << options;
    EXPECT_TRUE(Select("SELECT * FROM CHGJ_GZXJMXB").empty());
}

TEST_F(SSCHManagerTest, FailingStatementRollsTheWholeSaveBack) {
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON CHGJ_GZXJMXB WHEN NEW.ZZHM = 'BAD' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    rtl::IPtr<zov::ISSCHItems> items = List(
        {Row("001", "张三", "ID1", "1", "1"), Row("002", "坏", "BAD", "2", "2"), Row("003", "王五", "ID3", "3", "3")});
    EXPECT_EQ(Save(items.get(), "SAVETYPE=INSERT;"), -1);
    EXPECT_EQ(Errors->GetLevel(), host::ERROR_LEVEL_DATABASE);
    EXPECT_EQ(Errors->GetAllText(), "执行数据库操作失败，请联系服务商。");
    EXPECT_TRUE(Select("SELECT * FROM CHGJ_GZXJMXB").empty());
}

TEST_F(SSCHManagerTest, LoadOfAnEmptyMonthLeavesAnEmptyList) {
    rtl::IPtr<zov::ISSCHItems> items = List({Row("001", "张三", "ID1", "1", "1")});
    EXPECT_EQ(Manager->LoadObjects(items, true, nullptr, nullptr), 0);
    EXPECT_EQ(items->GetCount(), 0);
}

TEST_F(SSCHManagerTest, LoadFiltersByNameAndNumber) {
    ASSERT_EQ(Save(List({Row("1", "Zhang San", "ID1", "1", "0"), Row("2", "zhang", "ID2", "1", "0"),
                         Row("3", "Li Si", "ID3", "1", "0"), Row("4", "ZHANG", "XD4", "1", "0")})
                       .get(),
                   "SAVETYPE=INSERT;"),
              0);
    struct Case {
        const char* XM;
        const char* ZZHM;
        bool Exact;
        size_t Count;
    };
    const Case cases[] = {
        {"ang", "", false, 3},     {"zhang", "", true, 2}, {"", "id", false, 3},     {"ZHANG", "ID", false, 2},
        {"zhang", "id2", true, 1}, {"", "", false, 4},     {"nobody", "", false, 0},
    };
    for (const Case& c : cases) {
        rtl::IPtr<host::IQueryCondition> condition;
        zov::NewQueryCondition(condition);
        condition->SetXM(c.XM);
        condition->SetZZHM(c.ZZHM);
        condition->SetExactMatch(c.Exact);
        rtl::IPtr<zov::ISSCHItems> items = Load(condition.get());
        EXPECT_EQ(items->GetCount(), c.Count == 0 ? 0 : int32_t(c.Count + 1)) << c.XM << "/" << c.ZZHM;
    }
}

TEST_F(SSCHManagerTest, LoadFailureReportsAndLeavesTheListAlone) {
    Exec("DROP TABLE CHGJ_GZXJMXB");
    rtl::IPtr<zov::ISSCHItems> items = List({Row("001", "张三", "ID1", "1", "1")});
    EXPECT_EQ(Manager->LoadObjects(items, true, nullptr, nullptr), -1);
    EXPECT_EQ(items->GetCount(), 2);
    EXPECT_EQ(Errors->GetLevel(), host::ERROR_LEVEL_DATABASE);
    EXPECT_EQ(Errors->GetAllText(), "执行数据库操作失败，请联系服务商。");
}

TEST_F(SSCHManagerTest, NoDatabaseIsAnExceptionOfTheOperation) {
    TPlanningHub::Connection = nullptr;
    rtl::IPtr<zov::ISSCHItems> items;
    EXPECT_EQ(Manager->LoadObjects(items, true, nullptr, nullptr), -1);
    ASSERT_TRUE(items);
    EXPECT_EQ(Errors->GetLevel(), host::ERROR_LEVEL_EXCEPTION);
    EXPECT_EQ(Errors->GetAllText(), "[TSSCHManager.LoadObjects]获取数据库接口失败！");
}

} // namespace
