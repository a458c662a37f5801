/*
 * Implements two dialogs that set one field, the work number or the department, for a whole list
 * of taxpayers. Each derived btnModifyClick first validates the input and prepares the state for
 * the run, then calls the one in the base. That walks the list, has ApplyValue set the value and
 * CheckTaxpayer judge the result, removes the refused taxpayers and collects their reasons in a
 * report. The Show functions return true only for mrOk, and the list then holds just those who
 * passed.
 */
#include "taxpayer_tools/f_Xxplxg.h"

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/TaxBM.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"
#include "ui/f_NsrBatchEdit.h"

#include <cstdint>
#include <limits>
#include <memory>

// Keeps the form resources of this folder in any program that links the unit.
void LinkResources_zov_taxpayer_tools();

namespace zov {

namespace {

const vcl::TResourceClasses<TfrmXxplxgGh> RegisteredGh;
const vcl::TResourceClasses<TfrmXxplxgBm> RegisteredBm;

template <class T>
bool NotStored(const T&) {
    return false;
}

constexpr const char* PrefixPlaceholder = "前缀";
constexpr const char* SuffixPlaceholder = "后缀";
constexpr const char* ChooseLine = "－请选择－";
constexpr gdi::TColor PlaceholderColor = 8421504;
const std::string Rule(51, '=');

rtl::IPtr<host::ITaxNsrManager> RequireNsrManager() {
    rtl::IPtr<host::ITaxNsrManager> manager;
    GetTaxNsrManager(manager);
    return Required(manager, "纳税人管理");
}

rtl::IPtr<host::ITaxBMManager> RequireBMManager() {
    rtl::IPtr<host::ITaxBMManager> manager;
    GetTaxBMManager(manager);
    return Required(manager, "部门管理");
}

// A digit text as a number; false when it does not fit the signed 32-bit range.
bool ToInt32(const std::string& digits, int64_t& value) {
    value = 0;
    // Testing after every digit keeps the 64-bit value from overflowing, however long the text is:
    // 2147483647 passes, 2147483648 does not. The text must consist of digits; an empty one yields
    // 0 and true.
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return false;
    }
    return true;
}

template <class T>
bool ShowDialog(host::INsrItems* list) {
    // The dialog is freed on return whatever the outcome. False covers both cancelling and giving
    // up, and giving up comes after ApplyValue has already run on the taxpayers.
    std::unique_ptr<T> dialog(CreateDialog<T>(nullptr));
    dialog->SetList(list);
    return dialog->ShowModal() == vcl::mrOk;
}

} // namespace

// The running number itself is the first candidate and is raised until prefix plus number is free.
// With prefix A, running 007 and both A007 and A008 taken, the value is A009 and running becomes
// 009. Running keeps the number just given, not the following one, so the caller's taken test must
// know it by the next call. On false neither running nor value has changed.
bool NextWorkNumber(const std::string& prefix, std::string& running,
                    const std::function<bool(const std::string&)>& taken, host::IBaseFuncs& funcs, std::string& value) {
    std::string number = running;
    int64_t n = 0;
    if (!ToInt32(number, n))
        return false;
    while (taken(prefix + number)) {
        // The largest 32-bit number can still be given out; the search ends only when that one is
        // taken too.
        if (n == std::numeric_limits<int32_t>::max())
            return false;
        const std::string next = std::to_string(++n);
        // Converting to text drops leading zeros, so a shorter result is padded to the former
        // width: 007 leads to 008. A longer one is kept as it is, so 999 leads to 1000.
        number = next.size() < number.size() ? funcs.PadNumber(next, static_cast<int32_t>(number.size())) : next;
    }
    running = number;
    value = prefix + number;
    return true;
}

bool ShowXxplxgGh(host::INsrItems* list) {
    return ShowDialog<TfrmXxplxgGh>(list);
}

bool ShowXxplxgBm(host::INsrItems* list) {
    return ShowDialog<TfrmXxplxgBm>(list);
}

// ---- TfrmXxplxgBase

RTL_PUBLISHED(TfrmXxplxgBase) {
    using F = TfrmXxplxgBase;
    reg.Object("btnModify", &F::btnModify, &F::btnModify).Stored(&NotStored<F>);
    reg.Object("btnCancle", &F::btnCancle, &F::btnCancle).Stored(&NotStored<F>);
    reg.Method("btnModifyClick", &F::btnModifyClick);
    reg.Method("btnCancleClick", &F::btnCancleClick);
}

TfrmXxplxgBase::TfrmXxplxgBase(vcl::TComponent* owner) : Tfrm_CustomDlgEx(owner) {
    LinkResources_zov_taxpayer_tools();
    vcl::ReadComponentResource(*this, "f_XxplxgBase");
}

