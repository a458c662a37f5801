#pragma once
// The module's date field: a date-time picker with a flat look of its own (a coloured double frame, a flat drop-down
// button with a drawn arrow, colours that follow focus and hover), fixed display formats, Enter acting as Tab, and
// editing that moves on from the year to the month to the day while the user types. Its button (or Alt+Down, F4)
// drops a month calendar down; a day picked there sets the date as typing does, firing OnChange.

#include "platform/rtl/DateTime.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/MonthCalendar.h"

#include <string>
#include <vector>

namespace zov {

enum DateFormat { DF_Null, DF_yyyyMMddHHmmss, DF_yyyyMMdd, DF_MMdd, DF_HHmm, DF_hhmmtt, DF_ddMMyyyyHHmm };
RTL_ENUM_NAMES(DateFormat, "DF_Null", "DF_yyyyMMddHHmmss", "DF_yyyyMMdd", "DF_MMdd", "DF_HHmm", "DF_hhmmtt",
               "DF_ddMMyyyyHHmm")

// The picker's format text of a display format; empty for a value outside the table.
std::string DateFormatText(DateFormat value);

class TTavrixDTPickerEx : public vcl::TCustomControl {
    RTL_DECLARE_PUBLISHED(TTavrixDTPickerEx, vcl::TCustomControl);
    VCL_DECLARE_MESSAGES(TTavrixDTPickerEx, vcl::TCustomControl);

public:
    explicit TTavrixDTPickerEx(vcl::TComponent* owner);
    ~TTavrixDTPickerEx() override;

    gdi::TColor FocusedBorderColor() const { return FFocusedBorderColor; }
    void SetFocusedBorderColor(gdi::TColor value) { SetColour(FFocusedBorderColor, value); }
    gdi::TColor UnfocusedBorderColor() const { return FUnfocusedBorderColor; }
    void SetUnfocusedBorderColor(gdi::TColor value) { SetColour(FUnfocusedBorderColor, value); }
    gdi::TColor focusedOutSideBorderColor() const { return FfocusedOutSideBorderColor; }
    void SetfocusedOutSideBorderColor(gdi::TColor value) { SetColour(FfocusedOutSideBorderColor, value); }
    gdi::TColor UnfocusedOutSideBorderColor() const { return FUnfocusedOutSideBorderColor; }
    void SetUnfocusedOutSideBorderColor(gdi::TColor value) { SetColour(FUnfocusedOutSideBorderColor, value); }
    gdi::TColor DisableColor() const { return FDisableColor; }
    void SetDisableColor(gdi::TColor value) { SetColour(FDisableColor, value); }
    gdi::TColor FousedBtnBackColor() const { return FFousedBtnBackColor; }
    void SetFousedBtnBackColor(gdi::TColor value) { SetColour(FFousedBtnBackColor, value); }
    gdi::TColor UnFousedBtnBackColor() const { return FUnFousedBtnBackColor; }
    void SetUnFousedBtnBackColor(gdi::TColor value) { SetColour(FUnFousedBtnBackColor, value); }
    gdi::TColor FousedArrColor() const { return FFousedArrColor; }
    void SetFousedArrColor(gdi::TColor value) { SetColour(FFousedArrColor, value); }
    gdi::TColor UnFousedArrColor() const { return FUnFousedArrColor; }
    void SetUnFousedArrColor(gdi::TColor value) { SetColour(FUnFousedArrColor, value); }
    DateFormat DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(DateFormat value);
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool value) { FTabOnEnter = value; }

    vcl::TNotifyEvent OnChange;
    vcl::TNotifyEvent OnMouseMoveIn;
    vcl::TNotifyEvent OnMouseMoveOut;

    // The picker's own value and format text (the picker's codes: yyyy, MM, dd, HH, hh, mm, ss, tt).
    rtl::TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(rtl::TDateTime value);
    const std::string& Format() const { return FFormat; }
    void SetFormat(const std::string& value);
    // The value as the picker shows it.
    std::string DisplayText() const;
    // The part of the format being edited (fields and the separators between them count alike).
    int EditedPart() const { return FEditedPart; }
    bool Highlighted() const { return FHighlight; }

    // The calendar dropped down under the field; the keys go to it while it is open (Enter picks, Esc closes).
    bool DroppedDown() const;
    void SetDroppedDown(bool value);
    // The calendar while it is dropped (to reach its days like a user), else nullptr.
    vcl::TCalendarPopup* Calendar() const;
    // The drop-down button, in client coordinates.
    gdi::TRect ButtonRect() const;

    void KeyPress(char& key) override;
    void KeyDown(uint16_t& key, vcl::TShiftState shift) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int32_t x, int32_t y) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    // After every change of the value the editing moves on: year to month to day.
    virtual void Change();
    void Paint() override;
    void CMMouseEnter(vcl::TMessage& msg);
    void CMMouseLeave(vcl::TMessage& msg);
    void WMChar(vcl::TMessage& msg);

private:
    struct TPart {
        std::string Code;
        bool Field = false;
    };
    bool Designing() const { return ComponentState().Contains(vcl::csDesigning); }
    void SetColour(gdi::TColor& field, gdi::TColor value);
    void SetHighlight(bool value);
    void TypeDigit(char digit);
    // A new value from the user: the change path of typing and of the calendar alike.
    void UserSetDate(rtl::TDateTime value);
    void CalendarSelect();
    void MoveToField(int step);
    std::string PartText(const TPart& part) const;

    gdi::TColor FFocusedBorderColor = 0xFFFFFF;
    gdi::TColor FUnfocusedBorderColor = 0xFFFFFF;
    gdi::TColor FfocusedOutSideBorderColor = 0x800000;
    gdi::TColor FUnfocusedOutSideBorderColor = 0x800000;
    gdi::TColor FDisableColor = 0x808080;
    gdi::TColor FFousedBtnBackColor = 0xC78D8D;
    gdi::TColor FUnFousedBtnBackColor = 0xDEBCBC;
    gdi::TColor FFousedArrColor = 0xFFFFFF;
    gdi::TColor FUnFousedArrColor = 0x000000;
    DateFormat FDisplayFormat = DF_Null;
    bool FTabOnEnter = true;
    rtl::TDateTime FDateTime = 0;
    std::string FFormat;
    std::vector<TPart> FParts;
    int FEditedPart = 0;
    std::string FTyped;
    bool FHighlight = false;
    vcl::TCalendarPopup* FCalendar = nullptr;
};

} // namespace zov
