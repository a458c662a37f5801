#include "platform/vcl/ButtonControls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace vcl;

namespace {

LPARAM Pos(int x, int y) {
    return (y << 16) | x;
}

// Input as the script driver delivers it: messages to the control's own window, in client coordinates.
enum class TInput { Click, ClickOutside, Space, SpaceDownOnly, CharSpace };

void Deliver(TWinControl& control, TInput input) {
    win::HWND wnd = control.Handle();
    switch (input) {
    case TInput::Click:
        win::SendMessage(wnd, WM_LBUTTONDOWN, 0, Pos(5, 5));
        win::SendMessage(wnd, WM_LBUTTONUP, 0, Pos(5, 5));
        break;
    case TInput::ClickOutside:
        win::SendMessage(wnd, WM_LBUTTONDOWN, 0, Pos(5, 5));
        win::SendMessage(wnd, WM_LBUTTONUP, 0, Pos(control.Width() + 10, 5));
        break;
    case TInput::Space:
        win::SendMessage(wnd, win::WM_KEYDOWN, VK_SPACE, 0);
        win::SendMessage(wnd, win::WM_KEYUP, VK_SPACE, 0);
        break;
    case TInput::SpaceDownOnly:
        win::SendMessage(wnd, win::WM_KEYDOWN, VK_SPACE, 0);
        break;
    case TInput::CharSpace:
        win::SendMessage(wnd, win::WM_CHAR, ' ', 0);
        break;
    }
}

struct TBoxFixture : ::testing::Test {
    TForm Form{nullptr};
    std::vector<std::string> Clicks;
    TBoxFixture() { Form.SetBounds(0, 0, 300, 200); }

