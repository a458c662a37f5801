#include "tax_tools/f_SSCHManagerImpl2.h"

#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/hostapi/TaxPlan.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace zov {

namespace {

using TGetter = rtl::Currency (TSSCHItem::*)();
using TSetter = void (TSSCHItem::*)(rtl::Currency);

template <TGetter G>
rtl::Currency Read(const TSSCHItem& o) {
    return (const_cast<TSSCHItem&>(o).*G)();
}

template <std::string (TSSCHItem::*G)()>
std::string ReadText(const TSSCHItem& o) {
    return (const_cast<TSSCHItem&>(o).*G)();
}

// The nine amounts the summary row adds up.
constexpr TGetter SummedGetters[] = {
    &TSSCHItem::GetCHQBYXZ,   &TSSCHItem::GetCHQQNYCXJJ, &TSSCHItem::GetCHQCFXC,
    &TSSCHItem::GetCHQSJYNSE, &TSSCHItem::GetCHHBYXZ,    &TSSCHItem::GetCHHQNYCXJJ,
    &TSSCHItem::GetCHHSFXC,   &TSSCHItem::GetCHHSJYNSE,  &TSSCHItem::GetJYGS,
};
constexpr TSetter SummedSetters[] = {
    &TSSCHItem::SetCHQBYXZ,   &TSSCHItem::SetCHQQNYCXJJ, &TSSCHItem::SetCHQCFXC,
    &TSSCHItem::SetCHQSJYNSE, &TSSCHItem::SetCHHBYXZ,    &TSSCHItem::SetCHHQNYCXJJ,
    &TSSCHItem::SetCHHSFXC,   &TSSCHItem::SetCHHSJYNSE,  &TSSCHItem::SetJYGS,
};

template <class I>
rtl::IPtr<I> Required(const rtl::IPtr<I>& item) {
    if (!item)
        throw rtl::Exception("没有收入项目。");
    return item;
}

// A copy of item with all its state, made by the manager of its kind.
rtl::IPtr<host::ITaxItem> Snapshot(void (*getManager)(rtl::IPtr<host::ITaxItemManager>&), host::ITaxItem& item) {
    rtl::IPtr<host::ITaxItemManager> manager;
    getManager(manager);
    rtl::IPtr<host::ITaxItem> copy;
    manager->NewItem(copy, item.GetItemCode());
    copy->Assign(&item);
    return copy;
}

} // namespace

