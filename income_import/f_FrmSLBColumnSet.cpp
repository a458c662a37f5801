/*
 * Edits how one import target gets its value: a formula over template columns or a fixed value.
 * FFormula holds the formula in stored form, and edtResult shows a readable version that
 * SetFormula refreshes. Column buttons report clicks by message, keypad buttons add their hint
 * text, and Backspace removes one whole element. ApplySetting checks the entry and writes Setting
 * and SampleData, or shows why it refuses. Setting and Rules must be assigned before the dialog is
 * shown, since FormShow builds the buttons and fills the controls from them.
 */
#include "income_import/f_FrmSLBColumnSet.h"

#include "frame/f_ServiceAccess.h"
#include "income_import/f_Expression.h"
#include "income_import/f_GZCalcExpr.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"

void LinkResources_zov_income_import();

namespace zov {

using rtl::IPtr;

namespace {

const vcl::TResourceClasses<TfrmSetColumn> Registered;

bool NotStored(const TfrmSetColumn&) {
    return false;
}

// Stored as the Setting text to mark a fixed value; the value itself then lies in SampleData,
// where InitControls reads it back.
constexpr const char* FixedSetting = "固定值";
// Each bracket takes three bytes in UTF-8, a length that FormulaBackspace relies on.
constexpr const char* Open = "【";
constexpr const char* Close = "】";

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    return rtl::StringReplace(text, from, to, {rtl::rfReplaceAll});
}

// The first 255 characters, as the evaluator takes them.
std::string First255(const std::string& text) {
    std::size_t at = 0;
    for (int chars = 0; at < text.size() && chars < MaxExpressionLength; ++chars) {
        ++at;
        // Bytes of the form 10xxxxxx continue a character, so 【 moves the position by three but
        // counts once, and the cut does not split a character.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

std::string Remark(const std::string& text) {
    return std::string(Open) + text + Close;
}

} // namespace

// Turns "f1.【A】+f2.【B】" into "【A】+(表二)【B】". The result is for display; editing goes on with the
// stored form.
std::string FormulaDisplayText(const std::string& formula) {
    return ReplaceAll(ReplaceAll(formula, "f1.", ""), "f2.", "(表二)");
}

std::string FormulaBackspace(const std::string& formula) {
    std::string f = rtl::Trim(formula);
    // Nothing is left to remove.
    if (f.empty())
        return f;
    // These are single-byte characters, so dropping one byte is enough: "f1.【A】+10" becomes
    // "f1.【A】+1".
    if (std::string_view("()*+-./0123456789").find(f.back()) != std::string_view::npos) {
        f.pop_back();
        return f;
    }
    if (!f.ends_with(Close))
        return {};
    // Brackets must strictly alternate between open and close. A nested, stray or unclosed one
    // means the last reference cannot be located reliably, so the whole formula is emptied.
    bool open = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f.compare(i, 3, Open) == 0) {
            if (open)
                return {};
            open = true;
        } else if (f.compare(i, 3, Close) == 0) {
            if (!open)
                return {};
            open = false;
        }
    }
    if (open)
        return {};
    // The checks above guarantee an opening bracket. In "f1.【A】+f2.【B】" it is found at byte 14, so
    // the first 11 bytes, "f1.【A】+", remain.
    const std::size_t last = f.rfind(Open);
    // The three characters fN. before the bracket are ASCII.
    return last < 3 ? std::string() : f.substr(0, last - 3);
}

RTL_PUBLISHED(TfrmSetColumn) {
    using F = TfrmSetColumn;
    reg.Object("lblSetting", &F::lblSetting, &F::lblSetting).Stored(&NotStored);
    reg.Object("lblTittle", &F::lblTittle, &F::lblTittle).Stored(&NotStored);
    reg.Object("pnlSource", &F::pnlSource, &F::pnlSource).Stored(&NotStored);
    reg.Object("rbFromExcel", &F::rbFromExcel, &F::rbFromExcel).Stored(&NotStored);
    reg.Object("edtResult", &F::edtResult, &F::edtResult).Stored(&NotStored);
    reg.Object("rbFixed", &F::rbFixed, &F::rbFixed).Stored(&NotStored);
    reg.Object("edtFixed", &F::edtFixed, &F::edtFixed).Stored(&NotStored);
    reg.Object("Shape3", &F::Shape3, &F::Shape3).Stored(&NotStored);
    reg.Object("lblRemind", &F::lblRemind, &F::lblRemind).Stored(&NotStored);
    reg.Object("pnlButtom", &F::pnlButtom, &F::pnlButtom).Stored(&NotStored);
    reg.Object("ImgMain", &F::ImgMain, &F::ImgMain).Stored(&NotStored);
    reg.Object("lblColumns", &F::lblColumns, &F::lblColumns).Stored(&NotStored);
    reg.Object("ScrollBox", &F::ScrollBox, &F::ScrollBox).Stored(&NotStored);
    reg.Object("pnlArithmetic", &F::pnlArithmetic, &F::pnlArithmetic).Stored(&NotStored);
    reg.Object("btnClear", &F::btnClear, &F::btnClear).Stored(&NotStored);
    reg.Object("Shape4", &F::Shape4, &F::Shape4).Stored(&NotStored);
    reg.Object("btnYes", &F::btnYes, &F::btnYes).Stored(&NotStored);
    reg.Object("btnCancel", &F::btnCancel, &F::btnCancel).Stored(&NotStored);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("btnYesClick", &F::btnYesClick);
    reg.Method("btnCancelClick", &F::btnCancelClick);
    reg.Method("btnClearClick", &F::btnClearClick);
    reg.Method("btnArithmeticClick", &F::btnArithmeticClick);
    reg.Method("rbFromExcelClick", &F::rbFromExcelClick);
    reg.Method("rbFixedClick", &F::rbFixedClick);
    reg.Method("edtResultKeyPress", &F::edtResultKeyPress);
    reg.Method("edtFixedEnter", &F::edtFixedEnter);
}

