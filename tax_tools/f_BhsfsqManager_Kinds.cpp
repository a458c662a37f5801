// The three income kinds of the reverse calculator: their columns, file layouts and own checks.

#include "tax_tools/f_BhsfsqManagerInternal.h"

#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/rtl/Format.h"

namespace zov {

// Wages: the three starting figures, the deductions, then the results.
void TBhsfsqMgr_ZCGZXJ::InitColunms() {
    // Each entry gives a field code, a heading, a width and an attribute; "-1" marks a grey result
    // and "2" a figure the user may type. InitTreeColumns picks the three starting figures by
    // position, so an entry put before them or a change in their order would make it show or lock
    // the wrong column.
    BuildColumns({
        {"SRE_BHS", "不含税收入", 80, "2"},
        {"SRE_SF", "实发工资", 80, "2"},
        {"YNSE", "应纳税额", 80, "2"},
        {"QTNJ", "年金", 110, "2"},
        {"YLBX", "养老保险", 70, "2"},
        {"YLOBX", "医疗保险", 70, "2"},
        {"SYBX", "失业保险", 70, "2"},
        {"ZFGJJ", "住房公积金", 80, "2"},
        {"QTQTFY", "其他扣除", 100, "2"},
        {"BZ", "备注", 120, "1"},
        {"MSSD", "免税所得", 80, "2"},
        {"SRE", "应发工资", 70, "-1"},
        {"YNSSDE", "应纳税所得额", 90, "-1"},
        {"SL", "税率", 60, "-1"},
    });
}

// The remark BZ closes the exported row, after the results, while in the grid it stands before
// MSSD and the results.
void TBhsfsqMgr_ZCGZXJ::InitExportFields() {
    SetExportLayout("反算器_导出模板_正常工资薪金.xls",
                    {"XM", "ZZHM", "SRE_BHS", "SRE_SF", "YNSE", "QTNJ", "YLBX", "YLOBX", "SYBX", "ZFGJJ", "QTQTFY",
                     "MSSD", "SRE", "YNSSDE", "SL", "BZ"});
}

// Headings and codes pair by position. There are thirteen headings, each closed by #9, and
// fourteen codes: SRE_CJ comes last and has no heading, so it shifts none of the others.
void TBhsfsqMgr_ZCGZXJ::InitImportFields() {
    SetImportLayout("员工姓名#9身份证号码#9不含税收入#9实发工资#9应纳税额#9年金#9基本养老保险金#9基本医疗保险金#9"
                    "失业保险金#9住房公积金#9其他扣除#9免税所得#9备注#9",
                    {"XM", "ZZHM", "SRE_BHS", "SRE_SF", "YNSE", "QTNJ", "YLBX", "YLOBX", "SYBX", "ZFGJJ", "QTQTFY",
                     "MSSD", "BZ", "SRE_CJ"});
}

void TBhsfsqMgr_ZCGZXJ::GetKindManager(rtl::IPtr<host::ITaxItemManager>& manager) {
    GetZCGZXJManager(manager);
}

// The one figure the user starts from is editable; the tax is a grey result unless it is that figure.
void TBhsfsqMgr_ZCGZXJ::InitTreeColumns(vt::TBaseVirtualTree& tree) {
    rtl::IPtr<host::IFDFSCodeDict> modes;
    GetFSXMDict(modes);
    rtl::IPtr<host::IColumnInfos> columns = GetColumns();
    rtl::IPtr<host::IColumnInfo> afterTax = columns->GetItem(5);
    rtl::IPtr<host::IColumnInfo> netPay = columns->GetItem(6);
    rtl::IPtr<host::IColumnInfo> tax = columns->GetItem(7);
    const int32_t mode = GetCalcMode();
    // If one of the three is absent, none is changed, and the base still lays out the tree. The
    // column infos outlive a mode change, so each branch sets both visibilities and the tax
    // attribute again; otherwise going from net pay to tax due would leave the net pay column on
    // show.
    if (afterTax && netPay && tax) {
        if (mode == modes->DefaultCode()) {
            afterTax->SetVisible(true);
            netPay->SetVisible(false);
            tax->SetAttributes("-1");
        } else if (mode == modes->NetPayCode()) {
            afterTax->SetVisible(false);
            netPay->SetVisible(true);
            tax->SetAttributes("-1");
        } else if (mode == modes->TaxDueCode()) {
            afterTax->SetVisible(false);
            netPay->SetVisible(false);
            tax->SetAttributes("2");
        }
    }
    // The base call comes last so that it works from the visibility and attributes just set for
    // the current mode.
    TBhsfsqMgr::InitTreeColumns(tree);
}

// Only the bonus after tax can be typed; the other five columns are results, among them the gap
// between the month's wage and the deduction standard.
void TBhsfsqMgr_QNYCXJJ::InitColunms() {
    BuildColumns({
        {"SRE_BHS", "不含税全年一次性奖金", 145, "2"},
        {"GZXJDYFYKCBZCE", "当月工资薪金低于费用扣除标准的差额", 235, "-1"},
        {"SRE", "含税全年一次性奖金", 140, "-1"},
        {"YNSSDE", "应纳税所得额", 90, "-1"},
        {"YNSE", "应纳税额", 90, "-1"},
        {"SL", "税率", 70, "-1"},
    });
}

void TBhsfsqMgr_QNYCXJJ::InitExportFields() {
    SetExportLayout("反算器_导出模板_全年一次性奖金.xls",
                    {"XM", "ZZHM", "SRE_BHS", "GZXJDYFYKCBZCE", "SRE", "YNSSDE", "YNSE", "SL"});
}

void TBhsfsqMgr_QNYCXJJ::InitImportFields() {
    SetImportLayout("员工姓名#9身份证号码#9不含税全年一次性奖金#9", {"XM", "ZZHM", "SRE_BHS", "SRE_CJ"});
}

void TBhsfsqMgr_QNYCXJJ::GetKindManager(rtl::IPtr<host::ITaxItemManager>& manager) {
    GetQNYCXJJManager(manager);
}

// The host's bonus calculation needs the month wage of a registered taxpayer, so the row is linked to one here and
// the link stays on the item.
bool TBhsfsqMgr_QNYCXJJ::CheckTaxpayer(host::ITaxItem* item, std::string& text) {
    rtl::IPtr<host::ITaxNsrManager> taxpayers;
    GetTaxNsrManager(taxpayers);
    rtl::IPtr<host::INsrItem> nsr;
    // The lookup goes by certificate type and number, not by name. A missing taxpayer manager
    // leaves nsr empty and so ends in the same refusal as an unknown person.
    if (taxpayers)
        taxpayers->FindNsr(item->GetZZLX(), item->GetZZHM(), nsr);
    if (!nsr) {
        text = rtl::Format("纳税人[%s]，在系统中没有基础信息，不能反算全年一次性奖金。", {item->GetXM()});
        return false;
    }
    // The link must be set before CheckWithNsr, which is given only the item. It also remains when
    // that check then fails.
    item->SetNsr(nsr.get());
    rtl::IPtr<host::ITaxItemManager> manager = GetItemManager();
    // A true answer here means an error was found. The text may still be empty when the host gives
    // no error object, so callers must go by the returned bool and not by the text.
    if (manager->CheckWithNsr(item, 0, 0)) {
        rtl::IPtr<host::IErrorInfo> errors;
        manager->GetErrorInfo(errors);
        text = errors ? errors->GetText() : std::string();
        return false;
    }
    return true;
}

// The base check runs first, and its failure ends the test: the taxpayer is then not looked up,
// the item gets no new link, and the base's text is the one reported.
bool TBhsfsqMgr_QNYCXJJ::CheckItemForImport(host::ITaxItem* item, std::string& text) {
    return TBhsfsqMgr::CheckItemForImport(item, text) && CheckTaxpayer(item, text);
}

bool TBhsfsqMgr_QNYCXJJ::CheckItemForVerify(host::ITaxItem* item, std::string& text) {
    return TBhsfsqMgr::CheckItemForVerify(item, text) && CheckTaxpayer(item, text);
}

// Two figures are typed here, the pay after tax and the deductible taxes and fees; the other five
// columns are results.
void TBhsfsqMgr_LWBC::InitColunms() {
    BuildColumns({
        {"SRE_BHS", "不含税劳务报酬", 110, "2"},
        {"YXKCSF", "允许扣除的税费", 110, "2"},
        {"FYKCBZ", "费用扣除标准", 90, "-1"},
        {"SRE", "应发劳务报酬", 90, "-1"},
        {"YNSSDE", "应纳税所得额", 90, "-1"},
        {"YNSE", "应纳税额", 70, "-1"},
        {"SL", "税率", 60, "-1"},
    });
}

void TBhsfsqMgr_LWBC::InitExportFields() {
    SetExportLayout("反算器_导出模板_劳务报酬.xls",
                    {"XM", "ZZHM", "SRE_BHS", "YXKCSF", "FYKCBZ", "SRE", "YNSSDE", "YNSE", "SL"});
}

// Four headings stand against five codes, with SRE_CJ again last and without a heading.
void TBhsfsqMgr_LWBC::InitImportFields() {
    SetImportLayout("员工姓名#9身份证号码#9不含税劳务报酬#9允许扣除的税费#9",
                    {"XM", "ZZHM", "SRE_BHS", "YXKCSF", "SRE_CJ"});
}

void TBhsfsqMgr_LWBC::GetKindManager(rtl::IPtr<host::ITaxItemManager>& manager) {
    GetLWBCManager(manager);
}

} // namespace zov