RTL_PUBLISHED(TSSCHItem) {
    reg.String("GH", &ReadText<&TSSCHItem::GetGH>, &TSSCHItem::SetGH);
    reg.String("XM", &ReadText<&TSSCHItem::GetXM>, &TSSCHItem::SetXM);
    reg.String("ZZLX", &ReadText<&TSSCHItem::GetZZLX>, &TSSCHItem::SetZZLX);
    reg.String("ZZHM", &ReadText<&TSSCHItem::GetZZHM>, &TSSCHItem::SetZZHM);
    reg.Currency("YLBX", &Read<&TSSCHItem::GetYLBX>, &TSSCHItem::SetYLBX);
    reg.Currency("YLOBX", &Read<&TSSCHItem::GetYLOBX>, &TSSCHItem::SetYLOBX);
    reg.Currency("SYBX", &Read<&TSSCHItem::GetSYBX>, &TSSCHItem::SetSYBX);
    reg.Currency("ZFGJJ", &Read<&TSSCHItem::GetZFGJJ>, &TSSCHItem::SetZFGJJ);
    reg.Currency("QT", &Read<&TSSCHItem::GetQT>, &TSSCHItem::SetQT);
    reg.Currency("MSSD", &Read<&TSSCHItem::GetMSSD>, &TSSCHItem::SetMSSD);
    reg.Currency("NJGRBF", &Read<&TSSCHItem::GetNJGRBF>, &TSSCHItem::SetNJGRBF);
    reg.Currency("YXKCSF", &Read<&TSSCHItem::GetYXKCSF>, &TSSCHItem::SetYXKCSF);
    reg.Currency("ZYKCJZE", &Read<&TSSCHItem::GetZYKCJZE>, &TSSCHItem::SetZYKCJZE);
    reg.Currency("CHQBYXZ", &Read<&TSSCHItem::GetCHQBYXZ>, &TSSCHItem::SetCHQBYXZ);
    reg.Currency("CHQQNYCXJJ", &Read<&TSSCHItem::GetCHQQNYCXJJ>, &TSSCHItem::SetCHQQNYCXJJ);
    reg.Currency("YFXCHJ", &Read<&TSSCHItem::GetYFXCHJ>, &TSSCHItem::SetYFXCHJ);
    reg.Currency("CHQCFXC", &Read<&TSSCHItem::GetCHQCFXC>, &TSSCHItem::SetCHQCFXC);
    reg.Currency("CHQSJYNSE", &Read<&TSSCHItem::GetCHQSJYNSE>, &TSSCHItem::SetCHQSJYNSE);
    reg.Currency("CHHBYXZ", &Read<&TSSCHItem::GetCHHBYXZ>, &TSSCHItem::SetCHHBYXZ);
    reg.Currency("CHHQNYCXJJ", &Read<&TSSCHItem::GetCHHQNYCXJJ>, &TSSCHItem::SetCHHQNYCXJJ);
    reg.Currency("CHHSFXC", &Read<&TSSCHItem::GetCHHSFXC>, &TSSCHItem::SetCHHSFXC);
    reg.Currency("CHHSJYNSE", &Read<&TSSCHItem::GetCHHSJYNSE>, &TSSCHItem::SetCHHSJYNSE);
    reg.Currency("JYGS", &Read<&TSSCHItem::GetJYGS>, &TSSCHItem::SetJYGS);
    reg.Currency("QTNJ", &Read<&TSSCHItem::GetQTNJ>, &TSSCHItem::SetQTNJ);
    reg.Currency("SYJKBXF", &Read<&TSSCHItem::GetSYJKBXF>, &TSSCHItem::SetSYJKBXF);
    reg.String("BZ", &ReadText<&TSSCHItem::GetBZ>, &TSSCHItem::SetBZ);
}

TSSCHItem::TSSCHItem() {
    try {
        NewErrorInfo(FErrorInfo);
        rtl::IPtr<host::ITaxItemManager> manager;
        rtl::IPtr<host::ITaxItem> item;
        GetZCGZXJManager(manager);
        manager->NewItem(item, "0101");
        FWageItem = rtl::As<host::ITaxItemZCGZXJ>(item);
        GetQNYCXJJManager(manager);
        manager->NewItem(item, "0103");
        FBonusItem = rtl::As<host::ITaxItemQNYCXJJ>(item);
        rtl::IPtr<host::IZZLXCodeDict> types;
        GetZZLXDict(types);
        SetZZLX(types->ResidentIDCode());
    } catch (const rtl::Exception& e) {
        // The row exists all the same; calls that need the missing parts raise and their callers report it.
        LogMessage("[TSSCHItem.Create]" + e.Message());
    }
}

bool TSSCHItem::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<ISSCHItem>(this, iid, obj) || TBusinessObject::GetInterface(iid, obj);
}

std::string TSSCHItem::GetGH() {
    return Required(FWageItem)->GetGH();
}
std::string TSSCHItem::GetXM() {
    return Required(FWageItem)->GetXM();
}
std::string TSSCHItem::GetZZLX() {
    return Required(FWageItem)->GetZZLX();
}
std::string TSSCHItem::GetZZHM() {
    return Required(FWageItem)->GetZZHM();
}
void TSSCHItem::SetGH(const std::string& Value) {
    Required(FWageItem)->SetGH(Value);
    Required(FBonusItem)->SetGH(Value);
}
void TSSCHItem::SetXM(const std::string& Value) {
    Required(FWageItem)->SetXM(Value);
    Required(FBonusItem)->SetXM(Value);
}
void TSSCHItem::SetZZLX(const std::string& Value) {
    Required(FWageItem)->SetZZLX(Value);
    Required(FBonusItem)->SetZZLX(Value);
}
void TSSCHItem::SetZZHM(const std::string& Value) {
    Required(FWageItem)->SetZZHM(Value);
    Required(FBonusItem)->SetZZHM(Value);
}

