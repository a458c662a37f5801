#include "platform/vtree/VirtualTrees.h"

#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace vt;

namespace {

struct TRow {
    std::string GH, XM, Amount;
    bool Error;
};

const std::vector<TRow> Rows{
    {"001", "张三", "8,000.00", false},
    {"002", "李四", "12,500.50", true},
    {"003", "王五", "3,200.00", false},
    {"004", "赵六", "0.00", false},
};

constexpr TColor HeaderColor = 0xF2F2F2;
constexpr TColor SelectionColor = 12937777; // 0xC56A31
constexpr TColor ErrorBrush = 0xCCCCFF;
constexpr TColor GridColor = 0x999999;

// A list grid as the screens build it: a fixed tick column, text columns, a right-aligned money column, an
// owner-drawn header, error rows coloured before their cells are painted.
struct TGridForm {
    vcl::TForm Form{nullptr};
    TVirtualStringTree* Tree = nullptr;
    int BeforeCellPaints = 0;

    TGridForm() {
        Form.SetBounds(0, 0, 340, 150);
        Form.SetColor(gdi::clWhite);
        Tree = new TVirtualStringTree(&Form);
        Tree->SetParent(&Form);
        Tree->SetAlign(vcl::alClient);
        Tree->SetNodeDataSize(sizeof(const TRow*));
        Tree->SetDefaultNodeHeight(25);
        Tree->SetCheckImageKind(ckXP);
        Tree->Header()->SetHeight(30);
        Tree->Header()->SetOptions({hoColumnResize, hoOwnerDraw, hoVisible});
        Tree->Header()->SetStyle(hsPlates);
        Tree->TreeOptions()->SetPaintOptions({toShowHorzGridLines, toShowVertGridLines});
        Tree->TreeOptions()->SetSelectionOptions({toFullRowSelect, toMultiSelect});
        Tree->TreeOptions()->SetMiscOptions({toCheckSupport});
        Tree->Colors()->FocusedSelectionColor = SelectionColor;
        Tree->Colors()->FocusedSelectionBorderColor = SelectionColor;
        Tree->Colors()->GridLineColor = GridColor;
        struct TCol {
            const char* Caption;
            int Width;
            vcl::TAlignment Align;
        };
        for (const TCol& c : {TCol{"", 30, vcl::taLeftJustify}, TCol{"工号", 70, vcl::taLeftJustify},
                              TCol{"姓名", 90, vcl::taLeftJustify}, TCol{"收入额", 110, vcl::taRightJustify}}) {
            auto* col = Tree->Header()->Columns()->Add();
            col->SetText(c.Caption);
            col->SetWidth(c.Width);
            col->SetAlignment(c.Align);
        }
        auto* tick = Tree->Header()->Columns()->Items(0);
        tick->SetOptions({coFixed, coVisible, coEnabled});

        Tree->OnInitNode = [](TBaseVirtualTree* t, PVirtualNode, PVirtualNode n, TVirtualNodeInitStates&) {
            *t->GetNodeData<const TRow*>(n) = &Rows[n->Index];
            t->SetCheckType(n, ctCheckBox);
        };
        Tree->OnGetText = [](TBaseVirtualTree* t, PVirtualNode n, TColumnIndex c, TVSTTextType, std::string& text) {
            const TRow* r = *t->GetNodeData<const TRow*>(n);
            text = c == 1 ? r->GH : c == 2 ? r->XM : c == 3 ? r->Amount : "";
        };
        Tree->OnBeforeCellPaint = [this](TBaseVirtualTree* t, gdi::TCanvas& canvas, PVirtualNode n, TColumnIndex,
                                         TVTCellPaintMode, TRect cell, TRect&) {
            ++BeforeCellPaints;
            if ((*t->GetNodeData<const TRow*>(n))->Error) {
                canvas.Brush().SetColor(ErrorBrush);
                canvas.FillRect(cell);
            }
        };
        Tree->OnPaintText = [](TBaseVirtualTree* t, gdi::TCanvas& canvas, PVirtualNode n, TColumnIndex c,
                               TVSTTextType) {
            if (c == 3 && (*t->GetNodeData<const TRow*>(n))->Error)
                canvas.Font().SetColor(gdi::clRed);
        };
        Tree->OnHeaderDrawQueryElements = [](TVTHeader*, THeaderPaintInfo&, THeaderPaintElements& elements) {
            elements.Include(hpeBackground);
        };
        Tree->OnAdvancedHeaderDraw = [](TVTHeader*, THeaderPaintInfo& info, const THeaderPaintElements& elements) {
            if (!elements.Contains(hpeBackground))
                return;
            info.TargetCanvas->Brush().SetColor(HeaderColor);
            info.TargetCanvas->FillRect(info.PaintRectangle);
            TRect r = info.PaintRectangle;
            gdi::DrawEdge(info.TargetCanvas->Handle(), &r, gdi::BDR_RAISEDINNER, gdi::BF_RIGHT | gdi::BF_BOTTOM);
        };
        Form.Show();
        Tree->SetRootNodeCount(static_cast<uint32_t>(Rows.size()));
        Form.SetActiveControl(Tree);
    }
};

TEST(VirtualTreePaint, GridWithHeaderSelectionChecksAndGridLines) {
    TGridForm f;
    TVirtualStringTree* tree = f.Tree;
    PVirtualNode first = tree->GetFirst();
    PVirtualNode third = tree->GetNext(tree->GetNext(first));
    tree->SetCheckState(first, csCheckedNormal);
    tree->SetSelected(third, true);
    tree->SetFocusedNode(third);

    auto bmp = f.Form.PaintToBitmap();
    const auto dir = std::filesystem::path(ZOV_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    bmp->SaveToPng(dir / "vtree_grid.png");

    gdi::TCanvas& c = bmp->Canvas();
    EXPECT_EQ(c.Pixel(90, 4), HeaderColor);               // owner-drawn header cell
    EXPECT_EQ(c.Pixel(320, 10), HeaderColor);             // and the band beside the columns
    EXPECT_EQ(c.Pixel(200, 30 + 50 + 3), SelectionColor); // third row, full-row selection
    EXPECT_EQ(c.Pixel(200, 30 + 25 + 3), ErrorBrush);     // second row carries an error
    EXPECT_EQ(c.Pixel(200, 30 + 25 - 1), GridColor);      // horizontal line under the first row
    EXPECT_EQ(c.Pixel(99, 30 + 75 + 10), GridColor);      // vertical line at the right of "工号"
    EXPECT_EQ(c.Pixel(200, 30 + 75 + 10), gdi::clWhite);  // an ordinary cell
    // Every shown cell was offered to OnBeforeCellPaint: 4 rows by 4 columns.
    EXPECT_EQ(f.BeforeCellPaints, 16);

    // The fixed tick column keeps its place while the rows scroll sideways.
    tree->Header()->Columns()->Items(3)->SetWidth(200);
    tree->SetOffsetXY(40, 0);
    auto scrolled = f.Form.PaintToBitmap();
    const TRect box = tree->GetDisplayRect(first, 0);
    EXPECT_EQ(box.Left, 0);
    EXPECT_EQ(tree->GetDisplayRect(first, 1).Left, -10);
    EXPECT_EQ(scrolled->Canvas().Pixel(29, 30 + 75 + 10), GridColor);
}

// A full-row selection fills the tick column too; the check box must stay visible on top of it.
TEST(VirtualTreePaint, CheckBoxShowsInAFullRowSelection) {
    TGridForm f;
    TVirtualStringTree* tree = f.Tree;
    PVirtualNode first = tree->GetFirst();
    PVirtualNode second = tree->GetNext(first);
    tree->SetCheckState(first, csCheckedNormal);
    tree->SetSelected(first, true);
    tree->SetSelected(second, true);
    tree->SetFocusedNode(second);

    auto bmp = f.Form.PaintToBitmap();
    gdi::TCanvas& c = bmp->Canvas();
    // Rows are 25 high under a 30-pixel header; the 13-pixel box sits 4 pixels in, centred in the row.
    struct TCase {
        const char* What;
        int X, Y;
        TColor Expected;
    };
    const TColor window = static_cast<TColor>(gdi::ColorToRGB(gdi::clWindow));
    for (const TCase& k : {TCase{"tick of the checked row", 4 + 3, 30 + 6 + 5, 0x21A121},
                           TCase{"inside the checked row's box", 4 + 10, 30 + 6 + 10, window},
                           TCase{"inside the unchecked row's box", 4 + 6, 30 + 25 + 6 + 6, window},
                           TCase{"beside the box", 4 + 13 + 5, 30 + 25 + 6 + 6, SelectionColor}}) {
        SCOPED_TRACE(k.What);
        EXPECT_EQ(c.Pixel(k.X, k.Y), k.Expected);
    }
}

// What the owner draws after painting lies over the rows and the header alike.
TEST(VirtualTreePaint, AfterPaintDrawsOverRowsAndHeader) {
    TGridForm f;
    int calls = 0;
    f.Tree->OnAfterPaint = [&calls](TBaseVirtualTree*, gdi::TCanvas& canvas) {
        ++calls;
        canvas.Brush().SetColor(gdi::clRed);
        canvas.FillRect(TRect{0, 0, 340, 150});
    };
    auto bmp = f.Form.PaintToBitmap();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bmp->Canvas().Pixel(90, 4), gdi::clRed);
    EXPECT_EQ(bmp->Canvas().Pixel(200, 30 + 75 + 10), gdi::clRed);
}

} // namespace

