#include "host/ServiceClasses.h"
#include "host/basefuncs/IDCard.h"
#include "host/sysinfo/Installation.h"
#include "host/taxpayers/NsrItem.h"
#include "platform/rtl/Format.h"
#include "tests/host_taxpayers/NsrTesting.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace host::testing {

using NsrField = NsrFixture;

TEST_F(NsrField, FieldTextsShowDictionaryNamesAndDates) {
    ASSERT_FALSE(BMManager->AddBM("财务部"));
    auto nsr = NewNsr("0001", "张娜", IdFemale1949);
    nsr->SetBMID(BMManager->GetBMID("财务部"));
    nsr->SetTag("batchRegChange=1;");
    struct Case {
        const char* Code;
        const char* Expected;
    };
    const Case cases[] = {
        {"ZZLX", "居民身份证"}, {"zzhm", IdFemale1949},  {"XB", "女"},       {"GJ", "中国"},
        {"SFGY", "是"},         {"NSRZT", "正常"},       {"SFCJLSGL", "否"}, {"CSNY", "1949-12-31"},
        {"GH", "0001"},         {"SFZ15", IdFemale1949}, {"SFZ18", ""},      {"TAG", "batchRegChange=1;"},
        {"BMMC", "财务部"},     {"NSRID", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Manager->GetFieldText(nsr.get(), c.Code), c.Expected) << c.Code;
    EXPECT_EQ(nsr->GetFieldTypeByName("CSNY"), ftcDate);
}

TEST_F(NsrField, SetFieldTextTakesNamesOrCodes) {
    rtl::IPtr<INsrItem> nsr;
    Manager->NewNsr(nsr);
    Manager->SetFieldText(nsr.get(), "SFGY", "否");
    EXPECT_FALSE(nsr->IsEmployee());
    Manager->SetFieldText(nsr.get(), "sfgy", "1");
    EXPECT_TRUE(nsr->IsEmployee());
    Manager->SetFieldText(nsr.get(), "NSRZT", "非正常");
    EXPECT_EQ(nsr->GetNSRZT(), 1);
    Manager->SetFieldText(nsr.get(), "GJ", "840");
    EXPECT_EQ(nsr->GetGJ(), "840");
    Manager->SetFieldText(nsr.get(), "CSNY", "1990-3-7");
    EXPECT_EQ(Manager->GetFieldText(nsr.get(), "CSNY"), "1990-03-07");
    Manager->SetFieldText(nsr.get(), "CSNY", "");
    EXPECT_EQ(nsr->GetCSNY(), 0);
    Manager->SetFieldText(nsr.get(), "SFZ18", "11010519491231002x");
    EXPECT_EQ(Manager->GetFieldText(nsr.get(), "SFZ18"), IdFemale1949);
    Manager->SetFieldText(nsr.get(), "LXDZ", "北京市东城区");
    EXPECT_EQ(nsr->GetLXDZ(), "北京市东城区");

    EXPECT_THROW(Manager->SetFieldText(nsr.get(), "SFGY", "也许"), rtl::EConvertError);
    EXPECT_THROW(Manager->SetFieldText(nsr.get(), "CSNY", "1990-13-01"), rtl::EConvertError);
    EXPECT_EQ(nsr->GetSFGY(), 1) << "a refused text leaves the field as it was";
}

TEST_F(NsrField, CompleteReadsSexAndBirthDateFromTheNumber) {
    rtl::IPtr<INsrItem> nsr;
    Manager->NewNsr(nsr);
    nsr->SetZZLX("");
    nsr->SetGJ("");
    nsr->SetZZHM(IdOld15);
    nsr->Complete();
    EXPECT_EQ(nsr->GetZZLX(), "201");
    EXPECT_EQ(nsr->GetGJ(), "156");
    EXPECT_EQ(nsr->GetXB(), "2");
    EXPECT_EQ(Manager->GetFieldText(nsr.get(), "CSNY"), "1966-10-06");
}

TEST(TaxBMManager, DepartmentsAreAddedOnceAndFoundByName) {
    THostDatabase db(":memory:");
    auto manager = rtl::MakeIntf<TTaxBMManager>(&db);
    rtl::IPtr<IErrorInfo> errors;
    manager->GetErrorInfo(errors);
    EXPECT_FALSE(manager->AddBM("生产部"));
    EXPECT_FALSE(manager->AddBM("财务部"));
    EXPECT_TRUE(manager->AddBM("生产部"));
    EXPECT_EQ(errors->GetText(), "部门[生产部]已存在。");
    EXPECT_TRUE(manager->AddBM("  "));
    EXPECT_EQ(errors->GetText(), "部门名称不能为空。");
    EXPECT_EQ(manager->GetBMList(), (std::vector<std::string>{"生产部", "财务部"}));
    EXPECT_FALSE(manager->GetBMID("财务部").empty());
    EXPECT_EQ(manager->GetBMName(manager->GetBMID("财务部")), "财务部");
    EXPECT_EQ(manager->GetBMID("销售部"), "");
}

TEST(TaxNsrManager, TheFactoryMakesBothManagers) {
    EXPECT_TRUE(rtl::Supports<ITaxNsrManager>(CreateServiceInstance(ITaxNsrManager::IID).get()));
    EXPECT_TRUE(rtl::Supports<ITaxBMManager>(CreateServiceInstance(ITaxBMManager::IID).get()));
}

TEST(TaxNsrManager, WithoutDatabaseOperationsFailWithTheReason) {
    SetCurrentHostDatabase(nullptr);
    auto manager = rtl::MakeIntf<TTaxNsrManager>();
    rtl::IPtr<INsrItems> list;
    manager->NewNsrList(list);
    EXPECT_EQ(manager->SaveNsrs(list.get(), "SAVETYPE=INSERT;", nullptr, 0), -1);
    rtl::IPtr<IErrorInfo> errors;
    manager->GetErrorInfo(errors);
    EXPECT_EQ(errors->GetText(), "纳税人数据库未打开。");
}

TEST(SampleTaxpayers, TheSampleInstallationHasItsValidTaxpayersAndTwoDepartments) {
    const rtltest::TTempDir temp("zov_sample");
    const std::string& dir = temp.Folder();
    std::filesystem::copy(std::filesystem::path(ZOV_SOURCE_DIR) / "samples", dir,
                          std::filesystem::copy_options::recursive);
    {
        THostInstallation installation(dir);
        auto manager = rtl::MakeIntf<TTaxNsrManager>(installation.Database().get());
        rtl::IPtr<INsrItems> all;
        manager->GetAllNsrs(all);
        // The 30 taxpayers of the fixture and three with old 15-digit numbers.
        ASSERT_EQ(all->GetCount(), 33);
        std::ifstream fixture(std::filesystem::path(ZOV_SOURCE_DIR) / "samples" / "fixtures" / "resident_ids.txt");
        std::string line;
        int32_t found = 0;
        while (std::getline(fixture, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            rtl::IPtr<INsrItem> nsr;
            manager->FindNsr("201", line, nsr);
            ASSERT_TRUE(nsr) << line;
            ++found;
            // Every stored taxpayer meets the host's own rules, birth date and sex included.
            std::string errorText;
            EXPECT_EQ(manager->CheckNsr(nsr.get(), errorText, "SAVETYPE=UPDATE;"), 0) << line << errorText;
            EXPECT_EQ(manager->GetFieldText(nsr.get(), "XB"), IDCardSexOf(line) == 1 ? "男" : "女") << line;
            const auto birth = IDCardBirthDate(line);
            EXPECT_EQ(manager->GetFieldText(nsr.get(), "CSNY"),
                      rtl::Format("%.4d-%.2d-%.2d", {birth->Year, birth->Month, birth->Day}))
                << line;
        }
        EXPECT_EQ(found, 30);
        EXPECT_EQ(rtl::MakeIntf<TTaxBMManager>(installation.Database().get())->GetBMList(),
                  (std::vector<std::string>{"财务部", "生产部"}));
        // The installation takes new taxpayers after its seeded record ids.
        auto nsr = rtl::MakeIntf<TNsrItem>();
        nsr->SetZZLX("201");
        nsr->SetGJ("156");
        nsr->SetXM("张娜");
        nsr->SetZZHM(IdFemale1949);
        auto list = rtl::MakeIntf<TNsrItems>();
        list->AddNsr(nsr.get());
        EXPECT_EQ(manager->SaveNsrs(list.get(), "SAVETYPE=INSERT;", nullptr, 0), 0);
        EXPECT_EQ(nsr->GetNsrID(), "34");
    }
}

} // namespace host::testing
