// Reading .xlsx workbooks through orcus's import interfaces straight into the service's compact cells; orcus's
// own document model is not used, so no cell is held twice.

#include "host/excel/CellFormat.h"
#include "host/excel/IsolatedRead.h"
#include "host/excel/OfficeConverter.h"
#include "host/excel/WorkbookReaders.h"
#include "host/excel/XlsxPackage.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"

#include <orcus/exception.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/import_interface_view.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace host::excel {

namespace {

namespace iface = orcus::spreadsheet::iface;
using orcus::spreadsheet::col_t;
using orcus::spreadsheet::color_elem_t;
using orcus::spreadsheet::row_t;

// Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 =
// 33023.
int32_t ColorOf(color_elem_t red, color_elem_t green, color_elem_t blue) {
    return int32_t(red) | (int32_t(green) << 8) | (int32_t(blue) << 16);
}

// Gives 0 to 15 for a hex digit of either case and -1 for any other character, which EscapeAt
// takes as "not an escape".
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting bit 0x20 turns 'A'..'F' into 'a'..'f', so one range check serves both cases; the
    // digits have already returned above.
    c = char(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The UTF-16 unit of an escape "_xHHHH_" at text[pos]; -1 when there is none.
int32_t EscapeAt(std::string_view text, size_t pos) {
    // An escape is exactly seven characters long. The length is checked first, so the indexes up
    // to pos + 6 stay inside the text, and a pos at the very end of the text is allowed.
    if (pos + 7 > text.size() || text[pos] != '_' || text[pos + 1] != 'x' || text[pos + 6] != '_')
        return -1;
    int32_t unit = 0;
    for (size_t i = pos + 2; i < pos + 6; ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0)
            return -1;
        unit = unit * 16 + d;
    }
    // Four hex digits keep the unit within 0 to 0xFFFF, so it cannot be mistaken for the -1 of "no
    // escape": "_x000D_" gives 13.
    return unit;
}

// Texts of the file format carry characters that XML cannot hold as "_xHHHH_" (a UTF-16 unit in hex: "_x000D_"
// is a carriage return, "_x005F_" the underscore that keeps a literal "_x...": "_x005F_x000D_").
std::string DecodeEscapes(std::string_view text) {
    // Without "_x" there can be no escape, so such a text is copied as it is and skips the loop.
    if (text.find("_x") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // An escape is consumed whole and its result is not scanned again. In "_x005F_x000D_" the
        // first seven characters give "_", the scan goes on at "x000D_", which does not start with
        // an underscore, and the result is the literal "_x000D_".
        int32_t unit = EscapeAt(text, i);
        if (unit < 0) {
            // Everything outside an escape is copied byte by byte, which leaves multi-byte UTF-8
            // sequences intact.
            out += text[i++];
            continue;
        }
        i += 7;
        // A character beyond 0xFFFF is written as two escapes, a high and a low surrogate, which
        // have to be joined before encoding: "_xD83D__xDE00_" gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00) {
            const int32_t low = EscapeAt(text, i);
            // When no low half follows, i stays where it is, so whatever comes next is decoded in
            // its own right by the next round.
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 7;
            }
        }
        if (!rtl::AppendUtf8(out, uint32_t(unit)))
            out += "\xEF\xBF\xBD"; // half a surrogate pair is broken text, as a broken byte is
    }
    return out;
}

// Translates the file's shared string positions into text ids of the book. FIds has one entry per
// item in the order of arrival, and cells name their text by that position, so no item may be
// skipped or merged here, not even an empty or repeated one.
class TSharedStrings : public iface::import_shared_strings {
public:
    explicit TSharedStrings(TWorkbookData& book) : FBook(book) {}
    // The package check refuses a cell naming no item; this holds where that check cannot see the cell.
    uint32_t TextId(size_t index) const {
        if (index >= FIds.size())
            throw rtl::Exception("工作簿已损坏：单元格引用了不存在的文字。");
        return FIds[index];
    }

