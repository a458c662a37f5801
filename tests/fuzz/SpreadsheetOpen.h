#pragma once
// Opens a file through the host's spreadsheet service as the import does and reads what it shows.

#include "host/excel/ExcelService.h"

#include <cstdlib>
#include <string>

namespace zovfuzz {

inline void OpenAndRead(const std::string& path) {
    auto service = rtl::MakeIntf<host::TExcelService>();
    if (!service->OpenFile(path)) {
        if (service->GetLastError().empty())
            std::abort();
        return;
    }
    auto cells = service->GetActiveSheet()->GetCells();
    for (int r = 0; r < cells->RowCount() && r < 64; ++r)
        for (int c = 0; c < cells->ColCount() && c < 64; ++c)
            (void)cells->GetCellText(c, r);
    service->Reset();
}

} // namespace zovfuzz
