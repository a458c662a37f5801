/*
 * Saves the manager's records as separator-delimited text and rebuilds them from it. SaveData
 * takes the header from the first record's field names and builds the lines with DataFileLine;
 * LoadData splits the decoded file with ReadDataFileLines and sets each value by the header name
 * at the same position. Quoting, the NULL marker and the closing separator must survive the round
 * trip, so writer and reader have to change together. Both methods work on FItems and on
 * FDataFileName, which Init composes.
 */
#include "income_import/f_SLBImportData.h"

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "income_import/f_SLBImportManager.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"

namespace zov {

using rtl::IPtr;

namespace {

// The value must not be empty, since front() reads it unchecked; AppendField handles empty values
// first. A leading blank needs the marks because the reader skips blanks before a field.
bool NeedsQuotes(const std::string& value) {
    if (value == SLBNullValue || value.front() == ' ')
        return true;
    return value.find_first_of("|'\"\r\n") != std::string::npos;
}

// The separator follows the last field too. For example a"b becomes "a""b"| and an empty value
// becomes NULL|, which holds its position in the line.
void AppendField(std::string& line, const std::string& value) {
    if (value.empty()) {
        line += SLBNullValue;
    } else if (!NeedsQuotes(value)) {
        line += value;
    } else {
        line += '"';
        for (char c : value) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    line += '|';
}

} // namespace

std::string DataFileLine(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& f : fields)
        AppendField(line, f);
    return line;
}

std::vector<std::vector<std::string>> ReadDataFileLines(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        std::vector<std::string>& fields = lines.emplace_back();
        for (;;) {
            while (i < n && text[i] == ' ')
                ++i;
            if (i < n && text[i] == '"') {
                std::string value;
                // A doubled mark stands for one mark and reading goes on, while a single one ends
                // the value. An unclosed value runs to the end of the text, line breaks included.
                for (++i; i < n; ++i) {
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            value += '"';
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += text[i];
                }
                // Anything between the closing mark and the separator belongs to no value.
                while (i < n && text[i] != '|' && text[i] != '\r' && text[i] != '\n')
                    ++i;
                // Pushed even when empty, unlike a bare field, and not compared with the marker,
                // so a quoted NULL comes back as text.
                fields.push_back(std::move(value));
            } else {
                std::size_t start = i;
                while (i < n && text[i] != '|' && text[i] != '\r' && text[i] != '\n')
                    ++i;
                std::string_view value = text.substr(start, i - start);
                if (value == SLBNullValue)
                    fields.emplace_back();
                else if (!value.empty())
                    fields.emplace_back(value);
            }
            // After a line's closing separator one more round finds an empty bare field and adds
            // nothing, so A|NULL| gives two fields, A and an empty one.
            if (i < n && text[i] == '|') {
                ++i;
                continue;
            }
            break;
        }
        // The line break (CR LF, CR or LF) ends the line; one after the last line starts no new one.
        if (i < n && text[i] == '\r')
            ++i;
        if (i < n && text[i] == '\n')
            ++i;
    }
    return lines;
}

int32_t TSLBImportManager::SaveData(host::IProgressView* progress) {
    return Guarded("SaveData", -1, [this, progress] {
        IPtr<host::IProgressView> view = ProgressViewOrDefault(IPtr<host::IProgressView>(progress));
        int32_t count = FItems->GetCount();
        view->Start("正在保存数据...", count, "进度");
        TScopeExit finish([&view] { view->Finish(); });
        // Without a record there are no names for a header, so an empty list is stored as no file;
        // a leftover file would bring the old records back at the next LoadData.
        if (count == 0) {
            if (rtl::FileExists(FDataFileName) && !rtl::DeleteFile(FDataFileName))
                throw rtl::EFCreateError("无法删除数据文件" + FDataFileName);
            return 0;
        }
        IPtr<host::ITaxItem> record;
        FItems->GetTaxItem(0, record);
        std::vector<std::string> names;
        for (int32_t f = 0; f < record->FieldCount(); ++f)
            names.push_back(record->FieldName(f));
        std::string text(rtl::Utf8Bom);
        text += DataFileLine(names) + "\r\n";
        for (int32_t i = 0; i < count; ++i) {
            view->SetStep(i);
            view->ProcessMessages();
            FItems->GetTaxItem(i, record);
            // Values are matched by position alone, so each record must list its fields in the
            // order of the first record, whose names form the header.
            std::vector<std::string> values;
            for (int32_t f = 0; f < record->FieldCount(); ++f)
                values.push_back(record->GetValueByName(record->FieldName(f)));
            text += DataFileLine(values) + "\r\n";
        }
        // FModified is cleared only after the write has returned, so a throw leaves the changes
        // marked as unsaved.
        rtl::AtomicWriteFile(FDataFileName, text);
        AddMessage("数据保存成功！");
        FModified = false;
        return 0;
    });
}

int32_t TSLBImportManager::LoadData(host::IProgressView* progress) {
    return Guarded("LoadData", -1, [this, progress] {
        IPtr<host::IProgressView> view = ProgressViewOrDefault(IPtr<host::IProgressView>(progress));
        view->Start("加载数据...", 100, "进度");
        TScopeExit finish([&view] { view->Finish(); });
        // A missing or empty file counts as success and leaves the current records in place; they
        // are cleared only once a header is found.
        if (!rtl::FileExists(FDataFileName))
            return 0;
        std::vector<std::vector<std::string>> lines =
            ReadDataFileLines(rtl::DecodeTextFile(rtl::ReadFileBytes(FDataFileName)));
        if (lines.empty())
            return 0;
        const std::vector<std::string>& header = lines.front();
        if (header.empty()) {
            AddMessage("文件不正确，请检查！");
            return -1;
        }
        FItems->Clear();
        // A record in ExceptionItems must also be in Items: marks of records no longer listed go with them.
        FExceptionItems->Clear();
        view->SetStepCount(static_cast<int32_t>(lines.size()));
        for (std::size_t k = 1; k < lines.size(); ++k) {
            view->SetStep(static_cast<int32_t>(k));
            view->ProcessMessages();
            IPtr<host::ITaxItem> record;
            NewItem(record);
            const std::vector<std::string>& fields = lines[k];
            // The shorter of header and line sets the limit: with 5 names and 3 values the last
            // two fields keep what NewItem gave them.
            for (std::size_t c = 0; c < header.size() && c < fields.size(); ++c) {
                // A saved 0.00 is set too: a field the host derives from an earlier one (SRE from SRE_CJ) must
                // come back as saved, not as derived.
                if (fields[c].empty())
                    continue;
                try {
                    record->SetValueByName(header[c], fields[c]);
                } catch (const rtl::Exception&) {
                    // A value the record refuses keeps the record's default.
                }
            }
            FItems->AddTaxItem(record.get());
            if (HasError(record.get()))
                FExceptionItems->AddTaxItem(record.get());
        }
        return 0;
    });
}

} // namespace zov
