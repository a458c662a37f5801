#pragma once
// The module's own list of interfaces and the progress view that shows nothing.

#include "platform/hostapi/ColumnInfo.h"
#include "platform/hostapi/ErrorInfo.h"
#include "platform/hostapi/Items.h"
#include "platform/hostapi/ProgressView.h"
#include "platform/hostapi/QueryCondition.h"

#include <memory>
#include <vector>

namespace zov {

class TItems : public rtl::TInterfacedObject, public virtual host::IItems {
public:
    TItems() = default;
    ~TItems() override;

    rtl::IPtr<rtl::IInterface> GetItem(int32_t index) override;
    int32_t GetCount() override { return static_cast<int32_t>(FList.size()); }
    host::TItemsNotifyEvent GetOnNotify() override { return FOnNotify; }
    void SetOnNotify(host::TItemsNotifyEvent callback) override { FOnNotify = std::move(callback); }
    void SetItem(int32_t index, const rtl::IPtr<rtl::IInterface>& item) override;
    void* GetObject() override { return this; }
    void Clear() override;
    void Delete(int32_t index) override;
    void Exchange(int32_t index1, int32_t index2) override;
    int32_t Add(const rtl::IPtr<rtl::IInterface>& item) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    // Each entry is a cell of its own, so that an entry keeps its identity while others move.
    struct TCell {
        rtl::IPtr<rtl::IInterface> Item;
    };
    void CheckIndex(int32_t index) const;
    void Notify(const TCell* cell, host::TItemsChange change);

    std::vector<std::unique_ptr<TCell>> FList;
    host::TItemsNotifyEvent FOnNotify;
};

class TDefaultProgressView : public rtl::TInterfacedObject, public host::IProgressView {
public:
    intptr_t GetWindowHandle() override { return 0; }
    std::string GetCaption() override { return {}; }
    int32_t GetStepCount() override { return 0; }
    int32_t GetStep() override { return 0; }
    int32_t GetSubRangeFrom() override { return 0; }
    int32_t GetSubRangeTo() override { return 0; }
    int32_t GetPhase() override { return 0; }
    int32_t GetPercent() override { return 0; }
    int32_t IsCancelled() override { return 0; }
    int32_t IsShowing() override { return 0; }
    std::string GetLineText(int32_t) override { return {}; }
    std::string GetTaskText(int32_t) override { return {}; }
    std::string GetHint() override { return {}; }
    int32_t GetTaskCount() override { return 0; }
    int32_t GetTaskIndex() override { return 0; }
    int32_t GetElapsedMs() override { return 0; }
    void SetCaption(const std::string&) override {}
    void SetStepCount(int32_t) override {}
    void SetStep(int32_t) override {}
    void StepIt() override {}
    void ShowBusy(const std::string&) override {}
    void HideBusy() override {}
    void SetLineText(int32_t, const std::string&) override {}
    void SetHint(const std::string&) override {}
    void SetSubRange(int32_t, int32_t) override {}
    void EndSubRange() override {}
    void BeginTask(const std::string&) override {}
    void EndTask(int32_t) override {}
    void SetPhase(int32_t) override {}
    void SetCancelable(bool) override {}
    void Cancel() override {}
    void Start(const std::string&, int32_t, const std::string&) override {}
    void Finish() override {}
    int32_t GetResult() override { return -1; }
    void Show() override {}
    void Hide() override {}
    void ProcessMessages() override {}
    void SetOwnerWindow(intptr_t) override {}

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<host::IProgressView>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }
};

// The given view, or a new one that shows nothing when the caller gave none.
rtl::IPtr<host::IProgressView> ProgressViewOrDefault(const rtl::IPtr<host::IProgressView>& view);

// New host objects of the shared kinds; each empties its argument first and leaves it empty when the host cannot
// give one.
void NewErrorInfo(rtl::IPtr<host::IErrorInfo>& ErrorInfo);
void NewQueryCondition(rtl::IPtr<host::IQueryCondition>& Condition);
void NewColumnInfo(rtl::IPtr<host::IColumnInfo>& Column);
void NewColumnInfos(rtl::IPtr<host::IColumnInfos>& Columns);
// Appends to Columns a new column definition of Settings; raises when the host makes none.
void AddColumnInfo(host::IColumnInfos& Columns, const host::TColumnSettings& Settings);

// The raw address of an interface without a counted reference; the holder keeps the item alive by other means.
inline void* InterfaceToPointer(rtl::IInterface* item) {
    return item;
}

} // namespace zov
