#include "tax_tools/f_ImportConfig.h"

#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "ui/f_GuideForm.h"

#include "platform/gdi/Gdi.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Messages.h"

#include "LinkResources_zov_tax_tools.h"

namespace zov {

namespace {

const vcl::TResourceClasses<TfrmImportConfig> Registered;

const char* const NotImported = "不导入";
const char* const EmptyCell = "(空)";

// A combo entry carries its target's index + 1; 0 is " 不导入".
void* EntryTag(int32_t ruleIndex) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(ruleIndex + 1));
}
int32_t EntryRule(void* tag) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(tag)) - 1;
}

} // namespace

RTL_PUBLISHED(TfrmImportConfig) {
    using F = TfrmImportConfig;
    reg.Field("pnlBackground", &F::pnlBackground);
    reg.Field("Label4", &F::Label4);
    reg.Field("edtImportFile", &F::edtImportFile);
    reg.Field("cbxHasTitle", &F::cbxHasTitle);
    reg.Field("Label1", &F::Label1);
    reg.Field("vstImportRule", &F::vstImportRule);
    reg.Field("btnImport", &F::btnImport);
    reg.Field("btnCancel", &F::btnCancel);
    reg.Field("pnlInset", &F::pnlInset);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("cbxHasTitleClick", &F::cbxHasTitleClick);
    reg.Method("btnImportClick", &F::btnImportClick);
    reg.Method("btnCancelClick", &F::btnCancelClick);
    reg.Method("vstImportRuleGetText", &F::vstImportRuleGetText);
    reg.Method("vstImportRulePaintText", &F::vstImportRulePaintText);
    reg.Method("vstImportRuleBeforeItemErase", &F::vstImportRuleBeforeItemErase);
    reg.Method("vstImportRuleBeforeCellPaint", &F::vstImportRuleBeforeCellPaint);
    reg.Method("vstImportRuleEditing", &F::vstImportRuleEditing);
    reg.Method("vstImportRuleCreateEditor", &F::vstImportRuleCreateEditor);
    reg.Method("vstImportRuleFocusChanged", &F::vstImportRuleFocusChanged);
    reg.Method("vstImportRuleHeaderDrawQueryElements", &F::vstImportRuleHeaderDrawQueryElements);
    reg.Method("vstImportRuleAdvancedHeaderDraw", &F::vstImportRuleAdvancedHeaderDraw);
}

TfrmImportConfig::TfrmImportConfig(vcl::TComponent* owner) : vcl::TForm(owner) {
    LinkResources_zov_tax_tools();
    // Reading the resource, then DoCreate: the grid gets its three columns.
    CreateFromResource("f_ImportConfig");
}

void TfrmImportConfig::DoCreate() {
    vcl::TForm::DoCreate();
    vt::TVTHeader* header = vstImportRule->Header();
    header->Font()->SetColor(gdi::clBlack);
    for (const char* caption : {"导入数据列", "导入文件表头", "示例数据"}) {
        vt::TVirtualTreeColumn* column = header->Columns()->Add();
        column->SetText(caption);
        column->SetWidth(200);
    }
    header->Columns()->Items(2)->SetAlignment(vcl::taRightJustify);
}

TImportColInfo* TfrmImportConfig::ColumnOfRow(uint32_t index) const {
    return FImportInfo ? FImportInfo->GetColList()->GetItem(static_cast<int32_t>(index)) : nullptr;
}

void TfrmImportConfig::RefreshGrid() {
    vstImportRule->CancelEditNode();
    vstImportRule->Clear();
    if (FImportInfo)
        vstImportRule->SetRootNodeCount(static_cast<uint32_t>(FImportInfo->GetColList()->Count()));
}

void TfrmImportConfig::FormShow(vcl::TObject*) {
    if (!FImportInfo)
        return;
    FImportInfo->SetHasTitle(cbxHasTitle->Checked());
    edtImportFile->SetText(FImportInfo->GetFileName());
    RefreshGrid();
}

