/*
 * Creates, checks, saves, deletes and queries the income items of one income code per manager, and
 * offers the three managers through a registered service. A save turns the caller's list into host
 * items, checks every one of them, and only then writes to the database and reports the counts.
 * Checks, saves and queries run inside Guarded, with messages gathered in the manager's error
 * object; the creating calls and the field text calls run outside it, so what they raise goes
 * straight to the caller. Queries treat a missing database as holding nothing, while saving and
 * deleting require one.
 */
#include "host/taxitems/TaxItemManager.h"

#include "host/HostDatabase.h"
#include "host/HostGuard.h"
#include "host/ServiceClasses.h"
#include "host/taxitems/TaxItem.h"
#include "host/taxitems/TaxItemList.h"
#include "host/taxitems/TaxItemStore.h"
#include "host/taxitems/TaxpayerLookup.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <atomic>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace host {

namespace {

const std::string ReportRule(51, '=');

// The value of key in an option text "KEY=VALUE;KEY=VALUE;", key case ignored; empty when absent.
std::string OptionValue(const std::string& options, const std::string& key) {
    // The first matching key wins, and only the first '=' splits a part, so a value may contain
    // more of them. In "SAVETYPE=INSERT;" the ';' is at 15 and the '=' at 8, which gives "INSERT".
    // A closing ';' leaves one empty last part, which has no '=' and is passed over.
    size_t start = 0;
    while (start <= options.size()) {
        size_t end = options.find(';', start);
        if (end == std::string::npos)
            end = options.size();
        const std::string part = options.substr(start, end - start);
        const size_t eq = part.find('=');
        if (eq != std::string::npos && rtl::SameText(rtl::Trim(part.substr(0, eq)), key))
            return rtl::Trim(part.substr(eq + 1));
        start = end + 1;
    }
    return {};
}

// A new report file in the system's temporary folder, written whole.
std::string WriteReportFile(const std::string& text) {
    // The process id separates running processes, the serial separates reports of one process, and
    // the time separates a later process that gets the same id.
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string name =
        rtl::Format("TaxItemReport_%d_%d_%d.txt", {static_cast<int64_t>(getpid()), static_cast<int64_t>(++serial),
                                                   static_cast<int64_t>(rtl::Now() * rtl::MSecsPerDay)});
    const std::string path = (folder / name).string();
    // Marked as UTF-8, so that whoever shows the report never guesses its encoding.
    rtl::AtomicWriteFile(path, std::string(rtl::Utf8Bom) + text);
    return path;
}

// For work that can't go on without a database; the queries call CurrentHostDatabase themselves
// and answer with nothing found.
THostDatabase& RequireDatabase() {
    THostDatabase* db = CurrentHostDatabase();
    if (!db)
        throw EHostDatabaseError("没有打开数据库。");
    return *db;
}

} // namespace

TTaxItemManager::TTaxItemManager(std::string itemCode)
    : FItemCode(std::move(itemCode)), FErrorInfo(rtl::MakeIntf<TErrorInfo>()) {
    NewTaxItem(FItemCode); // refuses a code the host has no items of
}

std::string TTaxItemManager::KindName() const {
    if (FItemCode == ItemCodeZCGZXJ)
        return "正常工资薪金";
    if (FItemCode == ItemCodeQNYCXJJ)
        return "全年一次性奖金收入";
    // The constructor has already refused unknown codes, so only labour remuneration is left here.
    return "劳务报酬所得";
}

int32_t TTaxItemManager::Guarded(const char* operation, const std::function<int32_t()>& work) {
    // The host:: prefix is needed: without it the name would find this member instead of the free
    // function. The work gets the same error object that its own messages go to.
    return host::Guarded(std::string("TTaxItemManager.") + operation, *FErrorInfo, work);
}

void TTaxItemManager::NewItem(rtl::IPtr<ITaxItem>& Item, const std::string& ItemCode) {
    // A manager makes items of its own code only, even when the host has items of the requested
    // one.
    if (ItemCode != FItemCode)
        throw rtl::EConvertError(rtl::Format("%s不能新建所得项目[%s]的收入信息。", {KindName(), ItemCode}));
    Item = rtl::IPtr<ITaxItem>(NewTaxItem(FItemCode).get());
}

void TTaxItemManager::NewItems(rtl::IPtr<ITaxItems>& Items) {
    Items = rtl::MakeIntf<TTaxItems>();
}

void TTaxItemManager::NewItemQuery(rtl::IPtr<ITaxItemQuery>& Query) {
    Query = rtl::MakeIntf<TTaxItemQuery>();
    // Set in advance so that QueryItems of this manager accepts the query as it stands.
    Query->SetItemCode(FItemCode);
}

