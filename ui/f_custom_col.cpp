#include "ui/f_custom_col.h"

#include "frame/f_Guard.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/HostFuncService.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Resources.h"

#include <chrono>
#include <thread>

void LinkResources_zov_ui();

namespace zov {

namespace {

const vcl::TResourceClasses<Tfrm_Custom_col> Registered;

bool NotStored(const Tfrm_Custom_col&) {
    return false;
}

const char* const LAYOUT_SECTION = "ColumnSet";

// The list is seen to change before the next step.
void Pause(int ms) {
    vcl::Application().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::unique_ptr<Tfrm_Custom_col> NewChooser(const std::string& name) {
    std::unique_ptr<Tfrm_Custom_col> dialog(CreateDialog<Tfrm_Custom_col>(&vcl::Application()));
    if (!name.empty())
        dialog->KeySuffix = "+" + name;
    return dialog;
}

} // namespace

std::string GetSepField(const std::string& text, int index, char separator) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos)
            return {};
        start = at + 1;
    }
    const std::size_t end = text.find(separator, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void SplitText(const std::string& text, rtl::TStrings& list, char separator) {
    const std::string trimmed = rtl::Trim(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = trimmed.find(separator, start);
        if (at == std::string::npos) {
            if (start < trimmed.size())
                list.Add(trimmed.substr(start));
            return;
        }
        if (at > start)
            list.Add(trimmed.substr(start, at - start));
        start = at + 1;
    }
}

void ShowColumnChooser(vt::TBaseVirtualTree* tree, const std::string& name, vt::TBaseVirtualTree* tree2) {
    if (!tree)
        return;
    std::unique_ptr<Tfrm_Custom_col> dialog = NewChooser(name);
    dialog->SetCaption("设置自定义显示列");
    dialog->lbBusinessName->SetCaption("设置自定义显示列");
    dialog->FillFromTree(tree);
    if (dialog->ShowModal() == vcl::mrOk && dialog->Changed) {
        dialog->ApplyLayout(tree, tree2);
        dialog->SaveLayout();
    }
}

void ApplySavedColumns(vt::TBaseVirtualTree* tree, const std::string& name) {
    if (!tree)
        return;
    try {
        std::unique_ptr<Tfrm_Custom_col> dialog = NewChooser(name);
        if (dialog->LoadLayout())
            dialog->ApplyLayout(tree, nullptr);
    } catch (const rtl::Exception&) {
        // The grid keeps its design.
    }
}

RTL_PUBLISHED(Tfrm_Custom_col) {
    using F = Tfrm_Custom_col;
    reg.Object("lblTip1", &F::lblTip1, &F::lblTip1).Stored(&NotStored);
    reg.Object("lblTip2", &F::lblTip2, &F::lblTip2).Stored(&NotStored);
    reg.Object("lblTip3", &F::lblTip3, &F::lblTip3).Stored(&NotStored);
    reg.Object("lblTip4", &F::lblTip4, &F::lblTip4).Stored(&NotStored);
    reg.Object("pnlList", &F::pnlList, &F::pnlList).Stored(&NotStored);
    reg.Object("vstList", &F::vstList, &F::vstList).Stored(&NotStored);
    reg.Object("tbtnUp", &F::tbtnUp, &F::tbtnUp).Stored(&NotStored);
    reg.Object("tbtnDown", &F::tbtnDown, &F::tbtnDown).Stored(&NotStored);
    reg.Object("tbtnAllCheck", &F::tbtnAllCheck, &F::tbtnAllCheck).Stored(&NotStored);
    reg.Object("tBtnAllNoCheck", &F::tBtnAllNoCheck, &F::tBtnAllNoCheck).Stored(&NotStored);
    reg.Object("ModalSpeedButton1", &F::ModalSpeedButton1, &F::ModalSpeedButton1).Stored(&NotStored);
    reg.Method("FormDestroy", &F::FormDestroy);
    reg.Method("ModalSpeedButton1Click", &F::ModalSpeedButton1Click);
    reg.Method("sBtnCloseClick", &F::sBtnCloseClick);
    reg.Method("tbtnAllCheckClick", &F::tbtnAllCheckClick);
    reg.Method("tBtnAllNoCheckClick", &F::tBtnAllNoCheckClick);
    reg.Method("tbtnUpClick", &F::tbtnUpClick);
    reg.Method("tbtnDownClick", &F::tbtnDownClick);
    reg.Method("vstListInitNode", &F::vstListInitNode);
    reg.Method("vstListGetText", &F::vstListGetText);
    reg.Method("vstListChecked", &F::vstListChecked);
}

Tfrm_Custom_col::Tfrm_Custom_col(vcl::TComponent* owner) : Tfrm_CustomDlgEx(owner) {
    LinkResources_zov_ui();
    vcl::ReadComponentResource(*this, "f_custom_col");
}

Tfrm_Custom_col::~Tfrm_Custom_col() {
    DoDestroy();
}

void Tfrm_Custom_col::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomDlgEx::FormCreate(sender);
    ColList.clear();
    vstList->SetNodeDataSize(sizeof(TOneCol*));
    if (vstList->Header()->Columns()->Count() == 0)
        for (int32_t width : {25, 235})
            vstList->Header()->Columns()->Add()->SetWidth(width);
    ApplySkin();
    rtl::IPtr<host::IHostFuncService> funcs;
    GetHostFuncService(funcs);
    KeyPrefix = Required(funcs, "主程序功能")->GetLayoutKey();
}

