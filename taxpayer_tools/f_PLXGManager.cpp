/*
 * Does the host work behind the modification screen: runs its queries, turns pasted lines into ID
 * lookups and saves changed taxpayers. A query first gathers taxpayers by the income conditions,
 * or takes all of them when none is set, and then hands that list to the host with the remaining
 * conditions. For a paste, SplitLines, FindIdColumn and IdLookupLines run in this order, and the
 * column number found by the second goes to the third. Nothing is kept here between calls.
 */
#include "taxpayer_tools/f_PLXGManager.h"

#include "frame/f_Items.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/ReportManager.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <filesystem>

namespace zov {

namespace {

rtl::IPtr<host::ITaxNsrManager> RequireNsrManager() {
    rtl::IPtr<host::ITaxNsrManager> manager;
    GetTaxNsrManager(manager);
    return Required(manager, "纳税人管理");
}

rtl::IPtr<host::INsrItems> NewList(host::ITaxNsrManager& manager) {
    rtl::IPtr<host::INsrItems> list;
    manager.NewNsrList(list);
    return Required(list, "纳税人列表");
}

// Takes the getter as a parameter, so that managers A and C are fetched and checked in the same
// way.
rtl::IPtr<host::ITaxItemManager> ReportManager(void (*get)(rtl::IPtr<host::ITaxItemManager>&)) {
    rtl::IPtr<host::ITaxItemManager> manager;
    get(manager);
    return Required(manager, "报表管理");
}

// The dictionary's code of a shown name; Name itself when the dictionary does not know it.
std::string CodeOf(host::ICodeDict* dict, const std::string& name) {
    const std::string code = dict ? dict->CodeByName(name) : std::string();
    return code.empty() ? name : code;
}

// A paste of 500 lines is judged by its first 10, a shorter one by all its lines.
constexpr int32_t IdScanLines = 10;

} // namespace

// Gives one entry for each ticked box, the previous period first. PrevZeroTax and CurNoIncome
// together give {previous, NSR_INCOME_ZERO_TAX} and {current, NSR_INCOME_NONE}. No tick gives an
// empty vector, which RunPLXGQuery takes as all taxpayers.
std::vector<TIncomeCondition> IncomeConditions(const TPLXGQuery& q, const std::string& current,
                                               host::IBaseFuncs& funcs) {
    const std::string previous = funcs.GetPrevPeriod(current);
    std::vector<TIncomeCondition> conditions;
    if (q.PrevZeroTax)
        conditions.push_back({previous, host::NSR_INCOME_ZERO_TAX});
    if (q.PrevNoIncome)
        conditions.push_back({previous, host::NSR_INCOME_NONE});
    if (q.CurZeroTax)
        conditions.push_back({current, host::NSR_INCOME_ZERO_TAX});
    if (q.CurNoIncome)
        conditions.push_back({current, host::NSR_INCOME_NONE});
    return conditions;
}

void FillQueryCondition(const TPLXGQuery& q, host::IQueryCondition& condition) {
    condition.SetExtraFlag(1);
    rtl::IPtr<host::INSRZTCodeDict> statuses;
    GetNSRZTDict(statuses);
    // An empty name, as the first combo entry gives it, becomes -1; any other name goes through
    // the dictionary to its number.
    condition.SetNSRZT(q.Nsrzt.empty() ? -1 : rtl::StrToIntDef(CodeOf(statuses.get(), q.Nsrzt), 0));
    rtl::IPtr<host::IYesNoCodeDict> yesNo;
    GetYesNoDict(yesNo);
    condition.SetSFGY(q.Sfgy.empty() ? -1 : rtl::StrToIntDef(CodeOf(yesNo.get(), q.Sfgy), 0));
    rtl::IPtr<host::IGJCodeDict> countries;
    GetGJDict(countries);
    condition.SetGJ(q.Gjdq.empty() ? std::string() : CodeOf(countries.get(), q.Gjdq));
    if (q.NullGh)
        condition.SetGH("NULL");
    condition.SetGHFrom(rtl::Trim(q.GhFrom));
    condition.SetGHTo(rtl::Trim(q.GhTo));
}

void RunPLXGQuery(const TPLXGQuery& q, host::INsrItems& list, host::IProgressView* progress) {
    rtl::IPtr<host::ITaxNsrManager> manager = RequireNsrManager();
    list.Clear();
    const std::vector<TIncomeCondition> conditions =
        IncomeConditions(q, RequireSBInfo()->GetCurrentPeriod(), *RequireBaseFuncs());
    if (conditions.empty()) {
        rtl::IPtr<host::INsrItems> all;
        manager->GetAllNsrs(all);
        list.AssignList(Required(all, "纳税人列表").get());
    } else {
        rtl::IPtr<host::ITaxItemManager> partA = ReportManager(&GetReportManagerA);
        rtl::IPtr<host::ITaxItemManager> partC = ReportManager(&GetReportManagerC);
        // The conditions are joined by "and": when the first finds A, B and C and the second B, C
        // and D, the list keeps B and C.
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            const TIncomeCondition& c = conditions[i];
            rtl::IPtr<host::INsrItems> found = NewList(*manager);
            // Both managers work on the same list, so it is judged only after the second call.
            partA->QueryNsrsByIncome(found.get(), true, c.Period, c.Kind, progress, 0);
            partC->QueryNsrsByIncome(found.get(), false, c.Period, c.Kind, progress, 0);
            if (found->GetCount() == 0) {
                // Earlier rounds may have left taxpayers in the list. Nobody meets this condition,
                // so they go too, and the remaining rounds and the closing query are skipped.
                list.Clear();
                return;
            }
            if (i == 0)
                list.AssignList(found.get());
            else
                list.IntersectList(found.get());
            if (list.GetCount() == 0)
                return;
        }
    }
    rtl::IPtr<host::IQueryCondition> condition;
    manager->NewQueryCondition(condition);
    FillQueryCondition(q, *Required(condition, "查询条件"));
    manager->QueryNsrs(&list, condition.get(), progress);
}

