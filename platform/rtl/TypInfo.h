#pragma once
// Published-property type information in the class library's manner.
//
// A class derived from TObjectBase publishes its properties in declaration order; its class info lists the
// inherited ones first. In the class body:
//
//     class TFoo : public TBase {
//         RTL_DECLARE_PUBLISHED(TFoo, TBase);
//     public:
//         int32_t Count() const;  void SetCount(int32_t v);
//         TAlign Align() const;   void SetAlign(TAlign v);
//         std::function<void(rtl::TObjectBase*)> OnChange;
//     };
//
// and in the source, inside the class's namespace:
//
//     RTL_PUBLISHED(TFoo) {
//         reg.Integer("Count", &TFoo::Count, &TFoo::SetCount, 0);
//         reg.Enum("Align", &TFoo::Align, &TFoo::SetAlign, alNone);      // names from RTL_ENUM_NAMES(TAlign, ...)
//         reg.Event("OnChange", &TFoo::OnChange, &TFoo::OnChange, "TNotifyEvent");
//     }
//
// A getter is a const member function, a data member or a callable taking const TFoo&; a setter a member function,
// a data member, a callable taking (TFoo&, value) or nullptr for a read-only property.

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Variant.h"

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rtl {

RTL_DECLARE_EXCEPTION(EFilerError, EStreamError);
RTL_DECLARE_EXCEPTION(EClassNotFound, EFilerError);

enum TTypeKind : uint8_t {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
    tkUString
};

enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

class TClassInfo;

// Type information of a property's type.
struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    std::string Name;
    // Ordinal kinds: the range; enumerations name each value from MinValue on.
    int64_t MinValue = 0;
    int64_t MaxValue = 0;
    std::vector<std::string> NameList;
    // Sets: the enumeration of the members.
    const TTypeInfo* CompType = nullptr;
    TFloatType FloatType = ftDouble;
    // Classes: the declared class, looked up when first asked for (a class may have properties of its own type).
    const TClassInfo& (*ClassTypeOf)() = nullptr;

    const TClassInfo* ClassType() const { return ClassTypeOf ? &ClassTypeOf() : nullptr; }
};

TTypeInfo MakeEnumTypeInfo(std::string name, std::initializer_list<const char*> names, int64_t first = 0);

// Names the values of an enumeration (at namespace scope, beside the enumeration).
#define RTL_ENUM_NAMES(Enum, ...) RTL_ENUM_NAMES_FROM(Enum, 0, __VA_ARGS__)
#define RTL_ENUM_NAMES_FROM(Enum, First, ...)                                                                          \
    inline const ::rtl::TTypeInfo& RtlEnumTypeInfo(Enum*) {                                                            \
        static const ::rtl::TTypeInfo info = ::rtl::MakeEnumTypeInfo(#Enum, {__VA_ARGS__}, First);                     \
        return info;                                                                                                   \
    }

// The three-state enumeration of the business objects: ALL (-1), NO, YES.
enum class TriState : int8_t { ALL = -1, NO = 0, YES = 1 };
RTL_ENUM_NAMES_FROM(TriState, -1, "ALL", "NO", "YES")

// A set over an enumeration of at most 32 values from 0, stored as the class library stores it: bit n is value n.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items)
            Include(e);
    }
    static constexpr TSet FromInt(uint32_t bits) {
        TSet s;
        s.FBits = bits;
        return s;
    }
    constexpr uint32_t ToInt() const { return FBits; }
    constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E e) {
        FBits |= Bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        FBits &= ~Bit(e);
        return *this;
    }
    friend constexpr TSet operator+(TSet a, TSet b) { return FromInt(a.FBits | b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromInt(a.FBits & ~b.FBits); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromInt(a.FBits & b.FBits); }
    friend constexpr bool operator==(TSet a, TSet b) = default;

private:
    static constexpr uint32_t Bit(E e) { return uint32_t(1) << static_cast<unsigned>(e); }
    uint32_t FBits = 0;
};

