/*
 * Reads and writes the published properties of objects at run time, by property name or by
 * TPropInfo, and keeps a registry of classes that can be created by name. An access resolves a
 * TPropRef on the object's class info, picks the accessor held in the property's Access variant,
 * and calls its getter or setter; a mismatch of kind, range or direction raises an exception. The
 * variant and text conversions are built on these typed accesses. A class info copies its parent's
 * property list when it is constructed, so the parent's properties must be registered by then. The
 * class registry is one process-wide list guarded by a mutex.
 */
#include "platform/rtl/TypInfo.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <cmath>
#include <mutex>

namespace rtl {

namespace detail {

namespace {
// Builds the type info of an integer or character type. The bounds are what CheckOrdinal and
// RangedValue later test against, and int64_t holds both ends of each type used here, including
// UINT32_MAX.
TTypeInfo Ordinal(TTypeKind kind, const char* name, int64_t min, int64_t max) {
    TTypeInfo t;
    t.Kind = kind;
    t.Name = name;
    t.MinValue = min;
    t.MaxValue = max;
    return t;
}
// The FloatType set here later selects the accessor: ftCurr leads to the Currency one and any
// other value to the double one, so the info must agree with how the property was registered.
TTypeInfo FloatInfo(const char* name, TFloatType type) {
    TTypeInfo t;
    t.Kind = tkFloat;
    t.Name = name;
    t.FloatType = type;
    return t;
}
} // namespace

// Each specialization holds its info in a function-local static. It is built on first use, even
// from another static initializer, and its address stays fixed, which matters because TPropInfo
// and set infos keep pointers to it.
#define RTL_BUILTIN(Type, ...)                                                                                         \
    template <>                                                                                                        \
    const TTypeInfo& Builtin<Type>() {                                                                                 \
        static const TTypeInfo info = __VA_ARGS__;                                                                     \
        return info;                                                                                                   \
    }

// Boolean is an enumeration with the values 0 and 1. GetPropValue recognises it by the name
// "Boolean", so a property renamed through TypeName yields a number there instead of a boolean
// variant.
RTL_BUILTIN(bool, MakeEnumTypeInfo("Boolean", {"False", "True"}))
RTL_BUILTIN(char, Ordinal(tkChar, "AnsiChar", 0, 255))
RTL_BUILTIN(char16_t, Ordinal(tkWChar, "WideChar", 0, 65535))
RTL_BUILTIN(int8_t, Ordinal(tkInteger, "ShortInt", INT8_MIN, INT8_MAX))
RTL_BUILTIN(uint8_t, Ordinal(tkInteger, "Byte", 0, UINT8_MAX))
RTL_BUILTIN(int16_t, Ordinal(tkInteger, "SmallInt", INT16_MIN, INT16_MAX))
RTL_BUILTIN(uint16_t, Ordinal(tkInteger, "Word", 0, UINT16_MAX))
RTL_BUILTIN(int32_t, Ordinal(tkInteger, "Integer", INT32_MIN, INT32_MAX))
RTL_BUILTIN(uint32_t, Ordinal(tkInteger, "Cardinal", 0, UINT32_MAX))
RTL_BUILTIN(int64_t, Ordinal(tkInt64, "Int64", INT64_MIN, INT64_MAX))
RTL_BUILTIN(float, FloatInfo("Single", ftSingle))
RTL_BUILTIN(double, FloatInfo("Double", ftDouble))
RTL_BUILTIN(long double, FloatInfo("Extended", ftExtended))
RTL_BUILTIN(Currency, FloatInfo("Currency", ftCurr))
RTL_BUILTIN(std::string, MakeNamedTypeInfo(tkLString, "string"))
RTL_BUILTIN(Variant, MakeNamedTypeInfo(tkVariant, "Variant"))

#undef RTL_BUILTIN

TTypeInfo MakeSetTypeInfo(const TTypeInfo& element) {
    // CompType keeps a pointer to element, so element must outlive the set's info; TypeInfoOf
    // passes an info with static lifetime.
    TTypeInfo t;
    t.Kind = tkSet;
    t.Name = "set of " + element.Name;
    t.CompType = &element;
    return t;
}

// Stores the function without calling it. A class with a property of its own type would otherwise
// re-enter StaticClassInfo while its static is still being initialized, which is undefined
// behaviour. Name stays empty, as TypeName() takes the name from the class.
TTypeInfo MakeClassTypeInfo(const TClassInfo& (*classOf)()) {
    TTypeInfo t;
    t.Kind = tkClass;
    t.ClassTypeOf = classOf;
    return t;
}

// Leaves the range at 0..0 and the name list empty, which suits the string, variant, event and
// interface kinds it is used for, as none of them is range checked.
TTypeInfo MakeNamedTypeInfo(TTypeKind kind, std::string name) {
    TTypeInfo t;
    t.Kind = kind;
    t.Name = std::move(name);
    return t;
}

void InvalidCast() {
    throw EInvalidCast("Invalid class typecast");
}

} // namespace detail

TTypeInfo MakeEnumTypeInfo(std::string name, std::initializer_list<const char*> names, int64_t first) {
    TTypeInfo t;
    t.Kind = tkEnumeration;
    t.Name = std::move(name);
    t.MinValue = first;
    // The range is inclusive. TriState starts at -1 with three names, so MaxValue is -1 + 3 - 1 =
    // 1; an empty list gives a MaxValue below MinValue, which no value satisfies.
    t.MaxValue = first + static_cast<int64_t>(names.size()) - 1;
    t.NameList.assign(names.begin(), names.end());
    return t;
}

const TTypeInfo& DateTimeTypeInfo() {
    static const TTypeInfo info = detail::FloatInfo("TDateTime", ftDouble);
    return info;
}

const TTypeInfo& DateTypeInfo() {
    static const TTypeInfo info = detail::FloatInfo("TDate", ftDouble);
    return info;
}

const TTypeInfo& TimeTypeInfo() {
    static const TTypeInfo info = detail::FloatInfo("TTime", ftDouble);
    return info;
}

const TTypeInfo& WideStringTypeInfo() {
    static const TTypeInfo info = detail::MakeNamedTypeInfo(tkWString, "WideString");
    return info;
}

// Ends the parent chain: the null parent is what stops the walks in InheritsFrom and FindMethod.
const TClassInfo& TObjectBase::StaticClassInfo() {
    static const TClassInfo info("TObject", nullptr);
    return info;
}

// Goes through the virtual ClassInfo, so the name is that of the object's actual class rather than
// of the static type it is called through.
const std::string& TObjectBase::ClassName() const {
    return ClassInfo().ClassName();
}

bool TObjectBase::InheritsFrom(const TClassInfo& cls) const {
    return ClassInfo().InheritsFrom(cls);
}

bool TPropInfo::IsWritable() const {
    // Access holds one of several accessor types, so visit asks whichever is present if its Set
    // function is filled. Registering with nullptr as setter leaves it empty.
    return std::visit([](const auto& a) { return static_cast<bool>(a.Set); }, Access);
}

const std::string& TPropInfo::TypeName() const {
    if (const TClassInfo* cls = PropType->ClassType())
        return cls->ClassName();
    return PropType->Name;
}

// Starts with the parent's lists copied, so lookups of inherited properties need no walk up the
// chain. The copied pointers refer to objects owned by the parent's FOwnProps, so the parent must
// outlive this class info, and properties added to the parent afterwards do not appear here.
TClassInfo::TClassInfo(std::string className, const TClassInfo* parent)
    : FClassName(std::move(className)), FParent(parent) {
    if (parent) {
        FProps = parent->FProps;
        FPropsByName = parent->FPropsByName;
    }
}

// Must fold exactly the letters that TNameEqual ignores. If two names were equal under SameText
// but hashed differently, FPropsByName would miss one of them.
size_t TClassInfo::TNameHash::operator()(std::string_view name) const {
    size_t h = 14695981039346656037ull; // FNV-1a over the upper-cased bytes
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        h *= 1099511628211ull;
    }
    return h;
}