void TfrmImportConfig::cbxHasTitleClick(vcl::TObject*) {
    if (!FImportInfo || cbxHasTitle->Checked() == FImportInfo->GetHasTitle())
        return;
    FImportInfo->SetHasTitle(cbxHasTitle->Checked());
    RefreshGrid();
}

void TfrmImportConfig::btnImportClick(vcl::TObject*) {
    if (FImportInfo && FImportInfo->CanImport())
        SetModalResult(vcl::mrOk);
    else
        RequireUIService()->ShowWarning(FImportInfo ? FImportInfo->GetLastError() : std::string());
}

void TfrmImportConfig::btnCancelClick(vcl::TObject*) {
    if (RequireUIService()->Confirm("您确定要取消导入吗？"))
        SetModalResult(vcl::mrCancel);
}

void TfrmImportConfig::vstImportRuleGetText(vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column,
                                            vt::TVSTTextType, std::string& cellText) {
    const TImportColInfo* col = ColumnOfRow(node->Index);
    if (!col)
        return;
    const bool hasTitle = FImportInfo->GetHasTitle();
    switch (column) {
    case 0: {
        const TImportRuleInfo* rule = FImportInfo->GetRuleList()->GetItem(col->RuleIndex);
        cellText = !rule ? NotImported : (rule->MustImport ? "*" : "") + rule->Caption;
        break;
    }
    case 1:
        cellText = !hasTitle ? "——" : col->Title.empty() ? EmptyCell : col->Title;
        break;
    case 2: {
        // Without a title row the title row is the first data row.
        const std::string& sample = hasTitle ? col->Sample : col->Title;
        cellText = sample.empty() ? EmptyCell : sample;
        break;
    }
    default:
        break;
    }
}

void TfrmImportConfig::vstImportRulePaintText(vt::TBaseVirtualTree* sender, gdi::TCanvas& canvas, vt::PVirtualNode node,
                                              vt::TColumnIndex column, vt::TVSTTextType) {
    const TImportColInfo* col = ColumnOfRow(node->Index);
    if (!col)
        return;
    if (column == 0) {
        const TImportRuleInfo* rule = FImportInfo->GetRuleList()->GetItem(col->RuleIndex);
        if (!rule)
            canvas.Font().SetColor(gdi::clGray);
        else if (rule->MustImport)
            canvas.Font().SetColor(255);
    } else if (auto* strings = dynamic_cast<vt::TVirtualStringTree*>(sender);
               strings && strings->Text(node, column) == EmptyCell) {
        canvas.Font().SetColor(gdi::clGray);
        canvas.Font().SetStyle({gdi::fsBold, gdi::fsItalic});
    }
}

void TfrmImportConfig::vstImportRuleBeforeItemErase(vt::TBaseVirtualTree* sender, gdi::TCanvas&, vt::PVirtualNode node,
                                                    gdi::TRect, gdi::TColor& itemColor,
                                                    vt::TItemEraseAction& eraseAction) {
    if (node == sender->HotNode() && node != sender->FocusedNode())
        itemColor = 14863285;
    else
        itemColor = node->Index % 2 == 0 ? 15921906 : 0xFFFFFF;
    eraseAction = vt::eaColor;
}

void TfrmImportConfig::vstImportRuleBeforeCellPaint(vt::TBaseVirtualTree* sender, gdi::TCanvas& canvas,
                                                    vt::PVirtualNode node, vt::TColumnIndex, vt::TVTCellPaintMode,
                                                    gdi::TRect cellRect, gdi::TRect&) {
    if (node != sender->GetFirstSelected())
        return;
    canvas.Pen().SetColor(14019280);
    canvas.Brush().SetColor(14019280);
    canvas.FillRect(cellRect);
}

void TfrmImportConfig::vstImportRuleEditing(vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column,
                                            bool& allowed) {
    allowed = column == 0 && ColumnOfRow(node->Index) != nullptr;
}

