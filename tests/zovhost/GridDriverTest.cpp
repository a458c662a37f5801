// A tree driven as a user does: rows by index or text, check boxes, the header.

#include "host/driver/GridDriver.h"
#include "host/driver/ToolDriver.h"

#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

namespace {

// Names in column 0 and amounts in column 1; every row has a check box.
struct GridDriver : ::testing::Test {
    // The form is declared before the tree and passed to its constructor as owner, so the tree is
    // freed with the form and the raw pointer needs no delete.
    vcl::TForm form{nullptr};
    vt::TVirtualStringTree* tree = nullptr;
    std::vector<std::string> names{"张三", "李四", "王五"};
    // Filled by OnHeaderClick in click order, so a test can check both which columns were hit and
    // in what sequence.
    std::vector<vt::TColumnIndex> headerClicks;

    void SetUp() override {
        form.SetBounds(0, 0, 300, 200);
        tree = new vt::TVirtualStringTree(&form);
        tree->SetName("vstList");
        tree->SetParent(&form);
        tree->SetBounds(0, 0, 300, 200);
        tree->SetDefaultNodeHeight(20);
        tree->Header()->SetHeight(20);
        auto options = tree->Header()->Options();
        options.Include(vt::hoVisible);
        tree->Header()->SetOptions(options);
        auto misc = tree->TreeOptions()->MiscOptions();
        misc.Include(vt::toCheckSupport);
        tree->TreeOptions()->SetMiscOptions(misc);
        for (const char* caption : {"姓名", "金额"}) {
            auto* c = tree->Header()->Columns()->Add();
            c->SetWidth(120);
            c->SetText(caption);
        }
        // The handlers are in place before SetRootNodeCount creates the rows, so that each node
        // gets its check box when it is initialised. Without toCheckSupport above, the check type
        // alone would not give a usable box.
        tree->OnInitNode = [](vt::TBaseVirtualTree* t, vt::PVirtualNode, vt::PVirtualNode node,
                              vt::TVirtualNodeInitStates&) { t->SetCheckType(node, vt::ctCheckBox); };
        tree->OnGetText = [this](vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column,
                                 vt::TVSTTextType, std::string& text) {
            // Rows 0, 1 and 2 show 100, 200 and 300 in column 1, so an amount identifies exactly
            // one row. names.at throws if the row count ever exceeds the three names.
            text = column == 1 ? std::to_string(100 * (node->Index + 1)) : names.at(node->Index);
        };
        tree->OnHeaderClick = [this](vt::TVTHeader*, const vt::TVTHeaderHitInfo& hit) {
            headerClicks.push_back(hit.Column);
        };
        tree->SetRootNodeCount(3);
        form.Show();
    }
};

TEST_F(GridDriver, RowsAreClickedByIndexOrByTheTextOfACell) {
    // "#1" is a zero-based index and means the second row, 李四.
    host::GridSelect(*tree, "#1");
    ASSERT_NE(tree->FocusedNode(), nullptr);
    EXPECT_EQ(tree->FocusedNode()->Index, 1u);
    EXPECT_TRUE(tree->Selected(tree->FocusedNode()));
    EXPECT_EQ(form.ActiveControl(), tree) << "the click focuses the tree";
    // Without the "#" the argument is matched against cell text: 300 stands in column 1 of row 2.
    // The count of one afterwards shows that this click replaced the earlier selection.
    host::GridSelect(*tree, "300");
    EXPECT_EQ(tree->FocusedNode()->Index, 2u);
    EXPECT_EQ(tree->SelectedCount(), 1u);
    EXPECT_EQ(host::GridCellText(*tree, "王五", "金额"), "300");
    EXPECT_EQ(host::ControlText(*tree), "rows 3");
}

TEST_F(GridDriver, ACheckBoxAndAHeaderColumnAreClickedWhereTheyArePainted) {
    // No row is selected earlier in this test, which is what makes the null focus below
    // meaningful.
    host::GridCheck(*tree, "李四");
    EXPECT_TRUE(tree->IsChecked(host::FindRow(*tree, "#1")));
    EXPECT_EQ(tree->FocusedNode(), nullptr) << "a click on the box checks without focusing the row";
    host::GridHeader(*tree, "金额");
    // A column can be given by heading or by zero-based index; the two calls use one form each and
    // must report 1, then 0.
    host::GridHeader(*tree, "0");
    EXPECT_EQ(headerClicks, (std::vector<vt::TColumnIndex>{1, 0}));
}

// Row #3 and column 2 are the first positions past the end of three rows and two columns, so the
// cases test the exact limits.
TEST_F(GridDriver, RowsAndColumnsThatAreNotThereAreNamedInTheRefusal) {
    const struct {
        std::function<void()> Act;
        const char* Message;
    } cases[] = {
        {[this] { host::GridSelect(*tree, "#3"); }, "vstList shows 3 rows: there is no row #3"},
        {[this] { host::GridSelect(*tree, "赵六"); }, "no row of vstList shows \"赵六\""},
        {[this] { host::GridHeader(*tree, "日期"); }, "no column of vstList is headed \"日期\""},
        {[this] { host::GridHeader(*tree, "2"); }, "vstList has 2 columns: there is no column 2"},
        {[this] { host::GridEdit(*tree, "#0", "0", "5"); },
         "the tree does not let row #0, column 0 of vstList be edited"},
    };
    for (const auto& c : cases) {
        try {
            c.Act();
            // Reached only when the action did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.Message;
        } catch (const host::EDriverError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
}

} // namespace
