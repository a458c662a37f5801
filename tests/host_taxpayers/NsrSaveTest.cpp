#include "tests/host_taxpayers/NsrTesting.h"

namespace host::testing {

using NsrSave = NsrFixture;

TEST_F(NsrSave, InsertUpdateDeleteReachTheDatabaseAndTheRegister) {
    auto a = NewNsr("0001", "王伟", IdMale1965);
    auto b = NewNsr("0002", "李芳", IdFemale1985);
    ASSERT_EQ(Save({a, b}, "SAVETYPE=INSERT;"), 0) << ErrorText();
    EXPECT_EQ(StoredCount(), 2);
    EXPECT_FALSE(a->GetNsrID().empty());
    EXPECT_EQ(Stored("nsrid", IdMale1965), a->GetNsrID());
    EXPECT_EQ(Stored("xb", IdFemale1985), "2");
    ASSERT_TRUE(Find(IdMale1965));
    EXPECT_NE(Find(IdMale1965).get(), a.get()) << "the register keeps its own copy";

    // A copy with the record id is what the screens save.
    rtl::IPtr<INsrItem> copy;
    Manager->NewNsr(copy);
    copy->Assign(Find(IdMale1965).get());
    copy->SetLXDH("010-88886666");
    copy->SetNSRZT(1);
    ASSERT_EQ(Save({copy}, "SAVETYPE=UPDATE;"), 0) << ErrorText();
    EXPECT_EQ(Stored("lxdh", IdMale1965), "010-88886666");
    EXPECT_EQ(Stored("nsrzt", IdMale1965), "1");
    EXPECT_EQ(Find(IdMale1965)->GetNSRZT(), 1) << "registered objects shown on screens follow the save";

    ASSERT_EQ(Save({b}, "SAVETYPE=DELETE;"), 0) << ErrorText();
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_FALSE(Find(IdFemale1985));
    EXPECT_EQ(b->IsSuppressed(0), 1);
    EXPECT_TRUE(b->GetNsrID().empty());
}

TEST_F(NsrSave, DuplicateWorkNumberIsRefusedAndNothingIsWritten) {
    ASSERT_EQ(Save({NewNsr("0001", "王伟", IdMale1965)}, "SAVETYPE=INSERT;"), 0) << ErrorText();

    auto other = NewNsr("0002", "李芳", IdFemale1985);
    auto clash = NewNsr("0001", "张娜", IdFemale1949);
    EXPECT_EQ(Save({other, clash}, "SAVETYPE=INSERT;"), -1);
    EXPECT_EQ(ErrorText(), "纳税人[张娜]保存失败，原因：工号[0001]已被纳税人[王伟]使用。");
    EXPECT_EQ(StoredCount(), 1) << "the valid taxpayer of the batch is not written either";
    EXPECT_TRUE(other->GetNsrID().empty());
}

TEST_F(NsrSave, DuplicatesWithinOneBatchAreRefused) {
    auto first = NewNsr("0007", "王伟", IdMale1965);
    auto second = NewNsr("0007", "李芳", IdFemale1985);
    auto sameNumber = NewNsr("0008", "赵浩", IdMale1965);
    EXPECT_EQ(Save({first, second, sameNumber}, "SAVETYPE=INSERT;"), -1);
    EXPECT_EQ(ErrorText(), "纳税人[李芳]保存失败，原因：工号[0007]与纳税人[王伟]重复。\r\n"
                           "纳税人[赵浩]保存失败，原因：证照号码[110101196508193152]与纳税人[王伟]重复。");
    EXPECT_EQ(StoredCount(), 0);
}

TEST_F(NsrSave, UpdateMayNotTakeAnotherTaxpayersNumbers) {
    auto a = NewNsr("0001", "王伟", IdMale1965);
    auto b = NewNsr("0002", "李芳", IdFemale1985);
    ASSERT_EQ(Save({a, b}, "SAVETYPE=INSERT;"), 0) << ErrorText();
    b->SetGH("0001");
    EXPECT_EQ(Save({b}, "SAVETYPE=UPDATE;"), -1);
    EXPECT_EQ(ErrorText(), "纳税人[李芳]保存失败，原因：工号[0001]已被纳税人[王伟]使用。");
    EXPECT_EQ(Stored("gh", IdFemale1985), "0002");
    // Keeping its own work number is no clash with itself.
    b->SetGH("0002");
    b->SetGZDW("示例科技有限公司");
    EXPECT_EQ(Save({b}, "SAVETYPE=UPDATE;"), 0) << ErrorText();
}

TEST_F(NsrSave, TaxpayersWithoutWorkNumberDoNotClash) {
    EXPECT_EQ(Save({NewNsr("", "王伟", IdMale1965), NewNsr("", "李芳", IdFemale1985)}, "SAVETYPE=INSERT;"), 0)
        << ErrorText();
    EXPECT_EQ(Stored("gh IS NULL", IdMale1965), "1");
}

TEST_F(NsrSave, AFailureInsideTheBatchUndoesTheWholeBatch) {
    auto a = NewNsr("0001", "王伟", IdMale1965);
    auto b = NewNsr("0002", "李芳", IdFemale1985);
    ASSERT_EQ(Save({a, b}, "SAVETYPE=INSERT;"), 0) << ErrorText();
    a->SetGZDW("新单位");
    b->SetGZDW("新单位");
    // The second record disappears behind the manager's back: its update finds nothing.
    Db.Exec("DELETE FROM tax_nsr WHERE zzhm = ?", {std::string(IdFemale1985)});
    EXPECT_EQ(Save({a, b}, "SAVETYPE=UPDATE;"), -1);
    EXPECT_EQ(ErrorText(), "纳税人[李芳]在系统中不存在。");
    EXPECT_EQ(Stored("gzdw", IdMale1965), "") << "the first update was rolled back";
}

TEST_F(NsrSave, RefusedSaveGivesRegisteredObjectsBackTheirStoredValues) {
    ASSERT_EQ(Save({NewNsr("0001", "王伟", IdMale1965)}, "SAVETYPE=INSERT;"), 0) << ErrorText();
    rtl::IPtr<INsrItems> all;
    Manager->GetAllNsrs(all);
    rtl::IPtr<INsrItem> registered = all->GetNsr(0);
    registered->SetNSRZT(1);
    registered->SetLXDH("not a phone");
    EXPECT_EQ(Manager->SaveNsrs(all.get(), "SAVETYPE=UPDATE;", nullptr, 0), -1);
    EXPECT_EQ(registered->GetNSRZT(), 0);
    EXPECT_EQ(registered->GetLXDH(), "");
}

TEST_F(NsrSave, UnknownSaveTypeAndUnregisteredUpdatesAreRefused) {
    auto a = NewNsr("0001", "王伟", IdMale1965);
    EXPECT_EQ(Save({a}, "SAVETYPE=DELFFYF;"), -1);
    EXPECT_EQ(ErrorText(), "不支持的保存方式[SAVETYPE=DELFFYF;]。");
    EXPECT_EQ(Manager->SaveNsrs(ListOf({a}).get(), "SAVETYPE=INSERT;", nullptr, 1), -1);
    EXPECT_EQ(ErrorText(), "不支持的保存模式[1]。");
    EXPECT_EQ(Save({a}, "SAVETYPE=UPDATE;"), -1);
    EXPECT_EQ(ErrorText(), "纳税人[王伟]保存失败，原因：纳税人[王伟]在系统中不存在。");
    EXPECT_EQ(Save({a}, "SAVETYPE=DELETE;"), -1);
    ASSERT_EQ(Save({a}, "SAVETYPE=INSERT;"), 0);
    EXPECT_EQ(Save({a}, "SAVETYPE=INSERT;"), -1) << "a registered taxpayer is not inserted twice";
    EXPECT_EQ(StoredCount(), 1);
}

TEST_F(NsrSave, ResidentNumbersAreStoredWithAnUpperCaseCheckCharacter) {
    rtl::IPtr<INsrItem> nsr;
    Manager->NewNsr(nsr);
    nsr->SetXM("张娜");
    nsr->SetZZHM("11010519491231002x");
    ASSERT_EQ(Save({nsr}, "SAVETYPE=INSERT;"), 0) << ErrorText();
    EXPECT_EQ(Stored("xm", IdFemale1949), "张娜");
    EXPECT_TRUE(Find("11010519491231002x")) << "look-ups take either case";
}

TEST_F(NsrSave, AnEmptyBatchSucceeds) {
    EXPECT_EQ(Save({}, "SAVETYPE=UPDATE;"), 0);
}

TEST_F(NsrSave, CheckNsrAppliesTheHostsRules) {
    struct Case {
        const char* Name;
        const char* Number;
        const char* Phone;
        const char* Expected;
    };
    const Case cases[] = {
        {"王伟", IdMale1965, "13812345678", ""},
        {"王伟", IdMale1965, "010-8888 6666", ""},
        {"", IdMale1965, "", "姓名不能为空。"},
        {"王伟", "", "", "证照号码不能为空。"},
        {"王伟", "110101196508193153", "", ""}, // a wrong check character alone is accepted
        {"王伟", "110101196513193152", "", "身份证号码[110101196513193152]不正确，"},
        {"王伟", "11010119650819315", "", "身份证号码[11010119650819315]不正确，"},
        {"王伟", IdMale1965, "1381234567a", "联系电话[1381234567a]格式不正确。"},
        {"王伟", IdMale1965, "12-34", "联系电话[12-34]格式不正确。"},
        {"欧阳娜娜欧阳娜娜欧阳娜娜欧阳娜娜欧阳娜娜欧", IdMale1965, "", "姓名超过最大长度[40]位。"},
    };
    for (const Case& c : cases) {
        rtl::IPtr<INsrItem> nsr;
        Manager->NewNsr(nsr);
        nsr->SetXM(c.Name);
        nsr->SetZZHM(c.Number);
        nsr->SetLXDH(c.Phone);
        std::string errorText;
        const int32_t result = Manager->CheckNsr(nsr.get(), errorText, "SAVETYPE=INSERT;");
        if (*c.Expected == 0) {
            EXPECT_EQ(result, 0) << c.Number << " " << errorText;
            continue;
        }
        EXPECT_EQ(result, -1) << c.Number;
        EXPECT_EQ(errorText.rfind(c.Expected, 0), 0u) << errorText;
        rtl::IPtr<IErrorInfo> own;
        nsr->GetErrorInfo(own);
        EXPECT_EQ(own->GetText(), errorText) << "the taxpayer keeps its own reasons";
        EXPECT_EQ(ErrorText(), errorText);
    }
}

TEST_F(NsrSave, CheckNsrForInsertSeesRegisteredNumbers) {
    ASSERT_EQ(Save({NewNsr("0001", "王伟", IdMale1965)}, "SAVETYPE=INSERT;"), 0);
    std::string errorText;
    EXPECT_EQ(Manager->CheckNsr(NewNsr("0002", "李芳", IdMale1965).get(), errorText, "SAVETYPE=INSERT;"), -1);
    EXPECT_EQ(errorText, "证照号码[110101196508193152]已被纳税人[王伟]登记。");
}

} // namespace host::testing
