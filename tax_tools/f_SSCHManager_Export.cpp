// The planning manager's two workbooks written from the host's templates, and the printed comparison.

#include "tax_tools/f_SSCHManagerInternal.h"

#include "frame/f_BusinessObject.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceFactory.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/HostFuncService.h"
#include "platform/hostapi/ListService.h"
#include "platform/hostapi/ModuleLib.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace zov {

namespace {

constexpr int32_t HighlightColor = 255;
constexpr int32_t FirstSheetRow = 2;

// The template's sheet that both exports fill, or nothing when the template does not open (the reason is told).
rtl::IPtr<host::IExcelSheet> OpenExportTemplate(host::IExcelService& excel, const std::string& path,
                                                host::IErrorInfo& errors) {
    if (excel.OpenFile(path))
        return excel.GetActiveSheet();
    errors.Add(host::ERROR_LEVEL_MESSAGE, rtl::Format("读取导出模板失败，失败原因：%s", {excel.GetLastError()}));
    return {};
}

double AsFloat(rtl::Currency value) {
    return static_cast<double>(value.raw()) / 10000.0;
}

rtl::IPtr<ISSCHItem> RowAt(ISSCHItems& items, int32_t index) {
    rtl::IPtr<ISSCHItem> row;
    items.GetItem(index, row);
    if (!row)
        throw rtl::Exception(rtl::Format("第%d行不是筹划信息。", {index}));
    return row;
}

std::string ValueText(host::IBusinessObject& row, const std::string& code) {
    return row.HasField(code) ? row.GetValueByName(code) : std::string();
}

} // namespace

bool TSSCHManager::PrepareExport(const std::string& FileName, ISSCHItems* Items, const char* Template,
                                 std::string& Path) {
    if (!Items || Items->GetCount() == 0) {
        FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "没有可导出信息。");
        return false;
    }
    if (RequireBaseFuncs()->IsFileInUse(FileName)) {
        FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "文件正在被使用，请先关闭该文件，再进行本操作。");
        return false;
    }
    Path = RequireSysInfo()->GetTemplateFolder() + Template;
    if (!rtl::FileExists(Path)) {
        rtl::IPtr<host::IUIService> ui;
        GetUIService(ui);
        Required(ui, "界面服务")->ShowInfo(rtl::Format("出错：在[%s]路径下未找到导出模板。", {Path}));
        return false;
    }
    return true;
}

int32_t TSSCHManager::RunExport(const char* Place, const std::string& FileName, ISSCHItems* Items, const char* Template,
                                host::IProgressView* Progress, const TExportFill& Fill) {
    return Guarded(Place, [&]() -> int32_t {
        FErrorInfo->Clear();
        std::string path;
        if (!PrepareExport(FileName, Items, Template, path))
            return -1;
        rtl::IPtr<host::IExcelService> excel = RequireExcelService();
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(rtl::IPtr<host::IProgressView>(Progress));
        excel->Reset();
        TScopeExit end([&] {
            progress->Finish();
            excel->Reset();
        });
        rtl::IPtr<host::IExcelSheet> sheet = OpenExportTemplate(*excel, path, *FErrorInfo);
        if (!sheet)
            return -1;
        const int32_t count = Items->GetCount();
        progress->Start("导出到Excel文件...", count, "进度");
        Fill(*sheet, *sheet->GetCells(), *progress, count);
        if (excel->SaveToFile(FileName))
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "导出成功！");
        else
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE,
                            rtl::Format("写文件失败，失败原因：%s", {excel->GetLastError()}));
        return 0;
    });
}

int32_t TSSCHManager::ExportCompareResults(const std::string& FileName, ISSCHItems* Items,
                                           host::IProgressView* Progress) {
    return RunExport(
        "ExportCompareResults", FileName, Items, "全年奖金筹划_对比明细.xls", Progress,
        [&](host::IExcelSheet& sheet, host::IFileCells& cells, host::IProgressView& progress, int32_t count) {
            sheet.ExtendRows(3, count - 1);
            sheet.SetRowRange(FirstSheetRow, FirstSheetRow);
            const int32_t columns = FColumns->GetCount();
            for (int32_t i = 0; i < count; ++i) {
                progress.SetStep(i);
                progress.ProcessMessages();
                rtl::IPtr<ISSCHItem> row = RowAt(*Items, i);
                const bool highlight = row->GetJYGS() != rtl::Currency();
                for (int32_t k = 0; k < columns; ++k) {
                    std::string text;
                    GetFieldTextByCode(row.get(), FColumns->GetItem(k)->GetFieldCode(), text);
                    cells.SetCellText(k, i + FirstSheetRow, text);
                    if (highlight)
                        cells.SetCellColor(k, i + FirstSheetRow, HighlightColor);
                }
            }
        });
}

