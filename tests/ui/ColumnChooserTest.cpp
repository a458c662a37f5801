// The column chooser and the stored column layouts.

#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/HostFuncService.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/vcl/Forms.h"
#include "tests/ui/NsrTesting.h"
#include "ui/f_custom_col.h"

#include <gtest/gtest.h>

namespace uitest {
namespace {

class ColumnChooser : public NsrDialogTest {
protected:
    // The form owns both trees, so Tree and Tree2 are plain pointers that are valid until the form
    // is reset.
    void SetUp() override {
        NsrDialogTest::SetUp();
        Form = std::make_unique<vcl::TForm>(nullptr);
        Tree = MakeTree();
        Tree2 = MakeTree();
    }
    void TearDown() override {
        // This frees the trees too, while what the base class has set up is still in place.
        Form.reset();
        NsrDialogTest::TearDown();
    }
    // 工号 (shown at 1), 姓名 (hidden), 备注 (shown at 0); with a fixed tick column first when asked.
    vt::TVirtualStringTree* MakeTree(bool fixed = false) {
        auto* tree = new vt::TVirtualStringTree(Form.get());
        tree->SetParent(Form.get());
        if (fixed) {
            vt::TVirtualTreeColumn* tick = tree->Header()->Columns()->Add();
            // Options are read as a copy, so the changed set has to be written back to take
            // effect.
            vt::TVTColumnOptions options = tick->Options();
            options.Include(vt::coFixed);
            tick->SetOptions(options);
        }
        for (const char* caption : {"工号", "姓名", "备注"})
            tree->Header()->Columns()->Add()->SetText(caption);
        vt::TVirtualTreeColumns* cols = tree->Header()->Columns();
        const int f = fixed ? 1 : 0;
        // Moving the third caption to the front pushes the other two back by one, while indexes
        // stay as they were. The offset f keeps a fixed column in front of all three.
        cols->Items(f + 2)->SetPosition(f);
        vt::TVTColumnOptions hidden = cols->Items(f + 1)->Options();
        hidden.Exclude(vt::coVisible);
        cols->Items(f + 1)->SetOptions(hidden);
        return tree;
    }
    // The key is the host's layout key, followed by a plus sign and the grid's name when there is
    // one. An empty result means that nothing is stored.
    std::string Stored(const std::string& name) {
        rtl::IPtr<host::IHostFuncService> funcs;
        zov::GetHostFuncService(funcs);
        return zov::RequireSysInfo()->ReadConfig("ColumnSet", funcs->GetLayoutKey() + (name.empty() ? "" : "+" + name),
                                                 "");
    }
    void Store(const std::string& name, const std::string& value) {
        rtl::IPtr<host::IHostFuncService> funcs;
        zov::GetHostFuncService(funcs);
        zov::RequireSysInfo()->WriteConfig("ColumnSet", funcs->GetLayoutKey() + "+" + name, value);
    }
    // Caption:visible:position of every column by index.
    static std::string Layout(vt::TBaseVirtualTree* tree) {
        std::string text;
        vt::TVirtualTreeColumns* cols = tree->Header()->Columns();
        for (int i = 0; i < cols->Count(); ++i)
            text += cols->Items(i)->Text() + ":" + (cols->Items(i)->Visible() ? "1" : "0") + ":" +
                    std::to_string(cols->Items(i)->Position()) + " ";
        return text;
    }
    // The layout is stored under the name NEW_SLB, which is where the tests look for it
    // afterwards. The second grid may be null.
    void Choose(vt::TBaseVirtualTree* tree, vt::TBaseVirtualTree* tree2,
                const std::function<void(zov::Tfrm_Custom_col&)>& step) {
        WithDialogs([&] { zov::ShowColumnChooser(tree, "NEW_SLB", tree2); },
                    {[&](vcl::TCustomForm& f) { step(dynamic_cast<zov::Tfrm_Custom_col&>(f)); }});
    }
    std::unique_ptr<vcl::TForm> Form;
    vt::TVirtualStringTree* Tree = nullptr;
    vt::TVirtualStringTree* Tree2 = nullptr;
};

TEST_F(ColumnChooser, ListsShownColumnsInDisplayOrderThenHiddenAndOKStoresThem) {
    std::vector<std::string> listed;
    Choose(Tree, nullptr, [&](zov::Tfrm_Custom_col& dlg) {
        // Column 1 of the list holds the caption, and the check mark stands for the column being
        // shown.
        for (vt::PVirtualNode n = dlg.vstList->GetFirst(); n; n = dlg.vstList->GetNext(n))
            listed.push_back(dlg.vstList->Text(n, 1) + (dlg.vstList->IsChecked(n) ? "+" : "-"));
        EXPECT_EQ(dlg.Caption(), "设置自定义显示列");
        Snap(dlg, "zov_custom_col.png");
        dlg.ModalSpeedButton1Click(nullptr);
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"备注+", "工号+", "姓名-"}));
    // Each entry is caption=shown,position and ends in a bar. Positions are the rows of the list,
    // so the hidden 姓名 gets 2.
    EXPECT_EQ(Stored("NEW_SLB"), "备注=1,0|工号=1,1|姓名=0,2|") << "OK without a touch stores all the same";
    EXPECT_EQ(Layout(Tree), "工号:1:1 姓名:0:2 备注:1:0 ");
}

TEST_F(ColumnChooser, CancelLeavesTheGridAndTheStoredValue) {
    const std::string before = Layout(Tree);
    // Everything is unticked before closing, so a dialog that wrote its changes at once would be
    // caught here.
    Choose(Tree, nullptr, [](zov::Tfrm_Custom_col& dlg) {
        dlg.tBtnAllNoCheckClick(nullptr);
        dlg.sBtnCloseClick(nullptr);
    });
    EXPECT_EQ(Layout(Tree), before);
    EXPECT_EQ(Stored("NEW_SLB"), "");
}

TEST_F(ColumnChooser, MovingAndUntickingReachesBothGrids) {
    Choose(Tree, Tree2, [](zov::Tfrm_Custom_col& dlg) {
        // 姓名 up to the top (the third click has nowhere to go), then 备注 unticked.
        vt::PVirtualNode last = dlg.vstList->GetLast();
        // The up button moves the selected row. From 备注, 工号, 姓名 two clicks give 姓名, 备注, 工号.
        dlg.vstList->SetSelected(last, true);
        dlg.tbtnUpClick(nullptr);
        dlg.tbtnUpClick(nullptr);
        dlg.tbtnUpClick(nullptr);
        // After the moves the second row is 备注, no longer 工号. 姓名 stays unticked throughout, as
        // moving a row does not show its column.
        dlg.vstList->SetCheckState(dlg.vstList->GetNext(dlg.vstList->GetFirst()), vt::csUncheckedNormal);
        dlg.ModalSpeedButton1Click(nullptr);
    });
    EXPECT_EQ(Stored("NEW_SLB"), "姓名=0,0|备注=0,1|工号=1,2|");
    EXPECT_EQ(Layout(Tree), "工号:1:2 姓名:0:0 备注:0:1 ");
    EXPECT_EQ(Layout(Tree2), Layout(Tree));
}

TEST_F(ColumnChooser, AFixedColumnIsNeverListedNorMoved) {
    vt::TVirtualStringTree* tree = MakeTree(true);
    std::vector<std::string> listed;
    Choose(tree, nullptr, [&](zov::Tfrm_Custom_col& dlg) {
        for (vt::PVirtualNode n = dlg.vstList->GetFirst(); n; n = dlg.vstList->GetNext(n))
            listed.push_back(dlg.vstList->Text(n, 1));
        dlg.ModalSpeedButton1Click(nullptr);
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"备注", "工号", "姓名"}));
    // The list starts at row 0, but the fixed column keeps position 0 in the grid, so rows 0, 1
    // and 2 land at positions 1, 2 and 3.
    EXPECT_EQ(Layout(tree), ":1:0 工号:1:2 姓名:0:3 备注:1:1 ");
}