void TfrmXxplxgBase::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomDlgEx::FormCreate(sender);
    NewErrorInfo(ErrorInfo);
    Required(ErrorInfo, "错误信息");
    // Has to precede the caption, which is built from the name the derived dialog sets here.
    InitFieldName();
    SetCaption("修改" + FieldName);
}

void TfrmXxplxgBase::SetList(host::INsrItems* value) {
    List = value;
}

void TfrmXxplxgBase::btnModifyClick(vcl::TObject*) {
    // Without a list there is nothing to change, and the dialog stays open.
    if (!List)
        return;
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    std::string report = Rule + "\r\n如下纳税人在批量修改中不满足条件：\r\n" + Rule + "\r\n\r\n";
    bool failed = false;
    {
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(ui->GetProgressView());
        progress->Start(rtl::Format("正在批量修改纳税人[%s]信息。", {FieldName}), List->GetCount(), "进度");
        // The surrounding block closes the progress display before the result window opens, and
        // the scope exit does so even when a step throws.
        TScopeExit finish([&] { progress->Finish(); });
        // Runs backwards because Delete moves up only the items behind position i, which have been
        // handled already. It also means that numbers are given from the end: with start 1, three
        // taxpayers and no number taken, the last gets 1 and the first gets 3.
        for (int32_t i = List->GetCount() - 1; i >= 0; --i) {
            progress->SetStep(i);
            // Lets waiting window messages through, so that the windows can repaint during a long
            // run.
            vcl::Application().ProcessMessages();
            rtl::IPtr<host::INsrItem> nsr = List->GetNsr(i);
            // The order matters: ApplyValue may leave a mark for this taxpayer that CheckTaxpayer
            // reads right afterwards.
            ApplyValue(nsr.get());
            if (!CheckTaxpayer(nsr.get())) {
                List->Delete(i);
                report += ErrorInfo->GetText() + "\r\n";
                failed = true;
            }
        }
    }
    if (!failed) {
        SetModalResult(vcl::mrOk);
        return;
    }
    rtl::IPtr<host::IResultDialog> results = Required(ui->GetResultDialog(), "结果窗口");
    const int32_t left = List->GetCount();
    // With nobody left there is nothing to continue with, so the only choice is to quit and the
    // result is mrGaveUp.
    if (left == 0) {
        results->AskText(report + "\r\n" + Rule + "\r\n所有纳税人校验都未通过。", "退出", "结果");
        SetModalResult(mrGaveUp);
        return;
    }
    report += "\r\n" + Rule + "\r\n共有" + std::to_string(left) + "个纳税人校验通过。" +
              "选择“继续”，将保存这些纳税人，选择“退出”，将放弃修改";
    // Answer 1 stands for the first choice, continue. Any other answer gives up the change.
    SetModalResult(results->AskText(report, "继续;退出", "结果") == 1 ? vcl::mrOk : mrGaveUp);
}

void TfrmXxplxgBase::btnCancleClick(vcl::TObject*) {
    SetModalResult(vcl::mrCancel);
}

// ---- TfrmXxplxgGh

RTL_PUBLISHED(TfrmXxplxgGh) {
    using F = TfrmXxplxgGh;
    reg.Object("lbCaption", &F::lbCaption, &F::lbCaption).Stored(&NotStored<F>);
    reg.Object("rbClearGh", &F::rbClearGh, &F::rbClearGh).Stored(&NotStored<F>);
    reg.Object("rbResetGh", &F::rbResetGh, &F::rbResetGh).Stored(&NotStored<F>);
    reg.Object("edtPrefix", &F::edtPrefix, &F::edtPrefix).Stored(&NotStored<F>);
    reg.Object("edtSuffix", &F::edtSuffix, &F::edtSuffix).Stored(&NotStored<F>);
    reg.Object("lbNote", &F::lbNote, &F::lbNote).Stored(&NotStored<F>);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("rbClick", &F::rbClick);
    reg.Method("edtPrefixKeyPress", &F::edtPrefixKeyPress);
    reg.Method("edtSuffixKeyPress", &F::edtSuffixKeyPress);
    reg.Method("edtEnter", &F::edtEnter);
    reg.Method("edtExit", &F::edtExit);
}

TfrmXxplxgGh::TfrmXxplxgGh(vcl::TComponent* owner) : TfrmXxplxgBase(owner) {
    // The base constructor has already read its own resource with the two buttons; this adds the
    // controls of the derived dialog.
    vcl::ReadComponentResource(*this, "f_XxplxgGh");
}

