#include "host/taxitems/TaxItem.h"

#include "host/tax/TaxReverse.h"
#include "host/tax/TaxTables.h"
#include "host/taxitems/TaxItemStore.h"
#include "host/taxitems/TaxpayerLookup.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <cstring>
#include <set>

namespace host {

namespace {

// "20%", "20" or an empty text (0).
int ParseRate(const std::string& text) {
    std::string t = rtl::Trim(text);
    if (!t.empty() && t.back() == '%')
        t.pop_back();
    if (t.empty())
        return 0;
    int32_t rate = 0;
    if (!rtl::TryStrToInt(rtl::Trim(t), rate) || rate < 0 || rate > 100)
        throw rtl::EConvertError(rtl::Format("字段[SL]的值[%s]不是正确的税率。", {text}));
    return rate;
}

rtl::Currency NotBelowZero(rtl::Currency value) {
    return value < rtl::Currency() ? rtl::Currency() : value;
}

void RequireNotNegative(TFieldFailures& failures, const char* code, const char* caption, rtl::Currency value) {
    if (value < rtl::Currency())
        failures.emplace_back(code, rtl::Format("%s不能小于0。", {caption}));
}

} // namespace

RTL_PUBLISHED(TTaxItem) {
    reg.String("GH", &TTaxItem::FGH, &TTaxItem::FGH);
    reg.String("XM", &TTaxItem::FXM, &TTaxItem::FXM);
    reg.String("ZZLX", &TTaxItem::FZZLX, &TTaxItem::FZZLX);
    reg.String("ZZHM", &TTaxItem::FZZHM, &TTaxItem::FZZHM);
    reg.String("SDYF", &TTaxItem::FSDYF, &TTaxItem::FSDYF);
    // The gross wage that imports fill is the income the item calculates from.
    reg.Currency("SRE_CJ", &TTaxItem::FSRE_CJ, [](TTaxItem& item, const rtl::Currency& value) {
        item.FSRE_CJ = value;
        item.FSRE = value;
    });
    reg.Currency("SRE", &TTaxItem::FSRE, &TTaxItem::FSRE);
    reg.Currency("SRE_BHS", &TTaxItem::FSRE_BHS, &TTaxItem::FSRE_BHS);
    reg.Currency("SRE_SF", &TTaxItem::FSRE_SF, &TTaxItem::FSRE_SF);
    reg.Currency("YNSSDE", &TTaxItem::FYNSSDE, &TTaxItem::FYNSSDE);
    reg.String(
        "SL", [](const TTaxItem& item) { return RateText(item.FSL); },
        [](TTaxItem& item, const std::string& text) { item.FSL = ParseRate(text); });
    reg.Currency("SSKCS", &TTaxItem::FSSKCS, &TTaxItem::FSSKCS);
    reg.Currency("YNSE", &TTaxItem::FYNSE, &TTaxItem::FYNSE);
    reg.Currency("JMSE", &TTaxItem::FJMSE, &TTaxItem::FJMSE);
    reg.Currency("ZYKCJZE", &TTaxItem::FZYKCJZE, &TTaxItem::FZYKCJZE);
    reg.Currency("SJJZE", &TTaxItem::FSJJZE, &TTaxItem::FSJJZE);
    reg.Currency("FYKCBZ", &TTaxItem::FFYKCBZ, &TTaxItem::FFYKCBZ);
}

TTaxItem::TTaxItem(const char* itemCode) : FItemCode(itemCode), FSDYF(CurrentTaxPeriod()) {}

const rtl::IPtr<TErrorInfo>& TTaxItem::Errors() {
    if (!FErrorInfo)
        FErrorInfo = rtl::MakeIntf<TErrorInfo>();
    return FErrorInfo;
}

bool TTaxItem::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<ITaxItem>(this, iid, obj) || THostBusinessObject::GetInterface(iid, obj);
}

std::string TTaxItem::GetExtraProp(const std::string& Name) {
    if (!FExtra)
        return {};
    auto it = FExtra->find(rtl::UpperCase(Name));
    return it == FExtra->end() ? std::string() : it->second;
}

void TTaxItem::SetExtraProp(const std::string& Name, const std::string& Value) {
    if (Value.empty()) {
        if (FExtra)
            FExtra->erase(rtl::UpperCase(Name));
        return;
    }
    if (!FExtra)
        FExtra = std::make_unique<std::map<std::string, std::string>>();
    (*FExtra)[rtl::UpperCase(Name)] = Value;
}

