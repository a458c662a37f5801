/*
 * Turns a request about a check box, radio button, combo box, popup menu or the clipboard into
 * clicks and key strokes of ToolDriver, and reads the state back where a click may fail to take.
 * Because input goes through ClickControl and PressKey, their refusals of hidden, disabled or
 * covered controls hold here too. The controls keep the state; nothing is stored between calls. A
 * list or menu must be open before an item can be clicked: ChooseItem drops the list itself, while
 * ChooseMenuItem needs a menu that an earlier click has opened.
 */
#include "host/driver/ControlDriver.h"
#include "host/driver/ToolDriver.h"

#include "platform/vcl/ButtonControls.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Messages.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Messages.h"

namespace host {

namespace {

std::string Named(const vcl::TControl& control) {
    return control.Name().empty() ? std::string("(a ") + control.ClassName() + " without name)" : control.Name();
}

const char* StateName(vcl::TCheckBoxState state) {
    return state == vcl::cbChecked ? "checked" : state == vcl::cbGrayed ? "grayed" : "unchecked";
}

gdi::TPoint Centre(const gdi::TRect& r) {
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

std::string Trim(const std::string& s) {
    const std::string::size_type b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A menu caption as the menu shows it: "&&" is an ampersand, a single "&" only marks the next letter.
std::string ShownCaption(const std::string& caption) {
    std::string s;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&')
            continue;
        // Of a doubled "&" the first is passed over and the second copied: "Save && E&xit" becomes
        // "Save & Exit".
        if (caption[i] == '&')
            ++i;
        s += caption[i];
    }
    return s;
}

// A check box's clicks run through its states (unchecked, grayed when allowed, checked): two clicks reach any.
bool CheckBox(vcl::TCustomCheckBox& box, bool on) {
    const vcl::TCheckBoxState want = on ? vcl::cbChecked : vcl::cbUnchecked;
    if (box.State() == want)
        return false;
    // With grayed allowed, an unchecked box asked to be on goes to grayed with the first click and
    // to checked with the second.
    for (int clicks = 0; clicks < 2 && box.State() != want; ++clicks) {
        const vcl::TCheckBoxState before = box.State();
        ClickControl(box);
        // A click without effect ends the attempt here, so the message can name the state the box
        // is stuck in.
        if (box.State() == before)
            throw EDriverError("a click does not change " + Named(box) + ": it stays " + StateName(before));
    }
    if (box.State() != want)
        throw EDriverError(Named(box) + " is " + StateName(box.State()) + " after two clicks, not " + StateName(want));
    return true;
}

// Off is refused before the state is looked at, so even a button that is already unchecked raises
// the error.
bool RadioButton(vcl::TRadioButton& radio, bool on) {
    if (!on)
        throw EDriverError(Named(radio) + " is a radio button: a click cannot turn it off (check another button of " +
                           "its group instead)");
    if (radio.Checked())
        return false;
    ClickControl(radio);
    if (!radio.Checked())
        throw EDriverError("a click does not check " + Named(radio));
    return true;
}

std::string ItemList(const rtl::TStrings& items) {
    std::string list;
    for (int i = 0; i < items.Count(); ++i)
        list += (i ? ", \"" : "\"") + items.Strings(i) + "\"";
    return list;
}

// Scrolls the dropped list a notch of the wheel at a time until the item shows.
void ScrollTo(vcl::TComboListBox& list, int index, const std::string& comboName) {
    // The item shows while TopIndex <= index < TopIndex + VisibleCount: with 8 rows showing from
    // 0, item 10 needs a TopIndex of at least 3.
    while (index < list.TopIndex() || index >= list.TopIndex() + list.VisibleCount()) {
        const int32_t delta = index < list.TopIndex() ? 120 : -120;
        const int before = list.TopIndex();
        // The turn travels in the high word. The cast to 16 bits first turns -120 into 0xFF88, so
        // the sign does not spread into the bits above.
        win::SendMessage(list.Handle(), vcl::WM_MOUSEWHEEL,
                         static_cast<win::WPARAM>(static_cast<uint16_t>(delta)) << 16, 0);
        // A list that did not move will not reach the item; without this test the loop would not
        // end.
        if (list.TopIndex() == before)
            throw EDriverError("the list of " + comboName + " does not scroll to its item " + std::to_string(index));
    }
}

} // namespace

bool CheckControl(vcl::TControl& control, bool on) {
    if (auto* box = dynamic_cast<vcl::TCustomCheckBox*>(&control))
        return CheckBox(*box, on);
    if (auto* radio = dynamic_cast<vcl::TRadioButton*>(&control))
        return RadioButton(*radio, on);
    throw EDriverError(Named(control) + " is no check box or radio button but a " + control.ClassName());
}

void ChooseItem(vcl::TCustomComboBox& combo, const std::string& item) {
    const rtl::TStrings& items = combo.Items();
    // Looked up before the click, so a refused item leaves the list as it was.
    const int index = items.IndexOf(item);
    if (index < 0)
        throw EDriverError(items.Count() == 0
                               ? Named(combo) + " has no items: there is no \"" + item + "\""
                               : Named(combo) + " has no item \"" + item + "\": its items are " + ItemList(items));
    // A list that is already down is left alone, since another click on the combo box could close
    // it.
    if (!combo.DroppedDown())
        ClickControl(combo);
    vcl::TComboListBox* list = combo.List();
    if (!list)
        throw EDriverError("a click does not drop the list of " + Named(combo) + " down");
    // Scrolling comes before ItemRect, so that the rectangle belongs to the scroll position the
    // click meets.
    ScrollTo(*list, index, Named(combo));
    ClickControl(*list, Centre(list->ItemRect(index)));
}

vcl::TMenuWindow* OpenMenu() {
    // Goes backwards to meet the menu opened last first, passing over popups that are no menu,
    // such as a dropped list.
    for (int i = vcl::Screen().PopupCount() - 1; i >= 0; --i)
        if (auto* menu = dynamic_cast<vcl::TMenuWindow*>(vcl::Screen().Popups(i)); menu && menu->IsOpen())
            return menu;
    return nullptr;
}

void ChooseMenuItem(const std::string& caption) {
    vcl::TMenuWindow* menu = OpenMenu();
    if (!menu)
        throw EDriverError("no popup menu is open: a right click on a control, or a button, opens one");
    std::string list;
    int found = -1;
    for (int i = 0; i < menu->Count(); ++i) {
        const vcl::TMenuItem* item = menu->Items(i);
        if (!item->Visible() || item->IsLine())
            continue;
        const std::string shown = Trim(ShownCaption(item->Caption()));
        list += (list.empty() ? "\"" : ", \"") + shown + "\"" + (item->Enabled() ? "" : " (disabled)");
        // The first match counts, but the loop runs on so that the error can list the whole menu.
        // An item written "&Open" answers to "Open" and to "&Open".
        if ((shown == Trim(caption) || Trim(item->Caption()) == Trim(caption)) && found < 0)
            found = i;
    }
    if (found < 0)
        throw EDriverError("the open menu has no item \"" + caption + "\": its items are " + list);
    // Tested after the search, so a disabled item gets its own message instead of being reported
    // as not there.
    if (!menu->Items(found)->Enabled())
        throw EDriverError("the menu item \"" + caption + "\" is disabled: a user could not choose it");
    ClickControl(*menu, Centre(menu->ItemRect(found)));
}

void PasteText(vcl::TCustomForm& form, const std::string& text) {
    // The focus is checked before the clipboard is written: a refusal here leaves the clipboard's
    // content alone.
    vcl::TWinControl* focused = form.ActiveControl();
    if (!focused)
        throw EDriverError("no control of " + Named(form) + " has the focus: click one first");
    win::SetClipboardText(text);
    // Sends the key V and the character 22 ('V' - 'A' + 1) while Ctrl reads as held.
    PressKey(*focused, ParseKey("Ctrl+V"));
}

} // namespace host
