// The ID-number check screen behind the upper button of its guide, on the sample installation.

#include "taxpayer_tools/f_SFZCheck.h"

#include "tests/support/CaseNames.h"
#include "tests/support/UserInput.h"
#include "tests/taxpayer_tools/SFZTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace sfztest;

// Follows an ID number through the check screen: its grouping for display, the details read from
// it, the pending list of registered taxpayers with 15-digit numbers, and their conversion to 18
// digits. The fixture opens the screen through its guide, and CheckNumber feeds it real key
// messages, so the key filter is exercised along with the check. Results are read from the
// controls, the manager's pending list, the transcript of messages and the host's taxpayer
// register. Pending entries carry over from one number to the next, so the order of calls inside a
// test matters.
TEST(GroupedIDText, GroupsAsTheBoxShowsThem) {
    const struct {
        const char* Input;
        const char* Shown;
    } cases[] = {
        {"", " "},
        {"1101", " 1101"},
        {"110105", " 110105"},
        {"1101055", " 110105-5"},
        {"110105580312", " 110105-580312"},
        {"1101055803121", " 110105-580312-1"},
        {"110105580312123", " 110105-580312-123"},
        {"1101051958031212", " 110105-19580312-12"},
        // The eighteenth character joins the last group.
        {"11010519580312123", " 110105-19580312-123"},
        {"110105195803121232", " 110105-19580312-1232"},
    };
    // Up to fifteen characters split as 6, 6 and the rest; from sixteen on, the middle group takes
    // eight for the four-digit year. The leading space is there even for empty input.
    for (const auto& c : cases)
        EXPECT_EQ(zov::GroupedIDText(c.Input), c.Shown) << c.Input;
}

class SFZCheck : public SFZTool {
protected:
    void SetUp() override {
        SFZTool::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check a
        // failed opening would go on to dereference a null Guide.
        ASSERT_FALSE(HasFatalFailure());
        Guide->btnSFZCheck->Click();
        Screen = dynamic_cast<zov::TfrmSFZCheck*>(Guide->frmSFZCheck);
        ASSERT_NE(Screen, nullptr);
    }
    // Types the number as a user does (the first character clears the placeholder) and presses Enter.
    void CheckNumber(const std::string& number) {
        // Restoring the placeholder keeps a second call from appending its digits to the number
        // typed before.
        Screen->edtIDCardCheak->SetText(zov::TfrmSFZCheck::Placeholder);
        testing_input::Type(Screen->edtIDCardCheak->Handle(), number + "\r");
    }
    std::vector<std::string> PendingNames() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Screen->Manager().PendingCount(); ++i)
            names.push_back(Screen->Manager().Pending(i)->GetXM());
        return names;
    }
    // Labels are found by component name, counted from 0. An unknown index gives null, so callers
    // must stay within the labels the form has.
    vcl::TLabel* NameLabel(int i) {
        return dynamic_cast<vcl::TLabel*>(Screen->FindComponent("lblxm" + std::to_string(i)));
    }

    zov::TfrmSFZCheck* Screen = nullptr;
};

TEST_F(SFZCheck, OpensEmbeddedInItsGuideWithTheResultsEmpty) {
    EXPECT_EQ(Screen->Parent(), Guide->pnlClient);
    EXPECT_EQ(Screen->Caption(), "身份证验证");
    EXPECT_TRUE(Screen->Visible());
    for (vcl::TLabel* label : {Screen->edtIDCard, Screen->edtCSRQ, Screen->lblXB, Screen->edtZoneName})
        EXPECT_EQ(label->Caption(), "——");
    EXPECT_EQ(Screen->edtIDCardCheak->Text(), "请输入身份证号码...");
    EXPECT_FALSE(Screen->SFZYZ->Visible());
    EXPECT_FALSE(Screen->vellpnlbxzgqr->Visible());
    EXPECT_FALSE(Screen->vellpnlbxzhcg->Visible());
    EXPECT_TRUE(Screen->imgM->Visible());
    // Back on the guide and in again: the same screen.
    Screen->btnReturn->Click();
    EXPECT_EQ(Guide->FrontPanel(), Guide->pnlGuide);
    Guide->btnSFZCheck->Click();
    // Comparing pointers proves that the guide keeps its screen and does not build a second one.
    EXPECT_EQ(Guide->frmSFZCheck, Screen);
}