    size_t append(std::string_view s) override {
        // Escapes are decoded here, for plain and rich texts alike, before the text enters the
        // book.
        FIds.push_back(FBook.AddText(DecodeEscapes(s)));
        return FIds.size() - 1;
    }
    // Takes a new position even for a text seen before; returning an earlier index would shift the
    // positions of the items after it.
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    // A rich text arrives in runs of differing format. The runs are joined into one plain text,
    // and their formats are dropped by the empty setters above.
    void append_segment(std::string_view s) override { FSegments.append(s); }
    size_t commit_segments() override {
        const size_t index = append(FSegments);
        // Without this the next rich text would start with the runs of this one.
        FSegments.clear();
        return index;
    }

private:
    TWorkbookData& FBook;
    std::vector<uint32_t> FIds;
    std::string FSegments;
};

// Keeps of the styles only what the service shows or writes back: whether a number is a date, and the fill.
class TStyles : public iface::import_styles {
public:
    explicit TStyles(TWorkbookData& book) : FBook(book) {}
    // An xf index that the styles part does not define falls back to style 0, so a bad index in a
    // cell cannot read past the table.
    uint16_t StyleOfXf(size_t xf) const { return xf < FXfStyles.size() ? FXfStyles[xf] : 0; }

    void set_font_count(size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(orcus::spreadsheet::underline_t) override {}
    void set_font_underline_width(orcus::spreadsheet::underline_width_t) override {}
    void set_font_underline_mode(orcus::spreadsheet::underline_mode_t) override {}
    void set_font_underline_type(orcus::spreadsheet::underline_type_t) override {}
    void set_font_underline_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_font_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_strikethrough_style(orcus::spreadsheet::strikethrough_style_t) override {}
    void set_strikethrough_type(orcus::spreadsheet::strikethrough_type_t) override {}
    void set_strikethrough_width(orcus::spreadsheet::strikethrough_width_t) override {}
    void set_strikethrough_text(orcus::spreadsheet::strikethrough_text_t) override {}
    // The font is dropped, but its position is still counted, because a commit has to return the
    // index of the entry it closes. The other commits that return a counter work the same way.
    size_t commit_font() override { return FFonts++; }

    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(orcus::spreadsheet::fill_pattern_t fp) override {
        // Patterns other than solid count as no fill; commit_fill then ignores their colour.
        FFillSolid = fp == orcus::spreadsheet::fill_pattern_t::solid;
    }
    void set_fill_fg_color(color_elem_t, color_elem_t red, color_elem_t green, color_elem_t blue) override {
        FFillColor = ColorOf(red, green, blue);
    }
    void set_fill_bg_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    size_t commit_fill() override {
        // Each fill gets an entry, even one without a colour, because an xf names its fill by
        // position. Fills "none", "gray125" and solid red become NoFill, NoFill and 255, and an xf
        // with fill 2 finds the red.
        FFills.push_back(FFillSolid ? FFillColor : NoFill);
        // The state is reset for the next fill, which may leave out its pattern or colour and
        // would otherwise inherit them from this one.
        FFillSolid = false;
        FFillColor = NoFill;
        return FFills.size() - 1;
    }

    void set_border_count(size_t) override {}
    void set_border_style(orcus::spreadsheet::border_direction_t, orcus::spreadsheet::border_style_t) override {}
    void set_border_color(orcus::spreadsheet::border_direction_t, color_elem_t, color_elem_t, color_elem_t,
                          color_elem_t) override {}
    void set_border_width(orcus::spreadsheet::border_direction_t, double, orcus::length_unit_t) override {}
    size_t commit_border() override { return FBorders++; }

    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return FProtections++; }