// Columns are placed by the order of the entries, not by the stored number: in the first case 备注
// says 1 but comes third and lands at 2. Only the flag 0 hides, so x shows 姓名. An unknown caption
// still uses up its place, which puts 备注 at 1 in the second case.
TEST_F(ColumnChooser, SavedLayoutsApplyWithTheirFlagsAndSkipUnknownCaptions) {
    struct TCase {
        const char* Name;
        const char* Value;
        const char* Layout;
    } cases[] = {
        {"flags", "姓名=x,7|工号=0,abc|备注=1,1|", "工号:0:1 姓名:1:0 备注:1:2 "},
        {"unknown caption", "无此列=1,0|备注=1,1|姓名=1,2|", "工号:1:0 姓名:1:2 备注:1:1 "},
        {"nothing stored", "", "工号:1:1 姓名:0:2 备注:1:0 "},
    };
    for (const TCase& c : cases) {
        // Each case gets a new grid, because the expected layouts start from the default order.
        vt::TVirtualStringTree* tree = MakeTree();
        Store(c.Name, c.Value);
        zov::ApplySavedColumns(tree, c.Name);
        EXPECT_EQ(Layout(tree), c.Layout) << c.Name;
    }
    // A missing grid must be accepted quietly; the call passes if it returns.
    zov::ApplySavedColumns(nullptr, "flags");
}

TEST(ColumnText, SepFieldsAndSplitPieces) {
    // Fields count from 0, a number past the last gives an empty text, and a text without a
    // separator is its own field 0.
    EXPECT_EQ(zov::GetSepField("1,2,3", 1, ','), "2");
    EXPECT_EQ(zov::GetSepField("1,2", 2, ','), "");
    EXPECT_EQ(zov::GetSepField("1", 0, ','), "1");
    rtl::TStringList list;
    // Outer blanks and the empty piece between the two bars are dropped, so three entries remain.
    zov::SplitText("  a||b|c  ", list, '|');
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\n");
}

} // namespace
} // namespace uitest
