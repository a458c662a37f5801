/*
 * Exercises published properties: classes register accessors under names, and the tests read,
 * write and describe members through the class information built from them. TBase, TItem and
 * TSpecial form a chain, so inherited, redeclared and added properties can be compared. A write by
 * name is checked for kind, range or class before it reaches the object, and many tests look at
 * the object afterwards to see that a refused value left it as it was. Objects are made per test,
 * but class information and the class registry are shared, so the registry test removes its entry
 * at the end.
 */
#include "platform/rtl/TypInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using rtl::Currency;
using rtl::Variant;

// The ordinals 0 to 5 are used as plain numbers further down, such as 3 for alLeft and 6 for the
// first value out of range.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
RTL_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")

enum class TFrameSide { sdLeft, sdTop, sdRight, sdBottom };
// The ordinal is also the bit in the set: sdLeft is 1, sdTop 2, sdRight 4 and sdBottom 8, so the
// full set is 15.
RTL_ENUM_NAMES(TFrameSide, "sdLeft", "sdTop", "sdRight", "sdBottom")
using TFrameSides = rtl::TSet<TFrameSide>;

// The base is virtual so that a class reaching IInterface along two paths can share one such base
// and convert to it without ambiguity.
struct IService : virtual rtl::IInterface {
    RTL_IID("{6F1D2C3B-4A59-4E68-9D7C-8B9A0F1E2D3C}");
};

class TService : public rtl::TInterfacedObject, public IService {
protected:
    // Answers for IService first and leaves other identifiers to the base. A plain
    // TInterfacedObject lacks this step, which is why the Service property refuses it.
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<IService>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }
};

using TNotifyEvent = std::function<void(rtl::TObjectBase*)>;

class TBase : public rtl::TObjectBase {
    RTL_DECLARE_PUBLISHED(TBase, rtl::TObjectBase);

public:
    std::string Name;
    int32_t Tag = 0;
};

// A member pointer given twice serves for reading and for writing. Tag declares no default, so its
// initial 0 does not count as a default value.
RTL_PUBLISHED(TBase) {
    reg.String("Name", &TBase::Name, &TBase::Name);
    reg.Integer("Tag", &TBase::Tag, &TBase::Tag);
}

// Carries properties of many different kinds. The initial values matter: where a default is
// registered, the member starts out equal to it, and the test of fresh values depends on that.
class TItem : public TBase {
    RTL_DECLARE_PUBLISHED(TItem, TBase);

public:
    int32_t Count() const { return FCount; }
    void SetCount(int32_t value) { FCount = value; }
    int32_t Fixed() const { return 7; }
    // Has the signature TNotifyEvent expects, so it can be bound to OnChange. HandleOther is
    // published as well but takes and returns an int, which makes it the handler that binding must
    // refuse.
    void HandleChange(rtl::TObjectBase*) { ++Changes; }
    int HandleOther(int x) { return x; }

    uint8_t Level = 0;
    int64_t Big = 0;
    char Letter = 'A';
    char16_t Wide = u'W';
    bool Active = true;
    TAlign Align = alTop;
    rtl::TriState State = rtl::TriState::ALL;
    TFrameSides Sides{TFrameSide::sdLeft, TFrameSide::sdTop, TFrameSide::sdRight, TFrameSide::sdBottom};
    double Ratio = 0;
    float Small = 0;
    Currency Amount;
    rtl::TDateTime Stamp = 0;
    rtl::TDate Day = 0;
    rtl::TTime Clock = 0;
    std::string Title;
    Variant Extra;
    // A bare pointer that owns nothing; the tests let it point at objects on the stack.
    TItem* Next = nullptr;
    TNotifyEvent OnChange;
    rtl::IPtr<IService> Service;
    bool ParentColor = false;
    int32_t Color = 5;
    // Public in C++ but not registered, so it cannot be found by name.
    int Changes = 0;

private:
    // Asked at the moment of the query, so switching ParentColor changes whether Color is stored
    // without touching Color itself.
    bool IsColorStored() const { return !ParentColor; }
    int32_t FCount = 0;
};

