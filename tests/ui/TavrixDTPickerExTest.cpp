#include "ui/TavrixDTPickerEx.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include "tests/support/WinInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zov;

namespace {

// A picker at (10, 10), 150 by 24, on a green form, with a second picker to take the focus.
class DatePicker : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetBounds(0, 0, 200, 80);
        Form.SetColor(0x00FF00);
        Form.Show();
        Picker = new TTavrixDTPickerEx(&Form);
        Picker->SetParent(&Form);
        Picker->SetBounds(10, 10, 150, 24);
        Other = new TTavrixDTPickerEx(&Form);
        Other->SetParent(&Form);
        Other->SetBounds(10, 50, 150, 24);
        Picker->SetDateTime(rtl::EncodeDate(2026, 3, 15));
    }
    void Type(const std::string& keys) {
        for (char c : keys)
            Picker->Perform(win::WM_CHAR, static_cast<unsigned char>(c));
    }
    gdi::TColor At(int32_t x, int32_t y) { return Form.PaintToBitmap()->Canvas().Pixel(x, y); }

    vcl::TForm Form{nullptr};
    TTavrixDTPickerEx* Picker = nullptr;
    TTavrixDTPickerEx* Other = nullptr;
};

TEST_F(DatePicker, PublishedNamesAndDefaultsAreTheStreamedOnes) {
    const char* names[] = {"FocusedBorderColor",
                           "UnfocusedBorderColor",
                           "focusedOutSideBorderColor",
                           "UnfocusedOutSideBorderColor",
                           "DisableColor",
                           "FousedBtnBackColor",
                           "UnFousedBtnBackColor",
                           "FousedArrColor",
                           "UnFousedArrColor",
                           "TabOnEnter"};
    for (const char* name : names) {
        const auto* p = TTavrixDTPickerEx::StaticClassInfo().FindProp(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(rtl::IsDefaultPropValue(*Picker, *p)) << name;
    }
    EXPECT_EQ(rtl::GetOrdProp(*Picker, "focusedOutSideBorderColor"), 0x800000);
    EXPECT_EQ(rtl::GetOrdProp(*Picker, "UnFousedBtnBackColor"), 0xDEBCBC);
    EXPECT_NE(TTavrixDTPickerEx::StaticClassInfo().FindProp("OnChange"), nullptr);
    rtl::SetEnumProp(*Picker, "DisplayFormat", "DF_HHmm");
    EXPECT_EQ(Picker->DisplayFormat(), DF_HHmm);
}

TEST_F(DatePicker, EachDisplayFormatSetsItsFormatText) {
    const std::pair<DateFormat, const char*> table[] = {
        {DF_Null, "yyyy-MM-dd"},
        {DF_yyyyMMddHHmmss, "yyyy-MM-dd HH:mm:ss"},
        {DF_yyyyMMdd, "yyyy-MM-dd"},
        {DF_MMdd, "MM-dd"},
        {DF_HHmm, "HH:mm"},
        {DF_hhmmtt, "hh:mm tt"},
        {DF_ddMMyyyyHHmm, "dd-MM-yyyy HH:mm"},
    };
    for (const auto& [value, text] : table) {
        Picker->SetDisplayFormat(value);
        EXPECT_EQ(Picker->Format(), text);
    }
    EXPECT_EQ(DateFormatText(static_cast<DateFormat>(42)), "");
}

TEST_F(DatePicker, TheValueShowsInTheChosenFormat) {
    Picker->SetDateTime(rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0));
    const std::pair<DateFormat, const char*> table[] = {
        {DF_yyyyMMdd, "2026-03-05"},
        {DF_Null, "2026-03-05"},
        {DF_yyyyMMddHHmmss, "2026-03-05 14:07:09"},
        {DF_MMdd, "03-05"},
        {DF_HHmm, "14:07"},
        {DF_hhmmtt, "02:07 PM"},
        {DF_ddMMyyyyHHmm, "05-03-2026 14:07"},
    };
    for (const auto& [value, text] : table) {
        Picker->SetDisplayFormat(value);
        EXPECT_EQ(Picker->DisplayText(), text);
    }
}

