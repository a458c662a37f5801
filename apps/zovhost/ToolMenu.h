#pragma once
// The host's toolbox menu: the module's ten tool exports, the host function code each entry opens and its title.

#include <string>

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

} // namespace zovhost
