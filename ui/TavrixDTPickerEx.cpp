/*
 * Draws and runs a date and time field with a drop-down calendar. SetFormat cuts the format into
 * parts, fields such as yyyy and the text between them, and painting, arrow keys and typed digits
 * work on that list, with FEditedPart as the index of the current part. Digits gather in FTyped
 * until the field is full and are then merged into FDateTime. Typing and the calendar both end in
 * UserSetDate, which stores the value, moves on and calls OnChange, while SetDateTime only stores
 * and repaints. Mouse and focus set FHighlight, which picks colours in Paint.
 */
#include "ui/TavrixDTPickerEx.h"

#include "platform/gdi/Text.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Messages.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zov {

namespace {

// Without a format text the picker shows the short date, which the module sets to this.
constexpr const char* ShortDateFormat = "yyyy-MM-dd";
// The system's scroll-thumb width, which the drop-down button takes.
constexpr int32_t ThumbWidth = 17;

// Case matters: M is the month and m the minute, H the hour of 24 and h the hour of 12.
bool IsFieldLetter(char c) {
    return std::string_view("yMdHhmst").find(c) != std::string_view::npos;
}

// 7 becomes 07; a number with more than two digits is left as it is.
std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    if (s.size() < 2)
        s.insert(s.begin(), '0');
    return s;
}

} // namespace

// A value outside the enumeration gives an empty text, which SetFormat treats as the short date.
std::string DateFormatText(DateFormat value) {
    switch (value) {
    case DF_Null:
    case DF_yyyyMMdd:
        return "yyyy-MM-dd";
    case DF_yyyyMMddHHmmss:
        return "yyyy-MM-dd HH:mm:ss";
    case DF_MMdd:
        return "MM-dd";
    case DF_HHmm:
        return "HH:mm";
    case DF_hhmmtt:
        return "hh:mm tt";
    case DF_ddMMyyyyHHmm:
        return "dd-MM-yyyy HH:mm";
    }
    return {};
}

RTL_PUBLISHED(TTavrixDTPickerEx) {
    using P = TTavrixDTPickerEx;
    reg.Integer("FocusedBorderColor", &P::FocusedBorderColor, &P::SetFocusedBorderColor, 0xFFFFFF).TypeName("TColor");
    reg.Integer("UnfocusedBorderColor", &P::UnfocusedBorderColor, &P::SetUnfocusedBorderColor, 0xFFFFFF)
        .TypeName("TColor");
    // A TColor holds blue in its high byte and red in its low one, so 0x800000 is a dark blue.
    reg.Integer("focusedOutSideBorderColor", &P::focusedOutSideBorderColor, &P::SetfocusedOutSideBorderColor, 0x800000)
        .TypeName("TColor");
    reg.Integer("UnfocusedOutSideBorderColor", &P::UnfocusedOutSideBorderColor, &P::SetUnfocusedOutSideBorderColor,
                0x800000)
        .TypeName("TColor");
    reg.Integer("DisableColor", &P::DisableColor, &P::SetDisableColor, 0x808080).TypeName("TColor");
    reg.Integer("FousedBtnBackColor", &P::FousedBtnBackColor, &P::SetFousedBtnBackColor, 0xC78D8D).TypeName("TColor");
    reg.Integer("UnFousedBtnBackColor", &P::UnFousedBtnBackColor, &P::SetUnFousedBtnBackColor, 0xDEBCBC)
        .TypeName("TColor");
    reg.Integer("FousedArrColor", &P::FousedArrColor, &P::SetFousedArrColor, 0xFFFFFF).TypeName("TColor");
    reg.Integer("UnFousedArrColor", &P::UnFousedArrColor, &P::SetUnFousedArrColor, 0).TypeName("TColor");
    reg.Enum("DisplayFormat", &P::DisplayFormat, &P::SetDisplayFormat);
    reg.Enum("TabOnEnter", &P::TabOnEnter, &P::SetTabOnEnter, true);
    reg.Event("OnChange", &P::OnChange, &P::OnChange, "TNotifyEvent");
    reg.Event("OnMouseMoveIn", &P::OnMouseMoveIn, &P::OnMouseMoveIn, "TNotifyEvent");
    reg.Event("OnMouseMoveOut", &P::OnMouseMoveOut, &P::OnMouseMoveOut, "TNotifyEvent");
}