    void set_number_format_count(size_t) override {}
    // Identifier and code arrive in separate calls and are paired in commit_number_format.
    void set_number_format_identifier(size_t id) override { FNumId = id; }
    void set_number_format_code(std::string_view s) override { FNumShow = ShowOfFormatCode(s); }
    size_t commit_number_format() override {
        FNumFormats.emplace_back(FNumId, FNumShow);
        // A following format that comes without a code then counts as a plain number instead of
        // taking over this one's kind.
        FNumShow = TNumberShow::Plain;
        return FNumFormats.size() - 1;
    }

    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t) override {}
    void set_xf_fill(size_t index) override { FXfFill = index; }
    void set_xf_border(size_t) override {}
    void set_xf_protection(size_t) override {}
    void set_xf_number_format(size_t index) override { FXfNumFormat = index; }
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(orcus::spreadsheet::hor_alignment_t) override {}
    void set_xf_vertical_alignment(orcus::spreadsheet::ver_alignment_t) override {}

    size_t commit_cell_xf() override {
        // Fill and number format are looked up at once and not later, so both lists must be
        // complete before the first cell xf is committed. The styles part keeps that order. A fill
        // index beyond the list gives no fill.
        const TCellStyle style{ShowOfNumberFormat(FXfNumFormat), FXfFill < FFills.size() ? FFills[FXfFill] : NoFill};
        // The position in FXfStyles is the xf index that cells carry, and the value is the book's
        // own style id; StyleOfXf goes from one to the other.
        FXfStyles.push_back(FBook.AddStyle(style));
        ResetXf();
        return FXfStyles.size() - 1;
    }
    size_t commit_cell_style_xf() override {
        // Cell style xfs use the same setters as cell xfs. Their values are thrown away here so
        // that they do not leak into the next cell xf.
        ResetXf();
        return FStyleXfs++;
    }
    size_t commit_dxf() override {
        // As with cell style xfs, nothing set for a differential format may remain for the xf
        // after it.
        ResetXf();
        return FDxfs++;
    }

    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return FCellStyles++; }

private:
    // Custom formats are found by the identifier the file gives them; other identifiers are built-in formats.
    TNumberShow ShowOfNumberFormat(size_t id) const {
        // The search compares the file's identifiers, not the indexes returned by
        // commit_number_format. If an identifier is defined twice, the first definition wins.
        for (const auto& [formatId, show] : FNumFormats)
            if (formatId == id)
                return show;
        return ShowOfBuiltInFormat(id);
    }
    void ResetXf() {
        // Zero is what an xf means when it leaves the attribute out: the first fill and number
        // format 0, the general one.
        FXfFill = 0;
        FXfNumFormat = 0;
    }

    TWorkbookData& FBook;
    size_t FFonts = 0, FBorders = 0, FProtections = 0, FStyleXfs = 0, FDxfs = 0, FCellStyles = 0;
    bool FFillSolid = false;
    int32_t FFillColor = NoFill;
    std::vector<int32_t> FFills;
    size_t FNumId = 0;
    TNumberShow FNumShow = TNumberShow::Plain;
    std::vector<std::pair<size_t, TNumberShow>> FNumFormats;
    size_t FXfFill = 0, FXfNumFormat = 0;
    std::vector<uint16_t> FXfStyles;
};

