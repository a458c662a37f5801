#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Window.h"

#include "tests/support/UserInput.h"
#include "tests/support/WinInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

using namespace testing_input;

void Key(TWinControl& target, uint16_t key, UINT msg = win::WM_KEYDOWN) {
    win::SendMessage(target.Handle(), msg, key, 0);
}

// A shown form at (100, 50) with a drop-down list of three items at (10, 10) and a panel beside it; the events
// the combo box fires are noted in order.
struct ComboForm {
    TForm Form{nullptr};
    TComboBox* Combo = new TComboBox(&Form);
    TPanel* Other = new TPanel(&Form);
    std::vector<std::string> Events;

    ComboForm() {
        Form.SetBounds(100, 50, 400, 300);
        Combo->SetParent(&Form);
        Combo->SetBounds(10, 10, 120, 21);
        Combo->SetStyle(csDropDownList);
        for (const char* s : {"甲", "乙", "丙"})
            Combo->Items().Add(s);
        Other->SetParent(&Form);
        Other->SetBounds(200, 10, 80, 40);
        Other->OnClick = [this](TObject*) { Events.push_back("panel click"); };
        Combo->OnChange = [this](TObject*) { Events.push_back("change " + Combo->Text()); };
        Combo->OnClick = [this](TObject*) { Events.push_back("click"); };
        Combo->OnDropDown = [this](TObject*) { Events.push_back("dropdown"); };
        Combo->OnCloseUp = [this](TObject* s) {
            Events.push_back(std::string("closeup") + (static_cast<TComboBox*>(s)->DroppedDown() ? " dropped" : ""));
        };
        Form.Show();
    }
};

TEST(ComboBoxTest, ChoosingByMouseDropsTheListUnderTheBoxAndClosesItBeforeTheEvents) {
    ComboForm f;
    Click(*f.Combo, {60, 10});
    ASSERT_TRUE(f.Combo->DroppedDown());
    TComboListBox* list = f.Combo->List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Screen().PopupCount(), 1);
    EXPECT_EQ(Screen().Popups(0), list);
    // Under the box, in screen coordinates: the form at (100, 50), the box at (10, 10), 21 high.
    EXPECT_EQ(list->Left(), 110);
    EXPECT_EQ(list->Top(), 81);
    EXPECT_EQ(list->Width(), 120);
    EXPECT_EQ(list->Items().Count(), 3);

    Click(*list, Centre(list->ItemRect(1)));
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(Screen().PopupCount(), 0);
    EXPECT_EQ(f.Combo->ItemIndex(), 1);
    EXPECT_EQ(f.Combo->Text(), "乙");
    EXPECT_EQ(f.Events, (std::vector<std::string>{"dropdown", "closeup", "click", "change 乙"}));

    // The item chosen already: the list closes, no choice is made.
    f.Events.clear();
    Click(*f.Combo, {60, 10});
    Click(*f.Combo->List(), Centre(f.Combo->List()->ItemRect(1)));
    EXPECT_EQ(f.Events, (std::vector<std::string>{"dropdown", "closeup"}));
}

TEST(ComboBoxTest, APressOutsideClosesTheListAndGoesOnButAPressOnTheBoxOnlyCloses) {
    ComboForm f;
    Click(*f.Combo, {60, 10});
    ASSERT_TRUE(f.Combo->DroppedDown());
    // The form gets the press and routes it to the panel: the list closes first, then the panel is clicked.
    Click(f.Form, {210, 20});
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(f.Events, (std::vector<std::string>{"dropdown", "closeup", "panel click"}));

    f.Events.clear();
    Click(*f.Combo, {60, 10});
    Click(*f.Combo, {60, 10});
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(f.Events, (std::vector<std::string>{"dropdown", "closeup"}));
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
}

