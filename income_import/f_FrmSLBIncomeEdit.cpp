/*
 * Edits one wage record and lets the user step through its neighbours without closing the dialog.
 * LoadRecord copies the record into the controls; SaveCheck writes them to a scratch item, has
 * that calculated and checked, and copies it back to Record on success. Saving, moving to another
 * record and confirming on close all go through SaveCheck, so values that fail do not reach the
 * record. Changed tracks unsaved input, and FLoading keeps loading from counting as input.
 */
#include "income_import/f_FrmSLBIncomeEdit.h"

#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/UIService.h"
#include "platform/vcl/Resources.h"

#include <memory>

void LinkResources_zov_income_import();

namespace zov {

using rtl::Currency;
using rtl::IPtr;

namespace {

const vcl::TResourceClasses<TfrmSLBIncomeEdit> Registered;

bool NotStored(const TfrmSLBIncomeEdit&) {
    return false;
}

// An amount that cannot be read counts as zero, so SaveRecord needs no error path of its own.
Currency MoneyOf(TZOVEdit* edit) {
    Currency value;
    return edit->TryGetCurrencyValue(value) ? value : Currency();
}

// Gives null both for a null item and for one that is not a wage item, so one test covers both
// cases for the caller.
IPtr<host::ITaxItemZCGZXJ> AsWage(const IPtr<host::ITaxItem>& item) {
    IPtr<host::ITaxItemZCGZXJ> wage;
    if (item)
        rtl::Supports<host::ITaxItemZCGZXJ>(item, &wage);
    return wage;
}

int32_t DefaultDonationRatio() {
    IPtr<host::IYXLZJZBLCodeDict> dict;
    GetYXLZJZBLDict(dict);
    return Required(dict, "捐赠比例代码")->DefaultCode();
}

} // namespace

// These strings tie the form resource to the members and handlers, so both sides have to be
// renamed together.
RTL_PUBLISHED(TfrmSLBIncomeEdit) {
    using F = TfrmSLBIncomeEdit;
    reg.Object("pnlData", &F::pnlData, &F::pnlData).Stored(&NotStored);
    reg.Object("edtGh", &F::edtGh, &F::edtGh).Stored(&NotStored);
    reg.Object("edtXM", &F::edtXM, &F::edtXM).Stored(&NotStored);
    reg.Object("edtZZHM", &F::edtZZHM, &F::edtZZHM).Stored(&NotStored);
    reg.Object("edtSre", &F::edtSre, &F::edtSre).Stored(&NotStored);
    reg.Object("edtYLBX", &F::edtYLBX, &F::edtYLBX).Stored(&NotStored);
    reg.Object("edtYLOBX", &F::edtYLOBX, &F::edtYLOBX).Stored(&NotStored);
    reg.Object("edtSYBX", &F::edtSYBX, &F::edtSYBX).Stored(&NotStored);
    reg.Object("edtZFGJJ", &F::edtZFGJJ, &F::edtZFGJJ).Stored(&NotStored);
    reg.Object("edtQT", &F::edtQT, &F::edtQT).Stored(&NotStored);
    reg.Object("edtMSSD", &F::edtMSSD, &F::edtMSSD).Stored(&NotStored);
    reg.Object("edtZYKCJZE", &F::edtZYKCJZE, &F::edtZYKCJZE).Stored(&NotStored);
    reg.Object("edtJMSE", &F::edtJMSE, &F::edtJMSE).Stored(&NotStored);
    reg.Object("edtNJGRBF", &F::edtNJGRBF, &F::edtNJGRBF).Stored(&NotStored);
    reg.Object("edtBZ", &F::edtBZ, &F::edtBZ).Stored(&NotStored);
    reg.Object("sBtnSave", &F::sBtnSave, &F::sBtnSave).Stored(&NotStored);
    reg.Object("btnPrev", &F::btnPrev, &F::btnPrev).Stored(&NotStored);
    reg.Object("btnNext", &F::btnNext, &F::btnNext).Stored(&NotStored);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("FormCloseQuery", &F::FormCloseQuery);
    reg.Method("sBtnSaveClick", &F::sBtnSaveClick);
    reg.Method("sBtnCloseClick", &F::sBtnCloseClick);
    reg.Method("btnNextClick", &F::btnNextClick);
    reg.Method("btnPrevClick", &F::btnPrevClick);
    reg.Method("edtSreChange", &F::edtSreChange);
}

TfrmSLBIncomeEdit::TfrmSLBIncomeEdit(vcl::TComponent* owner) : Tfrm_CustomDlgEx(owner) {
    LinkResources_zov_income_import();
    vcl::ReadComponentResource(*this, "f_FrmSLBIncomeEdit");
}

void TfrmSLBIncomeEdit::FormShow(vcl::TObject*) {
    LoadRecord(Record.get());
}

void TfrmSLBIncomeEdit::LoadRecord(host::ITaxItemZCGZXJ* r) {
    // Filling the editors can fire edtSreChange; while the flag is set, such changes do not count
    // as the user's.
    FLoading = true;
    edtGh->SetText(r->GetGH());
    edtXM->SetText(r->GetXM());
    edtZZHM->SetText(r->GetZZHM());
    edtSre->SetCurrencyValue(r->GetSRE());
    edtYLBX->SetCurrencyValue(r->GetYLBX());
    edtYLOBX->SetCurrencyValue(r->GetYLOBX());
    edtSYBX->SetCurrencyValue(r->GetSYBX());
    edtZFGJJ->SetCurrencyValue(r->GetZFGJJ());
    edtQT->SetCurrencyValue(r->GetQT());
    edtMSSD->SetCurrencyValue(r->GetMSSD());
    edtZYKCJZE->SetCurrencyValue(r->GetZYKCJZE());
    edtJMSE->SetCurrencyValue(r->GetJMSE());
    edtNJGRBF->SetCurrencyValue(r->GetAnnuity());
    edtBZ->SetText(r->GetBZ());
    FLoading = false;
    // The controls now match the record, so closing needs no question.
    Changed = false;
}

void TfrmSLBIncomeEdit::SaveRecord(host::ITaxItemZCGZXJ* r) {
    r->SetXM(edtXM->Text());
    r->SetGH(edtGh->Text());
    r->SetZZHM(edtZZHM->Text());
    r->SetSRE(MoneyOf(edtSre));
    r->SetYLBX(MoneyOf(edtYLBX));
    r->SetYLOBX(MoneyOf(edtYLOBX));
    r->SetSYBX(MoneyOf(edtSYBX));
    r->SetZFGJJ(MoneyOf(edtZFGJJ));
    r->SetQT(MoneyOf(edtQT));
    r->SetMSSD(MoneyOf(edtMSSD));
    // The form has no editor for this code, so saving replaces whatever the record held with the
    // default.
    r->SetYXLZJZBL(DefaultDonationRatio());
    r->SetZYKCJZE(MoneyOf(edtZYKCJZE));
    // SJJZE has no editor either and follows the ZYKCJZE entry: 500 there sets both to 500.
    r->SetSJJZE(MoneyOf(edtZYKCJZE));
    r->SetJMSE(MoneyOf(edtJMSE));
    r->SetAnnuity(MoneyOf(edtNJGRBF));
    r->SetBZ(edtBZ->Text());
}

bool TfrmSLBIncomeEdit::SaveCheck() {
    IPtr<host::ITaxItem> item;
    RequireZCGZXJManager()->NewItem(item, "0101");
    IPtr<host::ITaxItemZCGZXJ> scratch = AsWage(item);
    // Copied before the controls are written, so fields without an editor keep their values when
    // the scratch is assigned back.
    scratch->Assign(Record.get());
    SaveRecord(scratch.get());
    IPtr<host::IUIService> ui = RequireUIService();
    IPtr<host::IErrorInfo> errors;
    // Any result other than 0 counts as failure here. Record has not been touched yet, so
    // returning leaves it as it was.
    if (scratch->Calculate(0) != 0) {
        scratch->GetErrorInfo(errors);
        ui->ShowInfo(errors ? errors->GetText() : std::string());
        return false;
    }
    std::string field;
    // Checked after the calculation, on its results; on failure, field names the entry that
    // FocusField goes to.
    if (scratch->CheckFields(field, 0) != 0) {
        scratch->GetErrorInfo(errors);
        ui->ShowInfo(errors ? errors->GetText() : std::string());
        FocusField(field);
        return false;
    }
    // The record takes the values over, its earlier error is cleared and the manager is marked
    // modified, in that order, after both checks have passed.
    Record->Assign(scratch.get());
    Manager->ClearError(Record.get());
    Manager->SetModified(true);
    Changed = false;
    return true;
}

// Finds the editor by its Hint, which must equal the field code. Direct children of pnlData are
// searched, so an editor moved into a nested panel would no longer be found.
void TfrmSLBIncomeEdit::FocusField(const std::string& code) {
    for (int32_t i = 0; i < pnlData->ControlCount(); ++i) {
        vcl::TWinControl* edit = dynamic_cast<vcl::TWinControl*>(pnlData->Controls(i));
        if (edit && edit->Hint() == code && edit->CanFocus())
            edit->SetFocus();
    }
}

void TfrmSLBIncomeEdit::sBtnSaveClick(vcl::TObject*) {
    // Set first so that a failed check leaves the dialog open.
    SetModalResult(vcl::mrNone);
    if (!SaveCheck())
        return;
    RequireUIService()->ShowInfo("保存成功！");
    SetModalResult(vcl::mrOk);
}

void TfrmSLBIncomeEdit::sBtnCloseClick(vcl::TObject*) {
    SetModalResult(vcl::mrCancel);
}

void TfrmSLBIncomeEdit::Navigate(bool forward) {
    // The current record is saved before moving, even when nothing was changed, and a failed check
    // stops the move. Without a navigator the save is all that happens.
    if (!SaveCheck() || !Navigator)
        return;
    IPtr<host::ITaxItem> next;
    bool noNext = false;
    bool noPrev = false;
    Navigator(forward, next, noNext, noPrev);
    IPtr<host::ITaxItemZCGZXJ> wage = AsWage(next);
    // When the navigator returns nothing usable, the dialog stays on the current record and the
    // buttons keep their state.
    if (!wage)
        return;
    // Record has to be switched along with the controls; otherwise the next save would write the
    // new values into the previous record.
    Record = wage;
    LoadRecord(Record.get());
    btnPrev->SetEnabled(!noPrev);
    btnNext->SetEnabled(!noNext);
}

void TfrmSLBIncomeEdit::btnNextClick(vcl::TObject*) {
    // Moving must not end the dialog, so the modal result is cleared before the step.
    SetModalResult(vcl::mrNone);
    Navigate(true);
}

void TfrmSLBIncomeEdit::btnPrevClick(vcl::TObject*) {
    SetModalResult(vcl::mrNone);
    Navigate(false);
}

void TfrmSLBIncomeEdit::edtSreChange(vcl::TObject*) {
    if (!FLoading)
        Changed = true;
}

void TfrmSLBIncomeEdit::FormCloseQuery(vcl::TObject*, bool& canClose) {
    canClose = true;
    // The question comes up just for a cancel with unsaved input; after a successful save, Changed
    // is already false.
    if (!Changed || ModalResult() != vcl::mrCancel)
        return;
    // Declining closes the dialog and drops the input, as canClose is already true.
    if (!RequireUIService()->Confirm("数据有修改，是否保存？"))
        return;
    // A set of values that fails the host's check keeps the dialog open on the named field.
    if (!SaveCheck())
        canClose = false;
}

// Returns false without opening anything when the record is not a wage item. The fields are set
// before ShowModal because FormShow loads Record at once.
bool ShowIncomeEdit(const IPtr<host::ITaxItem>& record, const IPtr<ISLBImportManager>& manager,
                    const TNavigateRecord& navigator) {
    IPtr<host::ITaxItemZCGZXJ> wage = AsWage(record);
    if (!wage)
        return false;
    std::unique_ptr<TfrmSLBIncomeEdit> dialog(CreateDialog<TfrmSLBIncomeEdit>(nullptr));
    dialog->Record = wage;
    dialog->Manager = manager;
    dialog->Navigator = navigator;
    return dialog->ShowModal() == vcl::mrOk;
}

} // namespace zov
