// Every standard control the screens place, on one form: a row per control, a column per state (normal, focused,
// disabled). The pictures go to the build tree's artefacts folder to be looked at; the pixels asserted here catch
// the faults seen there before (missing focus marks, disabled text not grey, popups under the form).

#include "platform/tavrix/ModalSpeedButton.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixComboBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vtree/VirtualTrees.h"
#include "ui/TavrixDTPickerEx.h"
#include "ui/ZOVEdit.h"

#include "tests/support/WinInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

using namespace testing_input;

constexpr int32_t LabelWidth = 110;
constexpr int32_t ColumnLeft[] = {LabelWidth + 10, LabelWidth + 250, LabelWidth + 490};
constexpr int32_t ColumnWidth = 230;
constexpr int32_t HeaderHeight = 24;
constexpr int32_t Gap = 8;

enum TColumn { cNormal, cFocused, cDisabled };

// One control in its cell: the control, and what takes the focus for the focused column (none: it cannot).
struct TCell {
    TControl* Control = nullptr;
    TWinControl* FocusTarget = nullptr;
};

struct TRowKind {
    const char* Caption;
    int32_t Height;
    std::function<TCell(TWinControl& parent, TColumn column)> Make;
};

template <class C>
C* Place(TWinControl& parent, int32_t width, int32_t height) {
    auto* c = new C(&parent);
    c->SetParent(&parent);
    c->SetBounds(0, 0, width, height);
    return c;
}

void FillCombo(TCustomComboBox& combo, int chosen) {
    for (const char* s : {"正常工资薪金", "全年一次性奖金", "劳务报酬"})
        combo.Items().Add(s);
    combo.SetItemIndex(chosen);
}

const std::vector<std::string> TreeRows{"001 张三 8,000.00", "002 李四 12,500.50", "003 王五 3,200.00"};

vt::TVirtualStringTree* MakeTree(TWinControl& parent, int32_t height) {
    auto* tree = Place<vt::TVirtualStringTree>(parent, ColumnWidth, height);
    tree->SetDefaultNodeHeight(20);
    tree->SetCheckImageKind(vt::ckXP);
    tree->Header()->SetHeight(20);
    tree->Header()->SetOptions({vt::hoVisible});
    tree->TreeOptions()->SetSelectionOptions({vt::toFullRowSelect});
    tree->TreeOptions()->SetMiscOptions({vt::toCheckSupport});
    tree->TreeOptions()->SetPaintOptions({vt::toShowHorzGridLines, vt::toShowVertGridLines});
    for (const auto& [caption, width] : {std::pair{"", 24}, std::pair{"工号", 50}, std::pair{"姓名与收入", 150}}) {
        auto* col = tree->Header()->Columns()->Add();
        col->SetText(caption);
        col->SetWidth(width);
    }
    tree->OnInitNode = [](vt::TBaseVirtualTree* t, vt::PVirtualNode, vt::PVirtualNode n, vt::TVirtualNodeInitStates&) {
        t->SetCheckType(n, vt::ctCheckBox);
    };
    tree->OnGetText = [](vt::TBaseVirtualTree*, vt::PVirtualNode n, vt::TColumnIndex c, vt::TVSTTextType,
                         std::string& text) {
        const std::string& row = TreeRows[n->Index];
        text = c == 1 ? row.substr(0, 3) : c == 2 ? row.substr(4) : "";
    };
    tree->SetRootNodeCount(static_cast<uint32_t>(TreeRows.size()));
    vt::PVirtualNode first = tree->GetFirst();
    tree->SetCheckState(first, vt::csCheckedNormal);
    tree->SetSelected(tree->GetNext(first), true);
    tree->SetFocusedNode(tree->GetNext(first));
    return tree;
}

