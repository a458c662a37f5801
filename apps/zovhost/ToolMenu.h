#pragma once
// The host's toolbox menu: the module's ten tool exports, the host function code each entry opens and its title;
// and the frame's title bar that offers them (the "工具箱" button drops the menu of the ten titles).

#include <functional>
#include <memory>
#include <string>

namespace vcl {
class TPanel;
class TWinControl;
} // namespace vcl

namespace zovhost {

struct TToolMenuEntry {
    const char* Export;
    // The host's function code (GetCurFuncCode while the tool opens; its destroy notice names it); empty for none.
    const char* FuncCode;
    const char* Title;
};

const TToolMenuEntry* ToolMenu(std::size_t& count);
// nullptr for a name that is no tool export.
const TToolMenuEntry* FindToolMenuEntry(const std::string& exportName);
// The export names, separated by ", ".
std::string ToolMenuNames();

// The title bar of the main frame: the installation's title on the left, the toolbox button on the right.
class TToolMenuBar {
public:
    using TOpenTool = std::function<void(const TToolMenuEntry&)>;
    static constexpr int32_t BarHeight = 36;

    TToolMenuBar(const std::string& title, TOpenTool openTool);
    ~TToolMenuBar();
    TToolMenuBar(const TToolMenuBar&) = delete;
    TToolMenuBar& operator=(const TToolMenuBar&) = delete;

    vcl::TWinControl& Bar() const;
    // The toolbox button keeps to the right edge.
    void SetWidth(int32_t width);

private:
    std::unique_ptr<vcl::TPanel> FBar;
};

} // namespace zovhost
