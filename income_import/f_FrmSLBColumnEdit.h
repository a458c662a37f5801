#pragma once
// One money column of many wage records changed at once: set to, increased, decreased, multiplied or divided by
// an entered amount. Each record changes only when the host calculates and checks the new values; a report lists
// every record's outcome.

#include "income_import/f_SLBImportManager.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixComboBox.h"
#include "platform/vcl/Menus.h"
#include "ui/ZOVEdit.h"
#include "ui/f_CustomDlgEx.h"

namespace zov {

// True when the change ran (also when no record changed).
bool ShowColumnEditDlg(const rtl::IPtr<host::ITaxItems>& Records, const rtl::IPtr<ISLBImportManager>& Manager);

// The operations of the menu items' tags: 1 "＝", 2 "＋", 3 "－", 4 "×", 5 "÷". Raises rtl::Exception when Old is
// not a number or a division by zero is asked.
std::string ApplyColumnOperation(int32_t Tag, const std::string& Old, rtl::Currency Amount);

class TfrmSLBColumnEdit : public Tfrm_CustomDlgEx {
    RTL_DECLARE_PUBLISHED(TfrmSLBColumnEdit, Tfrm_CustomDlgEx);

public:
    explicit TfrmSLBColumnEdit(vcl::TComponent* Owner);

    tavrix::TTavrixComboBox* CBoxCol = nullptr;
    tavrix::TModalSpeedButton* BtnOperater = nullptr;
    vcl::TPopupMenu* pmOperater = nullptr;
    vcl::TMenuItem* N1 = nullptr;
    vcl::TMenuItem* N2 = nullptr;
    vcl::TMenuItem* N3 = nullptr;
    vcl::TMenuItem* N4 = nullptr;
    vcl::TMenuItem* N5 = nullptr;
    TZOVEdit* EditValue = nullptr;
    tavrix::TTavrixCheckBox* CKBoxMutiLines = nullptr;
    tavrix::TModalSpeedButton* btnYes = nullptr;

    rtl::IPtr<host::ITaxItems> Records;
    rtl::IPtr<ISLBImportManager> Manager;

    void FormShow(vcl::TObject* Sender);
    void btnYesClick(vcl::TObject* Sender);
    void sBtnCloseClick(vcl::TObject* Sender);
    void BtnOperaterClick(vcl::TObject* Sender);
    void N1Click(vcl::TObject* Sender);
    void N2Click(vcl::TObject* Sender);
    void N3Click(vcl::TObject* Sender);
    void N4Click(vcl::TObject* Sender);
    void N5Click(vcl::TObject* Sender);

    // The operation of the button's item: its tag.
    int32_t Operation() const { return FOperation; }

private:
    void ChooseOperation(vcl::TMenuItem* Item);
    // The change over the targets; the report of each record's outcome.
    void Run(const std::string& FieldCode, rtl::Currency Amount);

    int32_t FOperation = 1;
};

} // namespace zov
