// The ID-number tool driven by a script through zovhost on an installation folder, checked in the host's own
// taxpayers afterwards.

#include "host/sysinfo/Installation.h"
#include "host/taxpayers/TaxNsrManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

class SFZScript : public rtltest::TempDirTest {
protected:
    // zovhost on the sample copy in place; answers its exit code, output and errors in Output.
    int Run(const std::string& script) {
        const std::string program = std::string(ZOV_BINARY_DIR) + "/apps/zovhost/zovhost";
        const std::string scriptFile = Path("sfz.zov"), outFile = Path("output.txt");
        std::ofstream(scriptFile) << script;
        std::vector<std::string> args = {program, "--out", Path("out"), "--data", Data(), "--script", scriptFile};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
            waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        std::ostringstream text;
        text << std::ifstream(outFile).rdbuf();
        Output = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Data() {
        const std::string dir = Path("data");
        if (!std::filesystem::exists(dir))
            std::filesystem::copy(std::filesystem::path(ZOV_SOURCE_DIR) / "samples", dir,
                                  std::filesystem::copy_options::recursive);
        return dir;
    }
    // The name of the taxpayer registered with this resident ID number; empty when none.
    std::string Holder(const std::string& number) {
        host::THostInstallation installation(Data());
        auto manager = rtl::MakeIntf<host::TTaxNsrManager>(installation.Database().get());
        rtl::IPtr<host::INsrItem> nsr;
        manager->FindNsr("201", number, nsr);
        return nsr ? nsr->GetXM() : std::string();
    }
    std::string Output;
};

TEST_F(SFZScript, TheCheckScreenConvertsAPendingTaxpayer) {
    ASSERT_EQ(Run("open ShowSFZHMZHProc\nclick btnSFZCheck\ntext frmSFZCheck.edtIDCardCheak 440305710601157\n"
                  "click frmSFZCheck.btnCheck\nexpect frmSFZCheck.edtIDCard 440305197106011579\n"
                  "expect frmSFZCheck.lblXB 男\nexpect frmSFZCheck.lblxm0 吴海涛\nclick frmSFZCheck.btnzh\nclose\n"),
              0)
        << Output;
    EXPECT_EQ(Holder("440305197106011579"), "吴海涛");
    EXPECT_EQ(Holder("440305710601157"), "");
}

TEST_F(SFZScript, TheConversionScreenConvertsTheTypedNumbersOnly) {
    ASSERT_EQ(Run("open ShowSFZHMZHProc\nclick imgSFZChange\nclick frmSFZChange.btnCheck\n"
                  "expect frmSFZChange.lblRrdCount 共 3 条记录\n"
                  "grid frmSFZChange.vstInfoList edit 110105580312123 3 110105195803121232\n"
                  "grid frmSFZChange.vstInfoList edit 310104620825064 3 310104196208250641\n"
                  "click frmSFZChange.btnConvert\nexpect frmSFZChange.lblRrdCount 共 1 条记录\nclose\n"),
              0)
        << Output;
    EXPECT_NE(Output.find("总共[3]个纳税人，其中转换成功[2]人，失败[1]人。"), std::string::npos) << Output;
    EXPECT_EQ(Holder("110105195803121232"), "孙建国");
    EXPECT_EQ(Holder("310104196208250641"), "周秀英");
    EXPECT_EQ(Holder("440305710601157"), "吴海涛");
}

} // namespace
