#pragma once
// The virtual tree/grid control: rows (nodes) that the tree makes on demand and that the application fills through
// events, a header with columns, check boxes, selection and focus, in-place editing through an edit link, sorting
// and iteration.
//
// Virtual: setting RootNodeCount makes empty nodes; a node is initialised (OnInitNode, which sets its data, check
// type and state) the first time the tree needs it: for painting, when it is focused, selected or checked, when it
// is sorted, and when an iteration (GetFirst, GetNext, ...) hands it out. Each node carries NodeDataSize bytes of
// application data, zeroed, reached with GetNodeData; OnFreeNode is the place to release what they hold.
//
// In-place editing: EditNode asks OnEditing, gets an IVTEditLink from OnCreateEditor, and calls PrepareEdit,
// SetBounds (the cell's rectangle) and BeginEdit; EndEditNode calls EndEdit (an edit whose EndEdit answers false
// stays open) and raises OnEdited; CancelEditNode calls CancelEdit. The tree lets go of an ended link only once the
// messages in hand are handled, because a link usually ends itself from its own control's key handler.

#include "platform/vtree/VTHeader.h"

#include "platform/rtl/Interfaces.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vt {

enum TCheckType { ctNone, ctTriStateCheckBox, ctCheckBox, ctRadioButton, ctButton };
RTL_ENUM_NAMES(TCheckType, "ctNone", "ctTriStateCheckBox", "ctCheckBox", "ctRadioButton", "ctButton")
enum TCheckState {
    csUncheckedNormal,
    csUncheckedPressed,
    csCheckedNormal,
    csCheckedPressed,
    csMixedNormal,
    csMixedPressed
};
RTL_ENUM_NAMES(TCheckState, "csUncheckedNormal", "csUncheckedPressed", "csCheckedNormal", "csCheckedPressed",
               "csMixedNormal", "csMixedPressed")
enum TCheckImageKind { ckLightCheck, ckDarkCheck, ckLightTick, ckDarkTick, ckFlat, ckXP, ckCustom, ckSystem };
RTL_ENUM_NAMES(TCheckImageKind, "ckLightCheck", "ckDarkCheck", "ckLightTick", "ckDarkTick", "ckFlat", "ckXP",
               "ckCustom", "ckSystem")

enum TVirtualNodeInitState { ivsDisabled, ivsExpanded, ivsHasChildren, ivsMultiline, ivsSelected };
using TVirtualNodeInitStates = rtl::TSet<TVirtualNodeInitState>;
enum TVirtualNodeState { vsInitialized, vsChecking, vsHasChildren, vsExpanded, vsSelected, vsDisabled, vsDeleting };
using TVirtualNodeStates = rtl::TSet<TVirtualNodeState>;

enum TVTPaintOption {
    toHideFocusRect,
    toHideSelection,
    toHotTrack,
    toPopupMode,
    toShowBackground,
    toShowButtons,
    toShowDropmark,
    toShowHorzGridLines,
    toShowRoot,
    toShowTreeLines,
    toShowVertGridLines,
    toThemeAware,
    toUseBlendedImages,
    toGhostedIfUnfocused,
    toFullVertGridLines,
    toAlwaysHideSelection,
    toUseBlendedSelection
};
RTL_ENUM_NAMES(TVTPaintOption, "toHideFocusRect", "toHideSelection", "toHotTrack", "toPopupMode", "toShowBackground",
               "toShowButtons", "toShowDropmark", "toShowHorzGridLines", "toShowRoot", "toShowTreeLines",
               "toShowVertGridLines", "toThemeAware", "toUseBlendedImages", "toGhostedIfUnfocused",
               "toFullVertGridLines", "toAlwaysHideSelection", "toUseBlendedSelection")
