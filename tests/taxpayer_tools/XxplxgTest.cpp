// The work-number and department dialogs of the batch modification: renumbering, clearing, the checks that drop
// non-employees, the report and the user's choice, the input errors, and the department resolution.

#include "taxpayer_tools/f_Xxplxg.h"

#include "platform/hostapi/TaxBM.h"
#include "tests/support/CaseNames.h"
#include "tests/taxpayer_tools/PLXGTesting.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace plxgtest;
using Strings = std::vector<std::string>;

// One row of the table below. Taken plays the registry that NextWorkNumber asks about full
// numbers, prefix included. Value is compared only when Ok is true, so the failing row leaves it
// empty.
struct TNumberCase {
    std::string Name;
    std::string Prefix, Start;
    std::set<std::string> Taken;
    bool Ok;
    std::string Value;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case is reported by
// its name instead of a dump of the struct's bytes.
void PrintTo(const TNumberCase& c, std::ostream* os) {
    *os << c.Name;
}

class WorkNumbers : public PLXGTool, public ::testing::WithParamInterface<TNumberCase> {};

// NextWorkNumber takes the running digits by reference and leaves in them the digits it settled
// on. With prefix RD and start 0099, RD0099 is taken, the digits step to 0100 with their four
// places kept, value becomes RD0100 and running 0100.
TEST_P(WorkNumbers, CountUpPastTakenNumbersKeepingTheirWidth) {
    const TNumberCase& c = GetParam();
    std::string running = c.Start, value = "(none)";
    const bool ok = zov::NextWorkNumber(
        c.Prefix, running, [&](const std::string& s) { return c.Taken.count(s) > 0; }, *zov::RequireBaseFuncs(), value);
    EXPECT_EQ(ok, c.Ok);
    if (ok) {
        EXPECT_EQ(value, c.Value);
        // The running text carries digits alone, so the prefix is cut off the expected value
        // before comparing.
        EXPECT_EQ(running, c.Value.substr(c.Prefix.size()));
    } else {
        // A failed search must leave the caller's digits as they were.
        EXPECT_EQ(running, c.Start);
    }
}

// The width of the start number is a minimum, not a limit: 9 has one place and grows to 10.
// 2147483647, the largest signed 32-bit value, can itself be handed out, but once it is taken the
// search fails instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkNumbers,
    ::testing::Values(TNumberCase{"FreeStart", "RD", "0001", {}, true, "RD0001"},
                      TNumberCase{"CarryKeepsTheWidth", "RD", "0099", {"RD0099"}, true, "RD0100"},
                      TNumberCase{"GrowsBeyondItsWidth", "", "9", {"9"}, true, "10"},
                      TNumberCase{"SkipsSeveral", "A", "008", {"A008", "A009", "A010"}, true, "A011"},
                      TNumberCase{"LastNumberOfTheRange", "", "2147483647", {}, true, "2147483647"},
                      TNumberCase{"NoNumberBeyondTheRange", "", "2147483647", {"2147483647"}, false, ""}),
    zovtest::CaseName());

// Helpers shared with the department tests, which derive from this class. The dialogs are modal,
// so a test hands WithDialogs a step that works on the form while the call under test is still
// running, and reads the outcome from the list afterwards.
class Xxplxg : public PLXGTool {
protected:
    // Copies of registered taxpayers, as the screen hands them over.
    rtl::IPtr<host::INsrItems> Copies(const Strings& numbers) {
        rtl::IPtr<host::INsrItems> list;
        Taxpayers()->NewNsrList(list);
        for (const std::string& n : numbers) {
            rtl::IPtr<host::INsrItem> copy;
            Taxpayers()->NewNsr(copy);
            // Assign fills a fresh object from the registered taxpayer, so what a dialog writes
            // lands in the copy and the registry keeps its old values.
            copy->Assign(Registered(n).get());
            list->AddNsr(copy.get());
        }
        return list;
    }
    // Follows the current order and length of the list. A dropped non-employee leaves no gap, so
    // two entries from three rows mean that one was removed.
    static Strings WorkNumbersOf(host::INsrItems& list) {
        Strings numbers;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            numbers.push_back(list.GetNsr(i)->GetGH());
        return numbers;
    }
    // An empty prefix leaves the edit alone with its placeholder still in it, as for a user who
    // types none. The reset choice is ticked first because the prefix edit is disabled until then,
    // and because the same button clears the numbers when it is not ticked.
    bool Renumber(host::INsrItems* list, const std::string& prefix, const std::string& start) {
        bool ok = false;
        WithDialogs([&] { ok = zov::ShowXxplxgGh(list); }, {[&](vcl::TCustomForm& f) {
                        auto& dlg = dynamic_cast<zov::TfrmXxplxgGh&>(f);
                        dlg.rbResetGh->SetChecked(true);
                        if (!prefix.empty())
                            dlg.edtPrefix->SetText(prefix);
                        dlg.edtSuffix->SetText(start);
                        dlg.btnModifyClick(nullptr);
                    }});
        return ok;
    }
    // The fallback text keeps back() off an empty vector and shows plainly in a failed comparison
    // that no report came up.
    static std::string LastReport() {
        const Strings reports = Shown("AskText");
        return reports.empty() ? std::string("(no report)") : reports.back();
    }
    // The length is tested first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
};

