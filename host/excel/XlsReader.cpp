// Reading binary .xls workbooks: LibreOffice converts the file to .xlsx, which the .xlsx reader then reads. The
// converter gives what the .xls holds: formula results, booleans and errors, merges, dates and the active sheet.

#include "host/excel/OfficeConverter.h"
#include "host/excel/WorkbookReaders.h"

namespace host::excel {

void ReadXls(const std::string& path, TWorkbookData& book) {
    const std::string office = OfficeProgram();
    if (office.empty())
        throw rtl::Exception("未安装LibreOffice");
    TTempFolder temp;
    ReadXlsx(ConvertWithOffice(office, path, "xlsx", "Calc MS Excel 2007 XML", temp).string(), book);
}

} // namespace host::excel
