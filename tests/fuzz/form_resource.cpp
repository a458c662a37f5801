// Form resources: any text reads into a form or raises rtl::Exception ("Error reading ...", a class not found).
#include "platform/vcl/Forms.h"
#include "platform/vcl/Resources.h"

#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vcl::TForm form(nullptr);
    try {
        vcl::ReadComponentText(form, text, [](const std::string&) { return std::vector<uint8_t>{0x42, 0x4D}; });
    } catch (const rtl::Exception&) {
    }
    return 0;
}
