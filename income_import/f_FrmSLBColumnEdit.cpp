/*
 * Applies one arithmetic operation with an entered amount to a chosen column of many income
 * records. FormShow offers the columns that allow it, the popup menu sets FOperation, and
 * btnYesClick checks the input and turns the chosen caption into a field code. Run then works
 * through the records on a scratch copy, so a record that fails keeps its old values while the
 * others go on. Manager must be set before the dialog is shown, because FormShow already reads the
 * columns from it.
 */
#include "income_import/f_FrmSLBColumnEdit.h"

#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"

#include <cmath>
#include <memory>

void LinkResources_zov_income_import();

namespace zov {

using rtl::Currency;
using rtl::IPtr;

namespace {

const vcl::TResourceClasses<TfrmSLBColumnEdit> Registered;

bool NotStored(const TfrmSLBColumnEdit&) {
    return false;
}

// Sits at index 0 of the column box, so btnYesClick can treat index 0 and the "no selection" index
// -1 alike.
constexpr const char* ChooseNothing = "－请选择－";
constexpr int32_t OpDivide = 5;

} // namespace

// Calculates in double and does not round: "1200.50" with tag 3 and 100 gives 1100.5, while 1000
// divided by 3 goes out as a long fraction. The old text is parsed for tag 1 too, so an unreadable
// old value raises even when it is to be replaced.
std::string ApplyColumnOperation(int32_t tag, const std::string& old, Currency amount) {
    const double before = rtl::StrToCurr(rtl::Trim(old)).ToDouble();
    const double by = amount.ToDouble();
    // Starting from the amount covers tag 1 and also any tag without a case of its own.
    double after = by;
    switch (tag) {
    case 2:
        after = before + by;
        break;
    case 3:
        after = before - by;
        break;
    case 4:
        after = before * by;
        break;
    case OpDivide:
        // A floating-point division by zero would give infinity instead of an exception, so it is
        // raised here for Run to catch and report.
        if (by == 0)
            throw rtl::Exception("除数为零");
        after = before / by;
        break;
    default:
        break;
    }
    return rtl::FloatToStr(after);
}

// The form resource refers to components and handlers by these strings, so renaming one here
// without the resource breaks the link between them.
RTL_PUBLISHED(TfrmSLBColumnEdit) {
    using F = TfrmSLBColumnEdit;
    reg.Object("CBoxCol", &F::CBoxCol, &F::CBoxCol).Stored(&NotStored);
    reg.Object("BtnOperater", &F::BtnOperater, &F::BtnOperater).Stored(&NotStored);
    reg.Object("pmOperater", &F::pmOperater, &F::pmOperater).Stored(&NotStored);
    reg.Object("N1", &F::N1, &F::N1).Stored(&NotStored);
    reg.Object("N2", &F::N2, &F::N2).Stored(&NotStored);
    reg.Object("N3", &F::N3, &F::N3).Stored(&NotStored);
    reg.Object("N4", &F::N4, &F::N4).Stored(&NotStored);
    reg.Object("N5", &F::N5, &F::N5).Stored(&NotStored);
    reg.Object("EditValue", &F::EditValue, &F::EditValue).Stored(&NotStored);
    reg.Object("CKBoxMutiLines", &F::CKBoxMutiLines, &F::CKBoxMutiLines).Stored(&NotStored);
    reg.Object("btnYes", &F::btnYes, &F::btnYes).Stored(&NotStored);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("btnYesClick", &F::btnYesClick);
    reg.Method("sBtnCloseClick", &F::sBtnCloseClick);
    reg.Method("BtnOperaterClick", &F::BtnOperaterClick);
    reg.Method("N1Click", &F::N1Click);
    reg.Method("N2Click", &F::N2Click);
    reg.Method("N3Click", &F::N3Click);
    reg.Method("N4Click", &F::N4Click);
    reg.Method("N5Click", &F::N5Click);
}

TfrmSLBColumnEdit::TfrmSLBColumnEdit(vcl::TComponent* owner) : Tfrm_CustomDlgEx(owner) {
    LinkResources_zov_income_import();
    vcl::ReadComponentResource(*this, "f_FrmSLBColumnEdit");
}

// The box holds the placeholder and then just the columns whose PLXG attribute is "1". Its index
// therefore does not match the index in GetColumnInfos, which is why btnYesClick searches by
// caption.
void TfrmSLBColumnEdit::FormShow(vcl::TObject*) {
    CBoxCol->Items().Clear();
    CBoxCol->Items().Add(ChooseNothing);
    IPtr<host::IColumnInfos> columns;
    Manager->GetColumnInfos(columns);
    IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
    for (int32_t i = 0; columns && i < columns->GetCount(); ++i) {
        IPtr<host::IColumnInfo> column = columns->GetItem(i);
        if (funcs->GetParamValue(column->GetAttributes(), "PLXG") == "1")
            CBoxCol->Items().Add(column->GetCaption());
    }
    CBoxCol->SetItemIndex(0);
    // Puts the button caption and FOperation in step with the first menu item before the user
    // picks anything.
    ChooseOperation(N1);
}

// Caption and operation change together, so the button shows the operation that Run will apply.
void TfrmSLBColumnEdit::ChooseOperation(vcl::TMenuItem* item) {
    BtnOperater->SetCaption(item->Caption());
    FOperation = static_cast<int32_t>(item->Tag());
}

void TfrmSLBColumnEdit::BtnOperaterClick(vcl::TObject*) {
    // The point (0, Height) is the button's lower left corner, so the menu opens directly below
    // it.
    const vcl::TPoint at = BtnOperater->ClientToScreen({0, BtnOperater->Height()});
    pmOperater->Popup(at.X, at.Y);
}

void TfrmSLBColumnEdit::N1Click(vcl::TObject*) {
    ChooseOperation(N1);
}
void TfrmSLBColumnEdit::N2Click(vcl::TObject*) {
    ChooseOperation(N2);
}
void TfrmSLBColumnEdit::N3Click(vcl::TObject*) {
    ChooseOperation(N3);
}
void TfrmSLBColumnEdit::N4Click(vcl::TObject*) {
    ChooseOperation(N4);
}
void TfrmSLBColumnEdit::N5Click(vcl::TObject*) {
    ChooseOperation(N5);
}

void TfrmSLBColumnEdit::sBtnCloseClick(vcl::TObject*) {
    SetModalResult(vcl::mrCancel);
}

void TfrmSLBColumnEdit::btnYesClick(vcl::TObject*) {
    // Cleared first so that the early returns leave the dialog open; mrOk is set after Run has
    // returned.
    SetModalResult(vcl::mrNone);
    IPtr<host::IUIService> ui = RequireUIService();
    if (CBoxCol->ItemIndex() <= 0) {
        ui->ShowInfo("请选需要修改的列。");
        if (CBoxCol->CanFocus())
            CBoxCol->SetFocus();
        return;
    }
    Currency amount;
    // Text that is not an amount counts as zero. Division then stops at the next check, while the
    // other operations go on with 0, so tag 1 writes 0.
    if (!rtl::TryStrToCurr(rtl::Trim(EditValue->Text()), amount))
        amount = Currency();
    if (amount == Currency() && FOperation == OpDivide) {
        ui->ShowInfo("除数不能为零，请重新输入。");
        if (EditValue->CanFocus())
            EditValue->SetFocus();
        return;
    }
    IPtr<host::IColumnInfos> columns;
    Manager->GetColumnInfos(columns);
    const std::string caption = CBoxCol->Items().Strings(CBoxCol->ItemIndex());
    std::string code;
    // The comparison ignores case and the loop does not stop at a hit, so with equal captions the
    // last column wins.
    for (int32_t i = 0; i < columns->GetCount(); ++i)
        if (rtl::SameText(columns->GetItem(i)->GetCaption(), caption))
            code = columns->GetItem(i)->GetFieldCode();
    try {
        Run(code, amount);
        SetModalResult(vcl::mrOk);
    } catch (const rtl::Exception& e) {
        LogMessage("[TfrmSLBColumnEdit.btnYesClick]" + e.Message());
    }
}

void TfrmSLBColumnEdit::Run(const std::string& code, Currency amount) {
    // A ticked box limits the change to the records handed to the dialog; otherwise the local
    // pointer is refilled from the manager and the Records field stays as it is.
    IPtr<host::ITaxItems> targets = Records;
    if (!CKBoxMutiLines->Checked())
        Manager->GetItems(targets);
    // With no targets there is no report and no modified mark, yet the caller still closes with
    // mrOk.
    if (targets->GetCount() == 0)
        return;
    IPtr<host::ITaxItemManager> items;
    Manager->GetItemManager(items);
    IPtr<host::ITaxItem> first;
    targets->GetTaxItem(0, first);
    IPtr<host::ITaxItem> scratch;
    // One scratch item serves the whole run and takes its item code from the first target.
    items->NewItem(scratch, first->GetItemCode());
    IPtr<host::IYXLZJZBLCodeDict> ratios;
    GetYXLZJZBLDict(ratios);
    const std::string rule(51, '=');
    std::string report = rule + "\r\n批量信息修改结果\r\n" + rule + "\r\n";
    IPtr<host::IProgressView> progress = RequireUIService()->GetProgressView();
    progress->Start("批量修改", targets->GetCount(), "进度");
    TScopeExit finish([&progress] { progress->Finish(); });
    int32_t changed = 0;
    for (int32_t i = 0; i < targets->GetCount(); ++i) {
        progress->SetStep(i + 1);
        progress->ProcessMessages();
        IPtr<host::ITaxItem> target;
        targets->GetTaxItem(i, target);
        // Refreshing the scratch from the target removes what the previous record left in it,
        // including values that failed the check.
        scratch->Assign(target.get());
        std::string value;
        try {
            value = ApplyColumnOperation(FOperation, items->GetFieldText(scratch.get(), code), amount);
        } catch (const rtl::Exception&) {
            report += rtl::Format("修改纳税人[%s]失败，计算时出现异常。", {target->GetXM()}) + "\r\n";
            continue;
        }
        items->SetFieldText(scratch.get(), code, value);
        // A positive ZYKCJZE is carried into SJJZE, so 500 gives 500 in both, and wage items also
        // get the default ratio code. At zero or below, both fields keep what the target had.
        if (scratch->GetZYKCJZE() > Currency()) {
            scratch->SetSJJZE(scratch->GetZYKCJZE());
            IPtr<host::ITaxItemZCGZXJ> wage;
            if (ratios && rtl::Supports<host::ITaxItemZCGZXJ>(scratch, &wage))
                wage->SetYXLZJZBL(ratios->DefaultCode());
        }
        std::string field;
        // CheckFields runs on calculated values, and is skipped when Calculate has already
        // returned -1.
        if (scratch->Calculate(0) == -1 || scratch->CheckFields(field, 0) == -1) {
            IPtr<host::IErrorInfo> errors;
            scratch->GetErrorInfo(errors);
            report += rtl::Format("修改纳税人[%s]失败，原因%s。", {target->GetXM(), errors ? errors->GetText() : ""}) +
                      "\r\n";
            continue;
        }
        report += rtl::Format("纳税人[%s]，%s", {target->GetXM(), "修改成功"}) + "\r\n";
        // The target is first touched here, after calculation and check have passed, and its
        // earlier error mark is cleared with it.
        target->Assign(scratch.get());
        Manager->ClearError(target.get());
        ++changed;
    }
    // Released before the explicit call so that Finish runs once, and the progress view is gone
    // before the report appears.
    finish.Release();
    progress->Finish();
    report += rtl::Format("修改成功[%d]条收入信息。", {changed});
    RequireUIService()->AskText(report, "确定", "结果");
    Manager->SetModified(true);
}

bool ShowColumnEditDlg(const IPtr<host::ITaxItems>& records, const IPtr<ISLBImportManager>& manager) {
    std::unique_ptr<TfrmSLBColumnEdit> dialog(CreateDialog<TfrmSLBColumnEdit>(nullptr));
    dialog->Records = records;
    dialog->Manager = manager;
    return dialog->ShowModal() == vcl::mrOk;
}

} // namespace zov
