#include "host/taxchanger/TaxChanger.h"

#include "host/HostDatabase.h"
#include "host/ServiceClasses.h"
#include "host/sysinfo/Installation.h"
#include "host/sysinfo/SysServices.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace host {

RTL_PUBLISHED(TTaxChangerInfo) {
    using T = TTaxChangerInfo;
    reg.String("HZQ_NSRSBH", &T::FHZQ_NSRSBH, &T::FHZQ_NSRSBH);
    reg.String("HZQ_KJYWRBM", &T::FHZQ_KJYWRBM, &T::FHZQ_KJYWRBM);
    reg.String("HZQ_KJYWRMC", &T::FHZQ_KJYWRMC, &T::FHZQ_KJYWRMC);
    reg.String("HZH_NSRSBH", &T::FHZH_NSRSBH, &T::FHZH_NSRSBH);
    reg.String("HZH_KJYWRBM", &T::FHZH_KJYWRBM, &T::FHZH_KJYWRBM);
    reg.String("HZH_KJYWRMC", &T::FHZH_KJYWRMC, &T::FHZH_KJYWRMC);
    reg.Integer("MODE", &T::FMode, &T::FMode);
    reg.Integer("MODEFLAG", &T::FModeFlag, &T::FModeFlag);
    reg.Integer("DONEFLAG", &T::FDoneFlag, &T::FDoneFlag);
    reg.String("HZSJ", &T::FHZSJ, &T::FHZSJ);
    reg.String("HZJG", &T::FHZJG, &T::FHZJG);
}

