// Saving .xls through LibreOffice: what is written reads back the same, the converter runs without a shell in a
// profile of its own and within its time limit, and a failed conversion leaves the user's file as it was.

#include "tests/host_excel/ExcelTesting.h"

#include "host/excel/FileAccess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <xlsxwriter.h>

namespace {

using exceltest::ReadAll;
using exceltest::Sample;
using exceltest::TGrid;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: it has to
// be expanded in the test body itself to end the test.
#define NEED_OFFICE()                                                                                                  \
    if (exceltest::OfficeMissing())                                                                                    \
    GTEST_SKIP() << "LibreOffice (soffice) is not installed"

// A failed open is reported but does not stop the test, and the service is returned all the same.
rtl::IPtr<host::IExcelService> Opened(const std::string& path) {
    auto service = rtl::MakeIntf<host::TExcelService>();
    EXPECT_TRUE(service->OpenFile(path)) << service->GetLastError();
    return service;
}

// Fixture for tests that may swap the converter for a shell script. The swap works through PATH,
// which belongs to the whole process, so it reaches every service and thread of the test.
class XlsWrite : public rtltest::TempDirTest {
protected:
    // A stand-in soffice on a PATH of its own; the script's text runs as its body.
    void FakeOffice(const std::string& body) {
        const std::string bin = Path("bin/");
        std::filesystem::create_directories(bin);
        Spit(bin + "soffice", "#!/bin/sh\n" + body + "\n");
        // Without the execute bit the script could not be started as a program.
        chmod((bin + "soffice").c_str(), 0755);
        const char* path = std::getenv("PATH");
        FSavedPath = path ? path : "";
        setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override {
        // In a test that never called FakeOffice this is empty, and PATH is left alone.
        if (!FSavedPath.empty())
            setenv("PATH", FSavedPath.c_str(), 1);
        TempDirTest::TearDown();
    }

private:
    std::string FSavedPath;
};

TEST_F(XlsWrite, TextsMoneyDatesFormulaValuesAndChineseReadBackFromTheXls) {
    NEED_OFFICE();
    const std::string source = Path("source.xlsx");
    lxw_workbook* wb = workbook_new(source.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "反算结果");
    lxw_format* date = workbook_add_format(wb);
    // The number format is what makes a date of the cell: the file itself holds only the day
    // number, such as 46022.
    format_set_num_format(date, "yyyy-mm-dd");
    worksheet_write_string(ws, 0, 0, "工号", nullptr);
    worksheet_write_string(ws, 0, 1, "姓名", nullptr);
    worksheet_write_string(ws, 0, 2, "应发工资", nullptr);
    worksheet_write_string(ws, 0, 3, "发放日期", nullptr);
    worksheet_write_string(ws, 0, 4, "实发", nullptr);
    worksheet_write_string(ws, 1, 0, "007", nullptr);
    worksheet_write_string(ws, 1, 1, "欧阳娜娜", nullptr);
    worksheet_write_number(ws, 1, 2, 12345.67, nullptr);
    worksheet_write_number(ws, 1, 3, 46022, date); // 2025-12-31
    // xlsxwriter does not calculate formulas. The last argument is stored as the formula's result,
    // so it has to agree with the formula: 12345.67 - 1234.56 = 11111.11.
    worksheet_write_formula_num(ws, 1, 4, "=C2-1234.56", nullptr, 11111.11);
    worksheet_write_string(ws, 2, 0, "008", nullptr);
    worksheet_write_string(ws, 2, 1, "Ａｂ　全角", nullptr);
    worksheet_write_number(ws, 2, 2, 0.01, nullptr);
    worksheet_write_number(ws, 2, 3, 36585, date); // 2000-02-29
    worksheet_write_formula_num(ws, 2, 4, "=C3*100", nullptr, 1);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    auto service = Opened(source);
    // The space, the parentheses and the Chinese in the name are part of the test: the target has
    // to be written under exactly this name.
    const std::string xls = Path("结果 (1).xls");
    ASSERT_TRUE(service->SaveToFile(xls)) << service->GetLastError();
    EXPECT_EQ(host::excel::ProbeFile(xls), host::excel::TFileKind::Xls);
    const TGrid expected = {{"工号", "姓名", "应发工资", "发放日期", "实发"},
                            {"007", "欧阳娜娜", "12345.67", "2025-12-31", "11111.11"},
                            {"008", "Ａｂ　全角", "0.01", "2000-02-29", "1"}};
    EXPECT_EQ(ReadAll(*Opened(xls)->GetActiveSheet()->GetCells()), expected);
}

TEST_F(XlsWrite, TwoConversionsAtOnceBothSucceed) {
    NEED_OFFICE();
    // each conversion has its own profile: a shared one would make the second soffice hand its work to the
    // first or fail on the profile's lock
    std::string errors[2];
    // Each thread writes only the slot of its own number, so the arrays need no lock. They are
    // read after both joins. The number is captured by value because the loop goes on changing it.
    bool saved[2] = {};
    std::thread workers[2];
    for (int i = 0; i < 2; ++i)
        workers[i] = std::thread([&, i] {
            auto service = rtl::MakeIntf<host::TExcelService>();
            // The texts differ by thread, so a result that ended up in the other's file would
            // show.
            service->GetActiveSheet()->GetCells()->SetCellText(0, 0, "第" + std::to_string(i) + "份");
            saved[i] = service->SaveToFile(Path("out" + std::to_string(i) + ".xls"));
            errors[i] = service->GetLastError();
        });
    for (auto& w : workers)
        w.join();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(saved[i]) << errors[i];
        EXPECT_EQ(Opened(Path("out" + std::to_string(i) + ".xls"))->GetActiveSheet()->GetCells()->GetCellText(0, 0),
                  "第" + std::to_string(i) + "份");
    }
}

TEST_F(XlsWrite, TheConverterGetsPlainArgumentsAndAPrivateProfile) {
    // the stand-in writes its arguments one a line and the result where it was asked to
    FakeOffice("for a in \"$@\"; do echo \"$a\"; done > '" + Path("args") +
               "'\nfor a in \"$@\"; do out=\"$a\"; done\n"
               "dir=$(dirname \"$out\")/out; cp \"$out\" \"$dir/input.xls\"");
    auto service = rtl::MakeIntf<host::TExcelService>();
    // If a shell ever read this name, $(touch pwned) would create a file pwned in the working
    // directory, which is looked for below. The quotes would break a command line put together as
    // text.
    const std::string target = Path("工资 $(touch pwned) '引号'.xls");
    ASSERT_TRUE(service->SaveToFile(target)) << service->GetLastError();
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    const std::string args = Slurp(Path("args"));
    EXPECT_EQ(args.find("$("), std::string::npos) << args; // the user's name never reaches the command line
    const size_t profile = args.find("-env:UserInstallation=file://");
    ASSERT_NE(profile, std::string::npos) << args;
    const std::string url = args.substr(profile + 29, args.find('\n', profile) - profile - 29);
    EXPECT_TRUE(url.starts_with(std::filesystem::temp_directory_path().string())) << url;
    EXPECT_NE(args.find("--headless\n"), std::string::npos);
    EXPECT_NE(args.find("xls:MS Excel 97\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(url.substr(0, url.find("/convert")))); // the temporary folder is gone
}

TEST_F(XlsWrite, AFailedConversionLeavesTheFileAsItWas) {
    const std::string target = Path("工资.xls");
    Spit(target, "old");
    struct Case {
        const char* script;
        const char* reason;
    };
    // A nonzero exit and a death by signal give the same reason. An exit code of 0 without a
    // result file has a reason of its own, so the exit code alone does not count as success.
    const Case cases[] = {
        {"exit 3", "LibreOffice转换失败。"},
        {"exit 0", "LibreOffice未能转换该文件。"}, // soffice ends well when it could not load the file
        {"kill -9 $$", "LibreOffice转换失败。"},
    };
    for (const Case& c : cases) {
        FakeOffice(c.script);
        auto service = rtl::MakeIntf<host::TExcelService>();
        EXPECT_FALSE(service->SaveToFile(target)) << c.script;
        EXPECT_EQ(service->GetLastError(), "保存为.xls文件失败：" + target + "（" + c.reason + "）") << c.script;
        // The old content must still be there after each failure, so the target may not be emptied
        // or removed before the conversion has succeeded.
        EXPECT_EQ(Slurp(target), "old") << c.script;
    }
}

TEST_F(XlsWrite, AConverterThatOverrunsItsTimeIsStoppedWithEverythingItStarted) {
    // the launcher starts a child, as soffice starts soffice.bin; both must go
    FakeOffice("sleep 30 & echo $! > '" + Path("child") + "'; wait");
    host::excel::TTempFolder folder;
    const std::string office = host::excel::OfficeProgram();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(host::excel::ConvertWithOffice(office, Sample("payroll.xlsx"), "xls", "MS Excel 97", folder,
                                                std::chrono::milliseconds(300)),
                 host::excel::EOfficeTimeout);
    // Far below the 30 seconds of the sleep, so the wait was cut short, yet wide enough for a slow
    // machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // killed, the child is gone or a zombie waiting for init to collect it
    const std::string child = "/proc/" + std::to_string(std::stoi(Slurp(Path("child")))) + "/stat";
    // A stat line holds the process number, the command name in parentheses and then the state
    // letter. The name may itself contain a parenthesis, so the last one is searched for, and two
    // characters further on stands the state. A process that is gone gives empty text and counts
    // as not running.
    auto running = [&] {
        const std::string stat = std::filesystem::exists(child) ? Slurp(child) : "";
        const size_t paren = stat.rfind(')');
        return paren != std::string::npos && stat.compare(paren + 2, 1, "Z") != 0;
    };
    // A killed process does not vanish at once, so this looks up to 100 times, 10 ms apart, before
    // the final check.
    for (int i = 0; i < 100 && running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(running());
}

TEST_F(XlsWrite, WithoutLibreOfficeXlsNeitherOpensNorSaves) {
    // Called for its side effect of saving PATH, so that TearDown has a value to put back. The
    // script never runs: the next line points PATH at the folder above bin/, where there is no
    // soffice.
    FakeOffice("exit 0");
    setenv("PATH", Dir().c_str(), 1); // a folder without LibreOffice
    auto service = rtl::MakeIntf<host::TExcelService>();
    EXPECT_FALSE(service->OpenFile(Sample("payroll.xls")));
    EXPECT_EQ(service->GetLastError(), "未安装LibreOffice，无法读取.xls文件：" + Sample("payroll.xls"));
    // An .xlsx needs no converter, so it still opens and gives the save below a workbook to work
    // on.
    ASSERT_TRUE(service->OpenFile(Sample("payroll.xlsx")));
    EXPECT_FALSE(service->SaveToFile(Path("out.xls")));
    EXPECT_EQ(service->GetLastError(), "未安装LibreOffice，无法保存为.xls文件：" + Path("out.xls"));
    EXPECT_FALSE(std::filesystem::exists(Path("out.xls")));
}

} // namespace