TEST_F(SFZCheck, ShowsWhatTheHostReadsFromTheNumber) {
    // An 18-digit number loses its century and check character to give the 15-digit form: 110105
    // 19 680918 807 X becomes 110105680918807. The sex follows the last digit of the sequence, so
    // 807 is odd and male, 064 even and female. The last row fails on its date, 30 February.
    const struct {
        const char* Number;
        bool Valid;
        const char* OtherCaption;
        const char* Other;
        const char* Birthday;
        const char* Sex;
        const char* Zone;
    } cases[] = {
        {"11010519680918807X", true, "15位身份证号码：", "110105680918807", "1968-09-18", "男", "北京市"},
        {"440305710601157", true, "18位身份证号码：", "440305197106011579", "1971-06-01", "男", "广东省深圳市"},
        {"310104620825064", true, "18位身份证号码：", "310104196208250641", "1962-08-25", "女", "上海市"},
        // Only the check character is wrong: still shown as valid.
        {"110108199802047104", true, "15位身份证号码：", "110108980204710", "1998-02-04", "女", "北京市"},
        {"110105195802302231", false, "", "——", "——", "——", "——"},
    };
    // All rows share one screen, and the invalid number comes last, so its dashes also prove that
    // the values of the preceding valid number are wiped.
    for (const auto& c : cases) {
        CheckNumber(c.Number);
        EXPECT_EQ(Screen->img1->Visible(), c.Valid) << c.Number;
        EXPECT_EQ(Screen->img2->Visible(), !c.Valid) << c.Number;
        // The heading over the other form and the sex pictures are compared for valid numbers
        // only; the invalid row sets no expectation for them.
        if (c.Valid) {
            EXPECT_EQ(Screen->lblIDCard->Caption(), c.OtherCaption) << c.Number;
        }
        EXPECT_EQ(Screen->edtIDCard->Caption(), c.Other) << c.Number;
        EXPECT_EQ(Screen->edtCSRQ->Caption(), c.Birthday) << c.Number;
        EXPECT_EQ(Screen->lblXB->Caption(), c.Sex) << c.Number;
        EXPECT_EQ(Screen->edtZoneName->Caption(), c.Zone) << c.Number;
        if (c.Valid) {
            EXPECT_EQ(Screen->imgW->Visible(), std::string(c.Sex) == "女") << c.Number;
            EXPECT_EQ(Screen->imgM->Visible(), std::string(c.Sex) == "男") << c.Number;
        }
        EXPECT_TRUE(Screen->SFZYZ->Visible()) << c.Number;
    }
    EXPECT_TRUE(Infos().empty());
}

TEST_F(SFZCheck, RefusesAnEmptyInputAndWrongLengths) {
    // The handler is called directly while the box still holds the placeholder, which counts as
    // empty input and is itself the message shown.
    Screen->btnCheckClick(nullptr);
    // Sixteen digits here and fourteen in the next call, one above and one below the accepted
    // length of fifteen.
    CheckNumber("1101051958031212");
    CheckNumber("11010558031212");
    EXPECT_EQ(Infos(), (std::vector<std::string>{"请输入身份证号码...", "长度不符合要求，请重新输入！",
                                                 "长度不符合要求，请重新输入！"}));
    // A refused input gets no verdict at all, neither the valid nor the invalid picture.
    EXPECT_FALSE(Screen->img1->Visible());
    EXPECT_FALSE(Screen->img2->Visible());
    EXPECT_TRUE(Screen->edtIDCardCheak->Focused());
}

