/*
 * Finds controls by name and drives them with the messages that a mouse and keyboard would cause.
 * Mouse messages go to the top window, which routes them to the control; a key goes down to the
 * form, while its character and release go to the focused control. MouseTarget checks that a user
 * could reach the control before the first message, so a refused click changes nothing.
 * SendMessage returns after the handlers have run, and these may close the form, so window handles
 * are taken before sending. Key states last for one stroke and are reset after it.
 */
#include "host/driver/ToolDriver.h"

#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Messages.h"
#include "platform/vtree/VirtualTrees.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Messages.h"

#include <ostream>
#include <sstream>

namespace host {

namespace {

// The edit message that selects text: WParam the start, LParam the end (-1: to the end).
constexpr win::WPARAM MK_LBUTTON = 0x0001;

std::string Quoted(const std::string& name) {
    return name.empty() ? "(a control without name)" : name;
}

// Visits a control before those it holds, with depth one higher for each level, which gives
// DumpControls its order and indent. The walk goes by index, so visit must not add or remove
// controls.
void ForEachControl(vcl::TControl& control, const std::function<void(vcl::TControl&, int)>& visit, int depth = 0) {
    visit(control, depth);
    if (auto* w = dynamic_cast<vcl::TWinControl*>(&control))
        for (int i = 0; i < w->ControlCount(); ++i)
            ForEachControl(*w->Controls(i), visit, depth + 1);
}

// Gives at least one part, which MatchesPath relies on when it takes the last: a path without a
// dot is one part, and an empty path is one empty part.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        std::string::size_type dot = path.find('.', from);
        parts.push_back(path.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos)
            return parts;
        from = dot + 1;
    }
}

// The last part names the control; the others, in order, name controls that hold it.
bool MatchesPath(const vcl::TControl& control, const std::vector<std::string>& parts) {
    if (control.Name() != parts.back())
        return false;
    // Counts the holders still to be found, going outwards. Levels may be left out:
    // "Main.Frame.Edit" starts at 2, Frame brings it to 1 and Main to 0, whatever panels lie
    // between them.
    std::size_t want = parts.size() - 1;
    for (const vcl::TControl* p = control.Parent(); p && want > 0; p = p->Parent())
        if (p->Name() == parts[want - 1])
            --want;
    return want == 0;
}

vcl::TWinControl& TopWindow(vcl::TControl& control) {
    vcl::TControl* top = &control;
    while (top->Parent())
        top = top->Parent();
    auto* window = dynamic_cast<vcl::TWinControl*>(top);
    if (!window)
        throw EDriverError(Quoted(control.Name()) + " lies on no window");
    return *window;
}

// A control counts as inside itself, so a direct hit passes in MouseTarget.
bool IsInside(const vcl::TControl* control, const vcl::TControl* ancestor) {
    for (const vcl::TControl* c = control; c; c = c->Parent())
        if (c == ancestor)
            return true;
    return false;
}

// The deepest visible, enabled control under a client point of window, as the window routes the mouse.
vcl::TControl* ControlAt(vcl::TWinControl& window, gdi::TPoint p) {
    vcl::TControl* control = &window;
    for (;;) {
        auto* w = dynamic_cast<vcl::TWinControl*>(control);
        // A control without a window holds no others, so the descent ends there with that control
        // as the result.
        vcl::TControl* child = w ? w->ControlAtPos(p, false) : nullptr;
        if (!child)
            return control;
        const gdi::TPoint o = child->ClientOrigin();
        // The next level searches in the child's client coordinates: (60, 40) over a child at (50,
        // 30) without an inset becomes (10, 10).
        p = {p.X - child->Left() - o.X, p.Y - child->Top() - o.Y};
        control = child;
    }
}

