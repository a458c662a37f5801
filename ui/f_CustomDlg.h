#pragma once
// The plain modal dialog of the module: the host's context, colours and font, a coloured top bar with the dialog's
// title and the input-method hook of the Tavrix edits. A dialog is made, shown and freed by its caller on the
// calling thread; it sends the host no destroy notice and answers only the host's reskin message.

#include "platform/tavrix/ModalSpeedButton.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Shapes.h"
#include "ui/f_CustomForm.h"

#include "ui/f_HostContext.h"

#include <string>

namespace zov {

class Tfrm_CustomDlg : public vcl::TForm, public THostContext {
    RTL_DECLARE_PUBLISHED(Tfrm_CustomDlg, vcl::TForm);

public:
    explicit Tfrm_CustomDlg(vcl::TComponent* Owner);
    ~Tfrm_CustomDlg() override;

    vcl::TPanel* pnlTop = nullptr;
    vcl::TLabel* lbBusinessName = nullptr;
    vcl::TBevel* Bevel1 = nullptr;
    vcl::TLabel* lblFooter = nullptr;
    tavrix::TModalSpeedButton* sBtnClose = nullptr;

    void WndProc(vcl::TMessage& Msg) override;
    virtual void ApplySkin();

    void HookImeEdits();
    void ImeEditEnter(vcl::TObject* Sender);

    virtual void FormCreate(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    void FormKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);

    const std::string& ImeName() const { return FImeName; }

    // The creation handlers run once the whole chain of constructors (and form resources) is done.
    void AfterConstruction() { DoCreate(); }

private:
    std::string FImeName;
};

// Makes a dialog on the calling thread: its constructor with Args, then its creation handlers.
template <class T, class... A>
T* CreateDialog(vcl::TComponent* Owner, A&&... Args) {
    auto* made = new T(Owner, std::forward<A>(Args)...);
    TScopeExit drop([made] { delete made; });
    made->AfterConstruction();
    drop.Release();
    return made;
}

// The enter handler of the dialogs' Tavrix edits: the user's input method for an edit meant for Chinese, English
// for the others. The configured name is taken as it is.
void ApplyEditIme(vcl::TObject* Sender, const std::string& ConfiguredIme);

} // namespace zov
