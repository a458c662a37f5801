#pragma once
// The stand-in host's taxpayer manager over the taxpayer table of the host database.

#include "host/ErrorInfo.h"
#include "host/HostDatabase.h"
#include "host/ServiceObject.h"
#include "host/taxpayers/NsrFields.h"
#include "host/taxpayers/NsrItems.h"

#include <memory>

namespace host {

class TTaxNsrManager : public TServiceObject, public ITaxNsrManager {
public:
    // Works on db, or with none on the running installation's database at each call; without a database every
    // operation fails with its reason.
    explicit TTaxNsrManager(THostDatabase* db = nullptr);

    void NewNsr(rtl::IPtr<INsrItem>& nsr) override;
    void NewNsrList(rtl::IPtr<INsrItems>& list) override;
    void NewQueryCondition(rtl::IPtr<IQueryCondition>& condition) override;
    void GetNsrList(rtl::IPtr<INsrItems>& list) override;
    void GetAllNsrs(rtl::IPtr<INsrItems>& list) override;
    void FindNsr(const std::string& zzlx, const std::string& zzhm, rtl::IPtr<INsrItem>& nsr) override;
    std::string GetFieldText(INsrItem* nsr, const std::string& fieldCode) override;
    void SetFieldText(INsrItem* nsr, const std::string& fieldCode, const std::string& text) override;
    int32_t CheckNsr(INsrItem* nsr, std::string& errorText, const std::string& options) override;
    int32_t SaveNsrs(INsrItems* list, const std::string& options, IProgressView* progress, int32_t mode) override;
    int32_t QueryNsrs(INsrItems* list, IQueryCondition* condition, IProgressView* progress) override;
    int32_t ReverseQuery(INsrItems* source, INsrItems* result, IProgressView* progress) override;
    int32_t FindByIdList(const std::string& lines, INsrItems* list, int32_t mode) override;
    int32_t FindZZHM15(rtl::IPtr<INsrItems>& list, bool upgradableOnly, IProgressView* progress) override;
    int32_t ChangeZZHM(INsrItem* nsr, const std::string& zzlx, const std::string& zzhm) override;
    void GetErrorInfo(rtl::IPtr<IErrorInfo>& errorInfo) override { errorInfo = FErrorInfo; }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ITaxNsrManager>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    enum class TSaveType { Insert, Update, Delete, Unknown };

    TSaveType SaveTypeOf(const std::string& options);
    THostDatabase& Db();
    TNsrServices& Services();
    // The registered taxpayers, read from the database on first use.
    TNsrItems& Register();
    rtl::IPtr<INsrItem> RegisteredById(int64_t nsrId);
    rtl::IPtr<INsrItem> RegisteredByZZ(const std::string& zzlx, const std::string& zzhm);
    // Every reason why nsr cannot be saved as saveType against the register.
    std::vector<std::string> SaveErrors(INsrItem& nsr, TSaveType saveType);
    void WriteList(const std::vector<rtl::IPtr<INsrItem>>& items, TSaveType saveType, IProgressView* progress);
    void RestoreRegistered(const std::vector<rtl::IPtr<INsrItem>>& items);
    void TakeSaved(const std::vector<rtl::IPtr<INsrItem>>& items, TSaveType saveType);
    // Runs an operation under the host's guard (host/HostGuard.h), its exceptions reported without a place.
    template <class F>
    int32_t Run(F&& work);

    THostDatabase* FDb;
    THostDatabase* FRegisterDb = nullptr;
    std::unique_ptr<TNsrServices> FServices;
    rtl::IPtr<TNsrItems> FRegister;
    rtl::IPtr<TErrorInfo> FErrorInfo;
};

} // namespace host
