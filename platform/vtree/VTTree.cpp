// The tree as a control: its published settings, in-place editing, and keyboard and mouse handling.

#include "platform/vtree/VirtualTrees.h"

#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Messages.h"

#include <algorithm>

namespace vt {

namespace {
// Posted to the tree so that an ended edit link goes once the key handler that ended it has returned.
constexpr vcl::UINT WM_VT_RELEASEEDITLINK = win::WM_USER + 0x5F0;

const vcl::TResourceClasses<TVirtualStringTree> Registered;
} // namespace

// ---- published settings

RTL_PUBLISHED(TVTColors) {
    reg.Integer("FocusedSelectionColor", &TVTColors::FocusedSelectionColor, &TVTColors::FocusedSelectionColor)
        .TypeName("TColor");
    reg.Integer("FocusedSelectionBorderColor", &TVTColors::FocusedSelectionBorderColor,
                &TVTColors::FocusedSelectionBorderColor)
        .TypeName("TColor");
    reg.Integer("GridLineColor", &TVTColors::GridLineColor, &TVTColors::GridLineColor).TypeName("TColor");
    reg.Integer("HotColor", &TVTColors::HotColor, &TVTColors::HotColor).TypeName("TColor");
    reg.Integer("SelectionRectangleBorderColor", &TVTColors::SelectionRectangleBorderColor,
                &TVTColors::SelectionRectangleBorderColor)
        .TypeName("TColor");
    reg.Integer("SelectionTextColor", &TVTColors::SelectionTextColor, &TVTColors::SelectionTextColor)
        .TypeName("TColor");
    reg.Integer("TreeLineColor", &TVTColors::TreeLineColor, &TVTColors::TreeLineColor).TypeName("TColor");
    reg.Integer("UnfocusedSelectionColor", &TVTColors::UnfocusedSelectionColor, &TVTColors::UnfocusedSelectionColor)
        .TypeName("TColor");
    reg.Integer("UnfocusedSelectionBorderColor", &TVTColors::UnfocusedSelectionBorderColor,
                &TVTColors::UnfocusedSelectionBorderColor)
        .TypeName("TColor");
}

RTL_PUBLISHED(TStringTreeOptions) {
    reg.Set("AutoOptions", &TStringTreeOptions::AutoOptions, &TStringTreeOptions::SetAutoOptions);
    reg.Set("MiscOptions", &TStringTreeOptions::MiscOptions, &TStringTreeOptions::SetMiscOptions);
    reg.Set("PaintOptions", &TStringTreeOptions::PaintOptions, &TStringTreeOptions::SetPaintOptions);
    reg.Set("SelectionOptions", &TStringTreeOptions::SelectionOptions, &TStringTreeOptions::SetSelectionOptions);
}

void TStringTreeOptions::SetPaintOptions(TVTPaintOptions value) {
    FPaintOptions = value;
    FTree->StructureChanged();
}

void TStringTreeOptions::SetSelectionOptions(TVTSelectionOptions value) {
    const bool lostMulti = FSelectionOptions.Contains(toMultiSelect) && !value.Contains(toMultiSelect);
    FSelectionOptions = value;
    if (lostMulti && FTree->SelectedCount() > 1)
        FTree->ClearSelection();
    FTree->Invalidate();
}

void TStringTreeOptions::SetMiscOptions(TVTMiscOptions value) {
    FMiscOptions = value;
    FTree->Invalidate();
}

RTL_PUBLISHED(TBaseVirtualTree) {
    reg.Enum("CheckImageKind", &TBaseVirtualTree::CheckImageKind, &TBaseVirtualTree::SetCheckImageKind, ckSystem);
    reg.Object("Colors", &TBaseVirtualTree::Colors);
    reg.Integer("DefaultNodeHeight", &TBaseVirtualTree::DefaultNodeHeight, &TBaseVirtualTree::SetDefaultNodeHeight, 18);
    reg.Object("Header", &TBaseVirtualTree::Header);
    reg.Integer("Indent", &TBaseVirtualTree::Indent, &TBaseVirtualTree::SetIndent, 18);
    reg.Integer("Margin", &TBaseVirtualTree::Margin, &TBaseVirtualTree::SetMargin, 4);
    reg.Integer("NodeDataSize", &TBaseVirtualTree::NodeDataSize, &TBaseVirtualTree::SetNodeDataSize, 0);
    reg.Object("ScrollBarOptions", &TBaseVirtualTree::ScrollBarOptions);
    reg.Integer("RootNodeCount", &TBaseVirtualTree::RootNodeCount, &TBaseVirtualTree::SetRootNodeCount, 0);
    reg.Integer("TextMargin", &TBaseVirtualTree::TextMargin, &TBaseVirtualTree::SetTextMargin, 4);
    reg.Object("TreeOptions", &TBaseVirtualTree::TreeOptions);
    reg.Event("OnAdvancedHeaderDraw", &TBaseVirtualTree::OnAdvancedHeaderDraw, &TBaseVirtualTree::OnAdvancedHeaderDraw,
              "TVTAdvancedHeaderPaintEvent");
    reg.Event("OnAfterCellPaint", &TBaseVirtualTree::OnAfterCellPaint, &TBaseVirtualTree::OnAfterCellPaint,
              "TVTAfterCellPaintEvent");
    reg.Event("OnBeforeCellPaint", &TBaseVirtualTree::OnBeforeCellPaint, &TBaseVirtualTree::OnBeforeCellPaint,
              "TVTBeforeCellPaintEvent");
    reg.Event("OnBeforeItemErase", &TBaseVirtualTree::OnBeforeItemErase, &TBaseVirtualTree::OnBeforeItemErase,
              "TVTBeforeItemEraseEvent");
    reg.Event("OnChange", &TBaseVirtualTree::OnChange, &TBaseVirtualTree::OnChange, "TVTChangeEvent");
    reg.Event("OnChecked", &TBaseVirtualTree::OnChecked, &TBaseVirtualTree::OnChecked, "TVTChangeEvent");
    reg.Event("OnChecking", &TBaseVirtualTree::OnChecking, &TBaseVirtualTree::OnChecking, "TVTCheckChangingEvent");
    reg.Event("OnCompareNodes", &TBaseVirtualTree::OnCompareNodes, &TBaseVirtualTree::OnCompareNodes,
              "TVTCompareEvent");
    reg.Event("OnCreateEditor", &TBaseVirtualTree::OnCreateEditor, &TBaseVirtualTree::OnCreateEditor,
              "TVTCreateEditorEvent");
    reg.Event("OnEditCancelled", &TBaseVirtualTree::OnEditCancelled, &TBaseVirtualTree::OnEditCancelled,
              "TVTEditChangeEvent");
    reg.Event("OnEdited", &TBaseVirtualTree::OnEdited, &TBaseVirtualTree::OnEdited, "TVTEditChangeEvent");
    reg.Event("OnEditing", &TBaseVirtualTree::OnEditing, &TBaseVirtualTree::OnEditing, "TVTEditChangingEvent");
    reg.Event("OnFocusChanged", &TBaseVirtualTree::OnFocusChanged, &TBaseVirtualTree::OnFocusChanged,
              "TVTFocusChangeEvent");
    reg.Event("OnFocusChanging", &TBaseVirtualTree::OnFocusChanging, &TBaseVirtualTree::OnFocusChanging,
              "TVTFocusChangingEvent");
    reg.Event("OnFreeNode", &TBaseVirtualTree::OnFreeNode, &TBaseVirtualTree::OnFreeNode, "TVTFreeNodeEvent");
    reg.Event("OnHeaderClick", &TBaseVirtualTree::OnHeaderClick, &TBaseVirtualTree::OnHeaderClick,
              "TVTHeaderClickEvent");
    reg.Event("OnHeaderDrawQueryElements", &TBaseVirtualTree::OnHeaderDrawQueryElements,
              &TBaseVirtualTree::OnHeaderDrawQueryElements, "TVTHeaderPaintQueryElementsEvent");
    reg.Event("OnInitChildren", &TBaseVirtualTree::OnInitChildren, &TBaseVirtualTree::OnInitChildren,
              "TVTInitChildrenEvent");
    reg.Event("OnInitNode", &TBaseVirtualTree::OnInitNode, &TBaseVirtualTree::OnInitNode, "TVTInitNodeEvent");
    reg.Event("OnScroll", &TBaseVirtualTree::OnScroll, &TBaseVirtualTree::OnScroll, "TVTScrollEvent");
    reg.Event("OnAfterPaint", &TBaseVirtualTree::OnAfterPaint, &TBaseVirtualTree::OnAfterPaint, "TVTAfterPaintEvent");
}

RTL_PUBLISHED(TVirtualStringTree) {
    reg.Event("OnGetText", &TVirtualStringTree::OnGetText, &TVirtualStringTree::OnGetText, "TVSTGetTextEvent");
    reg.Event("OnPaintText", &TVirtualStringTree::OnPaintText, &TVirtualStringTree::OnPaintText, "TVTPaintText");
}

VCL_MESSAGES(TBaseVirtualTree) {
    table.Add(WM_VT_RELEASEEDITLINK, &TBaseVirtualTree::WMReleaseEditLink);
    table.Add(vcl::CM_MOUSELEAVE, &TBaseVirtualTree::CMMouseLeave);
}

TBaseVirtualTree::TBaseVirtualTree(vcl::TComponent* owner)
    : TCustomControl(owner), FHeader(std::make_unique<TVTHeader>(this)),
      FOptions(std::make_unique<TStringTreeOptions>(this)), FColors(std::make_unique<TVTColors>()),
      FScrollBarOptions(std::make_unique<TScrollBarOptions>(this)), FRoot(std::make_unique<TVirtualNode>()) {
    FRoot->States = {vsInitialized, vsExpanded};
    SetBounds(0, 0, 200, 100);
    SetColor(gdi::clWindow);
    SetParentColor(false);
    SetTabStop(true);
}

TBaseVirtualTree::~TBaseVirtualTree() {
    // No message can come any more: a running edit is cancelled and every link goes now.
    if (rtl::IPtr<IVTEditLink> link = std::move(FEditLink))
        link->CancelEdit();
    FEditNode = nullptr;
    FEndedLinks.clear();
    FClearing = true;
    RemoveChildren(FRoot.get(), 0);
}

void TBaseVirtualTree::SetDefaultNodeHeight(uint32_t value) {
    FDefaultNodeHeight = std::max<uint32_t>(value, 1);
}

void TBaseVirtualTree::SetIndent(uint32_t value) {
    FIndent = value;
    Invalidate();
}

void TBaseVirtualTree::SetTextMargin(int32_t value) {
    FTextMargin = value;
    Invalidate();
}

void TBaseVirtualTree::SetMargin(int32_t value) {
    FMargin = value;
    Invalidate();
}

// ---- editing

bool TBaseVirtualTree::EditNode(PVirtualNode node, TColumnIndex column) {
    if (!node || node == FRoot.get())
        return false;
    if (IsEditing() && !EndEditNode())
        return false;
    InitNode(node);
    const TVTMiscOptions misc = FOptions->MiscOptions();
    const TVirtualTreeColumns* cols = FHeader->Columns();
    bool allowed = misc.Contains(toEditable) && !misc.Contains(toReadOnly) && Enabled() &&
                   (!cols->IsValidColumn(column) || cols->Items(column)->Options().Contains(coEditable));
    if (OnEditing)
        OnEditing(this, node, column, allowed);
    if (!allowed)
        return false;
    // Scrolled first: a scroll handler that ends running edits must not meet this one half made.
    ScrollIntoView(node, false);
    rtl::IPtr<IVTEditLink> link;
    if (OnCreateEditor)
        OnCreateEditor(this, node, column, link);
    if (!link || !link->PrepareEdit(this, node, column))
        return false;
    FEditLink = link;
    FEditNode = node;
    FEditColumn = column;
    link->SetBounds(GetDisplayRect(node, column, true));
    if (!link->BeginEdit()) {
        FEditLink = nullptr;
        FEditNode = nullptr;
        return false;
    }
    return true;
}

void TBaseVirtualTree::ReleaseEditLinkLater() {
    FEndedLinks.push_back(std::move(FEditLink));
    FEditLink = nullptr;
    FEditNode = nullptr;
    win::PostMessage(Handle(), WM_VT_RELEASEEDITLINK, 0, 0);
}

void TBaseVirtualTree::WMReleaseEditLink(vcl::TMessage&) {
    FEndedLinks.clear();
}

bool TBaseVirtualTree::EndEditNode() {
    if (!IsEditing())
        return true;
    // The link may end itself again from inside EndEdit; keep it until the answer is in.
    rtl::IPtr<IVTEditLink> link = FEditLink;
    PVirtualNode node = FEditNode;
    const TColumnIndex column = FEditColumn;
    if (!link->EndEdit())
        return false;
    if (FEditLink != link)
        return true;
    ReleaseEditLinkLater();
    InvalidateNode(node);
    if (OnEdited)
        OnEdited(this, node, column);
    return true;
}

bool TBaseVirtualTree::CancelEditNode() {
    if (!IsEditing())
        return true;
    rtl::IPtr<IVTEditLink> link = FEditLink;
    PVirtualNode node = FEditNode;
    const TColumnIndex column = FEditColumn;
    if (!link->CancelEdit())
        return false;
    if (FEditLink != link)
        return true;
    ReleaseEditLinkLater();
    if (OnEditCancelled && !node->States.Contains(vsDeleting))
        OnEditCancelled(this, node, column);
    return true;
}

// ---- keyboard

void TBaseVirtualTree::MoveFocus(PVirtualNode node, TShiftState shift) {
    if (!node)
        return;
    const bool multi = FOptions->SelectionOptions().Contains(toMultiSelect);
    PVirtualNode anchor = FRangeAnchor ? FRangeAnchor : FFocusedNode;
    if (!ChangeFocus(node, FFocusedColumn))
        return;
    if (multi && shift.Contains(vcl::ssShift) && anchor) {
        FRangeAnchor = anchor;
        SelectRange(anchor, node);
        return;
    }
    FRangeAnchor = node;
    if (multi && shift.Contains(vcl::ssCtrl))
        return;
    BeginUpdate();
    ClearSelection();
    SetSelected(node, true);
    EndUpdate();
}

void TBaseVirtualTree::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key == 0)
        return;
    const TVirtualTreeColumns* cols = FHeader->Columns();
    const int32_t rows = std::max(RowsAreaHeight() / static_cast<int32_t>(FDefaultNodeHeight), 1);
    PVirtualNode focused = FFocusedNode;
    PVirtualNode target = nullptr;
    switch (key) {
    case vcl::VK_UP:
        target = focused ? GetPreviousVisible(focused) : GetFirstVisible();
        break;
    case vcl::VK_DOWN:
        target = focused ? GetNextVisible(focused) : GetFirstVisible();
        break;
    case vcl::VK_HOME:
        target = GetFirstVisible();
        break;
    case vcl::VK_END:
        target = GetLastVisible();
        break;
    case vcl::VK_PRIOR:
    case vcl::VK_NEXT:
        target = focused ? focused : GetFirstVisible();
        for (int32_t i = 0; i < rows && target; ++i) {
            PVirtualNode n = key == vcl::VK_PRIOR ? GetPreviousVisible(target) : GetNextVisible(target);
            if (!n)
                break;
            target = n;
        }
        break;
    case vcl::VK_LEFT:
    case vcl::VK_RIGHT: {
        const bool right = key == vcl::VK_RIGHT;
        if (FOptions->SelectionOptions().Contains(toExtendedFocus) && cols->Count() > 0) {
            const TColumnIndex c = cols->IsValidColumn(FFocusedColumn)
                                       ? (right ? cols->GetNextVisibleColumn(FFocusedColumn)
                                                : cols->GetPreviousVisibleColumn(FFocusedColumn))
                                       : cols->GetFirstVisibleColumn();
            if (c >= 0)
                SetFocusedColumn(c);
        } else if (focused && HasChildren(focused)) {
            SetExpanded(focused, right);
        }
        break;
    }
    case vcl::VK_SPACE:
        if (focused)
            ToggleCheck(focused);
        break;
    case vcl::VK_F2:
        if (focused)
            EditNode(focused, FFocusedColumn);
        break;
    case vcl::VK_RETURN:
        if (IsEditing())
            EndEditNode();
        break;
    case vcl::VK_ESCAPE:
        if (IsEditing())
            CancelEditNode();
        break;
    case 'A':
        if (shift.Contains(vcl::ssCtrl))
            SelectAll(true);
        break;
    default:
        return;
    }
    if (target)
        MoveFocus(target, shift);
    key = 0;
}

