#include "frame/f_BusinessObject.h"

#include "frame/f_FormatSettings.h"

#include "platform/rtl/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zov {

enum class TKind { kNone, kWage, kBonus };
RTL_ENUM_NAMES(TKind, "kNone", "kWage", "kBonus")

class TSample : public TBusinessObject {
    RTL_DECLARE_PUBLISHED(TSample, TBusinessObject);

public:
    int32_t Count = 0;
    int64_t Big = 0;
    int16_t Small = 0;
    std::string Name;
    rtl::Currency Money;
    double Ratio = 0;
    bool Flag = false;
    rtl::TriState Tri = rtl::TriState::YES;
    TKind Kind = TKind::kWage;
    double Day = 0;
    double Stamp = 0;
    double Clock = 0;
    std::string ReadOnly = "fixed";
};

RTL_PUBLISHED(TSample) {
    reg.Integer("Count", &TSample::Count, &TSample::Count);
    reg.Integer("Big", &TSample::Big, &TSample::Big);
    reg.Integer("Small", &TSample::Small, &TSample::Small);
    reg.String("Name", &TSample::Name, &TSample::Name);
    reg.Currency("Money", &TSample::Money, &TSample::Money);
    reg.Float("Ratio", &TSample::Ratio, &TSample::Ratio);
    reg.Enum("Flag", &TSample::Flag, &TSample::Flag);
    reg.Enum("Tri", &TSample::Tri, &TSample::Tri);
    reg.Enum("Kind", &TSample::Kind, &TSample::Kind);
    reg.Date("Day", &TSample::Day, &TSample::Day);
    reg.DateTime("Stamp", &TSample::Stamp, &TSample::Stamp);
    reg.Time("Clock", &TSample::Clock, &TSample::Clock);
    reg.String("ReadOnly", &TSample::ReadOnly);
}

class TOther : public TBusinessObject {
    RTL_DECLARE_PUBLISHED(TOther, TBusinessObject);

public:
    std::string Count = "7";
    std::string Name = "张三";
    std::string Kind = "kBonus";
};

RTL_PUBLISHED(TOther) {
    reg.String("COUNT", &TOther::Count, &TOther::Count);
    reg.String("Name", &TOther::Name, &TOther::Name);
    reg.String("Kind", &TOther::Kind, &TOther::Kind);
}

