// The tax-number change page on a copy of the sample installation: its key filter, its start-up when the host
// cannot load the data, and its history grid's header.

#include "frame/f_ToolExports.h"
#include "taxpayer_tools/f_TaxChanger.h"
#include "tests/taxpayer_tools/ToolPageTesting.h"

#include <gtest/gtest.h>

namespace {

class TaxChanger : public zovtest::ToolPageTest {
protected:
    zov::Tfrm_TaxChanger* OpenStarted() {
        auto* form = Open<zov::Tfrm_TaxChanger>(&ShowTaxChanger);
        if (form)
            form->tmFormInitTimer(nullptr);
        return form;
    }
    // Types one character, given by its code point, into an empty edit; answers what the edit then holds.
    static std::string Typed(tavrix::TTavrixEdit& edit, uint32_t codePoint) {
        edit.SetText("");
        edit.Perform(win::WM_CHAR, codePoint);
        return edit.Text();
    }
};

TEST_F(TaxChanger, TheNewTaxNumberAndAgentCodeTakeDigitsDashAndTheCharactersFromAToz) {
    zov::Tfrm_TaxChanger* form = OpenStarted();
    ASSERT_TRUE(form);
    const struct {
        uint32_t Char;
        bool Passes;
    } cases[] = {
        {'0', true},     {'9', true},  {'-', true},  {'A', true},  {'Z', true},  {'a', true},
        {'z', true},     {'_', true},  {'[', true},  {'`', true},  {'/', false}, {':', false},
        {'@', false},    {'{', false}, {'.', false}, {' ', false}, {'+', false}, {0x4E2D, false}, // 中
        {0xFF21, false},                                                                          // a full-width Ａ
    };
    for (tavrix::TTavrixEdit* edit : {form->edtHZH_NSRSBH, form->edtHZH_KJYWRBM})
        for (const auto& c : cases) {
            const std::string text = Typed(*edit, c.Char);
            EXPECT_EQ(text.empty(), !c.Passes) << edit->Name() << " U+" << std::hex << c.Char << " gave " << text;
        }
    // The name is free text.
    EXPECT_EQ(Typed(*form->edtHZH_KJYWRMC, 0x4E2D), "中");

    // The editing keys pass the filter, every other control character and every byte above 127 is swallowed.
    for (int code = 0; code < 256; ++code) {
        const char key = static_cast<char>(code);
        const bool editing = code == 3 || code == 8 || code == 13 || code == 22 || code == 24;
        const bool printable = code == '-' || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'z');
        EXPECT_EQ(zov::TaxNoKeyAllowed(key), editing || printable) << code;
    }
}

TEST_F(TaxChanger, AFailedLoadLeavesThePageEmptyAndTheChangeButtonDisabled) {
    const struct {
        const char* Load;
        const char* Table; // replaced by one the host cannot read
    } cases[] = {
        {"current data", "TaxChangerAgent"},
        {"history", "TaxChangeHistory"},
    };
    for (const auto& c : cases) {
        Db().Exec(std::string("DROP TABLE IF EXISTS ") + c.Table);
        Db().Exec(std::string("CREATE TABLE ") + c.Table + " (AgentId INTEGER)");
        host::ModuleLibState().MessageBoxes.clear();
        zov::Tfrm_TaxChanger* form = OpenStarted();
        ASSERT_TRUE(form) << c.Load;
        ASSERT_EQ(host::ModuleLibState().MessageBoxes.size(), 1u) << c.Load;
        EXPECT_NE(host::ModuleLibState().MessageBoxes[0], "") << c.Load << ": the host's reason is shown";
        EXPECT_FALSE(form->btnHZ->Enabled()) << c.Load;
        EXPECT_EQ(form->edtHZQ_NSRSBH->Text(), "") << c.Load;
        EXPECT_EQ(form->vstInfo->RootNodeCount(), 0u) << c.Load;
        // A click that reaches the handler all the same changes nothing.
        host::ModuleLibState().MessageBoxes.clear();
        form->btnHZ->Click();
        EXPECT_TRUE(host::ModuleLibState().MessageBoxes.empty()) << c.Load;
        form->Close();
        vcl::Application().ProcessMessages();
        Db().Exec(std::string("DROP TABLE ") + c.Table);
    }
}

TEST_F(TaxChanger, TheHistoryHeaderIsOneFlatFillWithARaisedInnerEdge) {
    zov::Tfrm_TaxChanger* form = OpenStarted();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->btnHZ->Enabled());
    auto bmp = form->PaintToBitmap();
    const auto dir = std::filesystem::path(ZOV_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    bmp->SaveToPng(dir / "taxchanger_header.png");

    // The header's top left in the form's picture.
    int32_t x = 0, y = 0;
    for (vcl::TControl* c = form->vstInfo; c && c != form; c = c->Parent()) {
        x += c->Left();
        y += c->Top();
    }
    gdi::TCanvas& canvas = bmp->Canvas();
    const int32_t first = form->vstInfo->Header()->Columns()->Items(0)->Width();
    const int32_t height = form->vstInfo->Header()->Height();
    // Above the captions, in the first column, in the second, and in the band beside the last column.
    int32_t inside = 0;
    for (int32_t px = x + 20; px < x + first - 10; ++px)
        inside += canvas.Pixel(px, y + 4) == zov::TAX_CHANGER_HEADER_COLOR;
    EXPECT_GT(inside, first - 40) << "the first column's fill";
    EXPECT_EQ(canvas.Pixel(x + first + 20, y + 4), zov::TAX_CHANGER_HEADER_COLOR);
    EXPECT_EQ(canvas.Pixel(x + form->vstInfo->Width() - 30, y + 4), zov::TAX_CHANGER_HEADER_COLOR);
    // The raised inner edge: its shadow closes each cell on the right and at the bottom, nothing at the top.
    const gdi::TColor shadow = canvas.Pixel(x + first - 1, y + height / 2);
    EXPECT_NE(shadow, zov::TAX_CHANGER_HEADER_COLOR);
    EXPECT_EQ(canvas.Pixel(x + 60, y + height - 1), shadow);
}

} // namespace