// Connects the message of the column buttons with WMColumnClick; without this entry their clicks
// would not reach the formula.
VCL_MESSAGES(TfrmSetColumn) {
    table.Add(WM_SLB_COLUMNCLICK, &TfrmSetColumn::WMColumnClick);
}

TfrmSetColumn::TfrmSetColumn(vcl::TComponent* owner) : Tfrm_CustomDlgEx(owner) {
    LinkResources_zov_income_import();
    vcl::ReadComponentResource(*this, "f_FrmSLBColumnSet");
}

void TfrmSetColumn::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomDlgEx::FormCreate(sender);
    FFixed = false;
}

void TfrmSetColumn::FormShow(vcl::TObject*) {
    BuildColumnButtons();
    InitControls();
}

void TfrmSetColumn::BuildColumnButtons() {
    // Emptied first so that showing the form again does not double the buttons.
    FItems.clear();
    const std::string glyph = RequireSysInfo()->GetBitmapFolder() + "ExcelCol.bmp";
    IPtr<ISLBFiles> files = Rules->GetFiles();
    int32_t i = 0;
    for (int f = 0; f < files->GetCount(); ++f) {
        IPtr<ISLBTitles> titles = files->GetFile(f)->GetTitles();
        // The number i runs on across the files, so it equals the button's position in FItems,
        // which WMColumnClick uses as an index.
        for (int t = 0; t < titles->GetCount(); ++t, ++i) {
            // Three buttons fill a row, 195 apart across and 45 down: number 4 gets left 196 and
            // top 46.
            auto item = std::make_unique<TExcelColItem>((i % 3) * 195 + 1, i, f, Handle(), ScrollBox,
                                                        titles->GetTitle(t), (i / 3) * 45 + 1);
            item->LoadGlyph(glyph);
            FItems.push_back(std::move(item));
        }
    }
}

void TfrmSetColumn::InitControls() {
    lblTittle->SetCaption(Setting->GetCaption());
    const bool fixed = Setting->GetSetting() == FixedSetting;
    SetMode(fixed);
    if (fixed) {
        rbFixed->SetChecked(true);
        edtFixed->SetText(Setting->GetSampleData());
    } else {
        rbFromExcel->SetChecked(true);
        SetFormula(Setting->GetSetting());
    }
    const bool calc = Setting->GetCanCalc() == 1;
    SetWidth(calc ? 877 : 692);
    ImgMain->SetWidth(calc ? 815 : 623);
    pnlArithmetic->SetVisible(calc);
    Shape4->SetWidth(calc ? 741 : 536);
    btnYes->SetLeft(calc ? 692 : 500);
    btnCancel->SetLeft(calc ? 777 : 585);
    // Without fixed values their row is hidden and the form loses 45 in height. The height is
    // reduced from its current value, so running this twice on one dialog would shrink it twice.
    if (Setting->GetCanConst() != 1) {
        rbFixed->SetVisible(false);
        edtFixed->SetVisible(false);
        Shape3->SetVisible(false);
        pnlSource->SetHeight(45);
        SetHeight(Height() - 45);
    }
    // Keeps the original hint, because ApplySetting overwrites the label when it refuses an
    // amount; entering the fixed field brings it back.
    FRemind = lblRemind->Caption();
}

void TfrmSetColumn::SetMode(bool fixed) {
    FFixed = fixed;
    edtFixed->SetEnabled(fixed);
    edtResult->SetEnabled(!fixed);
}

void TfrmSetColumn::rbFromExcelClick(vcl::TObject*) {
    SetMode(false);
}

void TfrmSetColumn::rbFixedClick(vcl::TObject*) {
    SetMode(true);
}

// FFormula is changed here alone, together with the shown text, so the two cannot drift apart.
void TfrmSetColumn::SetFormula(const std::string& text) {
    FFormula = text;
    edtResult->SetText(FormulaDisplayText(text));
    edtResult->SetSelStart(static_cast<int32_t>(edtResult->Text().size()));
}