// Numbers are dealt from the bottom of the list upwards: IDZhang in the last row gets RD0001, IDLi
// RD0002 and IDWang RD0003.
TEST_F(Xxplxg, TheLowestRowTakesTheStartNumber) {
    rtl::IPtr<host::INsrItems> list = Copies({IDWang, IDLi, IDZhang});
    std::string caption, title;
    WithDialogs([&] { EXPECT_TRUE(zov::ShowXxplxgGh(list.get())); }, {[&](vcl::TCustomForm& f) {
                    auto& dlg = dynamic_cast<zov::TfrmXxplxgGh&>(f);
                    caption = dlg.lbCaption->Caption();
                    title = dlg.Caption();
                    EXPECT_FALSE(dlg.edtPrefix->Enabled());
                    dlg.rbResetGh->SetChecked(true);
                    EXPECT_TRUE(dlg.edtPrefix->Enabled());
                    EXPECT_EQ(dlg.edtPrefix->Text(), "前缀");
                    dlg.edtPrefix->SetText("RD");
                    dlg.edtSuffix->SetText("0001");
                    dlg.btnModifyClick(nullptr);
                }});
    EXPECT_EQ(caption, "修改选中的3人的工号为：");
    EXPECT_EQ(title, "修改工号");
    EXPECT_EQ(WorkNumbersOf(*list), (Strings{"RD0003", "RD0002", "RD0001"}));
    EXPECT_EQ(Shown("Progress"), Strings{"正在批量修改纳税人[工号]信息。"});
    EXPECT_TRUE(Shown("AskText").empty());
    // Only the copies changed: saving is the screen's.
    EXPECT_EQ(Registered(IDWang)->GetGH(), "0001");
}

TEST_F(Xxplxg, RegisteredNumbersAreSkippedAndAPlaceholderPrefixIsNoPrefix) {
    // 0002 to 0029 and 0031 to 0033 are registered: 朱华, the last row, takes 0030 before he is dropped, and 王伟
    // the next free number.
    rtl::IPtr<host::INsrItems> list = Copies({IDWang, IDZhu});
    // The answer is queued before the dialog runs, because the report asks its question inside the
    // modal call.
    host::UIScript().PushAnswer("继续");
    EXPECT_TRUE(Renumber(list.get(), "", "0002"));
    // A removed row does not give its number back, so gaps in the saved numbers are to be
    // expected.
    EXPECT_EQ(WorkNumbersOf(*list), Strings{"0034"});
    const std::string report = LastReport();
    EXPECT_NE(report.find("[朱华]是非雇员，不能修改工号信息。"), std::string::npos) << report;
    EXPECT_TRUE(EndsWith(report, "共有1个纳税人校验通过。选择“继续”，将保存这些纳税人，选择“退出”，将放弃修改"));
    // A search limited to position 0 can match only at the start, so this is a starts-with test
    // for the line of 51 equals signs and the heading.
    EXPECT_EQ(report.rfind(std::string(51, '=') + "\r\n如下纳税人在批量修改中不满足条件：\r\n", 0), 0u);
}

// Going upwards, IDZhang gets RD0001, IDZhu uses up RD0002 and is dropped, and IDWang gets RD0003.
// Giving up does not roll the copies back: the false result is what tells the caller not to save
// them.
TEST_F(Xxplxg, AFailureInTheMiddleIsDroppedAndTheUserMayGiveUp) {
    rtl::IPtr<host::INsrItems> list = Copies({IDWang, IDZhu, IDZhang});
    host::UIScript().PushAnswer("退出");
    EXPECT_FALSE(Renumber(list.get(), "RD", "0001"));
    EXPECT_EQ(WorkNumbersOf(*list), (Strings{"RD0003", "RD0001"}));
}