TEST_F(SFZCheck, TypingTakesOnlyIDCharactersAndClearsThePlaceholderFirst) {
    EXPECT_EQ(Screen->edtIDCardCheak->Font()->Color(), gdi::clGrayText);
    testing_input::Type(Screen->edtIDCardCheak->Handle(), "#");
    EXPECT_EQ(Screen->edtIDCardCheak->Text(), "请输入身份证号码...") << "a swallowed character leaves the placeholder";
    // The spaces, point, comma and hash are dropped one by one; digits, x and the dash stay, which
    // leaves 11010x5-.
    testing_input::Type(Screen->edtIDCardCheak->Handle(), "1 1.0,1#0x5-");
    EXPECT_EQ(Screen->edtIDCardCheak->Text(), "11010x5-");
    EXPECT_EQ(Screen->edtIDCardCheak->Font()->Color(), gdi::clWindowText);
    EXPECT_TRUE(Screen->edtIDCardCheak->Font()->Style().Contains(gdi::fsBold));
    EXPECT_TRUE(Screen->SFZYZ->Visible());
    // The grouped label follows the typing before Enter is pressed. It counts characters without
    // regard to their kind: six make the first group, and the typed dash lands in the second.
    EXPECT_EQ(Screen->lblGshSFZ->Caption(), " 11010x-5-");
}

TEST_F(SFZCheck, ARegisteredFifteenDigitNumberIsPendingOnce) {
    CheckNumber(SunOld);
    CheckNumber(SunOld);
    CheckNumber("11010519680918807X"); // registered, but already 18 digits
    CheckNumber(ZhouOld);
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"孙建国", "周秀英"}));
    EXPECT_TRUE(Screen->vellpnlbxzgqr->Visible());
    // The caption is compared in two pieces, its start and its ending, so the text between them is
    // left open.
    EXPECT_EQ(Screen->lblTsxx->Caption().find("下列号码在"), 0u);
    EXPECT_NE(Screen->lblTsxx->Caption().find("中已存在，是否将其转换成18位身份证号码？"), std::string::npos);
    EXPECT_TRUE(Screen->pnlNsrList1->Visible());
    EXPECT_FALSE(Screen->pnlNsrList2->Visible());
    // The widths expected in these tests fit 65 for each name plus 7: two names give 137, one
    // gives 72 and a full row of ten gives 657.
    EXPECT_EQ(Screen->VellPanel1->Width(), 137);
    EXPECT_EQ(NameLabel(0)->Caption(), "孙建国");
    EXPECT_TRUE(NameLabel(1)->Visible());
    EXPECT_FALSE(NameLabel(2)->Visible());

    // A click on a name (its button or the label on it) takes it off the list.
    dynamic_cast<vcl::TControl*>(Screen->FindComponent("imgxm0"))->Click();
    EXPECT_EQ(PendingNames(), std::vector<std::string>{"周秀英"});
    // The remaining name moves up to label 0, so a label's index is a position in the list and not
    // tied to one taxpayer.
    EXPECT_EQ(NameLabel(0)->Caption(), "周秀英");
    NameLabel(0)->Click();
    EXPECT_TRUE(PendingNames().empty());
    EXPECT_FALSE(Screen->vellpnlbxzgqr->Visible());
    EXPECT_FALSE(Screen->pnlNsrList1->Visible());
}