// Cells of one sheet. The sheet is found by index each time, because appending sheets moves them.
class TSheet : public iface::import_sheet,
               iface::import_sheet_properties,
               iface::import_sheet_view,
               iface::import_formula,
               iface::import_array_formula {
public:
    // The strings and styles belong to the factory and are held by reference. The styles may still
    // be empty while the cells are read, so nothing but FinishStyles may look into them.
    TSheet(TWorkbookData& book, size_t index, const TSharedStrings& strings, const TStyles& styles)
        : FBook(book), FIndex(index), FStrings(strings), FStyles(styles) {}

    // One object plays all the roles orcus asks for, so formula results and view settings reach
    // the same sheet without further links.
    iface::import_sheet_view* get_sheet_view() override { return this; }
    iface::import_sheet_properties* get_sheet_properties() override { return this; }
    iface::import_formula* get_formula() override { return this; }
    iface::import_array_formula* get_array_formula() override { return this; }

    // The value is kept as text even if it looks like a number; no type is guessed.
    void set_auto(row_t row, col_t col, std::string_view s) override { SetText(row, col, FBook.AddText(s)); }
    void set_string(row_t row, col_t col, orcus::spreadsheet::string_id_t sindex) override {
        SetText(row, col, FStrings.TextId(sindex));
    }
    void set_value(row_t row, col_t col, double value) override { SetNumber(row, col, value, TCellKind::Number); }
    void set_bool(row_t row, col_t col, bool value) override { SetNumber(row, col, value, TCellKind::Bool); }
    void set_date_time(row_t row, col_t col, int year, int month, int day, int hour, int minute,
                       double second) override {
        // The date is stored as a serial number, and only the style can tell that it is a date.
        SetNumber(row, col, SerialOf(year, month, day, hour, minute, second), TCellKind::Number);
        // The kind of date is noted for FinishStyles instead of being set now, because Style still
        // holds an xf index at this point. A time other than midnight makes it a DateTime: 08:30
        // does, 00:00:00 gives a plain Date.
        FDateCells.push_back({col, row, hour || minute || second ? TNumberShow::DateTime : TNumberShow::Date});
    }
    // The styles part comes after the sheets: cells keep their xf index until FinishStyles.
    void set_format(row_t row, col_t col, size_t xf_index) override {
        // Style has 16 bits. A larger index is held at 65535 instead of wrapping round: 65536
        // would become 0 and pick the first xf.
        Sheet().At(col, row).Style = uint16_t(std::min<size_t>(xf_index, UINT16_MAX));
    }
    // Row and column formats would make every cell of a whole column exist; they are not kept.
    void set_format(row_t, col_t, row_t, col_t, size_t) override {}
    void fill_down_cells(row_t src_row, col_t src_col, row_t range_size) override {
        const TCellData* source = Sheet().Find(src_col, src_row);
        if (!source)
            return;
        // The source is copied by value because At may add cells below, after which the pointer
        // might no longer be valid. The copied Style is still an xf index, which FinishStyles
        // translates in each copy.
        const TCellData copy = *source;
        for (row_t r = 1; r <= range_size; ++r)
            Sheet().At(src_col, src_row + r) = copy;
    }
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {MaxRows, MaxCols}; }

    // sheet properties
    void set_column_width(col_t col, double width, orcus::length_unit_t unit) override {
        // A column description without its first column gives column -1 here (and one past the last is possible
        // too); the columns the sheet can hold keep their widths.
        if (unit != orcus::length_unit_t::xlsx_column_digit || col < 0 || col >= MaxCols)
            return;
        // The file counts the cell margins (5 pixels over digits 7 pixels wide) in; the writer adds them again.
        const double pixels = std::round(width * 7);
        // Example: width 9.14 is 64 pixels, less 5 of margin 59, and 59 / 7 gives 8.43 digits.
        // Narrow columns have no room for the full margin and are scaled by 12 pixels per digit;
        // both formulas give 1 at 12 pixels, so there is no jump between them.
        Sheet().ColumnWidths.emplace_back(col, pixels >= 12 ? (pixels - 5) / 7 : pixels / 12);
    }
    void set_column_hidden(col_t, bool) override {}
    void set_row_height(row_t, double, orcus::length_unit_t) override {}
    void set_row_hidden(row_t, bool) override {}
    void set_merge_cell_range(const orcus::spreadsheet::range_t& r) override {
        // Rows and columns count from 0 and the last ones are included: "A1:D1" becomes 0, 0, 0,
        // 3.
        Sheet().Merges.push_back({r.first.row, r.first.column, r.last.row, r.last.column});
    }

    // sheet view
    void set_sheet_active() override { FBook.ActiveSheet = int32_t(FIndex); }
    void set_split_pane(double, double, const orcus::spreadsheet::address_t&,
                        orcus::spreadsheet::sheet_pane_t) override {}
    void set_frozen_pane(col_t, row_t, const orcus::spreadsheet::address_t&,
                         orcus::spreadsheet::sheet_pane_t) override {}
    void set_selected_range(orcus::spreadsheet::sheet_pane_t, orcus::spreadsheet::range_t) override {}

    // formula cells: only the cached result is kept
    void set_position(row_t row, col_t col) override {
        // The results of a formula cell arrive in later calls without an address, so the position
        // is remembered for them.
        FRow = row;
        FCol = col;
    }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    // These three short forms carry no position and pass the remembered one to the overloads
    // further down, which array formulas call directly.
    void set_result_string(std::string_view value) override { set_result_string(FRow, FCol, value); }
    void set_result_value(double value) override { set_result_value(FRow, FCol, value); }
    void set_result_bool(bool value) override { set_result_bool(FRow, FCol, value); }
    // The cell is left untouched, so a formula without a result does not turn into an empty text
    // or a zero.
    void set_result_empty() override {}
    void commit() override {}

    // array formulas
    void set_range(const orcus::spreadsheet::range_t&) override {}
    void set_result_string(row_t row, col_t col, std::string_view value) override {
        SetText(row, col, FBook.AddText(value));
    }
    void set_result_value(row_t row, col_t col, double value) override { set_value(row, col, value); }
    void set_result_bool(row_t row, col_t col, bool value) override { set_bool(row, col, value); }
    void set_result_empty(row_t, col_t) override {}

    // Changes the meaning of Style from xf index to the book's style id. It must run once, after
    // the styles part has been read: a second run would take style ids for xf indexes.
    void FinishStyles() {
        for (TRowData& row : Sheet().Rows)
            for (TCellData& cell : row)
                cell.Style = FStyles.StyleOfXf(cell.Style);
        // This has to follow the loop above, since it reads the translated style. It replaces just
        // the way the number is shown: a date cell with a yellow fill keeps the fill.
        for (const TDateCell& d : FDateCells) {
            TCellData& cell = Sheet().At(d.Col, d.Row);
            TCellStyle style = FBook.Style(cell.Style);
            style.Show = d.Show;
            cell.Style = FBook.AddStyle(style);
        }
    }

