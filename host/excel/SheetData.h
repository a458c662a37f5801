#pragma once
// The spreadsheet service's in-memory workbook: compact cells (16 bytes each) in rows, texts in one arena per
// workbook, and a small table of the distinct cell formats that matter here (how a number shows, fill colour).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host::excel {

// How a number cell shows: plain, or as a date, a date and time, a time of day.
enum class TNumberShow : uint8_t { Plain, Date, DateTime, Time };

constexpr int32_t NoFill = -1;

struct TCellStyle {
    TNumberShow Show = TNumberShow::Plain;
    int32_t FillColor = NoFill; // a TColor (0x00BBGGRR)
    friend bool operator==(const TCellStyle&, const TCellStyle&) = default;
};

enum class TCellKind : uint8_t { Empty, Number, Text, Bool };

struct TCellData {
    double Number = 0; // Number and Bool cells
    uint32_t Text = 0; // Text cells: index into the workbook's texts
    TCellKind Kind = TCellKind::Empty;
    uint16_t Style = 0; // index into the workbook's styles; 0 is the default format
};

using TRowData = std::vector<TCellData>;

struct TMergeRange {
    int32_t FirstRow, FirstCol, LastRow, LastCol;
};

struct TSheetData {
    std::string Name;
    std::vector<TRowData> Rows;
    std::vector<TMergeRange> Merges;
    std::vector<std::pair<int32_t, double>> ColumnWidths; // column, width in characters
    int32_t TemplateFirstRow = -1, TemplateLastRow = -1;

    const TCellData* Find(int32_t col, int32_t row) const;
    // The cell to change, made when it does not exist yet; the position must be inside the spreadsheet's limits.
    TCellData& At(int32_t col, int32_t row);
    // Callers ask for the counts on every row of a loop, so they are kept until the next change.
    int32_t RowCount() const;
    int32_t ColCount() const;
    // To be called after changing Rows other than through At.
    void Changed() { FRowCount = FColCount = -1; }

private:
    mutable int32_t FRowCount = -1, FColCount = -1;
};

// The largest positions a workbook can hold.
constexpr int32_t MaxRows = 1048576;
constexpr int32_t MaxCols = 16384;

class TWorkbookData {
public:
    TWorkbookData();

    std::vector<TSheetData> Sheets;
    int32_t ActiveSheet = 0;
    // Set by every write through the service's cells and sheets: an edited workbook no longer shows its file.
    bool Edited = false;

    uint32_t AddText(std::string_view text);
    std::string_view Text(uint32_t index) const;
    uint16_t AddStyle(const TCellStyle& style);
    const TCellStyle& Style(uint16_t index) const { return FStyles[index]; }
    size_t StyleCount() const { return FStyles.size(); }

    // The text the spreadsheet shows for the cell.
    std::string CellText(const TCellData& cell) const;
    bool IsBlank(const TCellData& cell) const;

    TSheetData& AddSheet(std::string name);

private:
    std::string FChars;
    std::vector<std::pair<uint32_t, uint32_t>> FSpans; // offset, length
    std::vector<TCellStyle> FStyles;
};

using TWorkbookPtr = std::shared_ptr<TWorkbookData>;

} // namespace host::excel