TEST(ComboBoxTest, KeysOfTheClosedBoxStepThroughTheItems) {
    struct Case {
        int From;
        uint16_t Key;
        int To;
    };
    const Case cases[] = {
        {-1, VK_DOWN, 0}, {0, VK_DOWN, 1}, {2, VK_DOWN, 2}, {1, VK_UP, 0},   {0, VK_UP, 0},    {1, VK_LEFT, 0},
        {1, VK_RIGHT, 2}, {2, VK_HOME, 0}, {0, VK_END, 2},  {0, VK_NEXT, 2}, {2, VK_PRIOR, 0},
    };
    for (const Case& c : cases) {
        ComboForm f;
        f.Combo->SetDropDownCount(3);
        f.Combo->SetItemIndex(c.From);
        EXPECT_TRUE(f.Events.empty()); // set by code: nothing fires
        Key(*f.Combo, c.Key);
        EXPECT_EQ(f.Combo->ItemIndex(), c.To) << c.From << " key " << c.Key;
        EXPECT_FALSE(f.Combo->DroppedDown());
        const std::vector<std::string> fired = c.From == c.To
                                                   ? std::vector<std::string>{}
                                                   : std::vector<std::string>{"click", "change " + f.Combo->Text()};
        EXPECT_EQ(f.Events, fired) << c.From << " key " << c.Key;
    }
}

TEST(ComboBoxTest, KeysOfTheDroppedListMoveTheHighlightAndEnterChooses) {
    ComboForm f;
    f.Combo->SetItemIndex(0);
    std::vector<char> typed;
    f.Combo->OnKeyPress = [&](TObject*, char& c) { typed.push_back(c); };
    std::vector<uint16_t> keys;
    f.Combo->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) { keys.push_back(k); };

    Key(*f.Combo, VK_DOWN, win::WM_SYSKEYDOWN); // Alt+Down drops the list
    ASSERT_TRUE(f.Combo->DroppedDown());
    Key(*f.Combo, VK_DOWN);
    Key(*f.Combo, VK_DOWN);
    EXPECT_EQ(f.Combo->List()->ItemIndex(), 2);
    EXPECT_EQ(f.Combo->ItemIndex(), 0); // only highlighted
    Key(*f.Combo, VK_HOME);
    Key(*f.Combo, VK_DOWN);
    Key(*f.Combo, VK_RETURN);
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(f.Combo->ItemIndex(), 1);
    // The Enter the list took types no character into the box; the next one does.
    win::SendMessage(f.Combo->Handle(), win::WM_CHAR, '\r', 0);
    win::SendMessage(f.Combo->Handle(), win::WM_CHAR, '\r', 0);
    EXPECT_EQ(typed, std::vector<char>{'\r'});
    // The key handler saw every key first, as the grid editors need to.
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_EQ(f.Events, (std::vector<std::string>{"dropdown", "closeup", "click", "change 乙"}));

    // Esc closes without a choice; F4 drops the list too.
    f.Events.clear();
    Key(*f.Combo, vcl::VK_F4);
    ASSERT_TRUE(f.Combo->DroppedDown());
    Key(*f.Combo, VK_END);
    Key(*f.Combo, VK_ESCAPE);
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(f.Combo->ItemIndex(), 1);
    EXPECT_EQ(f.Events, (std::vector<std::string>{"dropdown", "closeup"}));
}

TEST(ComboBoxTest, OnSelectTakesThePlaceOfOnChange) {
    ComboForm f;
    f.Combo->OnSelect = [&](TObject*) { f.Events.push_back("select"); };
    Key(*f.Combo, VK_DOWN);
    EXPECT_EQ(f.Events, (std::vector<std::string>{"click", "select"}));
}