const std::vector<TRowKind>& Rows() {
    static const std::vector<TRowKind> rows{
        {"TEdit", 21,
         [](TWinControl& p, TColumn) {
             auto* e = Place<TEdit>(p, 180, 21);
             e->SetText("编辑框 Edit 123");
             return TCell{e, e};
         }},
        {"TMemo", 48,
         [](TWinControl& p, TColumn) {
             auto* m = Place<TMemo>(p, 180, 48);
             m->SetText("第一行 first line\r\n第二行 second");
             return TCell{m, m};
         }},
        {"TTavrixEdit", 21,
         [](TWinControl& p, TColumn) {
             auto* e = Place<tavrix::TTavrixEdit>(p, 180, 21);
             e->SetText("Tavrix 编辑框");
             return TCell{e, e};
         }},
        {"TTavrixMemo", 48,
         [](TWinControl& p, TColumn) {
             auto* m = Place<tavrix::TTavrixMemo>(p, 180, 48);
             m->SetText("Tavrix 备注\r\n两行文字");
             return TCell{m, m};
         }},
        {"check boxes", 20,
         [](TWinControl& p, TColumn) {
             auto* a = Place<TCheckBox>(p, 100, 20);
             a->SetCaption("已选中");
             a->SetChecked(true);
             auto* b = Place<tavrix::TTavrixCheckBox>(p, 110, 20);
             b->SetLeft(105);
             b->SetCaption("Tavrix 未选");
             return TCell{a, a};
         }},
        {"radio buttons", 20,
         [](TWinControl& p, TColumn) {
             auto* a = Place<TRadioButton>(p, 100, 20);
             a->SetCaption("按月");
             a->SetChecked(true);
             auto* b = Place<tavrix::TTavrixRadioButton>(p, 110, 20);
             b->SetLeft(105);
             b->SetCaption("按年 Tavrix");
             return TCell{a, a};
         }},
        {"TComboBox list", 21,
         [](TWinControl& p, TColumn) {
             auto* c = Place<TComboBox>(p, 180, 21);
             c->SetStyle(csDropDownList);
             FillCombo(*c, 0);
             return TCell{c, c};
         }},
        {"TComboBox edit", 21,
         [](TWinControl& p, TColumn) {
             auto* c = Place<TComboBox>(p, 180, 21);
             FillCombo(*c, 1);
             return TCell{c, c};
         }},
        {"TTavrixComboBox", 21,
         [](TWinControl& p, TColumn) {
             auto* c = Place<tavrix::TTavrixComboBox>(p, 180, 21);
             c->SetStyle(csDropDownList);
             FillCombo(*c, 2);
             return TCell{c, c};
         }},
        {"speed buttons", 25,
         [](TWinControl& p, TColumn) {
             auto* a = Place<TSpeedButton>(p, 80, 25);
             a->SetCaption("导入");
             auto* b = Place<tavrix::TModalSpeedButton>(p, 90, 25);
             b->SetLeft(90);
             b->SetCaption("确定");
             b->SetColor(0xF6E3D5);
             return TCell{a, nullptr};
         }},
        {"TScrollBox", 70,
         [](TWinControl& p, TColumn) {
             auto* box = Place<TScrollBox>(p, 180, 70);
             auto* e = Place<TEdit>(*box, 120, 21);
             e->SetBounds(4, 4, 120, 21);
             e->SetText("滚动框里的编辑框");
             auto* l = Place<TLabel>(*box, 200, 16);
             l->SetBounds(4, 80, 220, 16);
             l->SetCaption("在下面也在右边的标签 label");
             return TCell{box, e};
         }},
        {"TLabel", 16,
         [](TWinControl& p, TColumn) {
             auto* l = Place<TLabel>(p, 180, 16);
             l->SetCaption("标签 Label 文字");
             return TCell{l, nullptr};
         }},
        {"TPanel", 36,
         [](TWinControl& p, TColumn) {
             auto* panel = Place<TPanel>(p, 180, 36);
             panel->SetCaption("面板 Panel");
             return TCell{panel, nullptr};
         }},
        {"date picker", 24,
         [](TWinControl& p, TColumn) {
             auto* d = Place<zov::TTavrixDTPickerEx>(p, 150, 24);
             d->SetDateTime(rtl::EncodeDate(2026, 3, 15));
             return TCell{d, d};
         }},
        {"money edit", 24,
         [](TWinControl& p, TColumn) {
             auto* e = Place<zov::TZOVEdit>(p, 150, 24);
             e->SetInputStyle(zov::IsCurrency);
             e->SetDecimalLength(2);
             e->SetBorderColor(0x60DFFB);
             e->SetUnfocusedColor(0xB99D7F);
             e->SetDisableColor(0x808080);
             e->SetValue(12345.6);
             return TCell{e, e};
         }},
        {"string tree", 82,
         [](TWinControl& p, TColumn) {
             auto* t = MakeTree(p, 82);
             return TCell{t, t};
         }},
    };
    return rows;
}

