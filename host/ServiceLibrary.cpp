#include "host/ServiceLibrary.h"
#include "host/ErrorInfo.h"
#include "host/ServiceObject.h"
#include "host/ui/FileDialogs.h"
#include "platform/win/Module.h"
#include "platform/win/WindowClass.h"

#include <mutex>

namespace host {

namespace {

std::mutex& LibraryLock() {
    static std::mutex m;
    return m;
}

rtl::IPtr<TServiceFactory>& Running() {
    static rtl::IPtr<TServiceFactory> factory;
    return factory;
}

void GetFactoryEntry(rtl::IPtr<IServiceFactory>& factory) {
    factory = RunningServiceFactory();
}

void ReleaseFactoryEntry() {
    rtl::IPtr<TServiceFactory> factory = RunningServiceFactory();
    if (!factory)
        return;
    // Services go while the factory is still running, so that their clear-on-free variables are emptied.
    factory->FreeAllInstances();
    {
        std::lock_guard lock(LibraryLock());
        Running() = nullptr;
    }
    // The last reference goes here, outside the lock.
}

const TServiceFactoryEntries Entries{&GetFactoryEntry, &ReleaseFactoryEntry};

win::HINSTANCE LibraryInstance() {
    return win::GetModuleHandleFromAddress(&Entries);
}

} // namespace

void StartServiceLibrary(const std::filesystem::path& logFile) {
    {
        std::lock_guard lock(LibraryLock());
        if (Running())
            return;
        Running() = rtl::MakeIntf<TServiceFactory>(logFile);
        Running()->RegisterFunction("NewErrorInfo", reinterpret_cast<void*>(TNewErrorInfoProc(&HostNewErrorInfo)));
        Running()->RegisterFunction("NewQueryCondition",
                                    reinterpret_cast<void*>(TNewQueryConditionProc(&HostNewQueryCondition)));
    }
    win::WNDCLASS wc;
    wc.style = win::CS_GLOBALCLASS;
    // The class is never made into a window: its window-procedure field only carries the table's address.
    wc.lpfnWndProc = reinterpret_cast<win::WNDPROC>(const_cast<TServiceFactoryEntries*>(&Entries));
    wc.hInstance = LibraryInstance();
    wc.lpszClassName = SERVICE_FACTORY_CLASS_NAME;
    win::RegisterClass(wc);
    // The module's file dialogs ask the host's user.
    InstallFileDialogs();
}

void StopServiceLibrary() {
    RemoveFileDialogs();
    win::UnregisterClass(SERVICE_FACTORY_CLASS_NAME, LibraryInstance());
    ReleaseFactoryEntry();
}

rtl::IPtr<TServiceFactory> RunningServiceFactory() {
    std::lock_guard lock(LibraryLock());
    return Running();
}

void NotifyServiceFreed(rtl::IInterface* identity) {
    if (rtl::IPtr<TServiceFactory> factory = RunningServiceFactory())
        factory->ServiceFreed(identity);
}

TServiceObject::~TServiceObject() {
    NotifyServiceFreed(static_cast<rtl::IInterface*>(this));
}

} // namespace host