void TfrmImportConfig::vstImportRuleCreateEditor(vt::TBaseVirtualTree*, vt::PVirtualNode, vt::TColumnIndex,
                                                 rtl::IPtr<vt::IVTEditLink>& editLink) {
    editLink = rtl::MakeIntf<TPropertyEditLink>(FImportInfo.get());
}

// The focused row always shows its combo box.
void TfrmImportConfig::vstImportRuleFocusChanged(vt::TBaseVirtualTree* sender, vt::PVirtualNode node,
                                                 vt::TColumnIndex) {
    if (!node)
        return;
    // The tree focuses a row before it selects it; the editor opens on a selected row only.
    sender->SetSelected(node, true);
    sender->EditNode(node, 0);
}

void TfrmImportConfig::vstImportRuleHeaderDrawQueryElements(vt::TVTHeader*, vt::THeaderPaintInfo&,
                                                            vt::THeaderPaintElements& elements) {
    elements = {vt::hpeBackground};
}

void TfrmImportConfig::vstImportRuleAdvancedHeaderDraw(vt::TVTHeader*, vt::THeaderPaintInfo& info,
                                                       const vt::THeaderPaintElements& elements) {
    if (!elements.Contains(vt::hpeBackground) || !info.TargetCanvas)
        return;
    gdi::TCanvas& canvas = *info.TargetCanvas;
    gdi::TRect r = info.PaintRectangle;
    canvas.Brush().SetColor(16119285);
    canvas.FillRect(r);
    gdi::DrawEdge(canvas.Handle(), &r, gdi::BDR_RAISEDINNER, gdi::BF_RIGHT | gdi::BF_BOTTOM);
}

// ---- the in-cell combo box

TPropertyEditLink::TPropertyEditLink(IExcelImportInfo* info) : FInfo(info) {}

TPropertyEditLink::~TPropertyEditLink() {
    FreeCombo();
}

bool TPropertyEditLink::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<vt::IVTEditLink>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

void TPropertyEditLink::FreeCombo() {
    if (!FCombo)
        return;
    FCombo->OnKeyDown = nullptr;
    FCombo->OnSelect = nullptr;
    FCombo.reset();
}

bool TPropertyEditLink::BeginEdit() {
    FCombo->Show();
    if (FCombo->CanFocus())
        FCombo->SetFocus();
    return true;
}

bool TPropertyEditLink::CancelEdit() {
    if (FCombo)
        FCombo->Hide();
    return true;
}

bool TPropertyEditLink::EndEdit() {
    // The pick was applied as it was made.
    if (FCombo)
        FCombo->Hide();
    if (FTree && FTree->CanFocus())
        FTree->SetFocus();
    return true;
}

bool TPropertyEditLink::PrepareEdit(vt::TBaseVirtualTree* tree, vt::PVirtualNode node, vt::TColumnIndex column) {
    if (tree->SelectedCount() == 0 || !FInfo)
        return false;
    const TImportColInfo* col = FInfo->GetColList()->GetItem(static_cast<int32_t>(node->Index));
    if (!col)
        return false;
    FTree = tree;
    FNode = node;
    FColumn = column;
    FreeCombo();
    FCombo = std::make_unique<tavrix::TTavrixComboBox>(nullptr);
    // Named, so that scripts reach the open editor as the user does.
    FCombo->SetName("cbxRule");
    FCombo->Hide();
    FCombo->SetParent(tree);
    FCombo->SetStyle(vcl::csDropDownList);
    FCombo->SetDropDownCount(12);
    FCombo->SetSelectBorderColor(6348795);
    FCombo->SetSelectButtonColor(14023935);
    FCombo->SetUnSelectBorderColor(12164479);
    FCombo->SetUnSelectButtonColor(16180181);
    rtl::TStrings& entries = FCombo->Items();
    entries.AddObject(std::string(" ") + "不导入", EntryTag(-1));
    int selected = 0;
    const TImportRuleList* rules = FInfo->GetRuleList();
    for (int32_t i = 0; i < rules->Count(); ++i) {
        const TImportRuleInfo* rule = rules->GetItem(i);
        const bool own = i == col->RuleIndex;
        if (rule->Assigned && !own)
            continue;
        const int at = entries.AddObject(std::string(" ") + (rule->MustImport ? "*" : "") + rule->Caption, EntryTag(i));
        if (own)
            selected = at;
    }
    FCombo->SetItemIndex(selected);
    FCombo->OnKeyDown = [this](vcl::TObject* sender, uint16_t& key, vcl::TShiftState shift) {
        EditKeyDown(sender, key, shift);
    };
    FCombo->OnSelect = [this](vcl::TObject* sender) { ApplySelection(sender); };
    return true;
}

