#pragma once
// The import engine: one or two spreadsheets of a month's wages turned into the host's wage records of the
// current agent and period, following the agent's import-rule file.
//
// Column references inside the engine are the equation form: "$f1." or "$f2." followed by the column's 0-based
// index in the chosen file, at least two digits wide (column 7 of file 1 is "$f1.07", column 123 "$f1.123").

#include "income_import/f_SLBRulesXMLParser.h"
#include "platform/hostapi/ColumnInfo.h"
#include "platform/hostapi/ErrorInfo.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/ListService.h"
#include "platform/hostapi/ProgressView.h"
#include "platform/hostapi/QueryCondition.h"
#include "platform/hostapi/ReportManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zov {

struct ISLBImportManager : virtual rtl::IInterface {
    RTL_IID("{7990E18B-DA6D-4B21-9921-15FD35EA79B9}");
    virtual void GetRules(rtl::IPtr<ISLBImportRules>& Rules) = 0;
    virtual void GetErrorInfo(rtl::IPtr<host::IErrorInfo>& ErrorInfo) = 0;
    virtual void GetCaption(std::string& Caption) = 0;
    virtual void GetColumnInfos(rtl::IPtr<host::IColumnInfos>& ColumnInfos) = 0;
    virtual void GetItems(rtl::IPtr<host::ITaxItems>& Items) = 0;
    virtual void GetExceptionItems(rtl::IPtr<host::ITaxItems>& Items) = 0;
    virtual void GetQueryItems(rtl::IPtr<host::ITaxItems>& Items) = 0;
    virtual void GetItemManager(rtl::IPtr<host::ITaxItemManager>& Manager) = 0;
    virtual void GetExcelFiles(rtl::IPtr<host::IStringList>& Files) = 0;
    virtual bool GetModified() = 0;
    virtual void SetModified(bool Value) = 0;
    // Neither argument is read.
    virtual int32_t Init(int32_t Number, host::IProgressView* Progress) = 0;
    virtual int32_t Final(host::IProgressView* Progress) = 0;
    virtual int32_t VerifyFileMatchRues() = 0;
    virtual int32_t ImportFromExcel(host::IProgressView* Progress) = 0;
    virtual int32_t ImportToDKDJ() = 0;
    virtual int32_t Delete(host::ITaxItems* Records, host::IProgressView* Progress) = 0;
    virtual int32_t SaveData(host::IProgressView* Progress) = 0;
    virtual int32_t LoadData(host::IProgressView* Progress) = 0;
    virtual int32_t QueryObject(host::IQueryCondition* Condition, host::IProgressView* Progress) = 0;
    virtual int32_t QueryExceptionObject(host::IProgressView* Progress) = 0;
    virtual bool HasError(host::ITaxItem* Record) = 0;
    virtual void ClearError(host::ITaxItem* Record) = 0;
    virtual void SetError(host::ITaxItem* Record, const std::string& Text) = 0;
};

struct IZCGZXJSLBImportManager : virtual ISLBImportManager {
    RTL_IID("{D6A52C6C-6DAD-47A4-9A11-31AFF06569A3}");
};

inline constexpr const char* SLBImportCaption = "个税数据速录宝";
inline constexpr const char* SLBDataFileName = "ZCGZXJ.dat";
inline constexpr const char* SLBFixedValue = "固定值";
inline constexpr const char* SLBErrorProp = "ERRORPROP";

// What the row loop needs of one import setting, read from the rule document once per import.
struct TImportTarget {
    std::string PropName;
    std::string Caption;
    std::string Setting;
    std::string SampleData;
    int32_t CanCalc = 0;
    static TImportTarget From(ISLBImportSetting* setting);
};

// A column reference of the equation form found at a position of a text.
struct TEquationToken {
    int File = 0;   // 1 or 2
    int Column = 0; // 0-based
    std::size_t Length = 0;
};
// "$f1." or "$f2." followed by at least one digit at pos; false when the text holds no reference there.
bool ReadEquationToken(const std::string& text, std::size_t pos, TEquationToken& token);
// The equation form of a column reference.
std::string EquationToken(int file, int column);

class TSLBImportManager : public rtl::TInterfacedObject, public virtual ISLBImportManager {
public:
    TSLBImportManager();
    ~TSLBImportManager() override;

    void GetRules(rtl::IPtr<ISLBImportRules>& Rules) override { Rules = FRules; }
    void GetErrorInfo(rtl::IPtr<host::IErrorInfo>& ErrorInfo) override { ErrorInfo = FErrorInfo; }
    void GetCaption(std::string& Caption) override { Caption = FCaption; }
    void GetColumnInfos(rtl::IPtr<host::IColumnInfos>& ColumnInfos) override { ColumnInfos = FColumnInfos; }
    void GetItems(rtl::IPtr<host::ITaxItems>& Items) override { Items = FItems; }
    void GetExceptionItems(rtl::IPtr<host::ITaxItems>& Items) override { Items = FExceptionItems; }
    void GetQueryItems(rtl::IPtr<host::ITaxItems>& Items) override { Items = FQueryItems; }
    void GetItemManager(rtl::IPtr<host::ITaxItemManager>& Manager) override { Manager = FItemManager; }
    void GetExcelFiles(rtl::IPtr<host::IStringList>& Files) override { Files = FExcelFiles; }
    bool GetModified() override { return FModified; }
    void SetModified(bool Value) override { FModified = Value; }
    int32_t Init(int32_t Number, host::IProgressView* Progress) override;
    int32_t Final(host::IProgressView* Progress) override;
    int32_t VerifyFileMatchRues() override;
    int32_t ImportFromExcel(host::IProgressView* Progress) override;
    int32_t ImportToDKDJ() override;
    int32_t Delete(host::ITaxItems* Records, host::IProgressView* Progress) override;
    int32_t SaveData(host::IProgressView* Progress) override;
    int32_t LoadData(host::IProgressView* Progress) override;
    int32_t QueryObject(host::IQueryCondition* Condition, host::IProgressView* Progress) override;
    int32_t QueryExceptionObject(host::IProgressView* Progress) override;
    bool HasError(host::ITaxItem* Record) override;
    void ClearError(host::ITaxItem* Record) override;
    void SetError(host::ITaxItem* Record, const std::string& Text) override;

