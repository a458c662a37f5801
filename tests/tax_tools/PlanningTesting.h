#pragma once
// The stand-in host for the planning import, exports and hand-over: the tax tools' installation (agent 1,
// January 2020) with the planning table of the sample installation, its INI file and its export templates.

#include "tests/tax_tools/TaxToolsTesting.h"

#include "frame/f_FormatSettings.h"
#include "host/HostDatabase.h"
#include "host/sysinfo/Installation.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "tax_tools/f_SSCHManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zovtest {

class PlanningHost : public TaxToolsHost {
protected:
    void SetUp() override {
        TaxToolsHost::SetUp();
        zov::InitModuleFormatSettings();
        namespace fs = std::filesystem;
        const fs::path samples = fs::path(ZOV_SOURCE_DIR) / "samples";
        Base = host::CurrentInstallation()->BaseFolder();
        std::ifstream setup(samples / "setup" / "30-planning.sql");
        const std::string sql((std::istreambuf_iterator<char>(setup)), std::istreambuf_iterator<char>());
        host::CurrentInstallation()->Database()->Exec(sql, {});
        fs::copy_file(samples / "config" / "ZOVFuzzyMatchConfig.ini",
                      fs::path(Base) / "config" / "ZOVFuzzyMatchConfig.ini");
        for (const char* name : {"全年奖金筹划_对比明细.xls", "全年奖金筹划_工资薪金明细.xls"})
            fs::copy_file(samples / "templates" / name, fs::path(Base) / "templates" / name);
        zov::GetSSCHManager(Manager);
        ASSERT_TRUE(Manager);
        Manager->GetErrorInfo(Errors);
    }
    void TearDown() override {
        Errors = nullptr;
        Manager = nullptr;
        zov::FinalizeSSCHManager();
        TaxToolsHost::TearDown();
    }

    // A row with its identity and amounts, not yet planned.
    rtl::IPtr<zov::ISSCHItem> Row(const char* gh, const char* xm, const char* zzhm, const char* salary,
                                  const char* bonus) {
        rtl::IPtr<zov::ISSCHItem> row;
        Manager->NewItem(row);
        row->SetGH(gh);
        row->SetXM(xm);
        row->SetZZHM(zzhm);
        row->SetCHQBYXZ(Yuan(salary));
        row->SetCHQQNYCXJJ(Yuan(bonus));
        return row;
    }
    // The rows planned and listed after the summary row.
    rtl::IPtr<zov::ISSCHItems> Planned(const std::vector<rtl::IPtr<zov::ISSCHItem>>& rows) {
        rtl::IPtr<zov::ISSCHItems> items;
        Manager->NewItems(items);
        for (const auto& r : rows) {
            EXPECT_EQ(r->DoSSCH(), 0);
            items->Add(r.get());
        }
        return items;
    }

    // The month's stored rows as "XM BYXZ QNYCXJJ YLBX BZ", ordered by ID number.
    std::vector<std::string> StoredRows() {
        std::vector<std::string> rows;
        host::CurrentInstallation()->Database()->Query(
            "SELECT XM, printf('%.2f', BYXZ), printf('%.2f', QNYCXJJ), printf('%.2f', YLBX), BZ FROM CHGJ_GZXJMXB "
            "WHERE KJYWRID = 1 AND SDYF = '201812' ORDER BY ZZHM",
            {}, [&](const std::vector<host::TDBValue>& r) {
                std::string line;
                for (size_t i = 0; i < r.size(); ++i) {
                    if (i > 0)
                        line.push_back(' ');
                    line.append(host::DBValueText(r[i]));
                }
                rows.push_back(line);
            });
        return rows;
    }

    // Writes a workbook with the host's own writer, one text per cell.
    static void WriteWorkbook(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
        rtl::IPtr<host::IExcelService> excel;
        zov::GetExcelService(excel);
        ASSERT_TRUE(excel);
        excel->Reset();
        rtl::IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty())
                    cells->SetCellText(int32_t(c), int32_t(r), rows[r][c]);
        ASSERT_TRUE(excel->SaveToFile(path)) << excel->GetLastError();
        excel->Reset();
    }
    // A workbook's active sheet as texts, rows 0 to rows - 1 and columns 0 to cols - 1.
    static std::vector<std::vector<std::string>> ReadWorkbook(const std::string& path, int32_t rows, int32_t cols) {
        rtl::IPtr<host::IExcelService> excel;
        zov::GetExcelService(excel);
        std::vector<std::vector<std::string>> out;
        excel->Reset();
        EXPECT_TRUE(excel->OpenFile(path)) << excel->GetLastError();
        rtl::IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
        for (int32_t r = 0; r < rows; ++r) {
            out.emplace_back();
            for (int32_t c = 0; c < cols; ++c)
                out.back().push_back(cells->GetCellText(c, r));
        }
        excel->Reset();
        return out;
    }

    // The text of the report file that the collector's last entry names; the file is removed.
    std::string TakeReport() {
        EXPECT_EQ(Errors->GetLevel(), host::ERROR_LEVEL_REPORT_FILE) << Errors->GetAllText();
        if (Errors->GetLevel() != host::ERROR_LEVEL_REPORT_FILE)
            return {};
        const std::string path = Errors->GetText();
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        return rtl::DecodeTextFile(bytes);
    }

    std::string Base;
    rtl::IPtr<zov::ISSCHManager> Manager;
    rtl::IPtr<host::IErrorInfo> Errors;
};

} // namespace zovtest
