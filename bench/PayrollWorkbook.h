#pragma once
// A payroll-like workbook for the import benchmarks: texts, dates, numbers and blank cells, one person a row, in
// the two package layouts the reader meets. Normal is how Excel (and libxlsxwriter) save it: a shared string table
// and relationship targets relative to their part. Repaired is how streaming writers and other tools save it:
// every text an inline string and every relationship target an absolute part name, which the spreadsheet service
// rewrites before it reads the file. With the rules that import it, one file, every column by its title.

#include "income_import/f_SLBImportManager.h"
#include "income_import/f_SLBRulesXMLParser.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zovbench {

enum class TPackageLayout { Normal, Repaired };

inline const char* const PayrollTitles[] = {"工号",     "姓名",     "身份证号", "入职日期", "发放日期",
                                            "应发工资", "补贴",     "养老保险", "医疗保险", "失业保险",
                                            "公积金",   "其他扣除", "部门",     "备注"};
constexpr int PayrollCols = sizeof(PayrollTitles) / sizeof(PayrollTitles[0]);

// A valid 18-digit resident number for each row: one birth date a thousand rows, the row as sequence number.
inline std::string PayrollResidentId(int row) {
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    char body[32];
    std::snprintf(body, sizeof body, "11010119%02d%02d%02d%03d", 70 + (row / 12000) % 30, 1 + (row / 1000) % 12,
                  1 + (row / 1000) % 28, row % 1000);
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (body[i] - '0') * weights[i];
    return std::string(body, 17) + checks[sum % 11];
}

namespace detail {

inline void WritePayrollRows(lxw_workbook* wb, int rows) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, "工资表");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    for (int c = 0; c < PayrollCols; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), PayrollTitles[c], nullptr);
    const char* names[] = {"张三", "李四", "王五", "赵六", "钱七", "孙八", "周九", "吴十"};
    const char* departments[] = {"财务部", "人事部", "生产一车间", "生产二车间", "销售部"};
    for (int r = 1; r <= rows; ++r) {
        const lxw_row_t row = lxw_row_t(r);
        worksheet_write_string(ws, row, 0, ("G" + std::to_string(r)).c_str(), nullptr);
        worksheet_write_string(ws, row, 1, names[r % 8], nullptr);
        worksheet_write_string(ws, row, 2, PayrollResidentId(r - 1).c_str(), nullptr);
        lxw_datetime joined = {2000 + r % 20, 1 + r % 12, 1 + r % 28, 0, 0, 0};
        worksheet_write_datetime(ws, row, 3, &joined, date);
        lxw_datetime paid = {2020, 1, 15, 0, 0, 0};
        worksheet_write_datetime(ws, row, 4, &paid, date);
        worksheet_write_number(ws, row, 5, 6000 + (r % 500) * 10.25, nullptr);
        if (r % 3 != 0) // a third of the rows have no allowance
            worksheet_write_number(ws, row, 6, 200 + r % 9 * 50, nullptr);
        for (int c = 7; c < 11; ++c)
            worksheet_write_number(ws, row, lxw_col_t(c), (r % 7) * 1.5 + c * 20, nullptr);
        if (r % 5 == 0) // most rows have no other deduction
            worksheet_write_number(ws, row, 11, 100, nullptr);
        worksheet_write_string(ws, row, 12, departments[r % 5], nullptr);
        if (r % 10 == 0) // and no remark
            worksheet_write_string(ws, row, 13, "补发上月", nullptr);
    }
}

