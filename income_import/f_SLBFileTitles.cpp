#include "income_import/f_SLBFileTitles.h"

#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/rtl/Strings.h"

namespace zov {

rtl::IPtr<ISLBTitles> ReadFileTitles(host::IFileCells* cells, int32_t startRow) {
    rtl::IPtr<ISLBTitles> titles = NewImportRules()->GetFiles()->Add()->GetTitles();
    int32_t cols = cells->ColCount();
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = startRow - 2; r >= 0; --r) {
            std::string text = rtl::Trim(cells->GetCellText(c, r));
            if (text.empty())
                continue;
            rtl::IPtr<ISLBTitle> title = titles->Add();
            title->SetColIndex(c);
            title->SetCaption(text);
            title->SetSampleData(rtl::Trim(cells->GetCellText(c, startRow - 1)));
            title->SetRelationTitle(0);
            break;
        }
    return titles;
}

rtl::IPtr<ISLBTitles> GetExcelFileTitle(int32_t startRow, const std::string& fileName, host::IErrorInfo* errorInfo) {
    rtl::IPtr<host::IExcelService> excel = RequireExcelService();
    excel->Reset();
    if (!excel->OpenFile(fileName)) {
        std::string error = excel->GetLastError();
        errorInfo->Add(host::ERROR_LEVEL_MESSAGE, error.empty() ? "读取文件出错。" : error);
        return NewImportRules()->GetFiles()->Add()->GetTitles();
    }
    rtl::IPtr<ISLBTitles> titles = ReadFileTitles(excel->GetActiveSheet()->GetCells().get(), startRow);
    // The check is done: the service lets the workbook go (the host keeps an unchanged one for the import that
    // opens the same file next).
    excel->Reset();
    return titles;
}

} // namespace zov