TEST(ComboBoxTest, ATypedCharacterJumpsToTheNextItemStartingWithIt) {
    ComboForm f;
    f.Combo->Items().Clear();
    for (const char* s : {"apple", "Banana", "blue", "cherry", "上海", "北京"})
        f.Combo->Items().Add(s);
    struct Case {
        uint32_t Char;
        int To;
    };
    // Case is ignored, the search starts after the chosen item and goes round; Chinese by its code point.
    const Case cases[] = {{'b', 1}, {'B', 2}, {'b', 1}, {'x', 1}, {0x5317, 5}, {'A', 0}, {0x4E0A, 4}};
    for (const Case& c : cases) {
        win::SendMessage(f.Combo->Handle(), win::WM_CHAR, c.Char, 0);
        EXPECT_EQ(f.Combo->ItemIndex(), c.To) << c.Char;
    }
    // While dropped it only highlights.
    Key(*f.Combo, VK_F4);
    win::SendMessage(f.Combo->Handle(), win::WM_CHAR, 'c', 0);
    EXPECT_EQ(f.Combo->List()->ItemIndex(), 3);
    EXPECT_EQ(f.Combo->ItemIndex(), 4);
}

TEST(ComboBoxTest, TheSelectionFollowsTheItems) {
    ComboForm f;
    int object = 7;
    f.Combo->Items().AddObject("丁", &object);
    f.Combo->SetItemIndex(1);
    f.Combo->Items().Insert(0, "首");
    EXPECT_EQ(f.Combo->ItemIndex(), 2);
    EXPECT_EQ(f.Combo->Text(), "乙");
    f.Combo->Items().Delete(3);
    EXPECT_EQ(f.Combo->ItemIndex(), 2);
    f.Combo->Items().Delete(2);
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    EXPECT_EQ(f.Combo->Text(), "");
    EXPECT_EQ(f.Combo->Items().Objects(2), &object);
    // Text set from code chooses the item of that text in a drop-down list, none when there is none.
    f.Combo->SetText("甲");
    EXPECT_EQ(f.Combo->ItemIndex(), 1);
    f.Combo->SetText("无此项");
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    EXPECT_EQ(f.Combo->Text(), "");
    f.Combo->SetItemIndex(0);
    f.Combo->Items().Clear();
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    EXPECT_EQ(f.Combo->Text(), "");
    EXPECT_TRUE(f.Events.empty());
}

TEST(ComboBoxTest, EditableStyleKeepsItsOwnText) {
    ComboForm f;
    f.Combo->SetStyle(csDropDown);
    f.Combo->SetText("部门甲");
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    EXPECT_EQ(f.Combo->Text(), "部门甲");
    Key(*f.Combo, VK_DOWN);
    EXPECT_EQ(f.Combo->Text(), "甲");
    f.Combo->SetText("乙");
    EXPECT_EQ(f.Combo->ItemIndex(), -1); // setting the text chooses nothing
}

// An editable box, focused, with nothing typed yet.
struct EditableForm : ComboForm {
    EditableForm() {
        Combo->SetStyle(csDropDown);
        Combo->SetFocus();
    }
    void TypeText(const std::string& text) { Type(Combo->Handle(), text); }
    void Press(uint16_t key, unsigned mods = None) { testing_input::Key(Combo->Handle(), key, mods); }
};

TEST(ComboBoxTest, EditableStyleTypesIntoItsTextPartAndFiresOnChange) {
    EditableForm f;
    f.TypeText("ab部");
    EXPECT_EQ(f.Combo->Text(), "ab部");
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    EXPECT_EQ(f.Events, (std::vector<std::string>{"change a", "change ab", "change ab部"}));
    // The caret keys and Backspace edit the text; they choose no item.
    f.Events.clear();
    f.Press(VK_HOME);
    f.Press(VK_RIGHT, Shift);
    EXPECT_EQ(f.Combo->SelText(), "a");
    f.TypeText("\bX");
    EXPECT_EQ(f.Combo->Text(), "Xb部");
    f.Press(VK_END);
    f.TypeText("\b");
    EXPECT_EQ(f.Combo->Text(), "Xb");
    EXPECT_EQ(f.Events, (std::vector<std::string>{"change b部", "change Xb部", "change Xb"}));
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    EXPECT_FALSE(f.Combo->DroppedDown());
}

