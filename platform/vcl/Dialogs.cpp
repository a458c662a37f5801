/*
 * Turns the paths a host picks into a finished dialog result. Both Execute overrides only pass
 * their kind to DoExecute, which builds one request, calls Choose, runs the paths through Complete
 * and then through Acceptable, and starts over when they are refused. FFileName and FFiles are
 * written only after acceptance, so a cancelled dialog keeps its earlier result. The handler is a
 * single object shared by all dialogs and has to be installed before Execute is called.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/rtl/Files.h"
#include "platform/vcl/Resources.h"

namespace vcl {

namespace {

const TResourceClasses<TOpenDialog, TSaveDialog> Registered;

// A local static is built on first use, so code that runs during static initialisation can already
// install or read the handler.
TFileDialogHandler& Handler() {
    static TFileDialogHandler handler;
    return handler;
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}

} // namespace

void SetFileDialogHandler(TFileDialogHandler handler) {
    Handler() = std::move(handler);
}

RTL_PUBLISHED(TCommonDialog) {}

RTL_PUBLISHED(TOpenDialog) {
    reg.String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
    reg.String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName).TypeName("TFileName");
    reg.String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
    reg.Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1);
    reg.String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
    reg.Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions, TOpenOptions{ofHideReadOnly, ofEnableSizing});
    reg.String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), FFiles(std::make_unique<rtl::TStringList>()) {}

bool TOpenDialog::Execute() {
    return DoExecute(TFileDialogKind::Open);
}

std::string TOpenDialog::Complete(const std::string& path) const {
    std::string full = path;
    if (!FInitialDir.empty() && !IsAbsolute(full))
        full = rtl::IncludeTrailingPathDelimiter(FInitialDir) + full;
    const std::string ext = !FDefaultExt.empty() && FDefaultExt[0] == '.' ? FDefaultExt.substr(1) : FDefaultExt;
    // The folder is cut off first, so that a dot in it does not pass for an extension:
    // "/v1.2/report" with "txt" becomes "/v1.2/report.txt", while "a.zip" stays as it is.
    if (!ext.empty() && rtl::ExtractFileExt(rtl::ExtractFileName(full)).empty())
        full += "." + ext;
    return full;
}

bool TOpenDialog::Acceptable(TFileDialogKind kind, const std::string& title,
                             const std::vector<std::string>& paths) const {
    const TFileDialogHandler& h = Handler();
    // Returns false so that a refusal is one return statement. Without Tell the path is still
    // refused, just silently.
    auto tell = [&](const std::string& text) {
        if (h.Tell)
            h.Tell(title, text);
        return false;
    };
    for (const std::string& path : paths) {
        const std::string dir = rtl::ExtractFileDir(path);
        // A file that must exist needs its folder too.
        if (FOptions.Contains(ofPathMustExist) || FOptions.Contains(ofFileMustExist))
            if (!dir.empty() && !rtl::DirectoryExists(dir))
                return tell(path + "\n路径不存在。\n请检查路径是否正确。");
        if (FOptions.Contains(ofFileMustExist) && !rtl::FileExists(path))
            return tell(path + "\n找不到文件。\n请检查文件名是否正确，然后重试。");
    }
    // paths has at least one entry here, because DoExecute cancels on an empty answer. A missing
    // Confirm counts as "no", which sends the user back to choosing.
    if (kind == TFileDialogKind::Save && FOptions.Contains(ofOverwritePrompt) && rtl::FileExists(paths.front()))
        return h.Confirm && h.Confirm("确认另存为", rtl::ExtractFileName(paths.front()) + " 已存在。\n要替换它吗？");
    return true;
}

bool TOpenDialog::DoExecute(TFileDialogKind kind) {
    const TFileDialogHandler& h = Handler();
    if (!h.Choose)
        return false;
    // Built once, before the loop: after a refusal the handler gets the same starting values
    // again, not the refused path.
    TFileDialogRequest request{kind, FTitle, FFilter, FFilterIndex, FDefaultExt, FInitialDir, FFileName, FOptions};
    if (request.Title.empty())
        request.Title = kind == TFileDialogKind::Save ? "另存为" : "打开";
    for (;;) {
        std::vector<std::string> paths;
        if (!h.Choose(request, paths) || paths.empty() || paths.front().empty())
            return false;
        if (!FOptions.Contains(ofAllowMultiSelect))
            paths.resize(1);
        for (std::string& p : paths)
            p = Complete(p);
        if (!Acceptable(kind, request.Title, paths))
            continue;
        FFileName = paths.front();
        FFiles->Clear();
        for (const std::string& p : paths)
            FFiles->Add(p);
        return true;
    }
}

RTL_PUBLISHED(TSaveDialog) {}

bool TSaveDialog::Execute() {
    return DoExecute(TFileDialogKind::Save);
}

} // namespace vcl
