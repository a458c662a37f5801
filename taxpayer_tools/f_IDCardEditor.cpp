#include "taxpayer_tools/f_IDCardEditor.h"

#include "frame/f_Log.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Messages.h"

namespace zov {

namespace {

constexpr gdi::TColor EditorBorderColor = 0xFFF2E4;

} // namespace

TIDCardEditor::TIDCardEditor(TSFZChangeManager& manager) : FManager(manager), FEdit(new TZOVEdit(nullptr)) {
    FEdit->SetAutoSize(false);
    FEdit->SetColor(gdi::clWindow);
    FEdit->SetBorderColor(EditorBorderColor);
    FEdit->SetUnfocusedColor(EditorBorderColor);
    FEdit->SetBorderWidth(3);
    FEdit->SetMaxLength(32);
    FEdit->SetDecimalLength(2);
    FEdit->SetInputStyle(ISText);
    // Enter ends the edit here; the edit must not turn it into Tab.
    FEdit->SetTabOnEnter(false);
    FEdit->Hide();
    FEdit->OnKeyDown = [this](vcl::TObject* s, uint16_t& key, vcl::TShiftState shift) { EditKeyDown(s, key, shift); };
    FEdit->OnKeyPress = [this](vcl::TObject* s, char& key) { EditKeyPress(s, key); };
    FEdit->OnExit = [this](vcl::TObject* s) { EditExit(s); };
}

TIDCardEditor::~TIDCardEditor() {
    FClosing = true;
    delete FEdit;
}

bool TIDCardEditor::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<vt::IVTEditLink>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

bool TIDCardEditor::BeginEdit() {
    FEdit->Show();
    if (FColumn == TSFZChangeManager::colSFZ18)
        FEdit->SelectAll();
    if (FEdit->CanFocus())
        FEdit->SetFocus();
    return true;
}

bool TIDCardEditor::CancelEdit() {
    FClosing = true;
    if (FEdit->Visible())
        FEdit->Hide();
    FClosing = false;
    return true;
}

bool TIDCardEditor::EndEdit() {
    FClosing = true;
    try {
        if (FColumn == TSFZChangeManager::colSFZ18)
            FManager.SetSFZ18(static_cast<int32_t>(FNode->Index), FEdit->Text());
        FTree->InvalidateNode(FNode);
        FEdit->Hide();
        FClosing = false;
        return true;
    } catch (const rtl::Exception& e) {
        LogMessage("[TIDCardEditor.EndEdit]" + e.Message());
        FClosing = false;
        return false;
    }
}

bool TIDCardEditor::PrepareEdit(vt::TBaseVirtualTree* tree, vt::PVirtualNode node, vt::TColumnIndex column) {
    if (!tree || !node || tree->SelectedCount() == 0)
        return false;
    FTree = tree;
    FNode = node;
    FColumn = column;
    FEdit->Hide();
    if (vt::TVirtualTreeColumn* c = tree->Header()->Columns()->Items(column))
        FEdit->SetAlignment(c->Alignment());
    if (FEdit->Parent() != tree)
        FEdit->SetParent(tree);
    if (auto* strings = dynamic_cast<vt::TVirtualStringTree*>(tree))
        FEdit->SetText(strings->Text(node, column));
    const bool editable = column == TSFZChangeManager::colSFZ18;
    FEdit->SetReadOnly(!editable);
    FEdit->SetSideLines(editable ? TSideLines{SL_LEFT, SL_RIGHT, SL_TOP, SL_BUTTOM} : TSideLines{});
    return true;
}

vt::TRect TIDCardEditor::GetBounds() {
    return FEdit->BoundsRect();
}

void TIDCardEditor::ProcessMessage(vcl::TMessage& message) {
    FEdit->WindowProc(message);
}

void TIDCardEditor::SetBounds(vt::TRect r) {
    if (vt::TVirtualTreeColumn* c = FTree ? FTree->Header()->Columns()->Items(FColumn) : nullptr)
        if (c->Alignment() == vcl::taLeftJustify)
            FEdit->SetMargin(6);
    FEdit->SetBounds(r.Left, r.Top, r.Width(), r.Height() - 1);
}

void TIDCardEditor::EditKeyDown(vcl::TObject*, uint16_t& key, vcl::TShiftState shift) {
    if (key == vcl::VK_RETURN) {
        key = 0;
        FTree->EndEditNode();
    } else if (key == vcl::VK_ESCAPE) {
        key = 0;
        FTree->CancelEditNode();
    } else if ((key == vcl::VK_UP || key == vcl::VK_DOWN) && shift.Empty()) {
        win::PostMessage(FTree->Handle(), win::WM_KEYDOWN, key, 0);
        key = 0;
    }
}

void TIDCardEditor::EditKeyPress(vcl::TObject*, char& key) {
    if (key == 'x')
        key = 'X';
    else if (key != '\b' && key != 'X' && (key < '0' || key > '9'))
        key = 0;
}

void TIDCardEditor::EditExit(vcl::TObject*) {
    if (!FClosing && FEdit->Visible() && FTree && FTree->IsEditing())
        FTree->EndEditNode();
}

} // namespace zov