TEST(ComboBoxTest, EditableStyleStepsTheItemsAndSelectsTheChosenText) {
    EditableForm f;
    f.TypeText("x");
    f.Events.clear();
    f.Press(VK_DOWN);
    EXPECT_EQ(f.Combo->ItemIndex(), 0);
    EXPECT_EQ(f.Combo->Text(), "甲");
    EXPECT_EQ(f.Combo->SelText(), "甲");
    EXPECT_EQ(f.Events, (std::vector<std::string>{"click", "change 甲"}));
    // Typing over the selection replaces it and leaves no item chosen.
    f.TypeText("丁");
    EXPECT_EQ(f.Combo->Text(), "丁");
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    // Chosen from the dropped list: the text comes selected too.
    f.Press(VK_F4);
    ASSERT_TRUE(f.Combo->DroppedDown());
    Click(*f.Combo->List(), Centre(f.Combo->List()->ItemRect(2)));
    EXPECT_EQ(f.Combo->Text(), "丙");
    EXPECT_EQ(f.Combo->SelStart(), 0);
    EXPECT_EQ(f.Combo->SelLength(), static_cast<int32_t>(std::string("丙").size()));
}

TEST(ComboBoxTest, EditableStyleWhileDroppedHighlightsTheItemTheTextBegins) {
    EditableForm f;
    f.Combo->Items().Clear();
    for (const char* s : {"财务部", "Sales", "sales east"})
        f.Combo->Items().Add(s);
    f.Press(VK_F4);
    f.TypeText("sa");
    EXPECT_EQ(f.Combo->List()->ItemIndex(), 1); // the first that begins with it, case ignored
    f.TypeText("x");
    EXPECT_EQ(f.Combo->List()->ItemIndex(), -1);
    f.TypeText("\b");
    f.Press(VK_RETURN);
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(f.Combo->Text(), "Sales");
    EXPECT_EQ(f.Combo->ItemIndex(), 1);
}

TEST(ComboBoxTest, EditableStyleLimitsWhatIsTypedAndPasted) {
    struct Case {
        int MaxLength;
        const char* Typed;
        const char* Kept;
    };
    // Counted as the code page counts: ASCII 1, a Chinese character 2.
    const Case cases[] = {
        {0, "abcdef", "abcdef"}, {4, "abcdef", "abcd"}, {4, "部门甲", "部门"}, {5, "a部门b", "a部门"}};
    for (const Case& c : cases) {
        EditableForm f;
        f.Combo->SetMaxLength(c.MaxLength);
        f.TypeText(c.Typed);
        EXPECT_EQ(f.Combo->Text(), c.Kept) << c.MaxLength << " " << c.Typed;
        // Pasting meets the same limit.
        f.Combo->SetText("");
        win::SetClipboardText(c.Typed);
        f.Press('V', Ctrl);
        EXPECT_EQ(f.Combo->Text(), c.Kept) << c.MaxLength << " " << c.Typed;
    }
    // Text set from code is not cut.
    EditableForm f;
    f.Combo->SetMaxLength(2);
    f.Combo->SetText("长于两个");
    EXPECT_EQ(f.Combo->Text(), "长于两个");
}

TEST(ComboBoxTest, EditableStyleCutsCopiesAndPastesThroughTheClipboard) {
    EditableForm f;
    f.TypeText("工资");
    f.Press('A', Ctrl);
    f.Press('C', Ctrl);
    EXPECT_EQ(win::GetClipboardText(), "工资");
    f.Press(VK_END);
    f.Press('V', Ctrl);
    EXPECT_EQ(f.Combo->Text(), "工资工资");
    f.Press(VK_HOME);
    f.Press(VK_RIGHT, Shift);
    f.Press('X', Ctrl);
    EXPECT_EQ(win::GetClipboardText(), "工");
    EXPECT_EQ(f.Combo->Text(), "资工资");
    EXPECT_EQ(f.Events.back(), "change 资工资");
}

