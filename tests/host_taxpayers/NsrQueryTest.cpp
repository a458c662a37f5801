#include "tests/host_taxpayers/NsrTesting.h"

#include <vector>

namespace host::testing {

namespace {

std::vector<std::string> NamesOf(INsrItems& list) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetNsr(i)->GetXM());
    return names;
}

} // namespace

// Six registered taxpayers: statuses, employee flags, nationalities and work numbers to tell them apart.
class NsrQuery : public NsrFixture {
protected:
    void SetUp() override {
        struct Row {
            const char* GH;
            const char* XM;
            const char* ZZHM;
            int32_t NSRZT;
            int32_t SFGY;
            const char* GJ;
        };
        const Row rows[] = {
            {"0001", "王伟", IdMale1965, 0, 1, "156"},       {"0002", "李芳", IdFemale1985, 1, 1, "156"},
            {"0010", "张娜", IdFemale1949, 0, 0, "156"},     {"9", "刘敏", IdMale1880, 0, 1, "156"},
            {"", "陈静", "110101199003074477", 0, 1, "156"}, {"A01", "Smith", "110101198001016615", 0, 1, "840"},
        };
        rtl::IPtr<INsrItems> list;
        Manager->NewNsrList(list);
        for (const Row& r : rows) {
            auto nsr = NewNsr(r.GH, r.XM, r.ZZHM);
            nsr->SetNSRZT(r.NSRZT);
            nsr->SetSFGY(r.SFGY);
            nsr->SetGJ(r.GJ);
            list->AddNsr(nsr.get());
        }
        ASSERT_EQ(Manager->SaveNsrs(list.get(), "SAVETYPE=INSERT;", nullptr, 0), 0) << ErrorText();
    }

    std::vector<std::string> Query(int32_t nsrzt, int32_t sfgy, const std::string& gj, const std::string& gh,
                                   const std::string& from, const std::string& to) {
        rtl::IPtr<INsrItems> list;
        Manager->GetAllNsrs(list);
        rtl::IPtr<IQueryCondition> condition;
        Manager->NewQueryCondition(condition);
        condition->SetExtraFlag(1);
        condition->SetNSRZT(nsrzt);
        condition->SetSFGY(sfgy);
        condition->SetGJ(gj);
        condition->SetGH(gh);
        condition->SetGHFrom(from);
        condition->SetGHTo(to);
        EXPECT_EQ(Manager->QueryNsrs(list.get(), condition.get(), nullptr), 0);
        return NamesOf(*list);
    }
};