int32_t TSSCHManager::ExportDetailData(const std::string& FileName, ISSCHItems* Items, host::IProgressView* Progress) {
    return RunExport(
        "ExportDetailData", FileName, Items, "全年奖金筹划_工资薪金明细.xls", Progress,
        [&](host::IExcelSheet& sheet, host::IFileCells& cells, host::IProgressView& progress, int32_t count) {
            // A list of the summary alone has no employee row to make room for.
            sheet.ExtendRows(3, std::max(0, count - 2));
            sheet.SetRowRange(FirstSheetRow, FirstSheetRow);
            rtl::IPtr<host::IZZLXCodeDict> types;
            GetZZLXDict(types);
            Required(types, "证照类型字典");
            rtl::IPtr<host::ISBInfo> sb;
            GetSBInfo(sb);
            const std::string period =
                RequireBaseFuncs()->FormatPeriod(Required(sb, "申报信息")->GetCurrentPeriod(), "yyyy年MM月");
            for (int32_t n = 0; n + 1 < count; ++n) {
                progress.SetStep(n);
                progress.ProcessMessages();
                rtl::IPtr<ISSCHItem> row = RowAt(*Items, n + 1);
                rtl::IPtr<host::ITaxItemZCGZXJ> wage;
                row->GetWageItem(wage);
                rtl::IPtr<host::ITaxItemQNYCXJJ> bonus;
                row->GetBonusItem(bonus);
                if (!wage || !bonus)
                    throw rtl::Exception(rtl::Format("第%d行没有收入项目。", {n + 1}));
                const int32_t r = n + FirstSheetRow;
                cells.SetCellText(0, r, row->GetGH());
                cells.SetCellText(1, r, row->GetXM());
                cells.SetCellText(2, r, types->NameByCode(row->GetZZLX()));
                cells.SetCellText(3, r, row->GetZZHM());
                cells.SetCellText(4, r, period);
                const rtl::Currency amounts[] = {
                    wage->GetSRE(),     bonus->GetSRE(),        row->GetYFXCHJ(),   row->GetYLBX(),
                    row->GetYLOBX(),    row->GetSYBX(),         row->GetZFGJJ(),    wage->GetExtraDeduction(),
                    row->GetSYJKBXF(),  row->GetQTNJ(),         row->GetQT(),       row->GetMSSD(),
                    wage->GetZYKCJZE(), wage->GetExtraAmount(), row->GetCHHSJYNSE()};
                int32_t k = 5;
                for (const rtl::Currency& amount : amounts)
                    cells.SetCellFloat(k++, r, AsFloat(amount));
                cells.SetCellText(20, r, row->GetBZ());
                if (row->GetJYGS() != rtl::Currency())
                    for (int32_t c = 0; c <= 18; ++c)
                        cells.SetCellColor(c, r, HighlightColor);
            }
        });
}

void TSSCHManager::DoCreatePrintDataSet(ISSCHItems* Items, rtl::IPtr<host::IPrintDataSet>& DataSet,
                                        host::IProgressView* Progress) {
    DataSet = nullptr;
    rtl::IPtr<host::IPrintDataSet> data;
    try {
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(rtl::IPtr<host::IProgressView>(Progress));
        RequireBaseFuncs()->NewPrintDataSet(data);
        Required(data, "打印数据集");
        const int32_t columns = FColumns->GetCount();
        for (int32_t k = 0; k < columns; ++k) {
            rtl::IPtr<host::IColumnInfo> column = FColumns->GetItem(k);
            const std::string code = rtl::Trim(column->GetFieldCode());
            if (code.empty())
                continue;
            const int32_t kind = column->GetDataType();
            if (kind == 6)
                data->AddField(code, host::PRINT_FIELD_DATE, 0);
            else if (kind == 3 || kind == 10)
                data->AddField(code, host::PRINT_FIELD_NUMBER, 0);
            else
                data->AddField(code, host::PRINT_FIELD_TEXT, column->GetWidth());
        }
        data->Open();
        for (int32_t i = 0; i < Items->GetCount(); ++i) {
            rtl::IPtr<ISSCHItem> row = RowAt(*Items, i);
            data->Append();
            for (int32_t k = 0; k < columns; ++k) {
                rtl::IPtr<host::IColumnInfo> column = FColumns->GetItem(k);
                const std::string code = rtl::Trim(column->GetFieldCode());
                if (code.empty())
                    continue;
                const int32_t kind = column->GetDataType();
                if (kind == 6) {
                    data->SetDate(code, StrToDateTimeDefEx(ValueText(*row, code), 0));
                } else if (kind == 3 || kind == 10) {
                    rtl::Currency value;
                    if (!rtl::TryStrToCurr(ValueText(*row, code), value))
                        value = rtl::Currency();
                    data->SetFloat(code, AsFloat(value));
                } else {
                    std::string text;
                    GetFieldText(row.get(), column->GetCaption(), text);
                    data->SetString(code, text);
                }
                progress->ProcessMessages();
            }
            data->Post();
        }
        DataSet = data;
    } catch (const rtl::Exception& e) {
        LogMessage("[TSSCHManager.DoCreatePrintDataSet]" + e.Message());
    }
}

int32_t TSSCHManager::PrintCompareResults(ISSCHItems* Items, host::IProgressView* Progress) {
    return Guarded("PrintCompareResults", [&]() -> int32_t {
        FErrorInfo->Clear();
        if (!Items || Items->GetCount() == 0) {
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "请选择要打印的筹划数据！");
            return -1;
        }
        const std::string folder = RequireSysInfo()->GetReportFolder();
        rtl::IPtr<host::IListService> lists;
        GetListService(lists);
        Required(lists, "列表服务");
        rtl::IPtr<host::IStringList> params;
        rtl::IPtr<host::IStringList> variables;
        lists->NewStringList(params);
        lists->NewStringList(variables);
        rtl::IPtr<host::IPrintDataSet> data;
        DoCreatePrintDataSet(Items, data, Progress);
        // Printing nothing would answer success for a print that did not happen.
        if (!data)
            throw rtl::Exception("创建打印数据失败。");
        rtl::IPtr<host::IHostFuncService> printer;
        GetHostFuncService(printer);
        std::string errorText;
        if (Required(printer, "宿主功能服务")
                ->PrintReport(folder + "nsrjcxxNJXX.rav", folder + "rpt_chdbmx.xml", folder + "PrinterSet.xml", 1, 0,
                              reinterpret_cast<intptr_t>(host::GetAppHandle()), data.get(), params.get(), errorText,
                              variables.get()))
            return 0;
        FErrorInfo->Add(host::ERROR_LEVEL_EXCEPTION, errorText);
        return -1;
    });
}

} // namespace zov