// ---- mouse

void TBaseVirtualTree::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    if ((button == vcl::mbLeft && ScrollBarMouseDown(x, y)) || FHeader->HandleClick(button, shift, x, y, FOffsetX)) {
        TCustomControl::MouseDown(button, shift, x, y);
        return;
    }
    if (CanFocus() && vcl::GetParentForm(this))
        SetFocus();
    TColumnIndex column = NoColumn;
    PVirtualNode node = GetNodeAt(x, y, &column);
    const TVTSelectionOptions sel = FOptions->SelectionOptions();
    const bool selecting = button == vcl::mbLeft || (button == vcl::mbRight && sel.Contains(toRightClickSelect));
    if (!node) {
        if (selecting && !shift.Contains(vcl::ssCtrl))
            ClearSelection();
    } else if (selecting) {
        const bool isMain = column == FHeader->MainColumn() || column == NoColumn;
        TRect cell = GetDisplayRect(node, column);
        if (button == vcl::mbLeft && isMain && HasChildren(node) && x < cell.Left + MainColumnIndent(node)) {
            SetExpanded(node, !Expanded(node));
        } else if (button == vcl::mbLeft && isMain && node->CheckType != ctNone &&
                   FOptions->MiscOptions().Contains(toCheckSupport) &&
                   gdi::PtInRect(CheckBoxRect(node, cell), {x, y})) {
            ToggleCheck(node);
        } else {
            // Without extended focus only the main column takes the focus.
            const TColumnIndex focusColumn =
                sel.Contains(toExtendedFocus) || column == NoColumn ? column : FHeader->MainColumn();
            if (ChangeFocus(node, focusColumn)) {
                const bool multi = sel.Contains(toMultiSelect);
                if (multi && shift.Contains(vcl::ssCtrl)) {
                    SetSelected(node, !Selected(node));
                    FRangeAnchor = node;
                } else if (multi && shift.Contains(vcl::ssShift) && FRangeAnchor) {
                    SelectRange(FRangeAnchor, node);
                } else if (!(button == vcl::mbRight && Selected(node))) {
                    FRangeAnchor = node;
                    BeginUpdate();
                    ClearSelection();
                    SetSelected(node, true);
                    EndUpdate();
                }
            }
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TBaseVirtualTree::MouseMove(TShiftState shift, int32_t x, int32_t y) {
    if (ScrollBarMouseMove(x, y)) {
        TCustomControl::MouseMove(shift, x, y);
        return;
    }
    PVirtualNode hot = FHeader->HandleMouseMove(x, y, FOffsetX) ? nullptr : GetNodeAt(x, y);
    if (hot != FHotNode) {
        FHotNode = hot;
        if (FOptions->PaintOptions().Contains(toHotTrack) || OnBeforeItemErase)
            Invalidate();
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TBaseVirtualTree::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    FHeader->HandleMouseUp();
    FThumbDrag = 0;
    TCustomControl::MouseUp(button, shift, x, y);
}

void TBaseVirtualTree::CMMouseLeave(vcl::TMessage& msg) {
    FHeader->HandleMouseMove(-1, -1, FOffsetX);
    if (FHotNode) {
        FHotNode = nullptr;
        Invalidate();
    }
    TCustomControl::CMMouseLeave(msg);
}

void TBaseVirtualTree::DblClick() {
    if (FOptions->MiscOptions().Contains(toEditOnDblClick) && FFocusedNode)
        EditNode(FFocusedNode, FFocusedColumn);
    TCustomControl::DblClick();
}

void TBaseVirtualTree::DoExit() {
    Invalidate();
    TCustomControl::DoExit();
}

std::string TBaseVirtualTree::DoGetText(PVirtualNode, TColumnIndex) {
    return {};
}

// ---- TVirtualStringTree

std::string TVirtualStringTree::DoGetText(PVirtualNode node, TColumnIndex column) {
    std::string text;
    InitNode(node);
    if (OnGetText)
        OnGetText(this, node, column, ttNormal, text);
    return text;
}

void TVirtualStringTree::DoPaintText(gdi::TCanvas& canvas, PVirtualNode node, TColumnIndex column) {
    if (OnPaintText)
        OnPaintText(this, canvas, node, column, ttNormal);
}

} // namespace vt
