// The tree's painting: rows below the header, cells by column, selection colours, check boxes, grid lines.

#include "platform/vtree/VirtualTrees.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vt {

namespace {
constexpr int32_t CheckBoxSize = 13;
}

TRect TBaseVirtualTree::GetDisplayRect(PVirtualNode node, TColumnIndex column, bool textOnly) const {
    const int32_t top = RowTop(node);
    if (top < 0)
        return {};
    TRect r{0, FHeader->VisibleHeight() + top - FOffsetY, 0, 0};
    r.Bottom = r.Top + static_cast<int32_t>(node->NodeHeight);
    const TVirtualTreeColumns* cols = FHeader->Columns();
    if (cols->IsValidColumn(column)) {
        cols->ColumnBounds(column, FOffsetX, r.Left, r.Right);
    } else {
        r.Left = -FOffsetX;
        r.Right = std::max(cols->TotalWidth(), ViewWidth()) - FOffsetX;
    }
    if (textOnly && (column == FHeader->MainColumn() || !cols->IsValidColumn(column))) {
        r.Left += MainColumnIndent(node);
        if (node->CheckType != ctNone && FOptions->MiscOptions().Contains(toCheckSupport))
            r.Left += CheckBoxSize + 2;
    }
    return r;
}

PVirtualNode TBaseVirtualTree::GetNodeAt(int32_t x, int32_t y, TColumnIndex* column) const {
    if (column)
        *column = NoColumn;
    int32_t top = FHeader->VisibleHeight() - FOffsetY;
    if (y < FHeader->VisibleHeight())
        return nullptr;
    for (PVirtualNode n = FirstRow(); n; n = NextInTree(n, true)) {
        const int32_t bottom = top + static_cast<int32_t>(n->NodeHeight);
        if (y >= top && y < bottom) {
            InitNode(n);
            if (column)
                *column = FHeader->Columns()->ColumnAt(x, FOffsetX);
            return n;
        }
        top = bottom;
        if (top >= FHeader->VisibleHeight() + RowsAreaHeight())
            break;
    }
    return nullptr;
}

// Tree levels push the main column's content to the right: one indent per level, and one more for the root's
// buttons when the root is shown.
int32_t TBaseVirtualTree::MainColumnIndent(PVirtualNode node) const {
    const TVTPaintOptions paint = FOptions->PaintOptions();
    int32_t levels = static_cast<int32_t>(GetNodeLevel(node));
    if (paint.Contains(toShowRoot) && (paint.Contains(toShowButtons) || paint.Contains(toShowTreeLines)))
        ++levels;
    return levels * static_cast<int32_t>(FIndent) + FMargin;
}

TRect TBaseVirtualTree::CheckBoxRect(PVirtualNode node, TRect cell) const {
    const int32_t left = cell.Left + MainColumnIndent(node);
    const int32_t top = cell.Top + (cell.Height() - CheckBoxSize) / 2;
    return {left, top, left + CheckBoxSize, top + CheckBoxSize};
}

TRect TBaseVirtualTree::GetCheckBoxRect(PVirtualNode node) const {
    return CheckBoxRect(node, GetDisplayRect(node, FHeader->MainColumn()));
}

void TBaseVirtualTree::PaintCheck(gdi::TCanvas& canvas, PVirtualNode node, TRect box) {
    const bool xp = FCheckImageKind == ckXP;
    canvas.Pen().SetColor(xp ? TColor(0x845E1C) : gdi::clBtnShadow);
    canvas.Brush().SetStyle(gdi::bsSolid);
    canvas.Brush().SetColor(gdi::clWindow);
    canvas.Rectangle(box);
    const TCheckState s = node->CheckState;
    const TColor mark = xp ? TColor(0x21A121) : gdi::clWindowText;
    if (s == csCheckedNormal || s == csCheckedPressed) {
        canvas.Pen().SetColor(mark);
        for (int32_t d = 0; d < 2; ++d) {
            canvas.MoveTo(box.Left + 3, box.Top + 5 + d);
            canvas.LineTo(box.Left + 5, box.Top + 7 + d);
            canvas.LineTo(box.Left + 10, box.Top + 2 + d);
        }
    } else if (s == csMixedNormal || s == csMixedPressed) {
        canvas.Brush().SetColor(mark);
        canvas.FillRect({box.Left + 3, box.Top + 3, box.Right - 3, box.Bottom - 3});
    }
}