namespace {

// Twenty rows of 20 in a 200 by 120 tree with a 20-pixel header: five rows show beside a vertical bar.
TEST(VirtualTreeScroll, BarsShowWhenRowsDoNotFitAndMoveTheWindow) {
    vcl::TForm form(nullptr);
    form.SetBounds(0, 0, 200, 120);
    auto* tree = new TVirtualStringTree(&form);
    tree->SetParent(&form);
    tree->SetBounds(0, 0, 200, 120);
    tree->SetDefaultNodeHeight(20);
    tree->Header()->SetHeight(20);
    tree->Header()->SetOptions({hoVisible});
    tree->Header()->Columns()->Add()->SetWidth(150);
    tree->OnGetText = [](TBaseVirtualTree*, PVirtualNode n, TColumnIndex, TVSTTextType, std::string& text) {
        text = "第" + std::to_string(n->Index + 1) + "行";
    };
    form.Show();
    tree->SetRootNodeCount(3);
    EXPECT_FALSE(tree->VertScrollBarShown());
    EXPECT_EQ(tree->ViewWidth(), 200);
    tree->SetRootNodeCount(20);
    ASSERT_TRUE(tree->VertScrollBarShown());
    EXPECT_FALSE(tree->HorzScrollBarShown());
    EXPECT_EQ(tree->ViewWidth(), 183);

    int scrolledBy = 0;
    tree->OnScroll = [&](TBaseVirtualTree*, int32_t, int32_t dy) { scrolledBy += dy; };
    // Below the thumb: a page down; the bottom arrow: one row more.
    tree->MouseDown(vcl::mbLeft, {}, 190, 100);
    EXPECT_EQ(tree->OffsetY(), 100);
    tree->MouseUp(vcl::mbLeft, {}, 190, 100);
    tree->MouseDown(vcl::mbLeft, {}, 190, 115);
    EXPECT_EQ(tree->OffsetY(), 120);
    tree->MouseUp(vcl::mbLeft, {}, 190, 115);
    EXPECT_EQ(tree->TopNode()->Index, 6u);
    EXPECT_EQ(scrolledBy, -120);

    // Dragging the thumb to the bottom of its track shows the last rows.
    tree->SetOffsetXY(0, 0);
    tree->MouseDown(vcl::mbLeft, {}, 190, 40);
    tree->MouseMove({}, 190, 400);
    tree->MouseUp(vcl::mbLeft, {}, 190, 400);
    EXPECT_EQ(tree->OffsetY(), 300);
    EXPECT_EQ(tree->TopNode()->Index, 15u);

    // A column wider than the rows' window brings the horizontal bar, which takes its height off the window.
    tree->Header()->Columns()->Items(0)->SetWidth(400);
    EXPECT_TRUE(tree->HorzScrollBarShown());
    EXPECT_EQ(tree->RowsAreaHeight(), 120 - 20 - 17);

    auto bmp = form.PaintToBitmap();
    const auto dir = std::filesystem::path(ZOV_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    bmp->SaveToPng(dir / "vtree_scrolled.png");
    EXPECT_EQ(bmp->Canvas().Pixel(191, 78), 0xC2C2C2); // the thumb near the end of its track
    EXPECT_EQ(bmp->Canvas().Pixel(191, 50), 0xF0F0F0); // the track above it
}

} // namespace
