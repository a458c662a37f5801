#include "host/excel/XlsxPackage.h"

#include "host/excel/CellFormat.h"
#include "host/excel/IsolatedRead.h"
#include "host/excel/SheetData.h"
#include "platform/rtl/Exceptions.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace host::excel {

namespace {

constexpr std::string_view SharedStringsPart = "xl/sharedStrings.xml";
constexpr std::string_view WorkbookRelsPart = "xl/_rels/workbook.xml.rels";
constexpr std::string_view ContentTypesPart = "[Content_Types].xml";

void InsertBefore(std::string& s, std::string_view marker, std::string_view text) {
    if (const size_t end = s.rfind(marker); end != std::string::npos)
        s.insert(end, text);
}

bool IsRels(std::string_view name) {
    return name.ends_with(".rels");
}
bool IsWorksheet(std::string_view name) {
    return name.starts_with("xl/worksheets/") && name.ends_with(".xml");
}

std::string ReadEntry(const orcus::zip_archive& zip, std::string_view name) {
    std::vector<unsigned char> buf;
    if (!zip.read_file_entry(name, buf))
        return {};
    return std::string(buf.begin(), buf.end());
}

// The entry read into buf, which the next read reuses; an entry that cannot be read is empty.
std::string_view ReadEntry(const orcus::zip_archive& zip, std::string_view name, std::vector<unsigned char>& buf) {
    if (!zip.read_file_entry(name, buf))
        buf.clear();
    return {reinterpret_cast<const char*>(buf.data()), buf.size()};
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// Absolute targets become relative to the folder of the part that the relationships belong to
// ("xl/_rels/workbook.xml.rels" belongs to "xl/workbook.xml"). Answers whether anything changed.
bool RelativeTargets(std::string& rels, std::string_view relsName) {
    if (rels.find("Target=\"/") == std::string::npos)
        return false;
    const size_t marker = relsName.rfind("_rels/");
    const std::string folder(relsName.substr(0, marker == std::string_view::npos ? 0 : marker));
    int depth = 0;
    for (char c : folder)
        depth += c == '/';
    std::string up;
    for (int i = 0; i < depth; ++i)
        up += "../";
    ReplaceAll(rels, "Target=\"/" + folder, "Target=\"");
    ReplaceAll(rels, "Target=\"/", "Target=\"" + up);
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of attribute name in an element's attribute text; nothing when absent.
std::optional<std::string_view> Attribute(std::string_view attrs, std::string_view name) {
    for (size_t pos = attrs.find(name); pos != std::string_view::npos; pos = attrs.find(name, pos + 1)) {
        const bool starts = pos == 0 || IsSpace(attrs[pos - 1]);
        size_t eq = pos + name.size();
        if (!starts || eq >= attrs.size() || attrs[eq] != '=' || eq + 1 >= attrs.size())
            continue;
        const char quote = attrs[eq + 1];
        const size_t end = attrs.find(quote, eq + 2);
        if ((quote != '"' && quote != '\'') || end == std::string_view::npos)
            return std::nullopt;
        return attrs.substr(eq + 2, end - eq - 2);
    }
    return std::nullopt;
}

// The attribute text without attribute name (and its value).
std::string WithoutAttribute(std::string_view attrs, std::string_view name) {
    for (size_t pos = attrs.find(name); pos != std::string_view::npos; pos = attrs.find(name, pos + 1)) {
        if ((pos > 0 && attrs[pos - 1] != ' ') || pos + name.size() + 1 >= attrs.size() ||
            attrs[pos + name.size()] != '=')
            continue;
        const char quote = attrs[pos + name.size() + 1];
        const size_t end = attrs.find(quote, pos + name.size() + 2);
        if (end == std::string_view::npos)
            break;
        return std::string(attrs.substr(0, pos)) + std::string(attrs.substr(end + 1));
    }
    return std::string(attrs);
}

// The content of the first <tag>...</tag> child in body; an empty element gives an empty content, an absent one
// nothing.
std::optional<std::string_view> Child(std::string_view body, std::string_view tag) {
    std::string open = "<";
    open += tag;
    std::string closing = "</";
    closing += tag;
    closing += '>';
    for (size_t pos = body.find(open); pos != std::string_view::npos; pos = body.find(open, pos + 1)) {
        const size_t after = pos + open.size();
        if (after >= body.size() || (body[after] != '>' && body[after] != ' ' && body[after] != '/'))
            continue;
        const size_t close = body.find('>', after);
        if (close == std::string_view::npos)
            return std::nullopt;
        if (body[close - 1] == '/')
            return std::string_view();
        const size_t end = body.find(closing, close);
        if (end == std::string_view::npos)
            return std::nullopt;
        return body.substr(close + 1, end - close - 1);
    }
    return std::nullopt;
}

// The serial of an ISO date, date and time, or time ("2020-03-15T00:00:00.000Z", "2020-03-15", "13:45:30").
std::optional<double> SerialOfIso(std::string_view iso) {
    std::string text(iso.substr(0, 19));
    if (text.size() > 10 && text[10] == 'T')
        text[10] = ' ';
    if (text.size() >= 8 && text[2] == ':')
        text.resize(8);
    TNumberShow show = TNumberShow::Plain;
    return ParseSerial(text, show);
}

// Where the next element named tag ("<c") starts, from on; npos when there is none. The name is looked for, not
// the '<' that every tag starts with: a sheet of a million cells holds four million of those.
size_t NextElement(std::string_view xml, std::string_view tag, size_t from) {
    const std::string_view name = tag.substr(1);
    for (size_t pos = xml.find(name, from + 1); pos != std::string_view::npos; pos = xml.find(name, pos + 1)) {
        const size_t after = pos + name.size();
        if (xml[pos - 1] == '<' && after < xml.size() && (xml[after] == ' ' || xml[after] == '>' || xml[after] == '/'))
            return pos - 1;
    }
    return std::string_view::npos;
}

size_t NextCell(std::string_view sheet, size_t from) {
    return NextElement(sheet, "<c", from);
}

// A count written as decimal digits alone, at most limit + 1 when it is larger than limit; nothing otherwise.
std::optional<size_t> CountOf(std::string_view text, size_t limit) {
    if (text.empty())
        return std::nullopt;
    size_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = std::min(n * 10 + size_t(c - '0'), limit + 1);
    }
    return n;
}

// The value of the cell whose start tag ends at tagEnd; nothing when it has none.
std::optional<std::string_view> CellValue(std::string_view sheet, size_t tagEnd) {
    const size_t from = tagEnd + 1;
    if (sheet.compare(from, 3, "<v>") == 0) { // as nearly every writer writes it
        const size_t end = sheet.find('<', from + 3);
        if (end != std::string_view::npos && sheet.compare(end, 4, "</v>") == 0)
            return sheet.substr(from + 3, end - from - 3);
    }
    const size_t close = sheet.find("</c>", tagEnd);
    return Child(sheet.substr(from, close == std::string_view::npos ? 0 : close - from), "v");
}

// A shared-string cell whose value names no item of the table is a damaged workbook: orcus would read "abc" or
// " 1" as the first item and an index past the table as an empty cell, and the cell's text would be lost or wrong
// without a word.
void CheckSharedStringCells(std::string_view sheet, size_t items) {
    // the attribute t="s" (or t='s') is looked for, and then the cell it belongs to
    for (size_t at = sheet.find("t="); at != std::string_view::npos; at = sheet.find("t=", at + 2)) {
        if (at == 0 || !IsSpace(sheet[at - 1]) || at + 5 > sheet.size() || sheet[at + 3] != 's' ||
            (sheet[at + 2] != '"' && sheet[at + 2] != '\'') || sheet[at + 4] != sheet[at + 2])
            continue;
        const size_t start = sheet.rfind('<', at);
        if (start == std::string_view::npos || sheet.compare(start, 2, "<c") != 0 || !IsSpace(sheet[start + 2]))
            continue;
        const size_t tagEnd = sheet.find('>', at);
        if (tagEnd == std::string_view::npos)
            return; // orcus refuses the cut-off sheet
        if (sheet[tagEnd - 1] == '/')
            continue;
        const auto value = CellValue(sheet, tagEnd);
        if (!value)
            continue; // no value: an empty cell
        const auto index = CountOf(*value, items);
        if (!index || *index >= items)
            throw rtl::Exception("工作簿已损坏：单元格引用了不存在的文字。");
    }
}

// Column descriptions (<col min max>, columns counted from 1) that name no column of the sheet are left out, and
// one reaching past the last column ends there: orcus makes column -1 of a missing or zero min, which no save can
// write, and walks every column up to max, however large. Answers whether the sheet changed; out is then the sheet
// with the columns kept.
bool KeepSheetColumns(std::string_view sheet, std::string& out) {
    // the column descriptions come before the cells
    const size_t open = NextElement(sheet.substr(0, NextElement(sheet, "<sheetData", 0)), "<cols", 0);
    const size_t close = open == std::string_view::npos ? open : sheet.find("</cols>", open);
    if (close == std::string_view::npos)
        return false;
    constexpr size_t lastColumn = MaxCols;
    std::string kept;
    bool changed = false;
    for (size_t start = NextElement(sheet, "<col", open + 5); start != std::string_view::npos && start < close;) {
        const size_t tagEnd = sheet.find('>', start);
        if (tagEnd == std::string_view::npos || tagEnd > close)
            return false;
        size_t end = tagEnd + 1; // an element with content ends at its closing tag
        if (sheet[tagEnd - 1] != '/' && sheet.compare(end, 6, "</col>") == 0)
            end += 6;
        const std::string_view element = sheet.substr(start, end - start);
        const std::string_view attrs = element.substr(4, tagEnd - start - 4);
        const auto maxText = Attribute(attrs, "max");
        const auto min = CountOf(Attribute(attrs, "min").value_or(""), lastColumn);
        const auto max = CountOf(maxText.value_or(""), lastColumn);
        if (!min || !max || *min == 0 || *min > lastColumn || *min > *max) {
            changed = true;
        } else if (*max > lastColumn) {
            std::string clamped(element);
            clamped.replace(size_t(maxText->data() - element.data()), maxText->size(), std::to_string(MaxCols));
            kept += clamped;
            changed = true;
        } else {
            kept += element;
        }
        start = NextElement(sheet, "<col", end);
    }
    if (!changed)
        return false;
    out.assign(sheet.substr(0, open));
    if (!kept.empty()) // the file format wants a <cols> to hold a column
        out += "<cols>" + kept + "</cols>";
    out.append(sheet.substr(close + 7));
    return true;
}

// Rewrites the cells of one worksheet that orcus would drop; texts go to items, numbered from count on.
class TSheetRewriter {
public:
    TSheetRewriter(std::string& items, size_t& count, bool date1904)
        : FItems(items), FCount(count), FDate1904(date1904) {}
    size_t Uncached() const { return FUncached; }

    // Answers whether the sheet changed; out is then the rewritten sheet.
    bool Rewrite(std::string_view sheet, std::string& out) {
        if (!NeedsRewrite(sheet))
            return false;
        out.clear();
        out.reserve(sheet.size());
        size_t pos = 0;
        for (size_t start = NextCell(sheet, 0); start != std::string_view::npos; start = NextCell(sheet, pos)) {
            const size_t tagEnd = sheet.find('>', start);
            if (tagEnd == std::string_view::npos)
                break;
            out.append(sheet, pos, start - pos);
            if (sheet[tagEnd - 1] == '/') { // an empty cell
                out.append(sheet, start, tagEnd + 1 - start);
                pos = tagEnd + 1;
                continue;
            }
            const size_t close = sheet.find("</c>", tagEnd);
            if (close == std::string_view::npos)
                break;
            Cell(sheet.substr(start + 2, tagEnd - start - 2), sheet.substr(tagEnd + 1, close - tagEnd - 1), out);
            pos = close + 4;
        }
        out.append(sheet, pos, std::string_view::npos);
        return true;
    }

private:
    static bool NeedsRewrite(std::string_view sheet) {
        // one pass over the typed cells
        for (size_t at = sheet.find("t=\""); at != std::string_view::npos; at = sheet.find("t=\"", at + 3))
            for (std::string_view type : {"str\"", "inlineStr\"", "e\"", "d\""})
                if (sheet.compare(at + 3, type.size(), type) == 0)
                    return true;
        return NextElement(sheet, "<f", 0) != std::string_view::npos;
    }

    void Text(std::string_view content, const std::string& attrs, std::string& out) {
        if (content.empty() || content == "<t></t>" || content == "<t xml:space=\"preserve\"></t>") {
            out += "<c" + attrs + "/>";
            return;
        }
        FItems += "<si>";
        FItems += content;
        FItems += "</si>";
        out += "<c" + attrs + " t=\"s\"><v>" + std::to_string(FCount++) + "</v></c>";
    }

    void Cell(std::string_view attrs, std::string_view body, std::string& out) {
        const std::string type(Attribute(attrs, "t").value_or("n"));
        const std::string plain = WithoutAttribute(attrs, "t");
        const auto value = Child(body, "v");
        if (type == "inlineStr") {
            Text(Child(body, "is").value_or(""), plain, out);
        } else if (Child(body, "f") && (!value || value->empty())) {
            ++FUncached; // the value is not known here: the cell stays empty
            out += "<c" + plain + "/>";
        } else if (type == "str" || type == "e") {
            Text("<t xml:space=\"preserve\">" + std::string(value.value_or("")) + "</t>", plain, out);
        } else if (type == "d") {
            if (const auto serial = value ? SerialOfIso(*value) : std::nullopt)
                out += "<c" + plain + "><v>" + FormatPlainNumber(*serial - (FDate1904 ? 1462 : 0)) + "</v></c>";
            else
                Text("<t>" + std::string(value.value_or("")) + "</t>", plain, out);
        } else if (value) { // a formula's cached number, boolean or shared-string index
            out +=
                "<c" + plain + (type == "n" ? "" : " t=\"" + type + "\"") + "><v>" + std::string(*value) + "</v></c>";
        } else {
            out += "<c" + plain + "/>";
        }
    }

    std::string& FItems;
    size_t& FCount;
    bool FDate1904;
    size_t FUncached = 0;
};

size_t CountItems(std::string_view sst) {
    size_t count = 0;
    for (size_t pos = sst.find("<si"); pos != std::string_view::npos; pos = sst.find("<si", pos + 3))
        if (pos + 3 < sst.size() && (sst[pos + 3] == '>' || sst[pos + 3] == ' ' || sst[pos + 3] == '/'))
            ++count;
    return count;
}

void Put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// An uncompressed zip written entry by entry, names in UTF-8; only the directory is kept in memory.
class TStoredZipWriter {
public:
    explicit TStoredZipWriter(const std::filesystem::path& path) : FFile(std::fopen(path.c_str(), "wb")) {
        if (!FFile)
            throw rtl::Exception("无法写入临时文件：" + path.string());
    }

    void Add(std::string_view name, std::string_view data) {
        if (FOffset + data.size() + name.size() + 30 > UINT32_MAX)
            throw rtl::Exception("工作簿太大，无法读取。");
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
        std::string local;
        Header(local, false, name, data.size(), crc, 0);
        Header(FDirectory, true, name, data.size(), crc, FOffset);
        Write(local);
        Write(data);
        ++FEntries;
    }

    void Finish() {
        const uint32_t dirOffset = FOffset;
        std::string end = FDirectory;
        Put32(end, 0x06054b50);
        Put16(end, 0);
        Put16(end, 0);
        Put16(end, FEntries);
        Put16(end, FEntries);
        Put32(end, uint32_t(FDirectory.size()));
        Put32(end, dirOffset);
        Put16(end, 0);
        Write(end);
        if (std::fclose(FFile.release()) != 0)
            throw rtl::Exception("写入临时文件失败。");
    }

private:
    static void Header(std::string& to, bool central, std::string_view name, size_t size, uint32_t crc,
                       uint32_t offset) {
        Put32(to, central ? 0x02014b50 : 0x04034b50);
        if (central)
            Put16(to, 20);
        Put16(to, 20);     // version needed
        Put16(to, 0x0800); // UTF-8 names
        Put16(to, 0);      // stored
        Put32(to, 0);      // time and date
        Put32(to, crc);
        Put32(to, uint32_t(size));
        Put32(to, uint32_t(size));
        Put16(to, uint32_t(name.size()));
        Put16(to, 0);
        if (central) {
            Put16(to, 0); // comment
            Put16(to, 0); // disk
            Put16(to, 0); // internal attributes
            Put32(to, 0); // external attributes
            Put32(to, offset);
        }
        to += name;
    }
    void Write(std::string_view data) {
        if (std::fwrite(data.data(), 1, data.size(), FFile.get()) != data.size())
            throw rtl::Exception("写入临时文件失败。");
        FOffset += uint32_t(data.size());
    }

    std::unique_ptr<std::FILE, TFileCloser> FFile;
    std::string FDirectory;
    uint32_t FOffset = 0;
    uint32_t FEntries = 0;
};

int ActiveTabOf(std::string_view workbook) {
    const size_t pos = workbook.find("activeTab=\"");
    if (pos == std::string_view::npos)
        return -1;
    int tab = 0;
    for (size_t i = pos + 11; i < workbook.size() && workbook[i] >= '0' && workbook[i] <= '9' && tab < 65536; ++i)
        tab = tab * 10 + (workbook[i] - '0');
    return tab;
}

bool Date1904Of(std::string_view workbook) {
    const size_t pr = workbook.find("<workbookPr");
    if (pr == std::string_view::npos)
        return false;
    const std::string_view attrs = workbook.substr(pr, workbook.find('>', pr) - pr);
    const auto value = Attribute(attrs, "date1904");
    return value && (*value == "1" || *value == "true");
}

// A text's phonetic guide (<rPh>, the reading above Chinese or Japanese characters) is no part of its text, but
// orcus reads the guide in place of a plain text. Answers whether there was one.
bool RemovePhoneticRuns(std::string& texts) {
    bool removed = false;
    for (size_t pos = NextElement(texts, "<rPh", 0); pos != std::string::npos; pos = NextElement(texts, "<rPh", pos)) {
        const size_t end = texts.find("</rPh>", pos);
        const size_t tagEnd = texts.find('>', pos);
        if (tagEnd == std::string::npos)
            break;
        // an empty <rPh .../> holds no reading, but goes with the rest
        texts.erase(pos, (texts[tagEnd - 1] == '/' || end == std::string::npos) ? tagEnd + 1 - pos : end + 6 - pos);
        removed = true;
    }
    return removed;
}

// The shared strings with the moved texts appended, or a new table of them.
std::string SharedStringsWith(std::string sst, std::string_view items) {
    if (sst.empty())
        sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"></sst>";
    if (const size_t end = sst.rfind("</sst>"); end != std::string::npos) {
        sst.insert(end, items);
    } else if (const size_t selfClosed = sst.rfind("/>"); selfClosed != std::string::npos) {
        std::string body = ">"; // an empty <sst .../>
        body += items;
        body += "</sst>";
        sst.replace(selfClosed, 2, body);
    }
    return sst;
}

struct TZipDiscarder {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

// orcus allocates the size that the package's directory declares for an entry before it unpacks it. A size beyond
// what a read may take is a workbook too large, one that deflate cannot make of the packed bytes (it packs at most
// about 1032 to 1) a damaged one; neither is allocated. A directory that libzip cannot read is left to orcus.
void CheckDeclaredSizes(const std::string& path) {
    int error = 0;
    const std::unique_ptr<zip_t, TZipDiscarder> zip(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!zip)
        return;
    for (zip_int64_t i = 0, n = zip_get_num_entries(zip.get(), 0); i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_COMP_SIZE))
            continue;
        if (st.size > IsolatedReadMemoryLimit)
            throw rtl::Exception("工作簿太大，无法读取。");
        const bool deflated =
            (st.valid & ZIP_STAT_COMP_METHOD) && (st.comp_method == ZIP_CM_DEFLATE || st.comp_method == ZIP_CM_STORE);
        if (deflated && st.size / 1032 > st.comp_size + 1)
            throw rtl::Exception("工作簿已损坏：压缩包中部件的大小有误。");
    }
}

} // namespace