TEST(ComboBoxTest, EditableStyleKeyHandlersOfTheBoxSeeTheKeysFirst) {
    EditableForm f;
    // A filter as the screens write it: at two characters every character is refused; digits only.
    f.Combo->OnKeyPress = [&](TObject*, char& key) {
        if (key != '\b' && (f.Combo->Text().size() >= 2 || key < '0' || key > '9'))
            key = 0;
    };
    f.TypeText("1a23");
    EXPECT_EQ(f.Combo->Text(), "12");
    f.TypeText("\b");
    EXPECT_EQ(f.Combo->Text(), "1");
    // A key OnKeyDown swallows moves nothing.
    f.Combo->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
        if (key == VK_DOWN)
            key = 0;
    };
    f.Press(VK_DOWN);
    EXPECT_EQ(f.Combo->ItemIndex(), -1);
    EXPECT_EQ(f.Combo->Text(), "1");
}

TEST(ComboBoxTest, EditableStyleAClickInTheTextPlacesTheCaretAndTheButtonDrops) {
    EditableForm f;
    f.Combo->SetText("abcdef");
    // Focus elsewhere, then a click in the text: the box takes the focus, the list stays closed.
    auto* second = new TComboBox(&f.Form);
    second->SetParent(&f.Form);
    second->SetTop(100);
    second->SetFocus();
    Click(*f.Combo, {4, 10});
    EXPECT_TRUE(f.Combo->Focused());
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(f.Combo->SelLength(), 0);
    EXPECT_EQ(f.Combo->SelStart(), 0);
    Click(*f.Combo, {110, 10});
    EXPECT_TRUE(f.Combo->DroppedDown());
}

TEST(ComboBoxTest, EditableStylePaintsTheSelectionAndGreyTextWhenDisabled) {
    EditableForm f;
    f.Form.SetColor(gdi::clBtnFace);
    f.Combo->SetText("部门");
    // Whether a pixel of the text area, inside the frame and left of the button, passes the test.
    auto Any = [&](const std::function<bool(gdi::COLORREF)>& test) {
        auto bmp = f.Form.PaintToBitmap();
        for (int32_t y = 12; y < 29; ++y)
            for (int32_t x = 12; x < 110; ++x)
                if (test(static_cast<gdi::COLORREF>(bmp->Canvas().Pixel(x, y))))
                    return true;
        return false;
    };
    auto Is = [](TColor colour) { return [colour](gdi::COLORREF c) { return c == gdi::ColorToRGB(colour); }; };
    // Nearly black: text in the window-text colour, even where its edges are smoothed.
    auto Dark = [](gdi::COLORREF c) { return (c & 0xFF) < 0x50 && ((c >> 8) & 0xFF) < 0x50 && (c >> 16) < 0x50; };
    // Text of any grey, the smoothing included.
    auto Inked = [](gdi::COLORREF c) { return (c & 0xFF) < 0xA0; };
    EXPECT_TRUE(Any(Dark));
    f.Press('A', Ctrl);
    EXPECT_TRUE(Any(Is(gdi::clHighlight))); // the selection, as the box is focused
    f.Combo->SetEnabled(false);
    EXPECT_TRUE(Any(Inked));
    EXPECT_FALSE(Any(Dark));
    EXPECT_FALSE(Any(Is(gdi::clHighlight)));
}

