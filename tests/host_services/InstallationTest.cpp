// The installation folder and the services that read it, reached through the global-access hub.

#include "host/GlobalAccess.h"
#include "host/ServiceLibrary.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/ClientState.h"
#include "platform/hostapi/CompanyInfo.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/GridOptions.h"
#include "platform/hostapi/HostFuncService.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"

#include "HostServicesTesting.h"

#include <filesystem>

namespace {

// Each test starts with the sample installation open and the service library running. FHub comes
// from the running factory by interface id, the way any service is created, and FSysInfo comes
// from FHub. Both references are kept across CloseInstallation and OpenInstallation in some tests,
// so they must work for whichever installation is current.
class Installation : public hosttest::SampleInstallationTest {
protected:
    void SetUp() override {
        SampleInstallationTest::SetUp();
        host::StartServiceLibrary();
        rtl::IPtr<rtl::IInterface> instance;
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null FHub. TearDown still runs and must cope with empty references.
        ASSERT_TRUE(host::RunningServiceFactory()->CreateInstance(rtl::GUIDToString(host::IGlobalAccess::IID),
                                                                  host::IGlobalAccess::IID, instance));
        FHub = rtl::As<host::IGlobalAccess>(instance);
        FHub->GetSysInfo(FSysInfo);
    }
    void TearDown() override {
        // The references are dropped before the library stops, so that none held here outlives the
        // services behind it. The base fixture goes last, in the reverse order of SetUp.
        FSysInfo = nullptr;
        FHub = nullptr;
        host::StopServiceLibrary();
        SampleInstallationTest::TearDown();
    }
    rtl::IPtr<host::IGlobalAccess> FHub;
    rtl::IPtr<host::ISysInfo> FSysInfo;
};

TEST_F(Installation, FoldersEndWithASeparatorAndExist) {
    EXPECT_EQ(FSysInfo->GetBaseFolder(), Base());
    // The trailing slash is part of the expected value. Callers append a file name to a folder
    // without adding a separator, as the last check of this test does.
    const std::pair<std::string, std::string> folders[] = {
        {FSysInfo->GetBitmapFolder(), "bitmaps/"}, {FSysInfo->GetImageFolder(), "images/"},
        {FSysInfo->GetToolsFolder(), "tools/"},    {FSysInfo->GetTemplateFolder(), "templates/"},
        {FSysInfo->GetReportFolder(), "reports/"}, {FSysInfo->GetConfigFolder(), "config/"},
        {FSysInfo->GetTempFolder(), "temp/"},
    };
    for (const auto& [folder, name] : folders) {
        EXPECT_EQ(folder, Base() + name);
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
    EXPECT_TRUE(std::filesystem::exists(Base() + "host.db"));
    EXPECT_TRUE(std::filesystem::exists(FSysInfo->GetConfigFolder() + "ZOVFuzzyMatchConfig.ini"));
}

TEST_F(Installation, ConfigurationIgnoresCaseAndKeepsWrites) {
    // The default "0" differs from the stored "9", so a lookup that failed and fell back to its
    // default would show here.
    EXPECT_EQ(FSysInfo->ReadSysConfig("SysConfig", "MaxDataRow", "0"), "9");
    EXPECT_EQ(FSysInfo->ReadSysConfig("sysconfig", "maxdatarow", "0"), "9");
    EXPECT_EQ(FSysInfo->ReadSysConfig("SysConfig", "NoSuchKey", "dflt"), "dflt");
    EXPECT_EQ(FSysInfo->ReadConfig("FuzzyMatching", "zzhm", ""), "|证照号码|身份证号码|身份证号|");
    EXPECT_EQ(FSysInfo->ReadConfig("SysConfig", "MaxDataRow", "none"), "none"); // the user's, not the system's
    EXPECT_EQ(FSysInfo->GetSystemName(), "代扣代缴系统");

    // The two writes differ only in the case of section and key, so the second must replace the
    // first. Closing and reopening before the read shows that the value was stored and not just
    // held in memory, and that an FSysInfo obtained earlier serves the reopened installation.
    FSysInfo->WriteConfig("ColumnSet", "ZovHost1+list", "姓名=1,0|");
    FSysInfo->WriteConfig("columnset", "ZOVHOST1+LIST", "姓名=0,0|");
    host::CloseInstallation();
    host::OpenInstallation(Path("inst"));
    EXPECT_EQ(FSysInfo->ReadConfig("ColumnSet", "ZovHost1+list", ""), "姓名=0,0|");
}

TEST_F(Installation, AgentPeriodAndDeclarations) {
    rtl::IPtr<host::ICompanyInfo> company;
    FHub->GetCompanyInfo(company);
    ASSERT_TRUE(company);
    EXPECT_EQ(company->AgentId(), 1);
    EXPECT_EQ(company->GetAgentFolder(), "91110105MA01SAMPLE");

    rtl::IPtr<host::ISBInfo> sb;
    FHub->GetSBInfo(sb);
    EXPECT_EQ(sb->GetCurrentPeriod(), "201806");
    // An empty period stands for the current one: here it asks about 201806, which is undeclared,
    // while 201805 is declared.
    EXPECT_FALSE(sb->IsDeclared("SB0603", ""));
    EXPECT_TRUE(sb->IsDeclared("SB0603", "201805"));
    host::CurrentInstallation()->SetDeclared("SB0603", "201806", true);
    EXPECT_TRUE(sb->IsDeclared("SB0603", ""));
    // "0" is read as the current period too, just like the empty text.
    EXPECT_TRUE(sb->IsDeclared("SB0603", "0"));
    EXPECT_FALSE(sb->IsDeclared("SB0604", ""));
    // Moving the period on must reach the ISBInfo already handed out. The empty period now asks
    // about 201807, so the declaration made for 201806 no longer answers it.
    host::CurrentInstallation()->SetCurrentPeriod("201807");
    EXPECT_EQ(sb->GetCurrentPeriod(), "201807");
    EXPECT_FALSE(sb->IsDeclared("SB0603", ""));
    EXPECT_THROW(host::CurrentInstallation()->SetCurrentPeriod("201813"), host::EHostInstallationError);
}

TEST_F(Installation, ClientStateGridOptionsAndHostFunctions) {
    rtl::IPtr<host::IClientState> state;
    FHub->GetClientState(state);
    EXPECT_EQ(state->OnlineDisabled(), 0);
    rtl::IPtr<host::IGridOptions> grid;
    FHub->GetGridOptions(grid);
    EXPECT_EQ(grid->MaxSortRows(), 10000);

    rtl::IPtr<host::IHostFuncService> funcs;
    FHub->GetHostFuncService(funcs);
    EXPECT_EQ(funcs->GetLayoutKey(), "ZovHost1");
    std::string result;
    // The refusal has two parts: the call returns false, and result carries a parameter text from
    // which GetParamValue takes the message under ExecuteMsg. The attempt is also entered in the
    // transcript, as the only line so far.
    EXPECT_FALSE(funcs->OpenHostFunction(nullptr, "93108-03-01-00-00", result));
    rtl::IPtr<host::IBaseFuncs> base;
    FHub->GetBaseFuncs(base);
    EXPECT_EQ(base->GetParamValue(result, "ExecuteMsg"), "模拟宿主中没有功能[93108-03-01-00-00]。");
    auto lines = host::UIScript().Transcript();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Kind, "HostFunction");
    EXPECT_EQ(lines[0].Text, "93108-03-01-00-00");

    rtl::IPtr<host::IPrintDataSet> data;
    // Nothing is filled into this data set, yet the last PrintReport accepts it. What gets refused
    // is a null data set, not one without rows.
    base->NewPrintDataSet(data);
    std::string error;
    std::string reports = FSysInfo->GetReportFolder();
    // The sample installation brings the planning's report files; a missing one is refused.
    std::filesystem::remove(reports + "nsrjcxxNJXX.rav");
    EXPECT_FALSE(funcs->PrintReport(reports + "nsrjcxxNJXX.rav", reports + "rpt_chdbmx.xml", reports + "PrinterSet.xml",
                                    1, 0, 0, data.get(), nullptr, error, nullptr));
    EXPECT_NE(error.find("nsrjcxxNJXX.rav"), std::string::npos);
    // One letter is enough content for each file, because the print checked here needs the files
    // to exist and not to be real reports. With all three in place, the null data set is the only
    // reason left for the next refusal.
    for (const char* name : {"nsrjcxxNJXX.rav", "rpt_chdbmx.xml", "PrinterSet.xml"})
        Spit(reports + name, "x");
    EXPECT_FALSE(funcs->PrintReport(reports + "nsrjcxxNJXX.rav", reports + "rpt_chdbmx.xml", reports + "PrinterSet.xml",
                                    1, 0, 0, nullptr, nullptr, error, nullptr));
    EXPECT_EQ(error, "没有要打印的数据。");
    // The last line is still the one from OpenHostFunction, which shows that neither refused print
    // left an entry.
    EXPECT_EQ(host::UIScript().Transcript().back().Kind, "HostFunction") << "nothing printed";
    EXPECT_TRUE(funcs->PrintReport(reports + "nsrjcxxNJXX.rav", reports + "rpt_chdbmx.xml", reports + "PrinterSet.xml",
                                   1, 0, 0, data.get(), nullptr, error, nullptr));
    EXPECT_EQ(host::UIScript().Transcript().back().Kind, "Print");
}

TEST_F(Installation, TheHubHandsOutItsServicesAndTheUIServiceAnswersFromTheScript) {
    rtl::IPtr<host::IUIService> ui;
    FHub->GetUIService(ui);
    ASSERT_TRUE(ui);
    host::UIScript().PushAnswer("是");
    EXPECT_TRUE(ui->Confirm("确定？"));
    rtl::IPtr<host::IUIService> again;
    FHub->GetUIService(again);
    // Comparing the raw pointers proves that the hub hands out one shared instance and not a new
    // object for each call. The Excel service is held to the same rule below.
    EXPECT_EQ(ui.get(), again.get());

    rtl::IPtr<host::IExcelService> excel, excelAgain;
    FHub->GetExcelService(excel);
    FHub->GetExcelService(excelAgain);
    EXPECT_TRUE(excel);
    EXPECT_EQ(excel.get(), excelAgain.get());
    rtl::IPtr<host::ITextService> text;
    FHub->GetTextService(text);
    EXPECT_TRUE(text);
}

TEST_F(Installation, CompanyInfoRaisesWithoutAnInstallation) {
    // The hub and FSysInfo were obtained while the installation was open. Both must raise once it
    // is closed and not answer from remembered values, and the output reference must stay empty
    // when GetCompanyInfo throws.
    host::CloseInstallation();
    rtl::IPtr<host::ICompanyInfo> company;
    EXPECT_THROW(FHub->GetCompanyInfo(company), host::EHostInstallationError);
    EXPECT_FALSE(company);
    EXPECT_THROW(FSysInfo->GetBaseFolder(), host::EHostInstallationError);
}

// These tests build their own folders in the scratch area and call the installation functions
// directly, without the service library or the hub.
class InstallationFolder : public hosttest::ScratchTest {};

TEST_F(InstallationFolder, AFailingScriptLeavesNoDatabase) {
    std::filesystem::create_directories(Path("bad/setup"));
    // The first script is valid, so there is work to throw away when the second fails on a table
    // that does not exist. Neither host.db nor host.db.~new may stay behind, or a half-filled
    // database could be taken for a finished one.
    Spit(Path("bad/setup/10-host.sql"),
         "INSERT INTO Company(AgentId, Name, Folder, CurrentPeriod) VALUES (1, 'A', 'a', '201806');");
    Spit(Path("bad/setup/20-broken.sql"), "INSERT INTO NoSuchTable VALUES (1);");
    EXPECT_THROW(host::OpenInstallation(Path("bad")), host::EHostInstallationError);
    EXPECT_FALSE(std::filesystem::exists(Path("bad/host.db")));
    EXPECT_FALSE(std::filesystem::exists(Path("bad/host.db.~new")));
    EXPECT_FALSE(host::HasInstallation());
}

TEST_F(InstallationFolder, AnAgentFolderThatLeavesTheDataFoldersIsRefused) {
    std::filesystem::create_directories(Path("evil/setup"));
    Spit(Path("evil/setup/10-host.sql"),
         "INSERT INTO Company(AgentId, Name, Folder, CurrentPeriod) VALUES (1, 'A', '../x', '201806');");
    // Opening succeeds even with '../x' in the row. The refusal comes when AgentFolder is asked
    // for, so code that needs the folder must expect the exception there.
    host::OpenInstallation(Path("evil"));
    EXPECT_THROW(host::CurrentInstallation()->AgentFolder(), host::EHostInstallationError);
}

// The agent is kept between calls: it must still follow the configuration and the rows of the database.
TEST_F(InstallationFolder, TheAgentFollowsTheConfigurationAndTheCompanyRows) {
    std::filesystem::create_directories(Path("two"));
    host::OpenInstallation(Path("two"));
    // The reference is valid only while this installation stays open, so nothing below may close
    // or reopen it.
    host::THostInstallation& inst = *host::CurrentInstallation();
    // With no company row there is no agent, and that failure must not be remembered: the next
    // call finds the row just inserted.
    EXPECT_THROW(inst.AgentId(), host::EHostInstallationError);
    inst.Database()->Exec("INSERT INTO Company(AgentId, Name, Folder, CurrentPeriod) VALUES (3, 'C', 'c', '201806')");
    EXPECT_EQ(inst.AgentId(), 3);
    inst.Database()->Exec("INSERT INTO Company(AgentId, Name, Folder, CurrentPeriod) VALUES (2, 'B', 'b', '201806')");
    // With no agent configured, 2 is chosen over 3 although both rows exist. The configuration
    // then picks 3, and once row 3 is deleted the answer returns to 2 even though the
    // configuration still names 3.
    EXPECT_EQ(inst.AgentId(), 2);
    inst.WriteConfig(host::TConfigScope::System, "Company", "AgentId", "3");
    EXPECT_EQ(inst.AgentId(), 3);
    inst.Database()->Exec("DELETE FROM Company WHERE AgentId = 3");
    EXPECT_EQ(inst.AgentId(), 2);
}

TEST_F(InstallationFolder, AMissingFolderOrAgentIsReported) {
    // A folder that does not exist fails on opening. An existing but empty one opens, and the
    // missing agent is reported only when it is asked for.
    EXPECT_THROW(host::OpenInstallation(Path("nowhere")), host::EHostInstallationError);
    std::filesystem::create_directories(Path("empty"));
    host::OpenInstallation(Path("empty"));
    EXPECT_THROW(host::CurrentInstallation()->AgentId(), host::EHostInstallationError);
}

} // namespace
