// The batch modification screen behind both buttons of its guide, on the sample installation: the query, the
// paste, the reverse query, the selection and the header click that changes and saves a field.

#include "platform/win/Clipboard.h"
#include "taxpayer_tools/f_Xxplxg.h"
#include "tests/support/CaseNames.h"
#include "tests/taxpayer_tools/PLXGTesting.h"
#include "ui/f_NsrBatchEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace plxgtest;
using Screen = zov::TfrmPLXGMain;

// Adds to the tool's fixture the steps a user takes in the grid: reading rows, ticking them,
// clicking a header and pasting. The tests name rows by their position and columns by their index
// in the header.
class PLXGMain : public PLXGTool {
protected:
    // The ID numbers the grid shows, top to bottom.
    static std::vector<std::string> Rows(Screen& s) { return Numbers(*s.NsrList); }
    // Walks down from the first node, so index 0 is the top row. Answers null when the tree has
    // fewer rows than asked for.
    static vt::PVirtualNode Row(Screen& s, uint32_t index) {
        vt::PVirtualNode n = s.vst->GetFirst();
        for (uint32_t i = 0; n && i < index; ++i)
            n = s.vst->GetNext(n);
        return n;
    }
    // Only the check state is set; the screen itself makes the selection follow, which the batch
    // change and the delete button depend on.
    static void Tick(Screen& s, std::initializer_list<uint32_t> rows) {
        for (uint32_t r : rows)
            s.vst->SetCheckState(Row(s, r), vt::csCheckedNormal);
    }
    // Calls the screen's handler directly with nothing but the column filled in, so the tests need
    // no mouse position inside the header.
    static void HeaderClick(Screen& s, vt::TColumnIndex column) {
        vt::TVTHeaderHitInfo hit;
        hit.Column = column;
        s.vstHeaderClick(s.vst->Header(), hit);
    }
    // The text must be on the clipboard before the click, because btnCopy is the button that takes
    // the clipboard into the list.
    static void Paste(Screen& s, const std::string& text) {
        win::SetClipboardText(text);
        s.btnCopy->Click();
    }
    // Counts exact matches only; the comparison adds 1 or 0 for each line.
    int32_t CountShown(const std::string& kind, const std::string& text) {
        int32_t n = 0;
        for (const std::string& t : Shown(kind))
            n += t == text;
        return n;
    }
};

TEST_F(PLXGMain, BothButtonsOpenOneScreenOnTheirPages) {
    // False opens the paste page and true the query page, as the two buttons of the guide do.
    Screen* s = Open(false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Caption(), "信息批量修改");
    EXPECT_EQ(s->Parent(), Guide->pnlClient);
    EXPECT_FALSE(s->pnlQuery->Visible());
    // The paste page shows one empty row for its hint.
    EXPECT_EQ(s->vst->RootNodeCount(), 1u);
    // Header clicks in the later tests use these indexes: 5 is the work number and 7 the employee
    // flag.
    ASSERT_EQ(s->vst->Header()->Columns()->Count(), 12);
    EXPECT_EQ(s->vst->Header()->Columns()->Items(5)->Text(), "工号");
    EXPECT_EQ(s->cmbGjdq->Items()[0], "－请选择－");
    s->btnBack->Click();
    EXPECT_EQ(Guide->FrontPanel(), Guide->pnlGuide);
    EXPECT_EQ(Open(true), s);
    EXPECT_TRUE(s->pnlQuery->Visible());
    // The box changes its background with the query panel: 16315115 is 0xF8F2EB while the panel is
    // open, and 16181204 is 0xF6E7D4 once it is closed.
    EXPECT_EQ(s->ckbOppositeQuery->Color(), 16315115);
    s->btnQuery->Click();
    EXPECT_FALSE(s->pnlQuery->Visible());
    EXPECT_EQ(s->ckbOppositeQuery->Color(), 16181204);
}

TEST_F(PLXGMain, GoingBackClearsTheListAndTheConditions) {
    Screen* s = Open(true);
    // A box and an edit field are both set, so that going back has something to reset in each kind
    // of control.
    s->ckNullGh->SetChecked(true);
    s->edtGhQ->SetText("0001");
    s->btnDoQuery->Click();
    EXPECT_EQ(Rows(*s), std::vector<std::string>{IDHu});
    s->btnBack->Click();
    EXPECT_EQ(s->NsrList->GetCount(), 0);
    EXPECT_FALSE(s->ckNullGh->Checked());
    EXPECT_EQ(s->edtGhQ->Text(), "");
    EXPECT_EQ(s->lblCaption->Caption(), "共查询出0个纳税人");
}