// The root of every class with published properties; its class info is named "TObject" and publishes nothing.
class TObjectBase {
public:
    virtual ~TObjectBase() = default;
    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
    const std::string& ClassName() const;
    bool InheritsFrom(const TClassInfo& cls) const;
};

// A published method bound to its object, as a form resource names an event handler.
struct TMethod {
    TObjectBase* Data = nullptr;
    std::string Name;
    std::any Handler; // the std::function of the event type, calling the method on Data
    explicit operator bool() const { return Handler.has_value(); }
};

template <class V>
struct TPropAccess {
    std::function<V(const TObjectBase&)> Get;
    std::function<void(TObjectBase&, const V&)> Set;
};

struct TPropInfo {
    std::string Name;
    const TTypeInfo* PropType = nullptr;
    // The declared default of an ordinal or set property; none means always stored.
    std::optional<int64_t> Default;
    // Position in the class's property list.
    int Index = 0;
    std::variant<TPropAccess<int64_t>, TPropAccess<double>, TPropAccess<Currency>, TPropAccess<std::string>,
                 TPropAccess<TObjectBase*>, TPropAccess<std::any>, TPropAccess<IPtr<IInterface>>, TPropAccess<Variant>>
        Access;
    // The stored specifier; none means stored.
    std::function<bool(const TObjectBase&)> Stored;

    TTypeKind Kind() const { return PropType->Kind; }
    // The type's name; for a class property the declared class's name.
    const std::string& TypeName() const;
    bool IsWritable() const;
};

struct TMethodInfo {
    std::string Name;
    std::function<std::any(TObjectBase&)> Bind;
};

class TClassInfo {
public:
    TClassInfo(std::string className, const TClassInfo* parent);