// A user reaches only what is showing and enabled, with every control that holds it.
void CheckReachable(const vcl::TControl& control) {
    const std::string name = Quoted(control.Name());
    // Starts at the control and goes up to its top window. The message tells whether the control
    // itself or one of its holders is the reason.
    for (const vcl::TControl* c = &control; c; c = c->Parent()) {
        if (!c->Visible())
            throw EDriverError(c == &control ? name + " is hidden: a user could not reach it"
                                             : name + " is hidden: " + Quoted(c->Name()) + ", which holds it, is");
        if (!c->Enabled())
            throw EDriverError(c == &control ? name + " is disabled: a user could not use it"
                                             : name + " is disabled: " + Quoted(c->Name()) + ", which holds it, is");
    }
}

struct TTarget {
    win::HWND Window = nullptr;
    win::LPARAM Point = 0;
};

// Takes a point in the control's client coordinates and returns the window and packed point for
// the mouse messages, or raises an error if a click there would not reach the control.
TTarget MouseTarget(vcl::TControl& control, std::optional<gdi::TPoint> at) {
    CheckReachable(control);
    // Without a point the middle is taken: a control of 75 by 25 is clicked at (37, 12).
    const gdi::TPoint p = at ? *at : gdi::TPoint{control.ClientWidth() / 2, control.ClientHeight() / 2};
    // The right and bottom edges are outside: a width of 75 allows x from 0 to 74.
    if (!gdi::PtInRect(control.ClientRect(), p))
        throw EDriverError("the point " + std::to_string(p.X) + " " + std::to_string(p.Y) + " lies outside " +
                           Quoted(control.Name()) + " (" + std::to_string(control.ClientWidth()) + " by " +
                           std::to_string(control.ClientHeight()) + ")");
    vcl::TWinControl& top = TopWindow(control);
    const gdi::TPoint q = control.ClientToParent(p, &top);
    vcl::TControl* hit = ControlAt(top, q);
    // The hit may also be a control that lies on the wanted one, such as a label on a panel; one
    // that does not belong to it covers it.
    if (!IsInside(hit, &control))
        throw EDriverError(Quoted(control.Name()) + " is covered there by " + Quoted(hit->Name()) + " (" +
                           hit->ClassName() + "): a user could not click it");
    // X in the low word and Y in the high word: (37, 12) becomes 0x000C0025.
    const auto lp = static_cast<win::LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(q.Y)) << 16) |
                                             static_cast<uint16_t>(q.X));
    return {top.Handle(), lp};
}

// Holds the modifier keys down for one key stroke.
struct THeldKeys {
    // Modifiers missing from the stroke are set to up, so one left down earlier does not mix in.
    explicit THeldKeys(const TKeyStroke& k) : Key(k) {
        win::SetKeyState(vcl::VK_SHIFT, k.Shift);
        win::SetKeyState(vcl::VK_CONTROL, k.Ctrl);
        win::SetKeyState(vcl::VK_MENU, k.Alt);
        win::SetKeyState(k.Key, true);
    }
    // Releases the keys also when a handler raises an exception.
    ~THeldKeys() { win::ResetKeyStates(); }
    const TKeyStroke& Key;
};

vcl::TWinControl& Windowed(vcl::TControl& control) {
    auto* w = dynamic_cast<vcl::TWinControl*>(&control);
    if (!w)
        throw EDriverError(Quoted(control.Name()) + " (" + control.ClassName() + ") has no window: it takes no keys");
    return *w;
}

// As the system focuses a window that is clicked or tabbed to.
void Focus(vcl::TWinControl& control) {
    vcl::TCustomForm* form = vcl::GetParentForm(&control);
    // The form itself is left out, so that a key pressed on a form goes to its active control and
    // does not take the focus away from it.
    if (form && form != &control && !control.Focused() && control.CanFocus())
        control.SetFocus();
}

// The form's active control comes before the control passed in: text meant for a tree reaches the
// in-place editor that has the focus.
win::HWND FocusedWindow(vcl::TWinControl& control) {
    vcl::TCustomForm* form = vcl::GetParentForm(&control);
    vcl::TWinControl* focused = form ? form->ActiveControl() : nullptr;
    return (focused ? focused : &control)->Handle();
}

