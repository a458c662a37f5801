#include "host/datamaintain/DataMaintain.h"

#include "host/HostDatabase.h"
#include "host/ListService.h"
#include "host/ServiceClasses.h"
#include "host/sysinfo/Installation.h"
#include "host/taxitems/TaxItemStore.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <map>
#include <memory>
#include <set>

namespace host {

namespace {

using json = nlohmann::ordered_json;

RTL_DECLARE_EXCEPTION(EDataMaintainError, rtl::Exception);

const char* const ManifestEntry = "manifest.json";
const char* const BackupKind = "zovhost-data-backup";
const char* const ConfigSection = "DataMaintain";
const char* const ConfigBackupDir = "BackupDir";

std::string YearEntry(const std::string& year) {
    return "TaxItems/" + year + ".json";
}

// The installation's folder for a path given relatively, so that a script can name a backup.
std::string InInstallation(const std::string& path) {
    return !path.empty() && path[0] != '/' ? CurrentInstallation()->BaseFolder() + path : path;
}

// stem.ZIP, or stem_2.ZIP, stem_3.ZIP ... when that is taken.
std::string FreeBackupName(const std::string& stem) {
    std::string name = stem + ".ZIP";
    for (int32_t n = 2; rtl::FileExists(name) || rtl::FileExists(name + ".part"); ++n)
        name = stem + "_" + std::to_string(n) + ".ZIP";
    return name;
}

bool IsYearText(const std::string& text) {
    return text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The rows of one year of the open agent, in their stored order, as the backup keeps them.
json YearRows(THostDatabase& db, int32_t agent, const std::string& year) {
    json rows = json::array();
    db.Query("SELECT ItemCode, Period, ZZLX, ZZHM, XM, YNSE, SRE, Fields FROM TaxItems WHERE AgentId = ? AND "
             "substr(Period, 1, 4) = ? ORDER BY ID",
             {int64_t{agent}, year}, [&](const std::vector<TDBValue>& r) {
                 rows.push_back({{"ItemCode", DBValueText(r[0])},
                                 {"Period", DBValueText(r[1])},
                                 {"ZZLX", DBValueText(r[2])},
                                 {"ZZHM", DBValueText(r[3])},
                                 {"XM", DBValueText(r[4])},
                                 {"YNSE", std::get<int64_t>(r[5])},
                                 {"SRE", std::get<int64_t>(r[6])},
                                 {"Fields", DBValueText(r[7])}});
             });
    return rows;
}

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// An archive opened for reading, closed (and discarded) however the scope ends.
struct TZipReader {
    explicit TZipReader(const std::string& fileName) {
        int code = 0;
        FZip = zip_open(fileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!FZip)
            throw EDataMaintainError(rtl::Format("文件[%s]不是有效的数据备份文件：%s", {fileName, ZipErrorText(code)}));
    }
    ~TZipReader() { zip_discard(FZip); }
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    // The entry's bytes; reading checks its CRC. Raises when the entry is missing or damaged.
    std::string Read(const std::string& name) const {
        zip_stat_t st;
        zip_file_t* file = zip_stat(FZip, name.c_str(), 0, &st) == 0 ? zip_fopen(FZip, name.c_str(), 0) : nullptr;
        if (!file)
            throw EDataMaintainError("备份文件缺少[" + name + "]。");
        std::string bytes(static_cast<size_t>(st.size), '\0');
        const zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
        // Closed whatever the read gave: a damaged entry still holds its reader.
        const bool closed = zip_fclose(file) == 0;
        if (got != static_cast<zip_int64_t>(bytes.size()) || !closed)
            throw EDataMaintainError("备份文件中的[" + name + "]已损坏。");
        return bytes;
    }

    zip_t* FZip = nullptr;
};

// Writes the entries into a new archive fileName; raises with libzip's reason.
void WriteZip(const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& entries) {
    int code = 0;
    zip_t* zip = zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        throw EDataMaintainError(rtl::Format("备份文件[%s]无法创建：%s", {fileName, ZipErrorText(code)}));
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            const std::string reason = zip_strerror(zip);
            zip_discard(zip);
            throw EDataMaintainError(rtl::Format("备份文件[%s]写入失败：%s", {fileName, reason}));
        }
    }
    // The entries' buffers are read here, while they are still alive.
    if (zip_close(zip) != 0) {
        const std::string reason = zip_strerror(zip);
        zip_discard(zip);
        throw EDataMaintainError(rtl::Format("备份文件[%s]写入失败：%s", {fileName, reason}));
    }
}

struct TProgress {
    TProgress(IProgressView* view, const std::string& text, int32_t steps) : FView(view) {
        if (FView)
            FView->Start(text, steps, "数据清理");
    }
    ~TProgress() {
        if (FView)
            FView->Finish();
    }
    void Step() {
        if (FView)
            FView->StepIt();
    }
    IProgressView* FView;
};

} // namespace

