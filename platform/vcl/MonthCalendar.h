#pragma once
// The month calendar: a month's title between a previous and a next button, the weekday header (Sunday first), six
// weeks of days (the neighbouring months' in grey), the selected day in the highlight colours, today framed in red,
// and a footer naming today. TCalendarPopup drops it down under a date field.
//
// The mouse: the buttons turn the month; a day released on (or the footer, for today) is selected and OnSelect
// fires. The keys (CalendarKeyDown): Left/Right a day, Up/Down a week, PgUp/PgDn a month, Home/End the first and
// last day of the month; Enter fires OnSelect for the day selected. Moving the selection shows its month.

#include "platform/rtl/DateTime.h"
#include "platform/vcl/Popups.h"

namespace vcl {

class TMonthCalendar : public TCustomControl {
    RTL_DECLARE_PUBLISHED(TMonthCalendar, TCustomControl);

public:
    explicit TMonthCalendar(TComponent* owner);

    // The selected day (whole days: a time part is dropped).
    rtl::TDateTime Date() const { return FDate; }
    void SetDate(rtl::TDateTime value);
    // The day marked as today: the system's date when the calendar is made.
    rtl::TDateTime Today() const { return FToday; }
    void SetToday(rtl::TDateTime value);
    int ViewYear() const { return FYear; }
    int ViewMonth() const { return FMonth; }
    void SetView(int year, int month);

    // Where things lie, in client coordinates; DayRect is empty for a day outside the six weeks shown.
    TRect PrevButtonRect() const;
    TRect NextButtonRect() const;
    TRect DayRect(rtl::TDateTime day) const;
    TRect TodayRect() const;
    // The day under the point; false when the point is on no day.
    bool DateAtPos(TPoint p, rtl::TDateTime& day) const;

    // True when the calendar took the key.
    bool CalendarKeyDown(uint16_t key);
    TNotifyEvent OnSelect;

    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;

protected:
    void Paint() override;

private:
    rtl::TDateTime FirstShown() const;
    void Select();
    rtl::TDateTime FDate = 0;
    rtl::TDateTime FToday = 0;
    int FYear = 1899;
    int FMonth = 12;
    rtl::TDateTime FPressed = -1;
};

// A month calendar as a popup; the keys of its owner go to the calendar, Esc closes it.
class TCalendarPopup : public TPopupWindow {
    RTL_DECLARE_PUBLISHED(TCalendarPopup, TPopupWindow);

public:
    explicit TCalendarPopup(TComponent* owner);
    TMonthCalendar* Calendar() const { return FCalendar; }
    bool PopupKeyDown(uint16_t key, TShiftState shift) override;
    TNotifyEvent OnCloseUp;

protected:
    void Closed() override;

private:
    TMonthCalendar* FCalendar;
};

} // namespace vcl
