#pragma once
// The base of every tool window: a module form that behaves like a page of the host. It gathers the host's context
// when it is created, takes the host's colours and font, hooks the input method of the Tavrix edits, answers the
// host's private window messages and tells the host's main frame of its destruction, the F1 key and its activation.
//
// Forms of this family are made with CreateToolForm and freed with FreeToolForm (or by closing them): both run on
// the host's main thread whatever thread asks, since windows belong to the thread that made them.

#include "frame/f_Guard.h"
#include "frame/f_MainFrame.h"
#include "platform/hostapi/ModuleLib.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Shapes.h"

#include "ui/f_HostContext.h"

#include <cstdint>
#include <exception>
#include <string>

namespace zov {

// Host to form: close the form.
constexpr win::UINT WM_TOOL_CLOSE = 0x500;
// Form to main frame: the user pressed F1.
constexpr win::UINT WM_TOOL_HELP = 0x510;
// Host to form: take the host's look again and hook the edits again.
constexpr win::UINT WM_TOOL_RESKIN = 0x517;
// Host to form: run DoCustomHook.
constexpr win::UINT WM_TOOL_HOOK = 0x536;
// Host to form: LParam is the host's object behind the tool page.
constexpr win::UINT WM_TOOL_SETOWNER = 0x537;
// Data numbers of the WM_COPYDATA notices to the main frame.
constexpr int32_t COPYDATA_TOOL_DESTROYED = 0x516;
constexpr int32_t COPYDATA_TOOL_PAGESIZE = 0x531;

constexpr uint16_t VK_F1 = 0x70;

class Tfrm_Custom : public vcl::TForm, public THostContext {
    RTL_DECLARE_PUBLISHED(Tfrm_Custom, vcl::TForm);
    VCL_DECLARE_MESSAGES(Tfrm_Custom, vcl::TForm);

public:
    explicit Tfrm_Custom(vcl::TComponent* Owner);
    ~Tfrm_Custom() override;

    vcl::TShape* Shape1 = nullptr;
    vcl::TToolBar* ModuleToolbar = nullptr;
    vcl::TImageList* ImageList1 = nullptr;

    // The host context, read once on creation.
    host::TToolOwnerRecord* OwnerObject = nullptr;
    vcl::TForm* CurParentForm = nullptr;
    vcl::TForm* MainFrameParentForm = nullptr;

    // The form's identity towards the host: a number of its own, never reused while the module is loaded (the
    // form's address does not fit the host's 32 bits).
    int32_t FormId() const { return FFormId; }

    // The form's own input-method settings, which the edits' enter handler reads and sets.
    tavrix::TImeMode ImeMode() const { return FImeMode; }
    void SetImeMode(tavrix::TImeMode value) { FImeMode = value; }
    const std::string& ImeName() const { return FImeName; }
    void SetImeName(const std::string& value) { FImeName = value; }

    virtual void ApplySkin();
    virtual void DoCustomHook() {}
    void LoadHostContext();
    void HookImeEdits();
    void ImeEditEnter(vcl::TObject* Sender);
    void SetOwnerObject(host::TToolOwnerRecord* Obj) { OwnerObject = Obj; }
    // Runs on the main thread; answers the modal result.
    vcl::TModalResult ShowModal();

    virtual void FormCreate(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    void FormDestroy(vcl::TObject* Sender);
    void FormKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);

    void WndProc(vcl::TMessage& Msg) override;

    // The creation handlers run once the whole chain of constructors (and form resources) is done.
    void AfterConstruction();

protected:
    void WMActivate(vcl::TMessage& Msg);

private:
    int32_t FFormId = 0;
    tavrix::TImeMode FImeMode = tavrix::imDontCare;
    std::string FImeName;
};

// The calling thread is the host's main thread: the main frame's thread or, without a main frame, the program's
// first thread.
bool OnMainThread();

// Runs Work on the main thread and passes on what it raises. Raises rtl::Exception when the calling thread is
// another one and there is no main frame to run it.
void RunOnMainThread(const std::function<void()>& Work);

// Makes a tool form on the main thread: its constructor with Args, then its creation handlers.
template <class T, class... A>
T* CreateToolForm(vcl::TComponent* Owner, A&&... Args) {
    T* form = nullptr;
    RunOnMainThread([&] {
        auto* made = new T(Owner, std::forward<A>(Args)...);
        TScopeExit drop([made] { delete made; });
        made->AfterConstruction();
        drop.Release();
        form = made;
    });
    return form;
}

// Frees the form on the main thread; nothing for no form.
void FreeToolForm(Tfrm_Custom* Form);

// Nothing when no tool form of that identity is alive.
Tfrm_Custom* FindToolFormById(int32_t Id);

} // namespace zov