TDataClearAndRestore::TDataClearAndRestore() : FErrorInfo(rtl::MakeIntf<TErrorInfo>()) {}

void TDataClearAndRestore::GetYears(rtl::IPtr<IStringList>& years) {
    auto list = rtl::MakeIntf<TStringList>();
    auto installation = CurrentInstallation();
    THostDatabase& db = *installation->Database();
    EnsureTaxItemTables(db);
    db.Query("SELECT DISTINCT substr(Period, 1, 4) FROM TaxItems WHERE AgentId = ? AND substr(Period, 1, 4) < ? "
             "ORDER BY 1",
             {int64_t{installation->AgentId()}, installation->CurrentPeriod().substr(0, 4)},
             [&](const std::vector<TDBValue>& row) { list->Add(DBValueText(row[0])); });
    years = list;
}

bool TDataClearAndRestore::IsMonthEmpty(const std::string& month) {
    auto installation = CurrentInstallation();
    THostDatabase& db = *installation->Database();
    EnsureTaxItemTables(db);
    const auto count = db.QueryValue("SELECT COUNT(*) FROM TaxItems WHERE AgentId = ? AND Period = ?",
                                     {int64_t{installation->AgentId()}, month});
    return !count || std::get<int64_t>(*count) == 0;
}

std::string TDataClearAndRestore::GetBackupDir() {
    auto installation = CurrentInstallation();
    return rtl::IncludeTrailingPathDelimiter(InInstallation(
        installation->ReadConfig(TConfigScope::User, ConfigSection, ConfigBackupDir, installation->Folder("backup"))));
}

void TDataClearAndRestore::SetBackupDir(const std::string& dir) {
    CurrentInstallation()->WriteConfig(TConfigScope::User, ConfigSection, ConfigBackupDir,
                                       rtl::IncludeTrailingPathDelimiter(dir));
}

void TDataClearAndRestore::Report(const std::string& text) {
    auto installation = CurrentInstallation();
    const std::string fileName =
        installation->Folder("temp") + "SJQL_" + rtl::FormatDateTime("yyyymmddhhnnsszzz", rtl::Now()) + ".txt";
    // Marked as UTF-8, so that whoever shows the report never guesses its encoding.
    rtl::AtomicWriteFile(fileName, std::string(rtl::Utf8Bom) + text);
    FErrorInfo->Add(ERROR_LEVEL_REPORT_FILE, fileName);
}