TEST_F(NsrQuery, ConditionsFilterTheListInPlace) {
    using Names = std::vector<std::string>;
    struct Case {
        int32_t NSRZT, SFGY;
        const char *GJ, *GH, *From, *To;
        Names Expected;
    };
    // The register is ordered by work number as text; taxpayers without one come last.
    const Case cases[] = {
        {-1, -1, "", "", "", "", {"王伟", "李芳", "张娜", "刘敏", "Smith", "陈静"}},
        {1, -1, "", "", "", "", {"李芳"}},
        {0, 1, "", "", "", "", {"王伟", "刘敏", "Smith", "陈静"}},
        {-1, 0, "", "", "", "", {"张娜"}},
        {-1, -1, "840", "", "", "", {"Smith"}},
        {-1, -1, "", "NULL", "", "", {"陈静"}},
        {-1, -1, "", "NULL", "0001", "0002", {"陈静"}},
        // Digit-only work numbers compare by value: 9 lies between 0002 and 0010.
        {-1, -1, "", "", "0002", "0010", {"李芳", "张娜", "刘敏"}},
        {-1, -1, "", "", "", "0009", {"王伟", "李芳", "刘敏"}},
        {-1, -1, "", "", "A", "", {"Smith"}},
        {0, 1, "156", "", "0001", "", {"王伟", "刘敏"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query(c.NSRZT, c.SFGY, c.GJ, c.GH, c.From, c.To), c.Expected)
            << c.NSRZT << " " << c.SFGY << " " << c.GJ << " " << c.GH << " " << c.From << "-" << c.To;
}

TEST_F(NsrQuery, ReverseQueryGivesTheRegisteredTaxpayersOutsideTheList) {
    rtl::IPtr<INsrItems> shown = ListOf({Find(IdMale1965), Find(IdFemale1949)});
    rtl::IPtr<INsrItems> copy = ListOf({});
    copy->AssignList(shown.get());
    ASSERT_EQ(Manager->ReverseQuery(copy.get(), shown.get(), nullptr), 0);
    EXPECT_EQ(NamesOf(*shown), (std::vector<std::string>{"李芳", "刘敏", "Smith", "陈静"}));
    // Twice gives back the first set.
    copy->AssignList(shown.get());
    ASSERT_EQ(Manager->ReverseQuery(copy.get(), shown.get(), nullptr), 0);
    EXPECT_EQ(NamesOf(*shown), (std::vector<std::string>{"王伟", "张娜"}));
}

TEST_F(NsrQuery, FindByIdListTakesEachRegisteredNumberOnceInLineOrder) {
    const std::string lines = std::string("证照号码\r\n") + "ZZLX=201;ZZHM=" + IdFemale1985 + ";\r\n" +
                              "ZZLX=201;ZZHM=11010519491231002x;\r\n" + // a lower-case check character
                              "ZZLX=201;ZZHM=110101200001010000;\r\n" + // not registered
                              IdMale1965 + "\n" + "ZZLX=201;ZZHM=" + IdFemale1985 + ";\r\n" + "\r\n";
    rtl::IPtr<INsrItems> list = ListOf({Find(IdMale1880)});
    ASSERT_EQ(Manager->FindByIdList(lines, list.get(), 0), 0);
    EXPECT_EQ(NamesOf(*list), (std::vector<std::string>{"李芳", "张娜", "王伟"}));
    ASSERT_EQ(Manager->FindByIdList(std::string("ZZLX=201;ZZHM=") + IdMale1880 + ";", list.get(), 1), 0);
    EXPECT_EQ(NamesOf(*list), (std::vector<std::string>{"李芳", "张娜", "王伟", "刘敏"}));
}

TEST_F(NsrQuery, IntersectListKeepsTheTaxpayersOfBothLists) {
    rtl::IPtr<INsrItem> copy;
    Manager->NewNsr(copy);
    copy->Assign(Find(IdFemale1985).get());
    rtl::IPtr<INsrItems> list = ListOf({Find(IdMale1965), Find(IdFemale1985), Find(IdMale1880)});
    list->IntersectList(ListOf({copy, Find(IdMale1880)}).get());
    EXPECT_EQ(NamesOf(*list), (std::vector<std::string>{"李芳", "刘敏"}));
}

TEST_F(NsrQuery, WorkNumberLookUpIgnoresTheEmptyNumber) {
    rtl::IPtr<INsrItems> reg;
    Manager->GetNsrList(reg);
    ASSERT_TRUE(reg->FindByGH("0010"));
    EXPECT_EQ(reg->FindByGH("0010")->GetXM(), "张娜");
    EXPECT_FALSE(reg->FindByGH(""));
    EXPECT_FALSE(reg->FindByGH("0011"));
}

class NsrIdChange : public NsrFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(Save({NewNsr("0001", "赵浩", IdOld15), NewNsr("0002", "王伟", IdMale1965),
                        NewNsr("0003", "吴晨", "440106820120835")},
                       "SAVETYPE=INSERT;"),
                  0)
            << ErrorText();
    }
};

TEST_F(NsrIdChange, FindZZHM15FindsTheOldNumbers) {
    rtl::IPtr<INsrItems> list;
    ASSERT_EQ(Manager->FindZZHM15(list, true, nullptr), 0);
    EXPECT_EQ(NamesOf(*list), (std::vector<std::string>{"赵浩", "吴晨"}));
}

TEST_F(NsrIdChange, ChangeZZHMChangesTheStoredNumber) {
    rtl::IPtr<INsrItem> copy;
    Manager->NewNsr(copy);
    copy->Assign(Find(IdOld15).get());
    // 310115 661006 928 in the 18-digit form: 310115 19661006 928 with check character 4 (weighted sum 261, mod 11
    // = 8).
    EXPECT_EQ(Manager->ChangeZZHM(copy.get(), "201", "310115196610069284"), 0) << ErrorText();
    EXPECT_EQ(Stored("gh", "310115196610069284"), "0001");
    EXPECT_FALSE(Find(IdOld15));
    ASSERT_TRUE(Find("310115196610069284"));
    EXPECT_EQ(copy->GetZZHM(), "310115196610069284");
    rtl::IPtr<INsrItems> list;
    ASSERT_EQ(Manager->FindZZHM15(list, true, nullptr), 0);
    EXPECT_EQ(NamesOf(*list), (std::vector<std::string>{"吴晨"}));
}

TEST_F(NsrIdChange, ChangeZZHMRefusesTakenAndInvalidNumbers) {
    struct Case {
        const char* Number;
        const char* Expected;
    };
    const Case cases[] = {
        {IdMale1965, "证照号码[110101196508193152]已被纳税人[王伟]登记。"},
        {"310115196613069284", "身份证号码[310115196613069284]不正确，"},
        {"", "证照号码不能为空。"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Manager->ChangeZZHM(Find(IdOld15).get(), "201", c.Number), 0);
        EXPECT_EQ(ErrorText().rfind(c.Expected, 0), 0u) << ErrorText();
        EXPECT_EQ(Stored("gh", IdOld15), "0001");
    }
    rtl::IPtr<INsrItem> stranger = NewNsr("", "无名", IdFemale1985);
    EXPECT_NE(Manager->ChangeZZHM(stranger.get(), "201", IdFemale1949), 0);
    EXPECT_EQ(ErrorText(), "纳税人[无名]在系统中不存在。");
}

} // namespace host::testing
