#include "host/ui/FileDialogs.h"

#include "host/ui/UIScript.h"
#include "platform/vcl/Dialogs.h"

namespace host {

namespace {

bool Choose(const vcl::TFileDialogRequest& request, std::vector<std::string>& paths) {
    const char* kind = request.Kind == vcl::TFileDialogKind::Save ? "SaveFile" : "OpenFile";
    std::string text = request.FileName;
    if (!request.Filter.empty())
        text += (text.empty() ? "[" : " [") + request.Filter + "]";
    std::string answer;
    if (!UIScript().ChoosePath(kind, request.Title, text, answer))
        return false;
    if (!request.Options.Contains(vcl::ofAllowMultiSelect)) {
        paths.push_back(answer);
        return true;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = answer.find('|', start);
        if (std::string path = answer.substr(start, bar - start); !path.empty())
            paths.push_back(path);
        if (bar == std::string::npos)
            return true;
        start = bar + 1;
    }
}

} // namespace

void InstallFileDialogs() {
    vcl::SetFileDialogHandler(
        {&Choose,
         [](const std::string& caption, const std::string& text) {
             return UIScript().Choose("Confirm", caption, text, "是;否") == 1;
         },
         [](const std::string& caption, const std::string& text) { UIScript().Record("Warning", caption, text); }});
}

void RemoveFileDialogs() {
    vcl::SetFileDialogHandler({});
}

} // namespace host