private:
    struct TDateCell {
        col_t Col;
        row_t Row;
        TNumberShow Show;
    };

    TSheetData& Sheet() { return FBook.Sheets[FIndex]; }
    void SetText(row_t row, col_t col, uint32_t text) {
        TCellData& cell = Sheet().At(col, row);
        cell.Kind = TCellKind::Text;
        cell.Text = text;
    }
    // Booleans are stored as 0 or 1 and differ from numbers by Kind alone, which also keeps them
    // out of the 1904 shift in finalize.
    void SetNumber(row_t row, col_t col, double value, TCellKind kind) {
        TCellData& cell = Sheet().At(col, row);
        cell.Kind = kind;
        cell.Number = value;
    }

    TWorkbookData& FBook;
    size_t FIndex;
    const TSharedStrings& FStrings;
    const TStyles& FStyles;
    row_t FRow = 0;
    col_t FCol = 0;
    std::vector<TDateCell> FDateCells;
};

class TGlobalSettings : public iface::import_global_settings {
public:
    explicit TGlobalSettings(bool date1904) : F1904(date1904) {}
    // The flag can be switched on here but not off: if the package check has already found the
    // 1904 count, another origin date reported by orcus does not undo it.
    void set_origin_date(int year, int, int) override { F1904 = F1904 || year == 1904; }
    void set_default_formula_grammar(orcus::spreadsheet::formula_grammar_t grammar) override { FGrammar = grammar; }
    orcus::spreadsheet::formula_grammar_t get_default_formula_grammar() const override { return FGrammar; }
    void set_character_set(orcus::character_set_t) override {}
    bool Is1904() const { return F1904; }

private:
    bool F1904;
    orcus::spreadsheet::formula_grammar_t FGrammar = orcus::spreadsheet::formula_grammar_t::xlsx;
};

