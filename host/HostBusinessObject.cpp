#include "host/HostBusinessObject.h"

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <cmath>

namespace host {

RTL_PUBLISHED(THostBusinessObject) {}

namespace {

bool IsTextKind(rtl::TTypeKind k) {
    return k == rtl::tkString || k == rtl::tkLString || k == rtl::tkWString || k == rtl::tkUString;
}
bool IsBoolean(const rtl::TPropInfo& p) {
    return p.Kind() == rtl::tkEnumeration && rtl::SameText(p.PropType->Name, "Boolean");
}
bool IsFloatNamed(const rtl::TPropInfo& p, const char* typeName) {
    return p.Kind() == rtl::tkFloat && rtl::SameText(p.PropType->Name, typeName);
}
bool IsDateKind(const rtl::TPropInfo& p) {
    return IsFloatNamed(p, "TDate") || IsFloatNamed(p, "TDateTime") || IsFloatNamed(p, "TTime");
}

const rtl::TFormatSettings& HostDateSettings() {
    static const rtl::TFormatSettings settings = [] {
        rtl::TFormatSettings s;
        s.DateSeparator = '-';
        s.ShortDateFormat = "yyyy-MM-dd";
        s.LongTimeFormat = "hh:mm:ss";
        return s;
    }();
    return settings;
}

const char* KindWord(const rtl::TPropInfo& p) {
    if (p.Kind() == rtl::tkInteger || p.Kind() == rtl::tkInt64)
        return "整数";
    if (IsBoolean(p))
        return "布尔值";
    if (p.Kind() == rtl::tkEnumeration)
        return "枚举值";
    if (IsDateKind(p))
        return "日期";
    if (IsFloatNamed(p, "Currency"))
        return "金额";
    return "数值";
}

[[noreturn]] void BadText(const rtl::TPropInfo& prop, const std::string& text) {
    throw rtl::EConvertError(rtl::Format("字段[%s]的值[%s]不是正确的%s。", {prop.Name, text, KindWord(prop)}));
}

int64_t ParseInteger(const rtl::TPropInfo& prop, const std::string& text) {
    const std::string t = rtl::Trim(text);
    int64_t value = 0;
    if (!rtl::TryStrToInt64(t, value))
        BadText(prop, text);
    if (value < prop.PropType->MinValue || value > prop.PropType->MaxValue)
        throw rtl::ERangeError(rtl::Format("字段[%s]的值[%s]超出范围。", {prop.Name, text}));
    return value;
}

rtl::Currency ParseMoney(const rtl::TPropInfo& prop, const std::string& text) {
    std::string t;
    if (!rtl::TryDropThousandsSeparators(rtl::Trim(rtl::StringReplace(text, "￥", "", {rtl::rfReplaceAll})), t))
        BadText(prop, text);
    if (t.empty())
        return rtl::Currency();
    rtl::Currency value;
    try {
        if (rtl::TryStrToCurr(t, value))
            return value;
    } catch (const rtl::Exception&) {
        throw rtl::ERangeError(rtl::Format("字段[%s]的值[%s]超出范围。", {prop.Name, text}));
    }
    BadText(prop, text);
}

} // namespace

int32_t HostFieldTypeCode(const rtl::TPropInfo& prop) {
    switch (prop.Kind()) {
    case rtl::tkInteger:
        return ftcInteger;
    case rtl::tkInt64:
        return ftcInt64;
    case rtl::tkEnumeration:
        return ftcEnumeration;
    case rtl::tkFloat:
        return IsFloatNamed(prop, "Currency")    ? ftcCurrency
               : IsFloatNamed(prop, "TDate")     ? ftcDate
               : IsFloatNamed(prop, "TTime")     ? ftcTime
               : IsFloatNamed(prop, "TDateTime") ? ftcDateTime
                                                 : ftcFloat;
    default:
        return IsTextKind(prop.Kind()) ? ftcText : ftcUnknown;
    }
}

std::string HostFieldText(const rtl::TObjectBase& obj, const rtl::TPropInfo& prop) {
    switch (prop.Kind()) {
    case rtl::tkInteger:
        return rtl::IntToStr(rtl::GetOrdProp(obj, &prop));
    case rtl::tkInt64:
        return rtl::IntToStr(rtl::GetInt64Prop(obj, &prop));
    case rtl::tkEnumeration:
        return IsBoolean(prop) ? (rtl::GetOrdProp(obj, &prop) ? "1" : "0") : rtl::GetEnumProp(obj, &prop);
    case rtl::tkFloat:
        if (IsFloatNamed(prop, "Currency"))
            return rtl::FormatCurr("#0.00", rtl::GetCurrProp(obj, &prop));
        if (IsFloatNamed(prop, "TDate"))
            return rtl::FormatDateTime("yyyy-MM-dd", rtl::GetFloatProp(obj, &prop));
        if (IsFloatNamed(prop, "TTime"))
            return rtl::FormatDateTime("hh:mm:ss", rtl::GetFloatProp(obj, &prop));
        if (IsFloatNamed(prop, "TDateTime"))
            return rtl::FormatDateTime("yyyy-MM-dd hh:mm:ss", rtl::GetFloatProp(obj, &prop));
        return rtl::FloatToStr(rtl::GetFloatProp(obj, &prop));
    default:
        return IsTextKind(prop.Kind()) ? rtl::GetStrProp(obj, &prop) : std::string();
    }
}

bool THostBusinessObject::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IBusinessObject>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

const rtl::TPropInfo& THostBusinessObject::PropAt(int32_t index) const {
    const auto& props = ClassInfo().Properties();
    if (index < 0 || index >= static_cast<int32_t>(props.size()))
        throw rtl::EListError(rtl::Format("List index out of bounds (%d)", {index}));
    return *props[static_cast<size_t>(index)];
}

int32_t THostBusinessObject::GetFieldType(int32_t index) {
    return HostFieldTypeCode(PropAt(index));
}

int32_t THostBusinessObject::GetFieldTypeByName(const std::string& name) {
    const rtl::TPropInfo* prop = rtl::GetPropInfo(*this, name);
    return prop ? HostFieldTypeCode(*prop) : -1;
}

std::string THostBusinessObject::FieldName(int32_t index) {
    return PropAt(index).Name;
}

std::string THostBusinessObject::GetValue(int32_t index) {
    return HostFieldText(*this, PropAt(index));
}

std::string THostBusinessObject::GetValueByName(const std::string& name) {
    const rtl::TPropInfo* prop = rtl::GetPropInfo(*this, name);
    return prop ? HostFieldText(*this, *prop) : std::string();
}

void THostBusinessObject::SetValue(int32_t index, const std::string& text) {
    SetFieldValue(PropAt(index), text);
}

void THostBusinessObject::SetValueByName(const std::string& name, const std::string& text) {
    if (const rtl::TPropInfo* prop = rtl::GetPropInfo(*this, name))
        SetFieldValue(*prop, text);
}

void THostBusinessObject::SetFieldValue(const rtl::TPropInfo& prop, const std::string& text) {
    if (!prop.IsWritable())
        throw rtl::EConvertError(rtl::Format("字段[%s]是只读的，不能修改。", {prop.Name}));
    switch (prop.Kind()) {
    case rtl::tkInteger:
        rtl::SetOrdProp(*this, &prop, ParseInteger(prop, text));
        return;
    case rtl::tkInt64:
        rtl::SetInt64Prop(*this, &prop, ParseInteger(prop, text));
        return;
    case rtl::tkEnumeration: {
        const std::string t = rtl::UpperCase(rtl::Trim(text));
        if (IsBoolean(prop)) {
            if (t != "1" && t != "0" && t != "TRUE" && t != "FALSE")
                BadText(prop, text);
            rtl::SetOrdProp(*this, &prop, t == "1" || t == "TRUE" ? 1 : 0);
            return;
        }
        try {
            rtl::SetOrdProp(*this, &prop, rtl::GetEnumValue(*prop.PropType, rtl::Trim(text)));
        } catch (const rtl::Exception&) {
            BadText(prop, text);
        }
        return;
    }
    case rtl::tkFloat: {
        if (IsFloatNamed(prop, "Currency")) {
            rtl::SetCurrProp(*this, &prop, ParseMoney(prop, text));
            return;
        }
        rtl::TDateTime value = 0;
        const std::string t = rtl::Trim(text);
        const bool ok = IsDateKind(prop) ? t.empty() || rtl::TryStrToDateTime(t, value, HostDateSettings())
                                         : t.empty() || rtl::TryStrToFloat(t, value);
        if (!ok || !std::isfinite(value))
            BadText(prop, text);
        rtl::SetFloatProp(*this, &prop, value);
        return;
    }
    default:
        if (!IsTextKind(prop.Kind()))
            throw rtl::EConvertError(rtl::Format("字段[%s]不能以文本赋值。", {prop.Name}));
        rtl::SetStrProp(*this, &prop, text);
    }
}

void THostBusinessObject::Assign(IBusinessObject* source) {
    rtl::TObjectBase* from = source ? source->GetObject() : nullptr;
    if (!from)
        throw rtl::EInvalidPointer("Invalid pointer operation");
    if (from == this)
        return;
    for (const rtl::TPropInfo* prop : ClassInfo().Properties()) {
        if (!prop->IsWritable())
            continue;
        const rtl::TPropInfo* other = rtl::GetPropInfo(*from, prop->Name);
        if (!other)
            continue;
        if (prop->Kind() == other->Kind() && IsTextKind(prop->Kind()))
            rtl::SetStrProp(*this, prop, rtl::GetStrProp(*from, other));
        else if (IsFloatNamed(*prop, "Currency") && IsFloatNamed(*other, "Currency"))
            rtl::SetCurrProp(*this, prop, rtl::GetCurrProp(*from, other));
        else
            rtl::SetPropValue(*this, prop, rtl::GetPropValue(*from, other, true));
    }
}

void THostBusinessObject::ResetValues() {
    for (const rtl::TPropInfo* prop : ClassInfo().Properties()) {
        if (!prop->IsWritable())
            continue;
        switch (prop->Kind()) {
        case rtl::tkInteger:
        case rtl::tkEnumeration:
            rtl::SetOrdProp(*this, prop, IsBoolean(*prop) ? 0 : std::max<int64_t>(0, prop->PropType->MinValue));
            break;
        case rtl::tkInt64:
            rtl::SetInt64Prop(*this, prop, 0);
            break;
        case rtl::tkFloat:
            if (IsFloatNamed(*prop, "Currency"))
                rtl::SetCurrProp(*this, prop, rtl::Currency());
            else
                rtl::SetFloatProp(*this, prop, 0.0);
            break;
        default:
            if (IsTextKind(prop->Kind()))
                rtl::SetStrProp(*this, prop, std::string());
            break;
        }
    }
}

bool THostBusinessObject::HasField(const std::string& name) {
    return !name.empty() && rtl::GetPropInfo(*this, name) != nullptr;
}

int32_t THostBusinessObject::IndexOfField(const std::string& name) {
    const auto& props = ClassInfo().Properties();
    for (size_t i = 0; i < props.size(); ++i)
        if (rtl::SameText(props[i]->Name, name))
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace host
