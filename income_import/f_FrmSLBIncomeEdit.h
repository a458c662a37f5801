#pragma once
// One wage record of the import, edited field by field, with moves to the previous and next row of the import
// page's grid. The record changes only by a complete set of values that the host calculates and checks.

#include "income_import/f_FrmImportIncome.h"
#include "ui/ZOVEdit.h"
#include "ui/f_CustomDlgEx.h"

namespace zov {

// True when the dialog closed with "保存".
bool ShowIncomeEdit(const rtl::IPtr<host::ITaxItem>& Record, const rtl::IPtr<ISLBImportManager>& Manager,
                    const TNavigateRecord& Navigator);

class TfrmSLBIncomeEdit : public Tfrm_CustomDlgEx {
    RTL_DECLARE_PUBLISHED(TfrmSLBIncomeEdit, Tfrm_CustomDlgEx);

public:
    explicit TfrmSLBIncomeEdit(vcl::TComponent* Owner);

    vcl::TPanel* pnlData = nullptr;
    tavrix::TTavrixEdit* edtGh = nullptr;
    tavrix::TTavrixEdit* edtXM = nullptr;
    tavrix::TTavrixEdit* edtZZHM = nullptr;
    TZOVEdit* edtSre = nullptr;
    TZOVEdit* edtYLBX = nullptr;
    TZOVEdit* edtYLOBX = nullptr;
    TZOVEdit* edtSYBX = nullptr;
    TZOVEdit* edtZFGJJ = nullptr;
    TZOVEdit* edtQT = nullptr;
    TZOVEdit* edtMSSD = nullptr;
    TZOVEdit* edtZYKCJZE = nullptr;
    TZOVEdit* edtJMSE = nullptr;
    TZOVEdit* edtNJGRBF = nullptr;
    tavrix::TTavrixEdit* edtBZ = nullptr;
    tavrix::TModalSpeedButton* sBtnSave = nullptr;
    tavrix::TModalSpeedButton* btnPrev = nullptr;
    tavrix::TModalSpeedButton* btnNext = nullptr;

    rtl::IPtr<host::ITaxItemZCGZXJ> Record;
    rtl::IPtr<ISLBImportManager> Manager;
    TNavigateRecord Navigator;
    // A field was edited since the record was shown.
    bool Changed = false;

    void FormShow(vcl::TObject* Sender);
    void FormCloseQuery(vcl::TObject* Sender, bool& CanClose);
    void sBtnSaveClick(vcl::TObject* Sender);
    void sBtnCloseClick(vcl::TObject* Sender);
    void btnNextClick(vcl::TObject* Sender);
    void btnPrevClick(vcl::TObject* Sender);
    void edtSreChange(vcl::TObject* Sender);

    void LoadRecord(host::ITaxItemZCGZXJ* R);
    void SaveRecord(host::ITaxItemZCGZXJ* R);
    bool SaveCheck();
    void FocusField(const std::string& FieldCode);
    void Navigate(bool Forward);

private:
    bool FLoading = false;
};

} // namespace zov