// The order of these lines fixes the order and the index of the properties, behind those of TBase.
// A trailing value is the declared default, which is compared with the current value and is not
// assigned to the member.
RTL_PUBLISHED(TItem) {
    reg.Integer("Count", &TItem::Count, &TItem::SetCount, 0);
    // Without a second accessor the property is read-only.
    reg.Integer("Fixed", &TItem::Fixed);
    reg.Integer("Level", &TItem::Level, &TItem::Level, 0);
    reg.Integer("Big", &TItem::Big, &TItem::Big);
    reg.Char("Letter", &TItem::Letter, &TItem::Letter, 'A');
    reg.Char("Wide", &TItem::Wide, &TItem::Wide);
    reg.Enum("Active", &TItem::Active, &TItem::Active, true);
    reg.Enum("Align", &TItem::Align, &TItem::Align, alTop);
    reg.Enum("State", &TItem::State, &TItem::State);
    reg.Set("Sides", &TItem::Sides, &TItem::Sides,
            TFrameSides{TFrameSide::sdLeft, TFrameSide::sdTop, TFrameSide::sdRight, TFrameSide::sdBottom});
    reg.Float("Ratio", &TItem::Ratio, &TItem::Ratio);
    reg.Float("Small", &TItem::Small, &TItem::Small);
    reg.Currency("Amount", &TItem::Amount, &TItem::Amount);
    reg.DateTime("Stamp", &TItem::Stamp, &TItem::Stamp);
    reg.Date("Day", &TItem::Day, &TItem::Day);
    reg.Time("Clock", &TItem::Clock, &TItem::Clock);
    // The member is a std::string like Name; it is the registering call that makes its kind
    // tkWString instead of tkLString.
    reg.WideString("Title", &TItem::Title, &TItem::Title);
    reg.Variant("Extra", &TItem::Extra, &TItem::Extra);
    reg.Object("Next", &TItem::Next, &TItem::Next);
    // An alias of std::function leaves no trace of its name in the type, so the name is handed
    // over as text. The interface below gets its name the same way.
    reg.Event("OnChange", &TItem::OnChange, &TItem::OnChange, "TNotifyEvent");
    reg.Interface("Service", &TItem::Service, &TItem::Service, "IService");
    // Stored adds the predicate and TypeName replaces "Integer" in descriptions; the kind stays
    // tkInteger.
    reg.Integer("Color", &TItem::Color, &TItem::Color, 5).Stored(&TItem::IsColorStored).TypeName("TColor");
    reg.Enum("ParentColor", &TItem::ParentColor, &TItem::ParentColor, false);
    reg.Method("HandleChange", &TItem::HandleChange);
    reg.Method("HandleOther", &TItem::HandleOther);
}

// Redeclares Count with another default and adds a property of its own.
class TSpecial : public TItem {
    RTL_DECLARE_PUBLISHED(TSpecial, TItem);

public:
    int32_t Extra2 = 0;
};

RTL_PUBLISHED(TSpecial) {
    // The accessors are those inherited from TItem, so both declarations work on the same FCount
    // and differ in the default, 3 instead of 0.
    reg.Integer("Count", &TSpecial::Count, &TSpecial::SetCount, 3);
    // Callables taking the object serve as accessors just as member pointers do; the first reads
    // and the second writes.
    reg.Integer(
        "Extra2", [](const TSpecial& s) { return s.Extra2; }, [](TSpecial& s, int32_t v) { s.Extra2 = v; });
}

// A form-like root: its field names a component that the resource makes and writes as itself.
class TFieldRoot : public TBase {
    RTL_DECLARE_PUBLISHED(TFieldRoot, TBase);

public:
    TItem* Part = nullptr;
};

RTL_PUBLISHED(TFieldRoot) {
    reg.Field("Part", &TFieldRoot::Part);
}

// Returns the message of an E or of a class derived from it. Other exceptions pass through and
// fail the test, and a call that throws nothing yields "no error", which then shows in the failed
// comparison.
template <class E, class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return "no error";
}

TEST(ClassInfo, ListsInheritedPropertiesFirstInDeclarationOrder) {
    const rtl::TClassInfo& info = TItem::StaticClassInfo();
    EXPECT_EQ(info.ClassName(), "TItem");
    EXPECT_EQ(info.ClassParent(), &TBase::StaticClassInfo());
    EXPECT_EQ(TBase::StaticClassInfo().ClassParent(), &rtl::TObjectBase::StaticClassInfo());
    EXPECT_EQ(rtl::TObjectBase::StaticClassInfo().ClassName(), "TObject");
    EXPECT_EQ(rtl::TObjectBase::StaticClassInfo().PropCount(), 0);
    EXPECT_TRUE(info.InheritsFrom(TBase::StaticClassInfo()));
    EXPECT_FALSE(TBase::StaticClassInfo().InheritsFrom(info));

    // Name and Tag come from TBase, the rest from TItem in order of registration. The published
    // methods are not part of this list.
    const char* names[] = {"Name",  "Tag",   "Count", "Fixed",    "Level",   "Big",    "Letter",     "Wide", "Active",
                           "Align", "State", "Sides", "Ratio",    "Small",   "Amount", "Stamp",      "Day",  "Clock",
                           "Title", "Extra", "Next",  "OnChange", "Service", "Color",  "ParentColor"};
    // Has to stop the test on a mismatch, since the loop indexes names by the property count.
    ASSERT_EQ(info.PropCount(), static_cast<int>(std::size(names)));
    for (int i = 0; i < info.PropCount(); ++i) {
        EXPECT_EQ(info.Properties()[i]->Name, names[i]);
        EXPECT_EQ(info.Properties()[i]->Index, i);
    }
    // Lookup ignores case and returns the very entry of the list, so pointers can be compared.
    EXPECT_EQ(info.FindProp("align"), info.Properties()[9]);
    EXPECT_EQ(info.FindProp("NAME"), info.Properties()[0]);
    EXPECT_EQ(info.FindProp("Nope"), nullptr);
    EXPECT_EQ(info.FindProp(""), nullptr);

    TItem item;
    EXPECT_EQ(item.ClassName(), "TItem");
    EXPECT_TRUE(item.InheritsFrom(TBase::StaticClassInfo()));
    EXPECT_EQ(rtl::GetPropInfo(item, "count"), info.Properties()[2]);
    EXPECT_TRUE(rtl::IsPublishedProp(item, "OnChange"));
    EXPECT_FALSE(rtl::IsPublishedProp(item, "Changes"));
}

