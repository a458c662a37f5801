// The planning result screen driven by its handlers, with the stand-in host behind it.

#include "tax_tools/f_SSCHMain.h"

#include "tests/tax_tools/PlanningTesting.h"

#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class SSCHMainFormTest : public zovtest::PlanningHost {
protected:
    void TearDown() override {
        Form.reset();
        vcl::Application().ProcessMessages();
        PlanningHost::TearDown();
    }
    // The names of the rows in the order the grid shows them.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (vt::PVirtualNode n = Form->vstInfoList->GetFirst(); n; n = Form->vstInfoList->GetNext(n))
            names.push_back(Form->vstInfoList->Text(n, 1));
        return names;
    }
    void ClickHeader(vt::TColumnIndex column) {
        vt::TVTHeaderHitInfo hit;
        hit.Column = column;
        Form->vstInfoListHeaderClick(Form->vstInfoList->Header(), hit);
    }

    std::unique_ptr<zov::TfrmSSCHMain> Form;
};

TEST_F(SSCHMainFormTest, SortingKeepsTheSummaryOnTopInEitherDirection) {
    Form.reset(zov::CreateToolForm<zov::TfrmSSCHMain>(nullptr));
    for (const auto& row : {Row("0002", "李四", "110108199802047103", "9000", "30000"),
                            Row("0001", "张三", "11010519680918807X", "12000", "36001"),
                            Row("0003", "王五", "110101199003070011", "10000", "20000")}) {
        ASSERT_EQ(row->DoSSCH(), 0);
        Form->Items()->Add(row.get());
    }
    Form->RefreshList();
    ASSERT_EQ(Shown(), (std::vector<std::string>{"人数：3", "李四", "张三", "王五"}));
    const struct {
        vt::TColumnIndex Column;
        std::vector<std::string> Order;
    } clicks[] = {
        {4, {"人数：3", "李四", "王五", "张三"}}, // the salary before planning, ascending
        {4, {"人数：3", "张三", "王五", "李四"}}, // the same column again: descending
        {0, {"人数：3", "张三", "李四", "王五"}}, // the staff number, as numbers
        {0, {"人数：3", "王五", "李四", "张三"}},
    };
    for (const auto& c : clicks) {
        ClickHeader(c.Column);
        EXPECT_EQ(Shown(), c.Order) << "column " << c.Column;
    }
}

} // namespace
