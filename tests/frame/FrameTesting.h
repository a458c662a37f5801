#pragma once
// The stand-in host's service library behind the frame's units, and host services that tests register.

#include "frame/f_Units.h"
#include "host/ServiceClasses.h"
#include "host/ServiceLibrary.h"
#include "host/ServiceObject.h"
#include "platform/hostapi/DataMaintain.h"
#include "platform/hostapi/TaxChanger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zovtest {

// The operations of I answering nothing, for the fakes of the caching rules.
template <class I>
class TFakeOperations : public I {};

template <>
class TFakeOperations<host::IDataMaintainManager> : public host::IDataMaintainManager {
public:
    void Prepare(rtl::IInterface*, int32_t) override {}
    void GetDataClearAndRestore(rtl::IPtr<host::IDataClearAndRestore>& out) override { out = nullptr; }
};

template <>
class TFakeOperations<host::ITaxChanger> : public host::ITaxChanger {
public:
    void NewInfo(rtl::IPtr<host::ITaxChangerInfo>& out) override { out = nullptr; }
    void NewInfos(rtl::IPtr<host::ITaxChangerInfos>& out) override { out = nullptr; }
    bool LoadCurrent(host::ITaxChangerInfo*) override { return true; }
    bool LoadHistory(host::ITaxChangerInfos*, rtl::IInterface*, host::IProgressView*) override { return true; }
    void GetColumnInfos(rtl::IPtr<host::IColumnInfos>& out) override { out = nullptr; }
    std::string GetFieldText(host::ITaxChangerInfo*, int32_t) override { return {}; }
    bool CheckChange(host::ITaxChangerInfo*, int32_t, host::IProgressView*) override { return true; }
    bool DoChange(host::ITaxChangerInfo*, rtl::IInterface*, host::IProgressView*) override { return true; }
    void GetErrorInfo(rtl::IPtr<host::IErrorInfo>& out) override { out = nullptr; }
};

// A host service offering I that counts how many of its kind are alive; its operations answer nothing.
template <class I>
class TFakeService : public host::TServiceObject, public TFakeOperations<I> {
public:
    TFakeService() { ++Alive; }
    ~TFakeService() override { --Alive; }
    static inline int Alive = 0;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<I>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }
};

// Makes the host's service class for I create TFakeService<I> objects and count the creations.
template <class I>
void RegisterFakeClass(int* created) {
    host::RegisterServiceClass(I::IID, [created]() -> rtl::IPtr<rtl::IInterface> {
        if (created)
            ++*created;
        return rtl::MakeIntf<TFakeService<I>>();
    });
}

// The host's class for I makes nothing.
template <class I>
void RegisterBrokenClass() {
    host::RegisterServiceClass(I::IID, [] { return rtl::IPtr<rtl::IInterface>(); });
}

// The host's service library started and the module's units initialised, as after loading the module.
class HostedUnits : public ::testing::Test {
protected:
    void SetUp() override {
        host::StartServiceLibrary();
        Factory = host::RunningServiceFactory();
        zov::InitializeModuleUnits();
    }
    void TearDown() override {
        zov::FinalizeModuleUnits();
        Factory = nullptr;
        host::StopServiceLibrary();
    }
    std::vector<host::TLogLine> LogLines() { return Factory->Debugger().Lines(); }

    rtl::IPtr<host::TServiceFactory> Factory;
};

// The module's units without the host's service library.
class UnhostedUnits : public ::testing::Test {
protected:
    void SetUp() override { zov::InitializeModuleUnits(); }
    void TearDown() override { zov::FinalizeModuleUnits(); }
};

} // namespace zovtest