TEST(ClassInfo, KindsAndTypeNames) {
    // Kind and type name answer different questions: Double, Currency and TDateTime share tkFloat
    // and are told apart by name, while Level has the kind of Tag but is called "Byte".
    struct Case {
        const char* name;
        rtl::TTypeKind kind;
        const char* typeName;
    } cases[] = {
        {"Name", rtl::tkLString, "string"},
        {"Tag", rtl::tkInteger, "Integer"},
        {"Level", rtl::tkInteger, "Byte"},
        {"Big", rtl::tkInt64, "Int64"},
        {"Letter", rtl::tkChar, "AnsiChar"},
        {"Wide", rtl::tkWChar, "WideChar"},
        {"Active", rtl::tkEnumeration, "Boolean"},
        {"Align", rtl::tkEnumeration, "TAlign"},
        {"State", rtl::tkEnumeration, "TriState"},
        {"Sides", rtl::tkSet, "set of TFrameSide"},
        {"Ratio", rtl::tkFloat, "Double"},
        {"Small", rtl::tkFloat, "Single"},
        {"Amount", rtl::tkFloat, "Currency"},
        {"Stamp", rtl::tkFloat, "TDateTime"},
        {"Day", rtl::tkFloat, "TDate"},
        {"Clock", rtl::tkFloat, "TTime"},
        {"Title", rtl::tkWString, "WideString"},
        {"Extra", rtl::tkVariant, "Variant"},
        {"Next", rtl::tkClass, "TItem"},
        {"OnChange", rtl::tkMethod, "TNotifyEvent"},
        {"Service", rtl::tkInterface, "IService"},
        {"Color", rtl::tkInteger, "TColor"},
    };
    TItem item;
    for (const auto& c : cases) {
        const rtl::TPropInfo* p = rtl::GetPropInfo(item, c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->Kind(), c.kind) << c.name;
        EXPECT_EQ(rtl::PropType(item, c.name), c.kind) << c.name;
        EXPECT_EQ(p->TypeName(), c.typeName) << c.name;
    }
    // For an object property the type leads on to the class information of the declared class.
    EXPECT_EQ(rtl::GetPropInfo(item, "Next")->PropType->ClassType(), &TItem::StaticClassInfo());
    EXPECT_EQ(rtl::GetPropInfo(item, "Amount")->PropType->FloatType, rtl::ftCurr);
    const rtl::TTypeInfo& level = *rtl::GetPropInfo(item, "Level")->PropType;
    EXPECT_EQ(level.MinValue, 0);
    EXPECT_EQ(level.MaxValue, 255);
    // An enumeration need not start at 0: ALL is -1 and YES is 1, so range checks have to use both
    // limits.
    const rtl::TTypeInfo& state = rtl::TypeInfoOf<rtl::TriState>();
    EXPECT_EQ(state.MinValue, -1);
    EXPECT_EQ(state.MaxValue, 1);
    EXPECT_FALSE(rtl::GetPropInfo(item, "Fixed")->IsWritable());
    EXPECT_TRUE(rtl::GetPropInfo(item, "Count")->IsWritable());
}

TEST(ClassInfo, RedeclaredPropertyKeepsItsPlace) {
    const rtl::TClassInfo& info = TSpecial::StaticClassInfo();
    // Declaring Count again replaces the inherited entry and Extra2 adds one, hence one more
    // property than TItem and not two.
    ASSERT_EQ(info.PropCount(), TItem::StaticClassInfo().PropCount() + 1);
    EXPECT_EQ(info.Properties()[2]->Name, "Count");
    EXPECT_EQ(info.Properties()[2]->Default, 3);
    EXPECT_EQ(TItem::StaticClassInfo().Properties()[2]->Default, 0);
    EXPECT_EQ(info.Properties().back()->Name, "Extra2");
    // Found by name as the descendant declares it, the ancestor's list untouched.
    EXPECT_EQ(info.FindProp("count"), info.Properties()[2]);
    EXPECT_EQ(TItem::StaticClassInfo().FindProp("COUNT"), TItem::StaticClassInfo().Properties()[2]);
    EXPECT_EQ(TItem::StaticClassInfo().FindProp("Extra2"), nullptr);

    TSpecial special;
    // The value 3 is the default for a TSpecial; on a TItem the same value would not be.
    rtl::SetOrdProp(special, "Count", 3);
    EXPECT_EQ(special.Count(), 3);
    EXPECT_TRUE(rtl::IsDefaultPropValue(special, "Count"));
    rtl::SetOrdProp(special, "Extra2", 9);
    EXPECT_EQ(special.Extra2, 9);
    // Inherited properties work on the descendant's instance through the ancestor's accessors.
    rtl::SetStrProp(special, "Name", "s");
    EXPECT_EQ(special.Name, "s");
}

