// The reverse calculator's window driven by its handlers and its cell editor, with the stand-in host behind it
// (pay period 201812: standard 5000 a month, 3 % up to 3000 taxable, 10 % less 210 up to 12000).

#include "tax_tools/f_BhsfsqMgr.h"
#include "tax_tools/f_FSQEditor.h"

#include "tests/tax_tools/TaxToolsTesting.h"

#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Messages.h"

#include <gmock/gmock.h>

#include <memory>

namespace zov {
namespace {

using ::testing::HasSubstr;

// Wage columns of the grid.
enum : vt::TColumnIndex {
    // Indexes in the 19-column wages layout. AddRow also types through cZZHM and cXM while the
    // 12-column labour layout is shown, so these two have to hold in both.
    cZZHM = 2,
    cXM = 3,
    cBHS = 5,
    cSF = 6,
    cYNSE = 7,
    cQTNJ = 8,
    cYLBX = 9,
    cZFGJJ = 12,
    cSRE = 16,
    cYNSSDE = 17,
    cSL = 18
};

// Tests call handlers and set controls directly. An answer has to be pushed to host::UIScript()
// before the call that asks for it, and what the user was shown is read back through Transcript().
class TfrmBhsfsqMgrTest : public zovtest::TaxToolsHost {
protected:
    void SetUp() override {
        TaxToolsHost::SetUp();
        // The base class has to set up the host before the form is created, and Tree is taken from
        // the finished form. Clearing the script last keeps lines recorded while opening out of a
        // test's transcript.
        Form.reset(CreateToolForm<TfrmBhsfsqMgr>(nullptr));
        Form->Show();
        Tree = Form->vstInfoList;
        host::UIScript().Clear();
    }
    void TearDown() override {
        // The form goes first, while the host behind it still stands. Messages left in the queue
        // are handled before the base class tears the host down. Tree must not be used from here
        // on.
        Form.reset();
        vcl::Application().ProcessMessages();
        TaxToolsHost::TearDown();
    }

    vt::PVirtualNode Row(uint32_t index) {
        vt::PVirtualNode n = Tree->GetFirst();
        for (uint32_t i = 0; n && i < index; ++i)
            n = Tree->GetNext(n);
        return n;
    }
    // Opens the cell in the editor as a click on it does.
    TFSQEditor* Open(uint32_t row, vt::TColumnIndex column) {
        vt::PVirtualNode n = Row(row);
        Tree->ClearSelection();
        Tree->SetSelected(n, true);
        Tree->SetFocusedNode(n);
        Tree->SetFocusedColumn(column);
        // EditNode refuses a read-only column, and the null returned here is how tests tell that a
        // cell cannot be edited. The cast below gives null as well if the edit link is of another
        // class.
        if (!Tree->EditNode(n, column))
            return nullptr;
        return dynamic_cast<TFSQEditor*>(Tree->EditLink());
    }
    void Press(TFSQEditor* editor, uint16_t key) {
        uint16_t k = key;
        editor->EditKeyDown(editor->Edit(), k, {});
        vcl::Application().ProcessMessages();
    }
    // Types the text into the cell and presses Enter.
    void Type(uint32_t row, vt::TColumnIndex column, const std::string& text) {
        TFSQEditor* editor = Open(row, column);
        // A failed ASSERT leaves only this helper, not the calling test, so the message names the
        // row and column to tell which edit did not open.
        ASSERT_NE(editor, nullptr) << "row " << row << " column " << column;
        editor->Edit()->SetText(text);
        Press(editor, vcl::VK_RETURN);
        // Enter may already have opened the editor of the next column, as from cXM to cBHS.
        // Closing it leaves the grid without an edit before the next Open.
        Tree->CancelEditNode();
        vcl::Application().ProcessMessages();
    }
    std::string Cell(uint32_t row, vt::TColumnIndex column) { return Tree->Text(Row(row), column); }
    void AddRow(const std::string& name = "王伟", const std::string& id = "11010519680918807X") {
        Form->btnAddClick(nullptr);
        // A new row goes to the end of the list, so its index is the count less one. Name and
        // number are then typed through the cell editor, which leaves the new row selected.
        const uint32_t row = Tree->RootNodeCount() - 1;
        Type(row, cXM, name);
        Type(row, cZZHM, id);
    }
    std::string Transcript() { return host::UIScript().TranscriptText(); }

