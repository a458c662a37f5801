#pragma once
// The stand-in host's spreadsheet service and text-file service. The factory makes a new service for every
// CreateInstance of the IExcelService or ITextService GUID; the global-access hub hands out the shared ones.
//
// A workbook that a service lets go unedited (Reset, or opening another file) is kept for the next service that opens
// the same file unchanged on disk, so that the import reads the file the title check has just read once; one such
// workbook is kept at a time.

#include "host/excel/SheetData.h"
#include "platform/hostapi/ExcelService.h"

#include <filesystem>

namespace host {

class TExcelService : public rtl::TInterfacedObject, public IExcelService {
public:
    // What tells one state of a file from another without reading it. A file saved under a temporary name and
    // renamed (as spreadsheet programs save) is a new inode even when its size and time agree with the old one's.
    struct TFileStamp {
        std::string Path;
        int64_t Size = -1;
        std::filesystem::file_time_type Written{};
        uint64_t Device = 0, Inode = 0;
        int64_t Changed = 0; // ns of the inode's last change
        bool operator==(const TFileStamp&) const = default;
    };

    TExcelService();

    void Reset() override;
    bool OpenFile(const std::string& fileName) override;
    std::string GetLastError() override { return FLastError; }
    rtl::IPtr<IExcelSheet> GetActiveSheet() override;
    std::string GetFileName() override { return FFileName; }
    bool SaveToFile(const std::string& fileName) override;
    bool SupportsET() override { return false; }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    bool Fail(std::string reason);

    excel::TWorkbookPtr FBook;
    TFileStamp FStamp; // of the file FBook was read from
    std::string FFileName;
    std::string FLastError;
};

class TTextService : public rtl::TInterfacedObject, public ITextService {
public:
    TTextService();

    void Reset() override;
    bool LoadFromFile(const std::string& fileName) override;
    rtl::IPtr<IFileCells> GetCells() override;
    std::string GetLastError() override { return FLastError; }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    excel::TWorkbookPtr FBook;
    std::string FLastError;
};

// The instances that the global-access hub hands out as GetExcelService and GetTextService.
rtl::IPtr<IExcelService> SharedExcelService();
rtl::IPtr<ITextService> SharedTextService();

} // namespace host
