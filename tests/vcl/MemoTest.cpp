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

class MemoInput : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetBounds(0, 0, 300, 200);
        Form.Show();
        Memo = new TMemo(&Form);
        Memo->SetParent(&Form);
        Memo->SetBounds(10, 10, 200, 100);
        Form.SetActiveControl(Memo);
    }
    win::HWND Wnd() { return Memo->Handle(); }
    std::vector<std::string> LinesOf() {
        std::vector<std::string> out;
        for (int i = 0; i < Memo->Lines()->Count(); ++i)
            out.push_back(Memo->Lines()->Get(i));
        return out;
    }

    TForm Form{nullptr};
    TMemo* Memo = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(MemoInput, EnterStartsANewLineUnlessTheMemoDoesNotWantIt) {
    Type(Wnd(), "第一行\r第二行");
    EXPECT_EQ(Memo->Text(), "第一行\r\n第二行");
    EXPECT_EQ(LinesOf(), (Lines{"第一行", "第二行"}));
    Memo->SetWantReturns(false);
    Type(Wnd(), "\r!");
    EXPECT_EQ(Memo->Text(), "第一行\r\n第二行!");
}

TEST_F(MemoInput, BackspaceTakesALineBreakWhole) {
    Memo->SetText("ab\r\ncd");
    Memo->SetSelStart(4);
    Type(Wnd(), "\b");
    EXPECT_EQ(Memo->Text(), "abcd");
    Memo->SetText("ab\r\ncd");
    Memo->SetSelStart(2);
    Key(Wnd(), VK_RIGHT);
    EXPECT_EQ(Memo->SelStart(), 4);
    Key(Wnd(), VK_DELETE);
    EXPECT_EQ(Memo->Text(), "ab\r\nd");
}

struct ListCase {
    const char* Name;
    const char* Start;
    std::function<void(rtl::TStrings&)> Change;
    const char* Text;
    int Count;
};

TEST_F(MemoInput, TheLinesListEditsTheTextAsTheSystemsMemoDoes) {
    const ListCase cases[] = {
        {"empty", "", [](rtl::TStrings&) {}, "", 0},
        {"a final break starts no counted line", "a\r\n", [](rtl::TStrings&) {}, "a\r\n", 1},
        {"add to empty", "", [](rtl::TStrings& l) { l.Add("x"); }, "x\r\n", 1},
        {"add twice", "",
         [](rtl::TStrings& l) {
             l.Add("x");
             l.Add("y");
         },
         "x\r\ny\r\n", 2},
        {"add after a last line without break", "a", [](rtl::TStrings& l) { l.Add("b"); }, "a\r\nb", 2},
        {"insert first", "a\r\nb", [](rtl::TStrings& l) { l.Insert(0, "z"); }, "z\r\na\r\nb", 3},
        {"delete middle", "a\r\nb\r\nc", [](rtl::TStrings& l) { l.Delete(1); }, "a\r\nc", 2},
        {"delete last", "a\r\nb", [](rtl::TStrings& l) { l.Delete(1); }, "a\r\n", 1},
        {"put", "a\r\nb", [](rtl::TStrings& l) { l.Put(1, "中文"); }, "a\r\n中文", 2},
        {"clear", "a\r\nb", [](rtl::TStrings& l) { l.Clear(); }, "", 0},
        {"a lone line feed breaks too", "a\nb", [](rtl::TStrings&) {}, "a\nb", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Memo->SetText(c.Start);
        c.Change(*Memo->Lines());
        EXPECT_EQ(Memo->Text(), c.Text);
        EXPECT_EQ(Memo->Lines()->Count(), c.Count);
    }
    Memo->SetText("a");
    EXPECT_THROW(Memo->Lines()->Get(1), rtl::Exception);
    EXPECT_THROW(Memo->Lines()->Delete(-1), rtl::Exception);
}

TEST_F(MemoInput, WordWrapCountsEveryShownLine) {
    const std::string path = "D:/工资数据/2024年/十二月/某某公司员工工资表（含奖金）最终版本.xlsx";
    Memo->SetWidth(120);
    Memo->SetText(path);
    const Lines wrapped = LinesOf();
    ASSERT_GT(wrapped.size(), 1u);
    std::string joined;
    for (const auto& l : wrapped)
        joined += l;
    EXPECT_EQ(joined, path); // wrapping splits, it never loses or repeats a byte
    // Words break after spaces when they can.
    Memo->SetText("alpha beta gamma delta epsilon zeta eta theta");
    for (const auto& l : LinesOf())
        EXPECT_TRUE(l.back() == ' ' || l == LinesOf().back()) << l;
    Memo->SetWordWrap(false);
    Memo->SetText(path);
    EXPECT_EQ(Memo->Lines()->Count(), 1);
}

TEST_F(MemoInput, UpAndDownMoveBetweenLinesAndHomeEndStayOnTheLine) {
    // Digits are of one width, so the column is kept exactly.
    Memo->SetText("1234\r\n56\r\n7890");
    Memo->SetSelStart(3); // before "4"
    Key(Wnd(), VK_DOWN);
    EXPECT_EQ(Memo->SelStart(), 8); // the end of the shorter "56"
    Key(Wnd(), VK_DOWN, Shift);
    EXPECT_EQ(Memo->SelText(), "\r\n78");
    Key(Wnd(), VK_HOME);
    EXPECT_EQ(Memo->SelStart(), 10);
    Key(Wnd(), VK_END, Shift);
    EXPECT_EQ(Memo->SelText(), "7890");
    Key(Wnd(), VK_HOME, Ctrl);
    EXPECT_EQ(Memo->SelStart(), 0);
    Key(Wnd(), VK_UP);
    EXPECT_EQ(Memo->SelStart(), 0);
    Key(Wnd(), VK_END, Ctrl);
    EXPECT_EQ(Memo->SelStart(), 14);
}

TEST_F(MemoInput, PastedLinesKeepTheirBreaks) {
    win::SetClipboardText("110101199003077777\n110101199003078888\r\n");
    Key(Wnd(), 'V', Ctrl);
    EXPECT_EQ(Memo->Text(), "110101199003077777\r\n110101199003078888\r\n");
    EXPECT_EQ(Memo->Lines()->Count(), 2);
}

TEST_F(MemoInput, TheCaretLineScrollsIntoView) {
    Memo->SetHeight(50);
    for (int i = 0; i < 10; ++i)
        Type(Wnd(), "line\r");
    EXPECT_GT(Memo->TopLine(), 0);
    const TPoint p = Memo->CaretPos();
    EXPECT_LT(p.Y, Memo->ClientHeight());
    Key(Wnd(), VK_HOME, Ctrl);
    EXPECT_EQ(Memo->TopLine(), 0);
}

TEST(MemoFrame, AVerticalScrollBarTakesItsWidthFromTheClientArea) {
    TMemo memo(nullptr);
    EXPECT_EQ(memo.ClientRect(), gdi::Rect(0, 0, 181, 85));
    memo.SetScrollBars(ssVertical);
    EXPECT_EQ(memo.ClientRect(), gdi::Rect(0, 0, 181 - ScrollBarSize, 85));
    EXPECT_EQ(rtl::GetEnumProp(memo, "ScrollBars"), "ssVertical");
}

} // namespace