// With nobody left to save there is nothing to continue with, so the report offers the exit button
// alone and the call answers false.
TEST_F(Xxplxg, OnlyNonEmployeesEndWithTheExitReport) {
    rtl::IPtr<host::INsrItems> list = Copies({IDZhu});
    EXPECT_FALSE(Renumber(list.get(), "RD", "0001"));
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_TRUE(EndsWith(LastReport(), "所有纳税人校验都未通过。"));
    const std::vector<host::TUILine>& lines = host::UIScript().Transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().Kind, "AskText");
    EXPECT_EQ(lines.back().Buttons, "退出");
}

// The reset choice is left unticked here, which turns the modify button into clearing. Both rows
// are employees and pass, so no question is asked.
TEST_F(Xxplxg, ClearingEmptiesEveryEmployeesNumberWithoutAReport) {
    rtl::IPtr<host::INsrItems> list = Copies({IDWang, IDLi});
    WithDialogs([&] { EXPECT_TRUE(zov::ShowXxplxgGh(list.get())); },
                {[](vcl::TCustomForm& f) { dynamic_cast<zov::TfrmXxplxgGh&>(f).btnModifyClick(nullptr); }});
    EXPECT_EQ(WorkNumbersOf(*list), (Strings{"", ""}));
    EXPECT_TRUE(Shown("AskText").empty());
}

TEST_F(Xxplxg, BadStartNumbersAreRefusedAndTheDialogStaysOpen) {
    struct TCase {
        std::string Start, Message;
    };
    // The placeholder text counts as no input and gets the same message as an empty edit.
    // 2147483648 is one more than the largest start number accepted.
    for (const TCase& c :
         {TCase{"后缀", "请输入工号起始号码。"}, TCase{"", "请输入工号起始号码。"},
          TCase{"12a", "号起始号码必须为数字。"}, TCase{"2147483648", "工号起始号码不能大于2147483647。"}}) {
        // The transcript outlives a single dialog, so it is cleared to leave exactly one Info
        // message per case.
        host::UIScript().Clear();
        rtl::IPtr<host::INsrItems> list = Copies({IDWang});
        vcl::TModalResult result = vcl::mrNone;
        WithDialogs([&] { EXPECT_FALSE(zov::ShowXxplxgGh(list.get())); }, {[&](vcl::TCustomForm& f) {
                        auto& dlg = dynamic_cast<zov::TfrmXxplxgGh&>(f);
                        dlg.rbResetGh->SetChecked(true);
                        dlg.edtSuffix->SetText(c.Start);
                        dlg.btnModifyClick(nullptr);
                        // Read right after the click: a refusal leaves mrNone, which does not end
                        // a modal form, whereas an accepted start number would have set another
                        // result.
                        result = dlg.ModalResult();
                    }});
        EXPECT_EQ(result, vcl::mrNone) << c.Start;
        EXPECT_EQ(Shown("Info"), Strings{c.Message}) << c.Start;
        EXPECT_EQ(WorkNumbersOf(*list), Strings{"0001"}) << c.Start;
    }
}

TEST_F(Xxplxg, TheEditsTakeOnlyTheirCharactersAndShowPlaceholders) {
    rtl::IPtr<host::INsrItems> list = Copies({IDWang});
    WithDialogs([&] { zov::ShowXxplxgGh(list.get()); }, {[](vcl::TCustomForm& f) {
                    auto& dlg = dynamic_cast<zov::TfrmXxplxgGh&>(f);
                    std::string prefixKept, suffixKept;
                    for (char k : std::string("aZ9-\b\t\r ")) {
                        // The handlers take the key by reference and set it to zero to swallow it.
                        // Each gets its own copy, or a letter refused by one edit could no longer
                        // be tried on the other.
                        char p = k, s = k;
                        dlg.edtPrefixKeyPress(nullptr, p);
                        dlg.edtSuffixKeyPress(nullptr, s);
                        prefixKept += p ? p : '_';
                        suffixKept += s ? s : '_';
                    }
                    EXPECT_EQ(prefixKept, "aZ9_\b\t\r_");
                    EXPECT_EQ(suffixKept, "__9_\b\t\r_");
                    // Entering the edit removes the placeholder so that typing starts from
                    // nothing; leaving it empty puts the placeholder and its colour back.
                    dlg.edtEnter(dlg.edtSuffix);
                    EXPECT_EQ(dlg.edtSuffix->Text(), "");
                    dlg.edtExit(dlg.edtSuffix);
                    EXPECT_EQ(dlg.edtSuffix->Text(), "后缀");
                    EXPECT_EQ(dlg.edtSuffix->Font()->Color(), 8421504);
                    dlg.btnCancleClick(nullptr);
                }});
}

