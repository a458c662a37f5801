#pragma once
// A user's steps inside the modal dialogs that a call opens, each run once the dialog before has handed control
// back; shared by the tests of every folder that drive dialogs.

#include "host/driver/CommandLoop.h"
#include "host/driver/ToolDriver.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace rtltest {

using TDialogStep = std::function<void(vcl::TCustomForm& dialog)>;

// Runs call; each step runs with the topmost modal dialog once the one before has handed control back. Dialogs the
// steps leave open go to leftOpen, when given, and are cancelled.
inline void RunWithDialogs(const std::function<void()>& call, const std::vector<TDialogStep>& steps,
                           host::TCommandLoop::TLeftOpen leftOpen = {}) {
    host::TCommandLoop loop(
        steps.size() + 1,
        [&](std::size_t i) {
            if (i == 0) {
                call();
                return;
            }
            vcl::TCustomForm* top = host::TopmostForm(nullptr);
            ASSERT_NE(top, nullptr) << "step " << i << " finds no dialog";
            steps[i - 1](*top);
        },
        std::move(leftOpen));
    loop.Run();
}

} // namespace rtltest
