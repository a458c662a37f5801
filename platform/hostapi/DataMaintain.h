#pragma once
// The host's data maintenance: the clean-up of past years' withholding data into a backup file, and its restore.

#include "platform/hostapi/ErrorInfo.h"
#include "platform/hostapi/ListService.h"
#include "platform/hostapi/ProgressView.h"
#include "platform/rtl/Interfaces.h"

#include <cstdint>
#include <string>

namespace host {

// Every operation that answers a number answers 0 when done; its outcome text, success or failure, is in
// GetErrorInfo either way (level ERROR_LEVEL_REPORT_FILE: the path of a report file that the caller shows and
// deletes).
struct IDataClearAndRestore : virtual rtl::IInterface {
    RTL_IID("{3E0D5B27-8C41-4F6A-9D13-52B7A0C6E984}");
    // The years ("yyyy") before the current period's year that hold data, oldest first.
    virtual void GetYears(rtl::IPtr<IStringList>& Years) = 0;
    // Month "yyyymm": true when it holds no data.
    virtual bool IsMonthEmpty(const std::string& Month) = 0;
    // The folder that backups go to, with a trailing separator. A relative folder or file name is taken inside the
    // installation folder.
    virtual std::string GetBackupDir() = 0;
    virtual void SetBackupDir(const std::string& Dir) = 0;
    // Packs the years' data into one backup file in the backup folder and removes it from the database. Reserved
    // is nil; Progress may be nil.
    virtual int32_t ClearAndBackup(IStringList* Years, rtl::IInterface* Reserved, IProgressView* Progress) = 0;
    // Brings the data of a backup file back.
    virtual int32_t Restore(const std::string& FileName, rtl::IInterface* Reserved, IProgressView* Progress) = 0;
    virtual void GetErrorInfo(rtl::IPtr<IErrorInfo>& ErrorInfo) = 0;
};

struct IDataMaintainManager : virtual rtl::IInterface {
    RTL_IID("{D48C9EC7-3E2F-4710-AC92-4D37788DC830}");
    // Called before anything else is asked; Reserved is nil and Flags 0.
    virtual void Prepare(rtl::IInterface* Reserved, int32_t Flags) = 0;
    virtual void GetDataClearAndRestore(rtl::IPtr<IDataClearAndRestore>& Service) = 0;
};

} // namespace host
