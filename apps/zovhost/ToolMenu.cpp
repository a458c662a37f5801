#include "apps/zovhost/ToolMenu.h"

#include <iterator>

namespace zovhost {

namespace {

const TToolMenuEntry Entries[] = {
    {"ShowPLXXXGProc", "0301080002", "工具箱-数据批量修改"},
    {"ShowSetIncome", "0301080003", "工具箱-个税速录宝-收入信息导入规则"},
    {"ShowImportIncome", "0402010004", "工具箱-个税速录宝-收入信息导入"},
    {"ShowBHSFSQ", "0301080004", "工具箱-不含税反算器"},
    {"ShowSFZHMZHProc", "0301080005", "工具箱-身份证号验证转换"},
    {"ShowSJQL", "0301080007", "工具箱-数据清理"},
    {"ShowViewDetailDlg", "0301080009", "工具箱-全年一次性奖金筹划"},
    {"ShowTaxChanger", "", "换证工具"},
    {"ShowSBDYTX", "0402010002", "工具箱-申报提醒订阅"},
    {"ShowHY", "0402010003", "工具箱-衡苑"},
};

} // namespace

const TToolMenuEntry* ToolMenu(std::size_t& count) {
    count = std::size(Entries);
    return Entries;
}

const TToolMenuEntry* FindToolMenuEntry(const std::string& exportName) {
    for (const TToolMenuEntry& e : Entries)
        if (exportName == e.Export)
            return &e;
    return nullptr;
}

std::string ToolMenuNames() {
    std::string names;
    for (const TToolMenuEntry& e : Entries)
        names += (names.empty() ? "" : ", ") + std::string(e.Export);
    return names;
}

} // namespace zovhost
