#include "host/excel/FileAccess.h"

#include "host/excel/OfficeConverter.h"
#include "host/excel/XlsxWriter.h"
#include "platform/rtl/FileShare.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::excel {

namespace {

class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() {
        if (FFd >= 0)
            close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

std::string MissingText(const std::string& path) {
    return "文件不存在：" + path;
}
std::string InUseText(const std::string& path) {
    return "文件正在被使用，请先关闭该文件：" + path;
}
std::string UnreadableText(const std::string& path) {
    return "没有读取文件的权限：" + path;
}

} // namespace

TFileKind ProbeFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return errno == EACCES ? TFileKind::Unreadable : TFileKind::Missing;
    if (S_ISDIR(st.st_mode))
        return TFileKind::Other;
    TFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return TFileKind::Unreadable;
    if (!rtl::detail::JoinFileShare(fd.Get(), rtl::detail::shareRead))
        return TFileKind::InUse;
    unsigned char head[8] = {};
    const ssize_t n = read(fd.Get(), head, sizeof head);
    if (n >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4)
        return TFileKind::Xlsx;
    static const unsigned char ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (n == 8 && std::equal(head, head + 8, ole))
        return TFileKind::Xls;
    return TFileKind::Other;
}

std::string NotWorkbookText(const std::string& path) {
    return "文件不是有效的Excel工作簿：" + path;
}
std::string UnsupportedText(const std::string& path) {
    return "不支持的文件类型：" + path;
}

std::string ProblemText(TFileKind kind, const std::string& path) {
    switch (kind) {
    case TFileKind::Missing:
        return MissingText(path);
    case TFileKind::Unreadable:
        return UnreadableText(path);
    case TFileKind::InUse:
        return InUseText(path);
    default:
        return {};
    }
}

void SaveWorkbook(const TWorkbookData& book, const std::string& path) {
    const std::string ext = rtl::LowerCase(rtl::ExtractFileExt(path));
    if (ext != ".xlsx" && ext != ".xls")
        throw rtl::Exception(UnsupportedText(path));
    if (rtl::detail::FileWriteDenied(rtl::ToNativePath(path)))
        throw rtl::Exception(InUseText(path));
    std::string office;
    if (ext == ".xls") {
        office = OfficeProgram();
        if (office.empty())
            throw rtl::Exception("未安装LibreOffice，无法保存为.xls文件：" + path);
    }
    // The whole workbook is converted once per save, whatever the number of rows.
    TTempFolder temp;
    std::filesystem::path written = temp.Path() / "workbook.xlsx";
    WriteXlsx(book, written.string());
    if (ext == ".xls") {
        try {
            written = ConvertWithOffice(office, written, "xls", "MS Excel 97", temp);
        } catch (const rtl::Exception& e) {
            throw rtl::Exception("保存为.xls文件失败：" + path + "（" + e.Message() + "）");
        }
    }
    try {
        rtl::AtomicWriteFile(path, rtl::ReadFileBytes(written.string()));
    } catch (const rtl::EFileStreamError& e) {
        throw rtl::Exception("保存文件失败：" + path + "（" + e.Message() + "）");
    }
}

} // namespace host::excel
