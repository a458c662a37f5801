#pragma once
// The annual-bonus planning manager: the month's planning rows in the host's table CHGJ_GZXJMXB, loaded into a
// row list and planned as they load, stored back by insert-or-update, the result grid's columns and the display
// text of every cell. One instance serves the whole module.

#include "frame/f_BusinessObject.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/ColumnInfo.h"
#include "platform/hostapi/ErrorInfo.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/ProgressView.h"
#include "platform/hostapi/QueryCondition.h"
#include "platform/hostapi/ReportManager.h"
#include "tax_tools/f_ExcelImportInfo.h"
#include "tax_tools/f_SSCHManagerIntf2.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zov {

struct ISSCHManager : virtual rtl::IInterface {
    RTL_IID("{65515275-A647-4C5B-A5A0-DD91AB6A839A}");
    virtual void GetCaption(std::string& Caption) = 0;
    virtual void GetColumns(rtl::IPtr<host::IColumnInfos>& Columns) = 0;
    virtual void GetErrorInfo(rtl::IPtr<host::IErrorInfo>& ErrorInfo) = 0;
    // A cell's display text; empty for no row or no such column.
    virtual void GetFieldText(host::IBusinessObject* Item, const std::string& Name, std::string& Text) = 0;
    virtual void GetFieldTextByIndex(host::IBusinessObject* Item, int32_t Index, std::string& Text) = 0;
    virtual void GetFieldTextByCode(host::IBusinessObject* Item, const std::string& Code, std::string& Text) = 0;
    // Stores a cell's display text in the row; parse errors and refused ID types raise.
    virtual void SetFieldText(host::IBusinessObject* Item, const std::string& Name, const std::string& Text) = 0;
    virtual void SetFieldTextByIndex(host::IBusinessObject* Item, int32_t Index, const std::string& Text) = 0;
    virtual void SetFieldTextByCode(host::IBusinessObject* Item, const std::string& Code, const std::string& Text) = 0;
    // The month's rows, filtered by Condition (may be nothing) and planned; Items is made when nothing.
    virtual int32_t LoadObjects(rtl::IPtr<ISSCHItems>& Items, bool ClearFirst, host::IQueryCondition* Condition,
                                host::IProgressView* Progress) = 0;
    // "SAVETYPE=INSERT;" or "SAVETYPE=UPDATE;" stores rows 1 and up; "SAVETYPE=DELFFYF;" deletes the month.
    virtual int32_t SaveObjects(ISSCHItems* Items, std::string& Options, host::IProgressView* Progress) = 0;
    // Hands the planned salaries, then the planned bonuses, of rows 1 and up to the host's withholding records:
    // 0 when the hand-over ran to its end (a failed save is in the error collector), -1 when it stopped early.
    virtual int32_t ImportToDKDJ(ISSCHItems* Items, host::IProgressView* Progress) = 0;
    virtual int32_t PrintCompareResults(ISSCHItems* Items, host::IProgressView* Progress) = 0;
    // Reads, checks and plans the workbook's rows and stores them in the month: added to the stored amounts
    // (Accumulate) or in place of the whole month.
    virtual int32_t ImportFromExcel(IExcelImportInfo* Info, bool Accumulate, host::IProgressView* Progress) = 0;
    // The comparison workbook, the summary row first.
    virtual int32_t ExportCompareResults(const std::string& FileName, ISSCHItems* Items,
                                         host::IProgressView* Progress) = 0;
    // The wage detail workbook, employees only.
    virtual int32_t ExportDetailData(const std::string& FileName, ISSCHItems* Items, host::IProgressView* Progress) = 0;
    // The import targets with the column titles that the host's configuration accepts for each.
    virtual int32_t InitImportRules(TImportRuleList* Rules) = 0;
    // Whether the month already holds planning rows of the withholding agent.
    virtual bool checkImportedFromExcel() = 0;
    virtual void NewItem(rtl::IPtr<ISSCHItem>& Item) = 0;
    virtual void NewItems(rtl::IPtr<ISSCHItems>& Items) = 0;
    virtual int32_t Init() = 0;
    virtual int32_t Final() = 0;
};

class TSSCHManager : public TBusinessObject, public virtual ISSCHManager {
public:
    TSSCHManager();

