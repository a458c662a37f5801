// The reverse calculator's workbooks: the import of rows from a file laid out like the kind's import template,
// the export into a copy of the kind's export template, and the hand-out of the import templates.

#include "tax_tools/f_BhsfsqManagerInternal.h"

#include "frame/f_BusinessObject.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/BusinessObject.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <unordered_set>

namespace zov {

namespace {

// Moves the calculator's rows between Excel workbooks and the manager's list, and copies the
// template archive to a place the user picks. An import compares the sheet's header with the
// kind's own, then takes each row through field setting, checks and calculation before it joins
// FItems; a rejected row only adds lines to the report. An export opens the kind's template,
// writes the list through FExportFields and saves the result under the new name. Both clear
// FErrorInfo first and leave their outcome there, so a caller has to read it before the next
// operation.
const char* const ImportTemplateArchive = "反算器_导入文件模板.zip";

// Document numbers already in the list, compared without regard to the case of the final letter.
class TNumberSet {
public:
    void Add(const std::string& number) { FNumbers.insert(rtl::UpperCase(number)); }
    bool Contains(const std::string& number) const { return FNumbers.count(rtl::UpperCase(number)) != 0; }

private:
    std::unordered_set<std::string> FNumbers;
};

// The same person's number in its other length: 15 digits for an 18-character number, else 18.
std::string TwinNumber(host::IBaseFuncs& funcs, const std::string& number) {
    std::string twin;
    // Only the length decides the direction: whatever is not 18 long is treated as the short form.
    if (rtl::Length(number) == 18)
        funcs.IDCard18To15(number, twin);
    else
        funcs.IDCard15To18(number, twin);
    return twin;
}

// Joins the trimmed captions of row 0, each followed by the characters #9, the last one included.
// FImportHeader has to be built the same way, or no workbook will match.
std::string HeaderLine(host::IFileCells& cells) {
    std::string line;
    const int32_t cols = cells.ColCount();
    for (int32_t c = 0; c < cols; ++c)
        line += rtl::Trim(cells.GetCell(c, 0)->GetText()) + "#9";
    return line;
}

} // namespace

// Any mode other than the two tested falls through to the after-tax income, so a new mode needs
// its own branch here.
std::string TBhsfsqMgr::StartingFigureText(host::ITaxItem* item) {
    rtl::Currency value;
    if (FCalcMode == FNetPayCode)
        value = item->GetNetPay();
    else if (FCalcMode == FTaxDueCode)
        value = item->GetTaxPayable();
    else
        value = item->GetAfterTaxIncome();
    return rtl::FloatToStr(value.ToDouble());
}

// Rows are independent: one that fails is reported and skipped, while those accepted before and
// after it stay in the list. The closing line of the report counts the accepted ones only.
void TBhsfsqMgr::ImportRows(host::IFileCells& cells, host::IProgressView& progress, std::string& report) {
    rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
    // Seeded with the rows already in the list, so a workbook row is rejected when it repeats
    // either one of them or an earlier accepted row of the same file.
    TNumberSet numbers;
    for (int32_t i = 0; i < FItems->GetCount(); ++i) {
        rtl::IPtr<host::ITaxItem> item;
        FItems->GetTaxItem(i, item);
        if (item)
            numbers.Add(item->GetZZHM());
    }
    const int32_t rows = cells.RowCount();
    int32_t added = 0;
    // Row 0 holds the header. Messages add 1 to row and column because users count from 1: a bad
    // cell at r = 4, c = 2 is reported as row 5, column 3.
    for (int32_t r = 1; r < rows; ++r) {
        progress.SetStep(r);
        progress.ProcessMessages();
        rtl::IPtr<host::ITaxItem> item;
        NewItem(item);
        if (cells.IsEmptyRow(r))
            continue;
        bool failed = false;
        // A column that fails does not end the loop, so one pass reports every bad cell of the
        // row.
        for (size_t c = 0; c < FImportFields.size(); ++c) {
            const std::string& code = FImportFields[c];
            try {
                // For SRE_CJ the cell's own text is ignored and the figure is read back from the
                // item. It therefore sees only what earlier columns have set, and the column
                // holding the starting figure must come before SRE_CJ in FImportFields.
                const std::string value =
                    code == "SRE_CJ" ? StartingFigureText(item.get()) : cells.GetCell(int32_t(c), r)->GetText();
                FItemManager->SetFieldText(item.get(), code, value);
            } catch (const rtl::Exception& e) {
                report +=
                    rtl::Format("第%d行%d列数据校验未通过，原因：%s", {r + 1, int32_t(c) + 1, e.Message()}) + "\r\n";
                failed = true;
            }
        }
        if (failed)
            continue;
        std::string text;
        const std::string number = item->GetZZHM();
        // The order matters: the kind's check comes first, then the search for duplicates, and the
        // calculation runs only for a row that passed both. Each rejected row gets the reason of
        // the first test it fails.
        if (!CheckItemForImport(item.get(), text)) {
            report += rtl::Format("第%d行数据校验未通过，原因：%s", {r + 1, text}) + "\r\n";
        } else if (numbers.Contains(number) || numbers.Contains(TwinNumber(*funcs, number))) {
            // Both lengths are looked up, since a person listed under the 15-digit number may
            // appear in the workbook under the 18-character one, or the reverse.
            report += rtl::Format("第%d行数据校验未通过，原因：存在重复数据。", {r + 1}) + "\r\n";
        } else if (!CalcItem(item.get())) {
            report += rtl::Format("第%d行数据反算失败。", {r + 1}) + "\r\n";
        } else {
            FItems->AddTaxItem(item.get());
            // Recorded only on acceptance, so a rejected row does not block a later, corrected row
            // with the same number.
            numbers.Add(number);
            ++added;
        }
    }
    report += "\r\n" + rtl::Format("本次成功导入%d条收入信息。", {added}) + "\r\n";
}

int32_t TBhsfsqMgr::ImportFromExcel(const std::string& fileName, const rtl::IPtr<host::IProgressView>& progressView) {
    return Guarded("TBhsfsqMgr.ImportFromExcel", FErrorInfo.get(), [&]() -> int32_t {
        // Stays -1 unless the rows were actually gone through. Once they were, the answer is 0
        // even if every single row was rejected; the details are then in the report file.
        int32_t result = -1;
        // What the screen shows is the last entry: an earlier operation's outcome must not stand in for this one's.
        FErrorInfo->Clear();
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(progressView);
        rtl::IPtr<host::IExcelService> excel = RequireExcelService();
        excel->Reset();
        if (!excel->OpenFile(fileName)) {
            const std::string reason = excel->GetLastError();
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, reason.empty() ? "读取文件出错。" : reason);
        } else {
            rtl::IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
            // The comparison ignores case but covers the whole line, so a missing, extra or moved
            // column stops the import before any row is read.
            if (!rtl::SameText(HeaderLine(*cells), FImportHeader)) {
                FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE,
                                "您使用的模板与您正在导入反算项目模板不一致。\r\n请点击“获取导入模板”下载。");
            } else {
                progress->Start("批量导入...", cells->RowCount(), "进度");
                // Closes the progress view on every way out, including an exception from a row.
                TScopeExit finish([&progress] { progress->Finish(); });
                std::string report = ReportHeading("导入信息");
                ImportRows(*cells, *progress, report);
                AddReportFile(report, *FErrorInfo);
                result = 0;
            }
        }
        return result;
    });
}