TEST_F(PLXGMain, AMaximisedPageGetsItsSizeBackWhenTheScreenGoesBackOrCloses) {
    Screen* s = Open(true);
    s->spToolPageMax->Click();
    s->btnBack->Click();
    EXPECT_EQ(s->PageState, zov::Tfrm_CustomEx::psNormal);
    Open(true);
    // The second round leaves through the page's close button instead of Back; either way the
    // frame must be told to restore the size.
    s->spToolPageMax->Click();
    s->spToolPageClose->Click();
    std::vector<std::string> sizes;
    // The frame keeps other messages too, so only the page size ones are picked. Building the text
    // from c_str() ends it at the first NUL, leaving out a terminator sent along with the data.
    for (const host::TFrameCopyData& c : Frame->CopyData())
        if (c.Code == zov::COPYDATA_TOOL_PAGESIZE)
            sizes.push_back(c.Data.c_str());
    EXPECT_EQ(sizes, (std::vector<std::string>{"max", "reset", "max", "reset"}));
}

// Pairs what the user chose with the values the host's condition must hold afterwards. From and To
// are the expected ends of the work number range.
struct TConditionCase {
    std::string Name;
    zov::TPLXGQuery Query;
    int32_t NSRZT, SFGY;
    std::string GJ, GH, From, To;
};
// Googletest finds this by overload and prints the case's name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const TConditionCase& c, std::ostream* os) {
    *os << c.Name;
}

class PLXGCondition : public PLXGTool, public ::testing::WithParamInterface<TConditionCase> {};

TEST_P(PLXGCondition, TheControlsBecomeTheHostsCondition) {
    const TConditionCase& c = GetParam();
    rtl::IPtr<host::IQueryCondition> condition;
    Taxpayers()->NewQueryCondition(condition);
    zov::FillQueryCondition(c.Query, *condition);
    EXPECT_EQ(condition->GetExtraFlag(), 1);
    EXPECT_EQ(condition->GetNSRZT(), c.NSRZT);
    EXPECT_EQ(condition->GetSFGY(), c.SFGY);
    EXPECT_EQ(condition->GetGJ(), c.GJ);
    EXPECT_EQ(condition->GetGH(), c.GH);
    EXPECT_EQ(condition->GetGHFrom(), c.From);
    EXPECT_EQ(condition->GetGHTo(), c.To);
}

// Builds a query from positional arguments, so that a case fits on one line: status, employee
// flag, nationality, empty work number, then the range.
zov::TPLXGQuery Q(std::string nsrzt, std::string sfgy, std::string gj, bool nullGh, std::string from, std::string to) {
    zov::TPLXGQuery q;
    q.Nsrzt = std::move(nsrzt);
    q.Sfgy = std::move(sfgy);
    q.Gjdq = std::move(gj);
    q.NullGh = nullGh;
    q.GhFrom = std::move(from);
    q.GhTo = std::move(to);
    return q;
}

// A blank choice becomes -1 for the two flags and an empty text for the nationality. Chosen names
// become codes: 非正常 gives 1, 否 gives 0 and 中国 gives 156, its ISO number. The empty work number box
// is passed as the word NULL, and the range loses its outer blanks, so " 0003 " becomes "0003".
INSTANTIATE_TEST_SUITE_P(
    Cases, PLXGCondition,
    ::testing::Values(
        TConditionCase{"NothingChosenIsAny", Q("", "", "", false, "", ""), -1, -1, "", "", "", ""},
        TConditionCase{"NamesBecomeCodes", Q("非正常", "否", "中国", false, "", ""), 1, 0, "156", "", "", ""},
        TConditionCase{"EmployeesInNormalStatus", Q("正常", "是", "", false, "", ""), 0, 1, "", "", "", ""},
        TConditionCase{"EmptyWorkNumberAndTrimmedRange", Q("", "", "", true, " 0003 ", "0010 "), -1, -1, "", "NULL",
                       "0003", "0010"}),
    zovtest::CaseName());

