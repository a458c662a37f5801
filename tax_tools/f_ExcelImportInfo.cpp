#include "tax_tools/f_ExcelImportInfo.h"

#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace zov {

namespace {

constexpr const char* NothingToRead = "导入文件中没有可读取的信息！";

int16_t FileTypeOf(const std::string& fileName) {
    const std::string ext = rtl::UpperCase(rtl::ExtractFileExt(fileName));
    if (ext == ".XLS")
        return 1;
    if (ext == ".XLSX")
        return 2;
    if (ext == ".ET")
        return 3;
    if (ext == ".TXT")
        return 4;
    return 0;
}

} // namespace

bool TImportRuleInfo::MatchesTitle(const std::string& title) const {
    const std::string trimmed = rtl::Trim(title);
    // Adjacent aliases meet in "||", which an empty title would otherwise find.
    if (trimmed.empty())
        return false;
    std::string key(1, '|');
    key += rtl::StringReplace(trimmed, "|", "||", rtl::rfReplaceAll);
    key += '|';
    return Aliases.find(key) != std::string::npos;
}

TImportRuleInfo* TImportRuleList::AddRule(const std::string& caption, const std::string& aliases,
                                          const std::string& fieldCode, bool mustImport) {
    auto rule = std::make_unique<TImportRuleInfo>();
    rule->Caption = rtl::Trim(caption);
    rule->Aliases = rtl::Trim(aliases);
    rule->FieldCode = fieldCode;
    rule->MustImport = mustImport;
    rule->Index = Count();
    return Add(std::move(rule));
}

int32_t TImportRuleList::FindByTitle(const std::string& title) const {
    for (int32_t i = 0; i < Count(); ++i) {
        const TImportRuleInfo* rule = GetItem(i);
        if (!rule->Assigned && rule->MatchesTitle(title))
            return i;
    }
    return -1;
}

bool TExcelImportInfo::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IExcelImportInfo>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

void TExcelImportInfo::SetFileName(const std::string& Value) {
    if (rtl::SameText(Value, FFileName))
        return;
    FFileName = Value;
    FFileType = FileTypeOf(Value);
}

void TExcelImportInfo::Clear() {
    FHasTitle = false;
    FTitleRow = -1;
    FFileName.clear();
    FFileType = 0;
    FColList.Clear();
    FRuleList.Clear();
}

bool TExcelImportInfo::CanImport() {
    try {
        FLastError.clear();
        if (FRuleList.Count() == 0) {
            FLastError = "导入规则信息为空，请检查！";
            return false;
        }
        if (FColList.Count() == 0) {
            FLastError = "导入列信息为空，请检查！";
            return false;
        }
        for (int32_t i = 0; i < FRuleList.Count(); ++i) {
            const TImportRuleInfo* rule = FRuleList.GetItem(i);
            if (rule->MustImport && !rule->Assigned) {
                FLastError = rtl::Format("[%s]为必导入列，请选择！", {rule->Caption});
                return false;
            }
        }
        return true;
    } catch (const rtl::Exception& e) {
        FLastError = "[TExcelImportInfo.CanImport]" + e.Message();
        return false;
    }
}

bool TExcelImportInfo::ReadImportFile() {
    try {
        FLastError.clear();
        FColList.Clear();
        FTitleRow = -1;
        if (!rtl::FileExists(FFileName)) {
            FLastError = rtl::Format("您选择的导入文件[%s]不存在！", {rtl::ExtractFileName(FFileName)});
            return false;
        }
        switch (FFileType) {
        case 1:
        case 2:
        case 3:
            return DoReadImportFile_Excel();
        case 4:
            return DoReadImportFile_Text();
        default:
            FLastError = "不支持的导入文件类型！";
            return false;
        }
    } catch (const rtl::Exception& e) {
        FLastError = "[TExcelImportInfo.ReadImportFile]" + e.Message();
        return false;
    }
}

bool TExcelImportInfo::DoReadImportFile_Excel() {
    try {
        FLastError.clear();
        FColList.Clear();
        rtl::IPtr<host::IExcelService> excel;
        GetExcelService(excel);
        Required(excel, "Excel服务")->Reset();
        if (!excel->OpenFile(FFileName)) {
            FLastError = "读取导入文件出错：" + excel->GetLastError();
            return false;
        }
        rtl::IPtr<host::IExcelSheet> sheet = excel->GetActiveSheet();
        if (!sheet) {
            FLastError = NothingToRead;
            return false;
        }
        return ReadColumns(sheet->GetCells().get(), sheet->RowCount(), sheet->ColCount());
    } catch (const rtl::Exception& e) {
        FLastError = "[TExcelImportInfo.DoReadImportFile_Excel]" + e.Message();
        return false;
    }
}

bool TExcelImportInfo::DoReadImportFile_Text() {
    try {
        FLastError.clear();
        FColList.Clear();
        rtl::IPtr<host::ITextService> text;
        GetTextService(text);
        Required(text, "文本服务")->Reset();
        if (!text->LoadFromFile(FFileName)) {
            FLastError = "读取导入文件出错：" + text->GetLastError();
            return false;
        }
        rtl::IPtr<host::IFileCells> cells = text->GetCells();
        if (!cells) {
            FLastError = NothingToRead;
            return false;
        }
        return ReadColumns(cells.get(), cells->RowCount(), cells->ColCount());
    } catch (const rtl::Exception& e) {
        FLastError = "[TExcelImportInfo.DoReadImportFile_Text]" + e.Message();
        return false;
    }
}

bool TExcelImportInfo::ReadColumns(host::IFileCells* cells, int32_t rowCount, int32_t colCount) {
    if (!cells || rowCount <= 0 || colCount <= 0) {
        FLastError = NothingToRead;
        return false;
    }
    int32_t titleRow = 0;
    while (titleRow < rowCount && cells->IsEmptyRow(titleRow))
        ++titleRow;
    if (titleRow >= rowCount) {
        FLastError = NothingToRead;
        return false;
    }
    FTitleRow = titleRow;
    const bool hasSampleRow = titleRow + 1 < rowCount;
    for (int32_t c = 0; c < colCount; ++c) {
        auto col = std::make_unique<TImportColInfo>();
        col->Title = rtl::Trim(cells->GetCellText(c, titleRow));
        col->ColIndex = c;
        col->RuleIndex = FRuleList.FindByTitle(col->Title);
        if (col->RuleIndex != -1)
            FRuleList.GetItem(col->RuleIndex)->Assigned = true;
        if (hasSampleRow)
            col->Sample = rtl::Trim(cells->GetCellText(c, titleRow + 1));
        FColList.Add(std::move(col));
    }
    return true;
}

void NewExcelImportInfo(rtl::IPtr<IExcelImportInfo>& Info) {
    Info = rtl::MakeIntf<TExcelImportInfo>();
}

} // namespace zov
