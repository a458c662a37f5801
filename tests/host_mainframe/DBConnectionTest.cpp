/*
 * Runs the host's database layer against an in-memory database and checks parameter binding, error
 * texts, nested transactions and commands of several statements. A connection hands out a
 * mechanism, the mechanism makes commands and queries, and an open query gives the fields and
 * values of its current row. Exec and Count wrap these steps for the tests. The last test opens an
 * installation's connections in a temporary folder instead and finds one by name, which goes
 * through shared state that it has to reset.
 */
#include "host/database/DBConnection.h"
#include "host/modulelib/ModuleLibState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using host::TDBParams;

class DBConnection : public ::testing::Test {
protected:
    void SetUp() override {
        // An in-memory database vanishes with its connection, so each test starts with an empty
        // table.
        FConnection = host::OpenDBConnection("TestCon", ":memory:");
        FConnection->GetMechanism(FMechanism);
        // UNIQUE on NAME lets a test provoke a failure by inserting the same name twice. ID is
        // left out of the inserts and numbered by the database.
        ASSERT_TRUE(Exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT NOT NULL UNIQUE, AMOUNT REAL)"));
    }
    bool Exec(const std::string& sql, const TDBParams& params = {}) {
        rtl::IPtr<host::IDBCommand> command;
        FMechanism->NewCommand(command);
        bool ok = command->Execute(sql, params);
        // Copied because the command is released when Exec returns. After a success it overwrites
        // the error of an earlier call.
        FLastError = command->GetLastError();
        return ok;
    }
    int64_t Count() {
        // The query runs on the same connection as Exec, so it also counts rows of a transaction
        // that is still open.
        rtl::IPtr<host::IDBQuery> query;
        FMechanism->NewQuery(query);
        EXPECT_TRUE(query->Open("SELECT COUNT(*) FROM T", {}));
        rtl::IPtr<host::IDBFields> fields;
        query->GetFields(fields);
        rtl::IPtr<host::IDBValue> value;
        fields->Field(0, value);
        return value->AsInteger();
    }
    rtl::IPtr<host::IDBConnection> FConnection;
    rtl::IPtr<host::IDBMechanism> FMechanism;
    std::string FLastError;
};

TEST_F(DBConnection, ParametersAreBoundNeverSpliced) {
    // Put into the SQL as text, the quote would end the literal and the DROP TABLE would run.
    // Bound, it is stored and read back letter for letter.
    const std::string hostile = "x'); DROP TABLE T; --";
    ASSERT_TRUE(Exec("INSERT INTO T (NAME, AMOUNT) VALUES (?, ?)", {hostile, 12.5}));
    // std::monostate binds NULL, which reads back below as IsNull and as empty text.
    ASSERT_TRUE(Exec("INSERT INTO T (NAME, AMOUNT) VALUES (?, ?)", {std::string("二"), std::monostate()}));
    rtl::IPtr<host::IDBQuery> query;
    FMechanism->NewQuery(query);
    ASSERT_TRUE(query->Open("SELECT ID, NAME, AMOUNT FROM T WHERE ID >= ? ORDER BY ID", {int64_t(1)}));
    EXPECT_EQ(query->RecordCount(), 2);
    rtl::IPtr<host::IDBFields> fields;
    query->GetFields(fields);
    EXPECT_EQ(fields->Count(), 3);
    EXPECT_EQ(fields->FieldName(1), "NAME");
    rtl::IPtr<host::IDBValue> value;
    // Open leaves the query on its first row, so no Next is needed before this. The column is
    // found whatever the case of its name.
    fields->FieldByName("name", value);
    EXPECT_EQ(value->AsString(), hostile);
    fields->Field(2, value);
    EXPECT_DOUBLE_EQ(value->AsFloat(), 12.5);
    EXPECT_EQ(value->AsString(), "12.5");
    query->Next();
    query->GetFields(fields);
    fields->Field(2, value);
    EXPECT_TRUE(value->IsNull());
    EXPECT_EQ(value->AsString(), "");
    // Columns count from 0, so 3 is one past the last.
    EXPECT_THROW(fields->Field(3, value), host::EDBError);
    EXPECT_THROW(fields->FieldByName("NOPE", value), host::EDBError);
    query->Next();
    EXPECT_TRUE(query->Eof());
    EXPECT_THROW(query->GetFields(fields), host::EDBError);
    query->First();
    EXPECT_FALSE(query->Eof());
}

