#pragma once
// Driving the standard controls as a user does, through the mouse and the keyboard (ToolDriver.h): check boxes
// and radio buttons, a combo box's dropped list, the open popup menu, and pasting from the clipboard. Refusals
// raise EDriverError with a message for the user.

#include <string>

namespace vcl {
class TControl;
class TCustomComboBox;
class TCustomForm;
class TMenuWindow;
} // namespace vcl

namespace host {

// Clicks a check box or radio button until it is checked (on) or unchecked; false when it was so already and
// nothing was clicked. A click never unchecks a radio button: "off" is refused for one.
bool CheckControl(vcl::TControl& control, bool on);

// Clicks the combo box so that its list drops down (unless it is dropped already), scrolls the list with the wheel
// until the item shows, and clicks the item. An item the combo box does not hold is refused, listing its items.
void ChooseItem(vcl::TCustomComboBox& combo, const std::string& item);

// The open popup menu opened last, or nullptr.
vcl::TMenuWindow* OpenMenu();
// Clicks the item of the open menu whose caption, without its surrounding blanks, is the caption as the menu shows
// it (the "&" that marks a letter left out) or as it is written. Refused with no menu open, or for an item that is not
// there, hidden or disabled, listing the items.
void ChooseMenuItem(const std::string& caption);

// Puts the text on the clipboard and presses Ctrl+V in the control that has the focus of form.
void PasteText(vcl::TCustomForm& form, const std::string& text);

} // namespace host