void TBhsfsqMgr::ExportRows(host::IFileCells& cells, host::IProgressView& progress) {
    const int32_t count = FItems->GetCount();
    for (int32_t i = 0; i < count; ++i) {
        progress.SetStep(i);
        progress.ProcessMessages();
        rtl::IPtr<host::ITaxItem> item;
        // An empty slot is skipped but keeps its place: row i + 2 stays unwritten and later items
        // do not move up.
        FItems->GetTaxItem(i, item);
        if (!item)
            continue;
        for (size_t j = 0; j < FExportFields.size(); ++j) {
            const std::string& code = FExportFields[j];
            const std::string text = FItemManager->GetFieldText(item.get(), code);
            const int32_t type = item->GetFieldTypeByName(code);
            // The rate is the host's text ("10%"); every other figure goes in as a number.
            if (rtl::SameText(code, "SL") || (type != host::ftcFloat && type != host::ftcCurrency))
                cells.SetCellText(int32_t(j), i + 2, text);
            else
                cells.SetCellFloat(int32_t(j), i + 2, rtl::StrToFloatDef(rtl::Trim(text), 0));
        }
    }
}

int32_t TBhsfsqMgr::ExportToExcel(const std::string& fileName, const rtl::IPtr<host::IProgressView>& progressView) {
    return Guarded("TBhsfsqMgr.ExportToExcel", FErrorInfo.get(), [&]() -> int32_t {
        int32_t result = -1;
        FErrorInfo->Clear();
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(progressView);
        if (FItems->GetCount() == 0) {
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "没有可导出信息。");
        } else if (RequireBaseFuncs()->IsFileInUse(fileName)) {
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "文件正在被使用，请先关闭该文件，再进行本操作。");
        } else if (!rtl::FileExists(FExportTemplate)) {
            RequireUIService()->ShowInfo(rtl::Format("出错：在[%s]路径下未找到导出模板。", {FExportTemplate}));
        } else {
            rtl::IPtr<host::IExcelService> excel = RequireExcelService();
            excel->Reset();
            // Rows written into an empty sheet instead of the template would be a workbook without its titles.
            if (!excel->OpenFile(FExportTemplate)) {
                const std::string reason = excel->GetLastError();
                // Thrown rather than added to FErrorInfo here, which leaves the reporting to the
                // surrounding Guarded call.
                throw rtl::Exception(reason.empty() ? "读取文件出错。" : reason);
            }
            rtl::IPtr<host::IExcelSheet> sheet = excel->GetActiveSheet();
            const int32_t count = FItems->GetCount();
            {
                progress->Start("导出到Excel文件...", count, "进度");
                TScopeExit finish([&progress] { progress->Finish(); });
                // Runs only with at least one item, so the number of extra rows is never negative:
                // one item asks for 0, five items ask for 4. The first item uses the row the
                // template already has.
                sheet->ExtendRows(3, count - 1);
                sheet->SetRowRange(2, 2);
                // The inner block ends after this, so the progress view is finished before the
                // file is saved.
                ExportRows(*sheet->GetCells(), *progress);
            }
            if (excel->SaveToFile(fileName)) {
                FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "导出成功！");
                result = 0;
            } else {
                FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE,
                                rtl::Format("写文件失败，失败原因：%s", {excel->GetLastError()}));
            }
        }
        return result;
    });
}