void TTaxItem::Assign(IBusinessObject* source) {
    THostBusinessObject::Assign(source);
    auto* from = dynamic_cast<TTaxItem*>(source ? source->GetObject() : nullptr);
    if (!from || from == this)
        return;
    FCalcMode = from->FCalcMode;
    FOptions = from->FOptions;
    FExtra = from->FExtra ? std::make_unique<std::map<std::string, std::string>>(*from->FExtra) : nullptr;
    FNsr = from->FNsr;
    FStoredID = std::strcmp(from->FItemCode, FItemCode) == 0 ? from->FStoredID : 0;
}

bool TTaxItem::IsForeigner() {
    return IsForeignTaxpayer(FNsr.get());
}

int32_t TTaxItem::Calculate(int32_t) {
    if (FErrorInfo)
        FErrorInfo->Clear();
    try {
        DoCalculate();
        return 0;
    } catch (const rtl::Exception& e) {
        Errors()->Add(ERROR_LEVEL_MESSAGE, rtl::Format("[%s]计算失败，原因：%s", {FXM, e.Message()}));
        return -1;
    }
}

void TTaxItem::CheckKindFields(TFieldFailures&) {}

int32_t TTaxItem::CheckFields(std::string& FieldCodes, int32_t) {
    FieldCodes.clear();
    if (FErrorInfo)
        FErrorInfo->Clear();
    TFieldFailures failures;
    if (rtl::Trim(FXM).empty())
        failures.emplace_back("XM", "姓名不能为空。");
    if (rtl::Trim(FZZLX).empty())
        failures.emplace_back("ZZLX", "证照类型不能为空。");
    if (rtl::Trim(FZZHM).empty())
        failures.emplace_back("ZZHM", "证照号码不能为空。");
    try {
        const int period = PeriodNumber(FSDYF);
        if (period < FirstRulesPeriod || period > LastRulesPeriod)
            failures.emplace_back("SDYF", BeyondRulesMessage(FSDYF));
    } catch (const rtl::Exception&) {
        failures.emplace_back("SDYF", rtl::Format("所得月份[%s]不正确。", {FSDYF}));
    }
    RequireNotNegative(failures, "SRE", "收入额", FSRE);
    RequireNotNegative(failures, "JMSE", "减免税额", FJMSE);
    RequireNotNegative(failures, "ZYKCJZE", "准予扣除的捐赠额", FZYKCJZE);
    RequireNotNegative(failures, "SJJZE", "实际捐赠额", FSJJZE);
    CheckKindFields(failures);
    if (failures.empty())
        return 0;
    std::string reasons;
    std::set<std::string> named;
    for (const auto& [code, reason] : failures) {
        if (named.insert(code).second)
            FieldCodes += (FieldCodes.empty() ? "" : ",") + code;
        reasons += reason;
    }
    Errors()->Add(ERROR_LEVEL_MESSAGE, reasons);
    return -1;
}

void TTaxItem::StoreResult(const TTaxResult& result) {
    FSRE = result.SRE;
    FYNSSDE = result.YNSSDE;
    FSL = result.SL;
    FSSKCS = result.SSKCS;
    FYNSE = result.YNSE;
    FSRE_SF = result.SRE_SF;
    FSRE_BHS = result.SRE_BHS;
}

void TTaxItem::RaiseUnsupportedMode(const char* kindName) {
    throw rtl::EConvertError(rtl::Format("%s不支持计算方式[%d]。", {kindName, FCalcMode}));
}

rtl::Currency TTaxItem::StartingFigure(rtl::Currency value, const char* caption) {
    if (value < rtl::Currency())
        throw rtl::ERangeError(rtl::Format("%s[%s]不能小于0，无法反算。", {caption, rtl::FormatCurr("#0.00", value)}));
    return value;
}

// Normal wages.