VCL_MESSAGES(TTavrixDTPickerEx) {
    table.Add(vcl::CM_MOUSEENTER, &TTavrixDTPickerEx::CMMouseEnter);
    table.Add(vcl::CM_MOUSELEAVE, &TTavrixDTPickerEx::CMMouseLeave);
    table.Add(win::WM_CHAR, &TTavrixDTPickerEx::WMChar);
}

TTavrixDTPickerEx::TTavrixDTPickerEx(vcl::TComponent* owner) : TCustomControl(owner) {
    SetParentColor(false);
    SetColor(gdi::clWindow);
    SetTabStop(true);
    SetBounds(Left(), Top(), 186, 21);
    // The empty format fills the list of parts with the short date. TypeDigit and Change index
    // that list and rely on its never being empty.
    SetFormat({});
}

TTavrixDTPickerEx::~TTavrixDTPickerEx() {
    // The calendar goes first: closing it must not reach a picker half destroyed.
    delete std::exchange(FCalendar, nullptr);
}

// The reference is the member to change, so one method serves all the colours. An equal value
// costs no repaint, and in the designer the value is only stored.
void TTavrixDTPickerEx::SetColour(gdi::TColor& field, gdi::TColor value) {
    if (field == value)
        return;
    field = value;
    if (!Designing())
        Invalidate();
}

// Setting the same format again is not skipped: the parts are rebuilt and the window is dropped
// all the same.
void TTavrixDTPickerEx::SetDisplayFormat(DateFormat value) {
    FDisplayFormat = value;
    SetFormat(DateFormatText(value));
    // The window takes its format anew when it is made again.
    if (HandleAllocated())
        DestroyHandle();
}

// The parts of yyyy-MM-dd are yyyy, -, MM, - and dd, with the fields at 0, 2 and 4.
void TTavrixDTPickerEx::SetFormat(const std::string& value) {
    FFormat = value;
    FParts.clear();
    // FFormat keeps the empty text; only the parts use the default.
    const std::string text = value.empty() ? ShortDateFormat : value;
    for (char c : text) {
        // Neighbouring text characters join whatever they are, but a field grows only by its own
        // letter, so HHmm becomes HH and mm.
        const bool field = IsFieldLetter(c);
        if (!FParts.empty() && FParts.back().Field == field && (!field || FParts.back().Code.back() == c))
            FParts.back().Code += c;
        else
            FParts.push_back({std::string(1, c), field});
    }
    // The old index may lie past the end of the new list, and half-typed digits belong to a field
    // that may be gone.
    FEditedPart = 0;
    FTyped.clear();
    Invalidate();
}

void TTavrixDTPickerEx::SetDateTime(rtl::TDateTime value) {
    FDateTime = value;
    Invalidate();
}

std::string TTavrixDTPickerEx::PartText(const TPart& part) const {
    if (!part.Field)
        return part.Code;
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    rtl::DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
    const std::string& c = part.Code;
    const bool two = c.size() >= 2;
    // A single letter shows the number as it is and two letters pad it: the 5th is 5 for d and 05
    // for dd.
    auto num = [two](int v) { return two ? TwoDigits(v) : std::to_string(v); };
    switch (c[0]) {
    case 'y':
        // 2018 shows as 2018 for yyyy and as 18 for yy.
        return c.size() >= 3 ? std::to_string(y) : TwoDigits(y % 100);
    case 'M':
        return num(mo);
    case 'd':
        return num(d);
    case 'H':
        return num(h);
    case 'h':
        // Midnight and noon both show as 12, and 13 shows as 1.
        return num(h % 12 == 0 ? 12 : h % 12);
    case 'm':
        return num(mi);
    case 's':
        return num(s);
    default: // 't'
        return two ? (h < 12 ? "AM" : "PM") : (h < 12 ? "A" : "P");
    }
}