using TVTPaintOptions = rtl::TSet<TVTPaintOption>;
enum TVTSelectionOption {
    toDisableDrawSelection,
    toExtendedFocus,
    toFullRowSelect,
    toLevelSelectConstraint,
    toMiddleClickSelect,
    toMultiSelect,
    toRightClickSelect,
    toSiblingSelectConstraint,
    toCenterScrollIntoView,
    toSimpleDrawSelection
};
RTL_ENUM_NAMES(TVTSelectionOption, "toDisableDrawSelection", "toExtendedFocus", "toFullRowSelect",
               "toLevelSelectConstraint", "toMiddleClickSelect", "toMultiSelect", "toRightClickSelect",
               "toSiblingSelectConstraint", "toCenterScrollIntoView", "toSimpleDrawSelection")
using TVTSelectionOptions = rtl::TSet<TVTSelectionOption>;
enum TVTMiscOption {
    toAcceptOLEDrop,
    toCheckSupport,
    toEditable,
    toFullRepaintOnResize,
    toGridExtensions,
    toInitOnSave,
    toReportMode,
    toToggleOnDblClick,
    toWheelPanning,
    toReadOnly,
    toVariableNodeHeight,
    toFullRowDrag,
    toEditOnClick,
    toEditOnDblClick
};
RTL_ENUM_NAMES(TVTMiscOption, "toAcceptOLEDrop", "toCheckSupport", "toEditable", "toFullRepaintOnResize",
               "toGridExtensions", "toInitOnSave", "toReportMode", "toToggleOnDblClick", "toWheelPanning", "toReadOnly",
               "toVariableNodeHeight", "toFullRowDrag", "toEditOnClick", "toEditOnDblClick")
using TVTMiscOptions = rtl::TSet<TVTMiscOption>;
enum TVTAutoOption {
    toAutoDropExpand,
    toAutoExpand,
    toAutoScroll,
    toAutoScrollOnExpand,
    toAutoSort,
    toAutoSpanColumns,
    toAutoTristateTracking,
    toAutoHideButtons,
    toAutoDeleteMovedNodes,
    toDisableAutoscrollOnFocus,
    toAutoChangeScale,
    toAutoFreeOnCollapse
};
RTL_ENUM_NAMES(TVTAutoOption, "toAutoDropExpand", "toAutoExpand", "toAutoScroll", "toAutoScrollOnExpand", "toAutoSort",
               "toAutoSpanColumns", "toAutoTristateTracking", "toAutoHideButtons", "toAutoDeleteMovedNodes",
               "toDisableAutoscrollOnFocus", "toAutoChangeScale", "toAutoFreeOnCollapse")
using TVTAutoOptions = rtl::TSet<TVTAutoOption>;

enum TVSTTextType { ttNormal, ttStatic };
enum TVTCellPaintMode { cpmPaint, cpmGetContentMargin };
enum TItemEraseAction { eaColor, eaDefault, eaNone };

class TBaseVirtualTree;

struct TVirtualNode {
    TVirtualNode* Parent = nullptr;
    uint32_t Index = 0;
    uint32_t NodeHeight = 0;
    TVirtualNodeStates States;
    TCheckType CheckType = ctNone;
    TCheckState CheckState = csUncheckedNormal;
    std::vector<std::unique_ptr<TVirtualNode>> Children;
    std::unique_ptr<std::max_align_t[]> Data;
    uint32_t ChildCount() const { return static_cast<uint32_t>(Children.size()); }
};
using PVirtualNode = TVirtualNode*;

// The tree's in-place editor; the operations keep the order of the original interface.
struct IVTEditLink : virtual rtl::IInterface {
    RTL_IID("{2BE3EAFA-5AC4-4F4D-B9B6-0A6C3C6E5A11}");
    virtual bool BeginEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual bool EndEdit() = 0;
    virtual bool PrepareEdit(TBaseVirtualTree* tree, PVirtualNode node, TColumnIndex column) = 0;
    virtual TRect GetBounds() = 0;
    virtual void ProcessMessage(vcl::TMessage& message) = 0;
    virtual void SetBounds(TRect r) = 0;
};

