#pragma once
// The taxpayer dialogs on the stand-in host: a sample installation in a temporary folder, income records built in
// code, and a run of the user's steps inside the modal dialogs that a call opens.

#include "host/ui/UIScript.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/hostapi/TaxNsr.h"
#include "tests/frame/FrameTesting.h"
#include "tests/support/DialogTesting.h"

#include <functional>
#include <string>
#include <vector>

namespace vcl {
class TCustomForm;
}

namespace uitest {

class NsrDialogTest : public zovtest::HostedUnits {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new wage record naming its taxpayer.
    rtl::IPtr<host::ITaxItem> Record(const std::string& gh, const std::string& xm, const std::string& zzhm,
                                     const std::string& zzlx = "201");
    rtl::IPtr<host::ITaxItems> Items(std::initializer_list<rtl::IPtr<host::ITaxItem>> records);
    rtl::IPtr<host::ITaxItems> NoItems();
    rtl::IPtr<host::INsrItems> NsrList();
    rtl::IPtr<host::ITaxNsrManager> Manager();
    // The registered taxpayer with that resident ID number; nothing when none.
    rtl::IPtr<host::INsrItem> Registered(const std::string& zzhm, const std::string& zzlx = "201");
    // Runs call; each step runs with the topmost modal dialog once the one before has handed control back (a
    // step that opens a further dialog lets the next step run inside it). Dialogs left open are cancelled.
    using TStep = rtltest::TDialogStep;
    void WithDialogs(const std::function<void()>& call, const std::vector<TStep>& steps);
    std::vector<host::TUILine> Lines(const std::string& kind);
    // The dialog's picture in the build tree's artefacts, to be looked at.
    static void Snap(vcl::TCustomForm& dialog, const std::string& fileName);

    std::string FDir;
};

// A resident ID number that nobody registered in the samples, and the samples' special taxpayers.
inline const std::string IDNew1 = "110101199003071233";
inline const std::string IDNew2 = "110105198512104460";
inline const std::string IDRegular = "11010519680918807X";
inline const std::string IDInactive = "610113197909127613";    // 胡浩, not in normal status
inline const std::string IDNotEmployee = "620102199401071403"; // 朱华, no employee

} // namespace uitest
