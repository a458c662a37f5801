#include "platform/vcl/Menus.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Window.h"

#include "tests/support/WinInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

using namespace testing_input;

// The operator menu of the batch edit: five operations, a separator, and a disabled item.
constexpr const char* FormText = R"(object F: TForm
  Left = 300
  Top = 200
  Width = 400
  Height = 300
  object pmOperate: TPopupMenu
    object N1: TMenuItem
      Caption = '＝ '
      Tag = 1
    end
    object N2: TMenuItem
      Caption = '＋ '
      Tag = 2
    end
    object N3: TMenuItem
      Caption = '－ '
      Tag = 3
    end
    object N4: TMenuItem
      Caption = '× '
      Tag = 4
    end
    object N5: TMenuItem
      Caption = '÷ '
      Tag = 5
      Checked = True
    end
    object NLine: TMenuItem
      Caption = '-'
    end
    object NOff: TMenuItem
      Caption = '不可用'
      Enabled = False
    end
  end
  object pnl: TPanel
    Left = 20
    Top = 30
    Width = 100
    Height = 50
    PopupMenu = pmOperate
  end
end
)";

struct MenuForm {
    TForm Form{nullptr};
    TPopupMenu* Menu = nullptr;
    TPanel* Panel = nullptr;
    std::vector<std::string> Events;

    MenuForm() {
        ReadComponentText(Form, FormText, {});
        Menu = dynamic_cast<TPopupMenu*>(Form.FindComponent("pmOperate"));
        Panel = dynamic_cast<TPanel*>(Form.FindComponent("pnl"));
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            Menu->Items()->Items(i)->OnClick = [this](TObject* s) {
                auto* item = static_cast<TMenuItem*>(s);
                Events.push_back(item->Name() + (Screen().PopupCount() ? " open" : ""));
            };
        Menu->OnPopup = [this](TObject*) { Events.push_back("popup"); };
        Form.Show();
    }
};

TEST(MenuTest, AResourceHoldsTheItemsInOrderUnderTheMenu) {
    MenuForm f;
    ASSERT_NE(f.Menu, nullptr);
    ASSERT_NE(f.Panel, nullptr);
    EXPECT_EQ(f.Panel->PopupMenu(), f.Menu);
    TMenuItem* root = f.Menu->Items();
    ASSERT_EQ(root->Count(), 7);
    const char* captions[] = {"＝ ", "＋ ", "－ ", "× ", "÷ "};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(root->Items(i)->Caption(), captions[i]);
        EXPECT_EQ(root->Items(i)->Tag(), i + 1);
        EXPECT_EQ(root->Items(i)->GetParentMenu(), f.Menu);
    }
    EXPECT_TRUE(root->Items(4)->Checked());
    EXPECT_TRUE(root->Items(5)->IsLine());
    EXPECT_FALSE(root->Items(6)->Enabled());
    // An item freed leaves the menu; the form frees the rest.
    delete root->Items(1);
    EXPECT_EQ(root->Count(), 6);
    EXPECT_EQ(f.Form.FindComponent("N2"), nullptr);
}

TEST(MenuTest, PopupReturnsAtOnceAndAChoiceClosesTheMenuBeforeItsClick) {
    MenuForm f;
    f.Menu->Popup(500, 400);
    ASSERT_NE(f.Menu->Window(), nullptr);
    TMenuWindow* w = f.Menu->Window();
    EXPECT_EQ(Screen().PopupCount(), 1);
    EXPECT_EQ(w->Left(), 500);
    EXPECT_EQ(w->Top(), 400);
    Click(*w, Centre(w->ItemRect(2)));
    EXPECT_EQ(f.Events, (std::vector<std::string>{"popup", "N3"}));
    EXPECT_EQ(f.Menu->Window(), nullptr);
    EXPECT_EQ(Screen().PopupCount(), 0);

    // Near the screen's corner the menu opens to the other side of the point.
    f.Menu->Popup(Screen().Width() - 5, Screen().Height() - 5);
    EXPECT_EQ(f.Menu->Window()->Left(), Screen().Width() - 5 - f.Menu->Window()->Width());
    EXPECT_EQ(f.Menu->Window()->Top(), Screen().Height() - 5 - f.Menu->Window()->Height());
}

TEST(MenuTest, DisabledItemsSeparatorsAndHiddenItemsCannotBeChosen) {
    MenuForm f;
    f.Menu->Items()->Items(3)->SetVisible(false);
    f.Menu->Popup(10, 10);
    TMenuWindow* w = f.Menu->Window();
    EXPECT_TRUE(w->ItemRect(3).IsEmpty());
    EXPECT_EQ(w->ItemRect(4).Top, w->ItemRect(2).Bottom); // the hidden item takes no room
    for (int i : {6, 5}) {
        Click(*w, Centre(w->ItemRect(i)));
        EXPECT_NE(f.Menu->Window(), nullptr) << i; // the menu stays open
    }
    EXPECT_EQ(f.Events, std::vector<std::string>{"popup"});
    // A click outside closes it without a choice.
    Click(f.Form, {300, 250});
    EXPECT_EQ(f.Menu->Window(), nullptr);
    EXPECT_EQ(f.Events, std::vector<std::string>{"popup"});
}