TEST_F(PLXGMain, TheIncomeBoxesGiveTheirPeriodsAndKindsInTheQuerysOrder) {
    struct TCase {
        bool PrevZeroTax, PrevNoIncome, CurZeroTax, CurNoIncome;
        std::vector<zov::TIncomeCondition> Expected;
    };
    // With 201806 as the current period the previous one is 201805. The previous period comes
    // first, and within a period the zero tax box (kind 3) comes before the no income box (kind
    // 1). Boxes that are not ticked leave no entry, so none ticked gives an empty list.
    const std::vector<TCase> cases{
        {false, false, false, false, {}},
        {true, true, true, true, {{"201805", 3}, {"201805", 1}, {"201806", 3}, {"201806", 1}}},
        {false, true, true, false, {{"201805", 1}, {"201806", 3}}},
        {false, false, false, true, {{"201806", 1}}},
    };
    for (const TCase& c : cases) {
        zov::TPLXGQuery q;
        q.PrevZeroTax = c.PrevZeroTax;
        q.PrevNoIncome = c.PrevNoIncome;
        q.CurZeroTax = c.CurZeroTax;
        q.CurNoIncome = c.CurNoIncome;
        EXPECT_EQ(zov::IncomeConditions(q, "201806", *zov::RequireBaseFuncs()), c.Expected)
            << c.PrevZeroTax << c.PrevNoIncome << c.CurZeroTax << c.CurNoIncome;
    }
}

// Column counts from 1 across the tab-separated cells; -1 means that no column was recognised.
struct TPasteCase {
    std::string Name;
    std::vector<std::string> Lines;
    int32_t Column;
};
void PrintTo(const TPasteCase& c, std::ostream* os) {
    *os << c.Name;
}

class PLXGIdColumn : public PLXGTool, public ::testing::WithParamInterface<TPasteCase> {};

TEST_P(PLXGIdColumn, IsFoundByNumberFirstThenByHeader) {
    EXPECT_EQ(zov::FindIdColumn(GetParam().Lines), GetParam().Column);
}

// Ten lines whose number is too short to count, used to push a valid one down to the eleventh
// line.
const std::vector<std::string> TenBadLines(10, "1\t张三\t123");

// Works on its own copy, so the shared list of bad lines stays at ten.
std::vector<std::string> With(std::vector<std::string> lines, const std::string& line) {
    lines.push_back(line);
    return lines;
}

// A number is recognised by its shape, not by its check digit, and the leftmost one decides. A
// header is matched without its outer blanks and counts only if no number is found: in the fourth
// case the header names column 1, but the number in column 2 wins. In the fifth the valid number
// stands on line eleven, beyond the ten examined, so the answer is -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PLXGIdColumn,
    ::testing::Values(TPasteCase{"TheFirstValidNumberFromTheLeft", {"1\t王伟\t" + IDWang + "\t" + IDLi}, 3},
                      TPasteCase{"AWrongCheckDigitStillCounts", {"王伟\t110105196809188070"}, 2},
                      TPasteCase{"AHeaderNamesTheColumn", With({"序号\t姓名\t 证照号码 "}, "1\t张三\t123"), 3},
                      TPasteCase{"ANumberWinsOverAHeader", {"证照号码\t号码", "x\t" + IDWang}, 2},
                      TPasteCase{"OnlyTheFirstTenLinesAreLookedAt", With(TenBadLines, "1\t王伟\t" + IDWang), -1},
                      TPasteCase{"NothingRecognisable", {"a\tb", "c"}, -1}),
    zovtest::CaseName());

TEST_F(PLXGMain, PastedNumbersAreEscapedBeforeTheyBecomeLookupPairs) {
    // The second column is taken: the trailing blank after the first number is cut and the empty
    // cell gives no line. In the third cell the semicolon becomes &lim% and the equals sign &eq%,
    // so the text stays one ZZHM value instead of adding a second ZZLX pair.
    EXPECT_EQ(zov::IdLookupLines({"x\t" + IDWang + " ", "y\t", "z\t1;ZZLX=999"}, 2),
              "ZZLX=201;ZZHM=" + IDWang + ";\r\nZZLX=201;ZZHM=1&lim%ZZLX&eq%999;\r\n");
}