    const std::string& ClassName() const { return FClassName; }
    const TClassInfo* ClassParent() const { return FParent; }
    bool InheritsFrom(const TClassInfo& other) const;
    // Inherited properties first, each class's in declaration order; a redeclared property keeps its place.
    const std::vector<const TPropInfo*>& Properties() const { return FProps; }
    int PropCount() const { return static_cast<int>(FProps.size()); }
    // Case ignored; nullptr when the class has no such property.
    const TPropInfo* FindProp(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;

    void AddProp(std::unique_ptr<TPropInfo> prop);
    void AddMethod(TMethodInfo method);
    // Keeps a type info named at registration (events, interfaces) for as long as the class info lives.
    const TTypeInfo& AddType(TTypeInfo type);

private:
    // ASCII case folded, as SameText compares; looked up by string_view without a copy.
    struct TNameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct TNameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::string FClassName;
    const TClassInfo* FParent;
    std::vector<std::unique_ptr<TPropInfo>> FOwnProps;
    std::vector<const TPropInfo*> FProps;
    // The same properties by name: business objects look a field up by name for every cell they take.
    std::unordered_map<std::string, const TPropInfo*, TNameHash, TNameEqual> FPropsByName;
    std::vector<TMethodInfo> FMethods;
    std::vector<std::unique_ptr<TTypeInfo>> FTypes;
};

namespace detail {
template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {
    using Element = E;
};
template <class T>
const TTypeInfo& Builtin();
template <>
const TTypeInfo& Builtin<bool>();
template <>
const TTypeInfo& Builtin<char>();
template <>
const TTypeInfo& Builtin<char16_t>();
template <>
const TTypeInfo& Builtin<int8_t>();
template <>
const TTypeInfo& Builtin<uint8_t>();
template <>
const TTypeInfo& Builtin<int16_t>();
template <>
const TTypeInfo& Builtin<uint16_t>();
template <>
const TTypeInfo& Builtin<int32_t>();
template <>
const TTypeInfo& Builtin<uint32_t>();
template <>
const TTypeInfo& Builtin<int64_t>();
template <>
const TTypeInfo& Builtin<float>();
template <>
const TTypeInfo& Builtin<double>();
template <>
const TTypeInfo& Builtin<long double>();
template <>
const TTypeInfo& Builtin<Currency>();
template <>
const TTypeInfo& Builtin<std::string>();
template <>
const TTypeInfo& Builtin<Variant>();
TTypeInfo MakeSetTypeInfo(const TTypeInfo& element);
TTypeInfo MakeClassTypeInfo(const TClassInfo& (*classOf)());
TTypeInfo MakeNamedTypeInfo(TTypeKind kind, std::string name);
[[noreturn]] void InvalidCast();
} // namespace detail

// Type infos of the float types told apart by name only, and of wide strings.
const TTypeInfo& DateTimeTypeInfo();
const TTypeInfo& DateTypeInfo();
const TTypeInfo& TimeTypeInfo();
const TTypeInfo& WideStringTypeInfo();

template <class T>
const TTypeInfo& TypeInfoOf() {
    if constexpr (std::is_enum_v<T>) {
        return RtlEnumTypeInfo(static_cast<T*>(nullptr));
    } else if constexpr (detail::IsSet<T>::value) {
        static const TTypeInfo info = detail::MakeSetTypeInfo(TypeInfoOf<typename detail::IsSet<T>::Element>());
        return info;
    } else if constexpr (std::is_pointer_v<T>) {
        using C = std::remove_cv_t<std::remove_pointer_t<T>>;
        static const TTypeInfo info =
            detail::MakeClassTypeInfo([]() -> const TClassInfo& { return C::StaticClassInfo(); });
        return info;
    } else {
        return detail::Builtin<T>();
    }
}

namespace detail {
template <class T>
T& Cast(TObjectBase& obj) {
    if (auto* p = dynamic_cast<T*>(&obj))
        return *p;
    InvalidCast();
}
template <class T>
const T& Cast(const TObjectBase& obj) {
    if (auto* p = dynamic_cast<const T*>(&obj))
        return *p;
    InvalidCast();
}
template <class T, class G>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<const G&, const T&>>;

template <class V, class U>
V ToOrd(const U& u) {
    if constexpr (IsSet<U>::value)
        return static_cast<V>(u.ToInt());
    else if constexpr (std::is_same_v<U, char>)
        return static_cast<V>(static_cast<unsigned char>(u));
    else
        return static_cast<V>(u);
}
template <class U, class V>
U FromOrd(const V& v) {
    if constexpr (IsSet<U>::value)
        return U::FromInt(static_cast<uint32_t>(v));
    else
        return static_cast<U>(v);
}
} // namespace detail

// Collects the published properties of T into its class info.
template <class T>
class TPropertyRegistrar {
public:
    // A registered property. Stored names the stored specifier (a const member function or a callable); TypeName
    // names the property's type where the C++ type is an alias (TColor for int32_t, TCaption for a string).
    class TProp {
    public:
        TProp(TPropInfo& info, TClassInfo& owner) : FInfo(info), FOwner(owner) {}
        template <class P>
        TProp& Stored(P pred) {
            FInfo.Stored = [pred](const TObjectBase& o) {
                return static_cast<bool>(std::invoke(pred, detail::Cast<T>(o)));
            };
            return *this;
        }
        TProp& TypeName(std::string name) {
            TTypeInfo type = *FInfo.PropType;
            type.Name = std::move(name);
            FInfo.PropType = &FOwner.AddType(std::move(type));
            return *this;
        }

    private:
        TPropInfo& FInfo;
        TClassInfo& FOwner;
    };

    explicit TPropertyRegistrar(TClassInfo& info) : FInfo(info) {}

    static std::unique_ptr<const TClassInfo> Build(const char* name, const TClassInfo& parent,
                                                   void (*publish)(TPropertyRegistrar&)) {
        auto info = std::make_unique<TClassInfo>(name, &parent);
        TPropertyRegistrar reg(*info);
        publish(reg);
        return info;
    }

