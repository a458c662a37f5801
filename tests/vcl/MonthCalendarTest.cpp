#include "platform/vcl/MonthCalendar.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Window.h"

#include "tests/support/WinInput.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

using namespace testing_input;

rtl::TDateTime D(int y, int m, int d) {
    return rtl::EncodeDate(y, m, d);
}

TEST(MonthCalendarTest, KeysMoveTheSelectionAndItsMonthIsShown) {
    struct Case {
        rtl::TDateTime From;
        uint16_t Key;
        rtl::TDateTime To;
    };
    const Case cases[] = {
        {D(2024, 3, 1), VK_LEFT, D(2024, 2, 29)},   {D(2024, 2, 29), VK_RIGHT, D(2024, 3, 1)},
        {D(2024, 3, 5), VK_UP, D(2024, 2, 27)},     {D(2024, 12, 28), VK_DOWN, D(2025, 1, 4)},
        {D(2024, 3, 31), VK_PRIOR, D(2024, 2, 29)}, {D(2024, 1, 31), VK_NEXT, D(2024, 2, 29)},
        {D(2024, 3, 17), VK_HOME, D(2024, 3, 1)},   {D(2023, 2, 3), VK_END, D(2023, 2, 28)},
    };
    for (const Case& c : cases) {
        TMonthCalendar cal(nullptr);
        cal.SetDate(c.From);
        EXPECT_TRUE(cal.CalendarKeyDown(c.Key));
        EXPECT_EQ(cal.Date(), c.To) << rtl::YearOf(c.From) << "-" << rtl::MonthOf(c.From) << " key " << c.Key;
        EXPECT_EQ(cal.ViewYear(), rtl::YearOf(c.To));
        EXPECT_EQ(cal.ViewMonth(), rtl::MonthOf(c.To));
    }
    TMonthCalendar cal(nullptr);
    EXPECT_FALSE(cal.CalendarKeyDown('A'));
}

TEST(MonthCalendarTest, TheMousePicksADayOfTheMonthShownOrOfItsNeighbours) {
    TForm form(nullptr);
    auto* cal = new TMonthCalendar(&form);
    cal->SetParent(&form);
    cal->SetDate(D(2024, 3, 15));
    int selected = 0;
    cal->OnSelect = [&](TObject*) { ++selected; };
    // March 2024 begins on a Friday: the grid starts on Sunday 25 February and shows six weeks.
    EXPECT_FALSE(cal->DayRect(D(2024, 2, 25)).IsEmpty());
    EXPECT_TRUE(cal->DayRect(D(2024, 2, 24)).IsEmpty());
    EXPECT_EQ(cal->DayRect(D(2024, 3, 1)).Left - cal->DayRect(D(2024, 2, 25)).Left, 5 * 24);
    EXPECT_TRUE(cal->DayRect(D(2024, 4, 7)).IsEmpty());
    EXPECT_FALSE(cal->DayRect(D(2024, 4, 6)).IsEmpty());

    Click(form, Centre(cal->DayRect(D(2024, 3, 20))));
    EXPECT_EQ(cal->Date(), D(2024, 3, 20));
    EXPECT_EQ(selected, 1);
    // The buttons turn the month without selecting; a neighbouring month's day selects and shows its month.
    Click(form, Centre(cal->NextButtonRect()));
    Click(form, Centre(cal->NextButtonRect()));
    EXPECT_EQ(cal->ViewMonth(), 5);
    Click(form, Centre(cal->PrevButtonRect()));
    EXPECT_EQ(cal->ViewMonth(), 4);
    EXPECT_EQ(cal->Date(), D(2024, 3, 20));
    EXPECT_EQ(selected, 1);
    Click(form, Centre(cal->DayRect(D(2024, 3, 31))));
    EXPECT_EQ(cal->Date(), D(2024, 3, 31));
    EXPECT_EQ(cal->ViewMonth(), 3);
    // Pressed on one day and released on another: nothing.
    win::SendMessage(form.Handle(), WM_LBUTTONDOWN, 0, Pos(Centre(cal->DayRect(D(2024, 3, 4)))));
    win::SendMessage(form.Handle(), WM_LBUTTONUP, 0, Pos(Centre(cal->DayRect(D(2024, 3, 5)))));
    EXPECT_EQ(cal->Date(), D(2024, 3, 31));
    // The footer picks today; the year turns with the month.
    cal->SetToday(D(2025, 1, 2));
    Click(form, Centre(cal->TodayRect()));
    EXPECT_EQ(cal->Date(), D(2025, 1, 2));
    EXPECT_EQ(selected, 3);
    Click(form, Centre(cal->PrevButtonRect()));
    EXPECT_EQ(cal->ViewYear(), 2024);
    EXPECT_EQ(cal->ViewMonth(), 12);
}

TEST(MonthCalendarTest, SelectedDayHighlightedTodayFramedInRed) {
    TForm form(nullptr);
    auto* cal = new TMonthCalendar(&form);
    cal->SetParent(&form);
    form.SetBounds(0, 0, cal->Width(), cal->Height());
    cal->SetDate(D(2024, 3, 15));
    cal->SetToday(D(2024, 3, 5));
    auto bmp = form.PaintToBitmap();
    auto at = [&](TPoint p) { return gdi::ColorToRGB(bmp->Canvas().Pixel(p.X, p.Y)); };
    const TRect selected = cal->DayRect(D(2024, 3, 15));
    const TRect today = cal->DayRect(D(2024, 3, 5));
    const TRect plain = cal->DayRect(D(2024, 3, 6));
    EXPECT_EQ(at({selected.Left + 1, selected.Top + 1}), gdi::ColorToRGB(gdi::clHighlight));
    EXPECT_EQ(at({today.Left, today.Top + 3}), gdi::ColorToRGB(gdi::clRed));
    EXPECT_EQ(at({today.Left + 1, today.Top + 3}), gdi::ColorToRGB(gdi::clWindow));
    EXPECT_EQ(at({plain.Left, plain.Top + 3}), gdi::ColorToRGB(gdi::clWindow));
    EXPECT_EQ(at({cal->Width() / 2, 4}), gdi::ColorToRGB(gdi::clHighlight)); // the title band
}

} // namespace
