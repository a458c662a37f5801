// Linking income records to taxpayers and the registration dialog, on the sample installation.

#include "host/driver/GridDriver.h"
#include "platform/hostapi/BaseFuncs.h"
#include "tests/ui/NsrTesting.h"
#include "ui/TavrixDTPickerEx.h"
#include "ui/f_NsrBatchEdit.h"
#include "ui/f_NsrBatchReg.h"

#include "platform/tavrix/TavrixComboBox.h"

#include <gtest/gtest.h>

namespace uitest {
namespace {

using rtl::IPtr;
using zov::Tfrm_NsrBatchReg;

// Steps receive a plain form. The message names the dialog found instead, which helps when an
// earlier step left another one on top.
Tfrm_NsrBatchReg& Reg(vcl::TCustomForm& form) {
    auto* dlg = dynamic_cast<Tfrm_NsrBatchReg*>(&form);
    EXPECT_NE(dlg, nullptr) << "the topmost dialog is " << form.Name();
    return *dlg;
}

// The local pointer starts as null and stays so when the record has no taxpayer.
bool Linked(const IPtr<host::ITaxItem>& record) {
    IPtr<host::INsrItem> nsr;
    record->GetNsr(nsr);
    return nsr != nullptr;
}

// Only the column is filled in; the tests pass this straight to vstHeaderClick in place of a mouse
// click on the header.
vt::TVTHeaderHitInfo Hit(vt::TColumnIndex column) {
    vt::TVTHeaderHitInfo hit;
    hit.Column = column;
    return hit;
}

// Must stay above Heading, which is built from it: constants of one source file are initialised in
// the order they are written.
const std::string Rule(51, '=');
const std::string Heading = Rule + "\r\n批量登记信息\r\n" + Rule + "\r\n";

// A taxpayer is linked only with NSRZT 0, GJ 156 and SFGY 1; each refused case changes just one of
// these. The taxpayers get no name here while the records have one, so the name plays no part in
// the match.
TEST_F(NsrDialogTest, FindNsrInfoLinksOnlyQualifiedTaxpayers) {
    struct TCase {
        const char* Name;
        int32_t NSRZT;
        const char* GJ;
        int32_t SFGY;
        bool Found;
    } cases[] = {
        {"normal home employee", 0, "156", 1, true},
        {"not normal", 1, "156", 1, false},
        {"foreign", 0, "840", 1, false},
        {"no employee", 0, "156", 0, false},
    };
    IPtr<host::INsrItems> list = NsrList();
    IPtr<host::ITaxItems> src = NoItems();
    int n = 0;
    for (const TCase& c : cases) {
        IPtr<host::INsrItem> nsr;
        Manager()->NewNsr(nsr);
        // Gives E1 to E4 in the order of the cases; E1, the only one that qualifies, is used again
        // at the end.
        const std::string id = "E" + std::to_string(++n);
        nsr->SetZZLX("208");
        nsr->SetZZHM(id);
        nsr->SetNSRZT(c.NSRZT);
        nsr->SetGJ(c.GJ);
        nsr->SetSFGY(c.SFGY);
        list->AddNsr(nsr.get());
        src->AddTaxItem(Record("", c.Name, id, "208").get());
    }
    // Nobody in the list names this one; the last was linked before and counts as found.
    src->AddTaxItem(Record("", "unknown", "E99", "208").get());
    IPtr<host::ITaxItem> before = Record("", "linked before", "E98", "208");
    // This is the taxpayer with NSRZT 1, who would not qualify by himself, and his number is not
    // E98: an existing link is accepted without being checked again.
    before->SetNsr(list->GetNsr(1).get());
    src->AddTaxItem(before.get());

    IPtr<host::ITaxItems> notFound = NoItems(), found = NoItems();
    zov::FindNsrInfo(src.get(), list.get(), notFound.get(), found.get());
    // Only the first four records have a case of the same index; the two added after the loop are
    // covered by the counts.
    for (int i = 0; i < 4; ++i) {
        IPtr<host::ITaxItem> record;
        src->GetTaxItem(i, record);
        EXPECT_EQ(Linked(record), cases[i].Found) << cases[i].Name;
    }
    // Found are E1 and the record linked before; not found are the three refused cases and E99,
    // which makes 2 and 4 of the 6 records.
    EXPECT_EQ(found->GetCount(), 2);
    EXPECT_EQ(notFound->GetCount(), 4);
    IPtr<host::ITaxItem> last;
    // The record linked before was added last and comes second here, so the found list keeps the
    // order of the source.
    found->GetTaxItem(1, last);
    EXPECT_EQ(last->GetXM(), "linked before");
    // Without the two lists the records are linked all the same.
    IPtr<host::ITaxItems> again = Items({Record("", "again", "E1", "208")});
    zov::FindNsrInfo(again.get(), list.get(), nullptr, nullptr);
    IPtr<host::ITaxItem> record;
    again->GetTaxItem(0, record);
    EXPECT_TRUE(Linked(record));
}

// The person is already registered and qualifies, so the record is linked at once. No steps are
// supplied, and the empty transcript shows that nothing was asked or reported.
TEST_F(NsrDialogTest, QualifiedRecordsAreLinkedWithoutTheDialog) {
    IPtr<host::ITaxItems> src = Items({Record("0001", "王伟", IDRegular)});
    IPtr<host::ITaxItems> linked = NoItems();
    bool result = false;
    WithDialogs([&] { result = zov::InitTaxRelateNSR(src.get(), linked.get()); }, {});
    EXPECT_TRUE(result);
    EXPECT_EQ(linked->GetCount(), 1);
    EXPECT_TRUE(host::UIScript().Transcript().empty()) << host::UIScript().TranscriptText();
}

// A null list and an empty one have different answers, and callers can tell them apart. Both calls
// run outside WithDialogs because no dialog is expected.
TEST_F(NsrDialogTest, ShowNsrBatchRegAnswersWithoutADialogForNoOrAnEmptyList) {
    EXPECT_EQ(zov::ShowNsrBatchReg(nullptr, nullptr, nullptr), zov::NSR_REG_NO_LIST);
    EXPECT_EQ(zov::ShowNsrBatchReg(nullptr, NsrList().get(), NsrList().get()), zov::NSR_REG_GO_ON);
}

// Three records go in, but only two people are offered, as the registered one is linked directly.
// Both new ones carry work number 0100: the first is inserted, the second is refused as a
// duplicate and stays in the grid.
TEST_F(NsrDialogTest, RegisteringInsertsTheTickedAndRefusesASecondWorkNumber) {
    IPtr<host::ITaxItem> regular = Record("0001", "王伟", IDRegular);
    IPtr<host::ITaxItem> first = Record("0100", "新一", IDNew1);
    IPtr<host::ITaxItem> second = Record("0100", "新二", IDNew2);
    IPtr<host::ITaxItems> src = Items({regular, first, second});
    IPtr<host::ITaxItems> linked = NoItems();
    bool result = false;
    std::string caption;
    // The refused row keeps the dialog open after the save, so a second step is needed to close
    // it.
    WithDialogs([&] { result = zov::InitTaxRelateNSR(src.get(), linked.get()); },
                {[&](vcl::TCustomForm& f) {
                     Tfrm_NsrBatchReg& dlg = Reg(f);
                     EXPECT_EQ(dlg.Caption(), "纳税人信息批量登记（共 2 人）");
                     EXPECT_EQ(dlg.vst->Header()->Columns()->Count(), 14);
                     dlg.ckSelAll->SetChecked(true);
                     Snap(dlg, "zov_nsr_batchreg.png");
                     dlg.btnSaveClick(nullptr);
                     // Taken after the save, when the count in the title has gone from 2 to 1.
                     caption = dlg.Caption();
                 },
                 [](vcl::TCustomForm& f) {
                     host::UIScript().PushAnswer("否"); // the close question about the row still ticked
                     f.Close();
                 }});
    EXPECT_TRUE(result);
    EXPECT_EQ(caption, "纳税人信息批量登记（共 1 人）") << "the saved taxpayer left the grid";
    std::vector<host::TUILine> reports = Lines("AskText");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Buttons, "关闭");
    EXPECT_EQ(reports[0].Caption, "结果");
    // The refusal comes before the totals. The saved taxpayer was not registered before, so he
    // counts as inserted and the update count is 0.
    EXPECT_EQ(reports[0].Text, Heading + "纳税人[新二]校验未通过，原因：工号重复。\r\n保存纳税人信息结果如下：\r\n"
                                         "保存纳税人信息成功，更新[0]人。\r\n保存纳税人信息成功，新增[1]人。");
    EXPECT_EQ(Lines("YesNoCancel").size(), 1u);
    EXPECT_TRUE(Registered(IDNew1));
    EXPECT_FALSE(Registered(IDNew2));
    // The registered person's record and that of the first new one; the refused one is left out
    // although the call as a whole returned true.
    EXPECT_EQ(linked->GetCount(), 2);
    EXPECT_TRUE(Linked(regular));
    EXPECT_TRUE(Linked(first));
    EXPECT_FALSE(Linked(second)) << "not registered, not handed over";
}

// Saving without a tick still checks the row: the taxpayer without a name is reported as failed,
// the valid one leads to the report that nobody was imported. In both cases the row stays and
// nothing is registered.
TEST_F(NsrDialogTest, RegisteringWithNothingTickedChecksAndSavesNothing) {
    struct TCase {
        const char* Name;
        const char* XM;
        std::string Report;
    } cases[] = {
        {"all pass", "新一", Heading + "没有人员导入！"},
        {"one fails", "", Heading + "纳税人[]校验未通过，原因："},
    };
    for (const TCase& c : cases) {
        host::UIScript().Clear();
        IPtr<host::ITaxItems> src = Items({Record("0100", c.XM, IDNew1)});
        IPtr<host::ITaxItems> linked = NoItems();
        bool result = false;
        // No grid can give -1, so a step that never ran is not mistaken for an empty grid.
        int rows = -1;
        WithDialogs([&] { result = zov::InitTaxRelateNSR(src.get(), linked.get()); },
                    {[&](vcl::TCustomForm& f) {
                         Reg(f).btnSaveClick(nullptr);
                         rows = static_cast<int>(Reg(f).vst->RootNodeCount());
                     },
                     [](vcl::TCustomForm& f) { f.Close(); }});
        EXPECT_TRUE(result) << c.Name << ": the close box with nothing ticked goes on";
        EXPECT_EQ(rows, 1) << c.Name;
        std::vector<host::TUILine> reports = Lines("AskText");
        ASSERT_EQ(reports.size(), 1u) << c.Name;
        // rfind with position 0 tests for a beginning. The reason that follows in the failure case
        // is left open.
        EXPECT_EQ(reports[0].Text.rfind(c.Report, 0), 0u) << c.Name << "\n" << reports[0].Text;
        EXPECT_TRUE(Lines("YesNoCancel").empty()) << c.Name;
        EXPECT_FALSE(Registered(IDNew1)) << c.Name;
        // Going on does not mean linked: the result is true, but the record of an unregistered
        // person is not handed over.
        EXPECT_EQ(linked->GetCount(), 0) << c.Name;
    }
}

// Yes saves the ticked row and closes, no closes without saving and still goes on, cancel returns
// to the dialog. Only in the last case is the result false, and that comes from cancelling the
// import in the second step.
TEST_F(NsrDialogTest, TheCloseQuestionAboutTickedRowsDecides) {
    struct TCase {
        const char* Answer;
        bool StaysOpen;
        bool Result;
        bool Saved;
    } cases[] = {
        {"是", false, true, true},
        {"否", false, true, false},
        {"取消", true, false, false},
    };
    for (const TCase& c : cases) {
        host::UIScript().Clear();
        IPtr<host::ITaxItem> record = Record("0100", "新一", IDNew1);
        IPtr<host::ITaxItems> src = Items({record});
        IPtr<host::ITaxItems> linked = NoItems();
        // Starts as the opposite of the expected answer, so a call that never assigns it fails the
        // case.
        bool result = !c.Result;
        bool open = false;
        host::UIScript().PushAnswer(c.Answer);
        // Answers are used in the order pushed: in the cancel case the close question takes the
        // first and the confirmation takes this one.
        host::UIScript().PushAnswer("是"); // 取消导入 is confirmed
        std::vector<TStep> steps{[](vcl::TCustomForm& f) {
            host::GridSelect(*Reg(f).vst, "#0");
            f.Close();
        }};
        // Only the cancel answer leaves a dialog for a second step to work on.
        if (c.StaysOpen)
            steps.push_back([&](vcl::TCustomForm& f) {
                open = true;
                Reg(f).btnCancelImportClick(nullptr);
            });
        WithDialogs([&] { result = zov::InitTaxRelateNSR(src.get(), linked.get()); }, steps);
        EXPECT_EQ(open, c.StaysOpen) << c.Answer;
        EXPECT_EQ(result, c.Result) << c.Answer;
        EXPECT_EQ(Registered(IDNew1) != nullptr, c.Saved) << c.Answer;
        EXPECT_EQ(Linked(record), c.Saved) << c.Answer;
        // The yes case really registers the person. Unless he is deleted again, the next case
        // would find him registered, link him at once and never show the dialog.
        if (Registered(IDNew1)) {
            IPtr<host::INsrItems> gone = NsrList();
            gone->AddNsr(Registered(IDNew1).get());
            ASSERT_EQ(Manager()->SaveNsrs(gone.get(), "SAVETYPE=DELETE;", nullptr, 0), 0);
        }
    }
}

// Two records with the same identity number make one row and one insert, but both records are
// linked to the person.
TEST_F(NsrDialogTest, OnePersonNamedByTwoRecordsIsOfferedAndInsertedOnce) {
    IPtr<host::ITaxItem> a = Record("0100", "新一", IDNew1);
    IPtr<host::ITaxItem> b = Record("0100", "新一", IDNew1);
    IPtr<host::ITaxItems> src = Items({a, b});
    IPtr<host::ITaxItems> linked = NoItems();
    bool result = false;
    uint32_t rows = 0;
    // There is no step for closing: once the only row is registered, the call returns true.
    WithDialogs([&] { result = zov::InitTaxRelateNSR(src.get(), linked.get()); }, {[&](vcl::TCustomForm& f) {
                    rows = Reg(f).vst->RootNodeCount();
                    Reg(f).ckSelAll->SetChecked(true);
                    Reg(f).btnSaveClick(nullptr);
                }});
    EXPECT_EQ(rows, 1u);
    EXPECT_TRUE(result) << "every offered taxpayer registered";
    // Counts records, not people, hence 2 for one taxpayer.
    EXPECT_EQ(linked->GetCount(), 2);
    EXPECT_TRUE(Linked(a) && Linked(b));
}

// The registration dialog also updates people who are registered but do not qualify. Only fields
// it edits and that hold a value are overwritten; the rest of the stored data must survive.
TEST_F(NsrDialogTest, UpdatingARegisteredTaxpayerKeepsWhatTheDialogDoesNotEdit) {
    // A registered foreigner: the update leaves his nationality, so he stays unlinked.
    IPtr<host::INsrItem> regular = Registered(IDRegular);
    // Any other nationality than 156 keeps him from being linked directly, so he is offered in the
    // dialog.
    regular->SetGJ("840");
    IPtr<host::INsrItems> one = NsrList();
    one->AddNsr(regular.get());
    // Has to be stored before InitTaxRelateNSR looks him up; otherwise he would qualify and never
    // reach the grid.
    ASSERT_EQ(Manager()->SaveNsrs(one.get(), "SAVETYPE=UPDATE;", nullptr, 0), 0);
    // Read before the update, to be compared with what is stored after it.
    const std::string bz = Registered(IDNotEmployee)->GetBZ();
    IPtr<host::ITaxItem> foreigner = Record("0001", "王伟", IDRegular);
    IPtr<host::ITaxItem> notEmployee = Record("0028", "朱华", IDNotEmployee);
    IPtr<host::ITaxItems> src = Items({foreigner, notEmployee});
    IPtr<host::ITaxItems> linked = NoItems();
    bool result = false;
    WithDialogs([&] { result = zov::InitTaxRelateNSR(src.get(), linked.get()); }, {[&](vcl::TCustomForm& f) {
                    Reg(f).ckSelAll->SetChecked(true);
                    Reg(f).btnSaveClick(nullptr);
                }});
    // The result reports that the offered people were registered, not that each record was linked:
    // the foreigner's stays unlinked and the answer is still true.
    EXPECT_TRUE(result) << host::UIScript().TranscriptText();
    IPtr<host::INsrItem> zhu = Registered(IDNotEmployee);
    EXPECT_TRUE(zhu->IsEmployee()) << "the row's employee flag is one the dialog edits";
    EXPECT_EQ(zhu->GetLXDH(), "13910000028") << "an empty cell leaves the stored phone";
    EXPECT_EQ(zhu->GetXB(), "2");
    EXPECT_EQ(zhu->GetBZ(), bz);
    EXPECT_EQ(Registered(IDRegular)->GetGJ(), "840");
    EXPECT_TRUE(Linked(notEmployee));
    EXPECT_FALSE(Linked(foreigner));
    EXPECT_EQ(linked->GetCount(), 1);
}

// The dialog on its own, with taxpayers that exist only in memory.
class NsrRegDialog : public NsrDialogTest {
protected:
    // The base is set up first, as the lists and the manager used here come from it.
    void SetUp() override {
        NsrDialogTest::SetUp();
        Offered = NsrList();
        Saved = NsrList();
        // Index and grid row agree: "#0" is the first of these and "#1" the second. The second
        // starts with an empty CSNY, which the birth date test depends on.
        for (const auto& [gh, xm, id, zzlx] :
             {std::tuple{"0100", "新一", IDNew1, "201"}, std::tuple{"0101", "新二", std::string("P123"), "208"}}) {
            IPtr<host::INsrItem> nsr;
            Manager()->NewNsr(nsr);
            nsr->SetGH(gh);
            nsr->SetXM(xm);
            nsr->SetZZLX(zzlx);
            nsr->SetZZHM(id);
            nsr->Complete();
            Offered->AddNsr(nsr.get());
        }
    }
    // Runs the steps inside the dialog; the answer of ShowNsrBatchReg.
    int32_t Run(const std::vector<std::function<void(Tfrm_NsrBatchReg&)>>& steps) {
        int32_t code = -1;
        std::vector<TStep> wrapped;
        // Wraps each step so that it gets the registration dialog itself. A test that also meets
        // the edit dialog has to call WithDialogs directly.
        for (const auto& s : steps)
            wrapped.push_back([s](vcl::TCustomForm& f) { s(Reg(f)); });
        WithDialogs([&] { code = zov::ShowNsrBatchReg(nullptr, Offered.get(), Saved.get()); }, wrapped);
        return code;
    }
    // The dialog records the tick in the taxpayer's tag: "batchRegChange=1;" when ticked,
    // "batchRegChange=0;" when unticked again, empty when never touched.
    std::string Tag(int i) { return Offered->GetNsr(i)->GetTag(); }
    // Gives the field as display text, such as 是 for SFGY or 1990-03-07 for CSNY.
    std::string Field(int i, const char* code) { return Manager()->GetFieldText(Offered->GetNsr(i).get(), code); }
    // The dialog edits the taxpayers in Offered themselves, so Tag and Field see a change at once,
    // even while the dialog is open.
    IPtr<host::INsrItems> Offered, Saved;
};

// Selecting a row ticks it and unticks the one selected before. The tags of both taxpayers are
// noted after each action, joined by a bar, so the order of changes can be compared in one go.
TEST_F(NsrRegDialog, ClickingARowTicksItAndAnotherClickMovesTheTick) {
    std::vector<std::string> tags;
    const int32_t code = Run({[&](Tfrm_NsrBatchReg& dlg) {
        host::GridSelect(*dlg.vst, "#0");
        tags.push_back(Tag(0) + "|" + Tag(1));
        host::GridSelect(*dlg.vst, "#1");
        tags.push_back(Tag(0) + "|" + Tag(1));
        // Clearing the selection must take the tick away as well, without another row being
        // clicked.
        dlg.vst->ClearSelection();
        tags.push_back(Tag(0) + "|" + Tag(1));
        dlg.btnCloseClick(nullptr);
    }});
    EXPECT_EQ(tags, (std::vector<std::string>{"batchRegChange=1;|", "batchRegChange=0;|batchRegChange=1;",
                                              "batchRegChange=0;|batchRegChange=0;"}));
    // "不登记" asks first; the unanswered question keeps the dialog, and its close box with nothing ticked goes on.
    EXPECT_EQ(Lines("Confirm").size(), 1u);
    EXPECT_EQ(code, zov::NSR_REG_GO_ON);
}

// The box and the rows follow each other. Selecting all rows sets the box without running its
// click handler, while a change of the box itself runs the handler and ticks or unticks the rows.
TEST_F(NsrRegDialog, SelectAllTicksTheBoxWithoutItsHandlerAndTheBoxTicksEveryRow) {
    bool boxAfterSelectAll = false;
    int ticked = 0;
    // Answers the confirmation that btnCloseClick asks at the end of the step.
    host::UIScript().PushAnswer("是");
    const int32_t code = Run({[&](Tfrm_NsrBatchReg& dlg) {
        int clicks = 0;
        auto handler = dlg.ckSelAll->OnClick;
        // Counts the calls and passes them on to the real handler, so the box keeps working for
        // the rest of the step.
        dlg.ckSelAll->OnClick = [&](vcl::TObject* s) {
            ++clicks;
            handler(s);
        };
        dlg.vst->SelectAll(false);
        // Both parts are needed: the box is set, and the counter shows that its handler did not
        // run.
        boxAfterSelectAll = dlg.ckSelAll->Checked() && clicks == 0;
        // Unticking first gives the next line a real change to make; the selection must be empty
        // in between.
        dlg.ckSelAll->SetChecked(false);
        EXPECT_EQ(dlg.vst->SelectedCount(), 0u);
        dlg.ckSelAll->SetChecked(true);
        for (vt::PVirtualNode n = dlg.vst->GetFirst(); n; n = dlg.vst->GetNext(n))
            ticked += dlg.vst->IsChecked(n) ? 1 : 0;
        dlg.btnCloseClick(nullptr);
    }});
    EXPECT_TRUE(boxAfterSelectAll);
    EXPECT_EQ(ticked, 2);
    EXPECT_EQ(code, zov::NSR_REG_GO_ON) << "不登记 confirmed";
    // The tick remains in the tag although the user chose not to register.
    EXPECT_EQ(Tag(0), "batchRegChange=1;");
}

// Tries both sides of the range: columns 6 and 13 lie just outside, 9 inside. Inside it a click
// without a selected row only brings a message, and with one it opens the single-field edit.
TEST_F(NsrRegDialog, HeaderClicksEditColumnsSevenToTwelveOnly) {
    std::string before, noSelection, sfgy;
    int32_t code = -1;
    host::UIScript().PushAnswer("是"); // 取消导入
    WithDialogs([&] { code = zov::ShowNsrBatchReg(nullptr, Offered.get(), Saved.get()); },
                {[&](vcl::TCustomForm& f) {
                     Tfrm_NsrBatchReg& dlg = Reg(f);
                     for (vt::TColumnIndex c : {1, 3, 6, 13})
                         dlg.vstHeaderClick(dlg.vst->Header(), Hit(c));
                     // The whole transcript is kept, so a message of any kind from the four clicks
                     // would show.
                     before = host::UIScript().TranscriptText();
                     dlg.vstHeaderClick(dlg.vst->Header(), Hit(9));
                     noSelection = host::UIScript().TranscriptText();
                     host::GridSelect(*dlg.vst, "#1");
                     // This call returns only when the edit dialog is closed. The second step
                     // therefore runs inside the first, and the third is back on the registration
                     // dialog.
                     dlg.vstHeaderClick(dlg.vst->Header(), Hit(9));
                 },
                 [&](vcl::TCustomForm& f) {
                     auto& edit = dynamic_cast<zov::Tfrm_NsrBatchEdit&>(f);
                     auto* combo = dynamic_cast<tavrix::TTavrixComboBox*>(edit.EditControl);
                     ASSERT_NE(combo, nullptr);
                     EXPECT_EQ(combo->Text(), "是");
                     // Index 1 is 否, the second of the two entries, and differs from the 是 shown
                     // at the start, so the write can be seen.
                     combo->SetItemIndex(1);
                     edit.btnModifyClick(nullptr);
                 },
                 [&](vcl::TCustomForm& f) {
                     // Row 0 was not selected and keeps 是, which proves that the edit reaches
                     // selected rows only.
                     sfgy = Field(0, "SFGY") + "|" + Field(1, "SFGY");
                     Reg(f).btnCancelImportClick(nullptr);
                 }});
    EXPECT_EQ(before, "") << "nothing opens for columns outside 7 to 12";
    EXPECT_NE(noSelection.find("请选择需要修改的纳税人。"), std::string::npos) << noSelection;
    EXPECT_EQ(sfgy, "是|否") << "only the ticked row takes the value";
    EXPECT_EQ(code, zov::NSR_REG_CANCELLED);
}

// The cell editor of a row, started as focusing the cell starts it.
zov::TNsrBatchRegEditor* EditCell(Tfrm_NsrBatchReg& dlg, int row, vt::TColumnIndex column) {
    vt::PVirtualNode node = dlg.vst->GetFirst();
    // Rows count from 0: row 1 takes one step from the first node.
    for (int i = 0; i < row; ++i)
        node = dlg.vst->GetNext(node);
    dlg.vst->SetSelected(node, true);
    dlg.vst->SetFocusedNode(node);
    // Ends an edit that may already be running, so that the next one starts in the wanted column.
    dlg.vst->EndEditNode();
    EXPECT_TRUE(dlg.vst->EditNode(node, column));
    // Null if the grid's edit link is of another type; callers check for it before using the
    // control.
    return dynamic_cast<zov::TNsrBatchRegEditor*>(dlg.vst->EditLink());
}

// The picker cannot show an empty date and shows today instead. Merely opening and leaving the
// cell must not store that, or each visited row would get today as its birth date.
TEST_F(NsrRegDialog, AnEmptyBirthDateIsWrittenOnlyWhenTheUserChangesIt) {
    std::string afterFocus, afterChange;
    host::UIScript().PushAnswer("是");
    Run({[&](Tfrm_NsrBatchReg& dlg) {
        zov::TNsrBatchRegEditor* editor = EditCell(dlg, 1, 7);
        ASSERT_NE(editor, nullptr);
        auto* picker = dynamic_cast<zov::TTavrixDTPickerEx*>(editor->Control);
        ASSERT_NE(picker, nullptr) << "a date field gets the date picker";
        EXPECT_EQ(picker->DateTime(), rtl::Date()) << "an empty date shows today";
        dlg.vst->EndEditNode();
        afterFocus = Field(1, "CSNY");
        // The first edit has ended, so the editor is fetched anew and the old pointer is not used
        // again.
        editor = EditCell(dlg, 1, 7);
        dynamic_cast<zov::TTavrixDTPickerEx*>(editor->Control)->SetDateTime(rtl::EncodeDate(1990, 3, 7));
        dlg.vst->EndEditNode();
        afterChange = Field(1, "CSNY");
        dlg.btnCloseClick(nullptr);
    }});
    EXPECT_EQ(afterFocus, "");
    EXPECT_EQ(afterChange, "1990-03-07");
}

// A required field cleared in the editor is refused when the edit ends: one message appears, the
// editor stays open and the taxpayer keeps 是.
TEST_F(NsrRegDialog, AValueTheEditorCannotStoreIsShownAndTheCellKeepsItsValue) {
    std::string sfgy;
    bool stillEditing = false;
    host::UIScript().PushAnswer("是");
    Run({[&](Tfrm_NsrBatchReg& dlg) {
        zov::TNsrBatchRegEditor* editor = EditCell(dlg, 0, 9);
        ASSERT_NE(editor, nullptr);
        auto* combo = dynamic_cast<tavrix::TTavrixComboBox*>(editor->Control);
        ASSERT_NE(combo, nullptr);
        // Index -1 selects no entry, which leaves the combo box empty.
        combo->SetItemIndex(-1);
        dlg.vst->EndEditNode();
        stillEditing = dlg.vst->IsEditing();
        sfgy = Field(0, "SFGY");
        // The refused edit is still active and would be refused again, so it is dropped before the
        // dialog is closed.
        dlg.vst->CancelEditNode();
        dlg.btnCloseClick(nullptr);
    }});
    EXPECT_TRUE(stillEditing);
    EXPECT_EQ(sfgy, "是");
    std::vector<host::TUILine> info = Lines("Info");
    ASSERT_EQ(info.size(), 1u) << host::UIScript().TranscriptText();
    EXPECT_NE(info[0].Text.find("不能为空"), std::string::npos) << info[0].Text;
}

// Column 1 takes letters but no hyphen, column 10 a hyphen but no letters, and both are full at
// 20. In column 12 a text of 79 letters takes one more, but 40 letters with 20 Chinese characters,
// only 60 characters, takes none: counted as two each they fill 80.
TEST_F(NsrRegDialog, TheEditorsKeyFilterFollowsTheField) {
    struct TCase {
        vt::TColumnIndex Column;
        // What the editor already holds when the key arrives; the limits depend on it.
        std::string Text;
        // Backspace must pass even when the field is full, or the user could not shorten the text.
        char Key;
        bool Accepted;
    } cases[] = {
        {1, "", 'A', true},
        {1, "", '-', false},
        {1, std::string(20, '1'), '1', false},
        {1, std::string(20, '1'), '\b', true},
        {10, "", '-', true},
        {10, "", 'a', false},
        {10, std::string(20, '1'), '1', false},
        {12, std::string(79, 'a'), 'b', true},
        {12, std::string(40, 'a') + std::string("一二三四五六七八九十一二三四五六七八九十"), 'b', false},
    };
    host::UIScript().PushAnswer("是");
    Run({[&](Tfrm_NsrBatchReg& dlg) {
        for (const TCase& c : cases) {
            zov::TNsrBatchRegEditor* editor = EditCell(dlg, 0, c.Column);
            ASSERT_NE(editor, nullptr);
            // Set directly, not typed, so the filter under test sees only the one key that
            // follows.
            editor->Control->SetText(c.Text);
            // EditKeyPress takes the key by reference and sets it to 0 to refuse it, so it needs a
            // copy that it may change.
            char key = c.Key;
            editor->EditKeyPress(editor->Control, key);
            EXPECT_EQ(key != 0, c.Accepted) << "column " << c.Column << " key " << c.Key << " after " << c.Text;
            // Throws the text away, so that no case is checked or stored as a cell value or
            // carried into the next one.
            dlg.vst->CancelEditNode();
        }
        dlg.btnCloseClick(nullptr);
    }});
}

} // namespace
} // namespace uitest
