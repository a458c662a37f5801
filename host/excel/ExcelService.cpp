#include "host/excel/ExcelService.h"

#include "host/ServiceClasses.h"
#include "host/excel/FileAccess.h"
#include "host/excel/FileCells.h"
#include "host/excel/OfficeConverter.h"
#include "host/excel/WorkbookReaders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <mutex>
#include <sys/stat.h>
#include <system_error>

namespace host {

namespace {

excel::TWorkbookPtr EmptyWorkbook() {
    auto book = std::make_shared<excel::TWorkbookData>();
    book->AddSheet("Sheet1");
    return book;
}

const ServiceClassRegistrar ExcelServiceClass(IExcelService::IID, [] {
    return rtl::IPtr<rtl::IInterface>(rtl::MakeIntf<TExcelService>().get());
});
const ServiceClassRegistrar TextServiceClass(ITextService::IID, [] {
    return rtl::IPtr<rtl::IInterface>(rtl::MakeIntf<TTextService>().get());
});

TExcelService::TFileStamp StampOf(const std::string& path) {
    TExcelService::TFileStamp stamp;
    stamp.Path = path;
    std::error_code error;
    stamp.Written = std::filesystem::last_write_time(path, error);
    struct stat info {};
    if (!error && stat(path.c_str(), &info) == 0) {
        stamp.Size = info.st_size;
        stamp.Device = info.st_dev;
        stamp.Inode = info.st_ino;
        stamp.Changed = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    }
    return stamp;
}

struct TKeptWorkbook {
    std::mutex Lock;
    TExcelService::TFileStamp Stamp;
    excel::TWorkbookPtr Book;
};

TKeptWorkbook& Kept() {
    static TKeptWorkbook kept;
    return kept;
}

void Keep(const TExcelService::TFileStamp& stamp, excel::TWorkbookPtr book) {
    TKeptWorkbook& kept = Kept();
    std::lock_guard guard(kept.Lock);
    kept.Stamp = stamp;
    kept.Book = std::move(book);
}

// The kept workbook when it was read from the file as it is now; whatever is kept goes either way.
excel::TWorkbookPtr TakeKept(const TExcelService::TFileStamp& now) {
    TKeptWorkbook& kept = Kept();
    std::lock_guard guard(kept.Lock);
    excel::TWorkbookPtr book = std::move(kept.Book);
    kept.Book = nullptr;
    if (!book || kept.Stamp.Size < 0 || !(kept.Stamp == now))
        return nullptr;
    return book;
}

} // namespace

TExcelService::TExcelService() : FBook(EmptyWorkbook()) {}

bool TExcelService::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IExcelService>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

void TExcelService::Reset() {
    // Kept only when nothing else (a sheet or cells object of a caller) can still write to it.
    if (!FFileName.empty() && !FBook->Edited && FBook.use_count() == 1)
        Keep(FStamp, std::move(FBook));
    FBook = EmptyWorkbook();
    FStamp = {};
    FFileName.clear();
    FLastError.clear();
}

bool TExcelService::Fail(std::string reason) {
    FLastError = std::move(reason);
    return false;
}

bool TExcelService::OpenFile(const std::string& fileName) {
    Reset();
    const std::string path = rtl::ToNativePath(fileName);
    const std::string ext = rtl::LowerCase(rtl::ExtractFileExt(path));
    const excel::TFileKind kind = excel::ProbeFile(path);
    if (std::string problem = excel::ProblemText(kind, fileName); !problem.empty())
        return Fail(std::move(problem));
    if (ext != ".xls" && ext != ".xlsx" && ext != ".xlsm")
        return Fail(excel::UnsupportedText(fileName));
    const TFileStamp stamp = StampOf(path);
    if (excel::TWorkbookPtr kept = TakeKept(stamp)) {
        FBook = std::move(kept);
        FStamp = stamp;
        FFileName = fileName;
        return true;
    }
    // The content decides: a workbook saved under the other extension still opens.
    if (kind == excel::TFileKind::Xls && excel::OfficeProgram().empty())
        return Fail("未安装LibreOffice，无法读取.xls文件：" + fileName);
    auto book = std::make_shared<excel::TWorkbookData>();
    try {
        if (kind == excel::TFileKind::Xlsx)
            excel::ReadXlsx(path, *book);
        else if (kind == excel::TFileKind::Xls)
            excel::ReadXls(path, *book);
        else
            return Fail(excel::NotWorkbookText(fileName));
    } catch (const excel::EOfficeTimeout& e) {
        return Fail(e.Message() + "：" + fileName);
    } catch (const rtl::Exception&) {
        return Fail(excel::NotWorkbookText(fileName));
    }
    if (book->Sheets.empty())
        book->AddSheet("Sheet1");
    if (book->ActiveSheet < 0 || size_t(book->ActiveSheet) >= book->Sheets.size())
        book->ActiveSheet = 0;
    FBook = std::move(book);
    FStamp = stamp;
    FFileName = fileName;
    return true;
}

rtl::IPtr<IExcelSheet> TExcelService::GetActiveSheet() {
    return rtl::MakeIntf<excel::TExcelSheet>(FBook, size_t(FBook->ActiveSheet));
}

bool TExcelService::SaveToFile(const std::string& fileName) {
    const std::string target = fileName.empty() ? FFileName : fileName;
    if (target.empty())
        return Fail("没有指定要保存的文件名。");
    try {
        excel::SaveWorkbook(*FBook, rtl::ToNativePath(target));
    } catch (const rtl::Exception& e) {
        return Fail(e.Message());
    }
    FLastError.clear();
    return true;
}

TTextService::TTextService() : FBook(EmptyWorkbook()) {}

bool TTextService::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<ITextService>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

void TTextService::Reset() {
    FBook = EmptyWorkbook();
    FLastError.clear();
}

bool TTextService::LoadFromFile(const std::string& fileName) {
    Reset();
    const std::string path = rtl::ToNativePath(fileName);
    FLastError = excel::ProblemText(excel::ProbeFile(path), fileName);
    if (!FLastError.empty())
        return false;
    std::string bytes;
    try {
        bytes = rtl::ReadFileBytes(path);
    } catch (const rtl::Exception&) {
        FLastError = excel::ProblemText(excel::TFileKind::Unreadable, fileName);
        return false;
    }
    // Outside UTF-16 (which starts with its mark) a NUL byte never occurs in a text file: this is a workbook or
    // some other binary file.
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!utf16 && bytes.find('\0') != std::string::npos) {
        FLastError = "文件不是文本文件：" + fileName;
        return false;
    }
    auto book = std::make_shared<excel::TWorkbookData>();
    try {
        excel::ReadDelimitedText(bytes, *book);
    } catch (const rtl::ERangeError&) {
        // A field beyond the sheet's last column or row: the file is no table a sheet can hold.
        FLastError = "文件超出工作表的范围（最多16384列、1048576行）：" + fileName;
        return false;
    }
    FBook = std::move(book);
    return true;
}

rtl::IPtr<IFileCells> TTextService::GetCells() {
    return rtl::MakeIntf<excel::TFileCells>(FBook, 0);
}

rtl::IPtr<IExcelService> SharedExcelService() {
    static const rtl::IPtr<IExcelService> shared = rtl::MakeIntf<TExcelService>();
    return shared;
}

rtl::IPtr<ITextService> SharedTextService() {
    static const rtl::IPtr<ITextService> shared = rtl::MakeIntf<TTextService>();
    return shared;
}

} // namespace host