    void GetCaption(std::string& Caption) override { Caption = FCaption; }
    void GetColumns(rtl::IPtr<host::IColumnInfos>& Columns) override { Columns = FColumns; }
    void GetErrorInfo(rtl::IPtr<host::IErrorInfo>& ErrorInfo) override { ErrorInfo = FErrorInfo; }
    void GetFieldText(host::IBusinessObject* Item, const std::string& Name, std::string& Text) override;
    void GetFieldTextByIndex(host::IBusinessObject* Item, int32_t Index, std::string& Text) override;
    void GetFieldTextByCode(host::IBusinessObject* Item, const std::string& Code, std::string& Text) override;
    void SetFieldText(host::IBusinessObject* Item, const std::string& Name, const std::string& Text) override;
    void SetFieldTextByIndex(host::IBusinessObject* Item, int32_t Index, const std::string& Text) override;
    void SetFieldTextByCode(host::IBusinessObject* Item, const std::string& Code, const std::string& Text) override;
    int32_t LoadObjects(rtl::IPtr<ISSCHItems>& Items, bool ClearFirst, host::IQueryCondition* Condition,
                        host::IProgressView* Progress) override;
    int32_t SaveObjects(ISSCHItems* Items, std::string& Options, host::IProgressView* Progress) override;
    int32_t ImportToDKDJ(ISSCHItems* Items, host::IProgressView* Progress) override;
    int32_t PrintCompareResults(ISSCHItems* Items, host::IProgressView* Progress) override;
    int32_t ImportFromExcel(IExcelImportInfo* Info, bool Accumulate, host::IProgressView* Progress) override;
    int32_t ExportCompareResults(const std::string& FileName, ISSCHItems* Items,
                                 host::IProgressView* Progress) override;
    int32_t ExportDetailData(const std::string& FileName, ISSCHItems* Items, host::IProgressView* Progress) override;
    int32_t InitImportRules(TImportRuleList* Rules) override;
    bool checkImportedFromExcel() override;
    void NewItem(rtl::IPtr<ISSCHItem>& Item) override;
    void NewItems(rtl::IPtr<ISSCHItems>& Items) override;
    int32_t Init() override;
    int32_t Final() override;

    // Writes rows 1 and up: a new record per unknown ID, else an update that adds the two amounts (Accumulate) or
    // replaces the inputs. Stops at the first failing statement with -1; the caller owns the transaction.
    int32_t InsertOrUpdateObject(ISSCHItems* Items, host::IProgressView* Progress, bool Accumulate);
    // Deletes the month's records of the withholding agent.
    int32_t DeleteAllObject();
    // Checks every item of Source for the hand-over, keeps in Passed those that pass and asks the user whether to
    // go on when some fail.
    bool Verify(host::ITaxItems* Source, host::ITaxItems* Passed, host::ITaxItemManager* Manager);
    void BuildWageList(ISSCHItems* Items, rtl::IPtr<host::ITaxItems>& Wages);
    // The bonus item of every row whose wage item passed, linked to that wage item's taxpayer.
    void LinkBonusItems(ISSCHItems* Items, host::ITaxItems* Wages, rtl::IPtr<host::ITaxItems>& Bonuses);
    // Nothing in DataSet when building it failed.
    void DoCreatePrintDataSet(ISSCHItems* Items, rtl::IPtr<host::IPrintDataSet>& DataSet,
                              host::IProgressView* Progress);

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    void InitColunms();
    // The operation TSSCHManager.<name> under the error guard, collected in the manager's errors.
    int32_t Guarded(const char* name, const std::function<int32_t()>& body);
    void ReportDBFailure(const char* operation, const std::string& reason);
    // The month delete without its success text.
    int32_t DeleteMonth();
    // Stores the imported rows in one transaction, the month emptied first unless Accumulate.
    int32_t StoreImported(ISSCHItems* Items, bool Accumulate, host::IProgressView* Progress);
    // Runs body in one transaction of the planning table: committed when it answers 0, rolled back otherwise
    // and when it raises; a database failure is reported under operation.
    int32_t InPlanTransaction(const char* operation, const std::function<int32_t()>& body);
    bool MonthHasRecords();
    int32_t ReadFromExcel(IExcelImportInfo* Info, rtl::IPtr<ISSCHItems>& Items, host::IProgressView* Progress);
    bool CheckImportFromExecl(ISSCHItem* Row, std::string& Text);
    // The workbook steps shared by both exports: the checks, the opened template, the progress started over the
    // items, Fill writing the rows, the save under FileName and what is told of it.
    using TExportFill = std::function<void(host::IExcelSheet& Sheet, host::IFileCells& Cells,
                                           host::IProgressView& Progress, int32_t Count)>;
    int32_t RunExport(const char* Place, const std::string& FileName, ISSCHItems* Items, const char* Template,
                      host::IProgressView* Progress, const TExportFill& Fill);
    bool PrepareExport(const std::string& FileName, ISSCHItems* Items, const char* Template, std::string& Path);

    std::string FCaption;
    rtl::IPtr<host::IColumnInfos> FColumns;
    rtl::IPtr<host::IErrorInfo> FErrorInfo;
};

// The module's one planning manager, made on first use.
void GetSSCHManager(rtl::IPtr<ISSCHManager>& Manager);
// Drops the one manager; the module's unload calls it while the host's services still run.
void FinalizeSSCHManager();

} // namespace zov