// Takes CR, LF and the pair CR LF as one break each. "a\r\nb\n\nc" gives a, b, an empty line and
// c; a break at the very end adds no empty line, and an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// Returns the field number of the ID column, counted from 1, or -1. The first pass looks for a
// field that CheckIDCard does not answer with -1, the second for a known heading, so a number
// within the scanned lines outweighs any heading. Within a pass the first match wins, line by line
// and from left to right.
int32_t FindIdColumn(const std::vector<std::string>& lines) {
    rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
    const std::string headers = RequireSysInfo()->ReadConfig("FuzzyMatching", "zzhm", "|证照号码|");
    const int32_t scanned = std::min<int32_t>(IdScanLines, static_cast<int32_t>(lines.size()));
    // Both passes look at the fields the same way: the line closed by a TAB, each field trimmed.
    auto find = [&](auto&& matches) -> int32_t {
        for (int32_t i = 0; i < scanned; ++i) {
            const std::string line = lines[i] + '\t';
            const int32_t count = funcs->FieldCount(line, '\t');
            for (int32_t f = 1; f <= count; ++f)
                if (matches(rtl::Trim(funcs->GetField(line, f, '\t'))))
                    return f;
        }
        return -1;
    };
    const int32_t byNumber = find([&](const std::string& field) {
        std::string reason;
        return !field.empty() && funcs->CheckIDCard(field, reason) != -1;
    });
    if (byNumber != -1)
        return byNumber;
    // The bars around the field allow only whole headings: 证照号码 is found in |证照号码|, while 号码 alone
    // is not.
    return find([&](const std::string& field) {
        return !field.empty() && headers.find('|' + field + '|') != std::string::npos;
    });
}

// Builds one line of ZZLX and ZZHM pairs for each pasted line, with the resident ID type for all
// of them. The column counts from 1, as FindIdColumn returns it. Lines with a blank field are
// dropped, so the result can be shorter than the paste.
std::string IdLookupLines(const std::vector<std::string>& lines, int32_t column) {
    rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
    const std::string residentID = RequireZZLXDict()->ResidentIDCode();
    std::string text;
    for (const std::string& line : lines) {
        const std::string field = rtl::Trim(funcs->GetField(line + '\t', column, '\t'));
        if (field.empty())
            continue;
        std::string pairs;
        funcs->SetParamValue(pairs, "ZZLX", residentID);
        funcs->SetParamValue(pairs, "ZZHM", field);
        text += pairs + "\r\n";
    }
    return text;
}

// Saves the changed taxpayers and then asks the host for error information; no such object or an
// empty text ends the method without a message.
void SaveChangedNsrs(host::INsrItems& changed) {
    rtl::IPtr<host::ITaxNsrManager> manager = RequireNsrManager();
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    manager->SaveNsrs(&changed, "SAVETYPE=UPDATE;", ui->GetProgressView().get(), 0);
    rtl::IPtr<host::IErrorInfo> errors;
    manager->GetErrorInfo(errors);
    if (!errors)
        return;
    const std::string text = errors->GetText();
    if (text.empty())
        return;
    // At this level the text is the path of a report file. The file is removed only after the
    // result dialog has returned, and the error_code keeps a failed removal from throwing.
    if (errors->GetLevel() == host::ERROR_LEVEL_REPORT_FILE) {
        Required(ui->GetResultDialog(), "结果窗口")->ShowText(text, "保存;关闭", "结果");
        std::error_code ec;
        std::filesystem::remove(text, ec);
    } else {
        ui->ShowInfo(text);
    }
}

} // namespace zov
