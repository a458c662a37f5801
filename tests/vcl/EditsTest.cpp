/*
 * These tests drive a single-line edit through key, character, mouse and clipboard messages sent
 * to its window, then compare text, caret and selection. The fixture gives the edit the focus
 * first, and the tables reuse that one edit, so each row sets text, limits and selection again
 * before its input. Positions and selection lengths are UTF-8 byte offsets, in which a Chinese
 * character takes three, while MaxLength counts it as two. The clipboard and the key states are
 * shared beyond a single edit, so the fixture empties the one before a test and resets the other
 * after it.
 */
#include "platform/vcl/Edits.h"

#include "platform/vcl/Keys.h"
#include "platform/win/Clipboard.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;
using namespace testing_input;

namespace {

// A shown form with the edit under test focused and a second edit to take the focus away.
class EditInput : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetBounds(0, 0, 300, 120);
        Form.Show();
        Edit = new TEdit(&Form);
        Edit->SetParent(&Form);
        Edit->SetBounds(10, 10, 200, 21);
        Other = new TEdit(&Form);
        Other->SetParent(&Form);
        Other->SetBounds(10, 50, 200, 21);
        Form.SetActiveControl(Edit);
        // The clipboard is emptied so that text copied by an earlier test cannot turn up in a
        // paste.
        win::SetClipboardText({});
    }
    // A modifier left down by one test would change the meaning of the next test's keys.
    void TearDown() override { win::ResetKeyStates(); }
    win::HWND Wnd() { return Edit->Handle(); }
    // The client x of the caret when it stands at pos.
    int XOf(int32_t pos) {
        // CaretPos() tells only where the caret is now, so the caret is moved to pos and the
        // selection put back afterwards. The start is restored before the length because the
        // length is counted from it and setting the start collapses the selection.
        const int32_t a = Edit->SelStart(), n = Edit->SelLength();
        Edit->SetSelStart(pos);
        const int x = Edit->CaretPos().X;
        Edit->SetSelStart(a);
        Edit->SetSelLength(n);
        return x;
    }

    TForm Form{nullptr};
    TEdit* Edit = nullptr;
    TEdit* Other = nullptr;
};

struct FilterCase {
    const char* Name;
    // True for a key that the handler is to clear.
    std::function<bool(char)> Swallow;
    const char* Typed;
    const char* Text;
};

