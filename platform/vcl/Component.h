#pragma once
// The root of the class library: TObject, TPersistent (assignment, filer properties) and TComponent (owner tree,
// names, notification, loading and designing state, tag). Controls, forms and form resources build on these.
//
// A component is made with new and its owner; the owner frees what it owns when it is freed itself. Freeing a
// component tells every component that asked for its free notification, and its owner's tree, through
// Notification(component, opRemove).

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/TypInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace vcl {

class EComponentError : public rtl::Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EComponentError"; }
};

// The class library's root; its class info (named "TObject") carries the published properties of the classes below.
using TObject = rtl::TObjectBase;

class TReader;
class TWriter;
using TReaderProc = std::function<void(TReader&)>;
using TWriterProc = std::function<void(TWriter&)>;

// What a persistent object sees of a form-resource reader or writer when it defines extra properties.
class TFiler {
public:
    virtual ~TFiler() = default;
    // A property not in the published list: read with read when the resource has it; written with write (may be
    // empty) when hasData.
    virtual void DefineProperty(const std::string& name, TReaderProc read, TWriterProc write, bool hasData) = 0;
};

// The value reading a defined property needs.
class TReader : public TFiler {
public:
    virtual std::string ReadIdent() = 0;
    virtual bool ReadBoolean() = 0;
    // Binary data: hexadecimal digits in braces, or a file beside the resource named in them.
    // A reader without binary values raises EFilerError.
    virtual std::vector<uint8_t> ReadBinary() { throw rtl::EFilerError("Invalid property value"); }
    // Passes over the next value, whatever its kind (a set, a list, ...).
    virtual void SkipValue() = 0;
};

class TPersistent : public TObject {
    RTL_DECLARE_PUBLISHED(TPersistent, rtl::TObjectBase);

public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    // Copies source into this object; what the classes cannot copy raises EConvertError
    // "Cannot assign a <source> to a <target>".
    virtual void Assign(const TPersistent* source);
    virtual void DefineProperties(TFiler& filer);

protected:
    virtual void AssignTo(TPersistent* dest) const;
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};
RTL_ENUM_NAMES(TComponentStateFlag, "csLoading", "csReading", "csWriting", "csDestroying", "csDesigning", "csAncestor",
               "csUpdating", "csFixups", "csFreeNotification", "csInline", "csDesignInstance")
using TComponentState = rtl::TSet<TComponentStateFlag>;

// Components answer interfaces without counting references: their owner frees them.
class TComponent : public TPersistent, public virtual rtl::IInterface {
    RTL_DECLARE_PUBLISHED(TComponent, TPersistent);

public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // A valid identifier, unique (ignoring case) among the owner's components; raises EComponentError otherwise.
    virtual void SetName(const std::string& value);
    intptr_t Tag() const { return FTag; }
    void SetTag(intptr_t value) { FTag = value; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    int ComponentIndex() const;
    TComponent* FindComponent(const std::string& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponentState ComponentState() const { return FComponentState; }
    bool Loading() const { return FComponentState.Contains(csLoading); }
    bool Designing() const { return FComponentState.Contains(csDesigning); }
    void SetDesigning(bool value, bool setChildren = true);
    // A form-resource reader brackets a component's properties with BeginLoading and Loaded.
    void BeginLoading();
    virtual void Loaded();

    // Where a form resource read this component: inside value (a control's parent, a menu item's menu).
    virtual void SetParentComponent(TComponent*) {}

    // Asks to be told (through Notification) when component is freed; mutual, as in the class library.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    virtual void Notification(TComponent* component, TOperation operation);

    int32_t QueryInterface(const rtl::TGUID& iid, void** obj) override;
    int32_t AddRef() override { return -1; }
    int32_t Release() override { return -1; }

protected:
    virtual bool GetInterface(const rtl::TGUID& iid, void** obj);

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void Destroying();

    TComponent* FOwner = nullptr;
    std::string FName;
    intptr_t FTag = 0;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState;
};

// Makes the classes known to form resources for as long as the object lives (a static object of a unit, so that
// a library that is unloaded takes its classes along); a component is created with the form as its owner. A class
// of a name that is known already (the same unit linked into the program and into a loaded module) keeps the
// first registration.
template <class... T>
class TResourceClasses {
public:
    TResourceClasses() { (Register<T>(), ...); }
    ~TResourceClasses() {
        for (const rtl::TClassInfo* cls : FRegistered)
            rtl::UnRegisterClass(*cls);
    }
    TResourceClasses(const TResourceClasses&) = delete;
    TResourceClasses& operator=(const TResourceClasses&) = delete;

private:
    template <class C>
    void Register() {
        const rtl::TClassInfo& cls = C::StaticClassInfo();
        if (rtl::GetClass(cls.ClassName()))
            return;
        rtl::RegisterClass(cls, [](rtl::TObjectBase* owner) -> rtl::TObjectBase* {
            if constexpr (std::is_base_of_v<TComponent, C>)
                return new C(dynamic_cast<TComponent*>(owner));
            else
                return new C();
        });
        FRegistered.push_back(&cls);
    }
    std::vector<const rtl::TClassInfo*> FRegistered;
};

} // namespace vcl
