// One .xls save (the workbook converted by LibreOffice) and one .xls open with every cell read, for a 20,000-row
// payroll sheet of 8 columns (work numbers, Chinese names, ID numbers, amounts, dates), then opens of a 10-row .xls.
// Prints seconds per step.

#include "host/excel/ExcelService.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int Rows = 20000;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("xls_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "payroll_20000.xls").string();
    const char* names[] = {"张三", "李四", "王五", "赵六", "钱七", "孙八", "周九", "吴十"};

    auto service = rtl::MakeIntf<host::TExcelService>();
    auto cells = service->GetActiveSheet()->GetCells();
    const char* headers[] = {"工号", "姓名", "身份证号", "应发工资", "社保", "公积金", "入职日期", "备注"};
    for (int c = 0; c < 8; ++c)
        cells->SetCellText(c, 0, headers[c]);
    for (int r = 1; r <= Rows; ++r) {
        cells->SetCellText(0, r, std::to_string(100000 + r));
        cells->SetCellText(1, r, names[r % 8]);
        cells->SetCellText(2, r, "11010119900307" + std::to_string(1000 + r % 9000));
        cells->SetCellFloat(3, r, 5000 + r * 0.25);
        cells->SetCellFloat(4, r, 420.5);
        cells->SetCellFloat(5, r, 360);
        cells->SetCellFloat(6, r, 43905 + r % 365);
        cells->SetCellText(7, r, "第" + std::to_string(r) + "行");
    }
    auto started = std::chrono::steady_clock::now();
    if (!service->SaveToFile(path)) {
        std::fprintf(stderr, "save failed: %s\n", service->GetLastError().c_str());
        return 1;
    }
    std::printf("save .xls (%d rows): %.2f s, %.1f MB\n", Rows, Seconds(started),
                double(std::filesystem::file_size(path)) / 1e6);

    for (int run = 0; run < 3; ++run) {
        started = std::chrono::steady_clock::now();
        auto reader = rtl::MakeIntf<host::TExcelService>();
        if (!reader->OpenFile(path)) {
            std::fprintf(stderr, "open failed: %s\n", reader->GetLastError().c_str());
            return 1;
        }
        auto read = reader->GetActiveSheet()->GetCells();
        size_t bytes = 0;
        for (int r = 0; r < read->RowCount(); ++r)
            for (int c = 0; c < read->ColCount(); ++c)
                bytes += read->GetCellText(c, r).size();
        std::printf("open .xls and read every cell: %.2f s (%zu bytes of text, %d rows)\n", Seconds(started), bytes,
                    read->RowCount());
    }

    // a small workbook, where LibreOffice's start is most of the time: the first open fills the process's profile,
    // the others reuse it
    const std::string small = (dir / "payroll_10.xls").string();
    auto few = rtl::MakeIntf<host::TExcelService>();
    for (int r = 0; r < 10; ++r)
        few->GetActiveSheet()->GetCells()->SetCellText(1, r, names[r % 8]);
    if (!few->SaveToFile(small)) {
        std::fprintf(stderr, "save failed: %s\n", few->GetLastError().c_str());
        return 1;
    }
    for (int run = 0; run < 5; ++run) {
        started = std::chrono::steady_clock::now();
        auto reader = rtl::MakeIntf<host::TExcelService>();
        if (!reader->OpenFile(small)) {
            std::fprintf(stderr, "open failed: %s\n", reader->GetLastError().c_str());
            return 1;
        }
        std::printf("open a 10-row .xls: %.2f s\n", Seconds(started));
    }
    std::filesystem::remove_all(dir);
    return 0;
}
