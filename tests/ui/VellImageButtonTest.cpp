#include "ui/f_VellImageButton.h"

#include "platform/gdi/Images.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace zov;
using tavrix::TPNGObject;

namespace {

// A solid picture: colour 0x00RRGGBB, alpha a.
std::unique_ptr<TPNGObject> Solid(int32_t w, int32_t h, uint32_t rgb, uint8_t a = 255) {
    auto p = std::make_unique<TPNGObject>(tavrix::COLOR_RGBALPHA, 8, w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            p->SetPixel(x, y, rgb);
            p->GetAlphaScanline(y)[x] = a;
        }
    return p;
}

std::vector<uint8_t> PngBytes(const TPNGObject& p) {
    return gdi::EncodePng(p.ToImage());
}

vcl::LPARAM Pos(int x, int y) {
    return (y << 16) | x;
}

// A form with published handlers and fields, as a tool window declares them.
class TTestForm : public vcl::TForm {
    RTL_DECLARE_PUBLISHED(TTestForm, vcl::TForm);

public:
    explicit TTestForm(vcl::TComponent* owner) : TForm(owner) {}
    vcl::TPanel* Top = nullptr;
    TPNGImageButton* OkButton = nullptr;
    int Clicks = 0;
    void OkButtonClick(vcl::TObject*) { ++Clicks; }
};

RTL_PUBLISHED(TTestForm) {
    reg.Field("Top", &TTestForm::Top);
    reg.Field("OkButton", &TTestForm::OkButton);
    reg.Method("OkButtonClick", &TTestForm::OkButtonClick);
}

constexpr const char* FormText = R"(object TestForm: TTestForm
  Width = 200
  Height = 120
  Color = clWhite
  object Top: TPanel
    Align = alTop
    Height = 30
    BevelOuter = bvNone
    Color = clBlue
    Caption = '标题'
    object OkButton: TPNGImageButton
      Left = 5
      Top = 2
      Width = 62
      Height = 23
      PngImg.Data = {file 'red.png'}
      OnClick = OkButtonClick
    end
  end
  object Back: TImage
    Left = 0
    Top = 30
    Width = 200
    Height = 90
    Stretch = True
    Picture.Data = {file 'green.png'}
  end
end
)";

class TFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form = std::make_unique<TTestForm>(nullptr);
        vcl::ReadComponentText(*Form, FormText, [](const std::string& name) {
            if (name == "red.png")
                return PngBytes(*Solid(40, 20, 0xFF0000));
            if (name == "green.png")
                return PngBytes(*Solid(10, 10, 0x00FF00));
            throw rtl::EFilerError("no file " + name);
        });
    }
    std::unique_ptr<TTestForm> Form;
};

