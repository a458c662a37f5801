#include "host/excel/FileCells.h"

#include "platform/rtl/Exceptions.h"

namespace host::excel {

namespace {

// A cell read or written through its cells object.
class TFileCell : public rtl::TInterfacedObject, public IFileCell {
public:
    TFileCell(rtl::IPtr<IFileCells> cells, int32_t col, int32_t row) : FCells(std::move(cells)), FCol(col), FRow(row) {}

    std::string GetText() override { return FCells->GetCellText(FCol, FRow); }
    void SetText(const std::string& text) override { FCells->SetCellText(FCol, FRow, text); }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<IFileCell>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    rtl::IPtr<IFileCells> FCells;
    int32_t FCol, FRow;
};

} // namespace

bool TFileCells::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IFileCells>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

int32_t TFileCells::ColCount() {
    return Sheet().ColCount();
}
int32_t TFileCells::RowCount() {
    return Sheet().RowCount();
}

rtl::IPtr<IFileCell> TFileCells::GetCell(int32_t col, int32_t row) {
    return rtl::MakeIntf<TFileCell>(rtl::IPtr<IFileCells>(this), col, row);
}

std::string TFileCells::GetCellText(int32_t col, int32_t row) {
    const TCellData* cell = Sheet().Find(col, row);
    return cell ? FBook->CellText(*cell) : std::string();
}

rtl::IPtr<IFileCell> TFileCells::GetEditCell(int32_t col, int32_t row) {
    return GetCell(col, row);
}

TCellData& TFileCells::Writable(int32_t col, int32_t row) {
    FBook->Edited = true;
    TSheetData& sheet = Sheet();
    TCellData& cell = sheet.At(col, row);
    if (cell.Style == 0 && sheet.TemplateFirstRow >= 0 && row > sheet.TemplateLastRow) {
        const int32_t span = sheet.TemplateLastRow - sheet.TemplateFirstRow + 1;
        const int32_t templateRow = sheet.TemplateFirstRow + (row - sheet.TemplateFirstRow) % span;
        if (const TCellData* model = sheet.Find(col, templateRow))
            cell.Style = model->Style;
    }
    return cell;
}

void TFileCells::SetCellText(int32_t col, int32_t row, const std::string& text) {
    TCellData& cell = Writable(col, row);
    if (text.empty()) {
        cell.Kind = TCellKind::Empty;
        return;
    }
    cell.Kind = TCellKind::Text;
    cell.Text = FBook->AddText(text);
}

void TFileCells::SetCellFloat(int32_t col, int32_t row, double value) {
    TCellData& cell = Writable(col, row);
    cell.Kind = TCellKind::Number;
    cell.Number = value;
}

void TFileCells::SetCellColor(int32_t col, int32_t row, int32_t color) {
    TCellData& cell = Writable(col, row);
    TCellStyle style = FBook->Style(cell.Style);
    style.FillColor = color < 0 ? NoFill : (color & 0xFFFFFF);
    cell.Style = FBook->AddStyle(style);
}

bool TFileCells::IsEmptyRow(int32_t row) {
    const TSheetData& sheet = Sheet();
    if (row < 0 || size_t(row) >= sheet.Rows.size())
        return true;
    for (const TCellData& cell : sheet.Rows[size_t(row)])
        if (!FBook->IsBlank(cell))
            return false;
    return true;
}

bool TExcelSheet::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IExcelSheet>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

rtl::IPtr<IFileCells> TExcelSheet::GetCells() {
    return rtl::MakeIntf<TFileCells>(FBook, FSheet);
}

void TExcelSheet::ExtendRows(int32_t row, int32_t count) {
    FBook->Edited = true;
    TSheetData& sheet = Sheet();
    const int32_t model = row - 1;
    if (model < 0 || count <= 0)
        return;
    if (int64_t(std::max<size_t>(sheet.Rows.size(), size_t(model) + 1)) + count > MaxRows)
        throw rtl::ERangeError("工作表的行数超出范围。");
    if (size_t(model) >= sheet.Rows.size())
        sheet.Rows.resize(size_t(model) + 1);
    TRowData formats = sheet.Rows[size_t(model)];
    for (TCellData& cell : formats)
        cell = TCellData{0, 0, TCellKind::Empty, cell.Style};
    sheet.Rows.insert(sheet.Rows.begin() + model + 1, size_t(count), formats);
    sheet.Changed();
    for (TMergeRange& m : sheet.Merges)
        if (m.FirstRow > model) {
            m.FirstRow += count;
            m.LastRow += count;
        }
}

void TExcelSheet::SetRowRange(int32_t firstRow, int32_t lastRow) {
    FBook->Edited = true;
    TSheetData& sheet = Sheet();
    if (firstRow < 0 || lastRow < firstRow) {
        sheet.TemplateFirstRow = sheet.TemplateLastRow = -1;
        return;
    }
    sheet.TemplateFirstRow = firstRow;
    sheet.TemplateLastRow = lastRow;
}

int32_t TExcelSheet::RowCount() {
    return Sheet().RowCount();
}
int32_t TExcelSheet::ColCount() {
    return Sheet().ColCount();
}

} // namespace host::excel
