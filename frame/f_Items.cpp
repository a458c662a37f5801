#include "frame/f_Items.h"

#include "frame/f_ServiceFactory.h"
#include "platform/rtl/Exceptions.h"

#include <string>

namespace zov {

TItems::~TItems() {
    // Destruction releases every item without notifying: nobody may look at a list that is going away.
    FOnNotify = nullptr;
    FList.clear();
}

bool TItems::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<host::IItems>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

void TItems::CheckIndex(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(FList.size()))
        throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TItems::Notify(const TCell* cell, host::TItemsChange change) {
    if (FOnNotify)
        FOnNotify(cell, change);
}

rtl::IPtr<rtl::IInterface> TItems::GetItem(int32_t index) {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return FList[index]->Item;
}

void TItems::SetItem(int32_t index, const rtl::IPtr<rtl::IInterface>& item) {
    CheckIndex(index);
    FList[index]->Item = item;
}

void TItems::Clear() {
    while (!FList.empty()) {
        const TCell* identity = FList.back().get();
        FList.pop_back();
        Notify(identity, host::TItemsChange::Deleted);
    }
}

void TItems::Delete(int32_t index) {
    CheckIndex(index);
    const TCell* identity = FList[index].get();
    FList.erase(FList.begin() + index);
    Notify(identity, host::TItemsChange::Deleted);
}

void TItems::Exchange(int32_t index1, int32_t index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FList[index1], FList[index2]);
}

int32_t TItems::Add(const rtl::IPtr<rtl::IInterface>& item) {
    FList.push_back(std::make_unique<TCell>(TCell{item}));
    Notify(FList.back().get(), host::TItemsChange::Added);
    return static_cast<int32_t>(FList.size()) - 1;
}

rtl::IPtr<host::IProgressView> ProgressViewOrDefault(const rtl::IPtr<host::IProgressView>& view) {
    if (view)
        return view;
    return rtl::IPtr<host::IProgressView>(new TDefaultProgressView);
}

namespace {

// The host routine of that name, asked of the factory once and kept for the rest of the module's life.
template <class Proc>
Proc HostRoutine(const char* name, Proc& cache) {
    if (!cache) {
        rtl::IPtr<host::IServiceFactory> factory;
        if (!TryGetServiceFactory(factory))
            return nullptr;
        cache = reinterpret_cast<Proc>(factory->GetFunction(name));
    }
    return cache;
}

template <class Intf>
void NewHostInstance(rtl::IPtr<Intf>& out) {
    out = nullptr;
    rtl::IPtr<host::IServiceFactory> factory;
    if (!TryGetServiceFactory(factory))
        return;
    rtl::IPtr<rtl::IInterface> instance;
    if (factory->CreateInstance(rtl::GUIDToString(Intf::IID), Intf::IID, instance))
        rtl::Supports<Intf>(instance.get(), &out);
}

} // namespace

void NewErrorInfo(rtl::IPtr<host::IErrorInfo>& ErrorInfo) {
    static host::TNewErrorInfoProc proc = nullptr;
    ErrorInfo = nullptr;
    if (auto routine = HostRoutine("NewErrorInfo", proc))
        routine(ErrorInfo);
}

void NewQueryCondition(rtl::IPtr<host::IQueryCondition>& Condition) {
    static host::TNewQueryConditionProc proc = nullptr;
    Condition = nullptr;
    if (auto routine = HostRoutine("NewQueryCondition", proc))
        routine(Condition);
}

void NewColumnInfo(rtl::IPtr<host::IColumnInfo>& Column) {
    NewHostInstance(Column);
}

void NewColumnInfos(rtl::IPtr<host::IColumnInfos>& Columns) {
    NewHostInstance(Columns);
}

void AddColumnInfo(host::IColumnInfos& Columns, const host::TColumnSettings& Settings) {
    rtl::IPtr<host::IColumnInfo> column;
    NewColumnInfo(column);
    if (!column)
        throw rtl::Exception("创建列信息对象失败。");
    column->NewColumn(Settings);
    Columns.Add(column);
}

} // namespace zov
