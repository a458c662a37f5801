// The planning manager's import of a month's salary workbook: the targets the column mapping matches titles
// against, the reading and checking of the rows, and their storing in the month.

#include "tax_tools/f_SSCHManagerInternal.h"

#include "frame/f_BusinessObject.h"
#include "frame/f_Log.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <unordered_set>

namespace zov {

namespace {

struct TImportTarget {
    const char* Caption;
    const char* IniKey;
    const char* FieldCode;
    bool Required;
};

const TImportTarget ImportTargets[] = {
    {"工号", "GH", "GH", false},
    {"姓名", "XM", "XM", true},
    {"证照号码", "ZZHM", "ZZHM", true},
    {"本月薪资", "BYXZ", "CHQBYXZ", true},
    {"年终奖", "QNYCXJJ", "CHQQNYCXJJ", true},
    {"年金", "QTNJ", "QTNJ", false},
    {"养老保险", "YLBX", "YLBX", false},
    {"医疗保险", "YLOBX", "YLOBX", false},
    {"失业保险", "SYBX", "SYBX", false},
    {"住房公积金", "ZFGJJ", "ZFGJJ", false},
    {"准予扣除捐赠额", "ZYKCJZE", "ZYKCJZE", false},
    {"其他扣除", "QT", "QT", false},
    {"免税所得", "MSSD", "MSSD", false},
    {"商业健康保险费", "SYJKBXF", "SYJKBXF", false},
    {"备注", "BZ", "BZ", false},
};

} // namespace

int32_t TSSCHManager::InitImportRules(TImportRuleList* Rules) {
    return Guarded("InitImportRules", [&]() -> int32_t {
        if (!Rules)
            throw rtl::Exception("没有导入规则列表。");
        Rules->Clear();
        rtl::IPtr<host::ISysInfo> sys;
        GetSysInfo(sys);
        const std::string fileName = Required(sys, "系统信息")->GetConfigFolder() + "ZOVFuzzyMatchConfig.ini";
        if (!rtl::FileExists(fileName)) {
            FErrorInfo->AddText("[TSSCHManager.InitImportRules] 缺少模糊匹配规则文件。");
            return -1;
        }
        rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
        for (const TImportTarget& t : ImportTargets)
            Rules->AddRule(t.Caption, funcs->ReadIniValue(fileName, "FuzzyMatching", t.IniKey, ""), t.FieldCode,
                           t.Required);
        return 0;
    });
}

bool TSSCHManager::CheckImportFromExecl(ISSCHItem* Row, std::string& Text) {
    Text.clear();
    try {
        std::string reason;
        rtl::IPtr<host::IZZLXCodeDict> types;
        GetZZLXDict(types);
        if (rtl::Trim(Row->GetXM()).empty())
            Text = "姓名不能为空！";
        else if (rtl::Trim(Row->GetZZHM()).empty())
            Text = "证照号码不能为空！";
        else if (RequireBaseFuncs()->CheckIDCard(Row->GetZZHM(), reason) == -1)
            Text = "身份证号码不正确，请检查！";
        else if (Required(types, "证照类型字典")->IndexOfCode(Row->GetZZLX()) == -1)
            Text = "证照类型不正确！";
    } catch (const rtl::Exception& e) {
        Text = "[TSSCHManager.CheckImportFromExecl]" + e.Message();
    }
    return Text.empty();
}

int32_t TSSCHManager::ReadFromExcel(IExcelImportInfo* Info, rtl::IPtr<ISSCHItems>& Items,
                                    host::IProgressView* Progress) {
    rtl::IPtr<host::IExcelService> excel = RequireExcelService();
    excel->Reset();
    TScopeExit reset([&excel] { excel->Reset(); });
    if (!excel->OpenFile(Info->GetFileName())) {
        const std::string reason = excel->GetLastError();
        FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, reason.empty() ? "读取文件出错。" : reason);
        return -1;
    }
    rtl::IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
    const int32_t rowCount = cells->RowCount();
    TImportColList* columns = Info->GetColList();
    TImportRuleList* rules = Info->GetRuleList();
    std::unordered_set<std::string> keys;
    std::string report = ReportHeading("导入信息");
    int32_t succeeded = 0;
    // The rows above the title and the title row itself are no data; a sheet whose titles lie lower than its
    // first row would otherwise have them reported as failed rows.
    const int32_t firstRow = std::max(1, Info->GetDataStartRow());
    for (int32_t r = firstRow; r < rowCount; ++r) {
        Progress->SetStep(r);
        Progress->ProcessMessages();
        if (cells->IsEmptyRow(r))
            continue;
        rtl::IPtr<ISSCHItem> row;
        NewItem(row);
        bool failed = false;
        for (int32_t c = 0; c < columns->Count(); ++c) {
            const TImportColInfo* column = columns->GetItem(c);
            if (column->RuleIndex == -1)
                continue;
            const TImportRuleInfo* rule = rules->GetItem(column->RuleIndex);
            if (!rule)
                continue;
            try {
                row->SetValueByName(rule->FieldCode, rtl::Trim(cells->GetCell(column->ColIndex, r)->GetText()));
            } catch (const rtl::Exception& e) {
                report += "\r\n" +
                          rtl::Format("第%d行%d列数据校验未通过，原因：%s", {r + 1, column->ColIndex + 1, e.Message()});
                failed = true;
            }
        }
        if (failed)
            continue;
        std::string text;
        if (!CheckImportFromExecl(row.get(), text)) {
            report += "\r\n" + rtl::Format("第%d行数据校验未通过，原因：%s", {r + 1, text});
            continue;
        }
        if (!keys.insert(row->GetZZLX() + "_" + row->GetZZHM()).second) {
            report += "\r\n" + rtl::Format("第%d行数据校验未通过，原因：证照类型证照号码重复。", {r + 1});
            continue;
        }
        row->DoSSCH();
        Items->Add(row.get());
        ++succeeded;
    }
    report += "\r\n" + rtl::Format("本次成功导入%d条收入信息。", {succeeded});
    AddReportFile(report, *FErrorInfo);
    return 0;
}

int32_t TSSCHManager::ImportFromExcel(IExcelImportInfo* Info, bool Accumulate, host::IProgressView* Progress) {
    return Guarded("ImportFromExcel", [&]() -> int32_t {
        // The screen shows the last entry: an earlier operation's outcome must not stand in for this one's.
        FErrorInfo->Clear();
        if (!Info)
            throw rtl::Exception("没有导入信息。");
        const std::string fileName = Info->GetFileName();
        if (!rtl::FileExists(fileName)) {
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, rtl::Format("文件[%s]不存在，请检查！", {fileName}));
            return -1;
        }
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(rtl::IPtr<host::IProgressView>(Progress));
        rtl::IPtr<ISSCHItems> items;
        NewItems(items);
        if (ReadFromExcel(Info, items, progress.get()) != 0)
            return -1;
        // The report file is the last entry; a failed store puts its reason after it.
        return StoreImported(items.get(), Accumulate, progress.get());
    });
}

bool TSSCHManager::checkImportedFromExcel() {
    return Guarded("checkImportedFromExcel", [&]() -> int32_t { return MonthHasRecords() ? 1 : 0; }) == 1;
}

} // namespace zov