RTL_PUBLISHED(TTaxItemZCGZXJ) {
    reg.Currency("MSSD", &TTaxItemZCGZXJ::FMSSD, &TTaxItemZCGZXJ::FMSSD);
    reg.Currency("YLBX", &TTaxItemZCGZXJ::FYLBX, &TTaxItemZCGZXJ::FYLBX);
    reg.Currency("YLOBX", &TTaxItemZCGZXJ::FYLOBX, &TTaxItemZCGZXJ::FYLOBX);
    reg.Currency("SYBX", &TTaxItemZCGZXJ::FSYBX, &TTaxItemZCGZXJ::FSYBX);
    reg.Currency("ZFGJJ", &TTaxItemZCGZXJ::FZFGJJ, &TTaxItemZCGZXJ::FZFGJJ);
    reg.Currency("QTNJ", &TTaxItemZCGZXJ::FQTNJ, &TTaxItemZCGZXJ::FQTNJ);
    reg.Currency("QTQTFY", &TTaxItemZCGZXJ::FQTQTFY, &TTaxItemZCGZXJ::FQTQTFY);
    reg.Currency("NJGRBF", &TTaxItemZCGZXJ::FNJGRBF, &TTaxItemZCGZXJ::FNJGRBF);
    reg.Currency("SYJKBXF", &TTaxItemZCGZXJ::FSYJKBXF, &TTaxItemZCGZXJ::FSYJKBXF);
    reg.Currency("YXKCSF", &TTaxItemZCGZXJ::FYXKCSF, &TTaxItemZCGZXJ::FYXKCSF);
    reg.Integer("YXLZJZBL", &TTaxItemZCGZXJ::FYXLZJZBL, &TTaxItemZCGZXJ::FYXLZJZBL);
    reg.String("BZ", &TTaxItemZCGZXJ::FBZ, &TTaxItemZCGZXJ::FBZ);
    // The year's figures of the cumulative method (0 in the monthly method), as the calculation leaves them.
    reg.Integer("RZYS", &TTaxItemZCGZXJ::FRZYS, &TTaxItemZCGZXJ::FRZYS);
    reg.Currency("ZXFJKC", &TTaxItemZCGZXJ::FZXFJKC, &TTaxItemZCGZXJ::FZXFJKC);
    reg.Currency("LJSRE", &TTaxItemZCGZXJ::FLJSRE, &TTaxItemZCGZXJ::FLJSRE);
    reg.Currency("LJMSSD", &TTaxItemZCGZXJ::FLJMSSD, &TTaxItemZCGZXJ::FLJMSSD);
    reg.Currency("LJKC", &TTaxItemZCGZXJ::FLJKC, &TTaxItemZCGZXJ::FLJKC);
    reg.Currency("LJJCFY", &TTaxItemZCGZXJ::FLJJCFY, &TTaxItemZCGZXJ::FLJJCFY);
    reg.Currency("LJZXFJKC", &TTaxItemZCGZXJ::FLJZXFJKC, &TTaxItemZCGZXJ::FLJZXFJKC);
    reg.Currency("LJYNSE", &TTaxItemZCGZXJ::FLJYNSE, &TTaxItemZCGZXJ::FLJYNSE);
    reg.Currency("LJJMSE", &TTaxItemZCGZXJ::FLJJMSE, &TTaxItemZCGZXJ::FLJJMSE);
    reg.Currency("LJYKJSE", &TTaxItemZCGZXJ::FLJYKJSE, &TTaxItemZCGZXJ::FLJYKJSE);
}

bool TTaxItemZCGZXJ::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<ITaxItemZCGZXJ>(this, iid, obj) || TTaxItem::GetInterface(iid, obj);
}

TWageInput TTaxItemZCGZXJ::WageInput() const {
    TWageInput in;
    in.SRE = FSRE;
    in.MSSD = FMSSD;
    in.YLBX = FYLBX;
    in.YLOBX = FYLOBX;
    in.SYBX = FSYBX;
    in.ZFGJJ = FZFGJJ;
    in.QTNJ = FQTNJ;
    in.QTQTFY = FQTQTFY;
    in.NJGRBF = FNJGRBF;
    in.SYJKBXF = FSYJKBXF;
    in.YXKCSF = FYXKCSF;
    in.ZYKCJZE = FZYKCJZE;
    in.JMSE = FJMSE;
    return in;
}

rtl::Currency TTaxItemZCGZXJ::GetBaseAmount() {
    try {
        return CalcWage(WageInput(), FSDYF, IsForeigner()).BaseAmount;
    } catch (const rtl::Exception&) {
        return rtl::Currency();
    }
}