    virtual void InitColumns() = 0;
    virtual void NewItem(rtl::IPtr<host::ITaxItem>& Record) = 0;

    // The column titles of a chosen file, read above the first data row StartRow (1-based).
    rtl::IPtr<ISLBTitles> GetExcelFileTitle(int32_t StartRow, const std::string& FileName);
    // Two spreadsheet services with the chosen files open (the second only with two files).
    bool ReadToCells(rtl::IPtr<host::IExcelService>& Service1, rtl::IPtr<host::IExcelService>& Service2);

    int32_t ExpressConvertToEquation();
    std::string ExpressToEquation(const std::string& Text);
    void MarkCalcSetting(ISLBImportSetting* Setting);
    // The value of one target for one record; false with the reason when a reference is malformed, a cell of a
    // calculated target is not a number or the formula cannot be evaluated.
    bool EquationToData(ISLBImportSetting* Setting, host::IFileCells* Cells1, int32_t Row1, host::IFileCells* Cells2,
                        int32_t Row2, std::string& Value, std::string& Reason);
    bool EquationToData(const TImportTarget& Target, host::IFileCells* Cells1, int32_t Row1, host::IFileCells* Cells2,
                        int32_t Row2, std::string& Value, std::string& Reason);
    bool InitKeyIndex(host::IFileCells* Cells1, host::IFileCells* Cells2, host::IProgressView* Progress,
                      std::string& Report, host::INamedStringList* Keys1, host::INamedStringList* Keys2);
    void SetDonationFields(host::ITaxItem* Record);
    // Adds New's amounts of the calculated targets (the rules' settings as the import read them) into Existing.
    void AccumulateItem(const std::vector<TImportTarget>& Targets, host::ITaxItem* Existing, host::ITaxItem* New);
    bool CheckImportToDKDJ(host::ITaxItem* Record, std::string& Reason);
    // Valid gets the records of Source that pass every check; false when none passed or the user stopped.
    bool Verify(host::ITaxItems* Source, host::ITaxItems* Valid, host::IProgressView* Progress);

    const std::string& RuleFileName() const { return FRuleFileName; }
    const std::string& DataFileName() const { return FDataFileName; }
    rtl::IPtr<ISLBTitles> FileTitles1() const { return FFileTitles1; }
    rtl::IPtr<ISLBTitles> FileTitles2() const { return FFileTitles2; }

protected:
    // The operation TSLBImportManager.Name under the error guard, collected in the manager's errors.
    int32_t Guarded(const char* Name, int32_t Failure, const std::function<int32_t()>& Body);
    void AddMessage(const std::string& Text);

    rtl::IPtr<host::ITaxItems> FItems;
    rtl::IPtr<host::ITaxItems> FExceptionItems;
    rtl::IPtr<host::ITaxItems> FQueryItems;
    rtl::IPtr<host::ITaxItemManager> FItemManager;
    rtl::IPtr<host::IStringList> FExcelFiles;
    rtl::IPtr<host::IColumnInfos> FColumnInfos;
    std::string FCaption;
    rtl::IPtr<host::IErrorInfo> FErrorInfo;
    rtl::IPtr<ISLBImportRules> FRules;
    std::string FRuleFileName;
    rtl::IPtr<ISLBTitles> FFileTitles1;
    rtl::IPtr<ISLBTitles> FFileTitles2;
    std::string FDataFileName;
    bool FModified = false;

private:
    struct TImportRun;
    int32_t DoImportFromExcel(host::IProgressView* Progress);
    // The titles of the workbooks the import opened matched against the rules again, taken as FileTitles1 and
    // FileTitles2 when they match; false with the title check's message when they no longer do.
    bool MatchOpenedFiles(host::IFileCells* Cells1, host::IFileCells* Cells2);
    void ImportRows(TImportRun& Run, host::IProgressView* Progress);
    // Adds a checked record to Items, or merges it into the record of its key, keeping a copy of that record
    // from before the run; answers the record that holds the row now.
    rtl::IPtr<host::ITaxItem> MergeRecord(TImportRun& Run, const rtl::IPtr<host::ITaxItem>& Record);
    // Puts Items, its records' values and marks and the faulty records back as they were before the run.
    void RollBack(TImportRun& Run);
    // The caption of the titled column of a chosen file, for messages.
    std::string ColumnCaption(int File, int Column);
    bool KeyColumn(const std::string& Text, std::size_t Pos, int File, int& Column);
};

class TZCGZXJSLBImportManager : public TSLBImportManager, public virtual IZCGZXJSLBImportManager {
public:
    TZCGZXJSLBImportManager();
    ~TZCGZXJSLBImportManager() override;

    int32_t Init(int32_t Number, host::IProgressView* Progress) override;
    void InitColumns() override;
    void NewItem(rtl::IPtr<host::ITaxItem>& Record) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;
};

} // namespace zov
