#pragma once
// Runs the current thread's message loop until a condition holds, as a GUI thread does while another thread
// waits on it.

#include "platform/win/Messages.h"

#include <chrono>
#include <functional>
#include <thread>

namespace wintest {

// Gives up after a few seconds, so that a fault shows as a failed expectation rather than a hung test.
inline void PumpUntil(const std::function<bool()>& done) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 5s;
    win::MSG m;
    while (!done() && std::chrono::steady_clock::now() < until) {
        if (win::PeekMessage(m, nullptr, 0, 0, win::PM_REMOVE))
            win::DispatchMessage(m);
        else
            std::this_thread::sleep_for(1ms);
    }
}

} // namespace wintest
