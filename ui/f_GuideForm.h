#pragma once
// The guide pages of the toolbox: a tool form that opens on large picture buttons, each of which embeds a working
// screen (a child form owned by the guide) into the guide's client panel. Guide and children talk through three
// messages, delivered by a direct call of the receiver's message dispatch, never through the window queue:
//
//     WM_GUIDE_EMBED  guide to child   WParam: the panel to embed into   LParam: the page to show
//     WM_GUIDE_BACK   child to guide   WParam: the child that returns    LParam: 0
//     WM_GUIDE_CLOSE  child to guide   WParam: the child                 LParam: 0
//
// The working screens register how they are made under their class name; a button whose screen is not
// registered tells the user so and opens nothing.

#include "ui/f_CustomFormEx.h"
#include "ui/vellPanel.h"

#include <functional>
#include <string>

namespace zov {

constexpr win::UINT WM_GUIDE_BACK = 2025;
constexpr win::UINT WM_GUIDE_CLOSE = 2026;
constexpr win::UINT WM_GUIDE_EMBED = 2027;

// The colour of both guide panels.
constexpr gdi::TColor GUIDE_PANEL_COLOR = 16641755;

// Makes a working screen owned by its guide, creation handlers run. Raises rtl::Exception when it cannot.
using TGuideChildFactory = std::function<vcl::TForm*(vcl::TComponent* Guide)>;

// Replaces an earlier registration of the same class; an empty factory removes it.
void RegisterGuideChild(const std::string& ClassName, TGuideChildFactory Factory);
bool IsGuideChildRegistered(const std::string& ClassName);

// Puts control in front of its siblings: painted last and hit first.
void BringToFront(vcl::TControl& Control);

// Builds the message through the host's base functions and dispatches it to Target; Result is not read.
void SendGuideMessage(vcl::TControl& Target, win::UINT Msg, vcl::TObject* Sender, intptr_t Number);

// A child's side. On WM_GUIDE_EMBED: the child goes into the panel named in WParam, without border, filling it,
// shown. Nothing for a message without a panel.
void EmbedGuideChild(vcl::TForm& Child, const vcl::TMessage& Msg);
// The child's back and page-close buttons: the message goes to the child's owner, its guide; nothing for a child
// without one.
void ReturnToGuide(vcl::TForm& Child);
void CloseGuidePage(vcl::TForm& Child);

class TfrmGuide : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TfrmGuide, Tfrm_CustomEx);
    VCL_DECLARE_MESSAGES(TfrmGuide, Tfrm_CustomEx);

public:
    explicit TfrmGuide(vcl::TComponent* Owner) : Tfrm_CustomEx(Owner) {}

    TVellPanel* pnlGuide = nullptr;
    TVellPanel* pnlClient = nullptr;

    // The panel in front: pnlGuide or pnlClient.
    TVellPanel* FrontPanel() const;

    void FormCreate(vcl::TObject* Sender) override;

protected:
    // Creates Child on first use (of the screen registered as ClassName), brings pnlClient to the front and tells
    // the child to embed itself showing Page. A screen that is not registered, or that fails to be made, is
    // reported to the user and the guide page stays.
    void OpenChild(vcl::TForm*& Child, const std::string& ClassName, const std::string& Caption, intptr_t Page);
    void WMGuideBack(vcl::TMessage& Msg);
    void WMGuideClose(vcl::TMessage& Msg);

private:
    void RestorePageSize(vcl::TControl& Child);
};

} // namespace zov
