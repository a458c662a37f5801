#pragma once
// Driving a tool window as a user does: finding its controls by name and delivering mouse and keyboard input
// through the win layer's windows, so that the controls' own handlers run.
//
// The form that takes input is the topmost one: the newest modal dialog that is showing, else the tool's form.
// A control is named by its Name, or by a dotted path whose earlier parts name controls that hold it (a child form
// embedded in the tool, a frame, a panel): "frmSFZCheck.btnReturn". A name that is unique under the form may be
// given alone. Every refusal (no such control, a hidden, disabled or covered one, an unknown key) raises
// EDriverError with a message for the user.

#include "platform/gdi/Types.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vcl {
class TControl;
class TCustomForm;
class TWinControl;
} // namespace vcl

namespace host {

struct EDriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The modal forms showing, in the order they were opened.
std::vector<vcl::TCustomForm*> OpenModalForms();
// The newest modal form showing, else toolForm (which may be nullptr).
vcl::TCustomForm* TopmostForm(vcl::TCustomForm* toolForm);

vcl::TControl& FindControl(vcl::TCustomForm& form, const std::string& path);
// The names a user gives for the control: its name after those of the forms and frames that hold it.
std::string ControlPath(const vcl::TControl& control, const vcl::TCustomForm& form);

// The mouse's press and release at a point of the control's client area (its centre by default): WM_MOUSEMOVE,
// WM_LBUTTONDOWN, WM_LBUTTONUP to the top-level window, which routes them to the control under the point as the
// system does. Refused for a control that is hidden, disabled, or covered at that point by another.
void ClickControl(vcl::TControl& control, std::optional<gdi::TPoint> at = std::nullopt);
// As a double click: press, release, the double-click press and release.
void DoubleClickControl(vcl::TControl& control, std::optional<gdi::TPoint> at = std::nullopt);

// A key as the script names it: "Enter", "F2", "A", "Ctrl+A", "Shift+Tab", "Alt+Down".
struct TKeyStroke {
    uint16_t Key = 0;
    bool Shift = false, Ctrl = false, Alt = false;
    // What WM_CHAR carries after the key-down; 0 when the key types nothing.
    uint32_t Char = 0;
};
TKeyStroke ParseKey(const std::string& name);
// The key names ParseKey knows, for help texts.
std::string KeyNames();
// WM_KEYDOWN to the control's form (which previews it and passes it to the focused control), WM_CHAR when it types
// a character, WM_KEYUP; the modifiers are held in the keyboard state meanwhile. The control is focused first.
void PressKey(vcl::TControl& control, const TKeyStroke& key);
// Clicks the control to focus it, selects all its text (EM_SETSEL) and types text, one WM_CHAR per code point.
void TypeText(vcl::TControl& control, const std::string& text);
// Types into the control that has the focus of control's form (control itself when none).
void TypeInto(vcl::TWinControl& control, const std::string& text);

// The control's caption or text; for a tree, "rows N".
std::string ControlText(vcl::TControl& control);
// One line a control, children indented: path name, class, caption or text, enabled, visible.
void DumpControls(vcl::TCustomForm& form, std::ostream& out);

} // namespace host