bool TClassInfo::TNameEqual::operator()(std::string_view a, std::string_view b) const {
    return SameText(a, b);
}

// Compares class infos by address, not by name, and starts at this class, so a class inherits from
// itself.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &other)
            return true;
    return false;
}

const TPropInfo* TClassInfo::FindProp(std::string_view name) const {
    const auto found = FPropsByName.find(name);
    return found == FPropsByName.end() ? nullptr : found->second;
}

// Methods, unlike properties, are not copied from the parent. The walk starts at the most derived
// class, so a method redeclared there hides an inherited one of the same name.
const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const TMethodInfo& m : c->FMethods)
            if (SameText(m.Name, name))
                return &m;
    return nullptr;
}

void TClassInfo::AddProp(std::unique_ptr<TPropInfo> prop) {
    // A redeclared property takes over the place of the earlier one: if "Align" sits at index 3 in
    // the parent, the new info gets index 3 and replaces the pointer in both lists. The parent
    // keeps its own lists and is unaffected.
    if (const auto found = FPropsByName.find(prop->Name); found != FPropsByName.end()) {
        prop->Index = found->second->Index;
        FProps[static_cast<size_t>(prop->Index)] = prop.get();
        found->second = prop.get();
    } else {
        prop->Index = static_cast<int>(FProps.size());
        FProps.push_back(prop.get());
        FPropsByName.emplace(prop->Name, prop.get());
    }
    // Ownership moves last because the code above still reads prop. The raw pointers already
    // stored stay valid, since moving a unique_ptr does not move the object it owns.
    FOwnProps.push_back(std::move(prop));
}