    // Integer types (Integer, Cardinal, Word, Byte, SmallInt, ShortInt; Int64 with kind tkInt64).
    template <class G, class S = std::nullptr_t>
    TProp Integer(std::string name, G get, S set = nullptr, std::optional<int64_t> def = std::nullopt) {
        using V = detail::GetterValue<T, G>;
        static_assert(std::is_integral_v<V> && !std::is_same_v<V, bool> && !std::is_same_v<V, char>);
        return Ordinal<V>(std::move(name), get, set, def);
    }
    template <class G, class S = std::nullptr_t>
    TProp Char(std::string name, G get, S set = nullptr, std::optional<int64_t> def = std::nullopt) {
        using V = detail::GetterValue<T, G>;
        static_assert(std::is_same_v<V, char> || std::is_same_v<V, char16_t>);
        return Ordinal<V>(std::move(name), get, set, def);
    }
    // Enumerations named with RTL_ENUM_NAMES, and bool (Boolean).
    template <class G, class S = std::nullptr_t>
    TProp Enum(std::string name, G get, S set = nullptr, std::optional<detail::GetterValue<T, G>> def = std::nullopt) {
        using V = detail::GetterValue<T, G>;
        static_assert(std::is_enum_v<V> || std::is_same_v<V, bool>);
        return Ordinal<V>(std::move(name), get, set, OrdDefault(def));
    }
    template <class G, class S = std::nullptr_t>
    TProp Set(std::string name, G get, S set = nullptr, std::optional<detail::GetterValue<T, G>> def = std::nullopt) {
        using V = detail::GetterValue<T, G>;
        static_assert(detail::IsSet<V>::value);
        return Ordinal<V>(std::move(name), get, set, OrdDefault(def));
    }
    // Single, Double or Extended, by the C++ type.
    template <class G, class S = std::nullptr_t>
    TProp Float(std::string name, G get, S set = nullptr) {
        using V = detail::GetterValue<T, G>;
        static_assert(std::is_floating_point_v<V>);
        return Add<double, V>(std::move(name), TypeInfoOf<V>(), get, set);
    }
    template <class G, class S = std::nullptr_t>
    TProp DateTime(std::string name, G get, S set = nullptr) {
        return Add<double, double>(std::move(name), DateTimeTypeInfo(), get, set);
    }
    template <class G, class S = std::nullptr_t>
    TProp Date(std::string name, G get, S set = nullptr) {
        return Add<double, double>(std::move(name), DateTypeInfo(), get, set);
    }
    template <class G, class S = std::nullptr_t>
    TProp Time(std::string name, G get, S set = nullptr) {
        return Add<double, double>(std::move(name), TimeTypeInfo(), get, set);
    }
    template <class G, class S = std::nullptr_t>
    TProp Currency(std::string name, G get, S set = nullptr) {
        return Add<::rtl::Currency, ::rtl::Currency>(std::move(name), TypeInfoOf<::rtl::Currency>(), get, set);
    }
    template <class G, class S = std::nullptr_t>
    TProp String(std::string name, G get, S set = nullptr) {
        return Add<std::string, std::string>(std::move(name), TypeInfoOf<std::string>(), get, set);
    }
    template <class G, class S = std::nullptr_t>
    TProp WideString(std::string name, G get, S set = nullptr) {
        return Add<std::string, std::string>(std::move(name), WideStringTypeInfo(), get, set);
    }
    template <class G, class S = std::nullptr_t>
    TProp Variant(std::string name, G get, S set = nullptr) {
        return Add<::rtl::Variant, ::rtl::Variant>(std::move(name), TypeInfoOf<::rtl::Variant>(), get, set);
    }
    // A reference to an object of a class with published properties (or a sub-object such as a font).
    template <class G, class S = std::nullptr_t>
    TProp Object(std::string name, G get, S set = nullptr) {
        using V = detail::GetterValue<T, G>;
        static_assert(std::is_pointer_v<V>);
        using C = std::remove_cv_t<std::remove_pointer_t<V>>;
        TPropInfo& p = NewProp(std::move(name), TypeInfoOf<C*>());
        TPropAccess<TObjectBase*> a;
        a.Get = [get](const TObjectBase& o) -> TObjectBase* { return std::invoke(get, detail::Cast<T>(o)); };
        if constexpr (!std::is_null_pointer_v<S>)
            a.Set = [set](TObjectBase& o, TObjectBase* const& v) {
                // Like the class library, an object of another class is not stored.
                C* c = dynamic_cast<C*>(v);
                if (v && !c)
                    return;
                Store(set, detail::Cast<T>(o), c);
            };
        p.Access = std::move(a);
        return TProp(p, FInfo);
    }
    // A published field: the root's reference to a component of its resource, set by the component's name when the
    // resource is read and stored nowhere (the component is written as itself, not through the field).
    template <class C, class M>
    TProp Field(std::string name, C* M::*field) {
        static_assert(std::is_base_of_v<M, T>);
        return Object(std::move(name), field, field).Stored([](const T&) { return false; });
    }
    // An event: a std::function member (or getter), named by its event type.
    template <class G, class S = std::nullptr_t>
    TProp Event(std::string name, G get, S set, std::string typeName) {
        using V = detail::GetterValue<T, G>;
        TPropInfo& p = NewProp(std::move(name), NamedType(tkMethod, std::move(typeName)));
        TPropAccess<std::any> a;
        a.Get = [get](const TObjectBase& o) -> std::any {
            V f = std::invoke(get, detail::Cast<T>(o));
            return f ? std::any(std::move(f)) : std::any();
        };
        if constexpr (!std::is_null_pointer_v<S>)
            a.Set = [set](TObjectBase& o, const std::any& v) {
                if (!v.has_value()) {
                    Store(set, detail::Cast<T>(o), V());
                    return;
                }
                const V* f = std::any_cast<V>(&v);
                if (!f)
                    throw EPropertyConvertError("Invalid property value");
                Store(set, detail::Cast<T>(o), *f);
            };
        p.Access = std::move(a);
        return TProp(p, FInfo);
    }
    template <class G, class S = std::nullptr_t>
    TProp Interface(std::string name, G get, S set = nullptr, std::string typeName = "IInterface") {
        using V = detail::GetterValue<T, G>;
        using I = std::remove_pointer_t<decltype(std::declval<V>().get())>;
        TPropInfo& p = NewProp(std::move(name), NamedType(tkInterface, std::move(typeName)));
        TPropAccess<IPtr<IInterface>> a;
        a.Get = [get](const TObjectBase& o) { return IPtr<IInterface>(std::invoke(get, detail::Cast<T>(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            a.Set = [set](TObjectBase& o, const IPtr<IInterface>& v) { Store(set, detail::Cast<T>(o), As<I>(v)); };
        p.Access = std::move(a);
        return TProp(p, FInfo);
    }
    // A published method that form resources may name as an event handler.
    template <class R, class... A>
    void Method(std::string name, R (T::*method)(A...)) {
        FInfo.AddMethod({std::move(name), [method](TObjectBase& o) -> std::any {
                             T* self = &detail::Cast<T>(o);
                             return std::function<R(A...)>(
                                 [self, method](A... args) -> R { return (self->*method)(std::forward<A>(args)...); });
                         }});
    }

private:
    template <class S, class V>
    static void Store(const S& set, T& obj, V&& v) {
        if constexpr (std::is_member_object_pointer_v<S>)
            std::invoke(set, obj) = std::forward<V>(v);
        else
            std::invoke(set, obj, std::forward<V>(v));
    }

    template <class D>
    static std::optional<int64_t> OrdDefault(const std::optional<D>& def) {
        return def ? std::optional<int64_t>(detail::ToOrd<int64_t>(*def)) : std::nullopt;
    }

    const TTypeInfo& NamedType(TTypeKind kind, std::string typeName) {
        return FInfo.AddType(detail::MakeNamedTypeInfo(kind, std::move(typeName)));
    }

    TPropInfo& NewProp(std::string name, const TTypeInfo& type) {
        auto p = std::make_unique<TPropInfo>();
        p->Name = std::move(name);
        p->PropType = &type;
        TPropInfo& ref = *p;
        FInfo.AddProp(std::move(p));
        return ref;
    }

    template <class V, class G, class S>
    TProp Ordinal(std::string name, G get, S set, std::optional<int64_t> def) {
        TPropInfo& p = NewProp(std::move(name), TypeInfoOf<V>());
        p.Default = def;
        TPropAccess<int64_t> a;
        a.Get = [get](const TObjectBase& o) { return detail::ToOrd<int64_t>(std::invoke(get, detail::Cast<T>(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            a.Set = [set](TObjectBase& o, const int64_t& v) { Store(set, detail::Cast<T>(o), detail::FromOrd<V>(v)); };
        p.Access = std::move(a);
        return TProp(p, FInfo);
    }

    // E is the erased value type of the access, V the property's own C++ type.
    template <class E, class V, class G, class S>
    TProp Add(std::string name, const TTypeInfo& type, G get, S set) {
        TPropInfo& p = NewProp(std::move(name), type);
        TPropAccess<E> a;
        a.Get = [get](const TObjectBase& o) { return static_cast<E>(std::invoke(get, detail::Cast<T>(o))); };
        if constexpr (!std::is_null_pointer_v<S>)
            a.Set = [set](TObjectBase& o, const E& v) { Store(set, detail::Cast<T>(o), static_cast<V>(v)); };
        p.Access = std::move(a);
        return TProp(p, FInfo);
    }

    TClassInfo& FInfo;
};

// In the class body: declares the class info of Class, derived from Parent; leaves the access private.
#define RTL_DECLARE_PUBLISHED(Class, Parent)                                                                           \
public:                                                                                                                \
    static const ::rtl::TClassInfo& StaticClassInfo();                                                                 \
    const ::rtl::TClassInfo& ClassInfo() const override {                                                              \
        return StaticClassInfo();                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    using TPublishedParent = Parent;                                                                                   \
    static void PublishProperties(::rtl::TPropertyRegistrar<Class>& reg)

// In the source, inside the class's namespace, followed by the body that registers the properties through reg.
#define RTL_PUBLISHED(Class)                                                                                           \
    const ::rtl::TClassInfo& Class::StaticClassInfo() {                                                                \
        static const std::unique_ptr<const ::rtl::TClassInfo> info(::rtl::TPropertyRegistrar<Class>::Build(            \
            #Class, TPublishedParent::StaticClassInfo(), &Class::PublishProperties));                                  \
        return *info;                                                                                                  \
    }                                                                                                                  \
    void Class::PublishProperties([[maybe_unused]] ::rtl::TPropertyRegistrar<Class>& reg)

// Selects a property by its info or by its name (case ignored) on the object's class.
class TPropRef {
public:
    TPropRef(const TPropInfo& info) : FInfo(&info) {}
    TPropRef(const TPropInfo* info) : FInfo(info) {}
    TPropRef(std::string_view name) : FName(name) {}
    TPropRef(const char* name) : FName(name) {}
    TPropRef(const std::string& name) : FName(name) {}
    // Raises EPropertyError "Property X does not exist" for an unknown name.
    const TPropInfo& Resolve(const TObjectBase& obj) const;

private:
    const TPropInfo* FInfo = nullptr;
    std::string_view FName;
};

// Class info look-ups.
const TPropInfo* GetPropInfo(const TObjectBase& obj, std::string_view name);
const TPropInfo* GetPropInfo(const TClassInfo& cls, std::string_view name);
bool IsPublishedProp(const TObjectBase& obj, std::string_view name);
TTypeKind PropType(const TObjectBase& obj, std::string_view name);

// Typed access. Each raises EPropertyConvertError "Invalid property type: X" for a property of another kind and
// EPropertyError "Property X is read-only" when setting a property without a setter. Setting an ordinal outside the
// type's range raises ERangeError "Range check error".
int64_t GetOrdProp(const TObjectBase& obj, TPropRef prop);
void SetOrdProp(TObjectBase& obj, TPropRef prop, int64_t value);
int64_t GetInt64Prop(const TObjectBase& obj, TPropRef prop);
void SetInt64Prop(TObjectBase& obj, TPropRef prop, int64_t value);
std::string GetStrProp(const TObjectBase& obj, TPropRef prop);
void SetStrProp(TObjectBase& obj, TPropRef prop, const std::string& value);
// Floats and Currency; a Currency property is rounded to four decimals.
double GetFloatProp(const TObjectBase& obj, TPropRef prop);
void SetFloatProp(TObjectBase& obj, TPropRef prop, double value);
// Exact for Currency properties, converted for other floats.
Currency GetCurrProp(const TObjectBase& obj, TPropRef prop);
void SetCurrProp(TObjectBase& obj, TPropRef prop, Currency value);
std::string GetEnumProp(const TObjectBase& obj, TPropRef prop);
// Raises EPropertyConvertError "Invalid property element: X" for a name the enumeration lacks.
void SetEnumProp(TObjectBase& obj, TPropRef prop, std::string_view name);
std::string GetSetProp(const TObjectBase& obj, TPropRef prop, bool brackets = false);
void SetSetProp(TObjectBase& obj, TPropRef prop, std::string_view text);
TObjectBase* GetObjectProp(const TObjectBase& obj, TPropRef prop);
void SetObjectProp(TObjectBase& obj, TPropRef prop, TObjectBase* value);
// The handler held by an event (empty when none); setting an empty one clears the event.
std::any GetMethodProp(const TObjectBase& obj, TPropRef prop);
void SetMethodProp(TObjectBase& obj, TPropRef prop, const TMethod& method);
IPtr<IInterface> GetInterfaceProp(const TObjectBase& obj, TPropRef prop);
// Raises EIntfCastError when value does not implement the property's interface.
void SetInterfaceProp(TObjectBase& obj, TPropRef prop, const IPtr<IInterface>& value);
Variant GetVariantProp(const TObjectBase& obj, TPropRef prop);
void SetVariantProp(TObjectBase& obj, TPropRef prop, const Variant& value);

// The property as a variant: enumerations by name and sets as text when preferStrings, Currency as a currency,
// TDateTime/TDate/TTime as a date, events as their type name, objects as their address.
Variant GetPropValue(const TObjectBase& obj, TPropRef prop, bool preferStrings = true);
// The class library's variant-to-property conversion: integers truncated and range checked, enumerations from
// their name or number, sets from text, floats and texts converted.
void SetPropValue(TObjectBase& obj, TPropRef prop, const Variant& value);
// The text of GetPropValue.
std::string GetPropText(const TObjectBase& obj, TPropRef prop);

// The stored specifier (true when none) and whether the value equals the declared default (ordinals, sets) or is
// zero, empty or unassigned (the other kinds): a form resource stores a property only when stored and not default.
bool IsStoredProp(const TObjectBase& obj, TPropRef prop);
bool IsDefaultPropValue(const TObjectBase& obj, TPropRef prop);

// The name of value (the number for integer types, empty when outside an enumeration); the value of a name, case
// ignored (-1 when the enumeration lacks it).
std::string GetEnumName(const TTypeInfo& type, int64_t value);
int64_t GetEnumValue(const TTypeInfo& type, std::string_view name);
// "a,b" (or "[a,b]") from set bits, and back; StringToSet raises EPropertyConvertError for an unknown member.
std::string SetToString(const TTypeInfo& setType, int64_t value, bool brackets = false);
int64_t StringToSet(const TTypeInfo& setType, std::string_view text);

// A published method of obj's class bound to obj, empty when it has none of that name (case ignored).
TMethod MethodByName(TObjectBase& obj, std::string_view name);

// The class registry of form resources. A factory makes an instance owned by owner where the class has owners.
using TObjectFactory = std::function<TObjectBase*(TObjectBase* owner)>;
// Registering the same class again is ignored; another class of the same name raises EFilerError.
void RegisterClass(const TClassInfo& cls, TObjectFactory factory);
void UnRegisterClass(const TClassInfo& cls);
// nullptr when unknown; FindClass raises EClassNotFound "Class X not found". Names compare without case.
const TClassInfo* GetClass(std::string_view className);
const TClassInfo& FindClass(std::string_view className);
TObjectBase* CreateRegisteredObject(const TClassInfo& cls, TObjectBase* owner);

} // namespace rtl