// Only the stored value is shown; digits waiting in FTyped appear once their field is complete.
std::string TTavrixDTPickerEx::DisplayText() const {
    std::string out;
    for (const auto& p : FParts)
        out += PartText(p);
    return out;
}

void TTavrixDTPickerEx::TypeDigit(char digit) {
    const TPart& part = FParts[static_cast<size_t>(FEditedPart)];
    // Digits typed on a separator or on the AM/PM part are ignored.
    if (!part.Field || part.Code[0] == 't')
        return;
    FTyped += digit;
    // Even a field of one letter waits for two digits, so the 5th is typed as 05.
    const size_t width = part.Code[0] == 'y' && part.Code.size() >= 3 ? 4 : 2;
    if (FTyped.size() < width)
        return;
    int v = std::stoi(FTyped);
    // The digits are dropped before the value is tested, so a refused entry does not mix with the
    // next one.
    FTyped.clear();
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    rtl::DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
    int year = y, month = mo, day = d, hour = h, minute = mi, second = s;
    switch (part.Code[0]) {
    case 'y':
        year = part.Code.size() >= 3 ? v : 2000 + v;
        break;
    case 'M':
        month = v;
        break;
    case 'd':
        day = v;
        break;
    case 'H':
        hour = v;
        break;
    case 'h':
        // The half of the day is kept from the old hour: at 15:00, typing 04 gives 4 + 12 = 16,
        // and typing 12 gives 0 + 12, which is noon.
        hour = (v % 12) + (hour >= 12 ? 12 : 0);
        break;
    case 'm':
        minute = v;
        break;
    // Only seconds are left here, since the AM/PM part has returned above.
    default:
        second = v;
        break;
    }
    rtl::TDateTime date = 0;
    rtl::TDateTime time = 0;
    // A day past the end of the new month is cut to its last day, as the picker does.
    while (day > 28 && !rtl::TryEncodeDate(year, month, day, date))
        --day;
    // The date is tested again because a day up to 28 skips the loop, and a month of 13 fails for
    // each day until the loop stops at 28. A typed day 99 ends as 31 in January, while day 00 is
    // refused.
    if (!rtl::TryEncodeDate(year, month, day, date) || !rtl::TryEncodeTime(hour, minute, second, 0, time))
        return; // an impossible field (month 13, hour 25) leaves the value as it was
    // A TDateTime counts days in its whole part and the time of day in its fraction, so the sum
    // joins them. The milliseconds are reset to 0.
    UserSetDate(date + time);
}

// The handler runs last, so it finds the new value stored and the next field already current.
void TTavrixDTPickerEx::UserSetDate(rtl::TDateTime value) {
    SetDateTime(value);
    Change();
    if (OnChange)
        OnChange(this);
}

// A closed calendar is kept for the next time, so the pointer alone does not tell whether it is
// open.
bool TTavrixDTPickerEx::DroppedDown() const {
    return FCalendar && FCalendar->IsOpen();
}

vcl::TCalendarPopup* TTavrixDTPickerEx::Calendar() const {
    return DroppedDown() ? FCalendar : nullptr;
}

void TTavrixDTPickerEx::SetDroppedDown(bool value) {
    if (value == DroppedDown())
        return;
    // Past the test above, a false value means that the calendar is open, so FCalendar is not null
    // here.
    if (!value) {
        FCalendar->ClosePopup();
        return;
    }
    // The calendar is made on first use and has no owner; the destructor deletes it. Its handlers
    // hold this picker, which therefore must outlive it.
    if (!FCalendar) {
        FCalendar = new vcl::TCalendarPopup(nullptr);
        FCalendar->SetPopupOwner(this);
        FCalendar->Calendar()->OnSelect = [this](vcl::TObject*) { CalendarSelect(); };
        FCalendar->OnCloseUp = [this](vcl::TObject*) { Invalidate(); };
    }
    // Font and date are handed over at each opening, as both may have changed since the last.
    FCalendar->Calendar()->Font()->Assign(Font());
    FCalendar->Calendar()->SetDate(FDateTime);
    SetHighlight(true);
    FCalendar->DropDownUnder(this);
}

