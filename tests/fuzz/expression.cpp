// The evaluator behind calculated import fields, on any text: it answers with a message and a result and never
// raises; a refusal always says why.
#include "income_import/f_Expression.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string msg, result;
    if (!zov::ExecExpression(text, msg, result) && (msg.empty() || result != "0"))
        std::abort();
    return 0;
}