TfrmXxplxgGh::~TfrmXxplxgGh() {
    // Called here and not left to the base, because virtual calls no longer reach this class once
    // its destructor has finished.
    DoDestroy();
}

void TfrmXxplxgGh::InitFieldName() {
    FieldName = "工号";
}

void TfrmXxplxgGh::FormShow(vcl::TObject*) {
    lbCaption->SetCaption(rtl::Format("修改选中的%d人的工号为：", {List ? List->GetCount() : 0}));
    // The hints are real text in the edits, merely shown in grey. Whatever reads these edits must
    // therefore compare with the placeholders first.
    for (auto [edit, text] : {std::pair{edtPrefix, PrefixPlaceholder}, std::pair{edtSuffix, SuffixPlaceholder}}) {
        edit->SetText(text);
        edit->Font()->SetColor(PlaceholderColor);
    }
    // Sets the edits' enabled state from the radio buttons at once; the handler does not use its
    // sender.
    rbClick(nullptr);
}

void TfrmXxplxgGh::rbClick(vcl::TObject*) {
    const bool reset = rbResetGh->Checked();
    edtPrefix->SetEnabled(reset);
    edtSuffix->SetEnabled(reset);
}

void TfrmXxplxgGh::edtPrefixKeyPress(vcl::TObject*, char& key) {
    const bool allowed = key == '\b' || key == '\t' || key == '\r' || (key >= '0' && key <= '9') ||
                         (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    if (!allowed)
        key = 0;
}

// Filters typed keys only. Text can enter an edit in other ways, so btnModifyClick tests the whole
// number again.
void TfrmXxplxgGh::edtSuffixKeyPress(vcl::TObject*, char& key) {
    if (!(key == '\b' || key == '\t' || key == '\r' || (key >= '0' && key <= '9')))
        key = 0;
}

void TfrmXxplxgGh::edtEnter(vcl::TObject* sender) {
    auto* edit = dynamic_cast<tavrix::TTavrixEdit*>(sender);
    if (!edit)
        return;
    // Both edits share this handler, and the sender decides which hint applies. Text the user
    // typed himself stays untouched.
    if (edit->Text() == (edit == edtPrefix ? PrefixPlaceholder : SuffixPlaceholder)) {
        edit->SetText("");
        edit->Font()->SetColor(gdi::clWindowText);
    }
}

void TfrmXxplxgGh::edtExit(vcl::TObject* sender) {
    auto* edit = dynamic_cast<tavrix::TTavrixEdit*>(sender);
    // Only an edit left empty gets its hint back.
    if (!edit || !edit->Text().empty())
        return;
    edit->SetText(edit == edtPrefix ? PrefixPlaceholder : SuffixPlaceholder);
    edit->Font()->SetColor(PlaceholderColor);
}

void TfrmXxplxgGh::btnModifyClick(vcl::TObject* sender) {
    Prefix = rtl::Trim(edtPrefix->Text());
    // An untouched hint means no prefix, so the numbers consist of digits alone.
    if (Prefix == PrefixPlaceholder)
        Prefix.clear();
    Running = rtl::Trim(edtSuffix->Text());
    // When the numbers are to be cleared the start number is not used, so it is not checked
    // either.
    if (rbResetGh->Checked()) {
        rtl::IPtr<host::IUIService> ui = RequireUIService();
        auto refuse = [&](const char* text) {
            ui->ShowInfo(text);
            if (edtSuffix->CanFocus())
                edtSuffix->SetFocus();
        };
        // Comes before the other tests: the hint would otherwise be refused as not numeric, and an
        // empty text would count as 0 in ToInt32.
        if (Running.empty() || Running == SuffixPlaceholder)
            return refuse("请输入工号起始号码。");
        if (!RequireBaseFuncs()->IsDigits(Running))
            return refuse("号起始号码必须为数字。");
        int64_t start = 0;
        if (!ToInt32(Running, start))
            return refuse("工号起始号码不能大于2147483647。");
    }
    // Each run starts afresh; numbers given out in an earlier attempt would otherwise count as
    // taken.
    LastValue.clear();
    HandedOut.clear();
    FOverflowed = nullptr;
    TfrmXxplxgBase::btnModifyClick(sender);
}

void TfrmXxplxgGh::ApplyValue(host::INsrItem* nsr) {
    // Stays empty when the numbers are to be cleared, so that SetGH below removes the work number.
    std::string value;
    if (rbResetGh->Checked()) {
        rtl::IPtr<host::INsrItems> registered;
        RequireNsrManager()->GetNsrList(registered);
        // A number is taken if this run has given it out or a registered taxpayer holds it. The
        // first test is needed because the registered list need not show numbers set only on the
        // items of this run.
        auto taken = [&](const std::string& candidate) {
            return HandedOut.count(candidate) > 0 || (registered && registered->FindByGH(candidate));
        };
        if (!NextWorkNumber(Prefix, Running, taken, *RequireBaseFuncs(), value)) {
            // The number range is used up: this taxpayer keeps his number and fails his check.
            FOverflowed = nsr;
            return;
        }
    }
    LastValue = value;
    nsr->SetGH(value);
    // NextWorkNumber starts again from the number just given, so without this entry the next
    // taxpayer could receive the same one.
    HandedOut.insert(value);
}

bool TfrmXxplxgGh::CheckTaxpayer(host::INsrItem* nsr) {
    // The mark concerns one taxpayer and is cleared once reported. It is tested before the
    // employee rule, so an exhausted range is the reason given even for someone who is not an
    // employee.
    if (nsr == FOverflowed) {
        FOverflowed = nullptr;
        ErrorInfo->Add(1, rtl::Format("[%s]的工号超出编号范围，不能修改工号信息。", {nsr->GetXM()}));
        return false;
    }
    if (nsr->IsEmployee())
        return true;
    ErrorInfo->Add(1, rtl::Format("[%s]是非雇员，不能修改工号信息。", {nsr->GetXM()}));
    return false;
}

// ---- TfrmXxplxgBm

RTL_PUBLISHED(TfrmXxplxgBm) {
    using F = TfrmXxplxgBm;
    reg.Object("lbCaption", &F::lbCaption, &F::lbCaption).Stored(&NotStored<F>);
    reg.Object("FcmbBm", &F::FcmbBm, &F::FcmbBm).Stored(&NotStored<F>);
    reg.Method("FormShow", &F::FormShow);
}

TfrmXxplxgBm::TfrmXxplxgBm(vcl::TComponent* owner) : TfrmXxplxgBase(owner) {
    vcl::ReadComponentResource(*this, "f_XxplxgBm");
}

TfrmXxplxgBm::~TfrmXxplxgBm() {
    DoDestroy();
}

void TfrmXxplxgBm::InitFieldName() {
    FieldName = "部门";
}

void TfrmXxplxgBm::FormShow(vcl::TObject*) {
    rtl::TStrings& items = FcmbBm->Items();
    items.Clear();
    // The prompt is the first item and the one selected, so btnModifyClick can tell by its text
    // that no choice was made.
    items.Add(ChooseLine);
    for (const std::string& name : RequireBMManager()->GetBMList())
        items.Add(name);
    // Measured only after filling, since the width depends on the items.
    FcmbBm->SetDroppedWidth(FittedListWidth(*FcmbBm, items));
    FcmbBm->SetItemIndex(0);
}

void TfrmXxplxgBm::btnModifyClick(vcl::TObject* sender) {
    const std::string name = rtl::Trim(FcmbBm->Text());
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    if (name == ChooseLine) {
        ui->ShowInfo("请选择或者输入部门名称。");
        if (FcmbBm->CanFocus())
            FcmbBm->SetFocus();
        return;
    }
    // An empty name is a valid choice: the id stays empty and the run clears the department. A
    // name is looked up, and one the host does not know is added first.
    BMID.clear();
    if (!name.empty()) {
        rtl::IPtr<host::ITaxBMManager> departments = RequireBMManager();
        BMID = departments->GetBMID(name);
        if (BMID.empty()) {
            // True means that adding failed; the host's reason is shown and no taxpayer has been
            // touched.
            if (departments->AddBM(name)) {
                rtl::IPtr<host::IErrorInfo> errors;
                departments->GetErrorInfo(errors);
                ui->ShowInfo(errors ? errors->GetText() : std::string());
                return;
            }
            // Adding returns no id, so the name is looked up a second time.
            BMID = departments->GetBMID(name);
            // A department the host added but cannot name by its id would clear every department: refused.
            if (BMID.empty()) {
                ui->ShowInfo(rtl::Format("部门[%s]登记后无法找到，未做修改。", {name}));
                return;
            }
        }
    }
    // Reached only with BMID settled, because ApplyValue gives this one id to every taxpayer in
    // the list.
    TfrmXxplxgBase::btnModifyClick(sender);
}

void TfrmXxplxgBm::ApplyValue(host::INsrItem* nsr) {
    nsr->SetBMID(BMID);
}

bool TfrmXxplxgBm::CheckTaxpayer(host::INsrItem* nsr) {
    if (nsr->IsEmployee())
        return true;
    ErrorInfo->Add(1, rtl::Format("[%s]是非雇员，不能修改部门信息。", {nsr->GetXM()}));
    return false;
}

} // namespace zov