TEST(Properties, OrdinalsAreRangeChecked) {
    TItem item;
    rtl::SetOrdProp(item, "Count", -5);
    EXPECT_EQ(item.Count(), -5);
    EXPECT_EQ(rtl::GetOrdProp(item, "Count"), -5);
    EXPECT_EQ(rtl::GetOrdProp(item, "Fixed"), 7);

    // Pairs a value at the limit with its neighbour beyond it. Sides ends at 15, four elements
    // with a bit each, so 16 would set a fifth bit. Letter has to read back as 255 even where char
    // is signed.
    struct Case {
        const char* name;
        int64_t good;
        int64_t bad;
    } cases[] = {{"Level", 255, 256},   {"Level", 0, -1},  {"Count", INT32_MIN, int64_t{INT32_MAX} + 1},
                 {"Active", 1, 2},      {"Align", 5, 6},   {"State", -1, 2},
                 {"State", 1, -2},      {"Sides", 15, 16}, {"Letter", 255, 256},
                 {"Wide", 65535, 65536}};
    for (const auto& c : cases) {
        rtl::SetOrdProp(item, c.name, c.good);
        EXPECT_EQ(rtl::GetOrdProp(item, c.name), c.good) << c.name;
        EXPECT_EQ(MessageOf<rtl::ERangeError>([&] { rtl::SetOrdProp(item, c.name, c.bad); }), "Range check error")
            << c.name;
        // The value set before is still there, so the range is checked before the setter runs.
        EXPECT_EQ(rtl::GetOrdProp(item, c.name), c.good) << c.name;
    }
    rtl::SetInt64Prop(item, "Big", INT64_MIN);
    EXPECT_EQ(rtl::GetInt64Prop(item, "Big"), INT64_MIN);
    // The last State row of the table wrote 1, and the refused -2 did not disturb it.
    EXPECT_EQ(item.State, rtl::TriState::YES);
    rtl::SetOrdProp(item, "Letter", 'z');
    EXPECT_EQ(item.Letter, 'z');
}

TEST(Properties, WrongKindsReadOnlyAndUnknownNames) {
    TItem item;
    // The message names the type the property has, not the one the caller asked for.
    EXPECT_EQ(MessageOf<rtl::EPropertyConvertError>([&] { rtl::GetStrProp(item, "Count"); }),
              "Invalid property type: Integer");
    EXPECT_EQ(MessageOf<rtl::EPropertyConvertError>([&] { rtl::SetOrdProp(item, "Name", 1); }),
              "Invalid property type: string");
    EXPECT_EQ(MessageOf<rtl::EPropertyConvertError>([&] { rtl::GetSetProp(item, "Align"); }),
              "Invalid property type: TAlign");
    EXPECT_EQ(MessageOf<rtl::EPropertyError>([&] { rtl::SetOrdProp(item, "Fixed", 1); }),
              "Property Fixed is read-only");
    EXPECT_EQ(MessageOf<rtl::EPropertyError>([&] { rtl::GetPropValue(item, "Nope"); }), "Property Nope does not exist");
    EXPECT_EQ(MessageOf<rtl::EPropertyError>([&] { rtl::SetPropValue(item, "Nope", 1); }),
              "Property Nope does not exist");
    // A property of one class used on an object of an unrelated class.
    TBase base;
    // The property information holds accessors for a TItem. The object's class is checked first,
    // since running them on a plain TBase would read a member it does not have.
    EXPECT_THROW(rtl::GetOrdProp(base, *rtl::GetPropInfo(item, "Count")), rtl::EInvalidCast);
}

