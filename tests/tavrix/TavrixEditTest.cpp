#include "platform/tavrix/TavrixEdit.h"

#include "platform/vcl/Resources.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

using namespace tavrix;

namespace {

class TTavrixEditForm : public vcl::TForm {
    RTL_DECLARE_PUBLISHED(TTavrixEditForm, vcl::TForm);

public:
    explicit TTavrixEditForm(vcl::TComponent* owner) : TForm(owner) {}
    TTavrixEdit* edtSearch = nullptr;
    TTavrixMemo* memoFile1 = nullptr;
};

RTL_PUBLISHED(TTavrixEditForm) {
    reg.Object("edtSearch", &TTavrixEditForm::edtSearch, &TTavrixEditForm::edtSearch);
    reg.Object("memoFile1", &TTavrixEditForm::memoFile1, &TTavrixEditForm::memoFile1);
}

TEST(TavrixEdit, PublishedPropertiesKeepTheirNamesAndDefaults) {
    TTavrixEdit edit(nullptr);
    EXPECT_EQ(edit.Width(), 121);
    EXPECT_EQ(edit.Height(), 21);
    for (const char* name : {"ImeMode", "ImeName", "ReadOnly", "Text", "MaxLength", "PasswordChar", "AutoSelect",
                             "CharCase", "HideSelection", "Alignment"}) {
        const auto* p = TTavrixEdit::StaticClassInfo().FindProp(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(rtl::IsDefaultPropValue(edit, *p)) << name;
    }
    EXPECT_EQ(rtl::GetEnumProp(edit, "ImeMode"), "imDontCare");
    EXPECT_NE(TTavrixEditEx::StaticClassInfo().FindProp("OnChange"), nullptr);
    TTavrixMemo memo(nullptr);
    for (const char* name : {"WordWrap", "ScrollBars", "WantReturns", "ReadOnly", "MaxLength"})
        EXPECT_TRUE(rtl::IsDefaultPropValue(memo, *TTavrixMemo::StaticClassInfo().FindProp(name))) << name;
}

TEST(TavrixEdit, AFormResourceSetsTheEditsAndTheyTakeInput) {
    TTavrixEditForm form(nullptr);
    vcl::ReadComponentText(form, R"(object F: TTavrixEditForm
  Left = 0
  Top = 0
  Width = 300
  Height = 120
  object edtSearch: TTavrixEdit
    Left = 10
    Top = 10
    Width = 150
    Height = 21
    MaxLength = 30
    Text = '请输入姓名'
  end
  object memoFile1: TTavrixMemo
    Left = 10
    Top = 40
    Width = 150
    Height = 40
    ReadOnly = True
    ScrollBars = ssVertical
  end
end
)",
                           {});
    ASSERT_NE(form.edtSearch, nullptr);
    ASSERT_NE(form.memoFile1, nullptr);
    EXPECT_EQ(form.edtSearch->MaxLength(), 30);
    EXPECT_EQ(form.edtSearch->Text(), "请输入姓名");
    EXPECT_TRUE(form.memoFile1->ReadOnly());
    EXPECT_EQ(form.memoFile1->ScrollBars(), vcl::ssVertical);
    form.Show();
    form.SetActiveControl(form.edtSearch);
    // Entering selects the placeholder, so typing replaces it.
    testing_input::Type(form.edtSearch->Handle(), "张三");
    EXPECT_EQ(form.edtSearch->Text(), "张三");
    testing_input::Type(form.memoFile1->Handle(), "x");
    EXPECT_EQ(form.memoFile1->Text(), "");
}

TEST(TavrixEdit, TheFrameIsFlatInTheButtonShadowColour) {
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* edit = new TTavrixEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 100, 21);
    auto* memo = new TTavrixMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(10, 40, 100, 40);
    EXPECT_EQ(edit->ClientRect(), gdi::Rect(0, 0, 98, 19));
    const auto picture = form.PaintToBitmap();
    const auto shadow = static_cast<gdi::TColor>(gdi::ColorToRGB(gdi::clBtnShadow));
    const auto window = static_cast<gdi::TColor>(gdi::ColorToRGB(gdi::clWindow));
    EXPECT_EQ(picture->Canvas().Pixel(50, 10), shadow);
    EXPECT_EQ(picture->Canvas().Pixel(10, 20), shadow);
    EXPECT_EQ(picture->Canvas().Pixel(50, 11), window);
    EXPECT_EQ(picture->Canvas().Pixel(50, 40), shadow);
}

} // namespace
