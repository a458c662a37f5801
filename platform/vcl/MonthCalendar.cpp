#include "platform/vcl/MonthCalendar.h"

#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"

#include <array>
#include <cmath>

namespace vcl {

namespace {

const TResourceClasses<TMonthCalendar> Registered;

constexpr int32_t Margin = 2;
constexpr int32_t TitleHeight = 24;
constexpr int32_t HeaderHeight = 18;
constexpr int32_t CellWidth = 24;
constexpr int32_t CellHeight = 18;
constexpr int32_t FooterHeight = 20;
constexpr int32_t GridTop = Margin + TitleHeight + HeaderHeight;
constexpr const char* WeekDays[] = {"日", "一", "二", "三", "四", "五", "六"};

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    if (s.size() < 2)
        s.insert(s.begin(), '0');
    return s;
}

std::string DateText(rtl::TDateTime d) {
    return std::to_string(rtl::YearOf(d)) + "-" + TwoDigits(rtl::MonthOf(d)) + "-" + TwoDigits(rtl::DayOf(d));
}

} // namespace

RTL_PUBLISHED(TMonthCalendar) {
    reg.Event("OnSelect", &TMonthCalendar::OnSelect, &TMonthCalendar::OnSelect, "TNotifyEvent");
}

TMonthCalendar::TMonthCalendar(TComponent* owner) : TCustomControl(owner) {
    SetParentColor(false);
    SetColor(gdi::clWindow);
    SetBounds(Left(), Top(), 7 * CellWidth + 2 * Margin, GridTop + 6 * CellHeight + FooterHeight + Margin);
    FToday = rtl::Date();
    SetDate(FToday);
}

void TMonthCalendar::SetDate(rtl::TDateTime value) {
    FDate = std::floor(value);
    FYear = rtl::YearOf(FDate);
    FMonth = rtl::MonthOf(FDate);
    Invalidate();
}

void TMonthCalendar::SetToday(rtl::TDateTime value) {
    FToday = std::floor(value);
    Invalidate();
}

void TMonthCalendar::SetView(int year, int month) {
    // Month 0 and 13 step into the neighbouring years.
    year += (month - 1 + 1200) / 12 - 100;
    month = (month - 1 + 1200) % 12 + 1;
    if (year < 1 || year > 9999)
        return;
    FYear = year;
    FMonth = month;
    Invalidate();
}

rtl::TDateTime TMonthCalendar::FirstShown() const {
    const rtl::TDateTime first = rtl::EncodeDate(FYear, FMonth, 1);
    return first - (rtl::DayOfWeek(first) - 1);
}

TRect TMonthCalendar::PrevButtonRect() const {
    return {Margin + 2, Margin + 2, Margin + 2 + 20, Margin + TitleHeight - 2};
}

TRect TMonthCalendar::NextButtonRect() const {
    const int32_t right = Width() - Margin - 2;
    return {right - 20, Margin + 2, right, Margin + TitleHeight - 2};
}

TRect TMonthCalendar::DayRect(rtl::TDateTime day) const {
    const int index = static_cast<int>(std::floor(day) - FirstShown());
    if (index < 0 || index >= 42)
        return {};
    const int32_t x = Margin + index % 7 * CellWidth, y = GridTop + index / 7 * CellHeight;
    return {x, y, x + CellWidth, y + CellHeight};
}

TRect TMonthCalendar::TodayRect() const {
    const int32_t top = GridTop + 6 * CellHeight;
    return {Margin, top, Width() - Margin, top + FooterHeight};
}

bool TMonthCalendar::DateAtPos(TPoint p, rtl::TDateTime& day) const {
    if (p.X < Margin || p.X >= Margin + 7 * CellWidth || p.Y < GridTop || p.Y >= GridTop + 6 * CellHeight)
        return false;
    day = FirstShown() + (p.Y - GridTop) / CellHeight * 7 + (p.X - Margin) / CellWidth;
    return true;
}

void TMonthCalendar::Select() {
    if (OnSelect)
        OnSelect(this);
}

bool TMonthCalendar::CalendarKeyDown(uint16_t key) {
    const int dom = rtl::DayOf(FDate);
    switch (key) {
    case VK_LEFT:
        SetDate(FDate - 1);
        return true;
    case VK_RIGHT:
        SetDate(FDate + 1);
        return true;
    case VK_UP:
        SetDate(FDate - 7);
        return true;
    case VK_DOWN:
        SetDate(FDate + 7);
        return true;
    case VK_PRIOR:
        SetDate(rtl::IncMonth(FDate, -1));
        return true;
    case VK_NEXT:
        SetDate(rtl::IncMonth(FDate, 1));
        return true;
    case VK_HOME:
        SetDate(FDate - (dom - 1));
        return true;
    case VK_END:
        SetDate(FDate - dom + rtl::DaysInMonth(rtl::YearOf(FDate), rtl::MonthOf(FDate)));
        return true;
    case VK_RETURN:
        Select();
        return true;
    default:
        return false;
    }
}