namespace {

RTL_DECLARE_EXCEPTION(ETaxChangeError, rtl::Exception);

void EnsureTables(THostDatabase& db) {
    db.Exec("CREATE TABLE IF NOT EXISTS TaxChangerAgent (AgentId INTEGER PRIMARY KEY, KJYWRBM TEXT NOT NULL)");
    db.Exec("CREATE TABLE IF NOT EXISTS TaxOfficeRegistry (OldTaxNo TEXT PRIMARY KEY, NewTaxNo TEXT NOT NULL, "
            "NewCode TEXT NOT NULL, NewName TEXT NOT NULL)");
    db.Exec("CREATE TABLE IF NOT EXISTS TaxChangeHistory (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "AgentId INTEGER NOT NULL, Mode INTEGER NOT NULL, HZQ_NSRSBH TEXT, HZQ_KJYWRBM TEXT, HZQ_KJYWRMC TEXT, "
            "HZH_NSRSBH TEXT, HZH_KJYWRBM TEXT, HZH_KJYWRMC TEXT, Done INTEGER NOT NULL, HZSJ TEXT, HZJG TEXT)");
}

TTaxChangerInfo& Own(ITaxChangerInfo* info) {
    auto* own = info ? dynamic_cast<TTaxChangerInfo*>(info->GetObject()) : nullptr;
    if (!own)
        throw ETaxChangeError("换证信息不是本系统的对象。");
    return *own;
}

bool IsTaxNoText(const std::string& text) {
    return text.size() >= 15 && text.size() <= 20 &&
           text.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
}

struct TColumn {
    const char* Caption;
    int32_t Width;
};
const TColumn Columns[] = {{"换证时间", 130},         {"换证方式", 70},          {"原税号", 150},
                           {"原扣缴义务人编码", 120}, {"原扣缴义务人名称", 180}, {"新税号", 150},
                           {"新扣缴义务人编码", 120}, {"新扣缴义务人名称", 180}, {"换证结果", 200}};

// The manual request's own rules; the online one takes its new data from the tax office's register.
void CheckRequest(THostDatabase& db, TTaxChangerInfo& info) {
    if (info.GetMode() == TAX_CHANGE_ONLINE) {
        if (TClientState().OnlineDisabled() != 0)
            throw ETaxChangeError("当前为离线状态，不能在线换证，请选择手工换证。");
        bool found = false;
        db.Query("SELECT NewTaxNo, NewCode, NewName FROM TaxOfficeRegistry WHERE OldTaxNo = ?", {info.GetHZQ_NSRSBH()},
                 [&](const std::vector<TDBValue>& r) {
                     found = true;
                     info.SetHZH_NSRSBH(DBValueText(r[0]));
                     info.SetHZH_KJYWRBM(DBValueText(r[1]));
                     info.SetHZH_KJYWRMC(DBValueText(r[2]));
                 });
        if (!found)
            throw ETaxChangeError(rtl::Format("税务机关没有税号[%s]的换证信息，请确定您的企业信息已经在税局更新。",
                                              {info.GetHZQ_NSRSBH()}));
        return;
    }
    if (info.GetMode() != TAX_CHANGE_MANUAL)
        throw ETaxChangeError(rtl::Format("换证方式[%d]不正确。", {info.GetMode()}));
    if (info.GetHZH_NSRSBH().empty())
        throw ETaxChangeError("新税号不能为空。");
    if (!IsTaxNoText(info.GetHZH_NSRSBH()))
        throw ETaxChangeError(rtl::Format("新税号[%s]应为15至20位数字或大写字母。", {info.GetHZH_NSRSBH()}));
    if (info.GetHZH_KJYWRBM().empty())
        throw ETaxChangeError("新扣缴义务人编码不能为空。");
    if (info.GetHZH_KJYWRMC().empty())
        throw ETaxChangeError("新扣缴义务人名称不能为空。");
    if (info.GetHZH_NSRSBH() == info.GetHZQ_NSRSBH() && info.GetHZH_KJYWRBM() == info.GetHZQ_KJYWRBM() &&
        info.GetHZH_KJYWRMC() == info.GetHZQ_KJYWRMC())
        throw ETaxChangeError("新信息与当前信息相同，无需换证。");
}

void AddHistory(THostDatabase& db, int32_t agent, TTaxChangerInfo& info, bool done) {
    db.Exec("INSERT INTO TaxChangeHistory (AgentId, Mode, HZQ_NSRSBH, HZQ_KJYWRBM, HZQ_KJYWRMC, HZH_NSRSBH, "
            "HZH_KJYWRBM, HZH_KJYWRMC, Done, HZSJ, HZJG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {int64_t{agent}, int64_t{info.GetMode()}, info.GetHZQ_NSRSBH(), info.GetHZQ_KJYWRBM(),
             info.GetHZQ_KJYWRMC(), info.GetHZH_NSRSBH(), info.GetHZH_KJYWRBM(), info.GetHZH_KJYWRMC(),
             int64_t{done ? 1 : 0}, info.HZSJ(), info.HZJG()});
}

} // namespace

void TTaxChangerInfos::CheckIndex(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(FItems.size()))
        throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

rtl::IPtr<rtl::IInterface> TTaxChangerInfos::GetItem(int32_t index) {
    return GetInfo(index);
}

rtl::IPtr<ITaxChangerInfo> TTaxChangerInfos::GetInfo(int32_t index) {
    return index < 0 || index >= static_cast<int32_t>(FItems.size()) ? nullptr : FItems[index];
}

void TTaxChangerInfos::SetItem(int32_t index, const rtl::IPtr<rtl::IInterface>& item) {
    CheckIndex(index);
    FItems[index] = rtl::As<ITaxChangerInfo>(item.get());
}

void TTaxChangerInfos::Delete(int32_t index) {
    CheckIndex(index);
    const void* entry = FItems[index].get();
    FItems.erase(FItems.begin() + index);
    if (FOnNotify)
        FOnNotify(entry, TItemsChange::Deleted);
}

void TTaxChangerInfos::Exchange(int32_t index1, int32_t index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[index1], FItems[index2]);
}

