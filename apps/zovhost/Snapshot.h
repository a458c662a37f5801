#pragma once
// The picture of the stand-in host's main frame: its title bar with the toolbox menu, and the tool page. The page
// shows the tool's own window; with none open, what the host knows: which tool was asked for and what the module
// said. Open dialogs lie on top, oldest first: centred on the page when they centre themselves, else where they
// stand; the open popups (dropped lists, menus) over them, beside the window that holds their owner.
//
// One composer draws it for the snapshots and for the desk window alike, and answers where it put each window,
// so that a point of the picture is taken back to the window that shows there (HitTest).

#include "host/driver/PopupPicture.h"
#include "platform/gdi/Types.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gdi {
class TBitmap;
}

namespace vcl {
class TCustomForm;
class TWinControl;
} // namespace vcl

namespace zovhost {

struct TFramePicture {
    // The frame's title bar: the picture is as wide as it, and as high as it and the tool page together.
    vcl::TWinControl* TitleBar = nullptr;
    // Empty: no tool window is open.
    std::string ToolName;
    // The module's log lines and the dialogs it showed, oldest first; the page shows the last that fit.
    std::vector<std::string> Notes;
    std::vector<vcl::TCustomForm*> Dialogs;
};

// Where the picture shows its windows, bottom first: the title bar, the tool page (while a tool window is open),
// the dialogs, the popups.
struct TFrameLayout {
    std::vector<host::TPlacedWindow> Windows;
    // The windows below this one lie behind a modal dialog and take no input.
    std::size_t FirstActive = 0;
};

// Sizes bitmap to the picture and draws it.
TFrameLayout ComposeFrame(const TFramePicture& picture, gdi::TBitmap& bitmap);
void SaveFramePicture(const TFramePicture& picture, const std::filesystem::path& file);

// The topmost window at the picture point that takes input; Window nullptr for none.
host::TPlacedWindow HitTest(const TFrameLayout& layout, gdi::TPoint p);

} // namespace zovhost