    std::unique_ptr<TfrmBhsfsqMgr> Form;
    vt::TVirtualStringTree* Tree = nullptr;
};

TEST_F(TfrmBhsfsqMgrTest, OpensOnWagesFromTheIncomeAfterTax) {
    EXPECT_EQ(Form->Caption(), "不含税反算器");
    EXPECT_TRUE(Form->rbSdxmZCGZ->Checked());
    EXPECT_TRUE(Form->rbFsxmBhssr->Checked());
    EXPECT_EQ(Tree->Header()->Columns()->Count(), 19);
    EXPECT_FALSE(Tree->Header()->Columns()->Items(cSF)->Visible());
    EXPECT_EQ(Tree->RootNodeCount(), 0u);
    EXPECT_EQ(Transcript(), "");
}

// Each edit recalculates its row; the figures in the grid are the host's results.
TEST_F(TfrmBhsfsqMgrTest, EveryEditRecalculatesItsRowFromTheModesStartingFigure) {
    // The two net figures differ by the deductions: cBHS is gross less tax, cSF is that less
    // pension and housing fund. In the second case 12000 - 310 = 11690, and 11690 - 1800 = 9890.
    const struct {
        tavrix::TTavrixRadioButton* TfrmBhsfsqMgr::*Mode;
        vt::TColumnIndex Start;
        const char* Figure;
        const char *SRE, *YNSSDE, *SL, *YNSE, *BHS;
    } cases[] = {
        // 10000 - 5000 = 5000 taxable; 5000 x 10 % - 210 = 290; 10000 - 290 = 9710.
        {&TfrmBhsfsqMgr::rbFsxmBhssr, cBHS, "9710", "10000.00", "5000.00", "10%", "290.00", "9710.00"},
        // Pension 800, housing fund 1000: 12000 - 1800 - 5000 = 5200; 520 - 210 = 310; net 12000 - 1800 - 310.
        {&TfrmBhsfsqMgr::rbFsxmSfgz, cSF, "9890", "12000.00", "5200.00", "10%", "310.00", "11690.00"},
        // With the same deductions, the smallest taxable income whose tax rounds to 290.00: 4999.95 x 10 % - 210 =
        // 289.995; gross 4999.95 + 1800 + 5000 = 11799.95, after tax 11799.95 - 290 = 11509.95.
        {&TfrmBhsfsqMgr::rbFsxmYnse, cYNSE, "290", "11799.95", "4999.95", "10%", "290.00", "11509.95"},
    };
    // Rows pile up across the cases, so each case works on the last one. The mode is switched
    // before typing because the starting column has to be shown and editable to take its figure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Figure);
        (Form.get()->*c.Mode)->SetChecked(true);
        AddRow();
        const uint32_t row = Tree->RootNodeCount() - 1;
        Type(row, cYLBX, "800");
        Type(row, cZFGJJ, "1000");
        if (c.Start == cBHS) {
            // Without deductions: the first case is the plain wage.
            Type(row, cYLBX, "0");
            Type(row, cZFGJJ, "0");
        }
        Type(row, c.Start, c.Figure);
        EXPECT_EQ(Cell(row, cSRE), c.SRE);
        EXPECT_EQ(Cell(row, cYNSSDE), c.YNSSDE);
        EXPECT_EQ(Cell(row, cSL), c.SL);
        EXPECT_EQ(Cell(row, cYNSE), c.YNSE);
        // The text can be read even from a column the mode hides: in the third case cBHS is hidden
        // and still gives 11509.95.
        EXPECT_EQ(Cell(row, cBHS), c.BHS);
    }
}

// A mode switch recalculates every row from its figure of the new mode.
TEST_F(TfrmBhsfsqMgrTest, AModeSwitchRecalculatesEveryRow) {
    AddRow("张三", "11010519680918807X");
    AddRow("李四", "110108199802047103");
    Type(0, cBHS, "9710"); // gross 10000, tax 290
    Type(1, cBHS, "6940"); // 7000 - 5000 = 2000 x 3 % = 60; gross 7000
    // No cell is typed after this; each row starts from the tax its earlier calculation left. One
    // cent less in the second row, 1999.83 x 3 % = 59.9949, would round to 59.99, so 1999.84 is
    // the smallest fit.
    Form->rbFsxmYnse->SetChecked(true);
    // From the tax: 290 as above gives 9999.95; 60 at 3 % needs 1999.84 taxable (59.9952 rounds to 60.00).
    EXPECT_EQ(Cell(0, cSRE), "9999.95");
    EXPECT_EQ(Cell(1, cSRE), "6999.84");
    EXPECT_EQ(Cell(1, cBHS), "6939.84");
}

TEST_F(TfrmBhsfsqMgrTest, TheTaxIsAGreyResultUnlessItIsTheStartingFigure) {
    AddRow();
    EXPECT_EQ(Open(0, cYNSE), nullptr);
    EXPECT_EQ(Open(0, cSRE), nullptr);
    EXPECT_TRUE(IsReadOnlyColumn(*Form->Mgr(), cYNSE));
    Form->rbFsxmYnse->SetChecked(true);
    EXPECT_NE(Open(0, cYNSE), nullptr);
    EXPECT_FALSE(Tree->Header()->Columns()->Items(cBHS)->Visible());
    EXPECT_FALSE(Tree->Header()->Columns()->Items(cSF)->Visible());
}

// Enter goes on to the next shown, editable column up to the pension; it never lands in a hidden column.
TEST_F(TfrmBhsfsqMgrTest, EnterMovesOnToTheNextShownEditableColumn) {
    AddRow();
    // The gaps matter: cBHS goes to cQTNJ past the hidden cSF and the read-only cYNSE, and cXM
    // goes to cYNSE past the hidden cBHS and cSF. From cYLBX, and from cZFGJJ beyond it, Enter
    // just closes the editor.
    const struct {
        tavrix::TTavrixRadioButton* TfrmBhsfsqMgr::*Mode;
        vt::TColumnIndex From, To; // To NoColumn: the edit only ends
    } cases[] = {
        {&TfrmBhsfsqMgr::rbFsxmBhssr, cXM, cBHS},
        {&TfrmBhsfsqMgr::rbFsxmBhssr, cBHS, cQTNJ},
        {&TfrmBhsfsqMgr::rbFsxmBhssr, cQTNJ, cYLBX},
        {&TfrmBhsfsqMgr::rbFsxmBhssr, cYLBX, vt::NoColumn},
        {&TfrmBhsfsqMgr::rbFsxmBhssr, cZFGJJ, vt::NoColumn},
        {&TfrmBhsfsqMgr::rbFsxmYnse, cXM, cYNSE},
        {&TfrmBhsfsqMgr::rbFsxmSfgz, cXM, cSF},
        {&TfrmBhsfsqMgr::rbFsxmSfgz, cSF, cQTNJ},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " -> " + std::to_string(c.To));
        (Form.get()->*c.Mode)->SetChecked(true);
        TFSQEditor* editor = Open(0, c.From);
        ASSERT_NE(editor, nullptr);
        Press(editor, vcl::VK_RETURN);
        EXPECT_EQ(Tree->IsEditing(), c.To != vt::NoColumn);
        if (c.To != vt::NoColumn) {
            EXPECT_EQ(Tree->FocusedColumn(), c.To);
        }
        Tree->CancelEditNode();
        vcl::Application().ProcessMessages();
    }
}