// A1-style addresses ("B3", "$A$1:$D$1", "Sheet1!A1"), which orcus asks for merges and formula ranges.
class TReferenceResolver : public iface::import_reference_resolver {
public:
    orcus::spreadsheet::src_address_t resolve_address(std::string_view address) override {
        orcus::spreadsheet::src_address_t result{0, 0, 0};
        // Parse also accepts a lone column or row, such as "B" or "3". A cell address needs both,
        // so a missing part is refused here. "B3" gives row 2, column 1.
        if (!Parse(WithoutSheet(address), result.row, result.column) || result.row < 0 || result.column < 0)
            throw orcus::invalid_arg_error("invalid cell address");
        return result;
    }
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override {
        // The sheet name goes first, so that a colon inside it is not taken for the one between
        // the two corners.
        range = WithoutSheet(range);
        const size_t colon = range.find(':');
        orcus::spreadsheet::src_range_t result{};
        // A range without a colon is a single cell, used for both corners: "C4" reads as "C4:C4".
        const std::string_view last = colon == std::string_view::npos ? range : range.substr(colon + 1);
        if (!Parse(range.substr(0, colon), result.first.row, result.first.column) ||
            !Parse(last, result.last.row, result.last.column))
            throw orcus::invalid_arg_error("invalid range address");
        // whole columns ("A:B") and whole rows ("2:3")
        if (result.first.row < 0 && result.last.row < 0) {
            // "A:B" has no row at either corner and is stretched over all rows, while its columns
            // 0 and 1 stay.
            result.first.row = 0;
            result.last.row = MaxRows - 1;
        }
        if (result.first.column < 0 && result.last.column < 0) {
            // "2:3" has no column at either corner and is stretched over all columns, while its
            // rows 1 and 2 stay.
            result.first.column = 0;
            result.last.column = MaxCols - 1;
        }
        // What still lacks a part here mixes two forms, such as "A1:B", where just one corner has
        // a row.
        if (result.first.row < 0 || result.first.column < 0 || result.last.row < 0 || result.last.column < 0)
            throw orcus::invalid_arg_error("invalid range address");
        return result;
    }

private:
    static std::string_view WithoutSheet(std::string_view ref) {
        // The last exclamation mark is the separator, since a quoted sheet name may contain one
        // itself.
        const size_t bang = ref.rfind('!');
        return bang == std::string_view::npos ? ref : ref.substr(bang + 1);
    }
    // Row or column is -1 when the part is absent.
    static bool Parse(std::string_view ref, row_t& row, col_t& col) {
        size_t i = 0;
        if (i < ref.size() && ref[i] == '$')
            ++i;
        int64_t c = 0;
        const size_t letters = i;
        // Letters are digits of base 26 that start at 1: "AB" is 1 * 26 + 2 = 28, stored as column
        // 27. The loop stops once the value passes MaxCols, so a long run of letters cannot
        // overflow, and the final check then refuses it.
        while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i])) && c <= MaxCols)
            c = c * 26 + (std::toupper(static_cast<unsigned char>(ref[i++])) - 'A' + 1);
        col = i > letters ? col_t(c - 1) : -1;
        if (i < ref.size() && ref[i] == '$')
            ++i;
        int64_t r = 0;
        const size_t digits = i;
        // The same limit keeps a long run of digits from overflowing.
        while (i < ref.size() && std::isdigit(static_cast<unsigned char>(ref[i])) && r <= MaxRows)
            r = r * 10 + (ref[i++] - '0');
        row = i > digits ? row_t(r - 1) : -1;
        // The whole text must have been used up, so "B3x" fails, as does a number beyond the
        // sheet. The last condition refuses a lone "$", which has neither column nor row.
        return i == ref.size() && i > 0 && c <= MaxCols && r <= MaxRows && (col >= 0 || row >= 0);
    }
};

// Owns the receivers that orcus fills and links them: the strings and styles it hands out are the
// ones each sheet refers to. The book must outlive it, and finalize has to run before the book's
// styles and dates can be used.
class TFactory : public iface::import_factory {
public:
    TFactory(TWorkbookData& book, bool date1904) : FBook(book), FSettings(date1904), FStrings(book), FStyles(book) {}

