/*
 * Sets one field to one value for a whole list of taxpayers. ShowNsrBatchEdit hands the list and
 * then the column to the dialog, where BuildEditor picks the editor from the field's type and code
 * table. The modify button reads the editor through GetEditText, has Validate look at the text,
 * tries the value on a copy of each taxpayer, and writes it to the originals once the failures are
 * off the list. The modal result carries the outcome back, and mrOk alone counts as success. The
 * dictionary and editor helpers are free functions that need no dialog.
 */
#include "ui/f_NsrBatchEdit.h"

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_ServiceAccess.h"
#include "platform/gdi/Graphics.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/tavrix/TavrixComboBox.h"
#include "platform/vcl/Resources.h"
#include "ui/TavrixDTPickerEx.h"
#include "ui/ZOVEdit.h"
#include "ui/f_HandOver.h"

#include <vector>

void LinkResources_zov_ui();

namespace zov {

namespace {

const vcl::TResourceClasses<Tfrm_NsrBatchEdit> Registered;

bool NotStored(const Tfrm_NsrBatchEdit&) {
    return false;
}

// The manager goes through Required, so btnModifyClick uses it without a null test of its own.
rtl::IPtr<host::ITaxNsrManager> Manager() {
    rtl::IPtr<host::ITaxNsrManager> manager;
    GetTaxNsrManager(manager);
    return Required(manager, "纳税人管理");
}

// Rebuilds the dictionary's lines without the "－请选择－" entry: that entry followed by "男" and "女"
// gives "男\r\n女", with no line break at either end. A null dictionary gives an empty text, which
// BuildEditor treats as a field without a code table.
std::string DictText(host::ICodeDict* dict) {
    if (!dict)
        return {};
    rtl::TStringList lines;
    lines.SetText(dict->ItemsText());
    std::string text;
    for (int i = 0; i < lines.Count(); ++i)
        if (!rtl::SameText(lines[i], "－请选择－"))
            text += (text.empty() ? "" : "\r\n") + lines[i];
    return text;
}

} // namespace

void GetFieldDictItems(const std::string& fieldCode, std::string& items) {
    items.clear();
    // Upper case makes the comparisons below independent of how the caller writes the code. A code
    // that matches none of them leaves items empty.
    const std::string code = rtl::UpperCase(fieldCode);
    if (code == "ZZLX") {
        rtl::IPtr<host::IZZLXCodeDict> dict;
        GetZZLXDict(dict);
        items = DictText(dict.get());
    } else if (code == "GJ") {
        rtl::IPtr<host::IGJCodeDict> dict;
        GetGJDict(dict);
        items = DictText(dict.get());
    } else if (code == "XB") {
        rtl::IPtr<host::IXBCodeDict> dict;
        GetXBDict(dict);
        items = DictText(dict.get());
    } else if (code == "SFCJLSGL" || code == "SFGY") {
        rtl::IPtr<host::IYesNoCodeDict> dict;
        GetYesNoDict(dict);
        items = DictText(dict.get());
    } else if (code == "NSRZT") {
        rtl::IPtr<host::INSRZTCodeDict> dict;
        GetNSRZTDict(dict);
        items = DictText(dict.get());
    }
}

int32_t FittedListWidth(vcl::TControl& combo, rtl::TStrings& items) {
    // The one-pixel bitmap is there for its canvas: text can be measured in the combo's font
    // without drawing on the control. With a widest item of 96 pixels the result is 120; an empty
    // list gives 24.
    gdi::TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas().Font().Assign(*combo.Font());
    int32_t width = 0;
    for (int i = 0; i < items.Count(); ++i)
        width = std::max(width, measure.Canvas().TextWidth(items[i]));
    // Room for the list's margins and its scroll bar.
    return width + 24;
}

// The picker has no owner, so whoever keeps the pointer must delete it, as BuildEditor and
// DoFormDestroy do. The same holds for the two editors below.
TTavrixDTPickerEx* NewFieldDatePicker(rtl::TDateTime date) {
    auto* picker = new TTavrixDTPickerEx(nullptr);
    picker->SetDateTime(date);
    picker->SetFocusedBorderColor(static_cast<gdi::TColor>(0xFF000005));
    picker->SetfocusedOutSideBorderColor(6348795);
    picker->SetFousedArrColor(0);
    picker->SetFousedBtnBackColor(14023935);
    picker->SetUnfocusedOutSideBorderColor(12164479);
    picker->SetUnFousedBtnBackColor(16180181);
    return picker;
}

tavrix::TTavrixComboBox* NewFieldDictList(const std::string& items) {
    auto* combo = new tavrix::TTavrixComboBox(nullptr);
    combo->SetStyle(vcl::csDropDownList);
    combo->Items().SetText(items);
    // Must follow the filling of Items, since the width is measured from them.
    combo->SetDroppedWidth(FittedListWidth(*combo, combo->Items()));
    combo->SetSelectBorderColor(6348795);
    combo->SetSelectButtonColor(14023935);
    combo->SetUnSelectBorderColor(12164479);
    combo->SetUnSelectButtonColor(16180181);
    return combo;
}

TZOVEdit* NewFieldEdit() {
    auto* edit = new TZOVEdit(nullptr);
    edit->SetBorderColor(6348795);
    edit->SetUnfocusedColor(12164479);
    edit->SetDisableColor(0x808080);
    return edit;
}

// Leaves value untouched unless the user confirmed.
bool ShowNsrBatchEdit(host::INsrItems* list, host::IColumnInfo* column, std::string& value) {
    if (!list || list->GetCount() == 0) {
        RequireUIService()->ShowInfo("请选择需要修改的纳税人。");
        return false;
    }
    std::unique_ptr<Tfrm_NsrBatchEdit> dialog(CreateDialog<Tfrm_NsrBatchEdit>(nullptr));
    // List must be set before SetColumn, because BuildEditor asks the first taxpayer for the
    // field's type. In the other order a date field would not get its date picker.
    dialog->List = list;
    dialog->SetColumn(column);
    const bool ok = dialog->ShowModal() == vcl::mrOk;
    // The text is read while the dialog still exists, since its editor is deleted with it.
    if (ok)
        value = dialog->GetEditText();
    return ok;
}

// The strings are the names by which the form resource finds these members, so they must match it
// letter for letter, "btnCancle" included.
RTL_PUBLISHED(Tfrm_NsrBatchEdit) {
    using F = Tfrm_NsrBatchEdit;
    reg.Object("lblCaption", &F::lblCaption, &F::lblCaption).Stored(&NotStored);
    reg.Object("pnlEditArea", &F::pnlEditArea, &F::pnlEditArea).Stored(&NotStored);
    reg.Object("btnModify", &F::btnModify, &F::btnModify).Stored(&NotStored);
    reg.Object("btnCancle", &F::btnCancle, &F::btnCancle).Stored(&NotStored);
    reg.Method("btnModifyClick", &F::btnModifyClick);
    reg.Method("btnCancleClick", &F::btnCancleClick);
    reg.Method("FormClose", &F::FormClose);
}

Tfrm_NsrBatchEdit::Tfrm_NsrBatchEdit(vcl::TComponent* owner) : Tfrm_CustomDlgZOV(owner) {
    LinkResources_zov_ui();
    vcl::ReadComponentResource(*this, "f_NsrBatchEdit");
}

// DoDestroy is called at this level because, once the base destructor runs, virtual calls no
// longer reach this class's DoFormDestroy.
Tfrm_NsrBatchEdit::~Tfrm_NsrBatchEdit() {
    DoDestroy();
}

// The shared value stays unassigned.
void Tfrm_NsrBatchEdit::DoCreate(vcl::TObject*, rtl::Variant&) {}

// The editor has no owner, so it is deleted by hand. Clearing the pointer makes a second run
// harmless.
void Tfrm_NsrBatchEdit::DoFormDestroy() {
    delete EditControl;
    EditControl = nullptr;
    Tfrm_CustomDlgZOV::DoFormDestroy();
}

// Setting the same column again returns early and so keeps the editor and what was typed in it. A
// different column rebuilds the editor and drops its content.
void Tfrm_NsrBatchEdit::SetColumn(host::IColumnInfo* c) {
    if (c == Column.get())
        return;
    Column = c;
    lblCaption->SetCaption(rtl::Format("请设置您要修改的[%s]的值：", {c ? c->GetCaption() : std::string()}));
    BuildEditor();
}

void Tfrm_NsrBatchEdit::BuildEditor() {
    delete EditControl;
    EditControl = nullptr;
    const std::string code = Column ? Column->GetFieldCode() : std::string();
    std::string items;
    GetFieldDictItems(code, items);
    // The first taxpayer stands for the whole list when the field's type is asked. With no list or
    // an empty one the type is -1, which rules out the date picker.
    rtl::IPtr<host::INsrItem> first = List && List->GetCount() > 0 ? List->GetNsr(0) : nullptr;
    const int32_t type = first ? first->GetFieldTypeByName(code) : -1;
    // The date test comes first, so a date field gets the picker even if it had a code table. The
    // picker starts at today's date.
    if (type == host::ftcDate || type == host::ftcDateTime) {
        EditControl = NewFieldDatePicker(rtl::Date());
    } else if (!items.empty()) {
        auto* combo = NewFieldDictList(items);
        EditControl = combo;
        // Starts on the first entry, so the drop-down list does not open without a choice.
        combo->SetItemIndex(0);
    } else {
        EditControl = NewFieldEdit();
    }
    EditControl->SetParent(pnlEditArea);
    EditControl->OnKeyPress = [this](vcl::TObject* sender, char& key) { EditKeyPress(sender, key); };
    EditControl->SetWidth(200);
    // Centres the editor, which needs its final width: in a panel 300 wide, an editor of 200
    // starts at 50.
    EditControl->SetLeft((pnlEditArea->Width() - EditControl->Width()) / 2);
    EditControl->SetTop((pnlEditArea->Height() - EditControl->Height()) / 2);
}

// Finds the kind of editor by its class and returns what it shows. A code field therefore gives
// the entry's name, not its code, and a dialog without an editor gives an empty text.
std::string Tfrm_NsrBatchEdit::GetEditText() {
    if (auto* combo = dynamic_cast<vcl::TCustomComboBox*>(EditControl))
        return combo->Text();
    if (auto* picker = dynamic_cast<TTavrixDTPickerEx*>(EditControl))
        return rtl::FormatDateTime("yyyy-MM-dd", picker->DateTime());
    if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(EditControl))
        return edit->Text();
    return {};
}