TEST_F(TfrmBhsfsqMgrTest, OpeningACellNeverChangesItsValue) {
    AddRow();
    rtl::IPtr<host::ITaxItem> item;
    Form->Mgr()->GetItems()->GetTaxItem(0, item);
    // Set on the item directly, because the editor does not hold this figure: 123456789 is above
    // its limit of 99999999.99.
    Form->Mgr()->GetItemManager()->SetFieldText(item.get(), "QTNJ", "123456789");
    TFSQEditor* editor = Open(0, cQTNJ);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Edit()->Text(), "99999999.99") << "the editor opens with its largest figure";
    // An untouched editor must not write its text back, or the limited 99999999.99 would replace
    // the 123456789.00 in the item.
    EXPECT_TRUE(Tree->EndEditNode());
    EXPECT_EQ(Cell(0, cQTNJ), "123456789.00") << "left as it opened, the cell keeps its figure";
    // Escape leaves the value as it was, whatever was typed.
    editor = Open(0, cBHS);
    editor->Edit()->SetText("5000");
    Press(editor, vcl::VK_ESCAPE);
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(Cell(0, cBHS), "0.00");
}

TEST_F(TfrmBhsfsqMgrTest, ARejectedValueKeepsTheEditorOpen) {
    AddRow();
    TFSQEditor* editor = Open(0, cBHS);
    ASSERT_NE(editor, nullptr);
    editor->Edit()->SetText("12a");
    EXPECT_FALSE(Tree->EndEditNode()) << "the host refuses a figure that is no number";
    EXPECT_TRUE(Tree->IsEditing());
    EXPECT_EQ(Cell(0, cBHS), "0.00");
}