TEST_F(TFormTest, LoadsAlignsBindsAndPaints) {
    ASSERT_NE(Form->Top, nullptr);
    ASSERT_NE(Form->OkButton, nullptr);
    EXPECT_EQ(Form->Top->BoundsRect(), gdi::Rect(0, 0, 200, 30));
    // The picture came after the size in the resource: AutoSize takes the picture's size.
    EXPECT_EQ(Form->OkButton->Width(), 40);
    EXPECT_EQ(Form->OkButton->Height(), 20);
    EXPECT_EQ(Form->OkButton->Parent(), Form->Top);
    EXPECT_TRUE(Form->Top->DoubleBuffered());

    auto bmp = Form->PaintToBitmap();
    const auto dir = std::filesystem::path(ZOV_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    bmp->SaveToPng(dir / "vcl_test_form.png");
    EXPECT_EQ(bmp->Canvas().Pixel(10, 10), gdi::clRed);   // the button
    EXPECT_EQ(bmp->Canvas().Pixel(150, 3), gdi::clBlue);  // the panel
    EXPECT_EQ(bmp->Canvas().Pixel(100, 80), gdi::clLime); // the stretched image

    // A click routed through the form reaches the handler bound by name.
    Form->Perform(vcl::WM_LBUTTONDOWN, 0, Pos(10, 10));
    Form->Perform(vcl::WM_LBUTTONUP, 0, Pos(10, 10));
    EXPECT_EQ(Form->Clicks, 1);
}

TEST(VclResourceTest, UnknownPropertyNamesComponentAndProperty) {
    vcl::TForm form(nullptr);
    try {
        vcl::ReadComponentText(form, "object F: TForm\n  object P: TPanel\n    Colour = 1\n  end\nend\n", {});
        FAIL();
    } catch (const rtl::EFilerError& e) {
        EXPECT_EQ(e.Message(), "Error reading P.Colour: Property Colour does not exist");
    }
}

TEST(VclResourceTest, AutoSizeOffBeforeThePictureKeepsTheSize) {
    TTestForm form(nullptr);
    vcl::ReadComponentText(form,
                           "object F: TTestForm\n object OkButton: TPNGImageButton\n  AutoSize = False\n"
                           "  Width = 62\n  Height = 23\n  PngImg.Data = {file 'a.png'}\n end\nend\n",
                           [](const std::string&) { return PngBytes(*Solid(40, 20, 0)); });
    EXPECT_EQ(form.OkButton->Width(), 62);
    EXPECT_EQ(form.OkButton->Height(), 23);
}

class TButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form = std::make_unique<vcl::TForm>(nullptr);
        Form->SetBounds(0, 0, 200, 100);
        Button = new TPNGImageButton(Form.get());
        Button->SetParent(Form.get());
        Button->SetPngImg(Solid(40, 20, 0xFF0000).get());
        Button->SetPngOver(Solid(40, 20, 0x00FF00).get());
        Button->SetPngDown(Solid(40, 20, 0x0000FF).get());
        Button->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++Ups; };
        Button->OnMouseEnter = [this](vcl::TObject*) { ++Enters; };
    }
    std::unique_ptr<vcl::TForm> Form;
    TPNGImageButton* Button = nullptr;
    int Ups = 0;
    int Enters = 0;
};

TEST_F(TButtonTest, ShownPictureFollowsTheMouse) {
    Form->Perform(vcl::WM_MOUSEMOVE, 0, Pos(5, 5));
    EXPECT_EQ(Button->Shown(), Button->PngOver());
    EXPECT_EQ(Enters, 1);
    Form->Perform(vcl::WM_LBUTTONDOWN, 0, Pos(5, 5));
    EXPECT_EQ(Button->Shown(), Button->PngDown());
    Form->Perform(vcl::WM_LBUTTONUP, 0, Pos(5, 5));
    EXPECT_EQ(Button->Shown(), Button->PngOver());
    EXPECT_EQ(Ups, 1);
    Form->Perform(vcl::WM_MOUSEMOVE, 0, Pos(150, 80));
    EXPECT_EQ(Button->Shown(), Button->PngImg());
}

TEST_F(TButtonTest, DisabledButtonDoesNothingOnEnter) {
    Button->SetEnabled(false);
    Form->Perform(vcl::WM_MOUSEMOVE, 0, Pos(5, 5));
    EXPECT_EQ(Enters, 0);
    EXPECT_EQ(Button->Shown(), Button->PngDisabled());
}

TEST_F(TButtonTest, FadedDisabledPictureIsAThirdAndFollowsANewNormalPicture) {
    Button->SetPngImg(Solid(40, 20, 0xFF0000, 200).get());
    Button->SetEnabled(false);
    EXPECT_EQ(Button->PngDisabled()->Alpha(3, 3), 66);
    EXPECT_EQ(Button->PngDisabled()->Pixel(3, 3), 0xFF0000u);
    Button->SetPngImg(Solid(30, 10, 0x00FF00, 90).get());
    EXPECT_EQ(Button->PngDisabled()->Width(), 30);
    EXPECT_EQ(Button->PngDisabled()->Alpha(0, 0), 30);
    EXPECT_EQ(Button->PngDisabled()->Pixel(0, 0), 0x00FF00u);
}

TEST(PNGImageButtonExTest, GroupButtonsReleaseEachOther) {
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    std::vector<TPNGImageButtonEx*> group;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TPNGImageButtonEx(&form);
        b->SetParent(&form);
        b->SetPngImg(Solid(40, 20, 0xFF0000).get());
        b->SetPngDown(Solid(40, 20, 0x0000FF).get());
        b->SetLeft(i * 50);
        b->GroupIndex = 1;
        group.push_back(b);
    }
    int ups = 0;
    group[1]->OnMouseUp = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++ups; };
    form.Perform(vcl::WM_LBUTTONDOWN, 0, Pos(5, 5));
    form.Perform(vcl::WM_LBUTTONUP, 0, Pos(5, 5));
    EXPECT_TRUE(group[0]->Down());
    form.Perform(vcl::WM_LBUTTONDOWN, 0, Pos(55, 5));
    form.Perform(vcl::WM_LBUTTONUP, 0, Pos(55, 5));
    EXPECT_TRUE(group[1]->Down());
    EXPECT_FALSE(group[0]->Down());
    EXPECT_EQ(group[0]->Shown(), group[0]->PngImg());
    EXPECT_EQ(ups, 0); // released over the latched button: no OnMouseUp
}