void TClassInfo::AddMethod(TMethodInfo method) {
    FMethods.push_back(std::move(method));
}

// The infos are held through unique_ptr so that the returned reference survives later growth of
// FTypes.
const TTypeInfo& TClassInfo::AddType(TTypeInfo type) {
    FTypes.push_back(std::make_unique<TTypeInfo>(std::move(type)));
    return *FTypes.back();
}

// A reference made from a TPropInfo is used as it is, without checking that it belongs to obj's
// class; for registered properties the accessor's own cast raises EInvalidCast on a foreign
// object. One made from a name holds a view, so the text must live until this call.
const TPropInfo& TPropRef::Resolve(const TObjectBase& obj) const {
    if (FInfo)
        return *FInfo;
    if (const TPropInfo* p = obj.ClassInfo().FindProp(FName))
        return *p;
    throw EPropertyError("Property " + std::string(FName) + " does not exist");
}

namespace {

[[noreturn]] void InvalidPropertyType(const TPropInfo& p) {
    throw EPropertyConvertError("Invalid property type: " + p.TypeName());
}

[[noreturn]] void RangeError() {
    throw ERangeError("Range check error");
}

// Selects by the accessor type stored at registration, not by Kind. Integers, characters,
// enumerations and sets all share the int64_t accessor, so callers that accept just one of these
// must test Kind themselves.
template <class V>
const TPropAccess<V>& AccessOf(const TPropInfo& p) {
    const auto* a = std::get_if<TPropAccess<V>>(&p.Access);
    if (!a)
        InvalidPropertyType(p);
    return *a;
}

template <class V>
V Read(const TObjectBase& obj, const TPropInfo& p) {
    const auto& a = AccessOf<V>(p);
    if (!a.Get)
        throw EPropertyError("Property " + p.Name + " is write-only");
    return a.Get(obj);
}

// The kind is checked before the setter, so a read-only property of the wrong kind reports the
// invalid type rather than being read-only.
template <class V>
void Write(TObjectBase& obj, const TPropInfo& p, const V& value) {
    const auto& a = AccessOf<V>(p);
    if (!a.Set)
        throw EPropertyError("Property " + p.Name + " is read-only");
    a.Set(obj, value);
}

// Enumeration values and set bits outside the type would not be values of the C++ type.
void CheckOrdinal(const TPropInfo& p, int64_t value) {
    const TTypeInfo& t = *p.PropType;
    if (t.Kind == tkSet) {
        // A set over an enumeration whose MaxValue is 2 has three members, so the valid values are
        // 0 to 7. From 32 members on, or without a member type, the limit is UINT32_MAX, the full
        // width of a set.
        const int64_t count = t.CompType ? t.CompType->MaxValue + 1 : 32;
        if (value < 0 || (count < 32 && value >= (int64_t(1) << count)) || value > UINT32_MAX)
            RangeError();
    } else if (value < t.MinValue || value > t.MaxValue) {
        RangeError();
    }
}

// A variant as a whole number: integers exactly, anything else truncated as the class library's Trunc does.
int64_t TruncVariant(const Variant& v) {
    switch (v.VarType()) {
    case varInteger:
    case varInt64:
        return v.ToInt64();
    case varCurrency:
        // Divides the scaled integer directly, which drops the fraction toward zero without a
        // detour through double and its rounding.
        return v.ToCurrency().raw() / Currency::Scale;
    default: {
        const double d = std::trunc(v.ToDouble());
        // The upper bound is exclusive because 2^63 does not fit int64_t while -2^63 does. Writing
        // the test as a negated range also refuses NaN, for which both comparisons are false;
        // converting such values would be undefined.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            RangeError();
        return static_cast<int64_t>(d);
    }
    }
}

// Truncates first and checks afterwards, so 255.9 is accepted for a Byte as 255 while 256 raises
// ERangeError.
int64_t RangedValue(const Variant& v, const TTypeInfo& t) {
    const int64_t value = TruncVariant(v);
    if (value < t.MinValue || value > t.MaxValue)
        RangeError();
    return value;
}

// The code of a one-character text (one byte, or one UTF-8 sequence of up to three bytes); -1 for any other text.
int64_t CharCode(const std::string& s) {
    // Goes through unsigned char so that bytes above 127 do not turn negative where char is
    // signed.
    const auto b = [&](size_t i) { return static_cast<int64_t>(static_cast<unsigned char>(s[i])); };
    if (s.size() == 1)
        return b(0);
    // The lead byte gives five bits and the second six: C3 A9 becomes (3 << 6) | 0x29 = 233.
    if (s.size() == 2 && (b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80)
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    // Four, six and six bits: E4 B8 AD becomes 0x4000 | 0x0E00 | 0x2D = 0x4E2D. That is the widest
    // form whose code fits a WideChar.
    if (s.size() == 3 && (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80)
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return -1;
}

// The date types share Kind and FloatType with Double, so the name is the sole distinction. A date
// property renamed through TypeName is treated as a plain number.
bool IsDateType(const TTypeInfo& t) {
    return SameText(t.Name, "TDateTime") || SameText(t.Name, "TDate") || SameText(t.Name, "TTime");
}

} // namespace

const TPropInfo* GetPropInfo(const TObjectBase& obj, std::string_view name) {
    return obj.ClassInfo().FindProp(name);
}

const TPropInfo* GetPropInfo(const TClassInfo& cls, std::string_view name) {
    return cls.FindProp(name);
}

bool IsPublishedProp(const TObjectBase& obj, std::string_view name) {
    return GetPropInfo(obj, name) != nullptr;
}

TTypeKind PropType(const TObjectBase& obj, std::string_view name) {
    return TPropRef(name).Resolve(obj).Kind();
}

int64_t GetOrdProp(const TObjectBase& obj, TPropRef prop) {
    return Read<int64_t>(obj, prop.Resolve(obj));
}

void SetOrdProp(TObjectBase& obj, TPropRef prop, int64_t value) {
    const TPropInfo& p = prop.Resolve(obj);
    // Without this line a string property, whose range is 0..0, would report a range error for
    // most values.
    AccessOf<int64_t>(p); // a property of another kind fails as such, before any range check
    CheckOrdinal(p, value);
    Write<int64_t>(obj, p, value);
}

int64_t GetInt64Prop(const TObjectBase& obj, TPropRef prop) {
    return GetOrdProp(obj, prop);
}

void SetInt64Prop(TObjectBase& obj, TPropRef prop, int64_t value) {
    SetOrdProp(obj, prop, value);
}

std::string GetStrProp(const TObjectBase& obj, TPropRef prop) {
    return Read<std::string>(obj, prop.Resolve(obj));
}

void SetStrProp(TObjectBase& obj, TPropRef prop, const std::string& value) {
    Write<std::string>(obj, prop.Resolve(obj), value);
}

double GetFloatProp(const TObjectBase& obj, TPropRef prop) {
    const TPropInfo& p = prop.Resolve(obj);
    // Currency properties hold a different accessor type, so reading them as double directly would
    // raise EPropertyConvertError.
    if (p.PropType->FloatType == ftCurr && p.Kind() == tkFloat)
        return Read<Currency>(obj, p).ToDouble();
    return Read<double>(obj, p);
}

void SetFloatProp(TObjectBase& obj, TPropRef prop, double value) {
    const TPropInfo& p = prop.Resolve(obj);
    if (p.PropType->FloatType == ftCurr && p.Kind() == tkFloat)
        Write<Currency>(obj, p, Currency::FromDouble(value));
    else
        Write<double>(obj, p, value);
}

Currency GetCurrProp(const TObjectBase& obj, TPropRef prop) {
    const TPropInfo& p = prop.Resolve(obj);
    // Double-based properties, dates included, are converted. Anything else goes to the Currency
    // read, which rejects the remaining kinds.
    if (std::holds_alternative<TPropAccess<double>>(p.Access))
        return Currency::FromDouble(Read<double>(obj, p));
    return Read<Currency>(obj, p);
}

void SetCurrProp(TObjectBase& obj, TPropRef prop, Currency value) {
    const TPropInfo& p = prop.Resolve(obj);
    if (std::holds_alternative<TPropAccess<double>>(p.Access))
        Write<double>(obj, p, value.ToDouble());
    else
        Write<Currency>(obj, p, value);
}

std::string GetEnumProp(const TObjectBase& obj, TPropRef prop) {
    const TPropInfo& p = prop.Resolve(obj);
    // An integer property passes too and gives its decimal digits, because GetEnumName writes
    // integer types as numbers.
    return GetEnumName(*p.PropType, Read<int64_t>(obj, p));
}

void SetEnumProp(TObjectBase& obj, TPropRef prop, std::string_view name) {
    const TPropInfo& p = prop.Resolve(obj);
    const TTypeInfo& t = *p.PropType;
    // Tracks success in a separate flag because -1 can be a real value: "ALL" of TriState is -1,
    // so the result of GetEnumValue could not tell it from an unknown name.
    int64_t value = -1;
    bool found = false;
    for (size_t i = 0; i < t.NameList.size() && !found; ++i)
        if (SameText(t.NameList[i], name)) {
            value = t.MinValue + static_cast<int64_t>(i);
            found = true;
        }
    if (!found)
        throw EPropertyConvertError("Invalid property element: " + std::string(name));
    SetOrdProp(obj, p, value);
}

std::string GetSetProp(const TObjectBase& obj, TPropRef prop, bool brackets) {
    const TPropInfo& p = prop.Resolve(obj);
    // Integers share the int64_t accessor with sets, so without this test an integer property
    // would be read and printed as set bits.
    if (p.Kind() != tkSet)
        InvalidPropertyType(p);
    return SetToString(*p.PropType, Read<int64_t>(obj, p), brackets);
}

void SetSetProp(TObjectBase& obj, TPropRef prop, std::string_view text) {
    const TPropInfo& p = prop.Resolve(obj);
    if (p.Kind() != tkSet)
        InvalidPropertyType(p);
    // Passing p instead of the name avoids a second lookup. SetOrdProp still checks the bits
    // against the member count.
    SetOrdProp(obj, p, StringToSet(*p.PropType, text));
}

TObjectBase* GetObjectProp(const TObjectBase& obj, TPropRef prop) {
    return Read<TObjectBase*>(obj, prop.Resolve(obj));
}

void SetObjectProp(TObjectBase& obj, TPropRef prop, TObjectBase* value) {
    Write<TObjectBase*>(obj, prop.Resolve(obj), value);
}

std::any GetMethodProp(const TObjectBase& obj, TPropRef prop) {
    return Read<std::any>(obj, prop.Resolve(obj));
}

void SetMethodProp(TObjectBase& obj, TPropRef prop, const TMethod& method) {
    // An event's setter accepts the handler just when its std::function type is exactly the
    // event's type; another signature raises EPropertyConvertError, and an empty handler clears
    // the event.
    Write<std::any>(obj, prop.Resolve(obj), method.Handler);
}

IPtr<IInterface> GetInterfaceProp(const TObjectBase& obj, TPropRef prop) {
    return Read<IPtr<IInterface>>(obj, prop.Resolve(obj));
}

void SetInterfaceProp(TObjectBase& obj, TPropRef prop, const IPtr<IInterface>& value) {
    Write<IPtr<IInterface>>(obj, prop.Resolve(obj), value);
}

Variant GetVariantProp(const TObjectBase& obj, TPropRef prop) {
    return Read<Variant>(obj, prop.Resolve(obj));
}

void SetVariantProp(TObjectBase& obj, TPropRef prop, const Variant& value) {
    Write<Variant>(obj, prop.Resolve(obj), value);
}

Variant GetPropValue(const TObjectBase& obj, TPropRef prop, bool preferStrings) {
    const TPropInfo& p = prop.Resolve(obj);
    const TTypeInfo& t = *p.PropType;
    switch (t.Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar: {
        const int64_t v = Read<int64_t>(obj, p);
        // Values that fit become a 32-bit variant. A Cardinal of 3000000000 exceeds INT32_MAX and
        // stays 64-bit instead of turning negative.
        return v >= INT32_MIN && v <= INT32_MAX ? Variant(static_cast<int32_t>(v)) : Variant(v);
    }
    case tkEnumeration: {
        const int64_t v = Read<int64_t>(obj, p);
        if (preferStrings)
            return GetEnumName(t, v);
        if (SameText(t.Name, "Boolean"))
            return Variant(v != 0);
        return Variant(static_cast<int32_t>(v));
    }
    case tkSet: {
        const int64_t v = Read<int64_t>(obj, p);
        return preferStrings ? Variant(SetToString(t, v)) : Variant(v);
    }
    case tkFloat:
        if (t.FloatType == ftCurr)
            return Read<Currency>(obj, p);
        if (IsDateType(t))
            return Variant::FromDate(Read<double>(obj, p));
        return Read<double>(obj, p);
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        return Read<std::string>(obj, p);
    case tkInt64:
        return Read<int64_t>(obj, p);
    case tkVariant:
        return Read<Variant>(obj, p);
    case tkClass:
        // The address serves for display or comparison. SetPropValue has no case for objects or
        // events, so neither kind can be written back through a variant.
        return static_cast<int64_t>(reinterpret_cast<intptr_t>(Read<TObjectBase*>(obj, p)));
    case tkMethod:
        // Returns the event type's name without reading the handler, so the result does not tell
        // whether one is assigned.
        return t.Name;
    case tkInterface:
        return Read<IPtr<IInterface>>(obj, p);
    default:
        InvalidPropertyType(p);
    }
}

void SetPropValue(TObjectBase& obj, TPropRef prop, const Variant& value) {
    const TPropInfo& p = prop.Resolve(obj);
    const TTypeInfo& t = *p.PropType;
    switch (t.Kind) {
    case tkInteger:
    case tkInt64:
        SetOrdProp(obj, p, RangedValue(value, t));
        break;
    case tkChar:
    case tkWChar:
        // A text is taken as the character itself, so "A" stores 65, while "65" has two
        // characters, gets code -1 from CharCode and raises a range error. A numeric variant of 65
        // stores the code 65.
        if (value.VarType() == varString) {
            const int64_t code = CharCode(value.ToString());
            if (code < t.MinValue || code > t.MaxValue)
                RangeError();
            SetOrdProp(obj, p, code);
        } else {
            SetOrdProp(obj, p, RangedValue(value, t));
        }
        break;
    case tkEnumeration:
        // Text is looked up among the names, so digits in a string are not read as a value; a
        // number is accepted as a non-string variant. Booleans map to 1 and 0 explicitly.
        if (value.VarType() == varString)
            SetEnumProp(obj, p, value.ToString());
        else if (value.VarType() == varBoolean)
            SetOrdProp(obj, p, value.ToBool() ? 1 : 0);
        else
            SetOrdProp(obj, p, RangedValue(value, t));
        break;
    case tkSet:
        // An integer variant is taken as raw set bits, where 5 means members 0 and 2. Other
        // variants are converted to text and parsed as member names.
        if (value.VarType() == varInteger || value.VarType() == varInt64)
            SetOrdProp(obj, p, value.ToInt64());
        else
            SetSetProp(obj, p, value.ToString());
        break;
    case tkFloat:
        if (t.FloatType == ftCurr)
            Write<Currency>(obj, p, value.ToCurrency());
        else if (IsDateType(t))
            Write<double>(obj, p, value.ToDateTime());
        else
            Write<double>(obj, p, value.ToDouble());
        break;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        Write<std::string>(obj, p, value.ToString());
        break;
    case tkVariant:
        Write<Variant>(obj, p, value);
        break;
    case tkInterface:
        SetInterfaceProp(obj, p, value.ToInterface());
        break;
    default:
        InvalidPropertyType(p);
    }
}

std::string GetPropText(const TObjectBase& obj, TPropRef prop) {
    return VarToStr(GetPropValue(obj, prop));
}

bool IsStoredProp(const TObjectBase& obj, TPropRef prop) {
    const TPropInfo& p = prop.Resolve(obj);
    return !p.Stored || p.Stored(obj);
}

bool IsDefaultPropValue(const TObjectBase& obj, TPropRef prop) {
    const TPropInfo& p = prop.Resolve(obj);
    switch (p.Kind()) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
        // Without a declared default the answer is false even for a zero value, so such a property
        // counts as one to be stored.
        return p.Default && Read<int64_t>(obj, p) == *p.Default;
    case tkInt64:
        // Int64 is compared with zero; a Default given at registration is not consulted for this
        // kind.
        return Read<int64_t>(obj, p) == 0;
    case tkFloat:
        return p.PropType->FloatType == ftCurr ? Read<Currency>(obj, p) == Currency() : Read<double>(obj, p) == 0;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        return Read<std::string>(obj, p).empty();
    case tkClass:
        return Read<TObjectBase*>(obj, p) == nullptr;
    case tkMethod:
        return !Read<std::any>(obj, p).has_value();
    case tkInterface:
        return !Read<IPtr<IInterface>>(obj, p);
    case tkVariant:
        return VarIsClear(Read<Variant>(obj, p));
    default:
        return false;
    }
}

std::string GetEnumName(const TTypeInfo& type, int64_t value) {
    if (type.Kind == tkInteger || type.Kind == tkInt64)
        return IntToStr(value);
    // The range test must precede the index below. For TriState, -1 maps to index 0 and 1 to index
    // 2; character types have no names and give an empty text.
    if (value < type.MinValue || value > type.MaxValue || type.NameList.empty())
        return {};
    return type.NameList[static_cast<size_t>(value - type.MinValue)];
}

int64_t GetEnumValue(const TTypeInfo& type, std::string_view name) {
    if (type.Kind == tkInteger || type.Kind == tkInt64) {
        int64_t v;
        // Here -1 means both an unparsable text and the number -1, and for enumerations both an
        // unknown name and a member valued -1. Callers that need the difference must search the
        // names themselves, as SetEnumProp does.
        return TryStrToInt64(name, v) ? v : -1;
    }
    for (size_t i = 0; i < type.NameList.size(); ++i)
        if (SameText(type.NameList[i], name))
            return type.MinValue + static_cast<int64_t>(i);
    return -1;
}

std::string SetToString(const TTypeInfo& setType, int64_t value, bool brackets) {
    std::string out;
    const TTypeInfo* element = setType.CompType;
    // Visits bits in ascending order, so members appear in enumeration order: value 5 over (a, b,
    // c) gives "a,c". The shift uses int64_t because bit 31 would reach the sign of a 32-bit int.
    for (int bit = 0; bit < 32; ++bit)
        if (value & (int64_t(1) << bit)) {
            if (!out.empty())
                out += ',';
            out += element ? GetEnumName(*element, bit) : IntToStr(bit);
        }
    return brackets ? "[" + out + "]" : out;
}

int64_t StringToSet(const TTypeInfo& setType, std::string_view text) {
    int64_t result = 0;
    size_t p = 0;
    // Traced for "[a, b]": the bracket is skipped, "a" ends at the comma, the comma and blank are
    // skipped, "b" ends at ']', and the next round finds an empty name there and stops. With a and
    // b as members 0 and 1 the result is 3.
    while (p < text.size() && (text[p] == '[' || text[p] == ' '))
        ++p;
    // Member names end at ',', ' ' or ']'; the separators after a name are skipped.
    while (p < text.size()) {
        size_t end = p;
        while (end < text.size() && text[end] != ',' && text[end] != ' ' && text[end] != ']')
            ++end;
        const std::string_view name = text.substr(p, end - p);
        p = end;
        while (p < text.size() && (text[p] == ',' || text[p] == ' '))
            ++p;
        if (name.empty())
            break;
        const int64_t v = setType.CompType ? GetEnumValue(*setType.CompType, name) : -1;
        // The lower bound catches unknown names, and the upper one keeps the shift within the 32
        // bits of a set. Naming a member twice sets the same bit again and changes nothing.
        if (v < 0 || v > 31)
            throw EPropertyConvertError("Invalid property element: " + std::string(name));
        result |= int64_t(1) << v;
    }
    return result;
}

TMethod MethodByName(TObjectBase& obj, std::string_view name) {
    TMethod m;
    if (const TMethodInfo* info = obj.ClassInfo().FindMethod(name)) {
        m.Data = &obj;
        m.Name = info->Name;
        // The bound handler of a registered method keeps a plain pointer to obj, as Data does, so
        // the TMethod must not be called after the object is destroyed.
        m.Handler = info->Bind(obj);
    }
    return m;
}

namespace {

struct TRegisteredClass {
    const TClassInfo* Info;
    TObjectFactory Factory;
};

// Find does not lock: callers hold Lock around it and for as long as they use the returned
// pointer, since adding or erasing a class may move the vector's elements.
struct TClassRegistry {
    std::mutex Lock;
    std::vector<TRegisteredClass> Classes;