TEST_F(PLXGMain, APastedSheetListsItsRegisteredTaxpayersInItsOrder) {
    Screen* s = Open(false);
    Paste(*s, "序号\t姓名\t证照号码\r\n1\t李芳\t" + IDLi + "\r\n2\t新人\t110101199003071233\r\n3\t王伟\t" + IDWang +
                  "\r\n");
    // The second person's number is not registered and drops out without a message. The other two
    // keep the order of the sheet, not that of the host.
    EXPECT_EQ(Rows(*s), (std::vector<std::string>{IDLi, IDWang}));
    EXPECT_EQ(s->vst->RootNodeCount(), 2u);
    EXPECT_EQ(s->lblCaption->Caption(), "共查询出2个纳税人");
    EXPECT_TRUE(Shown("Info").empty());
    // Text without a recognisable number, and an empty clipboard, leave the list as it is.
    Paste(*s, "a\tb\r\n");
    Paste(*s, "");
    EXPECT_EQ(Shown("Info"), (std::vector<std::string>(2, "您复制的内容中找不到有效的证照号码！")));
    EXPECT_EQ(Rows(*s), (std::vector<std::string>{IDLi, IDWang}));
}

TEST_F(PLXGMain, TheReverseQueryTwiceGivesBackTheListAndIsNotRunFromCode) {
    Screen* s = Open(false);
    // Two bare numbers without a header are enough: the column is found by the number, here column
    // 1.
    Paste(*s, IDWang + "\r\n" + IDLi);
    s->ckbOppositeQuery->SetChecked(true);
    rtl::IPtr<host::INsrItems> all;
    Taxpayers()->GetAllNsrs(all);
    // The reverse list is everyone registered except the two listed before.
    EXPECT_EQ(s->NsrList->GetCount(), all->GetCount() - 2);
    EXPECT_EQ(Rows(*s).front(), IDZhang);
    // A click on the label beside the box acts like a click on the box, so this is the second
    // reversal and brings back the pasted list in its order.
    s->lblTipClick(s->lblTip);
    EXPECT_FALSE(s->ckbOppositeQuery->Checked());
    EXPECT_EQ(Rows(*s), (std::vector<std::string>{IDWang, IDLi}));
    EXPECT_EQ(CountShown("WaitHint", "正在查询纳税人信息..."), 2);
    // A query unchecks the box without running the reverse query.
    s->ckbOppositeQuery->SetChecked(true);
    s->btnDoQuery->Click();
    EXPECT_FALSE(s->ckbOppositeQuery->Checked());
    // The third hint comes from ticking the box again. The query and the unchecking it causes add
    // none.
    EXPECT_EQ(CountShown("WaitHint", "正在查询纳税人信息..."), 3);
}

TEST_F(PLXGMain, SelectionFollowsTicksAndSelectAllAndDeleteWorkOnTheList) {
    Screen* s = Open(true);
    s->ckNullGh->SetChecked(false);
    s->edtGhQ->SetText("0001");
    s->edtGhZ->SetText("0003");
    s->btnDoQuery->Click();
    ASSERT_EQ(Rows(*s), (std::vector<std::string>{IDWang, IDLi, IDZhang}));
    EXPECT_FALSE(s->btnDel->Enabled());
    // Ticking one row of three selects it and enables deleting, but must not set the select-all
    // box.
    Tick(*s, {1});
    EXPECT_TRUE(s->vst->Selected(Row(*s, 1)));
    EXPECT_TRUE(s->btnDel->Enabled());
    EXPECT_FALSE(s->ckSelAll->Checked());
    // Setting the box from code runs its handler, which both ticks and selects the rows; clearing
    // it undoes both.
    s->ckSelAll->SetChecked(true);
    EXPECT_EQ(s->vst->SelectedCount(), 3u);
    EXPECT_TRUE(s->vst->IsChecked(Row(*s, 2)));
    s->ckSelAll->SetChecked(false);
    EXPECT_EQ(s->vst->SelectedCount(), 0u);
    EXPECT_FALSE(s->vst->IsChecked(Row(*s, 0)));
    Tick(*s, {0, 2});
    s->btnDel->Click();
    EXPECT_EQ(Rows(*s), std::vector<std::string>{IDLi});
    // Deleting takes rows off the screen's list only; the taxpayer is still registered with the
    // host.
    EXPECT_TRUE(Registered(IDWang));
}

TEST_F(PLXGMain, HeaderClicksWithoutSelectionOrOnFixedColumnsChangeNothing) {
    Screen* s = Open(true);
    s->btnDoQuery->Click();
    // These columns cannot be changed, so clicking them must stay silent even though no row is
    // ticked; column 7 can be, and asks for a selection.
    for (vt::TColumnIndex fixed : {1, 3, 6})
        HeaderClick(*s, fixed);
    EXPECT_TRUE(host::UIScript().Transcript().size() <= 2) << "only the query's progress";
    HeaderClick(*s, 7);
    EXPECT_EQ(Shown("Info"), std::vector<std::string>{"请选择需要修改的纳税人。"});
    EXPECT_EQ(Registered(IDWang)->GetSFGY(), 1);
}