int32_t TTaxChangerInfos::Add(const rtl::IPtr<rtl::IInterface>& item) {
    rtl::IPtr<ITaxChangerInfo> info = rtl::As<ITaxChangerInfo>(item.get());
    if (!info)
        throw rtl::EIntfCastError("Interface not supported");
    FItems.push_back(info);
    if (FOnNotify)
        FOnNotify(info.get(), TItemsChange::Added);
    return static_cast<int32_t>(FItems.size()) - 1;
}

TTaxChanger::TTaxChanger() : FErrorInfo(rtl::MakeIntf<TErrorInfo>()) {}

bool TTaxChanger::Failed(const std::function<void()>& work) {
    FErrorInfo->Clear();
    try {
        work();
        return false;
    } catch (const rtl::Exception& e) {
        FErrorInfo->Add(ERROR_LEVEL_MESSAGE, e.Message());
        return true;
    }
}

void TTaxChanger::NewInfo(rtl::IPtr<ITaxChangerInfo>& info) {
    info = rtl::MakeIntf<TTaxChangerInfo>();
}

void TTaxChanger::NewInfos(rtl::IPtr<ITaxChangerInfos>& infos) {
    infos = rtl::MakeIntf<TTaxChangerInfos>();
}

bool TTaxChanger::LoadCurrent(ITaxChangerInfo* info) {
    return Failed([&] {
        TTaxChangerInfo& own = Own(info);
        auto installation = CurrentInstallation();
        THostDatabase& db = *installation->Database();
        EnsureTables(db);
        const int64_t agent = installation->AgentId();
        own.ResetValues();
        db.Query("SELECT c.TaxNo, c.Name, a.KJYWRBM FROM Company c LEFT JOIN TaxChangerAgent a ON a.AgentId = "
                 "c.AgentId WHERE c.AgentId = ?",
                 {agent}, [&](const std::vector<TDBValue>& r) {
                     own.SetHZQ_NSRSBH(DBValueText(r[0]));
                     own.SetHZQ_KJYWRMC(DBValueText(r[1]));
                     own.SetHZQ_KJYWRBM(DBValueText(r[2]));
                 });
        own.SetMode(TClientState().OnlineDisabled() != 0 ? TAX_CHANGE_MANUAL : TAX_CHANGE_ONLINE);
    });
}

bool TTaxChanger::LoadHistory(ITaxChangerInfos* infos, rtl::IInterface*, IProgressView*) {
    return Failed([&] {
        if (!infos)
            throw ETaxChangeError("没有换证记录列表。");
        auto installation = CurrentInstallation();
        THostDatabase& db = *installation->Database();
        EnsureTables(db);
        infos->Clear();
        db.Query("SELECT Mode, HZQ_NSRSBH, HZQ_KJYWRBM, HZQ_KJYWRMC, HZH_NSRSBH, HZH_KJYWRBM, HZH_KJYWRMC, Done, "
                 "HZSJ, HZJG FROM TaxChangeHistory WHERE AgentId = ? ORDER BY ID",
                 {int64_t{installation->AgentId()}}, [&](const std::vector<TDBValue>& r) {
                     auto info = rtl::MakeIntf<TTaxChangerInfo>();
                     info->SetMode(static_cast<int32_t>(std::get<int64_t>(r[0])));
                     info->SetHZQ_NSRSBH(DBValueText(r[1]));
                     info->SetHZQ_KJYWRBM(DBValueText(r[2]));
                     info->SetHZQ_KJYWRMC(DBValueText(r[3]));
                     info->SetHZH_NSRSBH(DBValueText(r[4]));
                     info->SetHZH_KJYWRBM(DBValueText(r[5]));
                     info->SetHZH_KJYWRMC(DBValueText(r[6]));
                     info->SetDoneFlag(static_cast<int32_t>(std::get<int64_t>(r[7])));
                     info->SetOutcome(DBValueText(r[8]), DBValueText(r[9]));
                     infos->Add(rtl::IPtr<ITaxChangerInfo>(info));
                 });
    });
}

