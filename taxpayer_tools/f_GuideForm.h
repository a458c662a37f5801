#pragma once
// The guide pages of the toolbox: a tool form that opens on large picture buttons, each of which embeds a working
// screen (a child form owned by the guide) into the guide's client panel; guide and children talk through the
// messages of ui/f_GuideMessages.h.
//
// The working screens register how they are made under their class name; a button whose screen is not
// registered tells the user so and opens nothing.

#include "ui/f_CustomFormEx.h"
#include "ui/f_GuideMessages.h"
#include "ui/vellPanel.h"

#include <functional>
#include <string>

namespace zov {

// The colour of both guide panels.
constexpr gdi::TColor GUIDE_PANEL_COLOR = 16641755;

// Makes a working screen owned by its guide, creation handlers run. Raises rtl::Exception when it cannot.
using TGuideChildFactory = std::function<vcl::TForm*(vcl::TComponent* Guide)>;

// Replaces an earlier registration of the same class; an empty factory removes it.
void RegisterGuideChild(const std::string& ClassName, TGuideChildFactory Factory);
bool IsGuideChildRegistered(const std::string& ClassName);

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