// The calendar closes before the value changes, so that the change handlers see it closed.
void TTavrixDTPickerEx::CalendarSelect() {
    const rtl::TDateTime day = FCalendar->Calendar()->Date();
    FCalendar->ClosePopup();
    FTyped.clear();
    // Picking the day already shown changes nothing and calls no handler. Otherwise the time of
    // day is kept: 14:30 on the 5th becomes 14:30 on the 8th.
    if (std::floor(FDateTime) != day)
        UserSetDate(day + rtl::TimeOf(FDateTime));
}

// Paint and MouseDown both use this, so the clickable area is the one drawn. For a client area of
// 186 by 21 it runs from 167 to 183 across and from 3 to 18 down.
gdi::TRect TTavrixDTPickerEx::ButtonRect() const {
    const gdi::TRect whole = ClientRect();
    const gdi::TRect client{whole.Left + 2, whole.Top + 2, whole.Right - 2, whole.Bottom - 2};
    return {client.Right - ThumbWidth, client.Top + 1, client.Right - 1, client.Bottom - 1};
}

// A finished field passes on to the next: 0 goes to 2 and 2 to 4, past the separators, and later
// indexes stay. With HH:mm there are three parts, so the 4 reached from 2 is cut back to 2.
void TTavrixDTPickerEx::Change() {
    if (FEditedPart == 0 || FEditedPart == 2)
        FEditedPart += 2;
    FEditedPart = std::min(FEditedPart, static_cast<int>(FParts.size()) - 1);
    Invalidate();
}

// The step is -1 or 1. Separators are passed over, and at either end the index stays where it is,
// but half-typed digits are dropped in any case.
void TTavrixDTPickerEx::MoveToField(int step) {
    FTyped.clear();
    for (int i = FEditedPart + step; i >= 0 && i < static_cast<int>(FParts.size()); i += step)
        if (FParts[static_cast<size_t>(i)].Field) {
            FEditedPart = i;
            break;
        }
    Invalidate();
}

// The inherited part runs first, so a handler that sets the key to 0 stops everything below.
void TTavrixDTPickerEx::KeyDown(uint16_t& key, vcl::TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key == vcl::VK_F4 || ((key == vcl::VK_DOWN || key == vcl::VK_UP) && shift.Contains(vcl::ssAlt))) {
        // These keys only open: with the calendar already down, the call does nothing.
        SetDroppedDown(true);
        key = 0;
        return;
    }
    if (key == vcl::VK_LEFT || key == vcl::VK_RIGHT)
        MoveToField(key == vcl::VK_LEFT ? -1 : 1);
}

void TTavrixDTPickerEx::KeyPress(char& key) {
    TCustomControl::KeyPress(key);
    if (key == '\r' && FTabOnEnter) {
        // The Tab is posted rather than sent, so it is handled after this key press is over, and
        // clearing the key keeps the Enter from going further.
        win::PostMessage(Handle(), win::WM_KEYDOWN, vcl::VK_TAB, 0);
        key = 0;
    }
}

void TTavrixDTPickerEx::WMChar(vcl::TMessage& msg) {
    TCustomControl::WMChar(msg);
    // A digit counts only if the inherited handling leaves a nonzero Result.
    if (msg.Result != 0 && msg.WParam >= '0' && msg.WParam <= '9')
        TypeDigit(static_cast<char>(msg.WParam));
}

void TTavrixDTPickerEx::SetHighlight(bool value) {
    FHighlight = value;
    if (!Designing())
        Invalidate();
}