TEST_F(DBConnection, FailuresAnswerFalseWithTheReasonButNoValues) {
    ASSERT_TRUE(Exec("INSERT INTO T (NAME) VALUES (?)", {std::string("secret-410102")}));
    // The reason has to name the broken constraint but not the bound value, which may be personal
    // data.
    EXPECT_FALSE(Exec("INSERT INTO T (NAME) VALUES (?)", {std::string("secret-410102")}));
    EXPECT_NE(FLastError.find("UNIQUE"), std::string::npos) << FLastError;
    EXPECT_EQ(FLastError.find("secret"), std::string::npos);
    EXPECT_FALSE(Exec("INSERT INTO T (NAME) VALUES (?)", {}));
    EXPECT_EQ(FLastError, "参数个数与SQL语句不符");
    // Blank text is a failure, not a command that succeeds by doing nothing.
    EXPECT_FALSE(Exec("   "));
    EXPECT_FALSE(Exec("SELEC 1"));
    EXPECT_NE(FLastError.find("syntax error"), std::string::npos);
    rtl::IPtr<host::IDBQuery> query;
    FMechanism->NewQuery(query);
    EXPECT_FALSE(query->Open("SELECT * FROM NOSUCH", {}));
    EXPECT_NE(query->GetLastError().find("NOSUCH"), std::string::npos);
    EXPECT_EQ(query->RecordCount(), 0);
}

TEST_F(DBConnection, TransactionsNestAndRollBackTheirOwnLevel) {
    // BeginTrans answers the new depth. The inner rollback takes back only b, so a remains and the
    // count is 1. The commit keeps a, and the later rollback takes back only c. After that no
    // level is open, and both commit and rollback throw.
    EXPECT_EQ(FConnection->BeginTrans(), 1);
    ASSERT_TRUE(Exec("INSERT INTO T (NAME) VALUES ('a')"));
    EXPECT_EQ(FConnection->BeginTrans(), 2);
    ASSERT_TRUE(Exec("INSERT INTO T (NAME) VALUES ('b')"));
    FConnection->RollbackTrans();
    EXPECT_EQ(FConnection->TransactionDepth(), 1);
    EXPECT_EQ(Count(), 1);
    FConnection->CommitTrans();
    EXPECT_EQ(Count(), 1);
    FConnection->BeginTrans();
    ASSERT_TRUE(Exec("INSERT INTO T (NAME) VALUES ('c')"));
    FConnection->RollbackTrans();
    EXPECT_EQ(Count(), 1);
    EXPECT_THROW(FConnection->CommitTrans(), host::EDBError);
    EXPECT_THROW(FConnection->RollbackTrans(), host::EDBError);
}

TEST_F(DBConnection, ACommandRunsEveryStatementOfItsText) {
    // The one parameter belongs to the first statement; the second has none, and both rows arrive.
    ASSERT_TRUE(Exec("INSERT INTO T (NAME) VALUES (?); INSERT INTO T (NAME) VALUES ('z');", {std::string("y")}));
    EXPECT_EQ(Count(), 2);
    rtl::IPtr<host::IDBCommand> command;
    FMechanism->NewCommand(command);
    ASSERT_TRUE(command->Execute("UPDATE T SET AMOUNT = 1", {}));
    EXPECT_EQ(command->RowsAffected(), 2);
}

TEST(InstallationConnections, TheAccountConnectionIsTheInstallationsAccountDatabase) {
    const rtltest::TTempDir dir("dbcon");
    host::OpenInstallationConnections(dir.Folder());
    rtl::IPtr<host::IDBConnection> connection;
    std::string err;
    host::GetDBConnection(connection, "UxAccountMainCon", err);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetName(), "UxAccountMainCon");
    rtl::IPtr<host::IDBMechanism> mechanism;
    connection->GetMechanism(mechanism);
    rtl::IPtr<host::IDBCommand> command;
    mechanism->NewCommand(command);
    EXPECT_TRUE(command->Execute("CREATE TABLE UC_PERSON (ID TEXT)", {}));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.Folder()) / "account.db"));
    // The references are dropped before the shared state is reset, so nothing held here keeps
    // account.db open when dir, declared first and so destroyed last, goes away.
    connection = nullptr;
    command = nullptr;
    mechanism = nullptr;
    host::ResetModuleLibState();
}

} // namespace