struct TNamedKey {
    const char* Name;
    uint16_t Key;
    // The code sent as WM_CHAR after the key goes down; 0 sends none.
    uint32_t Char;
};

const TNamedKey NamedKeys[] = {
    {"Enter", vcl::VK_RETURN, '\r'}, {"Esc", vcl::VK_ESCAPE, 0x1B}, {"Tab", vcl::VK_TAB, '\t'},
    {"Up", vcl::VK_UP, 0},           {"Down", vcl::VK_DOWN, 0},     {"Left", vcl::VK_LEFT, 0},
    {"Right", vcl::VK_RIGHT, 0},     {"Home", vcl::VK_HOME, 0},     {"End", vcl::VK_END, 0},
    {"PgUp", vcl::VK_PRIOR, 0},      {"PgDn", vcl::VK_NEXT, 0},     {"Del", vcl::VK_DELETE, 0},
    {"Ins", vcl::VK_INSERT, 0},      {"Back", vcl::VK_BACK, '\b'},  {"Space", vcl::VK_SPACE, ' '},
};

// F1 is 0x70 and the others follow.
constexpr uint16_t VK_F1 = 0x70;

} // namespace

// Keeps the order of the screen's form list; TopmostForm takes the last one as the topmost.
std::vector<vcl::TCustomForm*> OpenModalForms() {
    std::vector<vcl::TCustomForm*> forms;
    for (int i = 0; i < vcl::Screen().FormCount(); ++i)
        if (vcl::TCustomForm* f = vcl::Screen().Forms(i); f->Modal() && f->Visible())
            forms.push_back(f);
    return forms;
}

vcl::TCustomForm* TopmostForm(vcl::TCustomForm* toolForm) {
    std::vector<vcl::TCustomForm*> modal = OpenModalForms();
    return modal.empty() ? toolForm : modal.back();
}

std::string ControlPath(const vcl::TControl& control, const vcl::TCustomForm& form) {
    std::string path = Quoted(control.Name());
    // Holders are named only where they are forms themselves: an edit on a panel of an embedded
    // form Sub is "Sub.edit". The outer form is left out, and FindControl puts it in front.
    for (const vcl::TControl* p = control.Parent(); p && p != &form; p = p->Parent())
        if (dynamic_cast<const vcl::TCustomForm*>(p))
            path = Quoted(p->Name()) + "." + path;
    return path;
}

vcl::TControl& FindControl(vcl::TCustomForm& form, const std::string& path) {
    const std::vector<std::string> parts = SplitPath(path);
    std::vector<vcl::TControl*> found;
    // The walk includes the form, so the form's own name finds it.
    ForEachControl(form, [&](vcl::TControl& c, int) {
        if (MatchesPath(c, parts))
            found.push_back(&c);
    });
    if (found.size() > 1) {
        // The path as ControlPath spells it, from the form on, picks one of several.
        std::vector<vcl::TControl*> exact;
        for (vcl::TControl* c : found) {
            const std::string full = c == &form ? c->Name() : form.Name() + "." + ControlPath(*c, form);
            // Accepts the full path or an ending of it that begins after a dot. With btnOK on Main
            // and another on the embedded form Sub, "Main.btnOK" fits both loosely, but only
            // "Main.btnOK" and not "Main.Sub.btnOK" ends that way. Plain "btnOK" ends both and
            // stays ambiguous.
            if (full == path ||
                (full.size() > path.size() && full.compare(full.size() - path.size(), path.size(), path) == 0 &&
                 full[full.size() - path.size() - 1] == '.'))
                exact.push_back(c);
        }
        if (exact.size() == 1)
            return *exact.front();
    }
    if (found.size() == 1)
        return *found.front();
    if (found.empty())
        throw EDriverError("no control " + path + " on " + Quoted(form.Name()) + " (" + form.ClassName() +
                           "): `dump` lists the names");
    std::string names;
    for (vcl::TControl* c : found)
        names += (names.empty() ? "" : ", ") + ControlPath(*c, form);
    throw EDriverError("several controls answer to " + path + " (" + names + "): give the path");
}