namespace {

// The module's settings are made when the module loads; these tests link the units directly.
class TBusinessObjectTest : public ::testing::Test {
protected:
    void SetUp() override { InitModuleFormatSettings(); }
    void TearDown() override { FinalizeModuleFormatSettings(); }
};

TEST_F(TBusinessObjectTest, ParsesTextIntoFields) {
    struct Case {
        const char* field;
        const char* text;
        const char* readBack;
    } cases[] = {
        {"Count", "12.5", "12"},
        {"Count", "13.5", "14"},
        {"Count", "-7", "-7"},
        {"Big", "9000000000", "9000000000"},
        {"Money", "1,234.5", "1234.50"},
        {"Money", "￥1234.5", "1234.50"},
        {"Money", " 12.345 ", "12.35"},
        {"Money", "", "0.00"},
        {"Ratio", "0.125", "0.13"},
        {"Flag", "true", "1"},
        {"Flag", "TRUE", "1"},
        {"Flag", "0", "0"},
        {"Flag", "False", "0"},
        {"Tri", "all", "ALL"},
        {"Tri", "1", "YES"},
        {"Kind", "kBonus", "kBonus"},
        {"Kind", "KNONE", "kNone"},
        {"Kind", "1", "kWage"},
        {"Name", " 李四 ", " 李四 "},
        {"Day", "20240315", "2024-03-15"},
        {"Day", "2024.3.15", "2024-03-15"},
        {"Day", "2024/03/15", "2024-03-15"},
        {"Day", "2024年3月15日", "2024-03-15"},
        {"Stamp", "2024-03-15 16:05:09", "2024-03-15 16:05:09"},
        {"Clock", "08:30:00", "08:30:00"},
    };
    for (const auto& c : cases) {
        auto obj = TBusinessObject::Create<TSample>();
        obj->SetValueByName(c.field, c.text);
        EXPECT_EQ(obj->GetValueByName(c.field), c.readBack) << c.field << " <- " << c.text;
    }
}

TEST_F(TBusinessObjectTest, FailuresNameClassFieldTextAndKind) {
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"Count", "abc", "给[TSample.Count]属性赋值异常，[abc]不是正确的整型数据格式。"},
        {"Count", "3000000000", "给[TSample.Count]属性赋值异常，[3000000000]数据过大或者过小。"},
        {"Small", "40000", "给[TSample.Small]属性赋值异常，[40000]数据过大或者过小。"},
        {"Flag", "2", "给[TSample.Flag]属性赋值异常，[2]数据过大或者过小。"},
        {"Flag", "yes", "给[TSample.Flag]属性赋值异常，[yes]不是正确的布尔数据格式。"},
        {"Tri", "5", "给[TSample.Tri]属性赋值异常，[5]数据过大或者过小。"},
        {"Kind", "kOther", "给[TSample.Kind]属性赋值异常，[kOther]数据过大或者过小。"},
        {"Money", "12a", "给[TSample.Money]属性赋值异常，[12a]不是正确的金额数据格式。"},
        {"Day", "2024-03-15-16", "给[TSample.Day]属性赋值异常，[2024-03-15-16]不是正确的日期数据格式。"},
    };
    for (const auto& c : cases) {
        auto obj = TBusinessObject::Create<TSample>();
        const std::string before = obj->GetValueByName(c.field);
        try {
            obj->SetValueByName(c.field, c.text);
            ADD_FAILURE() << c.field << " <- " << c.text << " was accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(obj->GetValueByName(c.field), before) << "a failed parse leaves the field as it was";
    }
}

TEST_F(TBusinessObjectTest, RangeAndFormatFailuresKeepTheirKinds) {
    auto obj = TBusinessObject::Create<TSample>();
    EXPECT_THROW(obj->SetValueByName("Count", "3000000000"), rtl::ERangeError);
    EXPECT_THROW(obj->SetValueByName("Count", "abc"), rtl::EConvertError);
}

TEST_F(TBusinessObjectTest, FieldsByIndexAndName) {
    auto obj = TBusinessObject::Create<TSample>();
    EXPECT_EQ(obj->FieldCount(), 13);
    EXPECT_EQ(obj->FieldName(0), "Count");
    EXPECT_EQ(obj->IndexOfField("money"), 4);
    EXPECT_EQ(obj->IndexOfField("Nope"), -1);
    EXPECT_EQ(obj->GetFieldTypeByName("Nope"), -1);
    EXPECT_TRUE(obj->HasField("NAME"));
    EXPECT_FALSE(obj->HasField(""));
    EXPECT_EQ(obj->GetValueByName("Nope"), "");
    obj->SetValueByName("Nope", "1");
    obj->SetValueByName("ReadOnly", "changed");
    EXPECT_EQ(obj->GetValueByName("ReadOnly"), "fixed");
    struct Case {
        const char* field;
        int32_t code;
    } codes[] = {{"Count", 0}, {"Big", 16}, {"Name", 1}, {"Money", 3}, {"Ratio", 2}, {"Flag", 8},
                 {"Tri", 8},   {"Kind", 8}, {"Day", 4},  {"Clock", 5}, {"Stamp", 6}};
    for (const auto& c : codes)
        EXPECT_EQ(obj->GetFieldTypeByName(c.field), c.code) << c.field;
}