class XxplxgBm : public Xxplxg {
protected:
    // The text is set directly, so the same path serves a listed department, a new name and the
    // prompt entry at index 0.
    bool SetDepartment(host::INsrItems* list, const std::string& text) {
        bool ok = false;
        WithDialogs([&] { ok = zov::ShowXxplxgBm(list); }, {[&](vcl::TCustomForm& f) {
                        auto& dlg = dynamic_cast<zov::TfrmXxplxgBm&>(f);
                        EXPECT_EQ(dlg.Caption(), "修改部门");
                        EXPECT_EQ(dlg.FcmbBm->Items()[0], "－请选择－");
                        EXPECT_EQ(dlg.FcmbBm->Items()[1], "财务部");
                        dlg.FcmbBm->SetText(text);
                        dlg.btnModifyClick(nullptr);
                        // A refusal leaves the modal result at mrNone. Cancelling then closes the
                        // form, and the caller sees false.
                        if (dlg.ModalResult() == vcl::mrNone)
                            dlg.btnCancleClick(nullptr);
                    }});
        return ok;
    }
    static Strings Departments(host::INsrItems& list) {
        Strings ids;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            ids.push_back(list.GetNsr(i)->GetBMID());
        return ids;
    }
    rtl::IPtr<host::ITaxBMManager> BM() {
        rtl::IPtr<host::ITaxBMManager> bm;
        zov::GetTaxBMManager(bm);
        return bm;
    }
};

// The three calls work on the same list, each overwriting the last. The name is trimmed before the
// lookup, so the padded 生产部 still finds id 2; an unknown name is added as a department first; an
// empty one clears the id.
TEST_F(XxplxgBm, AKnownNewOrEmptyNameSetsTheDepartment) {
    rtl::IPtr<host::INsrItems> list = Copies({IDWang, IDLi});
    EXPECT_TRUE(SetDepartment(list.get(), " 生产部 "));
    EXPECT_EQ(Departments(*list), (Strings{"2", "2"}));
    EXPECT_TRUE(SetDepartment(list.get(), "研发部"));
    // Asking the host again proves that the new department was really registered, and gives the id
    // to compare with, which is not fixed beforehand.
    const std::string added = BM()->GetBMID("研发部");
    EXPECT_FALSE(added.empty());
    EXPECT_EQ(Departments(*list), (Strings{added, added}));
    EXPECT_TRUE(SetDepartment(list.get(), ""));
    EXPECT_EQ(Departments(*list), (Strings{"", ""}));
}

TEST_F(XxplxgBm, NoChoiceIsRefusedAndNonEmployeesAreDropped) {
    rtl::IPtr<host::INsrItems> list = Copies({IDWang, IDZhu});
    // The prompt entry is refused before the employee check, so both rows are still in the list
    // for the second call.
    EXPECT_FALSE(SetDepartment(list.get(), "－请选择－"));
    EXPECT_EQ(Shown("Info"), Strings{"请选择或者输入部门名称。"});
    host::UIScript().PushAnswer("继续");
    EXPECT_TRUE(SetDepartment(list.get(), "财务部"));
    EXPECT_EQ(Numbers(*list), Strings{IDWang});
    EXPECT_NE(LastReport().find("[朱华]是非雇员，不能修改部门信息。"), std::string::npos);
}

TEST_F(XxplxgBm, ANameTheHostRefusesChangesNothing) {
    rtl::IPtr<host::INsrItems> list = Copies({IDWang});
    // 41 Chinese characters count 82: beyond the host's length of a department name.
    std::string name;
    for (int i = 0; i < 41; ++i)
        name += "部";
    EXPECT_FALSE(SetDepartment(list.get(), name));
    EXPECT_EQ(Shown("Info"), Strings{"部门名称超过最大长度[80]位。"});
    EXPECT_EQ(Departments(*list), Strings{"1"});
    // An empty id means the host does not know the name, so the refused department was not created
    // along the way.
    EXPECT_TRUE(BM()->GetBMID(name).empty());
}

} // namespace