void ClickControl(vcl::TControl& control, std::optional<gdi::TPoint> at) {
    // The target is worked out once and used for the three messages, so the release goes where the
    // press went even if a handler moves the control.
    const TTarget t = MouseTarget(control, at);
    // The mouse arrives before it presses, so that a control which tracks the mouse knows it is
    // there.
    win::SendMessage(t.Window, vcl::WM_MOUSEMOVE, 0, t.Point);
    win::SendMessage(t.Window, vcl::WM_LBUTTONDOWN, MK_LBUTTON, t.Point);
    win::SendMessage(t.Window, vcl::WM_LBUTTONUP, 0, t.Point);
}

void DoubleClickControl(vcl::TControl& control, std::optional<gdi::TPoint> at) {
    const TTarget t = MouseTarget(control, at);
    win::SendMessage(t.Window, vcl::WM_MOUSEMOVE, 0, t.Point);
    win::SendMessage(t.Window, vcl::WM_LBUTTONDOWN, MK_LBUTTON, t.Point);
    win::SendMessage(t.Window, vcl::WM_LBUTTONUP, 0, t.Point);
    // The second press comes as the double-click message in place of another WM_LBUTTONDOWN. The
    // handlers of the first click have run by then.
    win::SendMessage(t.Window, vcl::WM_LBUTTONDBLCLK, MK_LBUTTON, t.Point);
    win::SendMessage(t.Window, vcl::WM_LBUTTONUP, 0, t.Point);
}

// Takes the modifiers off the front, then reads the rest as a letter or digit, a function key or a
// name from NamedKeys. "Ctrl+Shift+A" sets both flags and gives the key 'A' with the character 1.
TKeyStroke ParseKey(const std::string& name) {
    TKeyStroke k;
    std::string rest = name;
    for (;;) {
        const std::string::size_type plus = rest.find('+');
        // A "+" at the very end has no key after it and does not separate: "Ctrl+" leaves the loop
        // whole and is refused below as an unknown key.
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        const std::string modifier = rest.substr(0, plus);
        if (rtl::SameText(modifier, "Ctrl"))
            k.Ctrl = true;
        else if (rtl::SameText(modifier, "Shift"))
            k.Shift = true;
        else if (rtl::SameText(modifier, "Alt"))
            k.Alt = true;
        else
            throw EDriverError("unknown modifier " + modifier + " in " + name + " (Ctrl, Shift, Alt)");
        rest = rest.substr(plus + 1);
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        // Letter keys have the code of the capital in either spelling; Shift decides the
        // character.
        k.Key = static_cast<uint16_t>(c);
        if (c >= 'A' && c <= 'Z')
            k.Char = k.Ctrl ? static_cast<uint32_t>(c - 'A' + 1) : static_cast<uint32_t>(k.Shift ? c : c - 'A' + 'a');
        else
            k.Char = k.Ctrl ? 0 : static_cast<uint32_t>(c);
    } else if (rest.size() >= 2 && (rest[0] == 'F' || rest[0] == 'f') &&
               rest.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::stoi(rest.substr(1));
        if (n < 1 || n > 12)
            throw EDriverError("unknown key " + name + ": " + KeyNames());
        // F5 gives 0x70 + 5 - 1 = 0x74.
        k.Key = static_cast<uint16_t>(VK_F1 + n - 1);
    } else {
        const TNamedKey* found = nullptr;
        for (const TNamedKey& n : NamedKeys)
            if (rtl::SameText(rest, n.Name))
                found = &n;
        if (!found)
            throw EDriverError("unknown key " + name + ": " + KeyNames());
        k.Key = found->Key;
        k.Char = found->Char;
    }
    // Alt makes a system key, which types no character into the control.
    if (k.Alt)
        k.Char = 0;
    return k;
}