void TPropertyEditLink::ApplySelection(vcl::TObject*) {
    if (!FCombo || FCombo->ItemIndex() < 0 || !FTree || !FInfo)
        return;
    vt::PVirtualNode row = FTree->FocusedNode() ? FTree->FocusedNode() : FNode;
    TImportColInfo* col = row ? FInfo->GetColList()->GetItem(static_cast<int32_t>(row->Index)) : nullptr;
    if (!col)
        return;
    TImportRuleList* rules = FInfo->GetRuleList();
    TImportRuleInfo* picked = rules->GetItem(EntryRule(FCombo->Items().Objects(FCombo->ItemIndex())));
    TImportRuleInfo* previous = rules->GetItem(col->RuleIndex);
    if (picked == previous)
        return;
    if (previous)
        previous->Assigned = false;
    col->RuleIndex = picked ? picked->Index : -1;
    FTree->InvalidateNode(row);
    if (picked)
        picked->Assigned = true;
}

gdi::TRect TPropertyEditLink::GetBounds() {
    return FCombo ? FCombo->BoundsRect() : gdi::TRect{};
}

void TPropertyEditLink::ProcessMessage(vcl::TMessage& message) {
    if (FCombo)
        FCombo->WindowProc(message);
}

void TPropertyEditLink::SetBounds(gdi::TRect) {
    vt::PVirtualNode row = FTree->FocusedNode() ? FTree->FocusedNode() : FNode;
    const gdi::TRect r = FTree->GetDisplayRect(row, FColumn);
    FCombo->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TPropertyEditLink::EditKeyDown(vcl::TObject*, uint16_t& key, vcl::TShiftState shift) {
    vt::TBaseVirtualTree* tree = FTree;
    switch (key) {
    case vcl::VK_RETURN:
        key = 0;
        tree->EndEditNode();
        break;
    case vcl::VK_ESCAPE:
        key = 0;
        tree->CancelEditNode();
        break;
    case vcl::VK_UP:
    case vcl::VK_DOWN:
        if (shift.Contains(vcl::ssShift) || shift.Contains(vcl::ssCtrl) || shift.Contains(vcl::ssAlt) ||
            FCombo->DroppedDown())
            break;
        win::PostMessage(tree->Handle(), win::WM_KEYDOWN, key, 0);
        key = 0;
        break;
    default:
        break;
    }
}

TfrmImportConfig* CreateInsetImportConfig(IExcelImportInfo* info, vcl::TWinControl* host) {
    LogEnter("CreateInsetImportConfig");
    TfrmImportConfig* form = nullptr;
    try {
        auto made = std::make_unique<TfrmImportConfig>(host);
        made->SetCaption("");
        made->SetImportInfo(info);
        made->vstImportRule->SetParent(made->pnlInset);
        made->vstImportRule->SetAlign(vcl::alClient);
        BringToFront(*made->pnlInset);
        made->SetParent(host);
        made->SetBorderStyle(vcl::bsNone);
        made->SetAlign(vcl::alClient);
        made->Show();
        form = made.release();
    } catch (const rtl::Exception& e) {
        LogMessage("[CreateInsetImportConfig]" + e.Message());
    }
    LogLeave("CreateInsetImportConfig");
    return form;
}

} // namespace zov