void TTavrixDTPickerEx::CMMouseEnter(vcl::TMessage& msg) {
    TCustomControl::CMMouseEnter(msg);
    SetHighlight(true);
    if (OnMouseMoveIn)
        OnMouseMoveIn(this);
}

// The highlight goes even when the picker has the focus; Paint then keeps the outer frames lit
// through Focused().
void TTavrixDTPickerEx::CMMouseLeave(vcl::TMessage& msg) {
    TCustomControl::CMMouseLeave(msg);
    SetHighlight(false);
    if (OnMouseMoveOut)
        OnMouseMoveOut(this);
}

void TTavrixDTPickerEx::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int32_t x, int32_t y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != vcl::mbLeft)
        return;
    SetHighlight(true);
    // A second click on the button closes the calendar; a click elsewhere only highlights.
    if (gdi::PtInRect(ButtonRect(), {x, y}))
        SetDroppedDown(!DroppedDown());
}

void TTavrixDTPickerEx::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int32_t x, int32_t y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button == vcl::mbLeft)
        SetHighlight(true);
}

void TTavrixDTPickerEx::DoEnter() {
    TCustomControl::DoEnter();
    // Each visit starts at the first part, which is a field in all the formats of DateFormatText.
    FEditedPart = 0;
    FTyped.clear();
    SetHighlight(true);
}

void TTavrixDTPickerEx::DoExit() {
    TCustomControl::DoExit();
    // An unfinished field is given up on leaving, and the value stays as it was.
    FTyped.clear();
    SetHighlight(false);
}

void TTavrixDTPickerEx::Paint() {
    gdi::TCanvas& c = Canvas();
    const gdi::TRect whole = ClientRect();
    // The picker's sunken edge takes two pixels on each side; the client area lies inside it.
    const gdi::TRect client{whole.Left + 2, whole.Top + 2, whole.Right - 2, whole.Bottom - 2};
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(whole);
    c.Font().Assign(*Font());
    // With a clear brush the text is drawn without a background of its own.
    c.Brush().SetStyle(gdi::bsClear);
    gdi::TRect text{client.Left + 2, client.Top, client.Right - ThumbWidth, client.Bottom};
    c.DrawText(DisplayText(), &text, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);

    // The frames are lit by mouse or focus, the button and its arrow by FHighlight alone.
    const bool hot = FHighlight || Focused();
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(hot ? FfocusedOutSideBorderColor : FUnfocusedOutSideBorderColor);
    c.FrameRect(whole);
    c.Brush().SetColor(hot ? FFocusedBorderColor : FUnfocusedBorderColor);
    c.FrameRect({whole.Left + 1, whole.Top + 1, whole.Right - 1, whole.Bottom - 1});
    c.FrameRect({whole.Left + 2, whole.Top + 2, whole.Right - 2, whole.Bottom - 2});

    c.Pen().SetWidth(1);
    // Disabled comes before highlighted, so a disabled picker shows its own colour even under the
    // mouse.
    c.Pen().SetColor(!Enabled() ? FDisableColor : FHighlight ? FFocusedBorderColor : FUnfocusedBorderColor);
    c.Brush().SetStyle(gdi::bsClear);
    // This outline lies on the same pixels as the innermost frame and covers it; the clear brush
    // keeps it from filling over the text.
    c.Rectangle(client);

    const gdi::TRect button = ButtonRect();
    // The brush must be solid again, or the button would not be filled.
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(FHighlight ? FFousedBtnBackColor : FUnFousedBtnBackColor);
    c.FillRect(button);

    c.Pen().SetColor(FHighlight ? FFousedArrColor : FUnFousedArrColor);
    const int32_t l = button.Left;
    const int32_t y = button.Top + button.Height() / 2;
    // LineTo leaves out its end point, so the rows are 5, 3 and 1 pixels wide and form an arrow
    // pointing down.
    for (int32_t i = 0; i < 3; ++i) {
        c.MoveTo(l + 5 + i, y + i);
        c.LineTo(l + 10 - i, y + i);
    }
}

} // namespace zov
