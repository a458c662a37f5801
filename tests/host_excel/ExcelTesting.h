#pragma once
// Shared pieces of the spreadsheet service tests: the sample files, whole-sheet reads, a file held by another
// open, and a fresh folder per test.

#include "host/excel/ExcelService.h"
#include "host/excel/OfficeConverter.h"
#include "platform/rtl/FileShare.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace exceltest {

using TGrid = std::vector<std::vector<std::string>>;

// .xls files open and save through LibreOffice; where it is missing their cases are left out, and say so.
inline bool OfficeMissing() {
    return host::excel::OfficeProgram().empty();
}
inline bool SkipsXls(const std::string& name) {
    if (!name.ends_with(".xls") || !OfficeMissing())
        return false;
    std::printf("LibreOffice (soffice) is not installed: %s is left out\n", name.c_str());
    return true;
}

inline std::string Sample(const std::string& name) {
    return std::string(ZOV_SOURCE_DIR) + "/tests/data/excel/" + name;
}

// Every cell's text up to the given size, past the end included.
inline TGrid ReadGrid(host::IFileCells& cells, int rows, int cols) {
    TGrid grid(static_cast<size_t>(rows), std::vector<std::string>(static_cast<size_t>(cols)));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid[size_t(r)][size_t(c)] = cells.GetCell(c, r)->GetText();
    return grid;
}

inline TGrid ReadAll(host::IFileCells& cells) {
    return ReadGrid(cells, cells.RowCount(), cells.ColCount());
}

// Holds the file open the way a program that is editing it does: nobody else may read or write it.
class TFileHolder {
public:
    explicit TFileHolder(const std::string& path) : FFd(open(path.c_str(), O_RDWR)) {
        FHeld =
            FFd >= 0 && rtl::detail::JoinFileShare(FFd, rtl::detail::shareRead | rtl::detail::shareWrite |
                                                            rtl::detail::shareDenyRead | rtl::detail::shareDenyWrite);
    }
    ~TFileHolder() {
        if (FFd >= 0)
            close(FFd);
    }
    TFileHolder(const TFileHolder&) = delete;
    TFileHolder& operator=(const TFileHolder&) = delete;
    bool Held() const { return FHeld; }

private:
    int FFd;
    bool FHeld = false;
};

} // namespace exceltest