TEST_F(DatePicker, TypingMovesFromYearToMonthToDay) {
    int changes = 0;
    Picker->OnChange = [&](vcl::TObject*) { ++changes; };
    Picker->SetDisplayFormat(DF_yyyyMMdd);
    Form.SetActiveControl(Picker);
    EXPECT_EQ(Picker->EditedPart(), 0);
    Type("2024");
    EXPECT_EQ(Picker->EditedPart(), 2);
    Type("02");
    EXPECT_EQ(Picker->EditedPart(), 4);
    Type("29");
    EXPECT_EQ(Picker->EditedPart(), 4);
    EXPECT_EQ(Picker->DisplayText(), "2024-02-29");
    EXPECT_EQ(changes, 3);
    // A month that cannot be leaves the value alone.
    Form.SetActiveControl(Other);
    Form.SetActiveControl(Picker);
    EXPECT_EQ(Picker->EditedPart(), 0);
    Type("2023");
    Type("13");
    EXPECT_EQ(Picker->DisplayText(), "2023-02-28"); // the 29th does not exist in 2023
    EXPECT_EQ(changes, 4);
}

TEST_F(DatePicker, ArrowKeysStepBetweenFieldsOnly) {
    Picker->SetDisplayFormat(DF_yyyyMMddHHmmss);
    Form.SetActiveControl(Picker);
    const std::pair<uint16_t, int> steps[] = {{vcl::VK_RIGHT, 2}, {vcl::VK_RIGHT, 4}, {vcl::VK_RIGHT, 6},
                                              {vcl::VK_LEFT, 4},  {vcl::VK_LEFT, 2},  {vcl::VK_LEFT, 0},
                                              {vcl::VK_LEFT, 0}};
    for (const auto& [key, part] : steps) {
        Picker->Perform(win::WM_KEYDOWN, key);
        EXPECT_EQ(Picker->EditedPart(), part);
    }
    // Typing the hour does not move on: only the year and the month do.
    for (int i = 0; i < 3; ++i)
        Picker->Perform(win::WM_KEYDOWN, vcl::VK_RIGHT);
    Type("09");
    EXPECT_EQ(Picker->EditedPart(), 6);
    EXPECT_EQ(Picker->DisplayText(), "2026-03-15 09:00:00");
}