void TTaxItemZCGZXJ::DoCalculate() {
    TWageInput in = WageInput();
    const bool foreigner = IsForeigner();
    if (CumulativeWages(FSDYF, foreigner)) {
        TWithholdingFacts facts;
        if (THostDatabase* db = CurrentHostDatabase())
            facts = WithholdingFactsOf(*db, FZZLX, FZZHM);
        in.ZXFJKC = facts.ZXFJKC;
        in.Earlier = EarlierWageMonths(FSDYF, FZZLX, FZZHM, facts.HireMonth);
    }
    // The result is made in place: every linked item's calculation comes here, and the result is large.
    const auto calculate = [&]() -> TWageResult {
        switch (FCalcMode) {
        case TAX_CALC_FORWARD:
            return CalcWage(in, FSDYF, foreigner);
        case TAX_CALC_FROM_AFTER_TAX:
            return ReverseWageFromAfterTax(in, StartingFigure(FSRE, "不含税收入"), FSDYF, foreigner);
        case TAX_CALC_FROM_NET_PAY:
            return ReverseWageFromNetPay(in, StartingFigure(FSRE, "实发工资"), FSDYF, foreigner);
        case TAX_CALC_FROM_TAX_DUE: {
            const TWageFromTax t = ReverseWageFromTax(in, StartingFigure(FYNSE, "应纳税额"), FSDYF, foreigner);
            if (!t.Reached)
                throw rtl::ERangeError(
                    rtl::Format("没有应发工资的应纳税额恰为[%s]。", {rtl::FormatCurr("#0.00##", FYNSE)}));
            return t.Result;
        }
        default:
            RaiseUnsupportedMode("正常工资薪金");
        }
    };
    const TWageResult r = calculate();
    StoreResult(r);
    FFYKCBZ = r.FYKCBZ;
    const TCumulativeFigures& y = r.Year;
    FRZYS = y.Months;
    FZXFJKC = r.Cumulative ? in.ZXFJKC : rtl::Currency();
    FLJSRE = y.LJSRE;
    FLJMSSD = y.LJMSSD;
    FLJKC = y.LJKC;
    FLJJCFY = y.LJJCFY;
    FLJZXFJKC = y.LJZXFJKC;
    FLJYNSE = y.LJYNSE;
    FLJJMSE = y.LJJMSE;
    FLJYKJSE = y.LJYKJSE;
}

void TTaxItemZCGZXJ::CheckKindFields(TFieldFailures& failures) {
    const struct {
        const char* Code;
        const char* Caption;
        rtl::Currency Value;
    } amounts[] = {
        {"MSSD", "免税所得", FMSSD},
        {"YLBX", "基本养老保险费", FYLBX},
        {"YLOBX", "基本医疗保险费", FYLOBX},
        {"SYBX", "失业保险费", FSYBX},
        {"ZFGJJ", "住房公积金", FZFGJJ},
        {"QTNJ", "年金", FQTNJ},
        {"QTQTFY", "其他扣除", FQTQTFY},
        {"NJGRBF", "年金个人缴费", FNJGRBF},
        {"SYJKBXF", "商业健康保险费", FSYJKBXF},
        {"YXKCSF", "允许扣除的税费", FYXKCSF},
    };
    rtl::Currency sum;
    for (const auto& a : amounts) {
        RequireNotNegative(failures, a.Code, a.Caption, a.Value);
        sum += NotBelowZero(a.Value);
    }
    // The net pay cannot be below 0: what is deducted or exempt must have been paid.
    if (sum > NotBelowZero(FSRE))
        failures.emplace_back("SRE", "免税所得与各项扣除之和不能大于收入额。");
}

// The annual one-off bonus.

RTL_PUBLISHED(TTaxItemQNYCXJJ) {
    reg.Currency("GZXJDYFYKCBZCE", &TTaxItemQNYCXJJ::FGZXJDYFYKCBZCE, &TTaxItemQNYCXJJ::FGZXJDYFYKCBZCE);
}

bool TTaxItemQNYCXJJ::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<ITaxItemQNYCXJJ>(this, iid, obj) || TTaxItem::GetInterface(iid, obj);
}

void TTaxItemQNYCXJJ::SetMonthWage(rtl::Currency Value) {
    FMonthWage = Value;
    FMonthWageGiven = true;
}