TXlsxPackageInfo InspectXlsxPackage(const std::string& path, const std::filesystem::path& folder) {
    CheckDeclaredSizes(path);
    orcus::zip_archive_stream_fd stream(path.c_str());
    orcus::zip_archive zip(&stream);
    zip.load();
    TXlsxPackageInfo info;
    const std::string workbook = ReadEntry(zip, "xl/workbook.xml");
    info.ActiveTab = ActiveTabOf(workbook);
    info.Date1904 = Date1904Of(workbook);

    // The rewritten package is begun at the first change, with the parts passed until then: a package that reads
    // as it is is not copied.
    const std::filesystem::path repaired = folder / "repaired.xlsx";
    std::optional<TStoredZipWriter> writer;
    std::vector<std::string> passed;
    const auto rewriting = [&]() -> TStoredZipWriter& {
        if (!writer) {
            writer.emplace(repaired);
            for (const std::string& name : passed)
                writer->Add(name, ReadEntry(zip, name));
        }
        return *writer;
    };
    std::string items, sst, columnsKept, rewritten;
    std::vector<unsigned char> entry;
    bool hasSharedStrings = false, changed = false;
    size_t count = 0;
    for (size_t i = 0; i < zip.get_file_entry_count(); ++i) {
        const std::string name(zip.get_file_entry_name(i));
        if (name == SharedStringsPart) {
            sst = ReadEntry(zip, name);
            count = CountItems(sst);
            hasSharedStrings = true;
            changed |= RemovePhoneticRuns(sst);
        }
    }
    // The workbook's relationships and the content types are written last: when the texts moved out of a
    // workbook that had no shared strings, they announce the new table.
    std::string workbookRels, contentTypes;
    // the items that the sheets' own shared-string cells may name; the rewriter appends the texts it moves
    const size_t sharedItems = count;
    TSheetRewriter rewriter(items, count, info.Date1904);
    for (size_t i = 0; i < zip.get_file_entry_count(); ++i) {
        const std::string name(zip.get_file_entry_name(i));
        if (name.ends_with("/") || name == SharedStringsPart)
            continue;
        // a sheet may be large: it is looked at where it was unpacked, and copied only when it changes
        std::string_view data = ReadEntry(zip, name, entry);
        std::string rels;
        bool partChanged = false;
        if (IsRels(name)) {
            rels.assign(data);
            partChanged = RelativeTargets(rels, name);
            data = rels;
        } else if (IsWorksheet(name)) {
            CheckSharedStringCells(data, sharedItems);
            if (KeepSheetColumns(data, columnsKept)) {
                partChanged = true;
                data = columnsKept;
            }
            if (rewriter.Rewrite(data, rewritten)) {
                partChanged = true;
                data = rewritten;
            }
        }
        changed |= partChanged;
        if (name == WorkbookRelsPart)
            workbookRels.assign(data);
        else if (name == ContentTypesPart)
            contentTypes.assign(data);
        else if (writer || partChanged)
            rewriting().Add(name, data);
        else
            passed.push_back(name);
    }
    info.UncachedFormulas = rewriter.Uncached();
    if (!changed)
        return info;
    if (!hasSharedStrings && !items.empty()) {
        InsertBefore(workbookRels, "</Relationships>",
                     "<Relationship Id=\"rIdZovSharedStrings\" Type=\"http://schemas.openxmlformats.org/"
                     "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>");
        InsertBefore(contentTypes, "</Types>",
                     "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>");
    }
    for (const auto& [name, data] : {std::pair{WorkbookRelsPart, &workbookRels}, {ContentTypesPart, &contentTypes}})
        if (!data->empty())
            rewriting().Add(name, *data);
    RemovePhoneticRuns(items);
    if (hasSharedStrings || !items.empty())
        rewriting().Add(SharedStringsPart, SharedStringsWith(std::move(sst), items));
    rewriting().Finish();
    info.Repaired = repaired;
    return info;
}

} // namespace host::excel
