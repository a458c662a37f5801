/*
 * Each test changes the edit, renders the whole form into a bitmap and then samples or counts its
 * pixels. The fixture keeps the last picture, so Paint() has to run after a change and before
 * At(), Count() or Dark(), which otherwise still describe the earlier state. All coordinates are
 * the form's, so the edit's own offset of 10 and its frame of 2 are part of each position.
 */
#include "platform/vcl/Edits.h"

#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vcl;

namespace {

constexpr gdi::TColor White = 0xFFFFFF;

// All three channels must lie below 0x60: black text passes, while a mid grey such as 0x808080
// does not, which is how a disabled edit is told apart.
bool IsDark(gdi::TColor c) {
    return (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60;
}

// An edit at (10, 10), 150 by 24, on a form with a second edit to take the focus.
class PaintedEdit : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetBounds(0, 0, 200, 80);
        Form.Show();
        Edit = new TEdit(&Form);
        Edit->SetParent(&Form);
        Edit->SetBounds(10, 10, 150, 24);
        Edit->SetColor(White);
        Edit->Font()->SetColor(0x000000);
        Other = new TEdit(&Form);
        Other->SetParent(&Form);
        Other->SetBounds(10, 45, 150, 24);
    }
    void Paint() { Picture = Form.PaintToBitmap(); }
    gdi::TColor At(int32_t x, int32_t y) const { return Picture->Canvas().Pixel(x, y); }
    // Pixels of that colour inside the edit's client area.
    int Count(gdi::TColor color) const {
        int n = 0;
        // The edit covers x 10..159 and y 10..33; taking off the frame of 2 leaves x 12..157 and y
        // 12..31.
        for (int32_t y = 12; y < 32; ++y)
            for (int32_t x = 12; x < 158; ++x)
                n += At(x, y) == color ? 1 : 0;
        return n;
    }
    // Dark (text) pixels inside the client area, from its left side to right.
    int Dark(int32_t right = 158) const {
        // The right bound is a form coordinate and is excluded, so Dark(60) looks at columns 12 to
        // 59.
        int n = 0;
        for (int32_t y = 12; y < 32; ++y)
            for (int32_t x = 12; x < right; ++x)
                n += IsDark(At(x, y)) ? 1 : 0;
        return n;
    }
    void Save(const std::string& name) {
        const auto dir = std::filesystem::path(ZOV_BINARY_DIR) / "artefacts";
        std::filesystem::create_directories(dir);
        // This renders a picture of its own and leaves Picture alone, so a test still needs
        // Paint() before it counts.
        Form.PaintToBitmap()->SaveToPng(dir / name);
    }

    TForm Form{nullptr};
    TEdit* Edit = nullptr;
    TEdit* Other = nullptr;
    std::unique_ptr<gdi::TBitmap> Picture;
};

TEST_F(PaintedEdit, TheCaretShowsWhileFocused) {
    // The caret of an empty edit stands at the text area's left side: client x 1, under the frame of 2.
    const int32_t x = 10 + 2 + Edit->CaretPos().X;
    // Three rows below the caret's top the sample lies within its line, not on its upper end.
    const int32_t y = 10 + 2 + Edit->CaretPos().Y + 3;
    Paint();
    EXPECT_EQ(At(x, y), White);
    Form.SetActiveControl(Edit);
    Paint();
    EXPECT_TRUE(IsDark(At(x, y)));
    EXPECT_EQ(At(x + 2, y), White);
    Form.SetActiveControl(Other);
    Paint();
    EXPECT_EQ(At(x, y), White);
}

TEST_F(PaintedEdit, TheSelectionIsHighlightedWhileFocusedOrAlwaysWithoutHideSelection) {
    const auto highlight = static_cast<gdi::TColor>(gdi::ColorToRGB(gdi::clHighlight));
    Edit->SetText("张三 abc");
    Form.SetActiveControl(Edit);
    Edit->SetSelStart(0);
    // Offsets count UTF-8 bytes: 6 covers both Chinese characters at three bytes each.
    Edit->SetSelLength(6);
    Save("edit_selection.png");
    Paint();
    const int focused = Count(highlight);
    EXPECT_GT(focused, 100);
    Form.SetActiveControl(Other);
    Paint();
    EXPECT_EQ(Count(highlight), 0);
    Edit->SetHideSelection(false);
    Paint();
    EXPECT_EQ(Count(highlight), focused);
    Edit->SetSelLength(0);
    Paint();
    EXPECT_EQ(Count(highlight), 0);
}

TEST_F(PaintedEdit, TheFrameIsSunkenOrFlatAndADisabledEditWritesGrey) {
    Edit->SetText("ABC");
    Paint();
    const gdi::TColor sunkenTop = At(60, 10);
    EXPECT_NE(sunkenTop, White);
    EXPECT_GT(Dark(60), 10);
    Edit->SetCtl3D(false);
    Paint();
    EXPECT_EQ(At(60, 10), static_cast<gdi::TColor>(gdi::ColorToRGB(gdi::clWindowFrame)));
    // The flat frame is one pixel thick, so the second row is already background.
    EXPECT_EQ(At(60, 11), White);
    Edit->SetEnabled(false);
    Save("edit_disabled.png");
    Paint();
    EXPECT_EQ(Dark(60), 0);
}

TEST_F(PaintedEdit, APasswordEditShowsItsCharacterNotTheText) {
    Edit->SetText("中文");
    Paint();
    const int plain = Dark();
    ASSERT_GT(plain, 0);
    Edit->SetPasswordChar('*');
    Paint();
    const int masked = Dark();
    EXPECT_GT(masked, 0);
    // Differing counts show that other glyphs were drawn; taking the character away must bring
    // back the first count exactly.
    EXPECT_NE(masked, plain);
    Edit->SetPasswordChar(0);
    Paint();
    EXPECT_EQ(Dark(), plain);
}

} // namespace