void TMonthCalendar::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    TCustomControl::MouseDown(button, shift, x, y);
    FPressed = -1;
    if (button != mbLeft)
        return;
    if (gdi::PtInRect(PrevButtonRect(), {x, y}))
        SetView(FYear, FMonth - 1);
    else if (gdi::PtInRect(NextButtonRect(), {x, y}))
        SetView(FYear, FMonth + 1);
    else if (rtl::TDateTime day = 0; DateAtPos({x, y}, day))
        FPressed = day;
    else if (gdi::PtInRect(TodayRect(), {x, y}))
        FPressed = FToday;
}

void TMonthCalendar::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != mbLeft || FPressed < 0)
        return;
    rtl::TDateTime day = 0;
    const bool onDay = DateAtPos({x, y}, day) && day == FPressed;
    const bool onToday = gdi::PtInRect(TodayRect(), {x, y}) && FPressed == FToday;
    FPressed = -1;
    if (!onDay && !onToday)
        return;
    SetDate(onDay ? day : FToday);
    Select();
}

void TMonthCalendar::Paint() {
    gdi::TCanvas& c = Canvas();
    const TRect whole = ClientRect();
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(whole);
    c.Brush().SetColor(gdi::clWindowFrame);
    c.FrameRect(whole);
    c.Font().Assign(*Font());

    // The title band with the month and the two buttons' arrows.
    const TRect title{Margin, Margin, Width() - Margin, Margin + TitleHeight};
    c.Brush().SetColor(gdi::clHighlight);
    c.FillRect(title);
    c.Font().SetColor(gdi::clHighlightText);
    c.Brush().SetStyle(gdi::bsClear);
    TRect tr = title;
    c.DrawText(std::to_string(FYear) + "年" + std::to_string(FMonth) + "月", &tr,
               gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(gdi::clHighlightText);
    c.Pen().SetColor(gdi::clHighlightText);
    for (bool prev : {true, false}) {
        const TRect b = prev ? PrevButtonRect() : NextButtonRect();
        const int32_t cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
        const int32_t d = prev ? -2 : 2;
        const TPoint tri[] = {{cx - d, cy - 4}, {cx - d, cy + 4}, {cx + d, cy}};
        c.Polygon(tri);
    }

    c.Brush().SetStyle(gdi::bsClear);
    c.Font().SetColor(gdi::clHighlight);
    for (int i = 0; i < 7; ++i) {
        TRect h{Margin + i * CellWidth, Margin + TitleHeight, Margin + (i + 1) * CellWidth, GridTop - 1};
        c.DrawText(WeekDays[i], &h, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    }
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(gdi::clBtnShadow);
    c.FillRect({Margin + 2, GridTop - 1, Width() - Margin - 2, GridTop});

    const rtl::TDateTime first = FirstShown();
    for (int i = 0; i < 42; ++i) {
        const rtl::TDateTime day = first + i;
        TRect r = DayRect(day);
        const bool selected = day == FDate;
        if (selected) {
            c.Brush().SetStyle(gdi::bsSolid);
            c.Brush().SetColor(gdi::clHighlight);
            c.FillRect(r);
        }
        if (day == FToday) {
            c.Brush().SetStyle(gdi::bsSolid);
            c.Brush().SetColor(gdi::clRed);
            c.FrameRect(r);
        }
        c.Font().SetColor(selected                      ? gdi::clHighlightText
                          : rtl::MonthOf(day) != FMonth ? gdi::clGrayText
                                                        : gdi::clWindowText);
        c.Brush().SetStyle(gdi::bsClear);
        c.DrawText(std::to_string(rtl::DayOf(day)), &r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    }

    TRect footer = TodayRect();
    c.Brush().SetStyle(gdi::bsSolid);
    c.Brush().SetColor(gdi::clRed);
    c.FrameRect({footer.Left + 6, footer.Top + 5, footer.Left + 18, footer.Bottom - 5});
    c.Brush().SetStyle(gdi::bsClear);
    c.Font().SetColor(gdi::clWindowText);
    footer.Left += 24;
    c.DrawText("今天：" + DateText(FToday), &footer, gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}

// ---- TCalendarPopup

RTL_PUBLISHED(TCalendarPopup) {}

TCalendarPopup::TCalendarPopup(TComponent* owner) : TPopupWindow(owner), FCalendar(new TMonthCalendar(this)) {
    FCalendar->SetParent(this);
    SetBounds(0, 0, FCalendar->Width(), FCalendar->Height());
}

bool TCalendarPopup::PopupKeyDown(uint16_t key, TShiftState shift) {
    return TPopupWindow::PopupKeyDown(key, shift) || FCalendar->CalendarKeyDown(key);
}

void TCalendarPopup::Closed() {
    if (OnCloseUp)
        OnCloseUp(this);
}

} // namespace vcl