TEST(ComboBoxTest, ListSizeWidthScrollAndPopupMessages) {
    ComboForm f;
    for (int i = 0; i < 20; ++i)
        f.Combo->Items().Add("项目" + std::to_string(i));
    f.Combo->SetDropDownCount(5);
    EXPECT_EQ(win::SendMessage(f.Combo->Handle(), CB_SETDROPPEDWIDTH, 50, 0), 120); // never narrower than the box
    win::SendMessage(f.Combo->Handle(), CB_SETDROPPEDWIDTH, 260, 0);
    EXPECT_EQ(win::SendMessage(f.Combo->Handle(), CB_GETDROPPEDWIDTH, 0, 0), 260);
    EXPECT_EQ(win::SendMessage(f.Combo->Handle(), CB_GETDROPPEDSTATE, 0, 0), 0);
    win::SendMessage(f.Combo->Handle(), CB_SHOWDROPDOWN, 1, 0);
    EXPECT_EQ(win::SendMessage(f.Combo->Handle(), CB_GETDROPPEDSTATE, 0, 0), 1);
    TComboListBox* list = f.Combo->List();
    EXPECT_EQ(list->Width(), 260);
    EXPECT_EQ(list->Height(), 5 * f.Combo->ItemHeight() + 2);
    // The wheel scrolls the list; an item scrolled into view is clicked where ItemRect says.
    win::SendMessage(list->Handle(), WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
    EXPECT_EQ(list->TopIndex(), 3);
    win::SendMessage(f.Combo->Handle(), WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-240)) << 16, 0);
    EXPECT_EQ(list->TopIndex(), 9);
    EXPECT_EQ(list->ItemAtPos(Centre(list->ItemRect(10))), 10);
    EXPECT_EQ(list->ItemAtPos(Centre(list->ItemRect(2))), -1); // scrolled out of view
    Click(*list, Centre(list->ItemRect(10)));
    EXPECT_EQ(f.Combo->Text(), "项目7");
    // Down at the end of the list keeps the last item in view.
    Key(*f.Combo, VK_F4);
    Key(*f.Combo, VK_END);
    EXPECT_EQ(f.Combo->List()->TopIndex(), 18);
}

TEST(ComboBoxTest, FocusLeavingOrTheFormHidingClosesTheList) {
    ComboForm f;
    auto* second = new TComboBox(&f.Form);
    second->SetParent(&f.Form);
    second->SetTop(100);
    Click(*f.Combo, {60, 10});
    ASSERT_TRUE(f.Combo->Focused());
    ASSERT_TRUE(f.Combo->DroppedDown());
    second->SetFocus();
    EXPECT_FALSE(f.Combo->DroppedDown());
    Click(*f.Combo, {60, 10});
    f.Form.Hide();
    EXPECT_FALSE(f.Combo->DroppedDown());
    EXPECT_EQ(Screen().PopupCount(), 0);
}

TEST(ComboBoxTest, TheFormsPictureShowsTheDroppedListOverIt) {
    ComboForm f;
    f.Form.SetColor(gdi::clBtnFace);
    f.Combo->SetItemIndex(0);
    auto before = f.Form.PaintToBitmap();
    // The button's arrow: its middle pixel.
    const TRect button{10 + 120 - 2 - 17, 10 + 2, 10 + 120 - 2, 10 + 21 - 2};
    EXPECT_EQ(before->Canvas().Pixel(Centre(button).X, Centre(button).Y), gdi::ColorToRGB(gdi::clBtnText));
    Key(*f.Combo, VK_F4);
    Key(*f.Combo, VK_DOWN);
    auto after = f.Form.PaintToBitmap();
    const TRect hot = f.Combo->List()->ItemRect(1);
    // The list lies at (10, 31) of the form; the highlighted item is in the highlight colour.
    EXPECT_EQ(after->Canvas().Pixel(10 + hot.Left + 1, 31 + hot.Top + 1), gdi::ColorToRGB(gdi::clHighlight));
    EXPECT_EQ(before->Canvas().Pixel(10 + hot.Left + 1, 31 + hot.Top + 1), gdi::ColorToRGB(gdi::clBtnFace));
    // The screen's painter draws the popups at their screen positions.
    gdi::TBitmap screen(400, 300);
    Screen().PaintPopups(screen.Canvas().Handle());
    EXPECT_EQ(screen.Canvas().Pixel(110 + hot.Left + 1, 81 + hot.Top + 1), gdi::ColorToRGB(gdi::clHighlight));
}

} // namespace