std::string TTaxItemManager::GetFieldText(ITaxItem* Item, const std::string& FieldCode) {
    return Item ? Item->GetValueByName(FieldCode) : std::string();
}

void TTaxItemManager::SetFieldText(ITaxItem* Item, const std::string& FieldCode, const std::string& Text) {
    if (!Item)
        throw rtl::EInvalidPointer("Invalid pointer operation");
    // Checked first so that a mistyped code is reported by name instead of being handed to the
    // item.
    if (!Item->HasField(FieldCode))
        throw rtl::EConvertError(rtl::Format("收入信息没有字段[%s]。", {FieldCode}));
    Item->SetValueByName(FieldCode, Text);
}

// Gives the first reason why the item can't be saved, or an empty text when it can. The code is
// compared first, since the later steps calculate by this manager's kind.
std::string TTaxItemManager::ItemProblem(ITaxItem* item, std::string& fieldCodes) {
    fieldCodes.clear();
    if (!item)
        throw rtl::EInvalidPointer("Invalid pointer operation");
    if (item->GetItemCode() != FItemCode)
        return rtl::Format("不是%s的收入信息。", {KindName()});
    rtl::IPtr<IErrorInfo> error;
    if (item->CheckFields(fieldCodes, 0) != 0) {
        item->GetErrorInfo(error);
        return error->GetText();
    }
    // The figures must be those of the item's own income: a stale or edited result is not saved.
    rtl::IPtr<TTaxItem> scratch = NewTaxItem(FItemCode);
    // The recalculation runs on a copy, so the caller's item keeps its figures and mode. The mode
    // is set to forward because the item may have been calculated in reverse, and the comparison
    // has to start from its income.
    scratch->Assign(item);
    scratch->SetCalcMode(TAX_CALC_FORWARD);
    if (scratch->Calculate(0) != 0) {
        scratch->GetErrorInfo(error);
        return error->GetText();
    }
    // Money is exact, so there is no tolerance: a tax edited from 90.00 to 89.99 is refused when
    // the income still gives 90.00.
    if (scratch->GetTax() != item->GetTax() || scratch->GetNetPay() != item->GetNetPay() ||
        scratch->GetAfterTaxIncome() != item->GetAfterTaxIncome()) {
        // The tax field stands for all three figures, also when only the net pay or the after-tax
        // income differs.
        fieldCodes = "YNSE";
        return "应纳税额与收入不符，请重新计算。";
    }
    return {};
}

int32_t TTaxItemManager::CheckItem(ITaxItem* Item, std::string& FieldCodes, std::string& Reason) {
    return Guarded("CheckItem", [&] {
        Reason = ItemProblem(Item, FieldCodes);
        if (Reason.empty())
            return 0;
        FErrorInfo->Add(ERROR_LEVEL_MESSAGE, Reason);
        return -1;
    });
}

// True means that the item did not pass, the reverse of what the name suggests. Only the first
// reason found is recorded.
bool TTaxItemManager::CheckWithNsr(ITaxItem* Item, int32_t, int32_t) {
    const int32_t answer = Guarded("CheckWithNsr", [&] {
        if (!Item)
            throw rtl::EInvalidPointer("Invalid pointer operation");
        rtl::IPtr<INsrItem> nsr;
        Item->GetNsr(nsr);
        const std::string name = Item->GetXM();
        std::string reason;
        // The order matters: a missing link is ruled out before the taxpayer is read, and an
        // unregistered taxpayer is reported as such before documents or status are compared.
        if (!nsr)
            reason = rtl::Format("纳税人[%s]没有登记基础信息。", {name});
        else if (nsr->GetNsrID().empty())
            reason = rtl::Format("纳税人[%s]不是系统中登记的纳税人。", {name});
        else if (nsr->GetZZLX() != Item->GetZZLX() || nsr->GetZZHM() != Item->GetZZHM())
            reason = rtl::Format("纳税人[%s]的证照类型或证照号码与收入信息不一致。", {name});
        else if (nsr->GetNSRZT() != 0)
            reason = rtl::Format("纳税人[%s]的状态不是正常，不能填报收入信息。", {name});
        if (reason.empty())
            return 0;
        FErrorInfo->Add(ERROR_LEVEL_MESSAGE, reason);
        return -1;
    });
    return answer != 0;
}