TEST_F(TfrmBhsfsqMgrTest, SwitchingTheKindAsksOnlyWhenRowsWouldBeLost) {
    Form->rbSdxmLWBC->SetChecked(true);
    EXPECT_EQ(Transcript(), "") << "an empty list asks nothing";
    EXPECT_EQ(Tree->Header()->Columns()->Count(), 12);
    EXPECT_EQ(Form->rbFsxmBhssr->Caption(), "税后所得");
    // Labour has a single starting figure, the income after tax, so the same radio button stays
    // checked under another caption and the other two are disabled.
    EXPECT_TRUE(Form->rbFsxmBhssr->Checked());
    EXPECT_FALSE(Form->rbFsxmSfgz->Enabled());
    EXPECT_FALSE(Form->rbFsxmYnse->Enabled());

    AddRow();
    host::UIScript().PushAnswer("否");
    Form->rbSdxmQNJJ->SetChecked(true);
    EXPECT_THAT(Transcript(), HasSubstr("Confirm [确认] 您将要变换反算项目，已有的反算信息将会清空，是否继续？"));
    // SetChecked(true) asked for the new kind; after a no the old button has to be checked again
    // and the row still in place.
    EXPECT_TRUE(Form->rbSdxmLWBC->Checked());
    EXPECT_FALSE(Form->rbSdxmQNJJ->Checked());
    EXPECT_EQ(Tree->RootNodeCount(), 1u);
    EXPECT_EQ(Cell(0, cXM), "王伟");

    host::UIScript().PushAnswer("是");
    Form->rbSdxmZCGZ->SetChecked(true);
    EXPECT_EQ(Tree->RootNodeCount(), 0u);
    EXPECT_EQ(Form->Mgr()->GetItems()->GetCount(), 0);
    EXPECT_EQ(Tree->Header()->Columns()->Count(), 19);
    EXPECT_EQ(Form->rbFsxmBhssr->Caption(), "不含税收入");
    EXPECT_TRUE(Form->rbFsxmSfgz->Enabled());
}

