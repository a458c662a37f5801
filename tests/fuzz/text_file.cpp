// Users' text files: the decoder gives well-formed UTF-8 for any bytes, and the host's text service loads any file
// or answers false with a reason.
#include "host/excel/ExcelService.h"
#include "platform/rtl/Encoding.h"
#include "tests/fuzz/FuzzFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!rtl::IsValidUtf8(rtl::DecodeTextFile(bytes)))
        std::abort();
    const std::string path = zovfuzz::WriteInput("input.txt", data, size);
    auto service = rtl::MakeIntf<host::TTextService>();
    if (service->LoadFromFile(path)) {
        auto cells = service->GetCells();
        for (int r = 0; r < cells->RowCount() && r < 64; ++r)
            for (int c = 0; c < cells->ColCount() && c < 64; ++c)
                (void)cells->GetCellText(c, r);
    } else if (service->GetLastError().empty()) {
        std::abort();
    }
    return 0;
}
