#pragma once
// The file dialogs: TOpenDialog and TSaveDialog.
//
// There is no desktop here: Execute hands the request to the handler that the host installs with
// SetFileDialogHandler; without one every dialog is cancelled. The handler only picks the paths and puts the
// questions to its user; the dialog itself does what the system's dialog does with the answer:
// - a relative path is taken inside InitialDir (when set); a name without extension gets DefaultExt (with or
//   without its leading dot: "zip" and ".zip" both give "name.zip");
// - several paths only with ofAllowMultiSelect, else the first;
// - ofPathMustExist / ofFileMustExist: a path whose folder or file is missing is told to the user, and the dialog
//   asks again;
// - a save dialog with ofOverwritePrompt asks before it names an existing file; "no" asks for another path.
// The dialog ends cancelled whenever the handler answers no path.

#include "platform/rtl/StringList.h"
#include "platform/vcl/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden
};
RTL_ENUM_NAMES(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
               "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist",
               "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton",
               "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
               "ofDontAddToRecent", "ofForceShowHidden")
using TOpenOptions = rtl::TSet<TOpenOption>;

enum class TFileDialogKind { Open, Save };

// What a dialog asks of the host. Title is the dialog's own or, when it has none, the system's ("打开", "另存为").
struct TFileDialogRequest {
    TFileDialogKind Kind = TFileDialogKind::Open;
    std::string Title;
    std::string Filter;
    int32_t FilterIndex = 1;
    std::string DefaultExt;
    std::string InitialDir;
    std::string FileName;
    TOpenOptions Options;
};

struct TFileDialogHandler {
    // The user's paths for the request; false (or no path) cancels.
    std::function<bool(const TFileDialogRequest& request, std::vector<std::string>& paths)> Choose;
    // A yes/no question of the dialog; true for yes.
    std::function<bool(const std::string& caption, const std::string& text)> Confirm;
    // A message of the dialog, with one button.
    std::function<void(const std::string& caption, const std::string& text)> Tell;
};

// Installs the host's handler; an empty one (the default) cancels every dialog.
void SetFileDialogHandler(TFileDialogHandler handler);

class TCommonDialog : public TComponent {
    RTL_DECLARE_PUBLISHED(TCommonDialog, TComponent);

public:
    explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
    virtual bool Execute() = 0;
};

class TOpenDialog : public TCommonDialog {
    RTL_DECLARE_PUBLISHED(TOpenDialog, TCommonDialog);

public:
    explicit TOpenDialog(TComponent* owner);
    // True when the user chose: FileName holds the (first) path and Files every path.
    bool Execute() override;

    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& value) { FDefaultExt = value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    rtl::TStrings* Files() const { return FFiles.get(); }
    // "description|pattern|description|pattern..."; FilterIndex counts its pairs from 1.
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& value) { FFilter = value; }
    int32_t FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int32_t value) { FFilterIndex = value; }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& value) { FInitialDir = value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }

protected:
    bool DoExecute(TFileDialogKind kind);

private:
    // A chosen path as the dialog completes it: inside InitialDir, with DefaultExt.
    std::string Complete(const std::string& path) const;
    // The paths the user may have, or false after telling why not.
    bool Acceptable(TFileDialogKind kind, const std::string& title, const std::vector<std::string>& paths) const;

    std::string FDefaultExt;
    std::string FFileName;
    std::unique_ptr<rtl::TStringList> FFiles;
    std::string FFilter;
    int32_t FFilterIndex = 1;
    std::string FInitialDir;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
    std::string FTitle;
};

class TSaveDialog : public TOpenDialog {
    RTL_DECLARE_PUBLISHED(TSaveDialog, TOpenDialog);

public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}
    bool Execute() override;
};

} // namespace vcl
