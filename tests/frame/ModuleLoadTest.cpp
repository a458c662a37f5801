// The module as the host loads it: a shared object opened with dlopen into a process that runs the stand-in host.

#include "host/ServiceLibrary.h"
#include "platform/win/Window.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string ModulePath = std::string(ZOV_BINARY_DIR) + "/libzovToolsView.so";

using TGetServiceClass = void* (*)(const char*, std::string&);
using TServicesFinal = void (*)();
using TServicesInit = void (*)(const char*);
using TSetServiceFactory = void (*)(intptr_t);
using TSetAppHandle = void (*)(win::HWND);

class LoadedModule : public ::testing::Test {
protected:
    void Load() {
        FHandle = dlopen(ModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(FHandle, nullptr) << dlerror();
    }
    void Unload() {
        ASSERT_EQ(dlclose(std::exchange(FHandle, nullptr)), 0);
        ASSERT_EQ(dlopen(ModulePath.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed loaded";
    }
    template <class F>
    F Export(const char* name) {
        return reinterpret_cast<F>(dlsym(FHandle, name));
    }
    void TearDown() override {
        if (FHandle)
            dlclose(FHandle);
        host::StopServiceLibrary();
        win::SetApplicationHandle(nullptr);
    }

    void* FHandle = nullptr;
};

TEST_F(LoadedModule, TheServiceExportsAreFoundByName) {
    host::StartServiceLibrary();
    Load();
    for (const char* name : {"GetServiceClass_50F165E61988", "ServicesFinal_50F165E61988", "ServicesInit_50F165E61988",
                             "SetServiceFactory_50F165E61988", "SetAppHandle_50F165E61988"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(dlsym(FHandle, name), nullptr);
    }
    EXPECT_EQ(dlsym(FHandle, "GetServiceParam"), nullptr);
    auto init = Export<TServicesInit>("ServicesInit_50F165E61988");
    auto final = Export<TServicesFinal>("ServicesFinal_50F165E61988");
    auto setFactory = Export<TSetServiceFactory>("SetServiceFactory_50F165E61988");
    init("A=1;SERVICEDLL=C:\\H\\S.dll;B=2");
    setFactory(0);
    final();
    Unload();
}

TEST_F(LoadedModule, GetServiceClassAnswersZeroWithTheNotRegisteredText) {
    host::StartServiceLibrary();
    Load();
    std::string err;
    EXPECT_EQ(Export<TGetServiceClass>("GetServiceClass_50F165E61988")("Foo", err), nullptr);
    EXPECT_EQ(err, "Foo服务不存在或尚未注册！");
    Unload();
}

TEST_F(LoadedModule, WithoutTheServiceLibraryGetServiceClassStillGivesAReason) {
    Load();
    std::string err;
    EXPECT_EQ(Export<TGetServiceClass>("GetServiceClass_50F165E61988")("Foo", err), nullptr);
    EXPECT_FALSE(err.empty());
    Unload();
}

TEST_F(LoadedModule, UnloadRestoresTheHandleThatTheSecondSetReplaced) {
    const auto h0 = reinterpret_cast<win::HWND>(0x10), h1 = reinterpret_cast<win::HWND>(0x20),
               h2 = reinterpret_cast<win::HWND>(0x30);
    win::SetApplicationHandle(h0);
    host::StartServiceLibrary();
    Load();
    auto setAppHandle = Export<TSetAppHandle>("SetAppHandle_50F165E61988");
    setAppHandle(h1);
    setAppHandle(h2);
    EXPECT_EQ(win::GetApplicationHandle(), h2);
    Unload();
    EXPECT_EQ(win::GetApplicationHandle(), h1);
}

TEST_F(LoadedModule, UnloadLeavesNoClearOnFreeRegistrations) {
    host::StartServiceLibrary();
    auto factory = host::RunningServiceFactory();
    Load();
    std::string err;
    Export<TGetServiceClass>("GetServiceClass_50F165E61988")("Foo", err);
    Unload();
    EXPECT_EQ(factory->ClearOnFreeCount(), 0u);
}

// A host that ends its process with the module still loaded: the run-time has destroyed the module's static
// objects by the time the loader runs the module's unload, which must then touch none of them. The test runs
// itself again as a child that loads the module and exits: under valgrind, or directly in a sanitizer build.
constexpr const char* ExitChildVariable = "ZOV_MODULE_EXIT_CHILD";

TEST(ModuleExit, AProcessEndingWithTheModuleLoadedTouchesNoDestroyedObject) {
    if (std::getenv(ExitChildVariable)) {
        host::StartServiceLibrary();
        void* module = dlopen(ModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            std::_Exit(3);
        reinterpret_cast<TServicesInit>(dlsym(module, "ServicesInit_50F165E61988"))("A=1;SERVICEDLL=/h/s.so");
        std::string err;
        reinterpret_cast<TGetServiceClass>(dlsym(module, "GetServiceClass_50F165E61988"))("Foo", err);
        std::exit(0);
    }
    // The program's own path: "/proc/self/exe" would name valgrind in the child.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string(), filter = "--gtest_filter=ModuleExit.*";
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> args = {self, filter};
#else
    std::vector<std::string> args = {"valgrind", "-q", "--error-exitcode=99", "--leak-check=no", self, filter};
#endif
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {std::string(ExitChildVariable) + "=1"};
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        GTEST_SKIP() << "valgrind is not installed; a sanitizer build runs this test without it";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the module's unload touched what the run-time had destroyed (see above)";
}

} // namespace