void LoadImportTemplate(IBhsfsqSaveDialog& dlgSaveZip) {
    rtl::IPtr<host::ISysInfo> sys;
    GetSysInfo(sys);
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    // The folder and the archive name are joined as they are, so the folder text must bring its
    // own trailing separator. Without system information the bare name is looked up instead.
    const std::string source = (sys ? sys->GetTemplateFolder() : std::string()) + ImportTemplateArchive;
    if (!rtl::FileExists(source)) {
        ui->ShowError(rtl::Format("出错：在[%s]路径下未找到导入模板。", {source}));
        return;
    }
    const TBhsfsqSaveOptions options{"ZIP压缩文件(*.zip)|*.zip", ".zip", "反算信息导入模板", true, true};
    // Starts as the suggested name; the dialog replaces it when the user confirms.
    std::string target = options.FileName;
    if (!dlgSaveZip.Execute(options, target))
        return;
    bool copied = false;
    try {
        copied = rtl::CopyFile(source, target, false);
    } catch (const rtl::Exception& e) {
        // The exception goes to the log only. The flag is still false, so the user gets the same
        // failure message as for a copy that returned false.
        LogMessage("[LoadImportTemplate]" + e.Message());
    }
    if (copied)
        ui->ShowInfo("获取成功！");
    else
        ui->ShowError("获取失败！");
}

} // namespace zov
