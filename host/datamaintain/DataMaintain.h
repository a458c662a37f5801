#pragma once
// The stand-in host's data maintenance: past years' income items of the open withholding agent are packed into
// a ZIP backup in the backup folder and removed from host.db, and backups are brought back.
//
// A backup holds "manifest.json" (agent, tax number, years and row counts) and one "TaxItems/<year>.json" per
// year. It is written under a temporary name, read back and compared with the database before it is renamed
// into place, and only then are the rows removed, in one transaction. A restore runs in one transaction too;
// rows of a year that holds data again are merged: a row whose key (income item, period, document) is already
// there is left out, and the outcome says how many.

#include "host/ErrorInfo.h"
#include "host/ServiceObject.h"
#include "platform/hostapi/DataMaintain.h"

namespace host {

class TDataClearAndRestore : public TServiceObject, public IDataClearAndRestore {
public:
    TDataClearAndRestore();

    void GetYears(rtl::IPtr<IStringList>& Years) override;
    bool IsMonthEmpty(const std::string& Month) override;
    std::string GetBackupDir() override;
    void SetBackupDir(const std::string& Dir) override;
    int32_t ClearAndBackup(IStringList* Years, rtl::IInterface* Reserved, IProgressView* Progress) override;
    int32_t Restore(const std::string& FileName, rtl::IInterface* Reserved, IProgressView* Progress) override;
    void GetErrorInfo(rtl::IPtr<IErrorInfo>& ErrorInfo) override { ErrorInfo = FErrorInfo; }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<IDataClearAndRestore>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    // Puts the outcome into a report file of the installation's temporary folder, named at level 2.
    void Report(const std::string& Text);

    rtl::IPtr<TErrorInfo> FErrorInfo;
};

class TDataMaintainManager : public TServiceObject, public IDataMaintainManager {
public:
    void Prepare(rtl::IInterface* Reserved, int32_t Flags) override;
    void GetDataClearAndRestore(rtl::IPtr<IDataClearAndRestore>& Service) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<IDataMaintainManager>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    rtl::IPtr<IDataClearAndRestore> FClearAndRestore;
};

} // namespace host