std::string KeyNames() {
    std::string names;
    // Built from the table that ParseKey searches, so a key added there appears in the messages
    // too.
    for (const TNamedKey& n : NamedKeys)
        names += std::string(n.Name) + ", ";
    return names + "F1-F12, letters and digits, with Ctrl+, Shift+, Alt+";
}

void PressKey(vcl::TControl& control, const TKeyStroke& key) {
    vcl::TWinControl& target = Windowed(control);
    // Comes before Focus, so a refused key does not move the focus.
    CheckReachable(target);
    Focus(target);
    vcl::TCustomForm* form = vcl::GetParentForm(&target);
    // The form gets the key first, so it can preview it for the focused control; a control on no
    // form gets it directly.
    const win::HWND keyWindow = form ? form->Handle() : target.Handle();
    // The handles are taken now: the key may close the form that holds them.
    const win::HWND focused = FocusedWindow(target);
    // Lives until the function ends, so the handlers of the three messages see the modifiers held.
    THeldKeys held(key);
    win::SendMessage(keyWindow, win::WM_KEYDOWN, key.Key, 0);
    if (key.Char)
        win::SendMessage(focused, win::WM_CHAR, key.Char, 0);
    win::SendMessage(focused, win::WM_KEYUP, key.Key, 0);
}

void TypeText(vcl::TControl& control, const std::string& text) {
    vcl::TWinControl& target = Windowed(control);
    ClickControl(target);
    // For controls that do not take the focus from the click by themselves; otherwise the text
    // would go to the control that had it before.
    Focus(target);
    // The whole content is selected, so the text typed next replaces it. TypeInto by itself leaves
    // the selection as it is.
    win::SendMessage(FocusedWindow(target), vcl::EM_SETSEL, 0, -1);
    TypeInto(target, text);
}

void TypeInto(vcl::TWinControl& control, const std::string& text) {
    // Taken once: the whole text goes to this window, even if a handler moves the focus halfway.
    const win::HWND focused = FocusedWindow(control);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the sequence. A byte from 0x80 to 0xBF cannot begin
        // one and gives 0.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // Also catches a sequence cut off by the end of the text, before its bytes are read.
        // Characters sent earlier stay typed.
        if (length == 0 || i + length > text.size())
            throw EDriverError("the text is not UTF-8: " + text);
        // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three
        // and 0x07 for four.
        uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                throw EDriverError("the text is not UTF-8: " + text);
            // Each following byte adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // One message carries the whole code point, also above 0xFFFF; it is not split into
        // surrogates.
        win::SendMessage(focused, win::WM_CHAR, code, 0);
        i += length;
    }
}

std::string ControlText(vcl::TControl& control) {
    // A tree is described by the number of rows it shows, so collapsed or hidden nodes do not
    // count.
    if (auto* tree = dynamic_cast<vt::TBaseVirtualTree*>(&control)) {
        uint32_t rows = 0;
        for (vt::PVirtualNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n))
            ++rows;
        return "rows " + std::to_string(rows);
    }
    return control.Caption();
}

void DumpControls(vcl::TCustomForm& form, std::ostream& out) {
    ForEachControl(form, [&](vcl::TControl& c, int depth) {
        // The form is indented by 2 blanks, the controls on it by 4, and so on inwards.
        out << std::string(static_cast<std::size_t>(2 + 2 * depth), ' ') << Quoted(c.Name()) << "  " << c.ClassName()
            << "  \"" << ControlText(c) << "\"  " << (c.Enabled() ? "enabled" : "disabled") << " "
            << (c.Visible() ? "visible" : "hidden") << "\n";
    });
}

} // namespace host