rtl::Currency TSSCHItem::GetYLBX() {
    return Required(FWageItem)->GetYLBX();
}
rtl::Currency TSSCHItem::GetYLOBX() {
    return Required(FWageItem)->GetYLOBX();
}
rtl::Currency TSSCHItem::GetSYBX() {
    return Required(FWageItem)->GetSYBX();
}
rtl::Currency TSSCHItem::GetZFGJJ() {
    return Required(FWageItem)->GetZFGJJ();
}
rtl::Currency TSSCHItem::GetQT() {
    return Required(FWageItem)->GetQT();
}
rtl::Currency TSSCHItem::GetMSSD() {
    return Required(FWageItem)->GetMSSD();
}
rtl::Currency TSSCHItem::GetNJGRBF() {
    return Required(FWageItem)->GetNJGRBF();
}
rtl::Currency TSSCHItem::GetYXKCSF() {
    return Required(FWageItem)->GetYXKCSF();
}
rtl::Currency TSSCHItem::GetZYKCJZE() {
    return Required(FWageItem)->GetZYKCJZE();
}
rtl::Currency TSSCHItem::GetQTNJ() {
    return Required(FWageItem)->GetAnnuity();
}
rtl::Currency TSSCHItem::GetSYJKBXF() {
    return Required(FWageItem)->GetSYJKBXF();
}
std::string TSSCHItem::GetBZ() {
    return Required(FWageItem)->GetBZ();
}
void TSSCHItem::SetYLBX(rtl::Currency Value) {
    Required(FWageItem)->SetYLBX(Value);
}
void TSSCHItem::SetYLOBX(rtl::Currency Value) {
    Required(FWageItem)->SetYLOBX(Value);
}
void TSSCHItem::SetSYBX(rtl::Currency Value) {
    Required(FWageItem)->SetSYBX(Value);
}
void TSSCHItem::SetZFGJJ(rtl::Currency Value) {
    Required(FWageItem)->SetZFGJJ(Value);
}
void TSSCHItem::SetQT(rtl::Currency Value) {
    Required(FWageItem)->SetQT(Value);
}
void TSSCHItem::SetMSSD(rtl::Currency Value) {
    Required(FWageItem)->SetMSSD(Value);
}
void TSSCHItem::SetNJGRBF(rtl::Currency Value) {
    Required(FWageItem)->SetNJGRBF(Value);
}
void TSSCHItem::SetYXKCSF(rtl::Currency Value) {
    Required(FWageItem)->SetYXKCSF(Value);
}
void TSSCHItem::SetZYKCJZE(rtl::Currency Value) {
    Required(FWageItem)->SetZYKCJZE(Value);
}
void TSSCHItem::SetQTNJ(rtl::Currency Value) {
    Required(FWageItem)->SetAnnuity(Value);
}
void TSSCHItem::SetSYJKBXF(rtl::Currency Value) {
    Required(FWageItem)->SetSYJKBXF(Value);
}
void TSSCHItem::SetBZ(const std::string& Value) {
    Required(FWageItem)->SetBZ(Value);
}

void TSSCHItem::LinkTaxpayer() {
    rtl::IPtr<host::ITaxNsrManager> taxpayers;
    GetTaxNsrManager(taxpayers);
    rtl::IPtr<host::INsrItem> nsr;
    if (taxpayers)
        taxpayers->FindNsr(GetZZLX(), GetZZHM(), nsr);
    Required(FWageItem)->SetNsr(nsr.get());
    nsr = nullptr;
    if (taxpayers)
        taxpayers->FindNsr(GetZZLX(), GetZZHM(), nsr);
    Required(FBonusItem)->SetNsr(nsr.get());
}

// The figures of one pass, kept apart until the pass has succeeded.
struct TSSCHItem::TPlanned {
    rtl::Currency YFXCHJ, CHQCFXC, CHQSJYNSE, CHHBYXZ, CHHQNYCXJJ, CHHSFXC, CHHSJYNSE, JYGS;
};