// Setting key to 0 swallows the keystroke. Backspace passes first, so a full field can still be
// shortened. For GH only digits, space and hyphen get through, and only while fewer than 20
// characters are there; LXDZ takes a key at 79 characters and refuses it at 80.
void Tfrm_NsrBatchEdit::EditKeyPress(vcl::TObject*, char& key) {
    if (key == '\b' || !EditControl || !Column)
        return;
    const int length = rtl::Length(EditControl->Text());
    const std::string code = Column->GetFieldCode();
    if (rtl::SameText(code, "GH")) {
        if (length >= 20 || !(key == ' ' || key == '-' || (key >= '0' && key <= '9')))
            key = 0;
    } else if (rtl::SameText(code, "LXDZ") && length >= 80) {
        key = 0;
    }
}

// Expects Column to be set, which btnModifyClick tests before calling. Each refusal shows its own
// message and leaves the dialog open for correction.
bool Tfrm_NsrBatchEdit::Validate() {
    const std::string text = GetEditText();
    // Only typed text is measured: a date comes as "yyyy-MM-dd" and a list offers its own names, while the host's
    // maximum length of such a column is that of its stored code (4 for the birth date).
    const bool typed = dynamic_cast<vcl::TCustomEdit*>(EditControl) != nullptr;
    if (typed && !Column->IsFree() && rtl::AnsiLength(text) > Column->GetMaxLength()) {
        RequireUIService()->ShowInfo(
            rtl::Format("%s超过最大长度[%d]位，请检查！", {Column->GetCaption(), Column->GetMaxLength()}));
        return false;
    }
    // An empty text is put to IsPhoneNumber as well, so the host decides whether a number may be
    // cleared.
    if (rtl::SameText(Column->GetFieldCode(), "LXDH") && !RequireBaseFuncs()->IsPhoneNumber(text)) {
        RequireUIService()->ShowInfo("电话号码输入不正确，请检查！");
        return false;
    }
    return true;
}

