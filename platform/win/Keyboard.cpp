#include "platform/win/Keyboard.h"

#include <array>
#include <atomic>

namespace win {

namespace {

std::array<std::atomic<bool>, 256>& Keys() {
    static std::array<std::atomic<bool>, 256> keys{};
    return keys;
}

} // namespace

int16_t GetKeyState(int virtKey) {
    if (virtKey < 0 || virtKey > 255)
        return 0;
    return Keys()[static_cast<size_t>(virtKey)].load() ? static_cast<int16_t>(0x8000) : int16_t{0};
}

void SetKeyState(int virtKey, bool down) {
    if (virtKey >= 0 && virtKey <= 255)
        Keys()[static_cast<size_t>(virtKey)].store(down);
}

void ResetKeyStates() {
    for (auto& k : Keys())
        k.store(false);
}

} // namespace win
