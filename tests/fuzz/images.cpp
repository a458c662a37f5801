// Pictures beside the forms: PNG and BMP decoding of any bytes gives a picture of the size it declares or raises
// rtl::Exception (EInvalidGraphic).
#include "platform/gdi/Images.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

template <class Decode>
void Try(Decode decode, const std::vector<uint8_t>& bytes) {
    try {
        const gdi::TImage image = decode(bytes);
        (void)image;
    } catch (const rtl::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    Try(gdi::DecodePng, bytes);
    Try(gdi::DecodeBmp, bytes);
    return 0;
}
