// The import's stores when the disk fills up or the process dies in the middle of a save: the rule file and the
// month's data file keep what was stored before, a leftover temporary file does not disturb the next load, and
// the next save succeeds. Each failure happens in a child process (tests/support/ChildProcess.h).

#include "frame/f_BusinessObject.h"
#include "income_import/f_SLBImportData.h"
#include "income_import/f_SLBSetManagerImpl.h"
#include "platform/hostapi/ErrorInfo.h"
#include "platform/rtl/Files.h"
#include "tests/income_import/SLBImportTesting.h"
#include "tests/support/ChildProcess.h"
#include "ui/f_HandOver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace importtest {
namespace {

using rtl::IPtr;
namespace fs = std::filesystem;

class StoreFailureTest : public ImportEngineTest {
protected:
    // The names in the file's folder, the file itself first.
    static std::vector<std::string> Beside(const std::string& file) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
            const std::string own = fs::path(file).filename().string();
            return (a == own) != (b == own) ? a == own : a < b;
        });
        return names;
    }
    // A save in a child process whose files cannot grow beyond the file as it is now.
    static zovtest::TChildAnswer SaveOnAFullDisk(const std::string& file,
                                                 const std::function<int(std::string&)>& save) {
        const auto limit = static_cast<rlim_t>(rtl::FileSize(file));
        return zovtest::RunInChild([&](std::string& said) {
            if (!zovtest::LimitFileSize(limit))
                return zovtest::ChildSetUpFailed;
            return save(said);
        });
    }
    // A save in a child process that dies once the new text is written and before it replaces the old file.
    static zovtest::TChildAnswer SaveAndCrashBeforeTheRename(const std::function<int(std::string&)>& save) {
        return zovtest::RunInChild([&](std::string& said) {
            rtl::detail::BeforeAtomicRename = [](const std::string&, const std::string&) { zovtest::CrashHere(); };
            return save(said);
        });
    }

    // The rule manager's file, first with import mode 1 and a long remark sample in the second version, so that
    // the second is the longer.
    IPtr<zov::TZCGZXJSLBSetManager> RuleManager() { return rtl::MakeIntf<zov::TZCGZXJSLBSetManager>(); }
    static int SaveRuleVersion(const IPtr<zov::TZCGZXJSLBSetManager>& manager, int mode, std::string& said) {
        IPtr<zov::ISLBImportRules> rules;
        manager->GetImportRules(rules);
        rules->SetImportMode(mode);
        IPtr<zov::ISLBImportSettings> settings = rules->GetImportSettings();
        std::string sample;
        for (int i = 0; i < mode * 200; ++i)
            sample += "备注";
        settings->GetImportSetting(settings->GetCount() - 1)->SetSampleData(sample);
        const int answer = manager->SaveRules();
        IPtr<host::IErrorInfo> errors;
        manager->GetErrorInfo(errors);
        said = errors->GetAllText();
        return answer;
    }
    int SavedRuleMode() {
        IPtr<zov::TZCGZXJSLBSetManager> manager = RuleManager();
        EXPECT_FALSE(manager->RuleFileUnreadable());
        IPtr<zov::ISLBImportRules> rules;
        manager->GetImportRules(rules);
        return rules->GetImportMode();
    }

    // The month's records: the first save holds one, the second save adds count more.
    void AddRecords(const IPtr<zov::TZCGZXJSLBImportManager>& engine, int count) {
        IPtr<host::ITaxItems> items;
        engine->GetItems(items);
        for (int i = 0; i < count; ++i) {
            IPtr<host::ITaxItem> record;
            engine->NewItem(record);
            record->SetValueByName("XM", i == 0 ? "王伟" : "李芳");
            record->SetValueByName("ZZHM", i == 0 ? ID1 : ID2);
            record->SetValueByName("SRE_CJ", std::to_string(8000 + i));
            items->AddTaxItem(record.get());
        }
        engine->SetModified(true);
    }
    IPtr<zov::TZCGZXJSLBImportManager> Reopen() {
        IPtr<zov::TZCGZXJSLBImportManager> engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
        EXPECT_EQ(engine->Init(0, nullptr), 0);
        EXPECT_EQ(engine->LoadData(nullptr), 0);
        return engine;
    }
    static int RecordCount(const IPtr<zov::TZCGZXJSLBImportManager>& engine) {
        IPtr<host::ITaxItems> items;
        engine->GetItems(items);
        return items->GetCount();
    }
    // The second save, answering as the screen sees it: the engine's answer, and -2 when a failed save cleared
    // Modified (the screen would no longer offer to save).
    static int SaveData(const IPtr<zov::TZCGZXJSLBImportManager>& engine, std::string& said) {
        IPtr<host::IErrorInfo> errors;
        engine->GetErrorInfo(errors);
        errors->Clear();
        const int answer = engine->SaveData(nullptr);
        said = errors->GetAllText();
        return answer != 0 && !engine->GetModified() ? -2 : answer;
    }
};