TEST(Properties, EnumerationNamesAndValues) {
    const rtl::TTypeInfo& align = rtl::TypeInfoOf<TAlign>();
    // The two lookups report failure differently: an ordinal without a name gives empty text, an
    // unknown name gives -1.
    EXPECT_EQ(rtl::GetEnumName(align, 2), "alBottom");
    EXPECT_EQ(rtl::GetEnumName(align, 6), "");
    EXPECT_EQ(rtl::GetEnumValue(align, "ALCLIENT"), 5);
    EXPECT_EQ(rtl::GetEnumValue(align, "alMiddle"), -1);
    const rtl::TTypeInfo& boolean = rtl::TypeInfoOf<bool>();
    EXPECT_EQ(rtl::GetEnumName(boolean, 1), "True");
    EXPECT_EQ(rtl::GetEnumValue(boolean, "false"), 0);
    EXPECT_EQ(rtl::GetEnumName(rtl::TypeInfoOf<rtl::TriState>(), -1), "ALL");
    EXPECT_EQ(rtl::GetEnumValue(rtl::TypeInfoOf<rtl::TriState>(), "yes"), 1);
    // An integer type has no names, so the number itself is written out.
    EXPECT_EQ(rtl::GetEnumName(rtl::TypeInfoOf<int32_t>(), -12), "-12");

    TItem item;
    EXPECT_EQ(rtl::GetEnumProp(item, "Align"), "alTop");
    rtl::SetEnumProp(item, "Align", "alclient");
    EXPECT_EQ(item.Align, alClient);
    rtl::SetEnumProp(item, "State", "yes");
    EXPECT_EQ(item.State, rtl::TriState::YES);
    EXPECT_EQ(MessageOf<rtl::EPropertyConvertError>([&] { rtl::SetEnumProp(item, "Align", "alMiddle"); }),
              "Invalid property element: alMiddle");
    EXPECT_EQ(item.Align, alClient);
}

TEST(Properties, SetsAsText) {
    TItem item;
    EXPECT_EQ(rtl::GetSetProp(item, "Sides"), "sdLeft,sdTop,sdRight,sdBottom");
    // Brackets, blanks and letter case are free on input, but output uses the declared spelling
    // without blanks. "[sdLeft, sdBottom]" sets bits 0 and 3, which is 1 + 8 = 9.
    struct Case {
        const char* text;
        uint32_t bits;
        const char* bracketed;
    } cases[] = {{"[sdLeft, sdBottom]", 0b1001, "[sdLeft,sdBottom]"},
                 {"sdtop,sdright", 0b0110, "[sdTop,sdRight]"},
                 {"[]", 0, "[]"},
                 {"", 0, "[]"}};
    for (const auto& c : cases) {
        rtl::SetSetProp(item, "Sides", c.text);
        EXPECT_EQ(item.Sides.ToInt(), c.bits) << c.text;
        EXPECT_EQ(rtl::GetSetProp(item, "Sides", true), c.bracketed) << c.text;
    }
    // One unknown element refuses the whole text. sdLeft is valid and still not applied: the set
    // stays empty, as the last row left it.
    EXPECT_EQ(MessageOf<rtl::EPropertyConvertError>([&] { rtl::SetSetProp(item, "Sides", "[sdLeft,sdMiddle]"); }),
              "Invalid property element: sdMiddle");
    EXPECT_TRUE(item.Sides.Empty());
    EXPECT_EQ(rtl::StringToSet(*rtl::GetPropInfo(item, "Sides")->PropType, "sdBottom"), 8);
}

TEST(Properties, FloatsCurrencyAndDates) {
    TItem item;
    rtl::SetFloatProp(item, "Ratio", 0.1);
    EXPECT_EQ(item.Ratio, 0.1);
    // Writing narrows to float and reading widens that float again, so the result is the double
    // nearest to 0.1f and not 0.1.
    rtl::SetFloatProp(item, "Small", 0.1);
    EXPECT_EQ(item.Small, 0.1f);
    EXPECT_DOUBLE_EQ(rtl::GetFloatProp(item, "Small"), static_cast<double>(0.1f));
    // The raw value counts ten-thousandths: 1234.56785 makes 12345678.5 of them and is kept as
    // 12345678.
    rtl::SetFloatProp(item, "Amount", 1234.56785);
    EXPECT_EQ(item.Amount.raw(), 12345678); // rounded to four decimals
    rtl::SetCurrProp(item, "Amount", Currency::FromRaw(-5));
    EXPECT_EQ(rtl::GetCurrProp(item, "Amount").raw(), -5);
    EXPECT_DOUBLE_EQ(rtl::GetFloatProp(item, "Amount"), -0.0005);
    // Currency access also works on a Double, with conversion both ways: raw 25000 is 2.5.
    rtl::SetCurrProp(item, "Ratio", Currency::FromRaw(25000));
    EXPECT_EQ(item.Ratio, 2.5);
    EXPECT_EQ(rtl::GetCurrProp(item, "Ratio").raw(), 25000);
    rtl::SetFloatProp(item, "Stamp", rtl::MinDateTime);
    EXPECT_EQ(item.Stamp, rtl::MinDateTime);
    EXPECT_THROW(rtl::SetFloatProp(item, "Count", 1), rtl::EPropertyConvertError);
}

