// The column setting dialog on a rule document of two templates: what column clicks, the keypad and Backspace make
// of the formula, and which entries it stores or refuses.

#include "host/ui/UIScript.h"
#include "income_import/f_FrmSLBColumnSet.h"
#include "income_import/f_FrmSLBIncomeGuid.h"
#include "income_import/f_SLBSetManagerImpl.h"
#include "platform/vcl/Forms.h"
#include "tests/income_import/SLBImportTesting.h"

#include <gtest/gtest.h>

namespace importtest {
namespace {

using rtl::IPtr;

TEST(FormulaBackspace, RemovesTheLastKeyOrTheLastReference) {
    const struct {
        const char* Formula;
        const char* After;
    } cases[] = {
        {"f1.【基本工资】+f2.【奖金】", "f1.【基本工资】+"},
        {"f1.【基本工资】+", "f1.【基本工资】"},
        {"f1.【基本工资】", ""},
        {"(f1.【基本工资】+12.5)", "(f1.【基本工资】+12.5"},
        {"f1.【基本工资】f1.【奖金】", "f1.【基本工资】"}, // 备注 holds references side by side
        {"f1.【基【本】", ""},                             // a bracket opened twice
        {"【基本】", ""},                                  // no fN. before the bracket
        {"f1.【奖金】x", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zov::FormulaBackspace(c.Formula), c.After) << c.Formula;
    EXPECT_EQ(zov::FormulaDisplayText("f1.【基本工资】+f2.【奖金】"), "【基本工资】+(表二)【奖金】");
}

class ColumnSetDialog : public ImportEngineTest {
protected:
    void SetUp() override {
        ImportEngineTest::SetUp();
        Manager = rtl::MakeIntf<zov::TZCGZXJSLBSetManager>();
        Manager->GetImportRules(Rules);
        const char* const titles[2][2][2] = {{{"基本工资", "5000"}, {"姓名", "王伟"}},
                                             {{"奖金", "800"}, {"备注", "x"}}};
        for (int f = 0; f < 2; ++f) {
            IPtr<zov::ISLBFile> file = Rules->GetFiles()->Add();
            file->SetFileBm("f" + std::to_string(f + 1));
            for (int t = 0; t < 2; ++t) {
                IPtr<zov::ISLBTitle> title = file->GetTitles()->Add();
                title->SetCaption(titles[f][t][0]);
                title->SetSampleData(titles[f][t][1]);
                title->SetColIndex(t + 3);
            }
        }
    }
    void TearDown() override {
        Dialog.reset();
        Rules = nullptr;
        Manager = nullptr;
        ImportEngineTest::TearDown();
    }
    IPtr<zov::ISLBImportSetting> Target(const std::string& prop) {
        IPtr<zov::ISLBImportSettings> settings = Rules->GetImportSettings();
        for (int i = 0; i < settings->GetCount(); ++i)
            if (settings->GetImportSetting(i)->GetPropName() == prop)
                return settings->GetImportSetting(i);
        return {};
    }
    // The dialog as shown on the target: its column buttons are 0 基本工资, 1 姓名, 2 (表二)奖金, 3 (表二)备注.
    zov::TfrmSetColumn& Open(const std::string& prop) {
        Dialog.reset(zov::CreateDialog<zov::TfrmSetColumn>(nullptr));
        Dialog->Manager = Manager;
        Dialog->Setting = Target(prop);
        Dialog->Rules = Rules;
        Dialog->FormShow(nullptr);
        return *Dialog;
    }
    void ClickColumn(int number) {
        Dialog->ColumnItems().at(number)->Click();
        vcl::Application().ProcessMessages();
    }
    void Key(const char* hint) {
        vcl::TSpeedButton key(nullptr);
        key.SetHint(hint);
        Dialog->btnArithmeticClick(&key);
    }

    IPtr<zov::TZCGZXJSLBSetManager> Manager;
    IPtr<zov::ISLBImportRules> Rules;
    std::unique_ptr<zov::TfrmSetColumn> Dialog;
};

TEST_F(ColumnSetDialog, AFormulaOfTwoFilesIsStoredWithItsSampleResult) {
    zov::TfrmSetColumn& d = Open("SRE_CJ");
    EXPECT_TRUE(d.pnlArithmetic->Visible());
    EXPECT_EQ(d.ColumnItems().size(), 4u);
    ClickColumn(0);
    Key("+");
    ClickColumn(2);
    EXPECT_EQ(d.Formula(), "f1.【基本工资】+f2.【奖金】");
    EXPECT_EQ(d.edtResult->Text(), "【基本工资】+(表二)【奖金】");
    ASSERT_TRUE(d.ApplySetting());
    EXPECT_EQ(Target("SRE_CJ")->GetSetting(), "f1.【基本工资】+f2.【奖金】");
    EXPECT_EQ(Target("SRE_CJ")->GetSampleData(), "5800");
}

TEST_F(ColumnSetDialog, AColumnClickReplacesOrAppendsAsTheTargetTakesIt) {
    Open("XM");
    EXPECT_FALSE(Dialog->pnlArithmetic->Visible());
    EXPECT_FALSE(Dialog->rbFixed->Visible()) << "姓名 takes no fixed value";
    ClickColumn(0);
    ClickColumn(1);
    EXPECT_EQ(Dialog->Formula(), "f1.【姓名】");
    Open("BZ");
    ClickColumn(1);
    ClickColumn(3);
    EXPECT_EQ(Dialog->Formula(), "f1.【姓名】f2.【备注】");
    ASSERT_TRUE(Dialog->ApplySetting()) << "several references are not checked";
    EXPECT_EQ(Target("BZ")->GetSampleData(), "王伟x");
}

TEST_F(ColumnSetDialog, RefusedEntriesKeepTheDialogOpen) {
    Open("SRE_CJ");
    ClickColumn(0);
    Key("+");
    EXPECT_FALSE(Dialog->ApplySetting());
    EXPECT_NE(host::UIScript().TranscriptText().find("计算表达式不能以运算符开始或结尾！"), std::string::npos)
        << host::UIScript().TranscriptText();
    EXPECT_EQ(Target("SRE_CJ")->GetSetting(), "");

    const struct {
        const char* Prop;
        const char* Value;
        const char* Remark; // empty: stored
    } fixed[] = {
        {"SRE_CJ", "-1", "【您输入的金额不能为负或大于999999999.99。】"},
        {"SRE_CJ", "1000000000", "【您输入的金额不能为负或大于999999999.99。】"},
        {"SRE_CJ", "abc", "【请输入有效金额。】"},
        {"SRE_CJ", "999999999.99", ""},
        {"ZZHM", "证件待补", ""},
    };
    for (const auto& c : fixed) {
        Target(c.Prop)->SetCanConst(1);
        Open(c.Prop);
        Dialog->rbFixed->SetChecked(true);
        Dialog->edtFixed->SetText(c.Value);
        EXPECT_EQ(Dialog->ApplySetting(), *c.Remark == 0) << c.Value;
        if (*c.Remark) {
            EXPECT_EQ(Dialog->lblRemind->Caption(), c.Remark) << c.Value;
        } else {
            EXPECT_EQ(Target(c.Prop)->GetSetting(), "固定值") << c.Value;
            EXPECT_EQ(Target(c.Prop)->GetSampleData(), c.Value);
        }
    }
}

TEST_F(ColumnSetDialog, AnEmptyEntryRemovesTheSetting) {
    Target("SRE_CJ")->SetSetting("f1.【基本工资】");
    Target("SRE_CJ")->SetSampleData("5000");
    Open("SRE_CJ");
    EXPECT_EQ(Dialog->edtResult->Text(), "【基本工资】");
    Dialog->btnClearClick(nullptr);
    ASSERT_TRUE(Dialog->ApplySetting());
    EXPECT_EQ(Target("SRE_CJ")->GetSetting(), "");
    EXPECT_EQ(Target("SRE_CJ")->GetSampleData(), "");
}

TEST_F(ColumnSetDialog, ARelationSplitsWhereBothHalvesNameTitles) {
    Rules->GetFiles()->GetFile(0)->GetTitles()->GetTitle(0)->SetCaption("A=B");
    auto [left, right] = zov::SplitRelation(*Manager, "f1.【A=B】=f2.【奖金】");
    EXPECT_EQ(left, "f1.【A=B】");
    EXPECT_EQ(right, "f2.【奖金】");
}

} // namespace
} // namespace importtest
