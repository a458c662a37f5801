/*
 * Finds a virtual tree's rows and columns by number or text and sends clicks and keys to the place
 * where the tree shows them. The actions first resolve names with FindRow and FindColumn, then
 * scroll the row into view where one is involved, and then ask for its rectangle, because
 * scrolling moves it. GridEdit takes the longest path: it focuses the cell, opens the editor,
 * fills it and closes it, checking the tree's state on the way. GridCellText reads without sending
 * input.
 */
#include "host/driver/GridDriver.h"
#include "host/driver/ToolDriver.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Messages.h"
#include "platform/win/Messages.h"

#include <algorithm>

namespace host {

namespace {

std::string TreeName(const vt::TBaseVirtualTree& tree) {
    return tree.Name().empty() ? tree.ClassName() : tree.Name();
}

// Empty text is no number, so callers can convert what passes. Signs and letters fail as well:
// "-1" and "1a" are looked up as text.
bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A tree that is no string tree has no text to ask for: its cells read as empty, and its rows can
// still be reached by "#N".
std::string CellText(vt::TBaseVirtualTree& tree, vt::PVirtualNode node, vt::TColumnIndex column) {
    auto* strings = dynamic_cast<vt::TVirtualStringTree*>(&tree);
    return strings ? strings->Text(node, column) : std::string();
}

// The column a click on the row goes to: the main column, or the whole row of a tree without columns.
vt::TColumnIndex RowColumn(const vt::TBaseVirtualTree& tree) {
    const vt::TColumnIndex main = tree.Header()->MainColumn();
    return tree.Header()->Columns()->IsValidColumn(main) ? main : vt::NoColumn;
}

// A point inside the cell's text, the cell scrolled into view first as a user would.
gdi::TPoint CellPoint(vt::TBaseVirtualTree& tree, vt::PVirtualNode node, vt::TColumnIndex column) {
    tree.ScrollIntoView(node, false);
    gdi::TRect r = tree.GetDisplayRect(node, column, true);
    // Cuts the text at the edge of the view so that its middle can be clicked: text from 20 to 500
    // in a view 300 wide gives x = 160, not 260.
    r.Right = std::min(r.Right, tree.ViewWidth());
    // Nothing is left to click when the text is empty or begins beyond the right edge of the view.
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        throw EDriverError("the cell is out of view in " + TreeName(tree));
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

} // namespace

vt::PVirtualNode FindRow(vt::TBaseVirtualTree& tree, const std::string& row) {
    const vt::TVirtualTreeColumns* columns = tree.Header()->Columns();
    // "#2" is the third row showing. A bare "#" or "#a" is taken as the text of a cell.
    if (row.size() > 1 && row[0] == '#' && IsNumber(row.substr(1))) {
        const unsigned long index = std::stoul(row.substr(1));
        unsigned long i = 0;
        // When the rows run out, i holds how many are showing, which the message reports.
        for (vt::PVirtualNode n = tree.GetFirstVisible(); n; n = tree.GetNextVisible(n), ++i)
            if (i == index)
                return n;
        throw EDriverError(TreeName(tree) + " shows " + std::to_string(i) + " rows: there is no row " + row);
    }
    for (vt::PVirtualNode n = tree.GetFirstVisible(); n; n = tree.GetNextVisible(n)) {
        // A tree without columns keeps its text under NoColumn; the loop below would have no cell
        // to look at.
        if (columns->Count() == 0 && CellText(tree, n, vt::NoColumn) == row)
            return n;
        // The text must match exactly. Rows are searched from the top and the cells of a row by
        // column index, so a match in a higher row wins.
        for (vt::TColumnIndex c = 0; c < columns->Count(); ++c)
            if (CellText(tree, n, c) == row)
                return n;
    }
    throw EDriverError("no row of " + TreeName(tree) + " shows \"" + row + "\"");
}

vt::TColumnIndex FindColumn(vt::TBaseVirtualTree& tree, const std::string& column) {
    const vt::TVirtualTreeColumns* columns = tree.Header()->Columns();
    // Digits are taken as an index before the captions are looked at: a column headed "2024" has
    // to be given by its index.
    if (IsNumber(column)) {
        const int index = std::stoi(column);
        if (!columns->IsValidColumn(index))
            throw EDriverError(TreeName(tree) + " has " + std::to_string(columns->Count()) + " columns: there is no " +
                               "column " + column);
        return index;
    }
    for (vt::TColumnIndex c = 0; c < columns->Count(); ++c)
        if (columns->Items(c)->Text() == column)
            return c;
    throw EDriverError("no column of " + TreeName(tree) + " is headed \"" + column + "\"");
}

void GridSelect(vt::TBaseVirtualTree& tree, const std::string& row) {
    vt::PVirtualNode node = FindRow(tree, row);
    ClickControl(tree, CellPoint(tree, node, RowColumn(tree)));
}

void GridCheck(vt::TBaseVirtualTree& tree, const std::string& row) {
    vt::PVirtualNode node = FindRow(tree, row);
    // Refused before scrolling, so a row without a check box leaves the view where it was.
    if (tree.CheckType(node) == vt::ctNone)
        throw EDriverError("row " + row + " of " + TreeName(tree) + " has no check box");
    tree.ScrollIntoView(node, false);
    const gdi::TRect box = tree.GetCheckBoxRect(node);
    // The new check state is not read back: what the click makes of the box is up to the tree.
    ClickControl(tree, gdi::TPoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
}

void GridHeader(vt::TBaseVirtualTree& tree, const std::string& column) {
    const vt::TColumnIndex c = FindColumn(tree, column);
    const int32_t height = tree.Header()->VisibleHeight();
    if (height <= 0)
        throw EDriverError("the header of " + TreeName(tree) + " is hidden");
    int32_t left = 0, right = 0;
    // OffsetX brings the horizontal scroll into the bounds, so left and right are where the column
    // lies now, possibly partly out of view.
    tree.Header()->Columns()->ColumnBounds(c, tree.OffsetX(), left, right);
    // Not on the column's right edge, which drags its width.
    const int32_t x = std::clamp((left + right) / 2, 0, tree.ClientWidth() - 1);
    ClickControl(tree, gdi::TPoint{x, height / 2});
}

void GridDoubleClick(vt::TBaseVirtualTree& tree, const std::string& row, const std::string& column) {
    vt::PVirtualNode node = FindRow(tree, row);
    const vt::TColumnIndex c = column.empty() ? RowColumn(tree) : FindColumn(tree, column);
    DoubleClickControl(tree, CellPoint(tree, node, c));
}

void GridEdit(vt::TBaseVirtualTree& tree, const std::string& row, const std::string& column, const std::string& text) {
    vt::PVirtualNode node = FindRow(tree, row);
    const vt::TColumnIndex c = FindColumn(tree, column);
    const std::string where = "row " + row + ", column " + column + " of " + TreeName(tree);
    // An editor that Enter moved on to another cell is left as a user leaves it: by a click on the wanted cell.
    const bool onCell = tree.FocusedNode() == node && tree.FocusedColumn() == c;
    // An editor already open on the wanted cell is used as it is; a click there is not needed to
    // reach it.
    if (!tree.IsEditing() || !onCell) {
        ClickControl(tree, CellPoint(tree, node, c));
        // In a tree that focuses whole rows the focused column may stay another one, and the edit
        // would then open in the wrong cell.
        if (tree.FocusedNode() != node || tree.FocusedColumn() != c)
            throw EDriverError("a click does not focus " + where + " (the tree focuses whole rows)");
        // The click alone may have opened the editor, in which case F2 is left out.
        if (!tree.IsEditing())
            PressKey(tree, ParseKey("F2"));
    }
    // The second way in, tried when F2 had no effect and the tree's options allow it.
    if (!tree.IsEditing() && tree.TreeOptions()->MiscOptions().Contains(vt::toEditOnDblClick))
        DoubleClickControl(tree, CellPoint(tree, node, c));
    if (!tree.IsEditing())
        throw EDriverError("the tree does not let " + where + " be edited");
    vcl::TCustomForm* form = vcl::GetParentForm(&tree);
    vcl::TWinControl* editor = form ? form->ActiveControl() : nullptr;
    // The editor is known by having taken the focus from the tree. If the tree still had it, the
    // text would be typed into the tree as key input.
    if (!editor || editor == &tree)
        throw EDriverError("the editor of " + where + " did not take the focus");
    // Selects the whole content, so the first character typed replaces it.
    win::SendMessage(editor->Handle(), vcl::EM_SETSEL, 0, -1);
    TypeInto(*editor, text);
    PressKey(*editor, ParseKey("Enter"));
    // An editor that is open on another cell after Enter is fine, as the tree may move on; the
    // same cell still in edit means that the text was not accepted.
    if (tree.IsEditing() && tree.FocusedNode() == node && tree.FocusedColumn() == c)
        throw EDriverError("the edit of " + where + " stays open after Enter");
}

std::string GridCellText(vt::TBaseVirtualTree& tree, const std::string& row, const std::string& column) {
    return CellText(tree, FindRow(tree, row), FindColumn(tree, column));
}

} // namespace host