TEST(MenuTest, RightClickPopsTheMenuUpAtTheMouseAndTheKeysChoose) {
    MenuForm f;
    win::SendMessage(f.Panel->Handle(), WM_RBUTTONDOWN, 0, Pos({5, 6}));
    EXPECT_EQ(f.Menu->Window(), nullptr); // the release pops it up
    win::SendMessage(f.Panel->Handle(), WM_RBUTTONUP, 0, Pos({5, 6}));
    TMenuWindow* w = f.Menu->Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(f.Menu->PopupComponent(), f.Panel);
    EXPECT_EQ(w->Left(), 300 + 20 + 5);
    EXPECT_EQ(w->Top(), 200 + 30 + 6);

    struct Step {
        uint16_t Key;
        int Hot;
    };
    // Up from nothing wraps to the last item that can be chosen; the separator and the disabled item are passed.
    const Step steps[] = {{VK_UP, 4}, {VK_DOWN, 0}, {VK_END, 4}, {VK_HOME, 0}, {VK_DOWN, 1}};
    for (const Step& s : steps) {
        win::SendMessage(f.Panel->Handle(), win::WM_KEYDOWN, s.Key, 0);
        EXPECT_EQ(w->HotIndex(), s.Hot) << s.Key;
    }
    win::SendMessage(f.Panel->Handle(), win::WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(f.Events, (std::vector<std::string>{"popup", "N2"}));

    // Esc closes; without AutoPopup a right click shows nothing.
    win::SendMessage(f.Panel->Handle(), WM_RBUTTONUP, 0, Pos({5, 6}));
    win::SendMessage(f.Panel->Handle(), win::WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(f.Menu->Window(), nullptr);
    f.Menu->SetAutoPopup(false);
    win::SendMessage(f.Panel->Handle(), WM_RBUTTONUP, 0, Pos({5, 6}));
    EXPECT_EQ(f.Menu->Window(), nullptr);
}

TEST(MenuTest, PaintedWithTheHotItemHighlightedAndDisabledOnesGrey) {
    MenuForm f;
    f.Menu->Popup(0, 0);
    TMenuWindow* w = f.Menu->Window();
    w->SetHotIndex(1);
    gdi::TBitmap screen(w->Width(), w->Height());
    Screen().PaintPopups(screen.Canvas().Handle());
    auto count = [&](const TRect& r, gdi::TColor colour) {
        int n = 0;
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            for (int32_t x = r.Left; x < r.Right; ++x)
                n += gdi::ColorToRGB(screen.Canvas().Pixel(x, y)) == gdi::ColorToRGB(colour);
        return n;
    };
    const TRect hot = w->ItemRect(1);
    EXPECT_EQ(gdi::ColorToRGB(screen.Canvas().Pixel(hot.Left + 1, hot.Top + 1)), gdi::ColorToRGB(gdi::clHighlight));
    // Its caption in the light highlight text: drawn, and never in the dark menu text.
    EXPECT_LT(count(hot, gdi::clHighlight), hot.Width() * hot.Height());
    EXPECT_EQ(count(hot, gdi::clMenuText), 0);
    EXPECT_GT(count(w->ItemRect(6), gdi::clGrayText), 0);
    EXPECT_EQ(count(w->ItemRect(0), gdi::clHighlight), 0);
    EXPECT_GT(count(w->ItemRect(5), gdi::clBtnShadow), 0); // the separator's line
    // The check mark of N5 lies in the check column.
    const TRect checked = w->ItemRect(4);
    EXPECT_GT(count({checked.Left, checked.Top, checked.Left + 20, checked.Bottom}, gdi::clMenuText), 0);
    EXPECT_EQ(count({w->ItemRect(3).Left, w->ItemRect(3).Top, w->ItemRect(3).Left + 20, w->ItemRect(3).Bottom},
                    gdi::clMenuText),
              0);
}

TEST(MenuTest, FreeingThePopupComponentWhileOpenClosesTheMenu) {
    MenuForm f;
    win::SendMessage(f.Panel->Handle(), WM_RBUTTONUP, 0, Pos({5, 6}));
    ASSERT_NE(f.Menu->Window(), nullptr);
    delete f.Panel;
    EXPECT_EQ(f.Menu->PopupComponent(), nullptr);
    EXPECT_EQ(f.Menu->Window(), nullptr);
}

} // namespace
