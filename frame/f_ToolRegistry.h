#pragma once
// The table of tool forms, keyed by the name of the export that opens them. Each tool's unit registers how its
// form is made, so that the exports do not depend on the tools; an export whose tool is not registered opens
// nothing.

#include <cstdint>
#include <functional>
#include <string>

namespace vcl {
class TForm;
}

namespace zov {

// What the host passed to the export: its second argument and the menu parameter text.
struct TToolCall {
    int32_t Arg = 0;
    std::string ParamText;
};

struct TToolFormClass {
    // The form to hand to the host, owned by the application object; it keeps its own module-wide variable.
    // Raises an rtl::Exception when the form cannot be made.
    std::function<vcl::TForm*(const TToolCall& call)> Create;
    // Frees a form that the host never received.
    std::function<void(vcl::TForm* form)> Free;
};

// Replaces an earlier registration of the same export.
void RegisterToolForm(const std::string& ExportName, TToolFormClass FormClass);
void UnregisterToolForm(const std::string& ExportName);
bool IsToolFormRegistered(const std::string& ExportName);
// Raises rtl::Exception naming the tool by its title when the export has no form registered.
TToolFormClass FindToolForm(const std::string& ExportName, const std::string& Title);

// For a tool's unit: registers while its module is loaded.
struct TToolFormRegistrar {
    TToolFormRegistrar(const std::string& ExportName, TToolFormClass FormClass);
};

} // namespace zov
