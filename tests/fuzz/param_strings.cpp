// Parameter strings of the host's calls and the balloon program's command texts: any text, any key.
#include "frame/f_ParamStr.h"
#include "ui/f_BalloonCmdSponsor.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // key, value and the parameter text, split at the first two NUL bytes
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t a = input.find('\0');
    const size_t b = a == std::string::npos ? a : input.find('\0', a + 1);
    const std::string key = input.substr(0, a);
    const std::string value = a == std::string::npos ? "" : input.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    const std::string params = b == std::string::npos ? "" : input.substr(b + 1);

    (void)zov::GetParamStrValue(params, key);
    (void)zov::GetParamPairValue(params, key);
    (void)zov::DecodeParamStrValue(params);
    (void)zov::MatchFilterText(params, "*" + key + "*");
    (void)zov::GetCmdParamValue(params, key);
    std::vector<std::string> pieces;
    zov::SplitAt(params, pieces, ';');
    (void)zov::GetSepField(params, int(value.size() % 8), ';');
    (void)zov::DecodeParamValue(zov::EncodeParamValue(value));
    (void)zov::SetCmdParamValue(params, key, value);
    return 0;
}