TEST(Properties, ValuesAsVariants) {
    TItem item;
    item.SetCount(3);
    item.Amount = Currency::FromRaw(12345000);
    item.Stamp = rtl::EncodeDateTime(2024, 3, 15, 10, 0, 0, 0);
    item.Day = rtl::EncodeDate(2024, 3, 15);
    item.Name = "n";
    item.Title = "标题";
    // Enumerations and sets come out as names, a character as its code, an unset object reference
    // as the number 0 and an event as the name of its type. A date at midnight is written without
    // a time, as Day shows against Stamp.
    struct Case {
        const char* name;
        rtl::TVarType type;
        const char* text;
    } cases[] = {
        {"Name", rtl::varString, "n"},
        {"Count", rtl::varInteger, "3"},
        {"Letter", rtl::varInteger, "65"},
        {"Active", rtl::varString, "True"},
        {"Align", rtl::varString, "alTop"},
        {"State", rtl::varString, "ALL"},
        {"Sides", rtl::varString, "sdLeft,sdTop,sdRight,sdBottom"},
        {"Amount", rtl::varCurrency, "1234.5"},
        {"Stamp", rtl::varDate, "2024/3/15 10:00:00"},
        {"Day", rtl::varDate, "2024/3/15"},
        {"Ratio", rtl::varDouble, "0"},
        {"Title", rtl::varString, "标题"},
        {"Extra", rtl::varEmpty, ""},
        {"Big", rtl::varInt64, "0"},
        {"OnChange", rtl::varString, "TNotifyEvent"},
        {"Next", rtl::varInt64, "0"},
    };
    for (const auto& c : cases) {
        const Variant v = rtl::GetPropValue(item, c.name);
        EXPECT_EQ(v.VarType(), c.type) << c.name;
        EXPECT_EQ(rtl::VarToStr(v), c.text) << c.name;
        EXPECT_EQ(rtl::GetPropText(item, c.name), c.text) << c.name;
    }
    // Passing false asks for values instead of names: alTop gives 1 and the full set 1 + 2 + 4 + 8
    // = 15.
    EXPECT_EQ(rtl::GetPropValue(item, "Active", false).VarType(), rtl::varBoolean);
    EXPECT_EQ(rtl::GetPropValue(item, "Align", false).ToInt64(), 1);
    EXPECT_EQ(rtl::GetPropValue(item, "Sides", false).ToInt64(), 15);
    EXPECT_EQ(rtl::GetPropValue(item, "Service").VarType(), rtl::varUnknown);
}

TEST(Properties, SetFromVariantsConvertsAsTheClassLibrary) {
    TItem item;
    // The rows run in order on one object, so a later row overwrites an earlier one. Fractions are
    // cut off towards zero: raw 99999 is 9.9999 and becomes 9, and -12.7 becomes -12. A number
    // given to Sides is taken as bits, so 9 means sdLeft and sdBottom.
    struct Case {
        const char* name;
        Variant value;
        const char* text; // GetPropText afterwards
    } cases[] = {
        {"Count", Variant("12.7"), "12"}, // truncated
        {"Count", Variant(-12.7), "-12"},
        {"Count", Variant(Currency::FromRaw(99999)), "9"},
        {"Level", Variant("200"), "200"},
        {"Big", Variant(int64_t{1} << 50), "1125899906842624"},
        {"Active", Variant(false), "False"},
        {"Active", Variant("TRUE"), "True"},
        {"Active", Variant(0), "False"},
        {"Align", Variant("alClient"), "alClient"},
        {"Align", Variant(3), "alLeft"},
        {"State", Variant("all"), "ALL"},
        {"State", Variant(1), "YES"},
        {"Sides", Variant("[sdTop]"), "sdTop"},
        {"Sides", Variant(9), "sdLeft,sdBottom"},
        {"Letter", Variant("B"), "66"},
        {"Letter", Variant(67), "67"},
        {"Wide", Variant("中"), "20013"},
        {"Wide", Variant("é"), "233"},
        {"Amount", Variant("1234.5678"), "1234.5678"},
        {"Amount", Variant(0.1), "0.1"},
        {"Stamp", Variant("2024/3/15 10:30"), "2024/3/15 10:30:00"},
        {"Day", Variant::FromDate(rtl::EncodeDate(2000, 2, 29)), "2000/2/29"},
        {"Ratio", Variant("0.25"), "0.25"},
        {"Title", Variant(12), "12"},
        {"Name", Variant(), ""},
        {"Extra", Variant::Null(), ""},
    };
    for (const auto& c : cases) {
        rtl::SetPropValue(item, c.name, c.value);
        EXPECT_EQ(rtl::GetPropText(item, c.name), c.text) << c.name;
    }
    // Null and Empty both turn into empty text, so the table alone could not tell which of them
    // was stored.
    EXPECT_TRUE(rtl::VarIsNull(item.Extra));

    // Besides numbers beyond the limits, a character property refuses text that is not exactly one
    // character. "中" is one character but its code does not fit Letter, while Wide takes it.
    struct Bad {
        const char* name;
        Variant value;
    };
    for (const Bad& b :
         {Bad{"Count", Variant(int64_t{1} << 40)}, Bad{"Level", Variant("256")}, Bad{"Level", Variant(-1)},
          Bad{"Active", Variant(2)}, Bad{"Align", Variant(6)}, Bad{"State", Variant(2)}, Bad{"Letter", Variant("AB")},
          Bad{"Letter", Variant("")}, Bad{"Letter", Variant("中")}, Bad{"Sides", Variant(16)}})
        EXPECT_THROW(rtl::SetPropValue(item, b.name, b.value), rtl::ERangeError) << b.name;
    // The error tells the stage that failed: an unknown element name or an unsuitable kind is a
    // property error, while text that is no number or no date fails in the Variant conversion.
    EXPECT_THROW(rtl::SetPropValue(item, "Align", Variant("alMiddle")), rtl::EPropertyConvertError);
    EXPECT_THROW(rtl::SetPropValue(item, "Count", Variant("abc")), rtl::EVariantError);
    EXPECT_THROW(rtl::SetPropValue(item, "Stamp", Variant("2024-3-15")), rtl::EVariantError);
    EXPECT_THROW(rtl::SetPropValue(item, "Next", Variant(1)), rtl::EPropertyConvertError);
    // Left by the row that wrote 3; neither 6 nor "alMiddle" got through.
    EXPECT_EQ(rtl::GetPropText(item, "Align"), "alLeft");
}

