#include "platform/win/Keyboard.h"

#include <bitset>

namespace win {

namespace {

// Each thread has its own input state, as it has its own queue.
std::bitset<256>& Keys() {
    thread_local std::bitset<256> keys;
    return keys;
}

} // namespace

int16_t GetKeyState(int virtKey) {
    if (virtKey < 0 || virtKey > 255)
        return 0;
    return Keys().test(static_cast<std::size_t>(virtKey)) ? static_cast<int16_t>(0x8000) : 0;
}

void SetKeyState(int virtKey, bool down) {
    if (virtKey >= 0 && virtKey <= 255)
        Keys().set(static_cast<std::size_t>(virtKey), down);
}

void ResetKeyState() {
    Keys().reset();
}

} // namespace win
