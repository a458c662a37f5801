#pragma once
// The host's message boxes and questions as dialogs on the desk window: what the UI service shows a person at the
// desk (UIScript's desk), built from the class library's controls so that they show in the frame's picture.

#include <cstdint>
#include <string>
#include <vector>

namespace zovhost {

// Shows the box modally in the frame and answers the button clicked, from 1: Enter takes the first, Esc the last
// (the cautious one), as does closing the box.
int32_t ShowDeskMessage(const std::string& kind, const std::string& caption, const std::string& text,
                        const std::vector<std::string>& buttons);

} // namespace zovhost