// The pointers returned are borrowed: the caller's list has to keep its items while they are in
// use. One entry that is null, not a host item or of another code refuses the whole list, and the
// message counts from 1.
std::vector<TTaxItem*> TTaxItemManager::HostItems(ITaxItems* items) {
    if (!items)
        throw rtl::EInvalidPointer("Invalid pointer operation");
    std::vector<TTaxItem*> result;
    for (int32_t i = 0; i < items->GetCount(); ++i) {
        rtl::IPtr<ITaxItem> item;
        items->GetTaxItem(i, item);
        auto* host = dynamic_cast<TTaxItem*>(item.get());
        if (!host || host->GetItemCode() != FItemCode)
            throw rtl::EConvertError(rtl::Format("第%d条不是%s的收入信息。", {i + 1, KindName()}));
        result.push_back(host);
    }
    return result;
}

// Works in two passes, so one bad item keeps the whole batch out of the database and the user sees
// every problem at once.
int32_t TTaxItemManager::InsertOrUpdate(const std::vector<TTaxItem*>& items, IProgressView* progress) {
    // A person has one wage and one bonus item a month; labour remuneration may be paid several times.
    const bool onePerPerson = FItemCode != ItemCodeLWBC;
    std::string problems;
    std::set<std::string> keys;
    if (progress)
        progress->SetStepCount(static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        TTaxItem* item = items[i];
        std::string fieldCodes;
        std::string reason = ItemProblem(item, fieldCodes);
        // The tabs keep neighbouring parts apart; without them type "1" with number "23" would
        // equal type "12" with number "3".
        const std::string key = PeriodKey(item->GetPeriod()) + "\t" + item->GetZZLX() + "\t" + item->GetZZHM();
        // Only an item that passed its own checks claims its key, so a rejected one does not make
        // a later good one look like a duplicate.
        if (reason.empty() && onePerPerson && !keys.insert(key).second)
            reason = rtl::Format("%s在本次保存的收入信息中重复。", {item->GetZZHM()});
        if (!reason.empty())
            problems += rtl::Format("[%s]不能保存，原因：%s\r\n", {item->GetXM(), reason});
        if (progress)
            progress->SetStep(static_cast<int32_t>(i + 1));
    }
    if (!problems.empty()) {
        FErrorInfo->Add(ERROR_LEVEL_MESSAGE, problems);
        return -1;
    }
    // The database is asked for only now, so problems in the items are reported even when none is
    // open.
    const TStoreCounts counts = StoreItems(RequireDatabase(), items, onePerPerson);
    const std::string report = rtl::Format("%s\r\n%s保存结果\r\n%s\r\n新增%d条，更新%d条。\r\n",
                                           {ReportRule, KindName(), ReportRule, counts.Inserted, counts.Updated});
    FErrorInfo->Add(ERROR_LEVEL_REPORT_FILE, WriteReportFile(report));
    return 0;
}

int32_t TTaxItemManager::SaveItems(ITaxItems* Items, std::string& Options, IProgressView* Progress) {
    return Guarded("SaveItems", [&] {
        const std::vector<TTaxItem*> items = HostItems(Items);
        const std::string saveType = rtl::UpperCase(OptionValue(Options, "SAVETYPE"));
        // Both words lead to the same path; whether a row is added or updated shows only in the
        // counts that come back.
        if (saveType == "INSERT" || saveType == "UPDATE")
            return InsertOrUpdate(items, Progress);
        // Deleting skips ItemProblem, so items with stale figures can still be removed.
        if (saveType == "DELETE") {
            const TStoreCounts counts = DeleteItems(RequireDatabase(), items);
            FErrorInfo->Add(ERROR_LEVEL_MESSAGE, rtl::Format("成功删除%s%d条记录。", {KindName(), counts.Deleted}));
            return 0;
        }
        FErrorInfo->Add(ERROR_LEVEL_MESSAGE, rtl::Format("保存方式[%s]不正确。", {Options}));
        return -1;
    });
}

int32_t TTaxItemManager::QueryItems(ITaxItems* Items, bool Clear, int32_t CurrentPeriod, ITaxItemQuery* Query,
                                    IProgressView*, int32_t) {
    return Guarded("QueryItems", [&] {
        if (!Items)
            throw rtl::EInvalidPointer("Invalid pointer operation");
        // Comes before the other tests, so the list is emptied even when the call then finds
        // nothing to load.
        if (Clear)
            Items->Clear();
        TItemSelection selection{FItemCode, {}, {}, {}, {}};
        // The current period takes precedence over the query object, whose document type and
        // number are then ignored too.
        if (CurrentPeriod == 1) {
            selection.PeriodFrom = selection.PeriodTo = CurrentTaxPeriod();
        } else if (Query) {
            // A query for another income code finds nothing here and is no error; an empty code
            // stands for this manager's own.
            if (!Query->GetItemCode().empty() && Query->GetItemCode() != FItemCode)
                return 0;
            selection = {FItemCode, Query->GetPeriodFrom(), Query->GetPeriodTo(), Query->GetZZLX(), Query->GetZZHM()};
        }
        THostDatabase* db = CurrentHostDatabase();
        if (!db)
            return 0;
        // Counts what this call added, not the length of the list, which may hold earlier entries
        // when Clear is false.
        int32_t added = 0;
        for (const rtl::IPtr<TTaxItem>& item : LoadItems(*db, selection)) {
            Items->AddTaxItem(item.get());
            ++added;
        }
        return added;
    });
}