// Works in three stages: check copies, ask the user if some failed, then change the real list.
// Nothing in List or its taxpayers is altered before the answer is known.
void Tfrm_NsrBatchEdit::btnModifyClick(vcl::TObject*) {
    if (!Column || !List || !Validate())
        return;
    const std::string code = Column->GetFieldCode();
    const std::string text = GetEditText();
    rtl::IPtr<host::ITaxNsrManager> manager = Manager();
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    std::string report = ReportHeading("如下纳税人在批量修改中不满足条件：") + "\r\n";
    // The check runs on copies, so that a change the user abandons leaves every taxpayer as he was.
    std::vector<int32_t> failed;
    {
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(ui->GetProgressView());
        progress->Start(rtl::Format("正在批量修改纳税人[%s]信息。", {Column->GetCaption()}), List->GetCount(), "进度");
        // The inner block ends the progress view before the result dialog opens, and does so on an
        // exception too.
        TScopeExit finish([&] { progress->Finish(); });
        // Counting down gives failed its descending order, which the deletions below rely on: if
        // rows 1 and 4 fail, it holds 4, then 1.
        for (int32_t n = List->GetCount() - 1; n >= 0; --n) {
            progress->SetStep(n);
            vcl::Application().ProcessMessages();
            rtl::IPtr<host::INsrItem> nsr = List->GetNsr(n);
            rtl::IPtr<host::INsrItem> copy;
            manager->NewNsr(copy);
            Required(copy, "纳税人");
            // The value goes onto the full copy, so CheckNsr judges it together with the
            // taxpayer's other fields.
            copy->Assign(nsr.get());
            manager->SetFieldText(copy.get(), code, text);
            std::string errorText;
            if (manager->CheckNsr(copy.get(), errorText, "") == -1) {
                failed.push_back(n);
                rtl::IPtr<host::IErrorInfo> errors;
                copy->GetErrorInfo(errors);
                report += (errors ? errors->GetText() : errorText) + "\r\n";
            }
        }
    }
    const std::string rule(51, '=');
    // With 5 taxpayers and 2 failures, 3 remain and the user may go on with them. With none
    // remaining the dialog offers "退出" alone and apply stays false.
    const int32_t remaining = List->GetCount() - static_cast<int32_t>(failed.size());
    bool apply = failed.empty();
    if (!failed.empty() && remaining > 0) {
        report += "\r\n" + rule + "\r\n共有" + std::to_string(remaining) + "个纳税人校验通过。" +
                  "选择“继续”，将保存这些纳税人，选择“退出”，将放弃修改";
        rtl::IPtr<host::IResultDialog> results = Required(ui->GetResultDialog(), "结果窗口");
        apply = results->AskText(report, "继续;退出", "结果") == 1;
    } else if (!failed.empty()) {
        report += "\r\n" + rule + "\r\n所有纳税人校验都未通过。";
        Required(ui->GetResultDialog(), "结果窗口")->AskText(report, "退出", "结果");
    }
    if (!apply) {
        // mrAbort closes the dialog and makes ShowNsrBatchEdit return false, just as cancelling
        // does.
        SetModalResult(vcl::mrAbort);
        return;
    }
    // failed runs from the last index down, so each deletion leaves the indices still to delete in place.
    for (int32_t n : failed)
        List->Delete(n);
    // By now the list holds the taxpayers that passed, and the value is written to the originals
    // for the first time.
    for (int32_t i = 0; i < List->GetCount(); ++i)
        manager->SetFieldText(List->GetNsr(i).get(), code, text);
    SetModalResult(vcl::mrOk);
}

void Tfrm_NsrBatchEdit::btnCancleClick(vcl::TObject*) {
    SetModalResult(vcl::mrCancel);
}

// Closing the window without a button leaves mrNone, which is turned into a cancel.
void Tfrm_NsrBatchEdit::FormClose(vcl::TObject* sender, vcl::TCloseAction& action) {
    Tfrm_CustomDlgZOV::FormClose(sender, action);
    if (ModalResult() == vcl::mrNone)
        SetModalResult(vcl::mrCancel);
}

} // namespace zov