class TVTColors : public vcl::TPersistent {
    RTL_DECLARE_PUBLISHED(TVTColors, vcl::TPersistent);

public:
    TVTColors() = default;
    TColor FocusedSelectionColor = gdi::clHighlight;
    TColor FocusedSelectionBorderColor = gdi::clHighlight;
    TColor UnfocusedSelectionColor = gdi::clBtnFace;
    TColor UnfocusedSelectionBorderColor = gdi::clBtnFace;
    TColor SelectionRectangleBorderColor = gdi::clHighlight;
    TColor GridLineColor = gdi::clBtnFace;
    TColor TreeLineColor = gdi::clBtnShadow;
    TColor HotColor = gdi::clWindowText;
    TColor SelectionTextColor = gdi::clHighlightText;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
RTL_ENUM_NAMES(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")

// Scroll bars lie inside the client area: the vertical one right of the rows below the header, the horizontal one
// under the rows; each shows when the rows do not fit (or always).
class TScrollBarOptions : public vcl::TPersistent {
    RTL_DECLARE_PUBLISHED(TScrollBarOptions, vcl::TPersistent);

public:
    explicit TScrollBarOptions(TBaseVirtualTree* tree) : FTree(tree) {}
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool AlwaysVisible() const { return FAlwaysVisible; }
    void SetAlwaysVisible(bool value);

private:
    TBaseVirtualTree* FTree;
    TScrollStyle FScrollBars = ssBoth;
    bool FAlwaysVisible = false;
};

class TStringTreeOptions : public vcl::TPersistent {
    RTL_DECLARE_PUBLISHED(TStringTreeOptions, vcl::TPersistent);

public:
    explicit TStringTreeOptions(TBaseVirtualTree* tree) : FTree(tree) {}
    TVTPaintOptions PaintOptions() const { return FPaintOptions; }
    void SetPaintOptions(TVTPaintOptions value);
    TVTSelectionOptions SelectionOptions() const { return FSelectionOptions; }
    void SetSelectionOptions(TVTSelectionOptions value);
    TVTMiscOptions MiscOptions() const { return FMiscOptions; }
    void SetMiscOptions(TVTMiscOptions value);
    TVTAutoOptions AutoOptions() const { return FAutoOptions; }
    void SetAutoOptions(TVTAutoOptions value) { FAutoOptions = value; }

private:
    TBaseVirtualTree* FTree;
    TVTPaintOptions FPaintOptions{toShowButtons, toShowDropmark, toShowTreeLines,
                                  toShowRoot,    toThemeAware,   toUseBlendedImages};
    TVTSelectionOptions FSelectionOptions;
    TVTMiscOptions FMiscOptions{toAcceptOLEDrop,    toFullRepaintOnResize, toInitOnSave,
                                toToggleOnDblClick, toWheelPanning,        toEditOnClick};
    TVTAutoOptions FAutoOptions{toAutoDropExpand,       toAutoScrollOnExpand,   toAutoSort,
                                toAutoTristateTracking, toAutoDeleteMovedNodes, toAutoChangeScale};
};

using TVTInitNodeEvent = std::function<void(TBaseVirtualTree*, PVirtualNode, PVirtualNode, TVirtualNodeInitStates&)>;
using TVTInitChildrenEvent = std::function<void(TBaseVirtualTree*, PVirtualNode, uint32_t&)>;
using TVTFreeNodeEvent = std::function<void(TBaseVirtualTree*, PVirtualNode)>;
using TVTChangeEvent = std::function<void(TBaseVirtualTree*, PVirtualNode)>;
using TVSTGetTextEvent = std::function<void(TBaseVirtualTree*, PVirtualNode, TColumnIndex, TVSTTextType, std::string&)>;
using TVTPaintText = std::function<void(TBaseVirtualTree*, gdi::TCanvas&, PVirtualNode, TColumnIndex, TVSTTextType)>;
using TVTBeforeCellPaintEvent =
    std::function<void(TBaseVirtualTree*, gdi::TCanvas&, PVirtualNode, TColumnIndex, TVTCellPaintMode, TRect, TRect&)>;
using TVTAfterCellPaintEvent = std::function<void(TBaseVirtualTree*, gdi::TCanvas&, PVirtualNode, TColumnIndex, TRect)>;
using TVTBeforeItemEraseEvent =
    std::function<void(TBaseVirtualTree*, gdi::TCanvas&, PVirtualNode, TRect, TColor&, TItemEraseAction&)>;
using TVTCheckChangingEvent = std::function<void(TBaseVirtualTree*, PVirtualNode, TCheckState&, bool&)>;
using TVTFocusChangingEvent =
    std::function<void(TBaseVirtualTree*, PVirtualNode, PVirtualNode, TColumnIndex, TColumnIndex, bool&)>;
using TVTFocusChangeEvent = std::function<void(TBaseVirtualTree*, PVirtualNode, TColumnIndex)>;
using TVTEditChangingEvent = std::function<void(TBaseVirtualTree*, PVirtualNode, TColumnIndex, bool&)>;
using TVTEditChangeEvent = std::function<void(TBaseVirtualTree*, PVirtualNode, TColumnIndex)>;
using TVTCreateEditorEvent =
    std::function<void(TBaseVirtualTree*, PVirtualNode, TColumnIndex, rtl::IPtr<IVTEditLink>&)>;
using TVTCompareEvent = std::function<void(TBaseVirtualTree*, PVirtualNode, PVirtualNode, TColumnIndex, int32_t&)>;
using TVTScrollEvent = std::function<void(TBaseVirtualTree*, int32_t, int32_t)>;
// After rows, header and scroll bars are painted: what the owner draws over the whole control.
using TVTAfterPaintEvent = std::function<void(TBaseVirtualTree*, gdi::TCanvas&)>;
// Answers false to stop the walk.
using TVTGetNodeProc = std::function<void(TBaseVirtualTree*, PVirtualNode, bool&)>;

class TBaseVirtualTree : public vcl::TCustomControl {
    RTL_DECLARE_PUBLISHED(TBaseVirtualTree, vcl::TCustomControl);
    VCL_DECLARE_MESSAGES(TBaseVirtualTree, vcl::TCustomControl);

public:
    explicit TBaseVirtualTree(vcl::TComponent* owner);
    ~TBaseVirtualTree() override;

    TVTHeader* Header() const { return FHeader.get(); }
    TStringTreeOptions* TreeOptions() const { return FOptions.get(); }
    TVTColors* Colors() const { return FColors.get(); }
    TScrollBarOptions* ScrollBarOptions() const { return FScrollBarOptions.get(); }
    TCheckImageKind CheckImageKind() const { return FCheckImageKind; }
    void SetCheckImageKind(TCheckImageKind value) { FCheckImageKind = value; }
    uint32_t DefaultNodeHeight() const { return FDefaultNodeHeight; }
    void SetDefaultNodeHeight(uint32_t value);
    uint32_t Indent() const { return FIndent; }
    void SetIndent(uint32_t value);
    int32_t TextMargin() const { return FTextMargin; }
    void SetTextMargin(int32_t value);
    int32_t Margin() const { return FMargin; }
    void SetMargin(int32_t value);
    // Bytes of application data per node; changing it drops every node.
    int32_t NodeDataSize() const { return FNodeDataSize; }
    void SetNodeDataSize(int32_t value);

    // ---- nodes
    PVirtualNode RootNode() const { return FRoot.get(); }
    uint32_t RootNodeCount() const { return FRoot->ChildCount(); }
    void SetRootNodeCount(uint32_t value) { SetChildCount(nullptr, value); }
    uint32_t ChildCount(PVirtualNode node) const;
    // Grows or cuts the node's children (nullptr: the root); new children are not initialised.
    void SetChildCount(PVirtualNode node, uint32_t value);
    PVirtualNode AddChild(PVirtualNode parent);
    uint32_t TotalCount() const;
    uint32_t GetNodeLevel(PVirtualNode node) const;
    void* GetNodeData(PVirtualNode node) const;
    template <class T>
    T* GetNodeData(PVirtualNode node) const {
        return static_cast<T*>(GetNodeData(node));
    }
    void ReinitNode(PVirtualNode node, bool recursive);
    void DeleteNode(PVirtualNode node);
    void DeleteChildren(PVirtualNode node);
    void Clear();
    bool Expanded(PVirtualNode node) const { return node && node->States.Contains(vsExpanded); }
    void SetExpanded(PVirtualNode node, bool value);
    bool HasChildren(PVirtualNode node) const;
    uint32_t NodeHeight(PVirtualNode node) const { return node->NodeHeight; }
    void SetNodeHeight(PVirtualNode node, uint32_t value);

    // ---- iteration (hands out initialised nodes)
    PVirtualNode GetFirst() const;
    PVirtualNode GetLast() const;
    PVirtualNode GetNext(PVirtualNode node) const;
    PVirtualNode GetPrevious(PVirtualNode node) const;
    PVirtualNode GetFirstChild(PVirtualNode node) const;
    PVirtualNode GetNextSibling(PVirtualNode node) const;
    PVirtualNode GetPreviousSibling(PVirtualNode node) const;
    // Nodes whose parents are all expanded, in display order.
    PVirtualNode GetFirstVisible() const;
    PVirtualNode GetNextVisible(PVirtualNode node) const;
    PVirtualNode GetPreviousVisible(PVirtualNode node) const;
    PVirtualNode GetLastVisible() const;
    PVirtualNode GetFirstSelected() const;
    PVirtualNode GetNextSelected(PVirtualNode node) const;
    PVirtualNode GetFirstChecked(TCheckState state = csCheckedNormal) const;
    PVirtualNode GetNextChecked(PVirtualNode node, TCheckState state = csCheckedNormal) const;
    // Every node below node (nullptr: the whole tree) in order; the answer is the node where the walk stopped.
    PVirtualNode IterateSubtree(PVirtualNode node, const TVTGetNodeProc& callback);

    // ---- selection, focus, check boxes
    bool Selected(PVirtualNode node) const { return node && node->States.Contains(vsSelected); }
    void SetSelected(PVirtualNode node, bool value);
    uint32_t SelectedCount() const { return FSelectedCount; }
    void ClearSelection();
    void SelectAll(bool visibleOnly);
    PVirtualNode FocusedNode() const { return FFocusedNode; }
    void SetFocusedNode(PVirtualNode node);
    TColumnIndex FocusedColumn() const { return FFocusedColumn; }
    void SetFocusedColumn(TColumnIndex value);
    TCheckType CheckType(PVirtualNode node) const { return node->CheckType; }
    void SetCheckType(PVirtualNode node, TCheckType value);
    TCheckState CheckState(PVirtualNode node) const { return node->CheckState; }
    // Asks OnChecking, stores the state and raises OnChecked.
    void SetCheckState(PVirtualNode node, TCheckState value);
    bool IsChecked(PVirtualNode node) const { return node->CheckState == csCheckedNormal; }

    // ---- sorting
    void Sort(PVirtualNode node, TColumnIndex column, TSortDirection direction, bool doInit = true);
    void SortTree(TColumnIndex column, TSortDirection direction, bool doInit = true);

    // ---- editing
    bool EditNode(PVirtualNode node, TColumnIndex column);
    bool EndEditNode();
    bool CancelEditNode();
    bool IsEditing() const { return FEditLink != nullptr; }
    IVTEditLink* EditLink() const { return FEditLink.get(); }

    // ---- display
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    void InvalidateNode(PVirtualNode node);
    // The node's row (whole row with column NoColumn, else the cell) in client coordinates, scrolled; empty when
    // the node is not shown because a parent is collapsed.
    TRect GetDisplayRect(PVirtualNode node, TColumnIndex column, bool textOnly = false) const;
    // Where the node's check box is painted and takes clicks, in client coordinates (in its main column's cell).
    TRect GetCheckBoxRect(PVirtualNode node) const;
    // The node and column under a client point (nullptr / NoColumn when none).
    PVirtualNode GetNodeAt(int32_t x, int32_t y, TColumnIndex* column = nullptr) const;
    // The row under the mouse (nullptr when none), for hot tracking.
    PVirtualNode HotNode() const { return FHotNode; }
    int32_t OffsetX() const { return FOffsetX; }
    int32_t OffsetY() const { return FOffsetY; }
    void SetOffsetXY(int32_t x, int32_t y);
    // The first row in view and the rows that fit below the header.
    PVirtualNode TopNode() const;
    void SetTopNode(PVirtualNode node);
    bool ScrollIntoView(PVirtualNode node, bool center);
    // The rows' window: below the header, left of and above the scroll bars.
    int32_t RowsAreaHeight() const;
    int32_t ViewWidth() const;
    bool VertScrollBarShown() const;
    bool HorzScrollBarShown() const;
    // Height of all shown rows.
    int32_t ContentHeight() const;

    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DblClick() override;
    void DoExit() override;

    TVTInitNodeEvent OnInitNode;
    TVTInitChildrenEvent OnInitChildren;
    TVTFreeNodeEvent OnFreeNode;
    TVTChangeEvent OnChange;
    TVTCheckChangingEvent OnChecking;
    TVTChangeEvent OnChecked;
    TVTFocusChangingEvent OnFocusChanging;
    TVTFocusChangeEvent OnFocusChanged;
    TVTBeforeCellPaintEvent OnBeforeCellPaint;
    TVTAfterCellPaintEvent OnAfterCellPaint;
    TVTBeforeItemEraseEvent OnBeforeItemErase;
    TVTEditChangingEvent OnEditing;
    TVTCreateEditorEvent OnCreateEditor;
    TVTEditChangeEvent OnEdited;
    TVTEditChangeEvent OnEditCancelled;
    TVTCompareEvent OnCompareNodes;
    TVTHeaderClickEvent OnHeaderClick;
    TVTHeaderPaintQueryElementsEvent OnHeaderDrawQueryElements;
    TVTAdvancedHeaderPaintEvent OnAdvancedHeaderDraw;
    TVTScrollEvent OnScroll;
    TVTAfterPaintEvent OnAfterPaint;

protected:
    friend class TVTHeader;
    friend class TVirtualTreeColumns;
    friend class TStringTreeOptions;
    friend class TScrollBarOptions;
    void Paint() override;
    // The cell's text; the string tree asks OnGetText.
    virtual std::string DoGetText(PVirtualNode node, TColumnIndex column);
    virtual void DoPaintText(gdi::TCanvas&, PVirtualNode, TColumnIndex) {}
    void StructureChanged();
    // Initialises the node when it is not yet (nullptr passes); answers it.
    PVirtualNode InitNode(PVirtualNode node) const;

private:
    void InitNodeNow(PVirtualNode node);
    void InitChildren(PVirtualNode node);
    PVirtualNode NewNode(PVirtualNode parent, uint32_t index);
    void FreeNode(PVirtualNode node);
    void RemoveChildren(PVirtualNode node, uint32_t from);
    void Renumber(PVirtualNode parent);
    void ForgetNode(PVirtualNode node);
    PVirtualNode FirstRow() const;
    // The node after node in tree order; makeChildren false passes over children not made yet.
    PVirtualNode NextInTree(PVirtualNode node, bool visibleOnly, bool makeChildren = true) const;
    PVirtualNode PrevInTree(PVirtualNode node, bool visibleOnly) const;
    int32_t RowTop(PVirtualNode node) const;
    bool ParentsExpanded(PVirtualNode node) const;
    void DoChange(PVirtualNode node);
    bool ChangeFocus(PVirtualNode node, TColumnIndex column);
    void SelectRange(PVirtualNode from, PVirtualNode to);
    void ToggleCheck(PVirtualNode node);
    void MoveFocus(PVirtualNode node, TShiftState shift);
    void ClampOffsets();
    void PaintRow(gdi::TCanvas& canvas, PVirtualNode node, int32_t top);
    void PaintCell(gdi::TCanvas& canvas, PVirtualNode node, TColumnIndex column, TRect cell, uint32_t level);
    void PaintCheck(gdi::TCanvas& canvas, PVirtualNode node, TRect box);
    TRect CheckBoxRect(PVirtualNode node, TRect cell) const;
    int32_t MainColumnIndent(PVirtualNode node) const;
    struct TBarGeometry;
    bool BarGeometry(bool vertical, TBarGeometry& g) const;
    void PaintScrollBars(gdi::TCanvas& canvas);
    // True when the point was on a scroll bar.
    bool ScrollBarMouseDown(int32_t x, int32_t y);
    bool ScrollBarMouseMove(int32_t x, int32_t y);
    void WMReleaseEditLink(vcl::TMessage& msg);
    void CMMouseLeave(vcl::TMessage& msg);
    void ReleaseEditLinkLater();

    std::unique_ptr<TVTHeader> FHeader;
    std::unique_ptr<TStringTreeOptions> FOptions;
    std::unique_ptr<TVTColors> FColors;
    std::unique_ptr<TScrollBarOptions> FScrollBarOptions;
    std::unique_ptr<TVirtualNode> FRoot;
    TCheckImageKind FCheckImageKind = ckSystem;
    uint32_t FDefaultNodeHeight = 18;
    uint32_t FIndent = 18;
    int32_t FTextMargin = 4;
    int32_t FMargin = 4;
    int32_t FNodeDataSize = 0;
    uint32_t FSelectedCount = 0;
    PVirtualNode FFocusedNode = nullptr;
    PVirtualNode FRangeAnchor = nullptr;
    PVirtualNode FHotNode = nullptr;
    TColumnIndex FFocusedColumn = NoColumn;
    int32_t FOffsetX = 0;
    int32_t FOffsetY = 0;
    int FUpdateCount = 0;
    bool FChangedDuringUpdate = false;
    rtl::IPtr<IVTEditLink> FEditLink;
    PVirtualNode FEditNode = nullptr;
    TColumnIndex FEditColumn = NoColumn;
    std::vector<rtl::IPtr<IVTEditLink>> FEndedLinks;
    bool FClearing = false;
    // A scroll-bar thumb being dragged: its bar, where the press was and the offset then.
    int FThumbDrag = 0; // 0 none, 1 vertical, 2 horizontal
    int32_t FThumbStart = 0;
    int32_t FThumbStartOffset = 0;
};

class TVirtualStringTree : public TBaseVirtualTree {
    RTL_DECLARE_PUBLISHED(TVirtualStringTree, TBaseVirtualTree);

public:
    explicit TVirtualStringTree(vcl::TComponent* owner) : TBaseVirtualTree(owner) {}
    // The cell's text as OnGetText gives it (empty without a handler).
    std::string Text(PVirtualNode node, TColumnIndex column) { return DoGetText(node, column); }

    TVSTGetTextEvent OnGetText;
    TVTPaintText OnPaintText;

protected:
    std::string DoGetText(PVirtualNode node, TColumnIndex column) override;
    void DoPaintText(gdi::TCanvas& canvas, PVirtualNode node, TColumnIndex column) override;
};

} // namespace vt
