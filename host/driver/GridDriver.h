#pragma once
// Driving a virtual tree as a user does: its rows, check boxes, header and in-place editors through the mouse and
// the keyboard (ToolDriver.h). A row is "#N" (N counts the rows showing from 0) or the text of one of its cells (the
// first row showing it); a column is its index or its header caption. Refusals raise EDriverError.

#include "platform/vtree/VirtualTrees.h"

#include <string>

namespace host {

vt::PVirtualNode FindRow(vt::TBaseVirtualTree& tree, const std::string& row);
vt::TColumnIndex FindColumn(vt::TBaseVirtualTree& tree, const std::string& column);

// A click on the row (in its main column), scrolled into view first.
void GridSelect(vt::TBaseVirtualTree& tree, const std::string& row);
void GridCheck(vt::TBaseVirtualTree& tree, const std::string& row);
void GridHeader(vt::TBaseVirtualTree& tree, const std::string& column);
// column empty: the main column.
void GridDoubleClick(vt::TBaseVirtualTree& tree, const std::string& row, const std::string& column);
// Clicks the cell, starts the in-place edit with F2 (or a double click where the tree edits on one), selects the
// editor's text, types text into it and ends the edit with Enter.
void GridEdit(vt::TBaseVirtualTree& tree, const std::string& row, const std::string& column, const std::string& text);
// The cell's text as the tree shows it.
std::string GridCellText(vt::TBaseVirtualTree& tree, const std::string& row, const std::string& column);

} // namespace host