TEST_F(SFZCheck, ThePendingRowsGrowToThirtyAndRefuseTheThirtyFirst) {
    std::vector<std::string> numbers;
    for (int day = 1; day <= 31; ++day) {
        // The day is padded to two digits to keep the number at fifteen: day 1 gives
        // 110105700101121. January has 31 days, so every date is real.
        numbers.push_back("1101057001" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "121");
        Register("老" + std::to_string(day), numbers.back());
    }
    // Eleven names fill the first row of ten and put one in the second, the smallest count that
    // shows the second row.
    for (int i = 0; i < 11; ++i)
        CheckNumber(numbers[i]);
    EXPECT_TRUE(Screen->pnlNsrList2->Visible());
    EXPECT_FALSE(Screen->pnlNsrList3->Visible());
    EXPECT_EQ(Screen->VellPanel1->Width(), 657);
    EXPECT_EQ(Screen->VellPanel2->Width(), 72);
    EXPECT_TRUE(NameLabel(10)->Visible());
    EXPECT_FALSE(NameLabel(11)->Visible());

    for (int i = 11; i < 30; ++i)
        CheckNumber(numbers[i]);
    EXPECT_TRUE(Screen->pnlNsrList3->Visible());
    EXPECT_EQ(Screen->VellPanel3->Width(), 657);
    EXPECT_TRUE(Infos().empty());
    CheckNumber(numbers[30]);
    EXPECT_EQ(Infos(), std::vector<std::string>{"待转换纳税人信息列表已满，请先处理待转换纳税人信息列表。"});
    EXPECT_EQ(Screen->Manager().PendingCount(), 30);
    // The last entry is still the thirtieth taxpayer, so the refused one has not pushed anybody
    // out.
    EXPECT_EQ(Screen->Manager().Pending(29)->GetXM(), "老30");
}

TEST_F(SFZCheck, ConvertsThePendingTaxpayersInTheHost) {
    for (const std::string& number : {SunOld, ZhouOld, WuOld})
        CheckNumber(number);
    Screen->btnzh->Click();
    EXPECT_EQ(Screen->Manager().PendingCount(), 0);
    EXPECT_TRUE(Screen->vellpnlbxzhcg->Visible());
    EXPECT_FALSE(Screen->vellpnlbxzgqr->Visible());
    EXPECT_TRUE(Shown("AskText").empty()) << "no report when every one was converted";
    // Conversion replaces the number on the existing taxpayer: the old number finds nobody, and
    // the new one finds the same name.
    for (const auto& [before, after, name] :
         {std::tuple{SunOld, SunNew, "孙建国"}, std::tuple{ZhouOld, ZhouNew, "周秀英"},
          std::tuple{WuOld, WuNew, "吴海涛"}}) {
        EXPECT_FALSE(Registered(before)) << before;
        rtl::IPtr<host::INsrItem> nsr = Registered(after);
        ASSERT_TRUE(nsr) << after;
        EXPECT_EQ(nsr->GetXM(), name);
    }
}

TEST_F(SFZCheck, ANumberAnotherTaxpayerHoldsIsRefusedAndReported) {
    // The name becomes pending while the 18-digit number is still free, so the clash is met by the
    // conversion itself.
    CheckNumber(SunOld);
    // Someone registers the upgraded number meanwhile.
    Register("孙建军", SunNew);
    Screen->btnzh->Click();
    // A taxpayer who could not be converted stays pending, and the success panel stays hidden.
    EXPECT_EQ(PendingNames(), std::vector<std::string>{"孙建国"});
    EXPECT_FALSE(Screen->vellpnlbxzhcg->Visible());
    const std::vector<host::TUILine> reports = Shown("AskText");
    ASSERT_EQ(reports.size(), 1u);
    const std::string rule(66, '=');
    EXPECT_EQ(reports[0].Text,
              rule + "\r\n纳税人身份证信息转换结果：\r\n" + rule + "\r\n" +
                  "[姓名:孙建国 身份证号：110105580312123] 转换失败。原因：18位身份证在系统中已经存在。\r\n");
    EXPECT_EQ(reports[0].Caption, "纳税人身份证信息转换结果");
    EXPECT_EQ(reports[0].Buttons, "关闭");
    // Both records must survive the refusal: the old number remains registered, and the new one
    // still belongs to the other taxpayer.
    EXPECT_TRUE(Registered(SunOld));
    EXPECT_EQ(Registered(SunNew)->GetXM(), "孙建军");
}

} // namespace