// Every relationship target of the package made absolute ("worksheets/sheet1.xml" in xl/_rels/workbook.xml.rels
// becomes "/xl/worksheets/sheet1.xml").
inline bool MakeTargetsAbsolute(const std::string& path) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), 0, &error);
    if (!zip)
        return false;
    std::vector<std::string> texts; // kept until the archive is closed: libzip reads the buffers then
    texts.reserve(size_t(zip_get_num_entries(zip, 0)));
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(zip, 0); ++i) {
        const std::string name = zip_get_name(zip, zip_uint64_t(i), 0);
        if (!name.ends_with(".rels"))
            continue;
        zip_stat_t st;
        zip_file_t* f =
            zip_stat_index(zip, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(zip, zip_uint64_t(i), 0) : nullptr;
        if (!f) {
            ok = false;
            break;
        }
        std::string rels(st.size, '\0');
        ok = zip_fread(f, rels.data(), st.size) == zip_int64_t(st.size);
        zip_fclose(f);
        const size_t marker = name.rfind("_rels/");
        const std::string folder = "/" + name.substr(0, marker);
        std::string out;
        for (size_t pos = 0;;) {
            const size_t at = rels.find("Target=\"", pos);
            if (at == std::string::npos) {
                out.append(rels, pos);
                break;
            }
            out.append(rels, pos, at + 8 - pos);
            pos = at + 8;
            if (rels[pos] != '/' && rels.compare(pos, 4, "http") != 0)
                out += folder;
        }
        texts.push_back(std::move(out));
        zip_source_t* source = zip_source_buffer(zip, texts.back().data(), texts.back().size(), 0);
        if (!source || zip_file_replace(zip, zip_uint64_t(i), source, 0) < 0) {
            zip_source_free(source);
            ok = false;
        }
    }
    if (!ok) {
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}

} // namespace detail

// Written in a child process so that the writer's memory does not count toward the reader's peak. Answers false
// when the file could not be written.
inline bool MakePayrollWorkbook(const std::string& path, int rows, TPackageLayout layout) {
    const pid_t pid = fork();
    if (pid == 0) {
        // libxlsxwriter writes the rows as it goes in constant memory mode, every text an inline string.
        lxw_workbook_options options = {};
        options.constant_memory = layout == TPackageLayout::Repaired;
        lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
        detail::WritePayrollRows(wb, rows);
        bool ok = workbook_close(wb) == LXW_NO_ERROR;
        if (ok && layout == TPackageLayout::Repaired)
            ok = detail::MakeTargetsAbsolute(path);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct TTarget {
    const char* Prop;
    const char* Setting;
    int CanCalc;
};

// The rules of one file whose titles are on its first row and data from its second.
template <size_t NTitles, size_t NTargets>
inline void WriteRules(const std::string& fileName, const char* const (&titles)[NTitles],
                       const TTarget (&targets)[NTargets], int32_t importMode) {
    rtl::IPtr<zov::ISLBImportRules> rules = zov::NewImportRules();
    rtl::IPtr<zov::ISLBFile> file = rules->GetFiles()->Add();
    file->SetStartRow(2);
    for (size_t c = 0; c < NTitles; ++c) {
        rtl::IPtr<zov::ISLBTitle> title = file->GetTitles()->Add();
        title->SetColIndex(int32_t(c));
        title->SetCaption(titles[c]);
        title->SetRelationTitle(0);
    }
    for (const TTarget& t : targets) {
        rtl::IPtr<zov::ISLBImportSetting> s = rules->GetImportSettings()->Add();
        s->SetPropName(t.Prop);
        s->SetCaption(t.Prop);
        s->SetSetting(t.Setting);
        s->SetCanCalc(t.CanCalc);
        s->SetCanConst(0);
        s->SetMustSet(0);
    }
    rules->SetImportMode(importMode);
    zov::SaveImportRules(fileName, rules);
}

// The payroll's rules: texts, sums over blank cells, a blank remark.
inline void WritePayrollRules(const std::string& fileName) {
    const TTarget targets[] = {
        {"GH", "f1.【工号】", 0},
        {"XM", "f1.【姓名】", 0},
        {"ZZHM", "f1.【身份证号】", 0},
        {"SRE_CJ", "f1.【应发工资】", 1},
        {"SRE", "f1.【应发工资】+f1.【补贴】", 1},
        {"YLBX", "f1.【养老保险】", 1},
        {"YLOBX", "f1.【医疗保险】", 1},
        {"SYBX", "f1.【失业保险】", 1},
        {"ZFGJJ", "f1.【公积金】", 1},
        {"QTQTFY", "f1.【其他扣除】", 1},
        {"BZ", "f1.【备注】", 0},
    };
    WriteRules(fileName, zovbench::PayrollTitles, targets, 0);
}

} // namespace zovbench
