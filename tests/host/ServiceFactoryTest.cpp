#include "host/Debugger.h"
#include "host/ServiceClasses.h"
#include "host/ServiceLibrary.h"
#include "host/ServiceObject.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/win/WindowClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

// A service of the tests' own, so that the factory's rules are tested apart from any real service.
struct ITestService : virtual rtl::IInterface {
    RTL_IID("{5D0C6B7A-8E9F-4A1B-9C2D-3E4F5A6B7C8D}");
};

class TTestService : public host::TServiceObject, public ITestService {
protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ITestService>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }
};

constexpr rtl::TGUID TestClassId = rtl::GUID("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
host::ServiceClassRegistrar TestClass(TestClassId, [] { return rtl::IPtr<rtl::IInterface>(new TTestService); });

class ServiceFactory : public ::testing::Test {
protected:
    void SetUp() override {
        host::StartServiceLibrary();
        Factory = host::RunningServiceFactory();
    }
    void TearDown() override {
        Factory = nullptr;
        host::StopServiceLibrary();
    }
    rtl::IPtr<host::TServiceFactory> Factory;
};

TEST_F(ServiceFactory, CreatesFromTheGUIDTextWithoutRegistering) {
    const struct {
        const char* Text;
        bool Made;
    } cases[] = {
        {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", true},
        {"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}", true},
        {"{00000000-0000-0000-0000-00000000ABCD}", false},
        {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        rtl::IPtr<rtl::IInterface> made;
        EXPECT_EQ(Factory->CreateInstance(c.Text, TestClassId, made), c.Made);
        EXPECT_EQ(bool(made), c.Made);
    }
    rtl::IPtr<rtl::IInterface> registered;
    Factory->GetInstance(TestClassId, registered);
    EXPECT_FALSE(registered);
}

TEST_F(ServiceFactory, ARegisteredInstanceIsAnsweredUntilTheHostFreesIt) {
    rtl::IPtr<rtl::IInterface> a(new TTestService), b(new TTestService), got;
    Factory->RegisterInstance(TestClassId, a.get());
    Factory->GetInstance(TestClassId, got);
    EXPECT_EQ(got, a);
    Factory->RegisterInstance(TestClassId, b.get());
    Factory->GetInstance(TestClassId, got);
    EXPECT_EQ(got, b);
    Factory->FreeInstance(TestClassId);
    Factory->GetInstance(TestClassId, got);
    EXPECT_FALSE(got);
}

TEST_F(ServiceFactory, ClearOnFreeEmptiesOnlyTheVariablesHoldingTheFreedService) {
    rtl::IInterface* held = nullptr;
    rtl::IInterface* other = nullptr;
    rtl::IInterface* withdrawn = nullptr;
    {
        rtl::IPtr<rtl::IInterface> service(new TTestService), another(new TTestService);
        Factory->RegisterInstance(TestClassId, service.get());
        held = withdrawn = service.get();
        other = another.get();
        for (rtl::IInterface** v : {&held, &other, &withdrawn, &held})
            Factory->AddClearOnFree(v);
        EXPECT_TRUE(Factory->IsClearOnFree(&held));
        EXPECT_EQ(Factory->ClearOnFreeCount(), 3u);
        Factory->RemoveClearOnFree(&withdrawn);
        EXPECT_FALSE(Factory->IsClearOnFree(&withdrawn));
        Factory->FreeInstance(TestClassId);
        EXPECT_NE(held, nullptr) << "a caller still holds it";
        Factory->RemoveClearOnFree(&other);
    }
    EXPECT_EQ(held, nullptr);
    EXPECT_NE(withdrawn, nullptr) << "a withdrawn variable is left alone";
    EXPECT_TRUE(Factory->IsClearOnFree(&held)) << "it stays registered for the next service";
}

TEST_F(ServiceFactory, StoppingFreesTheServicesAndWithdrawsTheWindowClass) {
    rtl::IInterface* held = nullptr;
    {
        rtl::IPtr<rtl::IInterface> service(new TTestService);
        Factory->RegisterInstance(TestClassId, service.get());
        held = service.get();
        Factory->AddClearOnFree(&held);
    }
    win::WNDCLASS wc;
    ASSERT_TRUE(win::GetClassInfo(nullptr, host::SERVICE_FACTORY_CLASS_NAME, wc));
    auto entries = reinterpret_cast<const host::TServiceFactoryEntries*>(wc.lpfnWndProc);
    rtl::IPtr<host::IServiceFactory> found;
    entries->GetFactory(found);
    EXPECT_EQ(static_cast<rtl::IInterface*>(found.get()), static_cast<rtl::IInterface*>(Factory.get()));
    found = nullptr;

    host::StopServiceLibrary();
    EXPECT_EQ(held, nullptr);
    EXPECT_FALSE(win::GetClassInfo(nullptr, host::SERVICE_FACTORY_CLASS_NAME, wc));
    entries->GetFactory(found);
    EXPECT_FALSE(found);
}

TEST_F(ServiceFactory, NamedFunctionsAndTheListService) {
    static int routine;
    Factory->RegisterFunction("NewThing", &routine);
    EXPECT_EQ(Factory->GetFunction("NewThing"), &routine);
    EXPECT_EQ(Factory->GetFunction("newthing"), nullptr);

    rtl::IPtr<host::IListService> lists;
    Factory->GetListService(lists);
    rtl::IPtr<host::INamedPointerList> list;
    lists->NewNamedPointerList(389, list);
    int a = 0, b = 0;
    EXPECT_EQ(list->Add("甲", &a), 0);
    EXPECT_EQ(list->Add("乙", &b), 1);
    EXPECT_EQ(list->Add("甲", &b), 0) << "the first entry of a name stays";
    EXPECT_EQ(list->IndexOf("乙"), 1);
    EXPECT_EQ(list->IndexOf("丙"), -1);
    EXPECT_EQ(list->Items(0), &a);
    EXPECT_EQ(list->Names(1), "乙");
    EXPECT_THROW(list->Items(2), rtl::EListError);
    EXPECT_THROW(list->Items(-1), rtl::EListError);
}

TEST(Debugger, KeepsLinesInMemoryAndAppendsThemToItsFile) {
    auto file = std::filesystem::temp_directory_path() / ("zov_debugger_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    host::StartServiceLibrary(file);
    rtl::IPtr<host::IDebugger> debugger;
    host::RunningServiceFactory()->GetDebugger(debugger);
    EXPECT_TRUE(debugger->GetEnabled());
    debugger->Enter("Op", "");
    debugger->WriteLogW("[Op]失败", "", 0);
    debugger->WriteLog(nullptr, nullptr, 2);
    host::RunningServiceFactory()->Debugger().SetEnabled(false);
    EXPECT_FALSE(debugger->GetEnabled());
    EXPECT_EQ(host::RunningServiceFactory()->Debugger().Lines().size(), 3u);
    debugger = nullptr;
    host::StopServiceLibrary();

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "ENTER\t0\tOp\t\nLOGW\t0\t[Op]失败\t\nLOG\t2\t\t\n");
    std::filesystem::remove(file);
}

// A log file that takes no more lines: every line is still kept, and the failure is told once, not per line.
TEST(Debugger, AFileThatTakesNoMoreLinesIsReportedOnce) {
    const std::string missing =
        (std::filesystem::temp_directory_path() / ("zov_no_folder_" + std::to_string(::getpid())) / "host.log")
            .string();
    struct Case {
        std::string file;
        const char* reason;
    } cases[] = {
        {"/dev/full", "No space left on device"},
        {missing, "No such file or directory"},
    };
    for (const Case& c : cases) {
        auto debugger = rtl::MakeIntf<host::TDebugger>(c.file);
        testing::internal::CaptureStderr();
        debugger->WriteLogW("第一行", "", 0);
        debugger->WriteLogW("第二行", "", 0);
        debugger->Enter("Op", "");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "调试日志写入失败：" + c.file + "（" + c.reason + "）\n") << c.file;
        EXPECT_EQ(debugger->Lines().size(), 3u) << c.file;
    }
}

} // namespace
