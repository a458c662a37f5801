#include "host/HostBusinessObject.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

namespace hostbotest {

enum class TState { sNew, sSaved };
RTL_ENUM_NAMES(TState, "sNew", "sSaved")

class TRecord : public host::THostBusinessObject {
    RTL_DECLARE_PUBLISHED(TRecord, host::THostBusinessObject);

public:
    int32_t Count = 0;
    int64_t Big = 0;
    std::string Name;
    rtl::Currency Money;
    bool Flag = false;
    TState State = TState::sNew;
    double Day = 0;
    double Stamp = 0;
    std::string Fixed = "fixed";
};

RTL_PUBLISHED(TRecord) {
    reg.Integer("Count", &TRecord::Count, &TRecord::Count);
    reg.Integer("Big", &TRecord::Big, &TRecord::Big);
    reg.String("Name", &TRecord::Name, &TRecord::Name);
    reg.Currency("Money", &TRecord::Money, &TRecord::Money);
    reg.Enum("Flag", &TRecord::Flag, &TRecord::Flag);
    reg.Enum("State", &TRecord::State, &TRecord::State);
    reg.Date("Day", &TRecord::Day, &TRecord::Day);
    reg.DateTime("Stamp", &TRecord::Stamp, &TRecord::Stamp);
    reg.String("Fixed", &TRecord::Fixed);
}

namespace {

TEST(HostBusinessObject, TextFormsOfEveryKind) {
    auto obj = rtl::MakeIntf<TRecord>();
    struct Case {
        const char* Field;
        const char* Text;
        const char* Shown;
        int32_t Type;
    };
    const Case cases[] = {
        {"Count", "-12", "-12", host::ftcInteger},
        {"Big", "9000000000", "9000000000", host::ftcInt64},
        {"Name", " 张 三 ", " 张 三 ", host::ftcText},
        {"Money", "1,234.5", "1234.50", host::ftcCurrency},
        {"Money", "￥ 12", "12.00", host::ftcCurrency},
        {"Flag", "1", "1", host::ftcEnumeration},
        {"Flag", "false", "0", host::ftcEnumeration},
        {"State", "sSaved", "sSaved", host::ftcEnumeration},
        {"Day", "2019-01-31", "2019-01-31", host::ftcDate},
        {"Stamp", "2019-01-31 08:09:10", "2019-01-31 08:09:10", host::ftcDateTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + "=" + c.Text);
        obj->SetValueByName(c.Field, c.Text);
        EXPECT_EQ(obj->GetValueByName(c.Field), c.Shown);
        EXPECT_EQ(obj->GetFieldTypeByName(c.Field), c.Type);
    }
    EXPECT_EQ(obj->GetFieldTypeByName("Nothing"), -1);
    EXPECT_EQ(obj->GetValueByName("Nothing"), "");
    obj->SetValueByName("Nothing", "1"); // no such field: nothing happens
    EXPECT_EQ(obj->FieldCount(), 9);
    EXPECT_EQ(obj->FieldName(3), "Money");
    EXPECT_EQ(obj->IndexOfField("money"), 3);
    EXPECT_TRUE(obj->HasField("MONEY"));
    EXPECT_FALSE(obj->HasField(""));
    EXPECT_THROW(obj->GetValue(9), rtl::EListError);
}

TEST(HostBusinessObject, BadTextRaisesAndChangesNothing) {
    auto obj = rtl::MakeIntf<TRecord>();
    obj->SetValueByName("Count", "5");
    obj->SetValueByName("Money", "5");
    struct Case {
        const char* Field;
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"Count", "5.5", "字段[Count]的值[5.5]不是正确的整数。"},
        {"Count", "99999999999", "字段[Count]的值[99999999999]超出范围。"},
        {"Money", "1.2.3", "字段[Money]的值[1.2.3]不是正确的金额。"},
        {"Money", "1.000,50", "字段[Money]的值[1.000,50]不是正确的金额。"},
        {"Money", "1,2,3", "字段[Money]的值[1,2,3]不是正确的金额。"},
        {"Flag", "yes", "字段[Flag]的值[yes]不是正确的布尔值。"},
        {"State", "sGone", "字段[State]的值[sGone]不是正确的枚举值。"},
        {"Day", "2019-02-30", "字段[Day]的值[2019-02-30]不是正确的日期。"},
        {"Fixed", "x", "字段[Fixed]是只读的，不能修改。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        try {
            obj->SetValueByName(c.Field, c.Text);
            ADD_FAILURE() << "no exception";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    EXPECT_EQ(obj->GetValueByName("Count"), "5");
    EXPECT_EQ(obj->GetValueByName("Money"), "5.00");
}

TEST(HostBusinessObject, AssignCopiesExactlyAndResetEmpties) {
    auto from = rtl::MakeIntf<TRecord>();
    from->Money = rtl::Currency::FromRaw(12345678);
    from->Name = "李四";
    from->Flag = true;
    from->State = TState::sSaved;
    from->Day = rtl::EncodeDate(2019, 1, 31);
    auto to = rtl::MakeIntf<TRecord>();
    to->Assign(from.get());
    EXPECT_EQ(to->Money.raw(), 12345678);
    EXPECT_EQ(to->Name, "李四");
    EXPECT_TRUE(to->Flag);
    EXPECT_EQ(to->State, TState::sSaved);
    EXPECT_EQ(to->GetValueByName("Day"), "2019-01-31");
    EXPECT_THROW(to->Assign(nullptr), rtl::EInvalidPointer);
    to->ResetValues();
    EXPECT_EQ(to->Money.raw(), 0);
    EXPECT_EQ(to->Name, "");
    EXPECT_FALSE(to->Flag);
    EXPECT_EQ(to->State, TState::sNew);
    EXPECT_EQ(to->Fixed, "fixed");
    EXPECT_EQ(static_cast<rtl::TObjectBase*>(to.get()), to->GetObject());
    EXPECT_EQ(to->GetRefCount(), 1);
}

} // namespace
} // namespace hostbotest