    TRegisteredClass* Find(std::string_view name) {
        for (auto& c : Classes)
            if (SameText(c.Info->ClassName(), name))
                return &c;
        return nullptr;
    }
};

// A function-local static, so classes can be registered from static initializers in other sources
// whatever their order.
TClassRegistry& Registry() {
    static TClassRegistry registry;
    return registry;
}

} // namespace

void RegisterClass(const TClassInfo& cls, TObjectFactory factory) {
    TClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    if (TRegisteredClass* existing = r.Find(cls.ClassName())) {
        // Identity is the address of the class info. Registering the same class again keeps the
        // first factory and drops the new one. The registry stores the address, so cls must
        // outlive its registration.
        if (existing->Info == &cls)
            return;
        throw EFilerError("A class named " + cls.ClassName() + " already exists");
    }
    r.Classes.push_back({&cls, std::move(factory)});
}

void UnRegisterClass(const TClassInfo& cls) {
    TClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // Matches by address, so a different class that merely shares the name is left alone, and a
    // class that was not registered is ignored.
    std::erase_if(r.Classes, [&](const TRegisteredClass& c) { return c.Info == &cls; });
}

const TClassInfo* GetClass(std::string_view className) {
    TClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    const TRegisteredClass* c = r.Find(className);
    // Info is read while the lock is still held; what leaves is the class info's address, not a
    // pointer into the registry's vector.
    return c ? c->Info : nullptr;
}

const TClassInfo& FindClass(std::string_view className) {
    if (const TClassInfo* c = GetClass(className))
        return *c;
    throw EClassNotFound("Class " + std::string(className) + " not found");
}

TObjectBase* CreateRegisteredObject(const TClassInfo& cls, TObjectBase* owner) {
    TObjectFactory factory;
    {
        // The factory is copied in this scope and called after the lock is released. std::mutex is
        // not recursive, so a factory that looks up or registers classes would otherwise lock it a
        // second time on the same thread.
        TClassRegistry& r = Registry();
        std::lock_guard guard(r.Lock);
        for (const auto& c : r.Classes)
            if (c.Info == &cls)
                factory = c.Factory;
    }
    // Reached for an unregistered class and also for one registered with an empty factory.
    if (!factory)
        throw EClassNotFound("Class " + cls.ClassName() + " not found");
    return factory(owner);
}

} // namespace rtl