// The gallery form at the screen's top-left corner, so that its pictures and the screen's agree.
struct Gallery {
    TForm Form{nullptr};
    // Cells[row][column]; each cell is a borderless panel holding its control(s).
    std::vector<std::vector<TCell>> Cells;
    std::vector<TRect> CellRects;
    std::vector<int32_t> RowTops;

    Gallery() {
        Form.SetColor(gdi::clBtnFace);
        int32_t top = HeaderHeight + Gap;
        const char* heads[] = {"正常 normal", "焦点 focused", "禁用 disabled"};
        for (int col = 0; col < 3; ++col) {
            auto* head = new TLabel(&Form);
            head->SetParent(&Form);
            head->SetBounds(ColumnLeft[col], 4, ColumnWidth, 16);
            head->SetCaption(heads[col]);
        }
        for (const TRowKind& kind : Rows()) {
            auto* caption = new TLabel(&Form);
            caption->SetParent(&Form);
            caption->SetBounds(6, top + 2, LabelWidth - 8, 16);
            caption->SetCaption(kind.Caption);
            std::vector<TCell>& row = Cells.emplace_back();
            for (int col = 0; col < 3; ++col) {
                auto* cell = new TPanel(&Form);
                cell->SetParent(&Form);
                cell->SetBevelOuter(bvNone);
                cell->SetCaption("");
                cell->SetBounds(ColumnLeft[col], top, ColumnWidth, kind.Height);
                row.push_back(kind.Make(*cell, static_cast<TColumn>(col)));
                if (col == cDisabled)
                    for (int i = 0; i < cell->ControlCount(); ++i)
                        cell->Controls(i)->SetEnabled(false);
            }
            RowTops.push_back(top);
            top += kind.Height + Gap;
        }
        Form.SetBounds(0, 0, ColumnLeft[2] + ColumnWidth + 10, top + 4);
        Form.Show();
    }

    TRect CellRect(size_t row, TColumn col) const {
        return gdi::Bounds(ColumnLeft[col], RowTops[row], ColumnWidth, Rows()[row].Height);
    }

    // The form with nothing focused, then each focused-column cell painted while its control has the focus.
    std::unique_ptr<gdi::TBitmap> Picture() {
        Form.SetActiveControl(nullptr);
        auto picture = Form.PaintToBitmap();
        const TPoint inset = Form.ClientOrigin();
        for (size_t row = 0; row < Cells.size(); ++row) {
            TWinControl* target = Cells[row][cFocused].FocusTarget;
            if (!target)
                continue;
            target->SetFocus();
            auto focused = Form.PaintToBitmap();
            const TRect r = gdi::OffsetRect(CellRect(row, cFocused), inset.X, inset.Y);
            picture->Canvas().CopyRect(r, focused->Canvas(), r);
        }
        Form.SetActiveControl(nullptr);
        return picture;
    }

    // A point of a cell's control in the form's picture.
    TPoint At(size_t row, TColumn col, int32_t x, int32_t y) const {
        const TRect r = CellRect(row, col);
        const TPoint inset = Form.ClientOrigin();
        return {inset.X + r.Left + x, inset.Y + r.Top + y};
    }
};