TEST_F(EditInput, AKeyPressHandlerThatClearsTheKeySwallowsIt) {
    const FilterCase cases[] = {
        {"digits", [](char k) { return k >= '0' && k <= '9'; }, "a1中b2", "a中b"},
        {"letters", [](char k) { return (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z'); }, "a1中b2", "1中2"},
        // A Chinese character reaches the handler as the lead byte of its UTF-8 form, outside every ASCII range.
        {"non-ASCII", [](char k) { return static_cast<unsigned char>(k) >= 0x80; }, "a1中b2é", "a1b2"},
        {"ASCII ranges only", [](char k) { return !(k >= '0' && k <= '9'); }, "x中9é", "9"},
        {"nothing", [](char) { return false; }, "张三 a-1", "张三 a-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->SetText({});
        std::vector<char> seen;
        Edit->OnKeyPress = [&](TObject*, char& key) {
            seen.push_back(key);
            // Clearing the lead byte drops the whole character, not one byte of it: with the
            // non-ASCII filter "a1中b2é" becomes "a1b2", with no stray trailing bytes left behind.
            if (c.Swallow(key))
                key = 0;
        };
        Type(Wnd(), c.Typed);
        EXPECT_EQ(Edit->Text(), c.Text);
    }
}

TEST_F(EditInput, AKeyPressHandlerThatChangesTheKeyTypesTheNewOne) {
    // Only x is replaced. The other keys pass unchanged, among them the lead byte of 中, whose
    // character must still arrive whole.
    Edit->OnKeyPress = [](TObject*, char& key) {
        if (key == 'x')
            key = 'X';
    };
    Type(Wnd(), "11x中");
    EXPECT_EQ(Edit->Text(), "11X中");
}

TEST_F(EditInput, AKeyDownHandlerThatClearsTheKeyStopsTheEditsOwnHandling) {
    Edit->SetText("abc");
    Edit->SetSelStart(3);
    Edit->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
        // Here 'V' is a virtual key code, the same with or without Ctrl, so clearing it stops the
        // paste before the clipboard is read.
        if (key == VK_LEFT || key == 'V')
            key = 0;
    };
    Key(Wnd(), VK_LEFT);
    EXPECT_EQ(Edit->SelStart(), 3);
    win::SetClipboardText("zz");
    Key(Wnd(), 'V', Ctrl);
    EXPECT_EQ(Edit->Text(), "abc");
    // Home is not cleared by the handler and still moves the caret, so only the zeroed keys are
    // blocked.
    Key(Wnd(), VK_HOME);
    EXPECT_EQ(Edit->SelStart(), 0);
}

// One row: where the caret starts, the keys with their modifiers in order, and the selection
// expected after the last of them.
struct SelectCase {
    int32_t Caret;
    std::vector<std::pair<uint16_t, unsigned>> Keys;
    int32_t SelStart;
    int32_t SelLength;
    const char* SelText;
};

// Traced for {1, Shift+Right twice}: the caret passes b to 2 and then 中 to 5, so the selection
// starts at 1 and is 4 bytes long. The last row starts at 3, inside the bytes of 中, and Ctrl+A
// still selects all 7.
TEST_F(EditInput, TheCaretAndSelectionFollowArrowsHomeAndEnd) {
    // "ab中cd": a 0, b 1, 中 2..4, c 5, d 6, end 7.
    const SelectCase cases[] = {
        {7, {{VK_LEFT, None}}, 6, 0, ""},
        {5, {{VK_LEFT, None}}, 2, 0, ""}, // a Chinese character is one step
        {2, {{VK_RIGHT, None}}, 5, 0, ""},
        {7, {{VK_LEFT, Shift}, {VK_LEFT, Shift}}, 5, 2, "cd"},
        {7, {{VK_LEFT, Shift}, {VK_LEFT, Shift}, {VK_LEFT, Shift}}, 2, 5, "中cd"},
        {1, {{VK_RIGHT, Shift}, {VK_RIGHT, Shift}}, 1, 4, "b中"},
        {5, {{VK_HOME, Shift}}, 0, 5, "ab中"},
        {2, {{VK_END, Shift}}, 2, 5, "中cd"},
        // A selection grown rightwards shrinks again from its moving end.
        {1, {{VK_RIGHT, Shift}, {VK_RIGHT, Shift}, {VK_LEFT, Shift}}, 1, 1, "b"},
        // Without Shift a selection collapses to its side.
        {1, {{VK_RIGHT, Shift}, {VK_RIGHT, Shift}, {VK_LEFT, None}}, 1, 0, ""},
        {1, {{VK_RIGHT, Shift}, {VK_RIGHT, Shift}, {VK_RIGHT, None}}, 5, 0, ""},
        {0, {{VK_LEFT, None}, {VK_HOME, Shift}}, 0, 0, ""},
        {7, {{VK_RIGHT, None}}, 7, 0, ""},
        {3, {{'A', Ctrl}}, 0, 7, "ab中cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caret);
        Edit->SetText("ab中cd");
        // Setting the start also drops any selection, so each row begins with a bare caret.
        Edit->SetSelStart(c.Caret);
        for (auto [vk, mods] : c.Keys)
            Key(Wnd(), vk, mods);
        // SelStart is the lower end whichever way the selection grew: from 7, two Shift+Left steps
        // give start 5 and length 2.
        EXPECT_EQ(Edit->SelStart(), c.SelStart);
        EXPECT_EQ(Edit->SelLength(), c.SelLength);
        EXPECT_EQ(Edit->SelText(), c.SelText);
    }
}

TEST_F(EditInput, DeleteAndBackspaceTakeWholeCharactersOrTheSelection) {
    Edit->SetText("ab中cd");
    // Offset 5 is just behind 中, so one backspace removes bytes 2 to 4 and leaves the caret at 2.
    // Delete then takes c, and Shift+Left selects b for the second Delete.
    Edit->SetSelStart(5);
    Type(Wnd(), "\b");
    EXPECT_EQ(Edit->Text(), "abcd");
    Key(Wnd(), VK_DELETE);
    EXPECT_EQ(Edit->Text(), "abd");
    Key(Wnd(), VK_LEFT, Shift);
    Key(Wnd(), VK_DELETE);
    EXPECT_EQ(Edit->Text(), "ad");
    // At the start Backspace has nothing before it, and at the end Delete has nothing after it;
    // neither may touch the text.
    Edit->SetSelStart(0);
    Type(Wnd(), "\b");
    Key(Wnd(), VK_END);
    Key(Wnd(), VK_DELETE);
    EXPECT_EQ(Edit->Text(), "ad");
}

TEST_F(EditInput, TheMouseSetsTheCaretAndDragsTheSelection) {
    Edit->SetText("abc中文def");
    // The byte offsets are 3 before 中, 9 behind 文 and 12 at the end. They are turned into x
    // positions by the edit itself, so the test does not depend on the font's widths.
    const int start = XOf(0), mid = XOf(3), afterZh = XOf(9), end = XOf(12);
    // The clicks below mean nothing unless these positions are distinct and in order, so the test
    // stops here if they are not.
    ASSERT_LT(start, mid);
    ASSERT_LT(mid, afterZh);
    Form.SetActiveControl(Other);
    // A click gives the focus and puts the caret where it was made, not selecting everything.
    Click(Wnd(), mid, 5);
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->SelStart(), 3);
    EXPECT_EQ(Edit->SelLength(), 0);
    Drag(Wnd(), mid, 5, afterZh, 5);
    EXPECT_EQ(Edit->SelText(), "中文");
    // Dragging backwards selects the same way; past the edit's side it reaches the end.
    Drag(Wnd(), afterZh, 5, start - 5, 5);
    EXPECT_EQ(Edit->SelText(), "abc中文");
    Drag(Wnd(), mid, 5, end + 50, 5);
    EXPECT_EQ(Edit->SelText(), "中文def");
    // Shift with a click grows the selection from where it was anchored.
    Click(Wnd(), mid, 5);
    // The plain click just before set the anchor at 3; this one moves only the other end, to 12.
    Click(Wnd(), end, 5, Shift);
    EXPECT_EQ(Edit->SelText(), "中文def");
    // The double click is a message of its own and is followed by the button's release. The text
    // holds no space, so the whole of it is selected.
    win::SendMessage(Wnd(), WM_LBUTTONDBLCLK, 0, At(start + 1, 5));
    win::SendMessage(Wnd(), WM_LBUTTONUP, 0, At(start + 1, 5));
    EXPECT_EQ(Edit->SelText(), "abc中文def");
}

TEST_F(EditInput, EnteringWithTheKeyboardSelectsAllUnlessAutoSelectIsOff) {
    Edit->SetText("张三");
    Form.SetActiveControl(Other);
    Form.SetActiveControl(Edit);
    EXPECT_EQ(Edit->SelText(), "张三");
    Edit->SetAutoSelect(false);
    Form.SetActiveControl(Other);
    // With AutoSelect off, a caret placed while the edit is unfocused must survive the return of
    // the focus.
    Edit->SetSelStart(3);
    Form.SetActiveControl(Edit);
    EXPECT_EQ(Edit->SelLength(), 0);
    EXPECT_EQ(Edit->SelStart(), 3);
}

struct LimitCase {
    int32_t MaxLength;
    const char* Start;
    const char* Typed;
    const char* Text;
};

// Widths for the row {5, "中文ab"}: 2 + 2 + 1 makes 5, so a still fits and b is refused. A limit of
// 0 means no limit. The last row starts at 4 with a limit of 2, and its text stays as code set it
// while typing adds nothing.
TEST_F(EditInput, MaxLengthCountsAChineseCharacterAsTwo) {
    const LimitCase cases[] = {
        {5, "", "中文字", "中文"}, // the third would make 6
        {5, "", "中文ab", "中文a"}, {5, "", "a中文b", "a中文"},
        {4, "abc", "中", "abc"}, // a character that does not fit whole is refused
        {4, "abc", "d中", "abcd"},  {0, "", "中文字中文字", "中文字中文字"},
        {2, "中文", "x", "中文"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Edit->SetMaxLength(c.MaxLength);
        Edit->SetText(c.Start);
        // The caret goes to the end in bytes, not in the units MaxLength counts; "中文" puts it at
        // 6.
        Edit->SetSelStart(static_cast<int32_t>(Edit->Text().size()));
        Type(Wnd(), c.Typed);
        EXPECT_EQ(Edit->Text(), c.Text);
    }
}

TEST_F(EditInput, TypingOverASelectionMayUseItsRoom) {
    Edit->SetMaxLength(4);
    Edit->SetText("中文");
    // The text is full at 4 units. Bytes 3 to 5 are 文, worth 2 units, so replacing it makes room
    // for exactly a and b.
    Edit->SetSelStart(3);
    Edit->SetSelLength(3);
    Type(Wnd(), "ab");
    EXPECT_EQ(Edit->Text(), "中ab");
    // Code is not limited.
    Edit->SetText("中文中文");
    EXPECT_EQ(Edit->Text(), "中文中文");
}

// One paste into "ab" with b selected, under the given limit and read-only state.
struct PasteCase {
    const char* Name;
    int32_t MaxLength;
    bool ReadOnly;
    const char* Clipboard;
    const char* Text; // the edit held "ab", "b" selected
};

// Room is counted as if the selection were already gone. With a limit of 4, a uses 1 and leaves 3:
// 中 takes 2, and 文 does not fit into the last 1. With a limit of 2 only 1 is left, so nothing is
// inserted and b must not be deleted either.
TEST_F(EditInput, PastingRespectsMaxLengthReadOnlyAndTheSingleLine) {
    const PasteCase cases[] = {
        {"plain", 0, false, "中文", "a中文"},
        {"cut to fit in whole characters", 4, false, "中文", "a中"},
        {"nothing fits", 2, false, "中", "ab"}, // the selection stays too
        {"line breaks dropped", 0, false, "110101\r\n19900307\n", "a11010119900307"},
        {"read-only", 0, true, "xyz", "ab"},
        {"empty clipboard", 0, false, "", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The flag of the row before is lifted first and the new one set only after text and
        // selection are in place, so the preparation runs on a writable edit.
        Edit->SetReadOnly(false);
        Edit->SetMaxLength(c.MaxLength);
        Edit->SetText("ab");
        Edit->SetSelStart(1);
        Edit->SetSelLength(1);
        Edit->SetReadOnly(c.ReadOnly);
        win::SetClipboardText(c.Clipboard);
        Key(Wnd(), 'V', Ctrl);
        EXPECT_EQ(Edit->Text(), c.Text);
    }
}

TEST_F(EditInput, CutCopyAndPasteGoThroughTheClipboardByEitherKeys) {
    Edit->SetText("张三abc");
    Edit->SetSelStart(0);
    Edit->SetSelLength(6);
    Key(Wnd(), 'C', Ctrl);
    EXPECT_EQ(win::GetClipboardText(), "张三");
    Key(Wnd(), VK_END);
    // Shift+Insert pastes, Shift+Delete cuts and Ctrl+Insert copies, beside Ctrl with V, X and C.
    Key(Wnd(), VK_INSERT, Shift);
    EXPECT_EQ(Edit->Text(), "张三abc张三");
    Key(Wnd(), VK_HOME, Shift);
    Key(Wnd(), VK_DELETE, Shift);
    EXPECT_EQ(Edit->Text(), "");
    EXPECT_EQ(win::GetClipboardText(), "张三abc张三");
    win::SetClipboardText("x");
    Key(Wnd(), 'V', Ctrl);
    // The pasted x is selected again, so the copy and the cut that follow both put "x" on the
    // clipboard.
    Key(Wnd(), VK_LEFT, Shift);
    Key(Wnd(), VK_INSERT, Ctrl);
    Key(Wnd(), 'X', Ctrl);
    EXPECT_EQ(Edit->Text(), "");
    EXPECT_EQ(win::GetClipboardText(), "x");

    // A read-only edit copies but does not cut; a password edit gives nothing away.
    Edit->SetText("secret");
    Edit->SelectAll();
    Edit->SetReadOnly(true);
    // The clipboard still holds "x" from the steps above, which shows that the refused cut did not
    // copy either.
    Key(Wnd(), 'X', Ctrl);
    EXPECT_EQ(Edit->Text(), "secret");
    EXPECT_EQ(win::GetClipboardText(), "x");
    Key(Wnd(), 'C', Ctrl);
    EXPECT_EQ(win::GetClipboardText(), "secret");
    Edit->SetReadOnly(false);
    Edit->SetPasswordChar('*');
    // A known text is put there first, so that a copy or cut from the password edit would be
    // noticed by its loss.
    win::SetClipboardText("old");
    Key(Wnd(), 'C', Ctrl);
    Key(Wnd(), 'X', Ctrl);
    EXPECT_EQ(win::GetClipboardText(), "old");
    EXPECT_EQ(Edit->Text(), "secret");
}

TEST_F(EditInput, ReadOnlyRefusesEveryChangeButMovesTheCaret) {
    Edit->SetText("abc");
    Edit->SetReadOnly(true);
    Edit->SetSelStart(3);
    Type(Wnd(), "x\b");
    Key(Wnd(), VK_HOME);
    Key(Wnd(), VK_DELETE);
    EXPECT_EQ(Edit->Text(), "abc");
    EXPECT_EQ(Edit->SelStart(), 0);
    // Text set from code does not count as a modification, and neither do refused keys or caret
    // moves.
    EXPECT_FALSE(Edit->Modified());
}

// The typed literal is split before its last b because a hexadecimal escape takes in all hex
// digits that follow: written together, the b would become part of the escape instead of a letter.
TEST_F(EditInput, ControlCharactersTypeNothingInOneLine) {
    // Ctrl+V types character 22 after the key; Enter and Tab are not text in a single-line edit.
    Type(Wnd(), "a\x16\r\t\x1b"
                "b");
    EXPECT_EQ(Edit->Text(), "ab");
}

TEST_F(EditInput, CharCaseTurnsWhatIsTyped) {
    // The case applies to letters as they are typed; the digit and 中 have no other case and pass
    // unchanged.
    Edit->SetCharCase(ecUpperCase);
    Type(Wnd(), "x1中y");
    EXPECT_EQ(Edit->Text(), "X1中Y");
}

TEST_F(EditInput, OnChangeFiresOncePerChangeOfTheText) {
    int changes = 0;
    int32_t caretSeen = -1;
    Edit->OnChange = [&](TObject*) {
        ++changes;
        // The caret is read inside the handler, to pin down whether it has moved by the time the
        // event fires.
        caretSeen = Edit->SelStart();
    };
    Edit->SetText("ab");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(caretSeen, 0); // text from code puts the caret at the start
    // Setting the same text again is no change and raises no event.
    Edit->SetText("ab");
    EXPECT_EQ(changes, 1);
    Edit->SetSelStart(2);
    Type(Wnd(), "中");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(caretSeen, 5); // a user's edit: the caret has already moved
    EXPECT_TRUE(Edit->Modified());

    // "ab中" counts 1 + 1 + 2, so a limit of 4 leaves the edit full.
    Edit->SetMaxLength(4);
    Type(Wnd(), "x"); // no room
    Edit->SetSelStart(0);
    Type(Wnd(), "\b");   // nothing before the caret
    Key(Wnd(), VK_LEFT); // caret moves change nothing
    win::SetClipboardText({});
    Key(Wnd(), 'V', Ctrl); // nothing to paste
    EXPECT_EQ(changes, 2);
    // The caret is at 0 with a behind it, so this is the first real change since 中 was typed.
    Key(Wnd(), VK_DELETE);
    EXPECT_EQ(changes, 3);
    Edit->SetReadOnly(true);
    Type(Wnd(), "q");
    EXPECT_EQ(changes, 3);
}

TEST_F(EditInput, TheClipboardCommandsAnswerAsMessagesToo) {
    Edit->SetText("abc");
    Edit->SelectAll();
    win::SendMessage(Wnd(), WM_COPY, 0, 0);
    EXPECT_EQ(win::GetClipboardText(), "abc");
    // WM_CLEAR deletes the selection without touching the clipboard, so the paste after it can
    // bring "abc" back.
    win::SendMessage(Wnd(), WM_CLEAR, 0, 0);
    EXPECT_EQ(Edit->Text(), "");
    win::SendMessage(Wnd(), WM_PASTE, 0, 0);
    EXPECT_EQ(Edit->Text(), "abc");
}

TEST_F(EditInput, TheCaretStaysInViewWhenTheTextOutgrowsTheEdit) {
    // Ten Chinese characters are wider than 60 pixels, so the text has to scroll while it is
    // typed.
    Edit->SetWidth(60);
    Type(Wnd(), "一二三四五六七八九十");
    const TPoint p = Edit->CaretPos();
    EXPECT_LE(p.X, Edit->ClientWidth());
    EXPECT_GE(p.X, 0);
    Key(Wnd(), VK_HOME);
    // Home must scroll all the way back: the caret stands at the left of the text area plus the
    // margin, not at a scrolled offset.
    EXPECT_EQ(Edit->CaretPos().X, Edit->FormattingRect().Left + Edit->LeftMargin());
}

// The default size is 121 by 21. The sunken frame takes 2 on each side (117 by 17), the flat one
// takes 1 (119 by 19), and without a border the client area is the whole edit.
TEST(EditFrame, TheSunkenFrameLiesOutsideTheClientArea) {
    TEdit edit(nullptr);
    EXPECT_EQ(edit.Width(), 121);
    EXPECT_EQ(edit.ClientRect(), gdi::Rect(0, 0, 117, 17));
    edit.SetCtl3D(false);
    EXPECT_EQ(edit.ClientRect(), gdi::Rect(0, 0, 119, 19));
    edit.SetBorderStyle(bsNone);
    EXPECT_EQ(edit.ClientRect(), gdi::Rect(0, 0, 121, 21));
    // A form resource stores only what differs from the defaults.
    for (const char* name : {"AutoSelect", "BorderStyle", "CharCase", "Ctl3D", "HideSelection", "MaxLength",
                             "PasswordChar", "ReadOnly", "Alignment"}) {
        const auto* p = TEdit::StaticClassInfo().FindProp(name);
        ASSERT_NE(p, nullptr) << name;
    }
    // BorderStyle was set to bsNone above, so it now differs from its default and would have to be
    // stored.
    EXPECT_FALSE(rtl::IsDefaultPropValue(edit, *TEdit::StaticClassInfo().FindProp("BorderStyle")));
}

} // namespace