TEST_F(PLXGMain, ABatchEditOfTheEmployeeFlagIsSavedForTheTickedRows) {
    Screen* s = Open(true);
    s->edtGhQ->SetText("0001");
    s->edtGhZ->SetText("0003");
    s->btnDoQuery->Click();
    Tick(*s, {0, 2});
    // The header click opens a dialog, so it runs inside the helper while the second argument
    // operates the dialog. Rows 0 and 2 are 王伟 and 张三's places in the range, and 李芳 between them
    // must keep her flag.
    WithDialogs([&] { HeaderClick(*s, 7); }, {[](vcl::TCustomForm& f) {
                    auto& dlg = dynamic_cast<zov::Tfrm_NsrBatchEdit&>(f);
                    // The edit control depends on the column. The cast to a reference throws if it
                    // is not a combo box, so a wrong editor fails the test. Item 1 is the choice
                    // saved as 0.
                    dynamic_cast<vcl::TCustomComboBox&>(*dlg.EditControl).SetItemIndex(1);
                    dlg.btnModifyClick(nullptr);
                }});
    EXPECT_EQ(Registered(IDWang)->GetSFGY(), 0);
    EXPECT_EQ(Registered(IDLi)->GetSFGY(), 1);
    EXPECT_EQ(Registered(IDZhang)->GetSFGY(), 0);
    // The screen shows the list as it was loaded; the host has the change.
    EXPECT_EQ(s->NsrList->GetCount(), 3);
}

TEST_F(PLXGMain, ACancelledChangeLeavesTheListedTaxpayersUntouched) {
    Screen* s = Open(true);
    s->edtGhQ->SetText("0001");
    s->edtGhZ->SetText("0001");
    s->btnDoQuery->Click();
    Tick(*s, {0});
    // The work number has a dialog of its own. Clearing is chosen before cancelling, so that a
    // change made too early would show in the list or at the host.
    WithDialogs([&] { HeaderClick(*s, 5); }, {[](vcl::TCustomForm& f) {
                    auto& dlg = dynamic_cast<zov::TfrmXxplxgGh&>(f);
                    dlg.rbClearGh->SetChecked(true);
                    dlg.btnCancleClick(nullptr);
                }});
    EXPECT_EQ(s->NsrList->GetNsr(0)->GetGH(), "0001");
    EXPECT_EQ(Registered(IDWang)->GetGH(), "0001");
}