TEST_F(TBusinessObjectTest, ResetValues) {
    auto obj = TBusinessObject::Create<TSample>();
    obj->SetValueByName("Count", "5");
    obj->SetValueByName("Name", "x");
    obj->SetValueByName("Money", "3");
    obj->SetValueByName("Flag", "1");
    obj->SetValueByName("Kind", "kBonus");
    obj->ResetValues();
    EXPECT_EQ(obj->GetValueByName("Count"), "0");
    EXPECT_EQ(obj->GetValueByName("Name"), "");
    EXPECT_EQ(obj->GetValueByName("Money"), "0.00");
    EXPECT_EQ(obj->GetValueByName("Flag"), "0");
    EXPECT_EQ(obj->GetValueByName("Tri"), "ALL");
    EXPECT_EQ(obj->GetValueByName("Kind"), "kBonus") << "other enumerations are left alone";
    EXPECT_EQ(obj->GetValueByName("Day"), "0100-01-01");
    EXPECT_EQ(obj->GetValueByName("Stamp"), "0100-01-01 00:00:00");
    EXPECT_EQ(obj->GetValueByName("ReadOnly"), "fixed");
}

TEST_F(TBusinessObjectTest, AssignCopiesFieldsOfTheSameNameThroughVariants) {
    auto target = TBusinessObject::Create<TSample>();
    auto source = TBusinessObject::Create<TOther>();
    target->Assign(source.get());
    EXPECT_EQ(target->Count, 7);
    EXPECT_EQ(target->Name, "张三");
    EXPECT_EQ(target->Kind, TKind::kBonus);
    EXPECT_EQ(target->GetValueByName("Money"), "0.00");
}

TEST_F(TBusinessObjectTest, ReferenceCounting) {
    TSample* raw = nullptr;
    {
        auto obj = TBusinessObject::Create<TSample>();
        raw = obj.get();
        EXPECT_EQ(obj->GetRefCount(), 1);
        rtl::IPtr<host::IBusinessObject> intf;
        EXPECT_TRUE(rtl::Supports<host::IBusinessObject>(static_cast<rtl::IInterface*>(raw), &intf));
        EXPECT_EQ(obj->GetRefCount(), 2);
        EXPECT_THROW(obj->Free(), rtl::EInvalidPointer) << "a referenced object is not freed";
    }
    (void)raw;
}

TEST_F(TBusinessObjectTest, StrToDateTimeDefExAnswersTheDefaultForNonsense) {
    EXPECT_EQ(StrToDateTimeDefEx("abc", 42.0), 42.0);
    EXPECT_EQ(StrToDateTimeDefEx("20240315", 0.0), rtl::EncodeDate(2024, 3, 15));
}

TEST(TextFiles, SaveThenLoadGivesTheSameBytes) {
    const rtltest::TTempDir dir("zov_bo_test");
    const std::string file = dir.Path("report.~tmp");
    SaveStringToFile("第一行\r\nline 2", file);
    EXPECT_EQ(LoadStringFromFile(file), "第一行\r\nline 2");
    SaveStringToFile("", file);
    EXPECT_EQ(LoadStringFromFile(file), "");
    std::filesystem::remove(file);
    EXPECT_THROW(LoadStringFromFile(file), rtl::EFOpenError);
}

} // namespace
} // namespace zov

namespace zov {
namespace {

TEST(NewLocalVar, TheListLivesAsLongAsTheGuard) {
    rtl::IPtr<ILocalVarObject> guard;
    rtl::TStringList* list = NewLocalVar(std::make_unique<rtl::TStringList>(), guard);
    list->Add("kept");
    auto second = guard;
    guard = nullptr;
    EXPECT_EQ(list->Count(), 1) << "still held by the second reference";
    second = nullptr; // frees the list; the sanitizer build reports a leak otherwise
}

} // namespace
} // namespace zov

#include "tests/frame/FrameTesting.h"

namespace {

using LenientDates = zovtest::HostedUnits;

TEST_F(LenientDates, OnlyTheRaisingParserLogsItsFailure) {
    const size_t before = LogLines().size();
    EXPECT_EQ(zov::StrToDateTimeDefEx("abc", 7.0), 7.0);
    EXPECT_EQ(LogLines().size(), before);
    EXPECT_THROW(zov::StrToDateTimeEx("abc"), rtl::EConvertError);
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().Msg.find("转为日期失败，当前日期格式：yyyy/M/d"), std::string::npos) << lines.back().Msg;
}

} // namespace
