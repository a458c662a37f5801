// The single-field batch edit: its editor by the field, its checks, and what it writes on each answer.

#include "frame/f_Items.h"
#include "platform/tavrix/TavrixComboBox.h"
#include "tests/ui/NsrTesting.h"
#include "ui/TavrixDTPickerEx.h"
#include "ui/ZOVEdit.h"
#include "ui/f_NsrBatchEdit.h"

#include <gtest/gtest.h>

namespace uitest {
namespace {

using rtl::IPtr;
using zov::Tfrm_NsrBatchEdit;

// Fixture for the single-field batch edit. A test builds a column and a list, Edit opens the
// dialog on them, and the step it was given works the control and buttons while ShowNsrBatchEdit
// is still running; the list, value and messages are checked afterwards.
class NsrBatchEdit : public NsrDialogTest {
protected:
    // With free set, maxLength is ignored, so a case can name the same length for both kinds: 32
    // with free gives a column with MaxLength 0.
    IPtr<host::IColumnInfo> Column(const std::string& caption, const std::string& code, int maxLength,
                                   bool free = false) {
        IPtr<host::IColumnInfo> column;
        zov::NewColumnInfo(column);
        host::TColumnSettings s;
        s.Caption = caption;
        s.FieldCode = code;
        s.StorageFieldCode = code;
        // The host takes a column without a maximum length as free.
        s.MaxLength = free ? 0 : maxLength;
        s.Attributes = "0";
        column->NewColumn(s);
        return column;
    }
    // Two taxpayers in memory; the second has no name, so the host's check refuses him.
    IPtr<host::INsrItems> Two() {
        IPtr<host::INsrItems> list = NsrList();
        for (const auto& [xm, id] : {std::pair{"新一", IDNew1}, std::pair{"", IDNew2}}) {
            IPtr<host::INsrItem> nsr;
            Manager()->NewNsr(nsr);
            nsr->SetXM(xm);
            nsr->SetZZHM(id);
            nsr->Complete();
            // The order counts: the tests take index 0 as the taxpayer who passes and index 1 as
            // the one refused.
            list->AddNsr(nsr.get());
        }
        return list;
    }
    // Returns the answer of ShowNsrBatchEdit. The reference cast throws std::bad_cast if another
    // dialog than the batch edit is on top.
    bool Edit(host::INsrItems* list, host::IColumnInfo* column, std::string& value,
              const std::function<void(Tfrm_NsrBatchEdit&)>& step) {
        bool result = false;
        WithDialogs([&] { result = zov::ShowNsrBatchEdit(list, column, value); },
                    {[&](vcl::TCustomForm& f) { step(dynamic_cast<Tfrm_NsrBatchEdit&>(f)); }});
        return result;
    }
    // Fits only fields edited as plain text, such as LXDH and DZYX; for a combo or date field the
    // cast throws std::bad_cast.
    static void Type(Tfrm_NsrBatchEdit& dlg, const std::string& text) {
        dynamic_cast<zov::TZOVEdit&>(*dlg.EditControl).SetText(text);
    }
};

TEST_F(NsrBatchEdit, TheEditorFollowsTheField) {
    IPtr<host::INsrItems> list = Two();
    std::string value;
    std::string items, caption;
    EXPECT_FALSE(Edit(list.get(), Column("是否雇员", "SFGY", 4).get(), value, [&](Tfrm_NsrBatchEdit& dlg) {
        auto* combo = dynamic_cast<tavrix::TTavrixComboBox*>(dlg.EditControl);
        // ASSERT leaves the lambda only; the test body goes on after Edit returns and then
        // compares empty strings.
        ASSERT_NE(combo, nullptr);
        items = combo->Items().Text();
        caption = dlg.lblCaption->Caption() + "|" + combo->Text();
        EXPECT_EQ(combo->Width(), 200);
        EXPECT_EQ(combo->Left(), 18);
        Snap(dlg, "zov_nsr_batchedit.png");
        dlg.btnCancleClick(nullptr);
    }));
    EXPECT_EQ(items, "是\r\n否\r\n");
    EXPECT_EQ(caption, "请设置您要修改的[是否雇员]的值：|是");
    EXPECT_TRUE(Edit(list.get(), Column("出生年月", "CSNY", 4).get(), value, [&](Tfrm_NsrBatchEdit& dlg) {
        auto* picker = dynamic_cast<zov::TTavrixDTPickerEx*>(dlg.EditControl);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->DateTime(), rtl::Date());
        picker->SetDateTime(rtl::EncodeDate(1980, 1, 2));
        // Pushed before the click, because the question is asked while btnModifyClick is running.
        host::UIScript().PushAnswer("继续"); // the second taxpayer fails the check
        dlg.btnModifyClick(nullptr);
    }));
    EXPECT_EQ(value, "1980-01-02");
}

// Thirty-three digits break the limit of 32 and are no phone number either, yet only the length
// message appears, so the length check comes first. In the free column the same text gets past it
// and fails the phone check.
TEST_F(NsrBatchEdit, ValuesTheColumnRefusesKeepTheDialogOpen) {
    struct TCase {
        const char* Name;
        bool Free;
        std::string Text;
        const char* Message;
    } cases[] = {
        {"too long", false, std::string(33, '1'), "电话超过最大长度[32]位，请检查！"},
        {"too long but free", true, std::string(33, '1'), "电话号码输入不正确，请检查！"},
        {"not a phone", false, "abc", "电话号码输入不正确，请检查！"},
    };
    for (const TCase& c : cases) {
        // The transcript is shared by the cases; the count of one Info line below must cover this
        // case alone.
        host::UIScript().Clear();
        IPtr<host::INsrItems> list = Two();
        std::string value;
        bool open = false;
        EXPECT_FALSE(Edit(list.get(), Column("电话", "LXDH", 32, c.Free).get(), value, [&](Tfrm_NsrBatchEdit& dlg) {
            Type(dlg, c.Text);
            dlg.btnModifyClick(nullptr);
            // Read inside the step: mrNone after the click means that Modify did not end the
            // dialog.
            open = dlg.ModalResult() == vcl::mrNone;
        })) << c.Name;
        EXPECT_TRUE(open) << c.Name;
        std::vector<host::TUILine> info = Lines("Info");
        ASSERT_EQ(info.size(), 1u) << c.Name;
        EXPECT_EQ(info[0].Text, c.Message) << c.Name;
        // Taxpayer 0 passes the host's check, so his empty field shows that it was the value that
        // was refused.
        EXPECT_EQ(list->GetNsr(0)->GetLXDH(), "") << c.Name;
    }
}

// The value is valid, but one of the two taxpayers fails the check. Continuing writes the first
// and drops the second from the list, 2 to 1; quitting keeps both in the list and writes neither.
TEST_F(NsrBatchEdit, APartialFailureWritesOnlyOnContinue) {
    struct TCase {
        const char* Answer;
        bool Result;
        int Left;
        const char* First;
    } cases[] = {{"继续", true, 1, "a@b.cn"}, {"退出", false, 2, ""}};
    for (const TCase& c : cases) {
        host::UIScript().Clear();
        IPtr<host::INsrItems> list = Two();
        // Held before the edit, since after continuing the second can no longer be reached through
        // the list.
        IPtr<host::INsrItem> first = list->GetNsr(0), second = list->GetNsr(1);
        std::string value;
        host::UIScript().PushAnswer(c.Answer);
        EXPECT_EQ(Edit(list.get(), Column("电子邮箱", "DZYX", 50).get(), value,
                       [](Tfrm_NsrBatchEdit& dlg) {
                           Type(dlg, "a@b.cn");
                           dlg.btnModifyClick(nullptr);
                       }),
                  c.Result)
            << c.Answer;
        EXPECT_EQ(list->GetCount(), c.Left) << c.Answer;
        EXPECT_EQ(first->GetDZYX(), c.First) << c.Answer;
        EXPECT_EQ(second->GetDZYX(), "") << c.Answer << ": the refused taxpayer is left as he was";
        // The question may be logged under either kind; whichever it is, there must be exactly
        // one.
        std::vector<host::TUILine> asked = Lines("ResultText");
        if (asked.empty())
            asked = Lines("AskText");
        ASSERT_EQ(asked.size(), 1u) << host::UIScript().TranscriptText();
        EXPECT_EQ(asked[0].Buttons, "继续;退出");
        EXPECT_NE(asked[0].Text.find("共有1个纳税人校验通过。选择“继续”，将保存这些纳税人，选择“退出”，将放弃修改"),
                  std::string::npos)
            << asked[0].Text;
    }
}

TEST_F(NsrBatchEdit, AnEmptyListIsRefusedAndTheCloseBoxChangesNothing) {
    // A value that is not empty shows the difference between one left alone and one cleared.
    std::string value = "old";
    EXPECT_FALSE(zov::ShowNsrBatchEdit(NsrList().get(), Column("电话", "LXDH", 32).get(), value));
    EXPECT_EQ(Lines("Info").size(), 1u);
    EXPECT_EQ(value, "old");
    IPtr<host::INsrItems> list = Two();
    EXPECT_FALSE(Edit(list.get(), Column("电子邮箱", "DZYX", 50).get(), value, [](Tfrm_NsrBatchEdit& dlg) {
        Type(dlg, "a@b.cn");
        // The typed address is valid, so only closing without Modify keeps it out of the list.
        dlg.Close();
    }));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetNsr(0)->GetDZYX(), "");
}

} // namespace
} // namespace uitest
