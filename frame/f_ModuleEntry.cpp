// The module's entry and unload: the loader runs these when libzovToolsView.so is loaded into the host and when
// it is unloaded. Nothing references this unit, so programs that link the frame's units directly do not get it.

#include "frame/f_Units.h"

namespace {

// At dlclose the loader runs DllDetach first and destroys the module's static objects after it; at process exit
// the run-time destroys them first (the unit lists, the format settings, the tools' state) and runs DllDetach
// after. The finalisation needs those objects, and at exit the host's objects are going too, so it runs at
// dlclose only: a process that ends with the module loaded leaves the rest to the system.
bool StaticsDestroyed = false;

struct TStaticsSentinel {
    TStaticsSentinel() = default;
    TStaticsSentinel(const TStaticsSentinel&) = delete;
    TStaticsSentinel& operator=(const TStaticsSentinel&) = delete;
    ~TStaticsSentinel() { StaticsDestroyed = true; }
};
const TStaticsSentinel Sentinel;

__attribute__((constructor)) void DllEntry() {
    zov::InitializeModuleUnits();
}

__attribute__((destructor)) void DllDetach() {
    if (!StaticsDestroyed)
        zov::FinalizeModuleUnits();
}

} // namespace
