#pragma once
// The grid columns of a tool screen as the host defines them: caption, width, and whether the column is fixed and
// shown.

#include "platform/hostapi/ColumnInfo.h"
#include "platform/vtree/VTHeader.h"

namespace zov {

// Replaces Target's columns by one a definition of Columns, in their order; none when Columns is missing.
void ShowColumnInfos(vt::TVirtualTreeColumns& Target, host::IColumnInfos* Columns);

} // namespace zov
