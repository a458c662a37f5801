#pragma once
// One value for one taxpayer field, written into every taxpayer of a list that passes the host's check: a date
// picker for date fields, a drop-down list for fields with a code table, a plain edit otherwise.

#include "platform/hostapi/ColumnInfo.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/tavrix/TavrixComboBox.h"
#include "ui/TavrixDTPickerEx.h"
#include "ui/ZOVEdit.h"
#include "ui/f_CustomDlgZOV.h"
#include "ui/f_VellImageButton.h"
#include "ui/vellPanel.h"

#include <string>

namespace zov {

// True when the user confirmed; Value is then the editor's text. On true List holds only the taxpayers that passed
// the check, and only they have the field set; on any other answer List and its taxpayers are as they were. An
// empty list is refused with a message.
bool ShowNsrBatchEdit(host::INsrItems* List, host::IColumnInfo* Column, std::string& Value);

// The names of the field's code table, one a line, without the "please choose" line; empty for a field without one.
void GetFieldDictItems(const std::string& FieldCode, std::string& Items);

// The width of a drop-down list that shows the longest of the combo box's items in its font.
int32_t FittedListWidth(vcl::TControl& Combo, rtl::TStrings& Items);

// The field editors of the taxpayer screens, in their colours, made without owner or parent: a date picker showing
// Date, a drop-down list of Items (one a line) whose choice the caller sets, a plain edit.
TTavrixDTPickerEx* NewFieldDatePicker(rtl::TDateTime Date);
tavrix::TTavrixComboBox* NewFieldDictList(const std::string& Items);
TZOVEdit* NewFieldEdit();

class Tfrm_NsrBatchEdit : public Tfrm_CustomDlgZOV {
    RTL_DECLARE_PUBLISHED(Tfrm_NsrBatchEdit, Tfrm_CustomDlgZOV);

public:
    explicit Tfrm_NsrBatchEdit(vcl::TComponent* Owner);
    ~Tfrm_NsrBatchEdit() override;

    vcl::TLabel* lblCaption = nullptr;
    TVellPanel* pnlEditArea = nullptr;
    TImageButton* btnModify = nullptr;
    TImageButton* btnCancle = nullptr;

    rtl::IPtr<host::INsrItems> List;
    rtl::IPtr<host::IColumnInfo> Column;
    vcl::TWinControl* EditControl = nullptr;

    void DoCreate(vcl::TObject* Sender, rtl::Variant& Data) override;
    void DoFormDestroy() override;

    void SetColumn(host::IColumnInfo* C);
    void BuildEditor();
    std::string GetEditText();
    void EditKeyPress(vcl::TObject* Sender, char& Key);
    bool Validate();

    void btnModifyClick(vcl::TObject* Sender);
    void btnCancleClick(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
};

} // namespace zov
