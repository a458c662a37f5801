// The column-setting dialog's check of a calculation formula, on any text: a verdict and, on refusal, a message.
#include "income_import/f_GZCalcExpr.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string formula(reinterpret_cast<const char*>(data), size);
    std::string msg;
    zov::TGZCalcExprProc checker;
    if (!checker.Check(formula, msg) && msg.empty())
        std::abort();
    return 0;
}
