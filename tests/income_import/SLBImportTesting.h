#pragma once
// The import engine on the stand-in host: a sample installation in a temporary folder, workbooks written through
// the host's spreadsheet service, rule files built in code, and the spreadsheet instances the engine opened.

#include "host/excel/ExcelService.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "income_import/f_SLBImportManager.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/rtl/Currency.h"
#include "tests/frame/FrameTesting.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace importtest {

using Rows = std::vector<std::vector<std::string>>;

struct TTitleDef {
    int Col;
    std::string Caption;
};
struct TFileDef {
    int StartRow;
    std::vector<TTitleDef> Titles;
};
struct TSettingDef {
    std::string Prop;
    std::string Setting;
    int CanCalc;
    std::string Sample = {};
};
struct TRulesDef {
    std::vector<TFileDef> Files;
    std::vector<TSettingDef> Settings;
    std::vector<std::string> Relations = {};
    int ImportMode = 0;
};

// A spreadsheet service that records what the engine did with it: the last ones made stay reachable, and a save
// is written as .xlsx beside the chosen file, whatever its kind, so that the marks can be read back.
class TRecordingExcel : public host::TExcelService {
public:
    bool SaveToFile(const std::string& fileName) override;
    std::string GetLastError() override { return FailSaves ? "磁盘已满" : host::TExcelService::GetLastError(); }
    static inline std::vector<rtl::IPtr<host::IExcelService>> Made;
    static inline std::vector<std::string> Saved;
    static inline bool FailSaves = false;
};

class ImportEngineTest : public zovtest::HostedUnits {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& name) const { return FDir + name; }
    // Writes rows (first index the row) as a workbook at path.
    void WriteBook(const std::string& path, const Rows& rows);
    // Saves the rules as the agent's rule file and sets the engine up again.
    void WriteRules(const TRulesDef& def);
    void Choose(const std::vector<std::string>& files);
    // Writes the rules and the one workbook, chooses it and imports it.
    int32_t ImportOne(const TRulesDef& rules, const Rows& rows, const std::string& name = "w.xlsx");
    // Matches the chosen files to the rules (a failure fails the test) and imports them, as the screen does.
    int32_t ImportChosen(const std::vector<std::string>& files);
    // The questions the user was asked.
    int Questions();
    // The report of the last import, read from the file named at level 2.
    std::string LastReport();
    std::string Messages();
    rtl::IPtr<host::ITaxItemZCGZXJ> Item(int index);
    // The record with that ID number, nothing when none.
    rtl::IPtr<host::ITaxItemZCGZXJ> ItemOf(const std::string& id);
    int ItemCount();
    static std::string Field(const rtl::IPtr<host::ITaxItemZCGZXJ>& item, const std::string& code);
    static rtl::Currency Money(const rtl::IPtr<host::ITaxItemZCGZXJ>& item, const std::string& code);
    std::string LastReportPath;

    rtl::IPtr<zov::TZCGZXJSLBImportManager> Engine;
    rtltest::TTempDir FTemp{"importtest"};
    std::string FDir = FTemp.Dir();
};

// Three resident ID numbers that the host's check accepts.
inline const std::string ID1 = "11010519680918807X";
inline const std::string ID2 = "110108199802047103";
inline const std::string ID3 = "120101197203183750";
inline const std::string ID4 = "130102197309275125";

// The usual wage template: titles in row 1, data from row 2.
TRulesDef WageRules(int mode = 0);
Rows WageSheet(const Rows& data);

} // namespace importtest