void TSSCHItem::Plan(TPlanned& out) {
    host::ITaxItemZCGZXJ& wage = *Required(FWageItem);
    host::ITaxItemQNYCXJJ& bonus = *Required(FBonusItem);
    wage.SetSRE(FCHQBYXZ);
    wage.Calculate(0);
    bonus.SetSRE(FCHQQNYCXJJ);
    bonus.SetMonthWage(FCHQBYXZ);
    bonus.SetBelowStandardDiff(wage.GetBaseAmount() - wage.GetZYKCJZE());
    bonus.Calculate(0);
    out.YFXCHJ = FCHQBYXZ + FCHQQNYCXJJ;
    out.CHQCFXC = wage.GetNetPay() + bonus.GetNetPay();
    out.CHQSJYNSE = wage.GetTax() + bonus.GetTax();

    rtl::IPtr<host::ITaxPlanService> service;
    GetTaxPlanService(service);
    rtl::IPtr<host::ITaxPlanList> list;
    service->NewPlanList(list);
    rtl::IPtr<host::ISBInfo> sb = RequireSBInfo();
    rtl::IPtr<host::ITaxPlanCase> planCase;
    service->NewCase(sb->GetCurrentPeriod(), planCase);
    list->AddCase(planCase.get());
    planCase->SetMonthWage(FCHQBYXZ);
    planCase->SetBonus(FCHQQNYCXJJ);
    planCase->SetOtherAmount(rtl::Currency());
    planCase->SetHousingFund(wage.GetZFGJJ());
    planCase->SetWageBalance(wage.GetSRE() - wage.GetBaseAmount());
    planCase->SetTaxBefore(out.CHQSJYNSE);
    if (service->Plan(list.get(), {host::TAX_PLAN_MONTH_WAGE, host::TAX_PLAN_BONUS}, 0) != 0) {
        rtl::IPtr<host::IErrorInfo> reason;
        service->GetErrorInfo(reason);
        throw rtl::Exception(reason ? reason->GetText() : std::string("税收筹划失败。"));
    }
    rtl::IPtr<host::ITaxPlanResult> result;
    list->GetResult(0, result);
    if (!result)
        throw rtl::Exception("税收筹划没有结果。");

    out.CHHBYXZ = result->GetMonthWage();
    wage.SetSRE(out.CHHBYXZ);
    wage.Calculate(0);
    out.CHHQNYCXJJ = result->GetBonus();
    bonus.SetSRE(out.CHHQNYCXJJ);
    bonus.SetMonthWage(wage.GetSRE());
    bonus.SetBelowStandardDiff(wage.GetBaseAmount() - wage.GetZYKCJZE());
    bonus.Calculate(0);
    out.CHHSFXC = wage.GetNetPay() + bonus.GetNetPay();
    out.CHHSJYNSE = wage.GetTax() + bonus.GetTax();
    out.JYGS = out.CHQSJYNSE - out.CHHSJYNSE;
}

int32_t TSSCHItem::DoSSCH() {
    LogEnter("TSSCHItem.DoSSCH");
    int32_t result = -1;
    // The hand-over reads the items, so a failed pass must not leave them half planned: copies taken first are
    // put back, and the row's own amounts change only when the whole pass succeeded.
    rtl::IPtr<host::ITaxItem> wageBefore;
    rtl::IPtr<host::ITaxItem> bonusBefore;
    try {
        wageBefore = Snapshot(&GetZCGZXJManager, *Required(FWageItem));
        bonusBefore = Snapshot(&GetQNYCXJJManager, *Required(FBonusItem));
        TPlanned p;
        Plan(p);
        FYFXCHJ = p.YFXCHJ;
        FCHQCFXC = p.CHQCFXC;
        FCHQSJYNSE = p.CHQSJYNSE;
        FCHHBYXZ = p.CHHBYXZ;
        FCHHQNYCXJJ = p.CHHQNYCXJJ;
        FCHHSFXC = p.CHHSFXC;
        FCHHSJYNSE = p.CHHSJYNSE;
        FJYGS = p.JYGS;
        result = 0;
    } catch (const rtl::Exception& e) {
        if (wageBefore)
            FWageItem->Assign(wageBefore.get());
        if (bonusBefore)
            FBonusItem->Assign(bonusBefore.get());
        const std::string text = "[TSSCHItem.DoSSCH]" + e.Message();
        LogMessage(text);
        if (FErrorInfo)
            FErrorInfo->Add(host::ERROR_LEVEL_EXCEPTION, text);
    }
    LogLeave("TSSCHItem.DoSSCH");
    return result;
}