    template <class T>
    T* Place(const std::string& name, TWinControl* parent, int top) {
        auto* c = new T(&Form);
        c->SetName(name);
        c->SetParent(parent);
        c->SetBounds(10, top, 120, 17);
        c->OnClick = [this, c](TObject*) { Clicks.push_back(c->Name()); };
        return c;
    }
};

struct TCheckCase {
    const char* Name;
    bool AllowGrayed;
    TCheckBoxState Start;
    TInput Input;
    TCheckBoxState Expected;
    int ClickCount;
};

void PrintTo(const TCheckCase& c, std::ostream* os) {
    *os << c.Name;
}

class CheckBoxInput : public TBoxFixture, public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(CheckBoxInput, TogglesAndFiresOncePerChange) {
    const TCheckCase& k = GetParam();
    auto* box = Place<TCheckBox>("box", &Form, 10);
    box->SetAllowGrayed(k.AllowGrayed);
    auto handler = std::exchange(box->OnClick, nullptr);
    box->SetState(k.Start);
    box->OnClick = handler;
    Deliver(*box, k.Input);
    EXPECT_EQ(box->State(), k.Expected);
    EXPECT_EQ(static_cast<int>(Clicks.size()), k.ClickCount);
    EXPECT_EQ(box->Pressed(), k.Input == TInput::SpaceDownOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckBoxInput,
    ::testing::Values(
        TCheckCase{"ClickChecks", false, cbUnchecked, TInput::Click, cbChecked, 1},
        TCheckCase{"ClickUnchecks", false, cbChecked, TInput::Click, cbUnchecked, 1},
        TCheckCase{"ClickGraysWhenAllowed", true, cbUnchecked, TInput::Click, cbGrayed, 1},
        TCheckCase{"ClickChecksGrayed", true, cbGrayed, TInput::Click, cbChecked, 1},
        TCheckCase{"ReleasedOutsideDoesNothing", false, cbUnchecked, TInput::ClickOutside, cbUnchecked, 0},
        TCheckCase{"SpaceToggles", false, cbUnchecked, TInput::Space, cbChecked, 1},
        TCheckCase{"SpaceDownAloneWaitsForTheRelease", false, cbUnchecked, TInput::SpaceDownOnly, cbUnchecked, 0},
        TCheckCase{"TypedSpaceIsNoClick", false, cbUnchecked, TInput::CharSpace, cbUnchecked, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TBoxFixture, SpaceHeldIsPressedUntilReleased) {
    auto* box = Place<TCheckBox>("box", &Form, 10);
    Deliver(*box, TInput::SpaceDownOnly);
    EXPECT_TRUE(box->Pressed());
    win::SendMessage(box->Handle(), win::WM_KEYUP, VK_SPACE, 0);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(TBoxFixture, KeyHandlerThatSwallowsSpaceStopsTheClick) {
    auto* box = Place<TCheckBox>("box", &Form, 10);
    box->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) { key = 0; };
    Deliver(*box, TInput::Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(TBoxFixture, CodeSetsFireOnEveryChangeOfACheckBox) {
    auto* box = Place<TCheckBox>("box", &Form, 10);
    box->SetChecked(true);
    box->SetChecked(true); // no change, no click
    box->SetState(cbGrayed);
    box->SetChecked(false);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"box", "box", "box"}));
    // Detached around the set, as the screens do: the state changes without a click.
    auto handler = std::exchange(box->OnClick, nullptr);
    box->SetChecked(true);
    box->OnClick = handler;
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(Clicks.size(), 3u);
}

TEST_F(TBoxFixture, RadioButtonsAreGroupedByParent) {
    auto* panel = new TPanel(&Form);
    panel->SetParent(&Form);
    panel->SetBounds(150, 0, 150, 100);
    auto* a = Place<TRadioButton>("a", &Form, 10);
    auto* b = Place<TRadioButton>("b", &Form, 40);
    auto* c = Place<TRadioButton>("c", panel, 10);
    auto* d = Place<TRadioButton>("d", panel, 40);

    Deliver(*a, TInput::Click);
    Deliver(*c, TInput::Space);
    EXPECT_TRUE(a->Checked());
    EXPECT_TRUE(c->Checked());
    Deliver(*b, TInput::Click);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(c->Checked()) << "another parent's group is left alone";
    EXPECT_FALSE(d->Checked());
    // Only the button that became checked fires; the ones turned off do not.
    EXPECT_EQ(Clicks, (std::vector<std::string>{"a", "c", "b"}));
    // The checked button is its group's tab stop.
    EXPECT_TRUE(b->TabStop());
    EXPECT_FALSE(a->TabStop());
}

TEST_F(TBoxFixture, RadioFiresOnlyWhenItBecomesChecked) {
    auto* a = Place<TRadioButton>("a", &Form, 10);
    auto* b = Place<TRadioButton>("b", &Form, 40);
    a->SetChecked(true);
    Deliver(*a, TInput::Click); // already checked: nothing
    a->SetChecked(false);       // unchecking from code: nothing
    EXPECT_EQ(Clicks, (std::vector<std::string>{"a"}));
    b->SetChecked(true);
    a->OnClick = nullptr;
    a->SetChecked(true); // detached: b goes off, nobody hears
    EXPECT_FALSE(b->Checked());
    EXPECT_EQ(Clicks, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TBoxFixture, DisabledControlsIgnoreInputButNotCode) {
    auto* box = Place<TCheckBox>("box", &Form, 10);
    auto* radio = Place<TRadioButton>("radio", &Form, 40);
    box->SetEnabled(false);
    radio->SetEnabled(false);
    for (TInput input : {TInput::Click, TInput::Space}) {
        Deliver(*box, input);
        Deliver(*radio, input);
    }
    EXPECT_FALSE(box->Checked());
    EXPECT_FALSE(radio->Checked());
    EXPECT_TRUE(Clicks.empty());
    box->SetChecked(true);
    radio->SetChecked(true);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"box", "radio"}));
}

TEST_F(TBoxFixture, ClickThroughTheFormFocusesTheBox) {
    auto* box = Place<TCheckBox>("box", &Form, 10);
    Form.Show();
    win::SendMessage(Form.Handle(), WM_LBUTTONDOWN, 0, Pos(15, 15));
    win::SendMessage(Form.Handle(), WM_LBUTTONUP, 0, Pos(15, 15));
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(Form.ActiveControl(), box);
    // Space through the form reaches the focused box.
    win::SendMessage(Form.Handle(), win::WM_KEYDOWN, VK_SPACE, 0);
    win::SendMessage(box->Handle(), win::WM_KEYUP, VK_SPACE, 0);
    EXPECT_FALSE(box->Checked());
}

struct TPaintCase {
    const char* Name;
    bool Radio;
    bool Checked;
    bool Enabled;
    TColor Mark; // at the tick's foot or the dot's centre
};

void PrintTo(const TPaintCase& c, std::ostream* os) {
    *os << c.Name;
}

class ButtonPaint : public TBoxFixture, public ::testing::WithParamInterface<TPaintCase> {};

TEST_P(ButtonPaint, MarkInTheBoxOnlyWhenChecked) {
    const TPaintCase& k = GetParam();
    TButtonControl* b = k.Radio ? static_cast<TButtonControl*>(Place<TRadioButton>("b", &Form, 10))
                                : static_cast<TButtonControl*>(Place<TCheckBox>("b", &Form, 10));
    b->SetCaption("Caption");
    if (auto* r = dynamic_cast<TRadioButton*>(b))
        r->SetChecked(k.Checked);
    else
        dynamic_cast<TCheckBox*>(b)->SetChecked(k.Checked);
    b->SetEnabled(k.Enabled);
    auto bmp = Form.PaintToBitmap();
    // The 13-pixel box sits at the left, centred in the 17-pixel height: its top-left corner at (10, 12).
    const TPoint mark = k.Radio ? TPoint{16, 18} : TPoint{13, 18};
    EXPECT_EQ(bmp->Canvas().Pixel(mark.X, mark.Y), gdi::ColorToRGB(k.Mark));
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonPaint,
                         ::testing::Values(TPaintCase{"CheckedBox", false, true, true, gdi::clWindowText},
                                           TPaintCase{"UncheckedBox", false, false, true, gdi::clWindow},
                                           TPaintCase{"DisabledCheckedBox", false, true, false, gdi::clBtnShadow},
                                           TPaintCase{"DisabledEmptyBox", false, false, false, gdi::clBtnFace},
                                           TPaintCase{"CheckedRadio", true, true, true, gdi::clWindowText},
                                           TPaintCase{"UncheckedRadio", true, false, true, gdi::clWindow},
                                           TPaintCase{"DisabledCheckedRadio", true, true, false, gdi::clGrayText}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TBoxFixture, FocusRectangleAroundTheCaptionOfTheFocusedBox) {
    auto* box = Place<TCheckBox>("box", &Form, 10);
    box->SetCaption("Focus");
    Form.Show();
    auto before = Form.PaintToBitmap();
    box->SetFocus();
    auto after = Form.PaintToBitmap();
    // The caption starts 4 pixels right of the box; the rectangle's left edge runs one pixel before it.
    int changed = 0;
    for (int y = 10; y < 27; ++y)
        changed += before->Canvas().Pixel(26, y) != after->Canvas().Pixel(26, y);
    EXPECT_GT(changed, 3);
}

TEST(ButtonControlsResource, StateAndCheckedRead) {
    TForm form(nullptr);
    ReadComponentText(form,
                      "object F: TForm\n"
                      "  object ck: TCheckBox\n    Caption = 'x'\n    State = cbGrayed\n    AllowGrayed = True\n  end\n"
                      "  object r1: TRadioButton\n    Checked = True\n  end\n"
                      "  object r2: TRadioButton\n    Checked = True\n  end\n"
                      "end\n",
                      nullptr);
    auto* ck = dynamic_cast<TCheckBox*>(form.FindComponent("ck"));
    auto* r1 = dynamic_cast<TRadioButton*>(form.FindComponent("r1"));
    auto* r2 = dynamic_cast<TRadioButton*>(form.FindComponent("r2"));
    ASSERT_TRUE(ck && r1 && r2);
    EXPECT_EQ(ck->State(), cbGrayed);
    EXPECT_TRUE(ck->AllowGrayed());
    // The later checked button of a parent wins, as it does when the resource is read.
    EXPECT_FALSE(r1->Checked());
    EXPECT_TRUE(r2->Checked());
}

} // namespace
