#pragma once
// The picture of the stand-in host's main frame: its title bar and the tool page. The page shows the tool's own
// window; with none open, what the host knows: which tool was asked for and what the module said. Open dialogs lie
// on top, oldest first: centred on the page when they centre themselves, else where they stand; the open popups
// (dropped lists, menus) over them, beside the window that holds their owner.

#include <filesystem>
#include <string>
#include <vector>

namespace vcl {
class TCustomForm;
}

namespace zovhost {

struct TFramePicture {
    std::string Title;
    // Empty: no tool window is open.
    std::string ToolName;
    // The module's log lines and the dialogs it showed, oldest first; the page shows the last that fit.
    std::vector<std::string> Notes;
    std::vector<vcl::TCustomForm*> Dialogs;
};

void SaveFramePicture(const TFramePicture& picture, const std::filesystem::path& file);

} // namespace zovhost
