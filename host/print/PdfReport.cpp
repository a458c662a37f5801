#include "host/print/PdfReport.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace host {

namespace {

// A4 landscape in points.
constexpr double PageWidth = 842;
constexpr double PageHeight = 595;
constexpr double Margin = 36;
constexpr double TitleSize = 16;
constexpr double CellSize = 9;
constexpr double RowHeight = 18;
constexpr double CellPadding = 4;
const char* const FontFace = "WenQuanYi Micro Hei";

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

void ShowText(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

class TLayout {
public:
    TLayout(cairo_t* cr, const TPdfReport& report, const TPrintDataSet& data) : FCr(cr), FData(data) {
        cairo_select_font_face(cr, FontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, CellSize);
        for (const TPrintDataSet::TField& f : data.Fields()) {
            auto caption = report.Captions.find(f.Name);
            FHeads.push_back(caption == report.Captions.end() || caption->second.empty() ? f.Name : caption->second);
            double w = TextWidth(cr, FHeads.back());
            for (const TPrintDataSet::TRecord& r : data.Records())
                w = std::max(w, TextWidth(cr, Value(r, f.Name)));
            FWidths.push_back(w + 2 * CellPadding);
        }
        // Too wide a table is narrowed to the page; the texts are clipped to their cells.
        double total = 0;
        for (double w : FWidths)
            total += w;
        const double room = PageWidth - 2 * Margin;
        if (total > room)
            for (double& w : FWidths)
                w *= room / total;
    }

    static std::string Value(const TPrintDataSet::TRecord& r, const std::string& field) {
        auto it = r.find(field);
        return it == r.end() ? std::string() : it->second;
    }

    int RowsPerPage() const {
        const double top = Margin + TitleSize + 14 + RowHeight;
        return std::max(1, static_cast<int>((PageHeight - Margin - 20 - top) / RowHeight));
    }

    void Row(double y, const std::vector<std::string>& cells, bool head) {
        double x = Margin;
        for (size_t c = 0; c < cells.size(); ++c) {
            cairo_rectangle(FCr, x, y, FWidths[c], RowHeight);
            if (head) {
                cairo_set_source_rgb(FCr, 0.89, 0.95, 1.0);
                cairo_fill_preserve(FCr);
            }
            cairo_set_source_rgb(FCr, 0.5, 0.5, 0.5);
            cairo_set_line_width(FCr, 0.5);
            cairo_stroke(FCr);
            cairo_save(FCr);
            cairo_rectangle(FCr, x, y, FWidths[c], RowHeight);
            cairo_clip(FCr);
            cairo_set_source_rgb(FCr, 0, 0, 0);
            ShowText(FCr, x + CellPadding, y + RowHeight - 5, cells[c]);
            cairo_restore(FCr);
            x += FWidths[c];
        }
    }

    void Page(const std::string& title, int page, int pages, size_t first, size_t last) {
        cairo_set_source_rgb(FCr, 0, 0, 0);
        cairo_set_font_size(FCr, TitleSize);
        ShowText(FCr, (PageWidth - TextWidth(FCr, title)) / 2, Margin + TitleSize, title);
        cairo_set_font_size(FCr, CellSize);
        double y = Margin + TitleSize + 14;
        Row(y, FHeads, true);
        for (size_t i = first; i < last; ++i) {
            y += RowHeight;
            std::vector<std::string> cells;
            for (const TPrintDataSet::TField& f : FData.Fields())
                cells.push_back(Value(FData.Records()[i], f.Name));
            Row(y, cells, false);
        }
        const std::string foot = "第 " + std::to_string(page) + " 页，共 " + std::to_string(pages) + " 页";
        cairo_set_source_rgb(FCr, 0, 0, 0);
        ShowText(FCr, (PageWidth - TextWidth(FCr, foot)) / 2, PageHeight - Margin / 2, foot);
        cairo_show_page(FCr);
    }

private:
    cairo_t* FCr;
    const TPrintDataSet& FData;
    std::vector<std::string> FHeads;
    std::vector<double> FWidths;
};

} // namespace

bool WritePdfReport(const std::string& path, const TPdfReport& report, const TPrintDataSet& data, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target = rtl::ToNativePath(path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path temporary = target.string() + ".~pdf";
    cairo_surface_t* surface = cairo_pdf_surface_create(temporary.c_str(), PageWidth, PageHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, report.Title.c_str());
    TLayout layout(cr, report, data);
    const size_t records = data.Records().size();
    const size_t perPage = static_cast<size_t>(layout.RowsPerPage());
    const int pages = static_cast<int>(std::max<size_t>(1, (records + perPage - 1) / perPage));
    for (int p = 0; p < pages; ++p)
        layout.Page(report.Title, p + 1, pages, p * perPage, std::min(records, (p + 1) * perPage));
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        fs::remove(temporary, ec);
        error = std::string("写打印文件失败：") + cairo_status_to_string(status);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "写打印文件失败：" + ec.message();
        return false;
    }
    return true;
}

TPdfReport ReadReportLayout(const std::string& layoutFile, const std::string& dataFile) {
    TPdfReport report;
    std::ifstream layout(rtl::ToNativePath(layoutFile));
    for (std::string line; std::getline(layout, line);) {
        line = rtl::Trim(line);
        if (line.rfind("Title=", 0) == 0)
            report.Title = rtl::Trim(line.substr(6));
    }
    pugi::xml_document doc;
    if (doc.load_file(rtl::ToNativePath(dataFile).c_str()))
        for (const pugi::xpath_node& n : doc.select_nodes("//Field"))
            report.Captions[n.node().attribute("Name").value()] = n.node().attribute("Caption").value();
    return report;
}

} // namespace host