size_t RowOf(const char* caption) {
    for (size_t i = 0; i < Rows().size(); ++i)
        if (std::string(Rows()[i].Caption) == caption)
            return i;
    ADD_FAILURE() << caption;
    return 0;
}

std::filesystem::path Artefact(const std::string& name) {
    const auto dir = std::filesystem::path(ZOV_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Whether any pixel of the rectangle has the colour.
bool Shows(gdi::TBitmap& bmp, const TRect& r, TColor colour) {
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            if (static_cast<gdi::COLORREF>(bmp.Canvas().Pixel(x, y)) == gdi::ColorToRGB(colour))
                return true;
    return false;
}

bool ShowsBlack(gdi::TBitmap& bmp, const TRect& r) {
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            if (const auto c = static_cast<gdi::COLORREF>(bmp.Canvas().Pixel(x, y));
                (c & 0xFF) < 0x30 && ((c >> 8) & 0xFF) < 0x30 && (c >> 16) < 0x30)
                return true;
    return false;
}

TEST(Gallery, EveryControlInItsNormalFocusedAndDisabledStates) {
    Gallery g;
    auto picture = g.Picture();
    picture->SaveToPng(Artefact("gallery.png"));

    // A focused edit shows its selection (the text is selected on entry); the others show none.
    const size_t edit = RowOf("TEdit");
    const TPoint focusedText = g.At(edit, cFocused, 6, 10);
    const TRect focusedBand = gdi::Bounds(focusedText.X, focusedText.Y - 4, 60, 8);
    EXPECT_TRUE(Shows(*picture, focusedBand, gdi::clHighlight));
    const TPoint normalText = g.At(edit, cNormal, 6, 10);
    EXPECT_FALSE(Shows(*picture, gdi::Bounds(normalText.X, normalText.Y - 4, 60, 8), gdi::clHighlight));
    // Disabled text is grey: the disabled cell holds no black (smoothed text keeps its core black; frames are no
    // darker than the dark shadow), the normal one does.
    const TPoint inset = g.Form.ClientOrigin();
    for (const char* row :
         {"TEdit", "TMemo", "TTavrixEdit", "TLabel", "check boxes", "TComboBox list", "TComboBox edit", "money edit"}) {
        const size_t r = RowOf(row);
        EXPECT_FALSE(ShowsBlack(*picture, gdi::OffsetRect(g.CellRect(r, cDisabled), inset.X, inset.Y))) << row;
        EXPECT_TRUE(ShowsBlack(*picture, gdi::OffsetRect(g.CellRect(r, cNormal), inset.X, inset.Y))) << row;
    }
    // The selected row of a tree without the focus writes dark on its pale selection; the focused tree light on dark.
    const size_t tree = RowOf("string tree");
    const TPoint row2 = g.At(tree, cNormal, 60, 20 + 20 + 2);
    EXPECT_TRUE(ShowsBlack(*picture, gdi::Bounds(row2.X, row2.Y, 150, 16)));
    const TPoint row2Focused = g.At(tree, cFocused, 60, 20 + 20 + 2);
    EXPECT_FALSE(ShowsBlack(*picture, gdi::Bounds(row2Focused.X, row2Focused.Y, 150, 16)));
    // A focused drop-down list shows its text highlighted.
    const size_t list = RowOf("TComboBox list");
    EXPECT_EQ(picture->Canvas().Pixel(g.At(list, cFocused, 4, 10).X, g.At(list, cFocused, 4, 10).Y),
              gdi::ColorToRGB(gdi::clHighlight));
    EXPECT_NE(picture->Canvas().Pixel(g.At(list, cNormal, 4, 10).X, g.At(list, cNormal, 4, 10).Y),
              gdi::ColorToRGB(gdi::clHighlight));
}

TEST(Gallery, ADroppedComboListLiesOverTheForm) {
    Gallery g;
    auto* combo = static_cast<TCustomComboBox*>(g.Cells[RowOf("TTavrixComboBox")][cNormal].Control);
    combo->SetFocus();
    combo->SetDroppedDown(true);
    ASSERT_TRUE(combo->DroppedDown());
    auto picture = g.Form.PaintToBitmap();
    picture->SaveToPng(Artefact("gallery_combo_dropped.png"));
    // The highlighted item (the chosen one, the third) over the row below the box.
    TComboListBox* dropped = combo->List();
    const TPoint origin = g.Form.ScreenToClient({dropped->Left(), dropped->Top()});
    const TPoint inset = g.Form.ClientOrigin();
    const TRect hot = dropped->ItemRect(dropped->ItemIndex());
    EXPECT_EQ(dropped->ItemIndex(), 2);
    EXPECT_EQ(picture->Canvas().Pixel(inset.X + origin.X + hot.Left + 2, inset.Y + origin.Y + hot.Top + 2),
              gdi::ColorToRGB(gdi::clHighlight));
    // The list's frame at its bottom edge, drawn over the speed buttons' row.
    EXPECT_EQ(picture->Canvas().Pixel(inset.X + origin.X + 5, inset.Y + origin.Y + dropped->Height() - 1),
              gdi::ColorToRGB(gdi::clWindowFrame));
}

TEST(Gallery, AnOpenPopupMenuLiesOverTheForm) {
    Gallery g;
    auto* menu = new TPopupMenu(&g.Form);
    for (const char* caption : {"＝ 等于", "＋ 加上", "-", "不可用"}) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        item->SetEnabled(std::string(caption) != "不可用");
        menu->Items()->Add(item);
    }
    auto* panel = static_cast<TPanel*>(g.Cells[RowOf("TPanel")][cNormal].Control);
    panel->SetPopupMenu(menu);
    win::SendMessage(panel->Handle(), WM_RBUTTONDOWN, 0, Pos({40, 10}));
    win::SendMessage(panel->Handle(), WM_RBUTTONUP, 0, Pos({40, 10}));
    TMenuWindow* open = menu->Window();
    ASSERT_NE(open, nullptr);
    auto picture = g.Form.PaintToBitmap();
    picture->SaveToPng(Artefact("gallery_menu.png"));
    const TPoint origin = g.Form.ScreenToClient({open->Left(), open->Top()});
    const TPoint inset = g.Form.ClientOrigin();
    // The menu's face over the panel's row and the rows below.
    EXPECT_EQ(picture->Canvas().Pixel(inset.X + origin.X + open->Width() / 2, inset.Y + origin.Y + open->Height() - 3),
              gdi::ColorToRGB(gdi::clMenu));
    // The disabled item writes grey.
    EXPECT_TRUE(Shows(
        *picture,
        gdi::Bounds(inset.X + origin.X, inset.Y + origin.Y + open->Height() / 2, open->Width(), open->Height() / 2),
        gdi::clGrayText));
}

TEST(Gallery, TheDroppedCalendarLiesOverTheForm) {
    Gallery g;
    auto* picker = static_cast<zov::TTavrixDTPickerEx*>(g.Cells[RowOf("date picker")][cNormal].Control);
    picker->SetFocus();
    picker->SetDroppedDown(true);
    ASSERT_TRUE(picker->DroppedDown());
    auto picture = g.Form.PaintToBitmap();
    picture->SaveToPng(Artefact("gallery_calendar.png"));
    TCalendarPopup* popup = picker->Calendar();
    TMonthCalendar* cal = popup->Calendar();
    const TPoint origin = g.Form.ScreenToClient({popup->Left(), popup->Top()});
    const TPoint inset = g.Form.ClientOrigin();
    // The chosen day is marked in the highlight colour where the calendar says.
    const TRect day = cal->DayRect(rtl::EncodeDate(2026, 3, 15));
    const TPoint dayAt = cal->ClientToParent({day.Left, day.Top}, nullptr);
    EXPECT_TRUE(Shows(*picture,
                      gdi::Bounds(inset.X + dayAt.X - popup->Left() + origin.X,
                                  inset.Y + dayAt.Y - popup->Top() + origin.Y, day.Width(), day.Height()),
                      gdi::clHighlight));
}

} // namespace