TEST(Properties, ObjectReferences) {
    TItem item, other;
    TBase unrelated;
    rtl::SetObjectProp(item, "Next", &other);
    EXPECT_EQ(item.Next, &other);
    EXPECT_EQ(rtl::GetObjectProp(item, "Next"), &other);
    rtl::SetObjectProp(item, "Next", &unrelated); // not a TItem: left as it was
    EXPECT_EQ(item.Next, &other);
    TSpecial special;
    // A descendant of the declared class is accepted, unlike the unrelated object above.
    rtl::SetObjectProp(item, "Next", &special);
    EXPECT_EQ(item.Next, &special);
    rtl::SetObjectProp(item, "Next", nullptr);
    EXPECT_EQ(item.Next, nullptr);
}

TEST(Properties, EventsBindPublishedMethodsByName) {
    TItem form, button;
    // The result ties the method to the object it was looked up on, and the name is reported as
    // registered, not as typed. An unknown name gives an empty method instead of an exception.
    const rtl::TMethod handler = rtl::MethodByName(form, "handlechange");
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler.Data, &form);
    EXPECT_EQ(handler.Name, "HandleChange");
    EXPECT_FALSE(rtl::MethodByName(form, "Missing"));

    rtl::SetMethodProp(button, "OnChange", handler);
    ASSERT_TRUE(button.OnChange);
    // The handler runs on form, the object stored in Data, while the argument is just the sender.
    // That is why the counter of button stays at 0.
    button.OnChange(&button);
    EXPECT_EQ(form.Changes, 1);
    EXPECT_EQ(button.Changes, 0);
    EXPECT_TRUE(rtl::GetMethodProp(button, "OnChange").has_value());
    EXPECT_FALSE(rtl::IsDefaultPropValue(button, "OnChange"));

    // The lookup succeeds because HandleOther is published; it is the binding that fails on the
    // signature.
    EXPECT_THROW(rtl::SetMethodProp(button, "OnChange", rtl::MethodByName(form, "HandleOther")),
                 rtl::EPropertyConvertError);
    // An empty method clears the event, and an unset event counts as its default.
    rtl::SetMethodProp(button, "OnChange", rtl::TMethod{});
    EXPECT_FALSE(button.OnChange);
    EXPECT_TRUE(rtl::IsDefaultPropValue(button, "OnChange"));
}

TEST(Properties, InterfacesAreCheckedAndCounted) {
    TItem item;
    auto service = rtl::MakeIntf<TService>();
    rtl::SetInterfaceProp(item, "Service", rtl::IPtr<rtl::IInterface>(service.get()));
    EXPECT_EQ(item.Service.get(), static_cast<IService*>(service.get()));
    // One reference is held by the local variable and one by the property; the temporary pointer
    // has released its own by now.
    EXPECT_EQ(service->RefCount(), 2);
    EXPECT_TRUE(rtl::GetInterfaceProp(item, "Service"));
    // An empty Variant clears the property and gives back its reference, which takes the count
    // from 2 to 1.
    rtl::SetPropValue(item, "Service", Variant());
    EXPECT_FALSE(item.Service);
    EXPECT_EQ(service->RefCount(), 1);

    auto plain = rtl::MakeIntf<rtl::TInterfacedObject>();
    // This object does not answer to the identifier of IService, so the property stays empty.
    EXPECT_THROW(rtl::SetInterfaceProp(item, "Service", plain), rtl::EIntfCastError);
    EXPECT_FALSE(item.Service);
}