TEST(ImageButtonTest, ReleaseWithoutAnotherPictureRaisesNoMouseUp) {
    vcl::TForm form(nullptr);
    auto* b = new TImageButton(&form);
    b->SetParent(&form);
    gdi::TImage img;
    img.Width = img.Height = 4;
    img.Pixels.assign(16, 0xFF000000);
    vcl::TBitmap bmp;
    bmp.SetImage(img);
    b->SetBitmap(&bmp);
    form.PaintToBitmap(); // painting makes the normal picture the shown one
    ASSERT_EQ(b->Shown(), b->Bitmap());
    int ups = 0;
    b->OnMouseUp = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++ups; };
    form.Perform(vcl::WM_LBUTTONDOWN, 0, Pos(1, 1));
    form.Perform(vcl::WM_LBUTTONUP, 0, Pos(1, 1));
    EXPECT_EQ(ups, 0);
}

} // namespace

namespace {

// A picture of three bands: rows [0, 2) blue, the middle red, the last two green.
std::unique_ptr<TPNGObject> Banded() {
    auto p = Solid(10, 10, 0xFF0000);
    for (int x = 0; x < 10; ++x)
        for (int y : {0, 1, 8, 9})
            p->SetPixel(x, y, y < 2 ? 0x0000FF : 0x00FF00);
    return p;
}

class TPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form = std::make_unique<vcl::TForm>(nullptr);
        Form->SetBounds(0, 0, 100, 60);
        Form->SetColor(gdi::clWhite);
    }
    gdi::TColor At(int x, int y) {
        Bitmap = Form->PaintToBitmap();
        return Bitmap->Canvas().Pixel(x, y);
    }
    std::unique_ptr<vcl::TForm> Form;
    std::unique_ptr<gdi::TBitmap> Bitmap;
};

TEST_F(TPaintTest, UnstretchedPictureIsCentred) {
    auto* b = new TPNGImageButton(Form.get());
    b->SetParent(Form.get());
    b->SetAutoSize(false);
    b->SetPngImg(Solid(40, 20, 0xFF0000).get());
    b->SetBounds(0, 0, 62, 23);
    EXPECT_EQ(At(11, 2), gdi::clRed);
    EXPECT_EQ(Bitmap->Canvas().Pixel(10, 2), gdi::clWhite);
    EXPECT_EQ(Bitmap->Canvas().Pixel(50, 21), gdi::clRed);
    EXPECT_EQ(Bitmap->Canvas().Pixel(51, 21), gdi::clWhite);
    EXPECT_EQ(Bitmap->Canvas().Pixel(20, 22), gdi::clWhite);
}

TEST_F(TPaintTest, BandStretchKeepsTheFixedRows) {
    auto* b = new TPNGImageButton(Form.get());
    b->SetParent(Form.get());
    b->SetAutoSize(false);
    b->SetPngImg(Banded().get());
    b->SetBounds(0, 0, 10, 30);
    b->SetStretch(true);
    b->SetFixedHeight(2);
    At(0, 0);
    gdi::TCanvas& c = Bitmap->Canvas();
    EXPECT_EQ(c.Pixel(5, 1), gdi::clBlue); // the blue rows stay 2 high
    EXPECT_EQ(c.Pixel(5, 2), gdi::clRed);  // then the stretched middle
    EXPECT_EQ(c.Pixel(5, 27), gdi::clRed);
    EXPECT_EQ(c.Pixel(5, 28), gdi::clLime);
    // 2 x FixedHeight not below the height: the whole picture is stretched instead.
    b->SetBounds(0, 0, 10, 4);
    At(0, 0);
    EXPECT_EQ(Bitmap->Canvas().Pixel(5, 0), gdi::clBlue);
    EXPECT_EQ(Bitmap->Canvas().Pixel(5, 2), gdi::clRed);
}

