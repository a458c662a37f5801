#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "tests/frame/FrameTesting.h"

#include <stdexcept>

namespace {

using namespace zovtest;

using Guard = HostedUnits;

TEST_F(Guard, AFailingBodyIsLoggedCollectedAndAnswersTheFailure) {
    rtl::IPtr<host::IErrorInfo> errors;
    zov::NewErrorInfo(errors);
    const int32_t result =
        zov::Guarded("TMgr.Save", errors.get(), []() -> int32_t { throw rtl::EConvertError("日期格式错误"); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(errors->GetLevel(), host::ERROR_LEVEL_EXCEPTION);
    EXPECT_EQ(errors->GetText(), "[TMgr.Save]日期格式错误");
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Kind, host::TLogKind::Enter);
    EXPECT_EQ(lines[0].Msg, "TMgr.Save");
    EXPECT_EQ(lines[1].Msg, "[TMgr.Save]日期格式错误");
    EXPECT_EQ(lines[2].Kind, host::TLogKind::Leave);
}

TEST_F(Guard, ASucceedingBodyAnswersItsOwnResultAndCollectsNothing) {
    rtl::IPtr<host::IErrorInfo> errors;
    zov::NewErrorInfo(errors);
    EXPECT_EQ(zov::Guarded("TMgr.Init", errors.get(), [] { return 0; }), 0);
    EXPECT_EQ(zov::Guarded("TMgr.Find", errors.get(), [] { return 7; }), 7);
    EXPECT_TRUE(zov::Guarded(
        "TMgr.Check", errors.get(), [] { return true; }, false));
    EXPECT_EQ(errors->GetText(), "");
    EXPECT_EQ(LogLines().size(), 6u); // an enter and a leave each
}

TEST_F(Guard, TheFailureAnswerIsTheCallersChoice) {
    EXPECT_FALSE(zov::Guarded(
        "TMgr.Verify", nullptr, []() -> bool { throw rtl::Exception("x"); }, false));
    EXPECT_EQ(zov::Guarded(
                  "TMgr.Final", nullptr, []() -> int32_t { throw rtl::Exception("x"); }, 0),
              0);
    // Without a collector the failure is logged all the same.
    zov::Guarded("TMgr.Create", nullptr, [] { throw rtl::Exception("没有收入项目管理器。"); });
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7].Msg, "[TMgr.Create]没有收入项目管理器。");
}

TEST_F(Guard, ExceptionsOutsideTheClassLibrarysFamilyPass) {
    rtl::IPtr<host::IErrorInfo> errors;
    zov::NewErrorInfo(errors);
    EXPECT_THROW(zov::Guarded("TMgr.Save", errors.get(), []() -> int32_t { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(errors->GetText(), "");
}

TEST(ScopeExit, RunsOnEveryWayOutUnlessReleased) {
    int runs = 0;
    {
        zov::TScopeExit end([&] { ++runs; });
    }
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(
        {
            zov::TScopeExit end([&] { ++runs; });
            throw rtl::Exception("x");
        },
        rtl::Exception);
    EXPECT_EQ(runs, 2);
    {
        zov::TScopeExit end([&] { ++runs; });
        end.Release();
    }
    EXPECT_EQ(runs, 2);
}

} // namespace