bool TSSCHItems::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<ISSCHItems>(this, iid, obj) || TItems::GetInterface(iid, obj);
}

void TSSCHItems::GetItem(int32_t Index, rtl::IPtr<ISSCHItem>& Item) {
    Item = nullptr;
    if (rtl::IPtr<rtl::IInterface> entry = TItems::GetItem(Index))
        rtl::Supports<ISSCHItem>(entry, &Item);
}

int32_t TSSCHItems::IndexOf(ISSCHItem* Item) {
    for (int32_t i = 0; i < GetCount(); ++i) {
        rtl::IPtr<ISSCHItem> row;
        GetItem(i, row);
        if (row && row.get() == Item)
            return i;
    }
    return -1;
}

int32_t TSSCHItems::IndexOfZZ(const std::string& ZZLX, const std::string& ZZHM) {
    for (int32_t i = 0; i < GetCount(); ++i) {
        rtl::IPtr<ISSCHItem> row;
        GetItem(i, row);
        if (row && row->GetZZLX() == ZZLX && row->GetZZHM() == ZZHM)
            return i;
    }
    return -1;
}

ISSCHItem* TSSCHItems::Summary() {
    rtl::IPtr<ISSCHItem> row;
    GetItem(0, row);
    return row && row.get() == FSummary ? row.get() : nullptr;
}

void TSSCHItems::UpdateSummary() {
    ISSCHItem* summary = Summary();
    if (!summary)
        return;
    rtl::Currency sums[std::size(SummedGetters)];
    for (int32_t i = 1; i < GetCount(); ++i) {
        rtl::IPtr<ISSCHItem> row;
        GetItem(i, row);
        auto* impl = row ? dynamic_cast<TSSCHItem*>(row.get()) : nullptr;
        for (size_t k = 0; impl && k < std::size(SummedGetters); ++k)
            sums[k] = sums[k] + (impl->*SummedGetters[k])();
    }
    auto* impl = dynamic_cast<TSSCHItem*>(summary);
    for (size_t k = 0; k < std::size(SummedSetters); ++k)
        (impl->*SummedSetters[k])(sums[k]);
    summary->SetXM("人数：" + rtl::IntToStr(GetCount() - 1));
}

int32_t TSSCHItems::Add(ISSCHItem* Item) {
    if (GetCount() == 0) {
        rtl::IPtr<TSSCHItem> summary = TBusinessObject::Create<TSSCHItem>();
        summary->SetZZLX("");
        summary->SetZZHM("汇总信息：");
        FSummary = summary.get();
        TItems::Add(rtl::IPtr<rtl::IInterface>(static_cast<ISSCHItem*>(summary.get())));
    }
    const int32_t index = TItems::Add(rtl::IPtr<rtl::IInterface>(Item));
    UpdateSummary();
    return index;
}

void TSSCHItems::SetItem(int32_t index, const rtl::IPtr<rtl::IInterface>& item) {
    TItems::SetItem(index, item);
    UpdateSummary();
}

void TSSCHItems::Delete(int32_t index) {
    TItems::Delete(index);
    UpdateSummary();
}

void TSSCHItems::Exchange(int32_t index1, int32_t index2) {
    TItems::Exchange(index1, index2);
    UpdateSummary();
}

void TSSCHItems::Clear() {
    TItems::Clear();
    FSummary = nullptr;
}

} // namespace zov
