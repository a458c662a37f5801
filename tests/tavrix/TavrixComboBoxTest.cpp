#include "platform/tavrix/TavrixComboBox.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"

#include <gtest/gtest.h>

using namespace tavrix;

namespace {

// The grid editors' combo box, as a form resource sets it.
constexpr const char* FormText = R"(object F: TForm
  Left = 0
  Top = 0
  Width = 300
  Height = 100
  object cmb: TTavrixComboBox
    Left = 10
    Top = 10
    Width = 120
    Height = 21
    Style = csDropDownList
    DropDownCount = 12
    SelectBorderColor = 6348795
    SelectButtonColor = 14023935
    UnSelectBorderColor = 12164479
    UnSelectButtonColor = 16180181
  end
end
)";

TEST(TavrixComboBoxTest, FrameAndButtonTakeTheColoursOfTheState) {
    vcl::TForm form(nullptr);
    vcl::ReadComponentText(form, FormText, {});
    auto* cmb = dynamic_cast<TTavrixComboBox*>(form.FindComponent("cmb"));
    ASSERT_NE(cmb, nullptr);
    EXPECT_EQ(cmb->Style(), vcl::csDropDownList);
    EXPECT_EQ(cmb->DropDownCount(), 12);
    form.Show();
    // Frame at the box's edge; button face just inside its right end, away from the arrow.
    auto colours = [&] {
        auto bmp = form.PaintToBitmap();
        return std::pair{gdi::ColorToRGB(bmp->Canvas().Pixel(10 + 40, 10)),
                         gdi::ColorToRGB(bmp->Canvas().Pixel(10 + 120 - 3, 10 + 3))};
    };
    EXPECT_EQ(colours(), std::pair(gdi::ColorToRGB(12164479), gdi::ColorToRGB(16180181)));
    cmb->Perform(vcl::CM_MOUSEENTER);
    EXPECT_EQ(colours(), std::pair(gdi::ColorToRGB(6348795), gdi::ColorToRGB(14023935)));
    cmb->Perform(vcl::CM_MOUSELEAVE);
    cmb->SetFocus();
    EXPECT_EQ(colours(), std::pair(gdi::ColorToRGB(6348795), gdi::ColorToRGB(14023935)));
    cmb->SetEnabled(false);
    EXPECT_EQ(colours(), std::pair(gdi::ColorToRGB(12164479), gdi::ColorToRGB(16180181)));
}

TEST(TavrixComboBoxTest, DropsDownLikeTheClassLibrarysComboBox) {
    vcl::TForm form(nullptr);
    vcl::ReadComponentText(form, FormText, {});
    auto* cmb = dynamic_cast<TTavrixComboBox*>(form.FindComponent("cmb"));
    for (const char* s : {" 不导入", " *姓名", " 证照号码"})
        cmb->Items().Add(s);
    form.Show();
    int changes = 0;
    cmb->OnChange = [&](vcl::TObject*) { ++changes; };
    win::SendMessage(cmb->Handle(), win::WM_KEYDOWN, vcl::VK_F4, 0);
    ASSERT_TRUE(cmb->DroppedDown());
    const gdi::TRect r = cmb->List()->ItemRect(2);
    const vcl::LPARAM at = ((r.Top + 2) << 16) | (r.Left + 2);
    win::SendMessage(cmb->List()->Handle(), vcl::WM_LBUTTONDOWN, 0, at);
    win::SendMessage(cmb->List()->Handle(), vcl::WM_LBUTTONUP, 0, at);
    EXPECT_EQ(cmb->Text(), " 证照号码");
    EXPECT_EQ(changes, 1);
}

} // namespace