    iface::import_global_settings* get_global_settings() override { return &FSettings; }
    iface::import_shared_strings* get_shared_strings() override { return &FStrings; }
    iface::import_styles* get_styles() override { return &FStyles; }
    iface::import_reference_resolver* get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override {
        return &FResolver;
    }
    iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t, std::string_view name) override {
        FBook.AddSheet(std::string(name));
        // FSheets[i] and FBook.Sheets[i] must stand for the same sheet, as the lookup by name
        // relies on it, so the book has to come in without sheets. The unique_ptr keeps each
        // TSheet at its address while the vector grows; orcus works with the plain pointer.
        FSheets.push_back(std::make_unique<TSheet>(FBook, FBook.Sheets.size() - 1, FStrings, FStyles));
        return FSheets.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override {
        // The name is searched in the book and the index then used in FSheets. An unknown name
        // gives a null pointer.
        for (size_t i = 0; i < FBook.Sheets.size(); ++i)
            if (FBook.Sheets[i].Name == name)
                return FSheets[i].get();
        return nullptr;
    }
    iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override {
        return index >= 0 && size_t(index) < FSheets.size() ? FSheets[size_t(index)].get() : nullptr;
    }
    // Dates of a 1904-based workbook are moved to the 1900 count that the rest of the service uses.
    void finalize() override {
        // This comes before the shift below, which recognises dates by the final style of the
        // cell; until then Style holds an xf index.
        for (auto& sheet : FSheets)
            sheet->FinishStyles();
        if (!FSettings.Is1904())
            return;
        // Day 0 of the 1904 count, 1904-01-01, is day 1462 of the 1900 count. Plain numbers are
        // not dates, and pure times have no day, so both keep their values.
        for (TSheetData& sheet : FBook.Sheets)
            for (TRowData& row : sheet.Rows)
                for (TCellData& cell : row)
                    if (cell.Kind == TCellKind::Number && FBook.Style(cell.Style).Show != TNumberShow::Plain &&
                        FBook.Style(cell.Style).Show != TNumberShow::Time)
                        cell.Number += 1462;
    }

private:
    TWorkbookData& FBook;
    TGlobalSettings FSettings;
    TSharedStrings FStrings;
    TStyles FStyles;
    TReferenceResolver FResolver;
    // Declared last and so destroyed first, before the strings and styles that the sheets refer
    // to.
    std::vector<std::unique_ptr<TSheet>> FSheets;
};

void ReadPackage(const std::string& path, const TXlsxPackageInfo& package, TWorkbookData& book) {
    // The filter keeps a pointer to the factory, so the factory is declared first and outlives it.
    TFactory factory(book, package.Date1904);
    orcus::orcus_xlsx filter(&factory);
    filter.read_file(path);
    // without the workbook's word, the sheet whose view is marked selected (orcus reports it) is active
    if (package.ActiveTab >= 0)
        book.ActiveSheet = package.ActiveTab;
}

} // namespace

// Reads the workbook in up to three attempts: the file itself, a copy computed by LibreOffice when
// values are missing, and the file once more with the gaps accepted.
void ReadXlsx(const std::string& path, TWorkbookData& book) {
    // Takes both the rewritten packages and the converted copy, so it has to live until the last
    // attempt is over.
    TTempFolder temp;
    // Formulas stored without their values are computed by LibreOffice, whose workbook then holds every value;
    // without it those cells stay empty. A child reads each file (see IsolatedRead.h) and answers NotComputed,
    // reading nothing, when the workbook should be computed first or its computed copy still lacks values.
    enum : uint32_t { Read, NotComputed };
    // With computed set, a formula without a value makes the attempt answer NotComputed; without
    // it, the attempt reads what is there and leaves those cells empty.
    const auto readFile = [&](const std::string& file, bool computed) {
        return ReadIsolated(
            [&](TWorkbookData& into) -> uint32_t {
                // The converted copy is inspected as well, since it may need rewriting or still
                // lack values.
                const TXlsxPackageInfo package = InspectXlsxPackage(file, temp.Path());
                // Answered before ReadPackage, so that an attempt given up leaves no half-filled
                // book behind for the next one.
                if (computed && package.UncachedFormulas > 0)
                    return NotComputed;
                ReadPackage(package.Repaired ? package.Repaired->string() : file, package, into);
                return Read;
            },
            book);
    };
    // With no program found, the first attempt runs with computed off, cannot answer NotComputed
    // and ends the function, so the conversion below is reached only when there is a program to
    // run.
    const std::string office = OfficeProgram();
    if (readFile(path, !office.empty()) == Read)
        return;
    const auto computed = ConvertWithOffice(office, path, "xlsx", "Calc MS Excel 2007 XML", temp);
    if (readFile(computed.string(), true) == Read)
        return;
    // Even the converted copy lacks values, so the original is read with those cells empty. With
    // computed off NotComputed cannot come back, and the answer needs no check.
    readFile(path, false);
}

} // namespace host::excel