TEST(Properties, StoredAndDefaultValues) {
    TItem item;
    // Tag, Wide and State have no declared default, so they differ from it whatever they hold.
    // Big, the floats, strings, references and the Variant need no declaration: zero or empty is
    // their default.
    struct Case {
        const char* name;
        bool isDefault;
    } fresh[] = {{"Name", true},   {"Tag", false},  {"Count", true},   {"Level", true}, {"Big", true},
                 {"Letter", true}, {"Wide", false}, {"Active", true},  {"Align", true}, {"State", false},
                 {"Sides", true},  {"Ratio", true}, {"Amount", true},  {"Stamp", true}, {"Title", true},
                 {"Extra", true},  {"Next", true},  {"Service", true}, {"Color", true}, {"ParentColor", true}};
    for (const auto& c : fresh)
        EXPECT_EQ(rtl::IsDefaultPropValue(item, c.name), c.isDefault) << c.name;

    item.SetCount(1);
    // alNone is ordinal 0 but the declared default is alTop. The empty set below differs from its
    // default for the same reason, and Null is not the Empty that Extra starts with.
    item.Align = alNone;
    item.Sides = {};
    item.Amount = Currency::FromRaw(1);
    item.Name = "x";
    item.Extra = Variant::Null();
    for (const char* name : {"Count", "Align", "Sides", "Amount", "Name", "Extra"})
        EXPECT_FALSE(rtl::IsDefaultPropValue(item, name)) << name;

    // Storing is a separate question from the default: Color still holds its default 5 and is
    // reported as stored, because the predicate alone decides.
    EXPECT_TRUE(rtl::IsStoredProp(item, "Color"));
    EXPECT_TRUE(rtl::IsStoredProp(item, "Count"));
    item.ParentColor = true;
    EXPECT_FALSE(rtl::IsStoredProp(item, "Color"));
}

TEST(Properties, AFieldIsSetAndReadByNameButNeverStored) {
    TFieldRoot root;
    TItem part;
    TBase unrelated;
    rtl::SetObjectProp(root, "Part", &part);
    EXPECT_EQ(root.Part, &part);
    EXPECT_EQ(rtl::GetObjectProp(root, "Part"), &part);
    rtl::SetObjectProp(root, "Part", &unrelated); // not a TItem: left as it was
    EXPECT_EQ(root.Part, &part);
    // The reference is set at this point, so the answer comes from the registration as a field and
    // not from the value.
    EXPECT_FALSE(rtl::IsStoredProp(root, "Part"));
    EXPECT_TRUE(rtl::IsStoredProp(root, "Name"));
}

TEST(Properties, GenericWalkOverAnObjectsOwnList) {
    TSpecial special;
    special.Name = "row";
    special.SetCount(4);
    std::vector<std::string> texts;
    // TSpecial has 26 properties, the 25 of TItem plus Extra2, and leaving out Service makes 25
    // texts. Service comes late in the list, so the positions checked below still match the
    // property indexes.
    for (const rtl::TPropInfo* p : special.ClassInfo().Properties())
        if (p->Kind() != rtl::tkInterface)
            texts.push_back(p->Name + "=" + rtl::GetPropText(special, p));
    ASSERT_EQ(texts.size(), 25u);
    EXPECT_EQ(texts[0], "Name=row");
    EXPECT_EQ(texts[2], "Count=4");
    EXPECT_EQ(texts[8], "Active=True");
    EXPECT_EQ(texts.back(), "Extra2=0");
}

TEST(ClassRegistry, FindsRegisteredClassesByName) {
    rtl::RegisterClass(TItem::StaticClassInfo(), [](rtl::TObjectBase*) { return new TItem(); });
    // The creator given first stays in force; otherwise the creation below would have nothing to
    // call.
    rtl::RegisterClass(TItem::StaticClassInfo(), nullptr); // again: ignored
    EXPECT_EQ(rtl::GetClass("titem"), &TItem::StaticClassInfo());
    EXPECT_EQ(&rtl::FindClass("TItem"), &TItem::StaticClassInfo());
    // Registering TItem does not bring in its descendants. GetClass reports an unknown name with
    // nullptr, FindClass with an exception.
    EXPECT_EQ(rtl::GetClass("TSpecial"), nullptr);
    EXPECT_EQ(MessageOf<rtl::EClassNotFound>([] { rtl::FindClass("TMissing"); }), "Class TMissing not found");

    // The creator returns a new object that the caller has to own, hence the unique_ptr.
    std::unique_ptr<rtl::TObjectBase> made(rtl::CreateRegisteredObject(rtl::FindClass("TItem"), nullptr));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ClassName(), "TItem");
    rtl::SetPropValue(*made, "Count", Variant("8"));
    EXPECT_EQ(dynamic_cast<TItem&>(*made).Count(), 8);

    // Has the same name but is another class information object. Identity decides between a
    // harmless repeat and a clash.
    const rtl::TClassInfo impostor("TItem", &rtl::TObjectBase::StaticClassInfo());
    EXPECT_EQ(MessageOf<rtl::EFilerError>([&] { rtl::RegisterClass(impostor, nullptr); }),
              "A class named TItem already exists");
    EXPECT_THROW(rtl::CreateRegisteredObject(TSpecial::StaticClassInfo(), nullptr), rtl::EClassNotFound);

    // The registry outlives this test, so the entry is taken out again for the sake of others in
    // the same process.
    rtl::UnRegisterClass(TItem::StaticClassInfo());
    EXPECT_EQ(rtl::GetClass("TItem"), nullptr);
}

} // namespace