int32_t TDataClearAndRestore::ClearAndBackup(IStringList* years, rtl::IInterface*, IProgressView* progress) {
    FErrorInfo->Clear();
    std::string partName;
    try {
        std::vector<std::string> chosen;
        for (int32_t i = 0; years && i < years->Count(); ++i)
            chosen.push_back(years->Get(i));
        if (chosen.empty())
            throw EDataMaintainError("请选择要清理的年度！");
        rtl::IPtr<IStringList> held;
        GetYears(held);
        std::set<std::string> cleanable;
        for (int32_t i = 0; i < held->Count(); ++i)
            cleanable.insert(held->Get(i));
        for (const std::string& year : chosen)
            if (!IsYearText(year) || !cleanable.count(year))
                throw EDataMaintainError(rtl::Format("[%s]年度没有可清理的历史数据。", {year}));

        auto installation = CurrentInstallation();
        THostDatabase& db = *installation->Database();
        const int32_t agent = installation->AgentId();
        TProgress view(progress, "正在清理并备份数据……", static_cast<int32_t>(chosen.size()) + 2);

        json manifest = {{"kind", BackupKind},
                         {"agentId", agent},
                         {"agentName", installation->AgentName()},
                         {"years", json::object()}};
        std::vector<std::pair<std::string, std::string>> entries;
        std::map<std::string, size_t> counts;
        for (const std::string& year : chosen) {
            json rows = YearRows(db, agent, year);
            counts[year] = rows.size();
            manifest["years"][year] = rows.size();
            entries.emplace_back(YearEntry(year), rows.dump());
            view.Step();
        }
        entries.emplace(entries.begin(), ManifestEntry, manifest.dump());

        const std::string dir = GetBackupDir();
        if (!rtl::ForceDirectories(dir))
            throw EDataMaintainError(rtl::Format("备份路径[%s]无法创建。", {dir}));
        std::string yearsText;
        for (const std::string& year : chosen)
            yearsText += (yearsText.empty() ? "" : "-") + year;
        const std::string fileName = FreeBackupName(dir + installation->AgentFolder() + "_" + yearsText);
        partName = fileName + ".part";
        WriteZip(partName, entries);

        // What the archive gives back must be exactly what was read, before a single row goes.
        {
            TZipReader reader(partName);
            for (const auto& [name, bytes] : entries)
                if (reader.Read(name) != bytes)
                    throw EDataMaintainError(rtl::Format("备份文件[%s]校验失败，数据未清理。", {partName}));
        }
        view.Step();
        if (!rtl::RenameFile(partName, fileName))
            throw EDataMaintainError(rtl::Format("备份文件[%s]无法保存，数据未清理。", {fileName}));
        partName.clear();

        try {
            db.Transaction([&] {
                for (const std::string& year : chosen) {
                    const int64_t removed = db.Exec(
                        "DELETE FROM TaxItems WHERE AgentId = ? AND substr(Period, 1, 4) = ?", {int64_t{agent}, year});
                    if (removed != static_cast<int64_t>(counts[year]))
                        throw EDataMaintainError(rtl::Format("[%s]年度的数据在备份时发生了变化。", {year}));
                }
            });
        } catch (const rtl::Exception& e) {
            // Nothing was removed: the backup of data still in place would only mislead a later restore.
            rtl::DeleteFile(fileName);
            throw EDataMaintainError("清理数据失败，数据未做任何改动：" + e.Message());
        }
        view.Step();

        std::string text = "数据清理完成。\r\n备份文件：" + fileName + "\r\n";
        for (const std::string& year : chosen)
            text += rtl::Format("%s年度：清理%d条记录\r\n", {year, static_cast<int32_t>(counts[year])});
        Report(text);
        return 0;
    } catch (const rtl::Exception& e) {
        if (!partName.empty())
            rtl::DeleteFile(partName);
        FErrorInfo->Add(ERROR_LEVEL_MESSAGE, e.Message());
        return -1;
    }
}