void TTaxChanger::GetColumnInfos(rtl::IPtr<IColumnInfos>& columns) {
    auto list = rtl::MakeIntf<TColumnInfos>();
    for (const TColumn& c : Columns) {
        auto column = rtl::MakeIntf<TColumnInfo>();
        TColumnSettings settings;
        settings.Caption = c.Caption;
        settings.Width = c.Width;
        settings.Attributes = "-1";
        column->NewColumn(settings);
        list->Add(rtl::IPtr<IColumnInfo>(column));
    }
    columns = list;
}

std::string TTaxChanger::GetFieldText(ITaxChangerInfo* info, int32_t column) {
    auto* own = info ? dynamic_cast<TTaxChangerInfo*>(info->GetObject()) : nullptr;
    if (!own)
        return {};
    switch (column) {
    case 0:
        return own->HZSJ();
    case 1:
        return own->GetMode() == TAX_CHANGE_ONLINE ? "在线换证" : "手工换证";
    case 2:
        return own->GetHZQ_NSRSBH();
    case 3:
        return own->GetHZQ_KJYWRBM();
    case 4:
        return own->GetHZQ_KJYWRMC();
    case 5:
        return own->GetHZH_NSRSBH();
    case 6:
        return own->GetHZH_KJYWRBM();
    case 7:
        return own->GetHZH_KJYWRMC();
    case 8:
        return own->HZJG();
    default:
        return {};
    }
}

bool TTaxChanger::CheckChange(ITaxChangerInfo* info, int32_t, IProgressView*) {
    return Failed([&] {
        TTaxChangerInfo& own = Own(info);
        THostDatabase& db = *CurrentInstallation()->Database();
        EnsureTables(db);
        CheckRequest(db, own);
    });
}

bool TTaxChanger::DoChange(ITaxChangerInfo* info, rtl::IInterface*, IProgressView*) {
    return Failed([&] {
        TTaxChangerInfo& own = Own(info);
        auto installation = CurrentInstallation();
        THostDatabase& db = *installation->Database();
        EnsureTables(db);
        const int32_t agent = installation->AgentId();
        own.SetOutcome(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", rtl::Now()), "");
        try {
            CheckRequest(db, own);
            db.Transaction([&] {
                std::string holder;
                db.Query("SELECT Name FROM Company WHERE TaxNo = ? AND AgentId <> ?",
                         {own.GetHZH_NSRSBH(), int64_t{agent}},
                         [&](const std::vector<TDBValue>& r) { holder = DBValueText(r[0]); });
                if (!holder.empty())
                    throw ETaxChangeError(
                        rtl::Format("新税号[%s]已被扣缴义务人[%s]使用，换证失败。", {own.GetHZH_NSRSBH(), holder}));
                db.Exec("UPDATE Company SET TaxNo = ?, Name = ? WHERE AgentId = ?",
                        {own.GetHZH_NSRSBH(), own.GetHZH_KJYWRMC(), int64_t{agent}});
                db.Exec("INSERT INTO TaxChangerAgent (AgentId, KJYWRBM) VALUES (?, ?) ON CONFLICT (AgentId) DO "
                        "UPDATE SET KJYWRBM = excluded.KJYWRBM",
                        {int64_t{agent}, own.GetHZH_KJYWRBM()});
                own.SetOutcome(own.HZSJ(), "换证成功");
                AddHistory(db, agent, own, true);
            });
        } catch (const rtl::Exception& e) {
            own.SetOutcome(own.HZSJ(), "换证失败：" + e.Message());
            AddHistory(db, agent, own, false);
            throw;
        }
    });
}

namespace {
const ServiceClassRegistrar taxChangerClass(ITaxChanger::IID, [] {
    return rtl::IPtr<rtl::IInterface>(static_cast<ITaxChanger*>(new TTaxChanger));
});
} // namespace

} // namespace host
