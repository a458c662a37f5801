#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/ButtonControls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace vcl;

namespace {

LPARAM Pos(int x, int y) {
    return (static_cast<uint16_t>(y) << 16) | static_cast<uint16_t>(x);
}

// A 200 x 100 box with a 2-pixel frame at (10, 10) of the form holding 20 radio buttons 22 pixels apart: the
// children reach 5 + 19 * 22 + 17 = 440 pixels down. The client is 196 x 96 without bars; the vertical bar takes
// 17 of its width (179 left), the 150-pixel-wide buttons need no horizontal bar. Page 96, largest position
// 440 - 96 = 344. The track between the arrows is 96 - 2 * 17 = 62 long, the thumb 62 * 96 / 440 = 13 of it, so
// the thumb moves over 49 pixels.
struct TScrollFixture : ::testing::Test {
    TForm Form{nullptr};
    TScrollBox* Box;
    std::vector<TRadioButton*> Radios;
    TScrollFixture() {
        Form.SetBounds(0, 0, 400, 300);
        Box = new TScrollBox(&Form);
        Box->SetParent(&Form);
        Box->SetBounds(10, 10, 200, 100);
        for (int i = 0; i < 20; ++i) {
            auto* r = new TRadioButton(&Form);
            r->SetParent(Box);
            r->SetBounds(5, 5 + 22 * i, 150, 17);
            Radios.push_back(r);
        }
    }
    int Position() const { return Box->VertScrollBar()->Position(); }
    void Send(UINT msg, int x, int y, WPARAM w = 0) { win::SendMessage(Box->Handle(), msg, w, Pos(x, y)); }
    void ClickBox(int x, int y) {
        Send(WM_LBUTTONDOWN, x, y);
        Send(WM_LBUTTONUP, x, y);
    }
};

TEST_F(TScrollFixture, RangeFromTheChildrenAndOnlyTheBarsThatAreNeeded) {
    EXPECT_TRUE(Box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(Box->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(Box->VertScrollBar()->Range(), 440);
    EXPECT_EQ(Box->ClientWidth(), 179);
    EXPECT_EQ(Box->ClientHeight(), 96);
    EXPECT_EQ(Box->VertScrollBar()->MaxPosition(), 344);
    int32_t start = 0, length = 0;
    Box->VertScrollBar()->ThumbBounds(start, length);
    EXPECT_EQ(start, 17);
    EXPECT_EQ(length, 13);
}

TEST_F(TScrollFixture, PositionMovesTheChildrenAndIsKeptInRange) {
    Box->VertScrollBar()->SetPosition(100);
    EXPECT_EQ(Radios[0]->Top(), 5 - 100);
    EXPECT_EQ(Radios[5]->Top(), 115 - 100);
    Box->VertScrollBar()->SetPosition(1000);
    EXPECT_EQ(Position(), 344);
    EXPECT_EQ(Radios[19]->Top() + Radios[19]->Height(), 96) << "the last child ends at the client's bottom";
    // The range stays what it was: the children's extent counts the position back in.
    EXPECT_EQ(Box->VertScrollBar()->Range(), 440);
    // Children removed until they fit: the bar goes and the children come back to their places.
    for (int i = 19; i >= 4; --i)
        delete Radios[i];
    EXPECT_FALSE(Box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(Radios[0]->Top(), 5);
    EXPECT_EQ(Box->ClientWidth(), 196);
}

TEST_F(TScrollFixture, RangeByHandEndsAutoScrollAndAHiddenBarNeverShows) {
    Box->VertScrollBar()->SetRange(1000);
    EXPECT_FALSE(Box->AutoScroll());
    EXPECT_EQ(Box->VertScrollBar()->MaxPosition(), 1000 - 96);
    delete Radios[19]; // the children's extent no longer decides
    EXPECT_EQ(Box->VertScrollBar()->Range(), 1000);
    Box->VertScrollBar()->SetPosition(500);
    Box->VertScrollBar()->SetVisible(false);
    EXPECT_FALSE(Box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(Radios[0]->Top(), 5);
    EXPECT_EQ(Box->ClientWidth(), 196);
    // The wheel has no bar to move.
    Send(WM_MOUSEWHEEL, 50, 50, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16);
    EXPECT_EQ(Radios[0]->Top(), 5);
}

struct TBarCase {
    const char* Name;
    int Start;              // the position before
    std::vector<UINT> Msgs; // sent in order at the points below, in the box's client coordinates
    std::vector<TPoint> At;
    WPARAM WParam; // for the wheel: the delta in the high word
    int Expected;
};

void PrintTo(const TBarCase& c, std::ostream* os) {
    *os << c.Name;
}

class ScrollBarMouse : public TScrollFixture, public ::testing::WithParamInterface<TBarCase> {};

TEST_P(ScrollBarMouse, MovesThePosition) {
    const TBarCase& k = GetParam();
    Box->VertScrollBar()->SetPosition(k.Start);
    for (size_t i = 0; i < k.Msgs.size(); ++i)
        Send(k.Msgs[i], k.At[i].X, k.At[i].Y, k.WParam);
    EXPECT_EQ(Position(), k.Expected);
    EXPECT_EQ(Radios[0]->Top(), 5 - k.Expected);
    EXPECT_EQ(TControl::CaptureControl(), nullptr);
}

constexpr WPARAM Wheel(int delta) {
    return static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
}

// The bar's x is 179 .. 195; the down arrow's y 79 .. 95.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrollBarMouse,
    ::testing::Values(
        TBarCase{"DownArrowByIncrement", 0, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {{185, 90}, {185, 90}}, 0, 8},
        TBarCase{"UpArrowStopsAtZero", 4, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {{185, 5}, {185, 5}}, 0, 0},
        TBarCase{"TrackBelowThumbByPage", 0, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {{185, 60}, {185, 60}}, 0, 96},
        // At 96 the thumb starts at 17 + 49 * 96 / 344 = 30: a click at 20 lies above it.
        TBarCase{"TrackAboveThumbByPage", 96, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {{185, 20}, {185, 20}}, 0, 0},
        // At 300 the thumb lies at 17 + 49 * 300 / 344 = 59 .. 72.
        TBarCase{"TrackPageStopsAtTheEnd", 300, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {{185, 75}, {185, 75}}, 0, 344},
        // Ten pixels of thumb: 10 * 344 / 49 = 70.
        TBarCase{"ThumbDragFollowsTheMouse",
                 0,
                 {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE},
                 {{185, 20}, {185, 30}, {185, 30}, {185, 70}},
                 0,
                 70},
        TBarCase{"ThumbDragPastTheEndStops",
                 0,
                 {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP},
                 {{185, 20}, {185, 400}, {185, 400}},
                 0,
                 344},
        TBarCase{"WheelDownThreeIncrements", 0, {WM_MOUSEWHEEL}, {{50, 50}}, Wheel(-120), 24},
        TBarCase{"WheelUpStopsAtZero", 24, {WM_MOUSEWHEEL}, {{50, 50}}, Wheel(240), 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TScrollFixture, ClicksThroughTheFormReachTheScrolledChildAndTheBar) {
    Box->VertScrollBar()->SetPosition(96);
    // The box's client starts at (12, 12) of the form; button 5 is now at 5 + 110 - 96 = 19 in it.
    win::SendMessage(Form.Handle(), WM_LBUTTONDOWN, 0, Pos(12 + 10, 12 + 19 + 8));
    win::SendMessage(Form.Handle(), WM_LBUTTONUP, 0, Pos(12 + 10, 12 + 19 + 8));
    EXPECT_TRUE(Radios[5]->Checked());
    win::SendMessage(Form.Handle(), WM_LBUTTONDOWN, 0, Pos(12 + 185, 12 + 90));
    win::SendMessage(Form.Handle(), WM_LBUTTONUP, 0, Pos(12 + 185, 12 + 90));
    EXPECT_EQ(Position(), 104);
}

TEST_F(TScrollFixture, AChildUnderTheBarDoesNotTakeTheBarsClicks) {
    auto* wide = new TPanel(&Form);
    wide->SetParent(Box);
    wide->SetBounds(0, 0, 300, 90);
    int clicks = 0;
    wide->OnClick = [&](TObject*) { ++clicks; };
    ASSERT_TRUE(Box->HorzScrollBar()->IsScrollBarVisible());
    // Both bars: the client is 179 x 79; the vertical bar's down arrow now ends at 79.
    EXPECT_EQ(Box->ClientHeight(), 79);
    win::SendMessage(Form.Handle(), WM_LBUTTONDOWN, 0, Pos(12 + 185, 12 + 70));
    win::SendMessage(Form.Handle(), WM_LBUTTONUP, 0, Pos(12 + 185, 12 + 70));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Position(), 8);
    // The horizontal bar's right arrow: x 162 .. 178, y 79 .. 95.
    ClickBox(170, 85);
    EXPECT_EQ(Box->HorzScrollBar()->Position(), 8);
    EXPECT_EQ(wide->Left(), -8);
}

TEST_F(TScrollFixture, DisabledBoxIgnoresTheBar) {
    Box->SetEnabled(false);
    ClickBox(185, 90);
    Send(WM_MOUSEWHEEL, 50, 50, Wheel(-120));
    EXPECT_EQ(Position(), 0);
}

TEST_F(TScrollFixture, PaintsTheBarAndClipsTheChildren) {
    Form.SetColor(gdi::clWhite);
    Box->SetColor(gdi::clWhite);
    auto bmp = Form.PaintToBitmap();
    gdi::TCanvas& c = bmp->Canvas();
    // In form coordinates the bar runs x 191 .. 207 and y 12 .. 107; the thumb at y 29 .. 41.
    EXPECT_EQ(c.Pixel(199, 60), gdi::ColorToRGB(gdi::clScrollBar)) << "track";
    EXPECT_EQ(c.Pixel(199, 35), gdi::ColorToRGB(gdi::clBtnFace)) << "thumb";
    EXPECT_EQ(c.Pixel(199, 19), gdi::ColorToRGB(gdi::clBtnText)) << "the up arrow's tip region";
    // Below the box nothing of the buttons that lie beyond its client area.
    for (int y = 112; y < 300; y += 7)
        EXPECT_EQ(c.Pixel(25, y), gdi::clWhite) << y;
    Box->VertScrollBar()->SetPosition(344);
    auto moved = Form.PaintToBitmap();
    EXPECT_EQ(moved->Canvas().Pixel(199, 35), gdi::ColorToRGB(gdi::clScrollBar)) << "the thumb left the top";
    EXPECT_EQ(moved->Canvas().Pixel(199, 80), gdi::ColorToRGB(gdi::clBtnFace)) << "and sits at the bottom";
}

} // namespace

namespace {

TEST(ScrollBoxResource, BorderAndBarSettingsRead) {
    vcl::TForm form(nullptr);
    vcl::ReadComponentText(form,
                           "object F: TForm\n  object ScrollBox1: TScrollBox\n    Width = 100\n    Height = 50\n"
                           "    BorderStyle = bsNone\n    VertScrollBar.Increment = 20\n"
                           "    HorzScrollBar.Visible = False\n  end\nend\n",
                           {});
    auto* box = dynamic_cast<vcl::TScrollBox*>(form.FindComponent("ScrollBox1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->BorderStyle(), vcl::bsNone);
    EXPECT_EQ(box->ClientWidth(), 100) << "no frame";
    EXPECT_EQ(box->VertScrollBar()->Increment(), 20);
    EXPECT_FALSE(box->HorzScrollBar()->Visible());
}

} // namespace