TEST_F(TPaintTest, NoPictureShowsTheDashedOutline) {
    auto* b = new TImageButton(Form.get());
    b->SetParent(Form.get());
    b->SetBounds(10, 10, 20, 20);
    EXPECT_EQ(At(10, 10), gdi::clBlack);
    EXPECT_EQ(Bitmap->Canvas().Pixel(20, 20), gdi::clWhite);
}

TEST_F(TPaintTest, PalettePictureIsNotFadedWhenDisabled) {
    auto* b = new TPNGImageButton(Form.get());
    b->SetParent(Form.get());
    gdi::TImage img;
    img.Width = img.Height = 2;
    img.Pixels.assign(4, 0xFFFF0000);
    TPNGObject palette;
    palette.SetImage(img, tavrix::COLOR_PALETTE);
    b->SetPngImg(&palette);
    b->SetEnabled(false);
    EXPECT_EQ(b->PngDisabled()->Alpha(0, 0), 255);
}

TEST(PNGImageStateTest, StatesWithoutPicturesAreIgnored) {
    vcl::TForm form(nullptr);
    auto* s = new TPNGImageState(&form);
    s->SetParent(&form);
    s->SetPngState1(Solid(10, 10, 0xFF0000).get());
    s->SetPngState2(Solid(12, 12, 0x00FF00).get());
    s->SetStateIndex(2);
    EXPECT_EQ(s->StateIndex(), 2);
    EXPECT_EQ(s->Shown(), s->PngState2());
    s->SetStateIndex(3);
    EXPECT_EQ(s->StateIndex(), 2);
    EXPECT_EQ(s->Shown(), s->PngState2());
    s->SetStateIndex(7);
    EXPECT_EQ(s->StateIndex(), 1);
    EXPECT_EQ(s->Shown(), s->PngState1());
    int enters = 0;
    s->OnMouseEnter = [&](vcl::TObject*) { ++enters; };
    s->SetEnabled(false);
    form.Perform(vcl::WM_MOUSEMOVE, 0, Pos(2, 2));
    EXPECT_EQ(enters, 1); // also while disabled
}

TEST(ImageButtonTest, FocusControlIsClearedWhenFreed) {
    vcl::TForm form(nullptr);
    auto* b = new TPNGImageButton(&form);
    auto* target = new vcl::TPanel(&form);
    b->SetFocusControl(target);
    delete target;
    EXPECT_EQ(b->FocusControl(), nullptr);
}

} // namespace

namespace {

// The operator button of the batch edit: a picture button with a popup menu shows the menu's arrow and pops the
// menu up at the mouse on a right click.
TEST(PNGImageButtonPopupTest, RightClickPopsTheMenuUpAndTheArrowShows) {
    vcl::TForm form(nullptr);
    form.SetBounds(100, 100, 200, 100);
    form.SetColor(0x00FF00);
    auto* button = new TPNGImageButton(&form);
    button->SetParent(&form);
    button->SetAutoSize(false);
    button->SetBounds(10, 10, 60, 28);
    button->PngImg()->Assign(Solid(60, 28, 0x0000FF).get());
    button->PopupArrow()->Assign(Solid(7, 4, 0x000000).get());
    auto* menu = new vcl::TPopupMenu(&form);
    auto* item = new vcl::TMenuItem(&form);
    item->SetCaption("＋ ");
    menu->Items()->Add(item);
    form.Show();
    // The arrow 5 pixels from the right edge, centred: x 48..54, y 12..15.
    EXPECT_NE(form.PaintToBitmap()->Canvas().Pixel(10 + 50, 10 + 13), 0);
    button->SetPopupMenu(menu);
    EXPECT_EQ(form.PaintToBitmap()->Canvas().Pixel(10 + 50, 10 + 13), 0);

    win::SendMessage(form.Handle(), vcl::WM_RBUTTONDOWN, 0, Pos(20, 15));
    win::SendMessage(form.Handle(), vcl::WM_RBUTTONUP, 0, Pos(20, 15));
    ASSERT_NE(menu->Window(), nullptr);
    EXPECT_EQ(menu->PopupComponent(), button);
    EXPECT_EQ(menu->Window()->Left(), 120);
    EXPECT_EQ(menu->Window()->Top(), 115);
}

} // namespace