void TBaseVirtualTree::PaintCell(gdi::TCanvas& canvas, PVirtualNode node, TColumnIndex column, TRect cell,
                                 uint32_t level) {
    const TVTSelectionOptions sel = FOptions->SelectionOptions();
    const TVTPaintOptions paint = FOptions->PaintOptions();
    const bool isMain = column == FHeader->MainColumn() || column == NoColumn;
    TRect content = cell;
    if (OnBeforeCellPaint)
        OnBeforeCellPaint(this, canvas, node, column, cpmPaint, cell, content);

    const bool treeFocused = Focused();
    const bool cellSelected = Selected(node) && (sel.Contains(toFullRowSelect) || isMain ||
                                                 (sel.Contains(toExtendedFocus) && column == FFocusedColumn));
    const bool hideSelection =
        paint.Contains(toAlwaysHideSelection) || (paint.Contains(toHideSelection) && !treeFocused);
    const bool drawSelection = cellSelected && !hideSelection && !sel.Contains(toDisableDrawSelection);
    TRect text = cell;
    std::optional<TRect> checkBox;
    if (isMain) {
        text.Left += MainColumnIndent(node);
        if (level > 0 || paint.Contains(toShowRoot)) {
            // Expand button left of the content for a node with children.
            if (paint.Contains(toShowButtons) && node->States.Contains(vsHasChildren)) {
                const int32_t bx = text.Left - static_cast<int32_t>(FIndent) + 4;
                const int32_t by = cell.Top + (cell.Height() - 9) / 2;
                canvas.Pen().SetColor(FColors->TreeLineColor);
                canvas.Brush().SetColor(gdi::clWindow);
                canvas.Rectangle(bx, by, bx + 9, by + 9);
                canvas.MoveTo(bx + 2, by + 4);
                canvas.LineTo(bx + 7, by + 4);
                if (!Expanded(node)) {
                    canvas.MoveTo(bx + 4, by + 2);
                    canvas.LineTo(bx + 4, by + 7);
                }
            }
        }
        if (node->CheckType != ctNone && FOptions->MiscOptions().Contains(toCheckSupport)) {
            checkBox = CheckBoxRect(node, cell);
            text.Left += CheckBoxSize + 2;
        }
    }
    if (drawSelection) {
        canvas.Brush().SetStyle(gdi::bsSolid);
        canvas.Brush().SetColor(treeFocused ? FColors->FocusedSelectionColor : FColors->UnfocusedSelectionColor);
        TRect fill =
            isMain && !sel.Contains(toFullRowSelect) ? TRect{text.Left, cell.Top, cell.Right, cell.Bottom} : cell;
        canvas.FillRect(fill);
        canvas.Brush().SetColor(treeFocused ? FColors->FocusedSelectionBorderColor
                                            : FColors->UnfocusedSelectionBorderColor);
        if (node == FFocusedNode)
            canvas.FrameRect(fill);
    }
    // The box goes on top of the selection: a full-row selection covers the cell it sits in.
    if (checkBox)
        PaintCheck(canvas, node, *checkBox);

    const std::string s = DoGetText(node, column);
    canvas.Font().Assign(*Font());
    // An unfocused selection is drawn in a pale colour: its text keeps the font's colour to stay readable.
    if (drawSelection && (treeFocused || paint.Contains(toPopupMode)))
        canvas.Font().SetColor(FColors->SelectionTextColor);
    else if (paint.Contains(toHotTrack) && node == FHotNode)
        canvas.Font().SetColor(FColors->HotColor);
    DoPaintText(canvas, node, column);
    if (!s.empty()) {
        canvas.Brush().SetStyle(gdi::bsClear);
        TRect r{text.Left + FTextMargin, text.Top, text.Right - FTextMargin, text.Bottom};
        uint32_t format = gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX;
        const TVirtualTreeColumns* cols = FHeader->Columns();
        if (cols->IsValidColumn(column)) {
            if (cols->Items(column)->Alignment() == vcl::taCenter)
                format |= gdi::DT_CENTER;
            else if (cols->Items(column)->Alignment() == vcl::taRightJustify)
                format |= gdi::DT_RIGHT;
        }
        canvas.DrawText(s, &r, format);
        canvas.Brush().SetStyle(gdi::bsSolid);
    }
    if (OnAfterCellPaint)
        OnAfterCellPaint(this, canvas, node, column, cell);
}