// A plain 24-bit picture of one colour, as the host keeps its pictures.
void WriteBmp(const std::filesystem::path& file, int32_t width, int32_t height, uint32_t color) {
    // The file keeps blue, green and red in that order; a colour value holds red in its lowest byte.
    const uint32_t bgr = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    // Rows in a bitmap file are padded to a multiple of four bytes: 10 pixels take 30 bytes and
    // are stored as 32, while 20 pixels take 60 and need no padding.
    const int32_t stride = (width * 3 + 3) / 4 * 4;
    // The 54 bytes are the file header of 14 and the info header of 40. A picture of 10 by 10 thus
    // has 54 + 320 = 374 bytes.
    const uint32_t size = 54 + static_cast<uint32_t>(stride * height);
    // Starting from zeros leaves the fields not written below at 0, among them the compression,
    // where 0 means plain pixels.
    std::string data(size, '\0');
    // Writes the lowest byte first, as the format requires, whatever the byte order of the
    // machine.
    auto put = [&data](std::size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    data[0] = 'B';
    data[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    // A positive height means that rows are stored from the bottom up, which makes no difference
    // in a picture of one colour.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            put(54 + static_cast<std::size_t>(y * stride + x * 3), bgr, 3);
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement, before a screen can load it.
    std::ofstream(file, std::ios::binary) << data;
}

TEST_F(PLXGMain, EditableHeadersCarryTheirMarkAndTheEmptyPastePageItsHint) {
    const std::filesystem::path bitmaps = FDir / "bitmaps";
    std::filesystem::create_directories(bitmaps);
    constexpr uint32_t MarkColor = 0x0000FF, HintColor = 0xFF0000;
    // The pictures are written before the screen is opened, so that they are there when it looks
    // for them.
    WriteBmp(bitmaps / "plxxxg_un.bmp", 10, 10, MarkColor);
    WriteBmp(bitmaps / "tipPaste.bmp", 20, 10, HintColor);
    Screen* s = Open(false);
    // The picture is of the whole form, so positions inside the grid are shifted by where the grid
    // lies on it.
    const vcl::TPoint at = s->vst->ClientToParent(vcl::TPoint{0, 0}, s);
    // Paints afresh on each call, so a check after the paste sees the new state.
    auto pixel = [&](int32_t x, int32_t y) {
        auto picture = s->PaintToBitmap();
        return static_cast<uint32_t>(picture->Canvas().Pixel(at.X + x, at.Y + y));
    };
    // Columns 0 to 4 are 370 pixels wide: the work number's cell ends at 450, the nationality's at 560.
    EXPECT_EQ(pixel(450 - 37 + 2, 9 + 2), MarkColor);
    // The nationality column is fixed and carries no mark: the same spot shows the plain header,
    // 0xF2F2F2, a light grey.
    EXPECT_EQ(pixel(560 - 37 + 2, 9 + 2), 15921906u);
    EXPECT_EQ(pixel(80 + 5, 25 + 5), HintColor);
    Paste(*s, IDWang);
    // The list now has a real row, so the hint must no longer be drawn over the grid.
    EXPECT_NE(pixel(80 + 5, 25 + 5), HintColor);
}

// 王伟 has a taxed wage in the previous period and an untaxed one in this; 朱华 (no employee) untaxed wages in
// both; 李芳 a taxed wage in this period.
TEST_F(PLXGMain, AnIncomeConditionThatFindsNobodyEmptiesTheWholeScreen) {
    Screen* s = Open(true);
    // The first query fills the list and the tick enables deleting, so the empty result below has
    // a list, a count and a button state to reset.
    s->btnDoQuery->Click();
    Tick(*s, {0});
    ASSERT_TRUE(s->btnDel->Enabled());
    // The sample has no income of the previous period at all.
    s->ckSk0->SetChecked(true);
    s->btnDoQuery->Click();
    EXPECT_TRUE(Rows(*s).empty());
    // The query page goes down to no rows at all, unlike the empty paste page, which keeps one for
    // its hint.
    EXPECT_EQ(s->vst->RootNodeCount(), 0u);
    EXPECT_EQ(s->lblCaption->Caption(), "共查询出0个纳税人");
    EXPECT_FALSE(s->btnDel->Enabled());
}

class PLXGIncome : public PLXGMain {
protected:
    std::string ExtraSetup() override {
        // Makes one row in the column order of the statement below. Only period, person and tax
        // differ, and a tax of 0 is what the zero tax boxes look for.
        auto item = [](const char* period, const std::string& id, const char* name, int tax) {
            return "('0101', '" + std::string(period) + "', '201', '" + id + "', 1, '" + name + "', " +
                   std::to_string(tax) + ", 50000000, '{}')";
        };
        return "INSERT INTO TaxItems (ItemCode, Period, ZZLX, ZZHM, AgentId, XM, YNSE, SRE, Fields) VALUES " +
               item("201805", IDWang, "王伟", 300000) + ", " + item("201806", IDWang, "王伟", 0) + ", " +
               item("201805", IDZhu, "朱华", 0) + ", " + item("201806", IDZhu, "朱华", 0) + ", " +
               item("201806", IDLi, "李芳", 450000) + ";\n";
    }
};

TEST_F(PLXGIncome, IncomeConditionsIntersectAndThenTheFieldsFilter) {
    Screen* s = Open(true);
    // This box means zero tax in the current period, which holds for 王伟 and 朱华. Adding the
    // previous period drops 王伟, who paid tax then, and asking for employees drops 朱华 as well.
    s->ckBySk0->SetChecked(true);
    s->btnDoQuery->Click();
    EXPECT_EQ(Rows(*s), (std::vector<std::string>{IDWang, IDZhu}));
    s->ckSk0->SetChecked(true);
    s->btnDoQuery->Click();
    EXPECT_EQ(Rows(*s), std::vector<std::string>{IDZhu});
    s->cmbSfgy->SetItemIndex(s->cmbSfgy->Items().IndexOf("是"));
    s->btnDoQuery->Click();
    EXPECT_TRUE(Rows(*s).empty());
    // Three queries ran, and the last one ended its progress display too although it found nobody.
    EXPECT_EQ(Shown("ProgressEnd").size(), 3u);
}

} // namespace
