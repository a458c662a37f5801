#pragma once
// The dialogs that give one new value to every taxpayer of a list: the work number (renumbered or cleared) and the
// department. The common run applies the value to each taxpayer from the last to the first, checks him, drops
// those that fail and lets the user go on with the rest or give up. They change only the taxpayers handed to
// them; saving is the caller's.

#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/ErrorInfo.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixComboBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "ui/f_CustomDlgEx.h"
#include "ui/f_VellImageButton.h"

#include <functional>
#include <set>
#include <string>

namespace zov {

// True when the dialog closed with the OK result; List then holds exactly the taxpayers to be saved, each with
// the new value. List is changed in place.
bool ShowXxplxgGh(host::INsrItems* List);
bool ShowXxplxgBm(host::INsrItems* List);

// The modal result of a dialog whose user gave up after failures.
constexpr vcl::TModalResult mrGaveUp = vcl::mrAbort;

// The next work number: Prefix + Running, counting Running up while Taken answers true for the candidate. Running
// keeps its width when it grows shorter than it was ("0099" -> "0100"), never cut. Running becomes the number
// taken. False, with Running unchanged, when the count would pass the signed 32-bit range.
bool NextWorkNumber(const std::string& Prefix, std::string& Running,
                    const std::function<bool(const std::string&)>& Taken, host::IBaseFuncs& Funcs, std::string& Value);

class TfrmXxplxgBase : public Tfrm_CustomDlgEx {
    RTL_DECLARE_PUBLISHED(TfrmXxplxgBase, Tfrm_CustomDlgEx);

public:
    explicit TfrmXxplxgBase(vcl::TComponent* Owner);

    TImageButton* btnModify = nullptr;
    TImageButton* btnCancle = nullptr;

    // "工号" or "部门".
    std::string FieldName;
    rtl::IPtr<host::INsrItems> List;
    rtl::IPtr<host::IErrorInfo> ErrorInfo;

    virtual void ApplyValue(host::INsrItem* Nsr) = 0;
    virtual void InitFieldName() = 0;
    // On false the reason is in ErrorInfo.
    virtual bool CheckTaxpayer(host::INsrItem* Nsr) = 0;

    void SetList(host::INsrItems* Value);
    void FormCreate(vcl::TObject* Sender) override;
    // The common run; the dialogs call it after their own checks.
    virtual void btnModifyClick(vcl::TObject* Sender);
    void btnCancleClick(vcl::TObject* Sender);
};

class TfrmXxplxgGh : public TfrmXxplxgBase {
    RTL_DECLARE_PUBLISHED(TfrmXxplxgGh, TfrmXxplxgBase);

public:
    explicit TfrmXxplxgGh(vcl::TComponent* Owner);
    ~TfrmXxplxgGh() override;

    vcl::TLabel* lbCaption = nullptr;
    tavrix::TTavrixRadioButton* rbClearGh = nullptr;
    tavrix::TTavrixRadioButton* rbResetGh = nullptr;
    tavrix::TTavrixEdit* edtPrefix = nullptr;
    tavrix::TTavrixEdit* edtSuffix = nullptr;
    vcl::TLabel* lbNote = nullptr;

    std::string Prefix;
    std::string Running;
    std::string LastValue;
    // The work numbers handed out during this showing.
    std::set<std::string> HandedOut;

    void ApplyValue(host::INsrItem* Nsr) override;
    void InitFieldName() override;
    bool CheckTaxpayer(host::INsrItem* Nsr) override;

    void FormShow(vcl::TObject* Sender);
    void btnModifyClick(vcl::TObject* Sender) override;
    void rbClick(vcl::TObject* Sender);
    void edtPrefixKeyPress(vcl::TObject* Sender, char& Key);
    void edtSuffixKeyPress(vcl::TObject* Sender, char& Key);
    void edtEnter(vcl::TObject* Sender);
    void edtExit(vcl::TObject* Sender);

private:
    // The taxpayer whose number did not fit the range; he fails his check.
    host::INsrItem* FOverflowed = nullptr;
};

class TfrmXxplxgBm : public TfrmXxplxgBase {
    RTL_DECLARE_PUBLISHED(TfrmXxplxgBm, TfrmXxplxgBase);

public:
    explicit TfrmXxplxgBm(vcl::TComponent* Owner);
    ~TfrmXxplxgBm() override;

    vcl::TLabel* lbCaption = nullptr;
    tavrix::TTavrixComboBox* FcmbBm = nullptr;

    std::string BMID;

    void ApplyValue(host::INsrItem* Nsr) override;
    void InitFieldName() override;
    bool CheckTaxpayer(host::INsrItem* Nsr) override;

    void FormShow(vcl::TObject* Sender);
    void btnModifyClick(vcl::TObject* Sender) override;
};

} // namespace zov
