#include "host/HostGuard.h"

#include "host/ErrorInfo.h"
#include "host/HostDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(HostGuard, AnswersWithWorkOrReportsWhatItRaisedAndAnswersMinusOne) {
    const struct {
        const char* Place;
        std::function<int32_t()> Work;
        int32_t Answer;
        int32_t Level;
        const char* Text;
    } cases[] = {
        {"TMgr.Save", [] { return 3; }, 3, 0, ""},
        {"TMgr.Save", []() -> int32_t { throw host::EHostDatabaseError("database is locked"); }, -1,
         host::ERROR_LEVEL_DATABASE, "database is locked"},
        {"TMgr.Save", []() -> int32_t { throw rtl::EConvertError("所得月份不正确。"); }, -1,
         host::ERROR_LEVEL_EXCEPTION, "[TMgr.Save]所得月份不正确。"},
        {"", []() -> int32_t { throw rtl::Exception("没有要校验的纳税人。"); }, -1, host::ERROR_LEVEL_EXCEPTION,
         "没有要校验的纳税人。"},
    };
    for (const auto& c : cases) {
        auto errors = rtl::MakeIntf<host::TErrorInfo>();
        errors->AddText("from the operation before");
        EXPECT_EQ(host::Guarded(c.Place, *errors, c.Work), c.Answer) << c.Text;
        EXPECT_EQ(errors->GetLevel(), c.Level) << c.Text;
        EXPECT_EQ(errors->GetAllText(), c.Text);
    }
}

TEST(HostGuard, ExceptionsOutsideTheClassLibrarysFamilyPass) {
    auto errors = rtl::MakeIntf<host::TErrorInfo>();
    EXPECT_THROW(host::Guarded("TMgr.Save", *errors, []() -> int32_t { throw std::bad_alloc(); }), std::bad_alloc);
}

} // namespace
