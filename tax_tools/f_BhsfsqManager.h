#pragma once
// The reverse calculator's manager: from what a person is to receive after tax back to the gross income, taxable
// income, rate and tax, row by row through the host's tax items. One subclass per income kind.

#include "platform/hostapi/ColumnInfo.h"
#include "platform/hostapi/ErrorInfo.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/ProgressView.h"
#include "platform/hostapi/ReportManager.h"
#include "platform/vtree/VirtualTrees.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zov {

// One column of a kind's grid, as its table gives it.
struct TBhsfsqColumn {
    const char* FieldCode;
    const char* Caption;
    int32_t Width;
    const char* EditKind;
};

class TBhsfsqMgr {
public:
    // Makes a manager of kind T; whatever fails on the way fails the construction.
    template <class T>
    static std::unique_ptr<T> Create() {
        std::unique_ptr<T> mgr(new T());
        mgr->CreateKind();
        return mgr;
    }
    virtual ~TBhsfsqMgr() = default;
    TBhsfsqMgr(const TBhsfsqMgr&) = delete;
    TBhsfsqMgr& operator=(const TBhsfsqMgr&) = delete;

    rtl::IPtr<host::IColumnInfos> GetColumns() const { return FColumns; }
    int32_t GetCalcMode() const { return FCalcMode; }
    void SetCalcMode(int32_t code) { FCalcMode = code; }
    rtl::IPtr<host::IErrorInfo> GetErrorInfo() const { return FErrorInfo; }
    rtl::IPtr<host::ITaxItemManager> GetItemManager() const { return FItemManager; }
    rtl::IPtr<host::ITaxItems> GetItems() const { return FItems; }
    void SetItems(const rtl::IPtr<host::ITaxItems>& list) { FItems = list; }
    const std::vector<std::string>& GetExportFields() const { return FExportFields; }
    const std::vector<std::string>& GetImportFields() const { return FImportFields; }
    const std::string& GetExportTemplate() const { return FExportTemplate; }
    const std::string& GetImportHeader() const { return FImportHeader; }

    // A new item of the kind carrying the resident-ID-card type; the caller adds it to the list.
    virtual void NewItem(rtl::IPtr<host::ITaxItem>& item);
    // Ends a cell edit of the grid and gives it one header column per column definition.
    virtual void InitTreeColumns(vt::TBaseVirtualTree& tree);
    void AddTreeColumn(vt::TBaseVirtualTree& tree, host::IColumnInfo& column);

    bool CheckImportToDKDJ(host::ITaxItem* item, std::string& text);
    virtual bool CheckItemForImport(host::ITaxItem* item, std::string& text);
    virtual bool CheckItemForVerify(host::ITaxItem* item, std::string& text);

    // True when the host's calculation succeeded.
    virtual bool CalcItem(host::ITaxItem* item);
    // Calculates the row at index; a failure is reported in the error collector with the row and the host's
    // reason, and the row keeps no figures of an earlier calculation.
    bool CalcRow(int32_t index);
    // Recalculates every row under a progress view; failures go to the error collector.
    void ExecuteClacAll();

    // Adds the rows of a workbook laid out like the kind's import template; 0 with the report file's path in the
    // error collector (level 2), -1 with the reason.
    int32_t ImportFromExcel(const std::string& fileName, const rtl::IPtr<host::IProgressView>& progress);
    // Writes the rows into a copy of the kind's export template; 0 when saved, -1 otherwise, the outcome text in
    // the error collector (level 1).
    int32_t ExportToExcel(const std::string& fileName, const rtl::IPtr<host::IProgressView>& progress);

    // Hands the rows over to the host as withholding records of the current period; 0 when it ran to its end
    // (also when nothing needed saving or the save failed), -1 when it stopped before saving. The outcome is in
    // the error collector; the rows saved leave the list.
    virtual int32_t ImportToDKDJ(const rtl::IPtr<host::IProgressView>& progress);
    // Empties importable and fills it with the items of list that pass the checks; reports the rest and answers
    // whether to go on.
    bool Verify(host::ITaxItems* list, host::ITaxItems* importable);

protected:
    TBhsfsqMgr();
    virtual const char* ClassName() const = 0;
    virtual const char* ItemCode() const = 0;
    virtual void GetKindManager(rtl::IPtr<host::ITaxItemManager>& manager) = 0;
    virtual void InitExportFields() = 0;
    virtual void InitImportFields() = 0;
    virtual void InitColunms() = 0;

    // Empties the columns and appends the shared head and then the kind's own columns; failures are logged and
    // reported under the kind's name.
    void BuildColumns(const std::vector<TBhsfsqColumn>& own);
    void SetExportLayout(const std::string& templateName, std::vector<std::string> fields);
    void SetImportLayout(std::string header, std::vector<std::string> fields);

