/*
 * Builds a temporary installation for each import test, swaps the host's spreadsheet service for a
 * recording one, and drives the engine from rule file and workbooks to imported records.
 * WriteRules has to run before ImportChosen, because it saves the rule file and sets the engine up
 * again to read it; ImportOne keeps that order. Records, messages and the report are then read
 * back from the same engine. The recorded services, save names and failure switch are static, so
 * SetUp resets them between tests.
 */
#include "tests/income_import/SLBImportTesting.h"
#include "platform/rtl/Encoding.h"

#include "frame/f_BusinessObject.h"
#include "frame/f_FormatSettings.h"
#include "host/ServiceClasses.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <cstdlib>

namespace importtest {

namespace fs = std::filesystem;
using rtl::IPtr;

// An empty name stands for the workbook's own file name. The target is recorded before FailSaves
// is looked at, so a refused save is listed too. Saving "a.xls" passes "a.xls.saved.xlsx" to the
// base class.
bool TRecordingExcel::SaveToFile(const std::string& fileName) {
    std::string target = fileName.empty() ? GetFileName() : fileName;
    Saved.push_back(target);
    if (FailSaves)
        return false;
    return host::TExcelService::SaveToFile(target + ".saved.xlsx");
}

void ImportEngineTest::SetUp() {
    HostedUnits::SetUp();
    zov::InitModuleFormatSettings();
    fs::create_directories(FDir + "inst/setup");
    // The sample setup is copied before OpenInstallation, which then opens a folder that already
    // holds it.
    fs::copy(std::string(ZOV_SOURCE_DIR) + "/samples/setup", FDir + "inst/setup", fs::copy_options::recursive);
    host::OpenInstallation(FDir + "inst");
    host::UIScript().Clear();
    TRecordingExcel::Made.clear();
    TRecordingExcel::Saved.clear();
    TRecordingExcel::FailSaves = false;
    // The factory keeps a second reference to each service in Made, so a test can still look into
    // a workbook after the engine has let go of it.
    host::RegisterServiceClass(host::IExcelService::IID, [] {
        IPtr<host::IExcelService> service = rtl::MakeIntf<TRecordingExcel>();
        TRecordingExcel::Made.push_back(service);
        return IPtr<rtl::IInterface>(service.get());
    });
    Engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
    ASSERT_EQ(Engine->Init(0, nullptr), 0);
}

void ImportEngineTest::TearDown() {
    // The engine is released while the installation it worked on is still open.
    Engine = nullptr;
    TRecordingExcel::Made.clear();
    // The registration lives in the host and not in the fixture, so the plain service is put back
    // for whatever runs next.
    host::RegisterServiceClass(host::IExcelService::IID,
                               [] { return IPtr<rtl::IInterface>(rtl::MakeIntf<host::TExcelService>().get()); });
    host::CloseInstallation();
    HostedUnits::TearDown();
    // The path is set by LastReport alone, so it stays empty in a test that read no report file.
    if (!LastReportPath.empty())
        fs::remove(LastReportPath);
}

// Fills the host's shared spreadsheet service and saves it. The reset at the start drops cells
// left by earlier use, and the one at the end keeps these cells out of later use.
void ImportEngineTest::WriteBook(const std::string& path, const Rows& rows) {
    IPtr<host::IExcelService> excel = host::SharedExcelService();
    excel->Reset();
    IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
    // SetCellText takes the column first, while rows is indexed by row first: rows[1][2] goes to
    // column 2 of row 1, both counted from 0. Empty strings are skipped, so those cells are not
    // written at all.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty())
                cells->SetCellText(static_cast<int32_t>(c), static_cast<int32_t>(r), rows[r][c]);
    ASSERT_TRUE(excel->SaveToFile(path)) << excel->GetLastError();
    excel->Reset();
}

void ImportEngineTest::WriteRules(const TRulesDef& def) {
    IPtr<zov::ISLBImportRules> rules = zov::NewImportRules();
    for (const TFileDef& f : def.Files) {
        IPtr<zov::ISLBFile> file = rules->GetFiles()->Add();
        file->SetStartRow(f.StartRow);
        for (const TTitleDef& t : f.Titles) {
            IPtr<zov::ISLBTitle> title = file->GetTitles()->Add();
            title->SetColIndex(t.Col);
            title->SetCaption(t.Caption);
            title->SetRelationTitle(0);
        }
    }
    for (const std::string& r : def.Relations)
        rules->GetFileRelations()->Add(r);
    for (const TSettingDef& s : def.Settings) {
        IPtr<zov::ISLBImportSetting> setting = rules->GetImportSettings()->Add();
        setting->SetPropName(s.Prop);
        // The caption repeats the property name, and the constant and mandatory flags are 0 for
        // each setting. Rules built here therefore differ only in formula, CanCalc and sample.
        setting->SetCaption(s.Prop);
        setting->SetSetting(s.Setting);
        setting->SetCanCalc(s.CanCalc);
        setting->SetCanConst(0);
        setting->SetMustSet(0);
        setting->SetSampleData(s.Sample);
    }
    rules->SetImportMode(def.ImportMode);
    zov::SaveImportRules(Engine->RuleFileName(), rules);
    // The screen's engine reads the rule file when it is set up.
    ASSERT_EQ(Engine->Init(0, nullptr), 0);
}

// The list is changed in place and never handed back, so this relies on GetExcelFiles giving out
// the engine's own list.
void ImportEngineTest::Choose(const std::vector<std::string>& files) {
    IPtr<host::IStringList> list;
    Engine->GetExcelFiles(list);
    list->Clear();
    for (const std::string& f : files)
        list->Add(f);
}

int32_t ImportEngineTest::ImportOne(const TRulesDef& rules, const Rows& rows, const std::string& name) {
    WriteRules(rules);
    WriteBook(Path(name), rows);
    return ImportChosen({Path(name)});
}

// Verification comes first, and a result other than 0 ends the run and is returned, so nothing is
// imported with rules that don't match. EXPECT_EQ rather than ASSERT_EQ is needed because the
// function returns a value.
int32_t ImportEngineTest::ImportChosen(const std::vector<std::string>& files) {
    Choose(files);
    int32_t verified = Engine->VerifyFileMatchRues();
    EXPECT_EQ(verified, 0) << Messages();
    if (verified != 0)
        return verified;
    return Engine->ImportFromExcel(nullptr);
}

int ImportEngineTest::Questions() {
    int n = 0;
    // The comparison adds 1 for a "Confirm" line and 0 for other kinds.
    for (const host::TUILine& line : host::UIScript().Transcript())
        n += line.Kind == "Confirm";
    return n;
}

// At the report level the error text is the path of a file and not a message. At other levels the
// result is empty. The path is kept so that TearDown can delete the file.
std::string ImportEngineTest::LastReport() {
    IPtr<host::IErrorInfo> errors;
    Engine->GetErrorInfo(errors);
    if (errors->GetLevel() != host::ERROR_LEVEL_REPORT_FILE)
        return {};
    LastReportPath = errors->GetText();
    return rtl::DecodeTextFile(zov::LoadStringFromFile(LastReportPath));
}

std::string ImportEngineTest::Messages() {
    IPtr<host::IErrorInfo> errors;
    Engine->GetErrorInfo(errors);
    return errors->GetAllText();
}

IPtr<host::ITaxItemZCGZXJ> ImportEngineTest::Item(int index) {
    IPtr<host::ITaxItems> items;
    Engine->GetItems(items);
    IPtr<host::ITaxItem> item;
    items->GetTaxItem(index, item);
    IPtr<host::ITaxItemZCGZXJ> wage;
    rtl::Supports<host::ITaxItemZCGZXJ>(item, &wage);
    return wage;
}

// Scans from index 0, so with duplicate ID numbers the first record is returned.
IPtr<host::ITaxItemZCGZXJ> ImportEngineTest::ItemOf(const std::string& id) {
    for (int i = 0; i < ItemCount(); ++i)
        if (Item(i)->GetZZHM() == id)
            return Item(i);
    return {};
}

int ImportEngineTest::ItemCount() {
    IPtr<host::ITaxItems> items;
    Engine->GetItems(items);
    return items->GetCount();
}

std::string ImportEngineTest::Field(const IPtr<host::ITaxItemZCGZXJ>& item, const std::string& code) {
    return item->GetValueByName(code);
}

// Parsing the text lets tests compare amounts instead of spellings: "100" and "100.00" give equal
// values.
rtl::Currency ImportEngineTest::Money(const IPtr<host::ITaxItemZCGZXJ>& item, const std::string& code) {
    return rtl::StrToCurr(item->GetValueByName(code));
}

// One file with six columns, 0 to 5, and data from row 2. The formulas name titles by caption, so
// these captions must stay the same as the headings in WageSheet.
TRulesDef WageRules(int mode) {
    return TRulesDef{{{2, {{0, "工号"}, {1, "姓名"}, {2, "身份证号"}, {3, "应发工资"}, {4, "养老保险"}, {5, "备注"}}}},
                     {{"GH", "f1.【工号】", 0},
                      {"XM", "f1.【姓名】", 0},
                      {"ZZHM", "f1.【身份证号】", 0},
                      {"SRE_CJ", "f1.【应发工资】", 1},
                      // The host's forward calculation starts from SRE, not from the collected SRE_CJ.
                      {"SRE", "f1.【应发工资】", 1},
                      {"YLBX", "f1.【养老保险】", 1},
                      {"BZ", "f1.【备注】", 0}},
                     {},
                     mode};
}

// The heading takes sheet row 1, so data[0] lands in row 2, the start row that WageRules sets.
Rows WageSheet(const Rows& data) {
    Rows rows{{"工号", "姓名", "身份证号", "应发工资", "养老保险", "备注"}};
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
}

} // namespace importtest