TEST_F(StoreFailureTest, AFullDiskKeepsTheRuleFile) {
    std::string said;
    ASSERT_EQ(SaveRuleVersion(RuleManager(), 1, said), 0) << said;
    IPtr<zov::TZCGZXJSLBSetManager> manager = RuleManager();
    const std::string file = manager->RulePath();
    const std::string before = rtl::ReadFileBytes(file);

    const zovtest::TChildAnswer answer =
        SaveOnAFullDisk(file, [&](std::string& text) { return SaveRuleVersion(manager, 2, text) == -1 ? 1 : 0; });
    EXPECT_EQ(answer.Code, 1) << answer.Said;
    EXPECT_NE(answer.Said.find("[TSLBSetManager.SaveRules]"), std::string::npos) << answer.Said;
    EXPECT_NE(answer.Said.find("File too large"), std::string::npos) << answer.Said;
    EXPECT_EQ(rtl::ReadFileBytes(file), before);
    EXPECT_EQ(Beside(file), std::vector<std::string>{fs::path(file).filename().string()});
    EXPECT_EQ(SavedRuleMode(), 1);
}

TEST_F(StoreFailureTest, ACrashBeforeTheRenameKeepsTheRuleFileAndTheNextSaveSucceeds) {
    std::string said;
    ASSERT_EQ(SaveRuleVersion(RuleManager(), 1, said), 0) << said;
    IPtr<zov::TZCGZXJSLBSetManager> manager = RuleManager();
    const std::string file = manager->RulePath();
    const std::string before = rtl::ReadFileBytes(file);

    const zovtest::TChildAnswer answer =
        SaveAndCrashBeforeTheRename([&](std::string& text) { return SaveRuleVersion(manager, 2, text); });
    ASSERT_EQ(answer.Code, zovtest::ChildCrashed) << answer.Said;
    EXPECT_EQ(rtl::ReadFileBytes(file), before);
    ASSERT_EQ(Beside(file).size(), 2u) << "the temporary file stays where the crash left it";
    EXPECT_EQ(SavedRuleMode(), 1);

    ASSERT_EQ(SaveRuleVersion(RuleManager(), 2, said), 0) << said;
    EXPECT_EQ(SavedRuleMode(), 2);
}

TEST_F(StoreFailureTest, AFullDiskKeepsTheDataFileAndReportsTheFailure) {
    AddRecords(Engine, 1);
    ASSERT_EQ(Engine->SaveData(nullptr), 0) << Messages();
    const std::string file = Engine->DataFileName();
    const std::string before = rtl::ReadFileBytes(file);

    AddRecords(Engine, 40);
    const zovtest::TChildAnswer answer =
        SaveOnAFullDisk(file, [&](std::string& text) { return SaveData(Engine, text) == -1 ? 1 : 0; });
    EXPECT_EQ(answer.Code, 1) << answer.Said;
    EXPECT_EQ(answer.Said.find("数据保存成功！"), std::string::npos) << answer.Said;
    EXPECT_NE(answer.Said.find("[TSLBImportManager.SaveData]"), std::string::npos) << answer.Said;
    EXPECT_NE(answer.Said.find("File too large"), std::string::npos) << answer.Said;
    EXPECT_EQ(rtl::ReadFileBytes(file), before);
    EXPECT_EQ(Beside(file), std::vector<std::string>{"ZCGZXJ.dat"});
    EXPECT_EQ(RecordCount(Reopen()), 1);
}

TEST_F(StoreFailureTest, ACrashBeforeTheRenameKeepsTheDataFileAndTheNextSaveSucceeds) {
    AddRecords(Engine, 1);
    ASSERT_EQ(Engine->SaveData(nullptr), 0) << Messages();
    const std::string file = Engine->DataFileName();
    const std::string before = rtl::ReadFileBytes(file);

    AddRecords(Engine, 40);
    const zovtest::TChildAnswer answer =
        SaveAndCrashBeforeTheRename([&](std::string& text) { return SaveData(Engine, text); });
    ASSERT_EQ(answer.Code, zovtest::ChildCrashed) << answer.Said;
    EXPECT_EQ(rtl::ReadFileBytes(file), before);
    ASSERT_EQ(Beside(file).size(), 2u) << "the temporary file stays where the crash left it";
    IPtr<zov::TZCGZXJSLBImportManager> again = Reopen();
    EXPECT_EQ(RecordCount(again), 1);

    AddRecords(again, 40);
    std::string said;
    ASSERT_EQ(SaveData(again, said), 0) << said;
    EXPECT_EQ(said, "数据保存成功！");
    EXPECT_EQ(RecordCount(Reopen()), 41);
}

// A report that cannot be written is the caller's failure: no report is named, and the host's empty file for it
// does not stay behind in the temporary folder.
TEST_F(StoreFailureTest, AReportThatDoesNotFitIsAFailureAndLeavesNoFile) {
    const std::string temp = host::CurrentInstallation()->Folder("temp");
    fs::create_directories(temp);
    const auto filesBefore = std::distance(fs::directory_iterator(temp), {});
    IPtr<host::IErrorInfo> errors;
    Engine->GetErrorInfo(errors);
    errors->Clear();
    const zovtest::TChildAnswer answer = zovtest::RunInChild([&](std::string& said) {
        if (!zovtest::LimitFileSize(1024))
            return zovtest::ChildSetUpFailed;
        try {
            zov::AddReportFile(std::string(4096, 'x'), *errors);
        } catch (const rtl::EFCreateError& e) {
            said = e.Message();
        }
        said += "|" + std::to_string(errors->GetCount()) + "|";
        for (const auto& entry : fs::directory_iterator(temp))
            said += entry.path().filename().string() + " ";
        return 0;
    });
    ASSERT_EQ(answer.Code, 0) << answer.Said;
    EXPECT_NE(answer.Said.find("File too large|0|"), std::string::npos) << answer.Said;
    EXPECT_EQ(std::distance(fs::directory_iterator(temp), {}), filesBefore) << answer.Said;
}

} // namespace
} // namespace importtest
