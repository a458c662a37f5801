// The registration grid's in-place editor.

#include "frame/f_FormatSettings.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/tavrix/TavrixComboBox.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Messages.h"
#include "ui/TavrixDTPickerEx.h"
#include "ui/ZOVEdit.h"
#include "ui/f_NsrBatchEdit.h"
#include "ui/f_NsrBatchReg.h"

namespace zov {

namespace {

rtl::IPtr<host::ITaxNsrManager> Manager() {
    rtl::IPtr<host::ITaxNsrManager> manager;
    GetTaxNsrManager(manager);
    return Required(manager, "纳税人管理");
}

} // namespace

TNsrBatchRegEditor::TNsrBatchRegEditor(host::IColumnInfos* columns) : Columns(columns) {}

TNsrBatchRegEditor::~TNsrBatchRegEditor() {
    FreeControl();
}

bool TNsrBatchRegEditor::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<vt::IVTEditLink>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

void TNsrBatchRegEditor::FreeControl() {
    delete Control;
    Control = nullptr;
}

bool TNsrBatchRegEditor::PrepareEdit(vt::TBaseVirtualTree* tree, vt::PVirtualNode node, vt::TColumnIndex column) {
    Tree = dynamic_cast<vt::TVirtualStringTree*>(tree);
    if (!Tree || Tree->SelectedCount() == 0 || !Columns || column < 0 || column >= Columns->GetCount())
        return false;
    Node = node;
    Column = column;
    FreeControl();
    FFieldCode = Columns->GetItem(column)->GetFieldCode();
    std::string items;
    GetFieldDictItems(FFieldCode, items);
    auto* data = Tree->GetNodeData<host::INsrItem*>(node);
    host::INsrItem* nsr = data ? *data : nullptr;
    const int32_t type = nsr ? nsr->GetFieldTypeByName(FFieldCode) : -1;
    const std::string text = nsr ? Manager()->GetFieldText(nsr, FFieldCode) : std::string();

    vcl::TWinControl* made = nullptr;
    if (type == host::ftcDate || type == host::ftcDateTime) {
        rtl::TDateTime date = 0;
        if (text.empty() || !rtl::TryStrToDate(text, date, ModuleFormatSettings()))
            date = rtl::Date();
        made = NewFieldDatePicker(date);
    } else if (!items.empty()) {
        auto* combo = NewFieldDictList(items);
        made = combo;
        combo->SetItemIndex(combo->Items().IndexOf(text));
    } else {
        auto* edit = NewFieldEdit();
        made = edit;
        edit->SetAlignment(Tree->Header()->Columns()->Items(column)->Alignment());
        edit->SetText(text);
    }
    Control = made;
    Control->SetVisible(false);
    Control->SetParent(Tree);
    Control->OnKeyDown = [this](vcl::TObject* sender, uint16_t& key, vcl::TShiftState shift) {
        EditKeyDown(sender, key, shift);
    };
    Control->OnKeyPress = [this](vcl::TObject* sender, char& key) { EditKeyPress(sender, key); };
    FStartText = GetEditText();
    return true;
}

bool TNsrBatchRegEditor::BeginEdit() {
    if (!Control)
        return false;
    Control->Show();
    Control->SetFocus();
    return true;
}

bool TNsrBatchRegEditor::CancelEdit() {
    if (Control)
        Control->Hide();
    return true;
}

bool TNsrBatchRegEditor::EndEdit() {
    try {
        auto* data = Tree ? Tree->GetNodeData<host::INsrItem*>(Node) : nullptr;
        SetFieldValue(data ? *data : nullptr);
        Tree->InvalidateNode(Node);
        if (Control)
            Control->Hide();
        return true;
    } catch (const rtl::Exception& e) {
        // The cell keeps its old value; the user is told why, or the edit would seem to have been lost.
        rtl::IPtr<host::IUIService> ui;
        GetUIService(ui);
        if (ui)
            ui->ShowInfo(e.Message());
        return false;
    }
}

void TNsrBatchRegEditor::SetFieldValue(host::INsrItem* taxpayer) {
    if (!taxpayer)
        return;
    const std::string text = GetEditText();
    // A date picker shows today for an empty date: only what the user changed is written.
    if (text == FStartText)
        return;
    Manager()->SetFieldText(taxpayer, FFieldCode, text);
}

std::string TNsrBatchRegEditor::GetEditText() {
    if (auto* combo = dynamic_cast<vcl::TCustomComboBox*>(Control))
        return combo->Text();
    if (auto* picker = dynamic_cast<TTavrixDTPickerEx*>(Control))
        return rtl::FormatDateTime("yyyy-MM-dd", picker->DateTime());
    if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(Control))
        return edit->Text();
    return {};
}

vt::TRect TNsrBatchRegEditor::GetBounds() {
    return Control ? Control->BoundsRect() : vt::TRect{};
}

void TNsrBatchRegEditor::SetBounds(vt::TRect) {
    if (!Control || !Tree)
        return;
    vt::TRect r = Tree->GetDisplayRect(Tree->FocusedNode(), Column);
    r.Bottom -= 3;
    Control->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TNsrBatchRegEditor::ProcessMessage(vcl::TMessage& message) {
    if (Control)
        Control->WindowProc(message);
}

void TNsrBatchRegEditor::EditKeyDown(vcl::TObject*, uint16_t& key, vcl::TShiftState shift) {
    if (!Tree)
        return;
    if (key == vcl::VK_RETURN) {
        key = 0;
        vt::PVirtualNode node = Node;
        const vt::TColumnIndex next = Tree->Header()->Columns()->GetNextVisibleColumn(Column);
        Tree->EndEditNode();
        if (next != vt::NoColumn) {
            Tree->SetFocusedColumn(next);
            Tree->EditNode(node, next);
        }
        return;
    }
    if (key == vcl::VK_ESCAPE) {
        key = 0;
        Tree->CancelEditNode();
        return;
    }
    if ((key == vcl::VK_UP || key == vcl::VK_DOWN) && shift.Empty()) {
        auto* combo = dynamic_cast<vcl::TCustomComboBox*>(Control);
        auto* picker = dynamic_cast<TTavrixDTPickerEx*>(Control);
        if ((combo && combo->DroppedDown()) || (picker && picker->DroppedDown()))
            return;
        win::PostMessage(Tree->Handle(), win::WM_KEYDOWN, key, 0);
        key = 0;
    }
}

void TNsrBatchRegEditor::EditKeyPress(vcl::TObject*, char& key) {
    if (key == '\b' || !Control)
        return;
    const int length = rtl::AnsiLength(Control->Text());
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    bool accepted = true;
    if (rtl::SameText(FFieldCode, "LXDH"))
        accepted = length < 20 && (key == ' ' || key == '-' || isDigit(key));
    else if (rtl::SameText(FFieldCode, "GH"))
        accepted = length < 20 && (key == '\t' || key == '\r' || isDigit(key) || isLetter(key));
    else
        accepted = length < 80;
    if (!accepted)
        key = 0;
}

} // namespace zov