int32_t TDataClearAndRestore::Restore(const std::string& chosen, rtl::IInterface*, IProgressView* progress) {
    FErrorInfo->Clear();
    try {
        const std::string fileName = InInstallation(chosen);
        if (!rtl::FileExists(fileName))
            throw EDataMaintainError(rtl::Format("备份文件[%s]不存在。", {fileName}));
        auto installation = CurrentInstallation();
        THostDatabase& db = *installation->Database();
        EnsureTaxItemTables(db);
        const int32_t agent = installation->AgentId();

        TZipReader reader(fileName);
        json manifest;
        std::map<std::string, json> years;
        try {
            manifest = json::parse(reader.Read(ManifestEntry));
            if (manifest.value("kind", "") != BackupKind || !manifest["years"].is_object())
                throw EDataMaintainError("");
            for (const auto& [year, count] : manifest["years"].items()) {
                json rows = json::parse(reader.Read(YearEntry(year)));
                if (!IsYearText(year) || !rows.is_array() || rows.size() != count.get<size_t>())
                    throw EDataMaintainError("");
                years[year] = std::move(rows);
            }
        } catch (const json::exception&) {
            throw EDataMaintainError(rtl::Format("文件[%s]不是有效的数据备份文件。", {fileName}));
        } catch (const EDataMaintainError& e) {
            throw EDataMaintainError(e.Message().empty() ? rtl::Format("文件[%s]不是有效的数据备份文件。", {fileName})
                                                         : e.Message());
        }
        if (manifest.value("agentId", 0) != agent)
            throw EDataMaintainError(rtl::Format("备份文件属于扣缴义务人[%s]，不能恢复到当前扣缴义务人。",
                                                 {manifest.value("agentName", std::string())}));

        TProgress view(progress, "正在恢复数据……", static_cast<int32_t>(years.size()));
        std::map<std::string, std::pair<int32_t, int32_t>> outcome; // restored, already there
        try {
            db.Transaction([&] {
                for (const auto& [year, rows] : years) {
                    auto& [added, kept] = outcome[year];
                    for (const json& r : rows) {
                        const std::vector<TDBValue> key = {
                            r.at("ItemCode").get<std::string>(), r.at("Period").get<std::string>(),
                            r.at("ZZLX").get<std::string>(), r.at("ZZHM").get<std::string>(), int64_t{agent}};
                        if (db.QueryValue("SELECT 1 FROM TaxItems WHERE ItemCode = ? AND Period = ? AND ZZLX = ? "
                                          "AND ZZHM = ? AND AgentId = ?",
                                          key)) {
                            ++kept;
                            continue;
                        }
                        db.Exec("INSERT INTO TaxItems (ItemCode, Period, ZZLX, ZZHM, AgentId, XM, YNSE, SRE, Fields) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                {key[0], key[1], key[2], key[3], key[4], r.at("XM").get<std::string>(),
                                 r.at("YNSE").get<int64_t>(), r.at("SRE").get<int64_t>(),
                                 r.at("Fields").get<std::string>()});
                        ++added;
                    }
                    view.Step();
                }
            });
        } catch (const json::exception&) {
            throw EDataMaintainError(rtl::Format("文件[%s]不是有效的数据备份文件，数据未做任何改动。", {fileName}));
        } catch (const rtl::Exception& e) {
            throw EDataMaintainError("恢复数据失败，数据未做任何改动：" + e.Message());
        }

        std::string text = "数据恢复完成。\r\n备份文件：" + fileName + "\r\n";
        for (const auto& [year, counts] : outcome) {
            text += rtl::Format("%s年度：恢复%d条记录", {year, counts.first});
            if (counts.second > 0)
                text += rtl::Format("，%d条记录已存在，未重复恢复", {counts.second});
            text += "\r\n";
        }
        Report(text);
        return 0;
    } catch (const rtl::Exception& e) {
        FErrorInfo->Add(ERROR_LEVEL_MESSAGE, e.Message());
        return -1;
    }
}

// The host prepares nothing for the stand-in's clean-up: every operation reads the installation afresh.
void TDataMaintainManager::Prepare(rtl::IInterface*, int32_t) {}

void TDataMaintainManager::GetDataClearAndRestore(rtl::IPtr<IDataClearAndRestore>& service) {
    if (!FClearAndRestore)
        FClearAndRestore = rtl::MakeIntf<TDataClearAndRestore>();
    service = FClearAndRestore;
}

namespace {
const ServiceClassRegistrar dataMaintainClass(IDataMaintainManager::IID, [] {
    return rtl::IPtr<rtl::IInterface>(static_cast<IDataMaintainManager*>(new TDataMaintainManager));
});
} // namespace

} // namespace host