void TTaxItemQNYCXJJ::SetBelowStandardDiff(rtl::Currency Value) {
    FBelowStandardDiff = Value;
    FBelowStandardDiffGiven = true;
}

void TTaxItemQNYCXJJ::Assign(IBusinessObject* source) {
    TTaxItem::Assign(source);
    auto* from = dynamic_cast<TTaxItemQNYCXJJ*>(source ? source->GetObject() : nullptr);
    if (!from || from == this)
        return;
    FMonthWage = from->FMonthWage;
    FBelowStandardDiff = from->FBelowStandardDiff;
    FMonthWageGiven = from->FMonthWageGiven;
    FBelowStandardDiffGiven = from->FBelowStandardDiffGiven;
}

rtl::Currency TTaxItemQNYCXJJ::Shortfall() {
    // From 2019-01 the bonus is taxed on its own.
    if (PeriodNumber(FSDYF) >= FirstCumulativePeriod)
        return rtl::Currency();
    if (FBelowStandardDiffGiven)
        return NotBelowZero(-FBelowStandardDiff);
    const bool foreigner = IsForeigner();
    if (FMonthWageGiven)
        return NotBelowZero(rtl::Currency::FromRaw(MonthlyTaxTable(FSDYF).StandardFor(foreigner)) - FMonthWage);
    // Without a stored wage nothing is known to fall short: the bonus is taxed in full rather than too little.
    if (std::optional<TWageInput> wage = StoredWageInput(FSDYF, FZZLX, FZZHM))
        return BonusShortfall(*wage, FSDYF, foreigner);
    return rtl::Currency();
}

void TTaxItemQNYCXJJ::DoCalculate() {
    const TBonusInput in{FSRE, Shortfall()};
    const bool foreigner = IsForeigner();
    TBonusResult r;
    switch (FCalcMode) {
    case TAX_CALC_FORWARD:
        r = CalcBonus(in, FSDYF, foreigner);
        break;
    case TAX_CALC_FROM_AFTER_TAX:
        r = ReverseBonusFromAfterTax(in, StartingFigure(FSRE, "税后所得"), FSDYF, foreigner);
        break;
    default:
        RaiseUnsupportedMode("全年一次性奖金收入");
    }
    StoreResult(r);
    FGZXJDYFYKCBZCE = r.GZXJDYFYKCBZCE;
    FFYKCBZ = rtl::Currency();
}

// Labour remuneration.

RTL_PUBLISHED(TTaxItemLWBC) {
    reg.Currency("YXKCSF", &TTaxItemLWBC::FYXKCSF, &TTaxItemLWBC::FYXKCSF);
}

void TTaxItemLWBC::DoCalculate() {
    const TLabourInput in{FSRE, FYXKCSF};
    const bool foreigner = IsForeigner();
    TLabourResult r;
    switch (FCalcMode) {
    case TAX_CALC_FORWARD:
        r = CalcLabour(in, FSDYF, foreigner);
        break;
    case TAX_CALC_FROM_AFTER_TAX:
        r = ReverseLabourFromAfterTax(in, StartingFigure(FSRE, "税后所得"), FSDYF, foreigner);
        break;
    default:
        RaiseUnsupportedMode("劳务报酬所得");
    }
    StoreResult(r);
    FFYKCBZ = r.FYKCBZ;
}

void TTaxItemLWBC::CheckKindFields(TFieldFailures& failures) {
    RequireNotNegative(failures, "YXKCSF", "允许扣除的税费", FYXKCSF);
    if (FYXKCSF > NotBelowZero(FSRE))
        failures.emplace_back("YXKCSF", "允许扣除的税费不能大于收入额。");
}

rtl::IPtr<TTaxItem> NewTaxItem(const std::string& itemCode) {
    if (itemCode == ItemCodeZCGZXJ)
        return rtl::IPtr<TTaxItem>(new TTaxItemZCGZXJ);
    if (itemCode == ItemCodeQNYCXJJ)
        return rtl::IPtr<TTaxItem>(new TTaxItemQNYCXJJ);
    if (itemCode == ItemCodeLWBC)
        return rtl::IPtr<TTaxItem>(new TTaxItemLWBC);
    throw rtl::EConvertError(rtl::Format("没有所得项目[%s]的收入信息。", {itemCode}));
}

} // namespace host