    // Stored items that the next hand-over replaces: deleted just before the new rows are saved, and put back
    // when that save fails.
    rtl::IPtr<host::ITaxItems> FReplaced;

private:
    void CreateKind();
    void ReportCalcFailure(int32_t index, host::ITaxItem* item);
    // The figure the row starts from in the current mode, in yuan as plain text.
    std::string StartingFigureText(host::ITaxItem* item);
    void ImportRows(host::IFileCells& cells, host::IProgressView& progress, std::string& report);
    void ExportRows(host::IFileCells& cells, host::IProgressView& progress);
    // Saves the passed rows (replacing FReplaced when set); false with the host's reason in the error collector.
    bool SaveImportable(host::ITaxItems* importable, host::IProgressView* progress);
    void CopySaverErrors();
    void RestoreReplaced(host::IProgressView* progress);

    rtl::IPtr<host::ITaxItemManager> FItemManager;
    rtl::IPtr<host::ITaxItems> FItems;
    rtl::IPtr<host::IColumnInfos> FColumns;
    int32_t FCalcMode = 0;
    int32_t FDefaultCode = 0;
    int32_t FNetPayCode = 0;
    int32_t FTaxDueCode = 0;
    int32_t FModeCode = 0;
    std::vector<std::string> FExportFields;
    std::vector<std::string> FImportFields;
    std::string FExportTemplate;
    std::string FImportHeader;
    rtl::IPtr<host::IErrorInfo> FErrorInfo;
};

// The screen's save dialog for the import templates' archive.
struct TBhsfsqSaveOptions {
    std::string Filter;
    std::string DefaultExt;
    std::string FileName;
    bool OverwritePrompt;
    bool PathMustExist;
};
struct IBhsfsqSaveDialog {
    virtual ~IBhsfsqSaveDialog() = default;
    // False when the user cancels; fileName is then unchanged.
    virtual bool Execute(const TBhsfsqSaveOptions& options, std::string& fileName) = 0;
};

// "获取导入模板": copies the import templates' archive from the host's template folder to where the user says.
void LoadImportTemplate(IBhsfsqSaveDialog& dlgSaveZip);

// The calculator's grid as the hand-over button needs it.
struct IBhsfsqHandOverGrid {
    virtual ~IBhsfsqHandOverGrid() = default;
    // Ends a cell edit in progress, storing the edited value first.
    virtual void EndEditNode() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Shows the manager's rows again.
    virtual void Rebuild() = 0;
};

// "导入明细报表": hands the rows over and shows the outcome.
void SaveToDKDJ(TBhsfsqMgr& mgr, IBhsfsqHandOverGrid& grid);

class TBhsfsqMgr_ZCGZXJ : public TBhsfsqMgr {
public:
    void InitTreeColumns(vt::TBaseVirtualTree& tree) override;

protected:
    const char* ClassName() const override { return "TBhsfsqMgr_ZCGZXJ"; }
    const char* ItemCode() const override { return "0101"; }
    void GetKindManager(rtl::IPtr<host::ITaxItemManager>& manager) override;
    void InitExportFields() override;
    void InitImportFields() override;
    void InitColunms() override;
};

class TBhsfsqMgr_QNYCXJJ : public TBhsfsqMgr {
public:
    bool CheckItemForImport(host::ITaxItem* item, std::string& text) override;
    bool CheckItemForVerify(host::ITaxItem* item, std::string& text) override;

protected:
    const char* ClassName() const override { return "TBhsfsqMgr_QNYCXJJ"; }
    const char* ItemCode() const override { return "0103"; }
    void GetKindManager(rtl::IPtr<host::ITaxItemManager>& manager) override;
    void InitExportFields() override;
    void InitImportFields() override;
    void InitColunms() override;

private:
    // The registered taxpayer behind the row, linked to it, and the host's check of the pair.
    bool CheckTaxpayer(host::ITaxItem* item, std::string& text);
};

class TBhsfsqMgr_LWBC : public TBhsfsqMgr {
public:
    // When the month already holds labour items the user chooses to add to them or to replace them.
    int32_t ImportToDKDJ(const rtl::IPtr<host::IProgressView>& progress) override;

protected:
    const char* ClassName() const override { return "TBhsfsqMgr_LWBC"; }
    const char* ItemCode() const override { return "0401"; }
    void GetKindManager(rtl::IPtr<host::ITaxItemManager>& manager) override;
    void InitExportFields() override;
    void InitImportFields() override;
    void InitColunms() override;
};

} // namespace zov