void Tfrm_Custom_col::FormDestroy(vcl::TObject*) {
    ColList.clear();
}

TOneCol* Tfrm_Custom_col::RecordOf(vt::PVirtualNode node) const {
    auto* data = node ? vstList->GetNodeData<TOneCol*>(node) : nullptr;
    return data ? *data : nullptr;
}

void Tfrm_Custom_col::FillFromTree(vt::TBaseVirtualTree* tree) {
    ColList.clear();
    Changed = false;
    vt::TVirtualTreeColumns* columns = tree->Header()->Columns();
    std::vector<std::pair<vt::TColumnIndex, int32_t>> shown, hidden;
    for (vt::TColumnIndex i = 0; i < columns->Count(); ++i) {
        vt::TVirtualTreeColumn* col = columns->Items(i);
        if (col->Options().Contains(vt::coFixed) || col->Tag() < 0)
            continue;
        (col->Visible() ? shown : hidden).emplace_back(i, col->Position());
    }
    for (std::size_t pass = 0; pass + 1 < shown.size(); ++pass)
        for (std::size_t j = 0; j + 1 < shown.size() - pass; ++j)
            if (shown[j + 1].second < shown[j].second)
                std::swap(shown[j], shown[j + 1]);
    for (std::size_t k = 0; k < shown.size(); ++k)
        ColList.push_back(
            std::make_unique<TOneCol>(TOneCol{columns->Items(shown[k].first)->Text(), true, static_cast<int32_t>(k)}));
    for (const auto& [index, position] : hidden)
        ColList.push_back(std::make_unique<TOneCol>(
            TOneCol{columns->Items(index)->Text(), false, static_cast<int32_t>(shown.size())}));
    RefreshList();
}

void Tfrm_Custom_col::ClearList() {
    vstList->Clear();
}

void Tfrm_Custom_col::RefreshList() {
    ClearList();
    vstList->SetRootNodeCount(static_cast<uint32_t>(ColList.size()));
}

void Tfrm_Custom_col::vstListInitNode(vt::TBaseVirtualTree* sender, vt::PVirtualNode parent, vt::PVirtualNode node,
                                      vt::TVirtualNodeInitStates&) {
    if (parent && parent != sender->RootNode())
        return;
    TOneCol* record = node->Index < ColList.size() ? ColList[node->Index].get() : nullptr;
    *sender->GetNodeData<TOneCol*>(node) = record;
    node->CheckType = vt::ctCheckBox;
    if (record && record->Checked) {
        // Ticking the row raises the checked event as the tree would: displaying a ticked row marks a change.
        node->CheckState = vt::csCheckedNormal;
        if (sender->OnChecked)
            sender->OnChecked(sender, node);
    }
}

void Tfrm_Custom_col::vstListGetText(vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column,
                                     vt::TVSTTextType, std::string& text) {
    TOneCol* record = RecordOf(node);
    text = column == 1 && record ? record->Caption : std::string();
}

void Tfrm_Custom_col::vstListChecked(vt::TBaseVirtualTree* sender, vt::PVirtualNode node) {
    if (TOneCol* record = RecordOf(node))
        record->Checked = sender->CheckState(node) == vt::csCheckedNormal;
    Changed = true;
}

void Tfrm_Custom_col::SetNodeCheck(vt::PVirtualNode node, bool checked) {
    vt::TVTChangeEvent event = std::move(vstList->OnChecked);
    vstList->OnChecked = nullptr;
    TScopeExit back([&] { vstList->OnChecked = std::move(event); });
    vstList->SetCheckState(node, checked ? vt::csCheckedNormal : vt::csUncheckedNormal);
}

void Tfrm_Custom_col::SetAll(bool checked) {
    vstList->SetEnabled(false);
    TScopeExit enable([this] { vstList->SetEnabled(true); });
    for (auto& record : ColList)
        record->Checked = checked;
    {
        vt::TVTChangeEvent event = std::move(vstList->OnChecked);
        vstList->OnChecked = nullptr;
        TScopeExit back([&] { vstList->OnChecked = std::move(event); });
        RefreshList();
        Pause(120);
    }
    Changed = true;
}

void Tfrm_Custom_col::tbtnAllCheckClick(vcl::TObject*) {
    SetAll(true);
}