void TBaseVirtualTree::PaintRow(gdi::TCanvas& canvas, PVirtualNode node, int32_t top) {
    const TVTPaintOptions paint = FOptions->PaintOptions();
    const TVirtualTreeColumns* cols = FHeader->Columns();
    const int32_t bottom = top + static_cast<int32_t>(node->NodeHeight);
    const int32_t rowRight = std::max(cols->TotalWidth() - FOffsetX, 0);
    const int32_t viewWidth = ViewWidth();
    TRect item{-FOffsetX, top, std::max(rowRight, viewWidth), bottom};
    TColor color = Color();
    TItemEraseAction action = eaDefault;
    if (OnBeforeItemErase)
        OnBeforeItemErase(this, canvas, node, item, color, action);
    if (action != eaNone) {
        canvas.Brush().SetStyle(gdi::bsSolid);
        canvas.Brush().SetColor(color);
        canvas.FillRect(item);
    }
    const uint32_t level = GetNodeLevel(node);
    const auto visible = cols->GetVisibleColumns();
    if (visible.empty()) {
        PaintCell(canvas, node, NoColumn, {0, top, viewWidth, bottom}, level);
    } else {
        // Scrolled columns first, then the fixed ones over them.
        for (bool fixedPass : {false, true})
            for (TColumnIndex c : visible) {
                if (cols->Items(c)->Options().Contains(coFixed) != fixedPass)
                    continue;
                TRect cell{0, top, 0, bottom};
                cols->ColumnBounds(c, FOffsetX, cell.Left, cell.Right);
                if (cell.Right <= 0 || cell.Left >= viewWidth)
                    continue;
                const int saved = gdi::SaveDC(canvas.Handle());
                gdi::IntersectClipRect(canvas.Handle(), cell.Left, cell.Top, cell.Right, cell.Bottom);
                if (fixedPass) {
                    canvas.Brush().SetColor(color);
                    canvas.FillRect(cell);
                }
                PaintCell(canvas, node, c, cell, level);
                gdi::RestoreDC(canvas.Handle(), saved);
                if (paint.Contains(toShowVertGridLines)) {
                    canvas.Pen().SetColor(FColors->GridLineColor);
                    canvas.MoveTo(cell.Right - 1, top);
                    canvas.LineTo(cell.Right - 1, bottom);
                }
            }
    }
    if (paint.Contains(toShowHorzGridLines)) {
        canvas.Pen().SetColor(FColors->GridLineColor);
        canvas.MoveTo(visible.empty() ? 0 : -FOffsetX, bottom - 1);
        canvas.LineTo(visible.empty() ? viewWidth : rowRight, bottom - 1);
    }
}

void TBaseVirtualTree::Paint() {
    gdi::TCanvas& canvas = Canvas();
    ClampOffsets();
    const int32_t headerHeight = FHeader->VisibleHeight();
    const int saved = gdi::SaveDC(canvas.Handle());
    const int32_t rowsBottom = headerHeight + RowsAreaHeight();
    gdi::IntersectClipRect(canvas.Handle(), 0, headerHeight, ViewWidth(), rowsBottom);
    int32_t top = headerHeight - FOffsetY;
    for (PVirtualNode n = FirstRow(); n && top < rowsBottom; n = NextInTree(n, true)) {
        const int32_t h = static_cast<int32_t>(n->NodeHeight);
        if (top + h > headerHeight) {
            InitNode(n);
            PaintRow(canvas, n, top);
        }
        top += h;
    }
    gdi::RestoreDC(canvas.Handle(), saved);
    FHeader->Paint(canvas, FOffsetX, ClientWidth());
    PaintScrollBars(canvas);
    if (OnAfterPaint)
        OnAfterPaint(this, canvas);
}

void TBaseVirtualTree::InvalidateNode(PVirtualNode) {
    if (FUpdateCount == 0)
        Invalidate();
}

void TBaseVirtualTree::StructureChanged() {
    if (FUpdateCount > 0)
        return;
    ClampOffsets();
    Invalidate();
}

void TBaseVirtualTree::BeginUpdate() {
    ++FUpdateCount;
}

// The selection changes made meanwhile are reported once.
void TBaseVirtualTree::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    StructureChanged();
    if (std::exchange(FChangedDuringUpdate, false))
        DoChange(nullptr);
}

} // namespace vt
