#include "host/HostDatabase.h"
#include "platform/rtl/Files.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(THostDatabase, BoundValuesAndTransactions) {
    host::THostDatabase db(":memory:");
    db.Exec("CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER)");
    db.Exec("INSERT INTO t VALUES (?, ?)", {std::string("a'; DROP TABLE t; --"), int64_t(1)});
    EXPECT_EQ(host::DBValueText(*db.QueryValue("SELECT v FROM t WHERE k = ?", {std::string("a'; DROP TABLE t; --")})),
              "1");
    EXPECT_THROW(db.Transaction([&] {
        db.Exec("INSERT INTO t VALUES ('b', 2)");
        db.Exec("INSERT INTO t VALUES ('b', 3)"); // duplicate key: the whole transaction goes
    }),
                 host::EHostDatabaseError);
    EXPECT_EQ(host::DBValueText(*db.QueryValue("SELECT COUNT(*) FROM t")), "1");
    db.Transaction([&] {
        db.Exec("INSERT INTO t VALUES ('c', 4)");
        try {
            db.Transaction([&] { db.Exec("INSERT INTO t VALUES ('c', 5)"); });
        } catch (const host::EHostDatabaseError&) {
        }
    });
    EXPECT_EQ(host::DBValueText(*db.QueryValue("SELECT COUNT(*) FROM t")), "2") << "an inner failure undoes its part";
    EXPECT_FALSE(db.QueryValue("SELECT v FROM t WHERE k = 'zz'"));
}

// A database file on disk with some rows, closed again: what every failure below must leave byte for byte.
class HostDatabaseFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::THostDatabase db(File);
        db.Exec("CREATE TABLE income (id INTEGER PRIMARY KEY, name TEXT, amount TEXT)");
        db.Transaction([&] {
            for (int i = 0; i < 50; ++i)
                db.Exec("INSERT INTO income (name, amount) VALUES (?, ?)",
                        {std::string("王伟"), std::string("8000.00")});
        });
        Before = rtl::ReadFileBytes(File);
    }
    // Rows enough to make the file grow well beyond its size.
    static void InsertMany(host::THostDatabase& db) {
        const std::string remark(2000, 'x');
        for (int i = 0; i < 200; ++i)
            db.Exec("INSERT INTO income (name, amount) VALUES (?, ?)", {remark, std::string("1.00")});
    }
    static int64_t Rows(host::THostDatabase& db) {
        return std::get<int64_t>(*db.QueryValue("SELECT COUNT(*) FROM income"));
    }
    // Only the database file: no journal is left beside it.
    std::size_t FilesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(FTemp.Folder()), {}));
    }

    rtltest::TTempDir FTemp{"hostdb"};
    const std::string File = FTemp.Path("host.db");
    std::string Before;
};

// On a full disk the transaction fails and the file is as it was; once there is room again the same connection
// saves, and what it saves stays.
TEST_F(HostDatabaseFileTest, AFullDiskLeavesTheFileAsItWasAndTheNextTransactionSaves) {
    const zovtest::TChildAnswer failed = zovtest::RunInChild([&](std::string& said) {
        host::THostDatabase db(File);
        if (!zovtest::LimitFileSize(static_cast<rlim_t>(rtl::FileSize(File)) + 4096))
            return zovtest::ChildSetUpFailed;
        try {
            db.Transaction([&] { InsertMany(db); });
            return 0;
        } catch (const host::EHostDatabaseError& e) {
            said = e.Message();
            return 1;
        }
    });
    EXPECT_EQ(failed.Code, 1) << failed.Said;
    EXPECT_EQ(rtl::ReadFileBytes(File), Before);
    EXPECT_EQ(FilesInFolder(), 1u);

    const zovtest::TChildAnswer retried = zovtest::RunInChild([&](std::string& said) {
        host::THostDatabase db(File);
        if (!zovtest::LimitFileSize(static_cast<rlim_t>(rtl::FileSize(File)) + 4096))
            return zovtest::ChildSetUpFailed;
        try {
            db.Transaction([&] { InsertMany(db); });
        } catch (const host::EHostDatabaseError& e) {
            said = e.Message();
        }
        if (!zovtest::LiftFileSizeLimit())
            return zovtest::ChildSetUpFailed;
        db.Transaction([&] { db.Exec("INSERT INTO income (name, amount) VALUES ('李芳', '6000.00')"); });
        return static_cast<int>(Rows(db));
    });
    EXPECT_EQ(retried.Code, 51) << retried.Said;
    host::THostDatabase db(File);
    EXPECT_EQ(Rows(db), 51) << "the retried transaction was committed";
}

// A crash in the middle of a transaction whose pages already reached the file: the next open rolls them back.
TEST_F(HostDatabaseFileTest, ACrashInTheMiddleOfATransactionIsRolledBackOnTheNextOpen) {
    const zovtest::TChildAnswer crashed = zovtest::RunInChild([&](std::string&) {
        host::THostDatabase db(File);
        // A small page cache spills the changed pages into the file before the commit.
        db.Exec("PRAGMA cache_size = 2");
        db.Transaction([&] {
            InsertMany(db);
            zovtest::CrashHere();
        });
        return 0;
    });
    ASSERT_EQ(crashed.Code, zovtest::ChildCrashed) << crashed.Said;
    ASSERT_NE(rtl::ReadFileBytes(File), Before) << "the crash was to leave changed pages in the file";

    host::THostDatabase db(File);
    EXPECT_EQ(Rows(db), 50);
    EXPECT_EQ(rtl::ReadFileBytes(File), Before);
    db.Transaction([&] { db.Exec("INSERT INTO income (name, amount) VALUES ('李芳', '6000.00')"); });
    EXPECT_EQ(Rows(db), 51);
}

} // namespace