void Tfrm_Custom_col::tBtnAllNoCheckClick(vcl::TObject*) {
    SetAll(false);
}

void Tfrm_Custom_col::Move(bool up) {
    vt::PVirtualNode n = vstList->GetFirstSelected();
    vt::PVirtualNode m = n ? (up ? vstList->GetPreviousSibling(n) : vstList->GetNextSibling(n)) : nullptr;
    if (!n || !m)
        return;
    TOneCol** a = vstList->GetNodeData<TOneCol*>(n);
    TOneCol** b = vstList->GetNodeData<TOneCol*>(m);
    std::swap(ColList[n->Index], ColList[m->Index]);
    std::swap(*a, *b);
    vstList->Invalidate();
    Pause(20);
    SetNodeCheck(n, RecordOf(n) && RecordOf(n)->Checked);
    SetNodeCheck(m, RecordOf(m) && RecordOf(m)->Checked);
    vstList->ClearSelection();
    vstList->SetSelected(m, true);
    vstList->SetFocusedNode(m);
}

void Tfrm_Custom_col::tbtnUpClick(vcl::TObject*) {
    Move(true);
}

void Tfrm_Custom_col::tbtnDownClick(vcl::TObject*) {
    Move(false);
}

void Tfrm_Custom_col::ModalSpeedButton1Click(vcl::TObject*) {
    SetModalResult(vcl::mrOk);
}

void Tfrm_Custom_col::sBtnCloseClick(vcl::TObject*) {
    SetModalResult(vcl::mrCancel);
}

vt::TColumnIndex Tfrm_Custom_col::FindColumn(vt::TBaseVirtualTree* tree, const std::string& caption) {
    vt::TVirtualTreeColumns* columns = tree->Header()->Columns();
    for (vt::TColumnIndex i = 0; i < columns->Count(); ++i)
        if (rtl::Trim(columns->Items(i)->Text()) == caption)
            return i;
    return vt::NoColumn;
}

int32_t Tfrm_Custom_col::FixedCount(vt::TBaseVirtualTree* tree) {
    int32_t count = 0;
    vt::TVirtualTreeColumns* columns = tree->Header()->Columns();
    for (vt::TColumnIndex i = 0; i < columns->Count(); ++i)
        count += columns->Items(i)->Options().Contains(vt::coFixed) ? 1 : 0;
    return count;
}

void Tfrm_Custom_col::ApplyLayout(vt::TBaseVirtualTree* tree, vt::TBaseVirtualTree* tree2) {
    for (vt::TBaseVirtualTree* grid : {tree, tree2}) {
        if (!grid)
            continue;
        grid->BeginUpdate();
        {
            TScopeExit resume([grid] { grid->EndUpdate(); });
            int32_t position = FixedCount(grid);
            for (vt::PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNext(n), ++position) {
                TOneCol* record = RecordOf(n);
                const vt::TColumnIndex c = record ? FindColumn(grid, record->Caption) : vt::NoColumn;
                if (c == vt::NoColumn)
                    continue;
                vt::TVirtualTreeColumn* col = grid->Header()->Columns()->Items(c);
                vt::TVTColumnOptions options = col->Options();
                record->Checked ? options.Include(vt::coVisible) : options.Exclude(vt::coVisible);
                col->SetOptions(options);
                col->SetPosition(position);
            }
        }
        grid->Invalidate();
    }
}

void Tfrm_Custom_col::SaveLayout() {
    std::string value;
    int k = 0;
    for (vt::PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNext(n), ++k)
        if (TOneCol* record = RecordOf(n))
            value += record->Caption + "=" + (record->Checked ? "1" : "0") + "," + std::to_string(k) + "|";
    RequireSysInfo()->WriteConfig(LAYOUT_SECTION, KeyPrefix + KeySuffix, value);
}

bool Tfrm_Custom_col::LoadLayout() {
    const std::string value = RequireSysInfo()->ReadConfig(LAYOUT_SECTION, KeyPrefix + KeySuffix, "");
    if (value.empty())
        return false;
    try {
        ColList.clear();
        rtl::TStringList pieces;
        SplitText(value, pieces, '|');
        for (int i = 0; i < pieces.Count(); ++i) {
            const std::string piece = pieces[i];
            const std::size_t eq = piece.find('=');
            const std::string name = piece.substr(0, eq);
            if (name.empty())
                continue;
            const std::string rest = eq == std::string::npos ? std::string() : piece.substr(eq + 1);
            int32_t position = 0;
            if (!rtl::TryStrToInt(GetSepField(rest, 1, ','), position))
                position = 0;
            ColList.push_back(std::make_unique<TOneCol>(TOneCol{name, GetSepField(rest, 0, ',') != "0", position}));
        }
        RefreshList();
        Pause(10);
        return true;
    } catch (const rtl::Exception&) {
        return false;
    }
}

} // namespace zov
