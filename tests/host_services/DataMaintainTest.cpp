// The clean-up of past years on a copy of the sample installation (wage items of 2016 and 2017 for the first
// agent): backup, removal and restore, and what a failure leaves.

#include "host/datamaintain/DataMaintain.h"
#include "host/ListService.h"
#include "tests/host_services/HostServicesTesting.h"

#include <zip.h>

namespace {

using host::THostDatabase;

class DataMaintain : public hosttest::SampleInstallationTest {
protected:
    void SetUp() override {
        SampleInstallationTest::SetUp();
        Service = rtl::MakeIntf<host::TDataClearAndRestore>();
    }
    THostDatabase& Db() { return *host::CurrentInstallation()->Database(); }
    int64_t Rows(const std::string& year) {
        return std::get<int64_t>(
            *Db().QueryValue("SELECT COUNT(*) FROM TaxItems WHERE AgentId = 1 AND substr(Period, 1, 4) = ?", {year}));
    }
    // Every stored value of the agent's items, to see that a failure changed nothing.
    std::string AllRows() {
        std::string all;
        Db().Query("SELECT ItemCode, Period, ZZLX, ZZHM, XM, YNSE, SRE, Fields FROM TaxItems ORDER BY AgentId, "
                   "Period, ZZHM",
                   {}, [&](const std::vector<host::TDBValue>& r) {
                       for (const auto& v : r)
                           all += host::DBValueText(v) + "|";
                       all += "\n";
                   });
        return all;
    }
    rtl::IPtr<host::IStringList> List(std::initializer_list<const char*> years) {
        auto list = rtl::MakeIntf<host::TStringList>();
        for (const char* y : years)
            list->Add(y);
        return list;
    }
    std::vector<std::string> Years() {
        rtl::IPtr<host::IStringList> list;
        Service->GetYears(list);
        std::vector<std::string> out;
        for (int32_t i = 0; i < list->Count(); ++i)
            out.push_back(list->Get(i));
        return out;
    }
    rtl::IPtr<host::IErrorInfo> Outcome() {
        rtl::IPtr<host::IErrorInfo> info;
        Service->GetErrorInfo(info);
        return info;
    }
    std::string Report() {
        auto info = Outcome();
        EXPECT_EQ(info->GetLevel(), host::ERROR_LEVEL_REPORT_FILE) << info->GetAllText();
        return Slurp(info->GetText());
    }
    std::vector<std::string> BackupFiles() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(Service->GetBackupDir()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    rtl::IPtr<host::TDataClearAndRestore> Service;
};

TEST_F(DataMaintain, TheSampleOffersItsTwoPastYearsAndTheirMonths) {
    EXPECT_EQ(Years(), (std::vector<std::string>{"2016", "2017"})) << "the current year 2018 is not offered";
    EXPECT_FALSE(Service->IsMonthEmpty("201612"));
    EXPECT_TRUE(Service->IsMonthEmpty("201513"));
    EXPECT_TRUE(Service->IsMonthEmpty("202601")) << "the other agent's months do not count";
    EXPECT_EQ(Service->GetBackupDir(), Base() + "backup/");
}

TEST_F(DataMaintain, ACleanedYearComesBackWhole) {
    const std::string before = AllRows();
    ASSERT_EQ(Service->ClearAndBackup(List({"2016"}).get(), nullptr, nullptr), 0) << Outcome()->GetAllText();
    EXPECT_EQ(Rows("2016"), 0);
    EXPECT_EQ(Rows("2017"), 24);
    EXPECT_EQ(Years(), std::vector<std::string>{"2017"});
    const std::string zip = Service->GetBackupDir() + "91110105MA01SAMPLE_2016.ZIP";
    EXPECT_EQ(BackupFiles(), std::vector<std::string>{"91110105MA01SAMPLE_2016.ZIP"}) << "no temporary file is left";
    EXPECT_NE(Report().find("2016年度：清理24条记录"), std::string::npos);

    // The archive is an ordinary ZIP that other tools read.
    int code = 0;
    zip_t* archive = zip_open(zip.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(zip_get_num_entries(archive, 0), 2);
    EXPECT_GE(zip_name_locate(archive, "TaxItems/2016.json", 0), 0);
    zip_discard(archive);

    ASSERT_EQ(Service->Restore(zip, nullptr, nullptr), 0) << Outcome()->GetAllText();
    EXPECT_EQ(AllRows(), before);
    EXPECT_NE(Report().find("2016年度：恢复24条记录"), std::string::npos);
}

TEST_F(DataMaintain, RestoringAYearThatHoldsDataAgainMergesWithoutDuplicates) {
    ASSERT_EQ(Service->ClearAndBackup(List({"2016", "2017"}).get(), nullptr, nullptr), 0);
    EXPECT_TRUE(Years().empty());
    // Two months of 2016 are entered again before the restore.
    Db().Exec("INSERT INTO TaxItems (ItemCode, Period, ZZLX, ZZHM, AgentId, XM, YNSE, SRE, Fields) VALUES "
              "('0101', '201601', '201', '11010519680918807X', 1, '王伟', 1, 2, '{}'), "
              "('0101', '201602', '201', '11010519680918807X', 1, '王伟', 1, 2, '{}')");
    ASSERT_EQ(Service->Restore("backup/91110105MA01SAMPLE_2016-2017.ZIP", nullptr, nullptr), 0)
        << "a relative name is taken inside the installation: " << Outcome()->GetAllText();
    EXPECT_EQ(Rows("2016"), 24);
    EXPECT_EQ(Rows("2017"), 24);
    EXPECT_NE(Report().find("2016年度：恢复22条记录，2条记录已存在，未重复恢复"), std::string::npos);
    EXPECT_EQ(std::get<int64_t>(*Db().QueryValue("SELECT YNSE FROM TaxItems WHERE Period = '201601' AND AgentId = 1 "
                                                 "AND ZZHM = '11010519680918807X'")),
              1)
        << "the row entered again is kept";
}

TEST_F(DataMaintain, AFailureInTheMiddleOfTheRemovalLeavesEveryRecord) {
    const std::string before = AllRows();
    // The database refuses to remove the second year, after the first one's rows went.
    Db().Exec("CREATE TRIGGER KeepFebruary BEFORE DELETE ON TaxItems WHEN OLD.Period = '201702' "
              "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_EQ(Service->ClearAndBackup(List({"2016", "2017"}).get(), nullptr, nullptr), -1);
    EXPECT_EQ(AllRows(), before);
    auto info = Outcome();
    EXPECT_EQ(info->GetLevel(), host::ERROR_LEVEL_MESSAGE);
    EXPECT_EQ(info->GetText().rfind("清理数据失败，数据未做任何改动：", 0), 0u) << info->GetText();
    EXPECT_TRUE(BackupFiles().empty()) << "the backup of data still in place is not kept";
}

TEST_F(DataMaintain, ACleanThatCannotWriteItsBackupRemovesNothing) {
    const std::string before = AllRows();
    Spit(Path("blocker"), "a file where the folder should be");
    Service->SetBackupDir(Path("blocker/backup"));
    EXPECT_EQ(Service->ClearAndBackup(List({"2016"}).get(), nullptr, nullptr), -1);
    EXPECT_EQ(AllRows(), before);
    EXPECT_NE(Outcome()->GetText().find("无法创建"), std::string::npos) << Outcome()->GetText();
}

TEST_F(DataMaintain, RefusedRequests) {
    Spit(Path("not.ZIP"), "PK but no archive");
    const struct {
        std::function<int32_t()> Call;
        const char* Message;
    } cases[] = {
        {[&] { return Service->ClearAndBackup(List({}).get(), nullptr, nullptr); }, "请选择要清理的年度！"},
        {[&] { return Service->ClearAndBackup(nullptr, nullptr, nullptr); }, "请选择要清理的年度！"},
        {[&] { return Service->ClearAndBackup(List({"2018"}).get(), nullptr, nullptr); },
         "[2018]年度没有可清理的历史数据。"},
        {[&] {
             return Service->ClearAndBackup(List({"2016", "x"}).get(), nullptr, nullptr);
         },
         "[x]年度没有可清理的历史数据。"},
        {[&] { return Service->Restore(Path("none.ZIP"), nullptr, nullptr); }, "不存在"},
        {[&] { return Service->Restore(Path("not.ZIP"), nullptr, nullptr); }, "不是有效的数据备份文件"},
    };
    const std::string before = AllRows();
    for (const auto& c : cases) {
        EXPECT_EQ(c.Call(), -1) << c.Message;
        EXPECT_NE(Outcome()->GetText().find(c.Message), std::string::npos) << Outcome()->GetText();
    }
    EXPECT_EQ(AllRows(), before);
}

TEST_F(DataMaintain, ABackupOfAnotherAgentIsNotRestored) {
    ASSERT_EQ(Service->ClearAndBackup(List({"2017"}).get(), nullptr, nullptr), 0);
    const std::string zip = Service->GetBackupDir() + "91110105MA01SAMPLE_2017.ZIP";
    host::CurrentInstallation()->WriteConfig(host::TConfigScope::System, "Company", "AgentId", "2");
    EXPECT_EQ(Service->Restore(zip, nullptr, nullptr), -1);
    EXPECT_EQ(Outcome()->GetText(), "备份文件属于扣缴义务人[北京示例科技有限公司]，不能恢复到当前扣缴义务人。");
    EXPECT_EQ(Rows("2017"), 0);
}

TEST_F(DataMaintain, ADamagedArchiveIsRefusedAndChangesNothing) {
    ASSERT_EQ(Service->ClearAndBackup(List({"2016"}).get(), nullptr, nullptr), 0);
    const std::string zip = Service->GetBackupDir() + "91110105MA01SAMPLE_2016.ZIP";
    std::string bytes = Slurp(zip);
    // A byte inside the compressed year entry: its CRC no longer matches.
    bytes[bytes.size() / 2] ^= 0x55;
    Spit(zip, bytes);
    EXPECT_EQ(Service->Restore(zip, nullptr, nullptr), -1);
    EXPECT_EQ(Rows("2016"), 0);
}

} // namespace
