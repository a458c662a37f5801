#include "host/taxpayers/TaxNsrManager.h"
#include "host/HostGuard.h"
#include "host/ServiceClasses.h"
#include "host/basefuncs/IDCard.h"
#include "host/taxpayers/NsrItem.h"
#include "host/taxpayers/NsrStore.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <map>

namespace host {

namespace {

std::string JoinLines(const std::vector<std::string>& lines, const char* separator) {
    std::string result;
    for (const std::string& line : lines) {
        if (!result.empty())
            result += separator;
        result += line;
    }
    return result;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Work numbers of digits only compare by their value, others by their text.
int CompareGH(const std::string& a, const std::string& b) {
    if (AllDigits(a) && AllDigits(b)) {
        const std::string x = a.substr(std::min(a.find_first_not_of('0'), a.size()));
        const std::string y = b.substr(std::min(b.find_first_not_of('0'), b.size()));
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        return x.compare(y);
    }
    return a.compare(b);
}

bool Contains(const std::string& text, const std::string& part, bool exact) {
    return exact ? text == part : text.find(part) != std::string::npos;
}

bool MeetsCondition(INsrItem& nsr, IQueryCondition& condition) {
    if (condition.GetNSRZT() != -1 && nsr.GetNSRZT() != condition.GetNSRZT())
        return false;
    if (condition.GetSFGY() != -1 && nsr.GetSFGY() != condition.GetSFGY())
        return false;
    if (!condition.GetGJ().empty() && nsr.GetGJ() != condition.GetGJ())
        return false;
    const bool exact = condition.GetExactMatch();
    if (!condition.GetXM().empty() && !Contains(nsr.GetXM(), condition.GetXM(), exact))
        return false;
    if (!condition.GetZZHM().empty() && !Contains(nsr.GetZZHM(), condition.GetZZHM(), exact))
        return false;
    const std::string gh = nsr.GetGH();
    // "NULL" asks for the taxpayers without a work number; a range cannot hold them, so it is not applied then.
    if (condition.GetGH() == "NULL")
        return gh.empty();
    if (!condition.GetGH().empty() && !Contains(gh, condition.GetGH(), exact))
        return false;
    const std::string from = rtl::Trim(condition.GetGHFrom());
    const std::string to = rtl::Trim(condition.GetGHTo());
    if ((!from.empty() || !to.empty()) && gh.empty())
        return false;
    if (!from.empty() && CompareGH(gh, from) < 0)
        return false;
    if (!to.empty() && CompareGH(gh, to) > 0)
        return false;
    return true;
}

std::vector<rtl::IPtr<INsrItem>> ItemsOf(INsrItems* list) {
    std::vector<rtl::IPtr<INsrItem>> items;
    const int32_t count = list ? list->GetCount() : 0;
    for (int32_t i = 0; i < count; ++i)
        if (auto nsr = list->GetNsr(i))
            items.push_back(nsr);
    return items;
}

void Step(IProgressView* progress, int32_t step) {
    if (progress)
        progress->SetStep(step);
}

void StepCount(IProgressView* progress, std::size_t count) {
    if (progress)
        progress->SetStepCount(static_cast<int32_t>(count));
}

} // namespace

TTaxNsrManager::TTaxNsrManager(THostDatabase* db) : FDb(db), FErrorInfo(rtl::MakeIntf<TErrorInfo>()) {}

template <class F>
int32_t TTaxNsrManager::Run(F&& work) {
    return Guarded("", *FErrorInfo, std::forward<F>(work));
}

THostDatabase& TTaxNsrManager::Db() {
    THostDatabase* db = FDb ? FDb : CurrentHostDatabase();
    if (!db)
        throw rtl::Exception("纳税人数据库未打开。");
    return *db;
}

TNsrServices& TTaxNsrManager::Services() {
    if (!FServices)
        FServices = std::make_unique<TNsrServices>();
    return *FServices;
}

TNsrItems& TTaxNsrManager::Register() {
    THostDatabase& db = Db();
    if (!FRegister || FRegisterDb != &db) {
        EnsureNsrTables(db);
        auto loaded = rtl::MakeIntf<TNsrItems>();
        for (const auto& nsr : LoadNsrs(db))
            loaded->AddNsr(nsr.get());
        // Sorted here as after every save, so that the order never depends on the database's collation.
        loaded->SortByWorkNumber();
        FRegister = loaded;
        FRegisterDb = &db;
    }
    return *FRegister;
}

rtl::IPtr<INsrItem> TTaxNsrManager::RegisteredById(int64_t nsrId) {
    if (nsrId == 0)
        return nullptr;
    TNsrItems& reg = Register();
    for (int32_t i = 0; i < reg.GetCount(); ++i)
        if (auto nsr = reg.GetNsr(i); NsrIdOf(nsr->GetNsrID()) == nsrId)
            return nsr;
    return nullptr;
}

rtl::IPtr<INsrItem> TTaxNsrManager::RegisteredByZZ(const std::string& zzlx, const std::string& zzhm) {
    TNsrItems& reg = Register();
    const std::string number = zzlx == Services().ResidentIDCode() ? NormalIDNumber(zzhm) : zzhm;
    return reg.GetNsr(reg.IndexOfZZ(zzlx, number));
}

void TTaxNsrManager::NewNsr(rtl::IPtr<INsrItem>& nsr) {
    nsr = NewNsrItem();
    nsr->SetZZLX(Services().ResidentIDCode());
    nsr->SetGJ(Services().HomeCountryCode());
}

void TTaxNsrManager::NewNsrList(rtl::IPtr<INsrItems>& list) {
    list = rtl::MakeIntf<TNsrItems>();
}

void TTaxNsrManager::NewQueryCondition(rtl::IPtr<IQueryCondition>& condition) {
    condition = rtl::MakeIntf<TQueryCondition>();
}

void TTaxNsrManager::GetNsrList(rtl::IPtr<INsrItems>& list) {
    list = &Register();
}

void TTaxNsrManager::GetAllNsrs(rtl::IPtr<INsrItems>& list) {
    auto all = rtl::MakeIntf<TNsrItems>();
    all->AssignList(&Register());
    list = all;
}

void TTaxNsrManager::FindNsr(const std::string& zzlx, const std::string& zzhm, rtl::IPtr<INsrItem>& nsr) {
    nsr = RegisteredByZZ(zzlx, zzhm);
}

std::string TTaxNsrManager::GetFieldText(INsrItem* nsr, const std::string& fieldCode) {
    if (!nsr)
        return {};
    THostDatabase* db = FDb ? FDb : CurrentHostDatabase();
    return NsrFieldText(*nsr, fieldCode, Services(), db);
}

void TTaxNsrManager::SetFieldText(INsrItem* nsr, const std::string& fieldCode, const std::string& text) {
    if (nsr)
        SetNsrFieldText(*nsr, fieldCode, text, Services());
}

std::vector<std::string> TTaxNsrManager::SaveErrors(INsrItem& nsr, TSaveType saveType) {
    std::vector<std::string> errors;
    rtl::IPtr<INsrItem> self = RegisteredById(NsrIdOf(nsr.GetNsrID()));
    if (saveType != TSaveType::Insert && !self) {
        errors.push_back(rtl::Format("纳税人[%s]在系统中不存在。", {nsr.GetXM()}));
        return errors;
    }
    if (saveType == TSaveType::Delete)
        return errors;
    if (saveType == TSaveType::Insert && self) {
        errors.push_back(rtl::Format("纳税人[%s]已经登记，不能重复新增。", {nsr.GetXM()}));
        return errors;
    }
    errors = NsrFieldErrors(nsr, Services());
    if (auto other = RegisteredByZZ(nsr.GetZZLX(), nsr.GetZZHM()); other && other != self)
        errors.push_back(rtl::Format("证照号码[%s]已被纳税人[%s]登记。", {nsr.GetZZHM(), other->GetXM()}));
    if (auto other = Register().FindByGH(nsr.GetGH()); other && other != self)
        errors.push_back(rtl::Format("工号[%s]已被纳税人[%s]使用。", {nsr.GetGH(), other->GetXM()}));
    if (!nsr.GetBMID().empty()) {
        bool known = false;
        for (const TBMRow& bm : LoadBMs(Db()))
            known = known || bm.BMID == nsr.GetBMID();
        if (!known)
            errors.push_back(rtl::Format("部门[%s]不存在。", {nsr.GetBMID()}));
    }
    return errors;
}

TTaxNsrManager::TSaveType TTaxNsrManager::SaveTypeOf(const std::string& options) {
    const std::string kind = rtl::UpperCase(Services().BaseFuncs().GetParamValue(options, "SAVETYPE"));
    if (kind == "INSERT")
        return TSaveType::Insert;
    if (kind == "UPDATE")
        return TSaveType::Update;
    return kind == "DELETE" ? TSaveType::Delete : TSaveType::Unknown;
}

int32_t TTaxNsrManager::CheckNsr(INsrItem* nsr, std::string& errorText, const std::string& options) {
    errorText.clear();
    return Run([&] {
        if (!nsr) {
            errorText = "没有要校验的纳税人。";
            FErrorInfo->AddText(errorText);
            return -1;
        }
        TSaveType saveType = SaveTypeOf(options);
        // Without a save type the check is the one for the save the taxpayer is due for.
        if (saveType == TSaveType::Unknown)
            saveType = nsr->GetNsrID().empty() ? TSaveType::Insert : TSaveType::Update;
        const std::vector<std::string> errors = SaveErrors(*nsr, saveType);
        TNsrItem* item = AsNsrItem(nsr);
        if (item)
            item->Errors().Clear();
        if (errors.empty())
            return 0;
        errorText = JoinLines(errors, "；");
        FErrorInfo->AddText(errorText);
        if (item)
            item->Errors().AddText(errorText);
        return -1;
    });
}

void TTaxNsrManager::WriteList(const std::vector<rtl::IPtr<INsrItem>>& items, TSaveType saveType,
                               IProgressView* progress) {
    THostDatabase& db = Db();
    std::vector<int64_t> newIds;
    db.Transaction([&] {
        for (std::size_t i = 0; i < items.size(); ++i) {
            Step(progress, static_cast<int32_t>(i + 1));
            INsrItem& nsr = *items[i];
            const int64_t id = NsrIdOf(nsr.GetNsrID());
            if (saveType == TSaveType::Insert)
                newIds.push_back(InsertNsr(db, nsr));
            else if ((saveType == TSaveType::Update ? UpdateNsr(db, id, nsr) : DeleteNsr(db, id)) == 0)
                throw rtl::Exception(rtl::Format("纳税人[%s]在系统中不存在。", {nsr.GetXM()}));
        }
    });
    for (std::size_t i = 0; i < newIds.size(); ++i)
        items[i]->SetNsrID(std::to_string(newIds[i]));
}

void TTaxNsrManager::TakeSaved(const std::vector<rtl::IPtr<INsrItem>>& items, TSaveType saveType) {
    TNsrItems& reg = Register();
    for (const auto& nsr : items) {
        if (saveType == TSaveType::Insert) {
            // The register keeps its own copy, so that what the caller does later with its object stays its own.
            rtl::IPtr<INsrItem> copy = NewNsrItem();
            copy->Assign(nsr.get());
            copy->SetTag({});
            reg.AddNsr(copy.get());
            continue;
        }
        rtl::IPtr<INsrItem> registered = RegisteredById(NsrIdOf(nsr->GetNsrID()));
        if (saveType == TSaveType::Update) {
            if (registered && registered != nsr) {
                const std::string tag = registered->GetTag();
                registered->Assign(nsr.get());
                registered->SetTag(tag);
            }
            continue;
        }
        reg.Remove(registered.get());
        for (INsrItem* gone : {registered.get(), nsr.get()}) {
            if (TNsrItem* item = AsNsrItem(gone))
                item->SetDeleted(true);
            if (gone)
                gone->SetNsrID({});
        }
    }
    reg.SortByWorkNumber();
}

int32_t TTaxNsrManager::SaveNsrs(INsrItems* list, const std::string& options, IProgressView* progress, int32_t mode) {
    const std::vector<rtl::IPtr<INsrItem>> items = ItemsOf(list);
    const int32_t result = Run([&] {
        const TSaveType saveType = SaveTypeOf(options);
        if (saveType == TSaveType::Unknown) {
            FErrorInfo->AddText(rtl::Format("不支持的保存方式[%s]。", {options}));
            return -1;
        }
        if (mode != 0) {
            FErrorInfo->AddText(rtl::Format("不支持的保存模式[%d]。", {mode}));
            return -1;
        }
        StepCount(progress, items.size());
        if (saveType != TSaveType::Delete)
            for (const auto& nsr : items)
                if (nsr->GetZZLX() == Services().ResidentIDCode())
                    nsr->SetZZHM(NormalIDNumber(nsr->GetZZHM()));
        std::vector<std::string> lines;
        std::map<std::string, std::string> ghs, numbers;
        for (const auto& nsr : items) {
            std::vector<std::string> errors = SaveErrors(*nsr, saveType);
            if (saveType != TSaveType::Delete) {
                // Two taxpayers of one batch may not take the same work number or ID number either.
                const std::string gh = nsr->GetGH();
                if (!gh.empty() && !ghs.emplace(gh, nsr->GetXM()).second)
                    errors.push_back(rtl::Format("工号[%s]与纳税人[%s]重复。", {gh, ghs[gh]}));
                const std::string key = nsr->GetZZLX() + "\x1F" + nsr->GetZZHM();
                if (!numbers.emplace(key, nsr->GetXM()).second)
                    errors.push_back(rtl::Format("证照号码[%s]与纳税人[%s]重复。", {nsr->GetZZHM(), numbers[key]}));
            }
            if (!errors.empty())
                lines.push_back(rtl::Format("纳税人[%s]保存失败，原因：%s", {nsr->GetXM(), JoinLines(errors, "；")}));
        }
        if (!lines.empty()) {
            FErrorInfo->AddText(JoinLines(lines, "\r\n"));
            return -1;
        }
        WriteList(items, saveType, progress);
        TakeSaved(items, saveType);
        return 0;
    });
    if (result != 0 && FRegister)
        RestoreRegistered(items);
    return result;
}

void TTaxNsrManager::RestoreRegistered(const std::vector<rtl::IPtr<INsrItem>>& items) {
    // Registered objects that the caller changed in place take back what the database holds; should that fail,
    // the register is read again on next use.
    try {
        for (const auto& nsr : items)
            if (FRegister->IndexOf(nsr.get()) >= 0)
                ReloadNsr(*FRegisterDb, NsrIdOf(nsr->GetNsrID()), *nsr);
    } catch (const rtl::Exception&) {
        FRegister = nullptr;
    }
}

int32_t TTaxNsrManager::QueryNsrs(INsrItems* list, IQueryCondition* condition, IProgressView* progress) {
    return Run([&] {
        if (!list) {
            FErrorInfo->AddText("没有要查询的纳税人列表。");
            return -1;
        }
        if (!condition)
            return 0;
        const int32_t count = list->GetCount();
        StepCount(progress, static_cast<std::size_t>(count));
        for (int32_t i = count - 1; i >= 0; --i) {
            Step(progress, count - i);
            rtl::IPtr<INsrItem> nsr = list->GetNsr(i);
            if (!nsr || !MeetsCondition(*nsr, *condition))
                list->Delete(i);
        }
        return 0;
    });
}

int32_t TTaxNsrManager::ReverseQuery(INsrItems* source, INsrItems* result, IProgressView* progress) {
    return Run([&] {
        if (!result) {
            FErrorInfo->AddText("没有存放查询结果的纳税人列表。");
            return -1;
        }
        const std::vector<rtl::IPtr<INsrItem>> held = ItemsOf(source);
        const std::vector<rtl::IPtr<INsrItem>> registered = ItemsOf(&Register());
        result->Clear();
        StepCount(progress, registered.size());
        for (std::size_t i = 0; i < registered.size(); ++i) {
            Step(progress, static_cast<int32_t>(i + 1));
            bool inSource = false;
            for (const auto& nsr : held)
                inSource = inSource || SameNsr(*nsr, *registered[i]);
            if (!inSource)
                result->AddNsr(registered[i].get());
        }
        return 0;
    });
}

int32_t TTaxNsrManager::FindByIdList(const std::string& lines, INsrItems* list, int32_t mode) {
    return Run([&] {
        if (!list) {
            FErrorInfo->AddText("没有存放查询结果的纳税人列表。");
            return -1;
        }
        if (mode == 0)
            list->Clear();
        std::size_t start = 0;
        while (start <= lines.size()) {
            std::size_t end = lines.find('\n', start);
            if (end == std::string::npos)
                end = lines.size();
            const std::string line = rtl::Trim(lines.substr(start, end - start));
            start = end + 1;
            if (line.empty())
                continue;
            std::string zzlx = Services().ResidentIDCode();
            std::string zzhm = line;
            if (rtl::UpperCase(line).find("ZZHM=") != std::string::npos) {
                zzhm = Services().BaseFuncs().GetParamValue(line, "ZZHM");
                if (const std::string type = Services().BaseFuncs().GetParamValue(line, "ZZLX"); !type.empty())
                    zzlx = type;
            }
            if (auto nsr = RegisteredByZZ(zzlx, zzhm); nsr && list->IndexOf(nsr.get()) < 0)
                list->AddNsr(nsr.get());
        }
        return 0;
    });
}

int32_t TTaxNsrManager::FindZZHM15(rtl::IPtr<INsrItems>& list, bool upgradableOnly, IProgressView* progress) {
    auto found = rtl::MakeIntf<TNsrItems>();
    list = found;
    return Run([&] {
        const std::string resident = Services().ResidentIDCode();
        const std::vector<rtl::IPtr<INsrItem>> registered = ItemsOf(&Register());
        StepCount(progress, registered.size());
        for (std::size_t i = 0; i < registered.size(); ++i) {
            Step(progress, static_cast<int32_t>(i + 1));
            INsrItem& nsr = *registered[i];
            const std::string number = nsr.GetZZHM();
            if (nsr.GetZZLX() != resident || rtl::Length(number) != 15)
                continue;
            std::string reason;
            if (upgradableOnly && (!AllDigits(number) || CheckIDCardNumber(number, reason) == -1))
                continue;
            found->AddNsr(&nsr);
        }
        return 0;
    });
}

int32_t TTaxNsrManager::ChangeZZHM(INsrItem* nsr, const std::string& zzlx, const std::string& zzhm) {
    return Run([&] {
        rtl::IPtr<INsrItem> registered;
        if (nsr)
            registered = nsr->GetNsrID().empty() ? RegisteredByZZ(nsr->GetZZLX(), nsr->GetZZHM())
                                                 : RegisteredById(NsrIdOf(nsr->GetNsrID()));
        if (!registered) {
            FErrorInfo->AddText(rtl::Format("纳税人[%s]在系统中不存在。", {nsr ? nsr->GetXM() : std::string()}));
            return -1;
        }
        const bool resident = zzlx == Services().ResidentIDCode();
        const std::string number = resident ? NormalIDNumber(zzhm) : rtl::Trim(zzhm);
        std::string reason;
        if (Services().DictOf("ZZLX")->IndexOfCode(zzlx) < 0)
            reason = rtl::Format("证照类型[%s]不存在。", {zzlx});
        else if (number.empty())
            reason = "证照号码不能为空。";
        else if (rtl::AnsiLength(number) > 32)
            reason = "证照号码超过最大长度[32]位。";
        else if (std::string why; resident && CheckIDCardNumber(number, why) == -1)
            reason = rtl::Format("身份证号码[%s]不正确，%s", {number, why});
        else if (auto other = RegisteredByZZ(zzlx, number); other && other != registered)
            reason = rtl::Format("证照号码[%s]已被纳税人[%s]登记。", {number, other->GetXM()});
        if (!reason.empty()) {
            FErrorInfo->AddText(reason);
            return -1;
        }
        const int64_t id = NsrIdOf(registered->GetNsrID());
        int64_t changed = 0;
        Db().Transaction([&] { changed = UpdateNsrZZ(Db(), id, zzlx, number); });
        if (changed == 0) {
            FErrorInfo->AddText(rtl::Format("纳税人[%s]在系统中不存在。", {registered->GetXM()}));
            return -1;
        }
        for (INsrItem* changedNsr : {registered.get(), nsr}) {
            changedNsr->SetZZLX(zzlx);
            changedNsr->SetZZHM(number);
        }
        return 0;
    });
}

namespace {
const ServiceClassRegistrar nsrManagerClass(ITaxNsrManager::IID, [] {
    return rtl::IPtr<rtl::IInterface>(static_cast<ITaxNsrManager*>(new TTaxNsrManager));
});
} // namespace

} // namespace host
