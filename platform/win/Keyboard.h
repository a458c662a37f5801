#pragma once
// The keyboard's state as GetKeyState reports it: which keys are held down. Nothing here reads a real keyboard;
// whoever delivers key input (a test, the command-line host) sets the keys it holds, so that handlers reading the
// shift state see Ctrl, Shift and Alt as a user's fingers would leave them.

#include <cstdint>

namespace win {

// The high bit (answer < 0) when the key is down, as the system answers; the state belongs to the calling thread.
int16_t GetKeyState(int VirtKey);
void SetKeyState(int VirtKey, bool Down);
// Every key up.
void ResetKeyState();

} // namespace win