TEST_F(DatePicker, EnterMovesOnLikeTab) {
    win::MSG msg;
    while (win::PeekMessage(msg, nullptr, 0, 0, win::PM_REMOVE)) {
    }
    EXPECT_EQ(Picker->Perform(win::WM_CHAR, '\r'), 0);
    ASSERT_TRUE(win::PeekMessage(msg, Picker->Handle(), 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, vcl::VK_TAB);
    Picker->SetTabOnEnter(false);
    EXPECT_EQ(Picker->Perform(win::WM_CHAR, '\r'), 1);
    EXPECT_FALSE(win::PeekMessage(msg, Picker->Handle(), 0, 0, win::PM_REMOVE));
}

TEST_F(DatePicker, ColoursFollowHoverAndEnabled) {
    const auto dir = std::filesystem::path(ZOV_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    Form.PaintToBitmap()->SaveToPng(dir / "zov_dtpicker.png");
    // Outer navy line, white inner lines, the button in its cold colour with a black arrow.
    EXPECT_EQ(At(10, 20), 0x800000);
    EXPECT_EQ(At(11, 20), 0xFFFFFF);
    EXPECT_EQ(At(12, 20), 0xFFFFFF);
    const int32_t buttonLeft = 10 + 148 - 17; // client right minus the thumb width
    const int32_t arrowY = 10 + 3 + 18 / 2;   // button top plus half its height
    EXPECT_EQ(At(buttonLeft + 2, 20), 0xDEBCBC);
    EXPECT_EQ(At(buttonLeft + 7, arrowY), 0x000000);
    EXPECT_EQ(At(buttonLeft + 7, arrowY + 2), 0x000000);
    EXPECT_EQ(At(buttonLeft + 6, arrowY + 2), 0xDEBCBC);

    Picker->Perform(vcl::CM_MOUSEENTER);
    EXPECT_TRUE(Picker->Highlighted());
    EXPECT_EQ(At(buttonLeft + 2, 20), 0xC78D8D);
    EXPECT_EQ(At(buttonLeft + 7, arrowY), 0xFFFFFF);
    Picker->Perform(vcl::CM_MOUSELEAVE);
    EXPECT_FALSE(Picker->Highlighted());

    Picker->SetUnfocusedBorderColor(0x0000FF);
    EXPECT_EQ(At(11, 20), 0x0000FF);
    EXPECT_EQ(At(12, 20), 0x0000FF);
    Picker->SetEnabled(false);
    EXPECT_EQ(At(12, 20), 0x808080);
}

} // namespace

namespace {

using namespace testing_input;

TEST_F(DatePicker, TheButtonDropsTheCalendarAndAPickedDaySetsTheDateAsTypingDoes) {
    Picker->SetDateTime(rtl::EncodeDateTime(2026, 3, 15, 8, 30, 0, 0));
    std::vector<std::string> changes;
    Picker->OnChange = [&](vcl::TObject*) {
        changes.push_back(Picker->DisplayText() + (Picker->DroppedDown() ? " dropped" : ""));
    };
    Click(*Picker, Centre(Picker->ButtonRect()));
    vcl::TCalendarPopup* popup = Picker->Calendar();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Left(), 10); // under the field, the form at (0, 0)
    EXPECT_EQ(popup->Top(), 34);
    vcl::TMonthCalendar* cal = popup->Calendar();
    EXPECT_EQ(cal->Date(), rtl::EncodeDate(2026, 3, 15));
    Click(*popup, Centre(cal->DayRect(rtl::EncodeDate(2026, 3, 9))));
    EXPECT_FALSE(Picker->DroppedDown());
    EXPECT_EQ(changes, std::vector<std::string>{"2026-03-09"});
    EXPECT_DOUBLE_EQ(Picker->DateTime(), rtl::EncodeDateTime(2026, 3, 9, 8, 30, 0, 0)); // the time stays
    EXPECT_EQ(Picker->EditedPart(), 2); // the change moved the editing on, as typing a year does

    // A click on the button while dropped only closes it; picking the day shown changes nothing.
    Click(*Picker, Centre(Picker->ButtonRect()));
    Click(*Picker, Centre(Picker->ButtonRect()));
    EXPECT_FALSE(Picker->DroppedDown());
    Click(*Picker, Centre(Picker->ButtonRect()));
    Click(*Picker->Calendar(), Centre(Picker->Calendar()->Calendar()->DayRect(rtl::EncodeDate(2026, 3, 9))));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(DatePicker, KeysOfTheDroppedCalendarMoveTheDayAndEnterPicksWithoutMovingTheFocus) {
    Picker->SetFocus();
    int changes = 0;
    Picker->OnChange = [&](vcl::TObject*) { ++changes; };
    win::SendMessage(Picker->Handle(), win::WM_SYSKEYDOWN, vcl::VK_DOWN, 0);
    ASSERT_TRUE(Picker->DroppedDown());
    for (uint16_t key : {vcl::VK_RIGHT, vcl::VK_RIGHT, vcl::VK_DOWN, vcl::VK_NEXT})
        win::SendMessage(Picker->Handle(), win::WM_KEYDOWN, key, 0);
    EXPECT_EQ(Picker->DisplayText(), "2026-03-15"); // only the calendar moved
    win::SendMessage(Picker->Handle(), win::WM_KEYDOWN, vcl::VK_RETURN, 0);
    // The Enter that picked types no character: no Tab is posted, the focus stays.
    win::SendMessage(Picker->Handle(), win::WM_CHAR, '\r', 0);
    vcl::Application().ProcessMessages();
    EXPECT_EQ(Picker->DisplayText(), "2026-04-24");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Picker->Focused());

    // F4 drops it again; Esc closes it without a change; the field's own keys work again.
    win::SendMessage(Picker->Handle(), win::WM_KEYDOWN, vcl::VK_F4, 0);
    ASSERT_TRUE(Picker->DroppedDown());
    win::SendMessage(Picker->Handle(), win::WM_KEYDOWN, vcl::VK_LEFT, 0);
    win::SendMessage(Picker->Handle(), win::WM_KEYDOWN, vcl::VK_ESCAPE, 0);
    EXPECT_FALSE(Picker->DroppedDown());
    EXPECT_EQ(Picker->DisplayText(), "2026-04-24");
    EXPECT_EQ(changes, 1);
    // Leaving the field closes the calendar.
    win::SendMessage(Picker->Handle(), win::WM_KEYDOWN, vcl::VK_F4, 0);
    Other->SetFocus();
    EXPECT_FALSE(Picker->DroppedDown());
}

} // namespace