void TfrmSetColumn::WMColumnClick(vcl::TMessage& msg) {
    if (!rbFromExcel->Checked())
        return;
    // LParam carries the button number and WParam the file index. The unsigned cast turns a
    // negative number into a huge one, so the range check rejects that too.
    const auto number = static_cast<std::size_t>(msg.LParam);
    if (number >= FItems.size())
        return;
    IPtr<ISLBFile> file = Rules->GetFiles()->GetFile(static_cast<int>(msg.WParam));
    const std::string reference = file->GetFileBm() + "." + BracketCaption(FItems[number]->Title()->GetCaption());
    // With fixed values allowed, a click appends to the formula; otherwise it replaces what was
    // there.
    SetFormula(Setting->GetCanConst() == 1 ? FFormula + reference : reference);
}

void TfrmSetColumn::btnArithmeticClick(vcl::TObject* sender) {
    auto* button = dynamic_cast<vcl::TControl*>(sender);
    if (!button)
        return;
    // One handler serves the keypad: the text to insert is the pressed button's hint.
    const std::string key = button->Hint();
    if (FFixed) {
        // The key goes in where the selection starts; selected text stays.
        edtFixed->SetSelStart(edtFixed->SelStart());
        edtFixed->SetSelText(key);
        edtFixed->SetFocus();
    } else {
        SetFormula(FFormula + key);
    }
}

void TfrmSetColumn::btnClearClick(vcl::TObject*) {
    if (FFixed)
        edtFixed->SetText({});
    else
        SetFormula({});
}

void TfrmSetColumn::edtResultKeyPress(vcl::TObject*, char& key) {
    // Backspace works on the stored formula, not on the shown text.
    if (key == '\b')
        SetFormula(FormulaBackspace(FFormula));
    // Swallows every key, so typing cannot alter the shown text behind FFormula's back.
    key = 0;
}

void TfrmSetColumn::edtFixedEnter(vcl::TObject*) {
    lblRemind->SetCaption(FRemind);
}

void TfrmSetColumn::btnYesClick(vcl::TObject*) {
    if (ApplySetting())
        SetModalResult(vcl::mrOk);
}

void TfrmSetColumn::btnCancelClick(vcl::TObject*) {
    SetModalResult(vcl::mrCancel);
}

bool TfrmSetColumn::ApplySetting() {
    const std::string entry = rtl::Trim(FFixed ? edtFixed->Text() : FFormula);
    // An empty entry is accepted and clears the target.
    if (entry.empty()) {
        Setting->SetSetting({});
        Setting->SetSampleData({});
        return true;
    }
    if (FFixed) {
        // ZZHM takes any text; other targets need an amount from 0 to 999999999.99, both ends
        // included.
        if (Setting->GetPropName() != "ZZHM") {
            rtl::Currency amount;
            if (!rtl::TryStrToCurr(entry, amount)) {
                lblRemind->SetCaption(Remark("请输入有效金额。"));
                return false;
            }
            if (amount < rtl::Currency() || amount > rtl::StrToCurr("999999999.99")) {
                lblRemind->SetCaption(Remark("您输入的金额不能为负或大于999999999.99。"));
                return false;
            }
        }
        Setting->SetSetting(FixedSetting);
        Setting->SetSampleData(entry);
        return true;
    }
    // Two copies are converted side by side: working gets column tokens for the syntax check,
    // sample gets the sample values for a trial calculation.
    std::string working = entry, sample = entry;
    IPtr<ISLBFiles> files = Rules->GetFiles();
    for (int f = 0; f < files->GetCount(); ++f) {
        IPtr<ISLBFile> file = files->GetFile(f);
        const std::string bm = file->GetFileBm();
        IPtr<ISLBTitles> titles = file->GetTitles();
        // From the last title on, as the import converts formulas.
        for (int t = titles->GetCount() - 1; t >= 0; --t) {
            IPtr<ISLBTitle> title = titles->GetTitle(t);
            const std::string reference = bm + "." + BracketCaption(title->GetCaption());
            // With file code f1 and column index 3, the reference becomes "$f1col3$".
            working = ReplaceAll(working, reference, "$" + bm + "col" + std::to_string(title->GetColIndex()) + "$");
            sample = ReplaceAll(sample, reference, title->GetSampleData());
        }
    }
    if (Setting->GetCanCalc() == 1) {
        std::string msg;
        if (!TGZCalcExprProc().Check(working, msg)) {
            RequireUIService()->ShowError(msg);
            return false;
        }
        std::string result;
        // A failed trial calculation does not block saving; its message is kept as the sample
        // instead.
        sample = ExecExpression(First255(sample), msg, result) ? result : msg;
    }
    // The entry is stored with its readable references, not the tokens, so the dialog can load it
    // again.
    Setting->SetSetting(entry);
    Setting->SetSampleData(sample);
    return true;
}

bool ShowSetColumn(const IPtr<ISLBSetManager>& manager, const IPtr<ISLBImportSetting>& setting) {
    std::unique_ptr<TfrmSetColumn> dialog(CreateDialog<TfrmSetColumn>(nullptr));
    dialog->Manager = manager;
    dialog->Setting = setting;
    manager->GetImportRules(dialog->Rules);
    return dialog->ShowModal() == vcl::mrOk;
}

} // namespace zov
