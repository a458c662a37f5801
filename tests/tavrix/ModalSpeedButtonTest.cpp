#include "platform/tavrix/ModalSpeedButton.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/vcl/Resources.h"

#include <gtest/gtest.h>

using namespace tavrix;

namespace {

TEST(ModalSpeedButton, ResourceSetsResultAndColoursAndTheFaceFollowsThePress) {
    vcl::TForm form(nullptr);
    vcl::ReadComponentText(form,
                           "object F: TForm\n  Width = 200\n  Height = 100\n"
                           "  object btnImport: TModalSpeedButton\n    Left = 10\n    Top = 10\n    Width = 60\n"
                           "    Height = 22\n    Caption = '导 入'\n    Color = 16563303\n    DownColor = 13470030\n"
                           "    ModalResult = 1\n    Font.Color = clWhite\n    ParentFont = False\n  end\n"
                           "  object ck: TTavrixCheckBox\n    Top = 40\n    Color = 16773860\n    State = cbChecked\n"
                           "  end\n  object rb: TTavrixRadioButton\n    Top = 60\n    Checked = True\n  end\nend\n",
                           {});
    auto* b = dynamic_cast<TModalSpeedButton*>(form.FindComponent("btnImport"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ModalResult(), vcl::mrOk);
    EXPECT_EQ(b->Color(), 16563303);
    EXPECT_EQ(b->DownColor(), 13470030);
    auto* ck = dynamic_cast<TTavrixCheckBox*>(form.FindComponent("ck"));
    auto* rb = dynamic_cast<TTavrixRadioButton*>(form.FindComponent("rb"));
    ASSERT_TRUE(ck && rb);
    EXPECT_TRUE(ck->Checked());
    EXPECT_EQ(ck->Color(), 16773860);
    EXPECT_TRUE(rb->Checked());

    // A point of the face away from the caption: Color up, DownColor while the button is held.
    EXPECT_EQ(form.PaintToBitmap()->Canvas().Pixel(14, 14), 16563303);
    form.Perform(vcl::WM_LBUTTONDOWN, 0, (15 << 16) | 15);
    EXPECT_EQ(form.PaintToBitmap()->Canvas().Pixel(14, 14), 13470030);
    form.Perform(vcl::WM_LBUTTONUP, 0, (15 << 16) | 15);
    EXPECT_EQ(form.PaintToBitmap()->Canvas().Pixel(14, 14), 16563303);
}

} // namespace