TEST_F(TfrmBhsfsqMgrTest, LeavingWithRowsAsksAndNoRefusesTheLeave) {
    rtl::IPtr<host::ISysInfo> sys;
    GetSysInfo(sys);
    const std::string question = "离开后未导入" + sys->GetSystemName() + "的信息将会丢失。\r\n您确定要离开吗？";
    // The message's result is the verdict: 0 lets the tool be left, 999 holds it. An empty list
    // gives 0 without a question.
    EXPECT_EQ(Form->Perform(WM_TOOL_CANLEAVE), 0);
    EXPECT_EQ(Transcript(), "");
    AddRow();
    const struct {
        const char* Answer;
        win::LRESULT Result;
    } cases[] = {{"否", 999}, {"是", 0}};
    for (const auto& c : cases) {
        host::UIScript().Clear();
        host::UIScript().PushAnswer(c.Answer);
        EXPECT_EQ(Form->Perform(WM_TOOL_CANLEAVE), c.Result) << c.Answer;
        EXPECT_THAT(Transcript(), HasSubstr(question));
    }
}

// A name matches when it begins or ends with the text; each search starts again from the first row.
TEST_F(TfrmBhsfsqMgrTest, SearchFindsTheFirstNameThatBeginsOrEndsWithTheText) {
    AddRow("张三丰", "11010519680918807X");
    AddRow("李四", "110108199802047103");
    AddRow("Wang Li", "120101197203183750");
    // "三" stands in the middle of 张三丰 and is not found, "wang" matches Wang Li regardless of case,
    // and "  李四 " is trimmed. Three blanks trim to an empty text, which any name begins with, so
    // the first row is taken.
    const struct {
        const char* Text;
        int Row; // -1: not found
    } cases[] = {{"李", 1}, {"丰", 0}, {"三", -1}, {"wang", 2}, {"  李四 ", 1}, {"   ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        host::UIScript().Clear();
        Tree->ClearSelection();
        Form->edtSearch->SetText(c.Text);
        Form->btnSearchClick(nullptr);
        if (c.Row < 0) {
            EXPECT_THAT(Transcript(), HasSubstr("未从批量反算列表中找到姓名为[三]的信息。"));
            EXPECT_EQ(Tree->SelectedCount(), 0u);
        } else {
            EXPECT_EQ(Transcript(), "");
            EXPECT_TRUE(Tree->Selected(Row(c.Row)));
            EXPECT_TRUE(Tree->IsChecked(Row(c.Row)));
        }
    }
    host::UIScript().Clear();
    Form->edtSearchExit(nullptr);
    // Leaving the empty box puts the prompt text into it. The search has to treat that prompt as
    // no name given, and entering the box removes it so that typing starts on an empty line.
    Form->edtSearch->SetText("");
    Form->edtSearchExit(nullptr);
    EXPECT_EQ(Form->edtSearch->Text(), "请输入姓名");
    Form->btnSearchClick(nullptr);
    EXPECT_THAT(Transcript(), HasSubstr("请输入您要查找的人的姓名！"));
    Form->edtSearchEnter(nullptr);
    EXPECT_EQ(Form->edtSearch->Text(), "");
}

TEST_F(TfrmBhsfsqMgrTest, SelectAllAndTheRowsCheckBoxesFollowTheSelection) {
    AddRow("张三", "11010519680918807X");
    AddRow("李四", "110108199802047103");
    Form->chkSelAll->SetChecked(true);
    EXPECT_EQ(Tree->SelectedCount(), 2u);
    EXPECT_TRUE(Tree->IsChecked(Row(0)) && Tree->IsChecked(Row(1)));
    // Box and selection are tied together: unticking a row deselects it, and one unselected row is
    // enough to untick the select-all box.
    Tree->SetCheckState(Row(1), vt::csUncheckedNormal);
    EXPECT_FALSE(Tree->Selected(Row(1)));
    EXPECT_FALSE(Form->chkSelAll->Checked());
    Form->chkSelAll->SetChecked(true);
    Form->chkSelAll->SetChecked(false);
    EXPECT_EQ(Tree->SelectedCount(), 0u);
    EXPECT_FALSE(Tree->IsChecked(Row(0)) || Tree->IsChecked(Row(1)));
}

TEST_F(TfrmBhsfsqMgrTest, DeleteRemovesTheSelectedRowsAfterAsking) {
    Form->btnDelClick(nullptr);
    EXPECT_THAT(Transcript(), HasSubstr("请选择您要删除的信息。"));
    AddRow("张三", "11010519680918807X");
    AddRow("李四", "110108199802047103");
    AddRow("王五", "120101197203183750");
    // Typing into a row selects it, so 王五 is still selected here. Rows 0 and 2 are then picked to
    // make the deletion work across a gap.
    Tree->ClearSelection();
    Tree->SetSelected(Row(0), true);
    Tree->SetSelected(Row(2), true);
    host::UIScript().Clear();
    host::UIScript().PushAnswer("否");
    Form->btnDelClick(nullptr);
    EXPECT_THAT(Transcript(), HasSubstr("您确定要删除[2]条信息吗？"));
    EXPECT_EQ(Tree->RootNodeCount(), 3u);
    host::UIScript().PushAnswer("是");
    Form->btnDelClick(nullptr);
    ASSERT_EQ(Tree->RootNodeCount(), 1u);
    EXPECT_EQ(Cell(0, cXM), "李四");
}

TEST_F(TfrmBhsfsqMgrTest, HandOverSavesTheRowsAndTakesThemOffTheList) {
    zovtest::RegisterTaxpayer("王伟", "11010519680918807X", 0);
    AddRow();
    Type(0, cBHS, "9710");
    Form->btnSaveToDKDJClick(nullptr);
    EXPECT_THAT(Transcript(), HasSubstr("成功导入代扣代缴1条记录。"));
    EXPECT_EQ(Tree->RootNodeCount(), 0u);
    Form->btnSaveToDKDJClick(nullptr);
    EXPECT_THAT(Transcript(), HasSubstr("没有可以导入的数据。"));
}

// What the import and the export tell the user when a file or a template is missing.
TEST_F(TfrmBhsfsqMgrTest, ImportAndExportReportMissingFilesAndTemplates) {
    // The script answers the file dialog with this path. The file does not exist, so a message
    // must follow; its wording is left open as long as it is not empty.
    host::UIScript().PushAnswer("/nonexistent/反算.xlsx");
    Form->btnBatchImoprtClick(nullptr);
    EXPECT_THAT(Transcript(), HasSubstr("OpenFile [打开]"));
    EXPECT_THAT(Transcript(), testing::ContainsRegex("Info \\[提示\\] .+"));
    EXPECT_EQ(Tree->RootNodeCount(), 0u);

    host::UIScript().Clear();
    Form->btnExportToExcelClick(nullptr);
    EXPECT_THAT(Transcript(), HasSubstr("没有可导出信息。"));

    AddRow();
    host::UIScript().Clear();
    // The clear question of the import: cancel stops before the file is read.
    host::UIScript().PushAnswer("/nonexistent/反算.xlsx");
    // Answers are used in the order pushed: the path goes to the file dialog, the cancel to the
    // question after it.
    host::UIScript().PushAnswer("取消");
    Form->btnBatchImoprtClick(nullptr);
    EXPECT_THAT(Transcript(), HasSubstr("您将要导入反算信息，是否清空已有的反算信息？"));
    EXPECT_EQ(Tree->RootNodeCount(), 1u);

    host::UIScript().Clear();
    std::string offered;
    vcl::SetFileDialogHandler({[&](const vcl::TFileDialogRequest& r, std::vector<std::string>& paths) {
                                   offered = r.FileName;
                                   paths = {"/tmp/bhsfsq-export.xls"};
                                   return true;
                               },
                               {},
                               {}});
    Form->btnExportToExcelClick(nullptr);
    // The handler holds references to locals of this test, so it has to be taken out before they
    // go out of scope.
    vcl::SetFileDialogHandler({});
    EXPECT_EQ(offered, "正常工资薪金收入反算信息");
    EXPECT_THAT(Transcript(), HasSubstr("路径下未找到导出模板。"));
}

} // namespace
} // namespace zov
