#include "ui/f_GridColumns.h"

namespace zov {

void ShowColumnInfos(vt::TVirtualTreeColumns& target, host::IColumnInfos* columns) {
    target.Clear();
    for (int32_t i = 0; columns && i < columns->GetCount(); ++i) {
        rtl::IPtr<host::IColumnInfo> info = columns->GetItem(i);
        vt::TVirtualTreeColumn* column = target.Add();
        column->SetText(info->GetCaption());
        column->SetWidth(info->GetWidth());
        vt::TVTColumnOptions options = column->Options();
        info->IsFixed() ? options.Include(vt::coFixed) : options.Exclude(vt::coFixed);
        info->IsVisible() ? options.Include(vt::coVisible) : options.Exclude(vt::coVisible);
        column->SetOptions(options);
    }
}

} // namespace zov