int32_t TTaxItemManager::QueryNsrsByIncome(INsrItems* Nsrs, bool NewList, const std::string& Period, int32_t Kind,
                                           IProgressView*, int32_t) {
    return Guarded("QueryNsrsByIncome", [&] {
        if (!Nsrs)
            throw rtl::EInvalidPointer("Invalid pointer operation");
        // Rejected before the list is cleared, so a wrong kind leaves the caller's entries alone.
        if (Kind != NSR_INCOME_NONE && Kind != NSR_INCOME_HAS && Kind != NSR_INCOME_ZERO_TAX)
            throw rtl::EConvertError(rtl::Format("收入查询方式[%d]不正确。", {Kind}));
        rtl::IPtr<ITaxNsrManager> taxpayers = ItemsTaxNsrManager();
        if (NewList)
            Nsrs->Clear();
        THostDatabase* db = CurrentHostDatabase();
        // Without a database nobody has income, so NSR_INCOME_NONE then lists the registered
        // taxpayers and the other kinds list none.
        const std::vector<TPersonIncome> persons =
            db ? PersonsWithIncome(*db, FItemCode, Period) : std::vector<TPersonIncome>();
        int32_t added = 0;
        const auto add = [&](INsrItem* nsr) {
            // Document type and number identify a person, so someone already in the caller's list
            // is neither added nor counted again.
            if (nsr && Nsrs->IndexOfZZ(nsr->GetZZLX(), nsr->GetZZHM()) < 0) {
                Nsrs->AddNsr(nsr);
                ++added;
            }
        };
        if (Kind == NSR_INCOME_NONE) {
            std::set<std::pair<std::string, std::string>> withIncome;
            for (const TPersonIncome& p : persons)
                withIncome.emplace(p.ZZLX, p.ZZHM);
            rtl::IPtr<INsrItems> all;
            taxpayers->GetAllNsrs(all);
            for (int32_t i = 0; all && i < all->GetCount(); ++i) {
                rtl::IPtr<INsrItem> nsr = all->GetNsr(i);
                if (nsr && !withIncome.count({nsr->GetZZLX(), nsr->GetZZHM()}))
                    add(nsr.get());
            }
            return added;
        }
        for (const TPersonIncome& p : persons) {
            // NSR_INCOME_HAS takes every person with income; the zero-tax kind drops those whose
            // tax is not 0.
            if (Kind == NSR_INCOME_ZERO_TAX && p.Tax != rtl::Currency())
                continue;
            rtl::IPtr<INsrItem> nsr;
            taxpayers->FindNsr(p.ZZLX, p.ZZHM, nsr);
            // A person for whom no taxpayer was obtained arrives as null and is passed over by
            // add.
            add(nsr.get());
        }
        return added;
    });
}

void TReportManagerList::GetManager(int32_t Index, rtl::IPtr<ITaxItemManager>& Manager) {
    Manager = Index >= 0 && Index < GetCount() ? FManagers[static_cast<size_t>(Index)] : nullptr;
}

// The managers are made once per service, so the lists it hands out share them along with their
// error objects.
TReportManagerService::TReportManagerService()
    : FWages(rtl::MakeIntf<TTaxItemManager>(ItemCodeZCGZXJ)), FBonus(rtl::MakeIntf<TTaxItemManager>(ItemCodeQNYCXJJ)),
      FLabour(rtl::MakeIntf<TTaxItemManager>(ItemCodeLWBC)) {}

void TReportManagerService::GetReportManagerList(rtl::IPtr<IReportManagerList>& List) {
    List = rtl::MakeIntf<TReportManagerList>(std::vector<rtl::IPtr<ITaxItemManager>>{FWages, FBonus, FLabour});
}

namespace {
const ServiceClassRegistrar reportManagerClass(IReportManagerService::IID, [] {
    // Each call builds a new service with three managers of its own. The cast picks the interface
    // through which the object is converted to IInterface.
    return rtl::IPtr<rtl::IInterface>(static_cast<IReportManagerService*>(new TReportManagerService));
});
} // namespace

} // namespace host
