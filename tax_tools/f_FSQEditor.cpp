#include "tax_tools/f_FSQEditor.h"

#include "frame/f_Log.h"
#include "tax_tools/f_BhsfsqManager.h"

#include "platform/hostapi/BusinessObject.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Messages.h"

namespace zov {

namespace {

// 99999999.99, the largest figure the editor opens with.
const rtl::Currency LargestValue = rtl::Currency::FromRaw(999999999900);

} // namespace

host::ITaxItem* RowItem(vt::TBaseVirtualTree& tree, vt::PVirtualNode node) {
    host::ITaxItem** data = node ? tree.GetNodeData<host::ITaxItem*>(node) : nullptr;
    return data ? *data : nullptr;
}

std::string ColumnFieldCode(TBhsfsqMgr& mgr, vt::TColumnIndex column) {
    rtl::IPtr<host::IColumnInfos> columns = mgr.GetColumns();
    if (column < 0 || column >= columns->GetCount())
        return {};
    return columns->GetItem(column)->GetFieldCode();
}

bool IsReadOnlyColumn(TBhsfsqMgr& mgr, vt::TColumnIndex column) {
    rtl::IPtr<host::IColumnInfos> columns = mgr.GetColumns();
    return column >= 0 && column < columns->GetCount() && columns->GetItem(column)->GetAttributes() == "-1";
}

TFSQEditor::TFSQEditor(TBhsfsqMgr* mgr) : FMgr(mgr), FEdit(std::make_unique<TZOVEdit>(nullptr)) {
    FEdit->Hide();
    FEdit->SetColor(0xFFFFFF);
    FEdit->SetBorderColor(16773860);
    FEdit->SetBorderWidth(3);
    FEdit->SetUnfocusedColor(16773860);
    FEdit->SetMaxLength(32);
    FEdit->SetDecimalLength(2);
    // Enter is this editor's own key: it must not also move the focus on as a tab.
    FEdit->SetTabOnEnter(false);
    FEdit->OnKeyDown = [this](vcl::TObject* sender, uint16_t& key, vcl::TShiftState shift) {
        EditKeyDown(sender, key, shift);
    };
    FEdit->OnExit = [this](vcl::TObject* sender) { EditExit(sender); };
}

TFSQEditor::~TFSQEditor() {
    FEdit->OnExit = nullptr;
    FEdit->OnKeyDown = nullptr;
}

bool TFSQEditor::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<vt::IVTEditLink>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

bool TFSQEditor::BeginEdit() {
    FEdit->Show();
    FEdit->SelectAll();
    FEdit->SetFocus();
    return true;
}

bool TFSQEditor::CancelEdit() {
    if (FEdit->Visible()) {
        // Hidden first, so that the loss of the focus does not store the value.
        const bool focused = FEdit->Focused();
        FEdit->Hide();
        if (focused && FTree->CanFocus())
            FTree->SetFocus();
    }
    return true;
}

bool TFSQEditor::SetItemText() {
    const std::string text = FEdit->Text();
    if (text == FOpenedText)
        return true;
    try {
        FMgr->GetItemManager()->SetFieldText(RowItem(*FTree, FNode), ColumnFieldCode(*FMgr, FColumn), text);
        return true;
    } catch (const rtl::Exception& e) {
        LogMessage("[TFSQEditor.EndEdit]" + e.Message());
        return false;
    }
}

bool TFSQEditor::EndEdit() {
    if (!SetItemText())
        return false;
    FTree->InvalidateNode(FNode);
    CancelEdit();
    return true;
}

bool TFSQEditor::PrepareEdit(vt::TBaseVirtualTree* tree, vt::PVirtualNode node, vt::TColumnIndex column) {
    if (tree->SelectedCount() == 0)
        return false;
    FTree = tree;
    FNode = node;
    FColumn = column;
    FEdit->Hide();
    const vt::TVirtualTreeColumns* columns = tree->Header()->Columns();
    if (columns->IsValidColumn(column))
        FEdit->SetAlignment(columns->Items(column)->Alignment());
    FEdit->SetParent(tree);
    auto* strings = dynamic_cast<vt::TVirtualStringTree*>(tree);
    const std::string text = strings ? strings->Text(node, column) : std::string();
    host::ITaxItem* item = RowItem(*tree, node);
    const int32_t type = item ? item->GetFieldTypeByName(ColumnFieldCode(*FMgr, column)) : 0;
    if (type != host::ftcFloat && type != host::ftcCurrency) {
        FEdit->SetInputStyle(ISText);
        rtl::IPtr<host::IColumnInfos> definitions = FMgr->GetColumns();
        if (column >= 0 && column < definitions->GetCount())
            FEdit->SetMaxLength(definitions->GetItem(column)->GetMaxLength());
        FEdit->SetText(text);
    } else {
        FEdit->SetInputStyle(ISNumber);
        FEdit->SetMaxLength(12);
        rtl::Currency value;
        // A cell that shows no number opens empty: there is no figure to offer.
        if (rtl::TryStrToCurr(rtl::StringReplace(text, ",", "", {rtl::rfReplaceAll}), value))
            FEdit->SetCurrencyValue(value > LargestValue ? LargestValue : value);
        else
            FEdit->SetText("");
    }
    FOpenedText = FEdit->Text();
    return true;
}

gdi::TRect TFSQEditor::GetBounds() {
    return FEdit->BoundsRect();
}

void TFSQEditor::ProcessMessage(vcl::TMessage& message) {
    FEdit->WindowProc(message);
}

void TFSQEditor::SetBounds(gdi::TRect) {
    vt::PVirtualNode row = FTree->FocusedNode() ? FTree->FocusedNode() : FNode;
    const gdi::TRect r = FTree->GetDisplayRect(row, FColumn);
    FEdit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

vt::TColumnIndex TFSQEditor::NextEnterColumn() const {
    const vt::TVirtualTreeColumns* columns = FTree->Header()->Columns();
    for (vt::TColumnIndex c = FColumn + 1; c <= FSQ_LAST_ENTER_COLUMN && columns->IsValidColumn(c); ++c)
        if (columns->Items(c)->Visible() && !IsReadOnlyColumn(*FMgr, c))
            return c;
    return vt::NoColumn;
}

void TFSQEditor::EditKeyDown(vcl::TObject*, uint16_t& key, vcl::TShiftState shift) {
    vt::TBaseVirtualTree* tree = FTree;
    switch (key) {
    case vcl::VK_RETURN: {
        key = 0;
        const vt::TColumnIndex next = NextEnterColumn();
        vt::PVirtualNode node = FNode;
        if (tree->EndEditNode() && next != vt::NoColumn) {
            tree->SetFocusedColumn(next);
            tree->EditNode(node, next);
        }
        break;
    }
    case vcl::VK_ESCAPE:
        key = 0;
        tree->CancelEditNode();
        break;
    case vcl::VK_UP:
    case vcl::VK_DOWN:
        if (shift.Contains(vcl::ssShift) || shift.Contains(vcl::ssCtrl) || shift.Contains(vcl::ssAlt))
            break;
        win::PostMessage(tree->Handle(), win::WM_KEYDOWN, key, 0);
        key = 0;
        break;
    default:
        break;
    }
}

void TFSQEditor::EditExit(vcl::TObject*) {
    if (FEdit->Visible() && FTree && FTree->EditLink() == this)
        FTree->EndEditNode();
}

} // namespace zov
