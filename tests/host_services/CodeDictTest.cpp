// The host's code tables, through the hub the module asks.

#include "host/ServiceLibrary.h"
#include "host/codedict/CodeDicts.h"
#include "host/codedict/CodeTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

class CodeDicts : public ::testing::Test {
protected:
    void SetUp() override {
        host::StartServiceLibrary();
        rtl::IPtr<rtl::IInterface> instance;
        ASSERT_TRUE(host::RunningServiceFactory()->CreateInstance(rtl::GUIDToString(host::ICodeDictManager::IID),
                                                                  host::ICodeDictManager::IID, instance));
        FManager = rtl::As<host::ICodeDictManager>(instance);
    }
    void TearDown() override {
        FManager = nullptr;
        host::StopServiceLibrary();
    }
    rtl::IPtr<host::ICodeDictManager> FManager;
};

TEST_F(CodeDicts, IDTypes) {
    rtl::IPtr<host::IZZLXCodeDict> dict;
    FManager->GetZZLXDict(dict);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->ResidentIDCode(), "201");
    EXPECT_EQ(dict->NameByCode(dict->ResidentIDCode()), "居民身份证");
    EXPECT_EQ(dict->IndexOfCode("201"), 0);
    EXPECT_EQ(dict->IndexOfCode("999"), -1);
    EXPECT_EQ(dict->CodeByName("外国护照"), "208");
    EXPECT_EQ(dict->CodeByName("驾驶证"), "");
    EXPECT_NE(dict->SecondIDCode(), dict->ResidentIDCode());
    EXPECT_GE(dict->IndexOfCode(dict->SecondIDCode()), 0);
    EXPECT_EQ(dict->ItemsText().rfind("居民身份证\r\n军官证\r\n", 0), 0u);
    EXPECT_THROW(dict->Codes(dict->Count()), rtl::EListError);
}

TEST_F(CodeDicts, NationalitiesByIsoNumericCode) {
    rtl::IPtr<host::IGJCodeDict> dict;
    FManager->GetGJDict(dict);
    EXPECT_EQ(dict->HomeCountryCode(), "156");
    EXPECT_EQ(dict->NameByCode("156"), "中国");
    EXPECT_EQ(dict->NameByCode("840"), "美国");
    EXPECT_EQ(dict->NameByCode("392"), "日本");
    EXPECT_EQ(dict->NameByCode("344"), "中国香港");
    EXPECT_EQ(dict->CodeByName("德国"), "276");
    EXPECT_EQ(dict->ItemsText().substr(0, 6), "中国");
    std::set<std::string> codes;
    for (int32_t i = 0; i < dict->Count(); ++i) {
        EXPECT_EQ(dict->Codes(i).size(), 3u) << dict->Codes(i);
        codes.insert(dict->Codes(i));
    }
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(dict->Count()));
}

TEST_F(CodeDicts, SmallTables) {
    rtl::IPtr<host::INSRZTCodeDict> status;
    FManager->GetNSRZTDict(status);
    EXPECT_EQ(status->ItemsText(), "正常\r\n非正常");
    EXPECT_EQ(status->NameByCode("1"), "非正常");

    rtl::IPtr<host::IXBCodeDict> sex;
    FManager->GetXBDict(sex);
    EXPECT_EQ(sex->NameByCode("1"), "男");
    EXPECT_EQ(sex->NameByCode("2"), "女");

    rtl::IPtr<host::IYesNoCodeDict> yesNo;
    FManager->GetYesNoDict(yesNo);
    EXPECT_EQ(yesNo->ItemsText(), "是\r\n否");
    EXPECT_EQ(yesNo->CodeByName("否"), "0");

    rtl::IPtr<host::IFDFSCodeDict> modes;
    FManager->GetFSXMDict(modes);
    std::set<int32_t> distinct{modes->DefaultCode(), modes->NetPayCode(), modes->TaxDueCode(), modes->ModeCode()};
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_EQ(modes->NameByCode(std::to_string(modes->NetPayCode())), "实发工资");
    EXPECT_EQ(modes->NameByCode(std::to_string(modes->TaxDueCode())), "应纳税额");

    rtl::IPtr<host::IYXLZJZBLCodeDict> ratios;
    FManager->GetYXLZJZBLDict(ratios);
    EXPECT_EQ(ratios->DefaultCode(), 30);
    EXPECT_EQ(ratios->NameByCode("30"), "30%");
}

TEST_F(CodeDicts, ZonesOfIDNumbers) {
    rtl::IPtr<host::IZoneCodeDict> zones;
    FManager->GetZoneDict(zones);
    struct Case {
        const char* Number;
        const char* Name;
    } cases[] = {
        {"44030519800606765X", "广东省深圳市"},
        {"11010519491231002X", "北京市"},
        {"110105491231002", "北京市"},
        {"652901199001010011", "新疆维吾尔自治区阿克苏地区"},
        {"371202198001010012", "山东省莱芜市"}, // merged since, still on older cards
        {"449901198001010011", "广东省"},       // unknown prefecture
        {"990101198001010011", ""},             // no such province
        {"4403", ""},
        {"44a305198006067650", ""},
        {"440300", "广东省深圳市"},
        {"440000", "广东省"},
        {"810000199001010011", "香港特别行政区"}, // the residence permits of Hong Kong, Macao and Taiwan residents
        {"820000199001010011", "澳门特别行政区"},
        {"830000199001010011", "台湾省"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zones->NameByCode(c.Number), c.Name) << c.Number;
}

TEST_F(CodeDicts, EverySampleNumberNamesItsPrefecture) {
    rtl::IPtr<host::IZoneCodeDict> zones;
    FManager->GetZoneDict(zones);
    std::ifstream in(std::string(ZOV_SOURCE_DIR) + "/samples/fixtures/resident_ids.txt");
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        ++count;
        std::string name = zones->NameByCode(line);
        std::string province = zones->NameByCode(line.substr(0, 2) + "0000");
        EXPECT_FALSE(name.empty()) << line;
        // Municipalities stand as provinces; elsewhere the prefecture follows the province.
        std::string head = line.substr(0, 2);
        bool municipality = head == "11" || head == "12" || head == "31" || head == "50";
        EXPECT_TRUE(municipality || name.size() > province.size()) << line;
    }
    EXPECT_EQ(count, 30);
}

TEST(ZoneTable, CodesAreUniqueSortedAndUnderTheirProvince) {
    std::set<std::string> provinces;
    std::string previous;
    for (std::size_t i = 0; i < host::ZoneTableSize; ++i) {
        std::string code = host::ZoneTable[i].Code;
        ASSERT_EQ(code.size(), 6u) << code;
        EXPECT_LT(previous, code);
        EXPECT_EQ(code.substr(4), "00") << code;
        if (code.substr(2) == "0000")
            provinces.insert(code.substr(0, 2));
        else
            EXPECT_TRUE(provinces.count(code.substr(0, 2))) << code;
        previous = code;
    }
    EXPECT_EQ(provinces.size(), 35u); // with 83, the residence permits of Taiwan residents
    EXPECT_GT(host::ZoneTableSize, 360u);
}

} // namespace
