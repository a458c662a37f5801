#include "host/sysinfo/SysServices.h"

#include "host/basefuncs/BaseFuncs.h"
#include "host/basefuncs/PrintDataSet.h"
#include "host/print/PdfReport.h"
#include "host/sysinfo/Installation.h"
#include "host/ui/UIScript.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace host {

std::string TSysInfo::GetBaseFolder() {
    return CurrentInstallation()->BaseFolder();
}

std::string TSysInfo::GetBitmapFolder() {
    return CurrentInstallation()->Folder("bitmaps");
}

std::string TSysInfo::GetImageFolder() {
    return CurrentInstallation()->Folder("images");
}

std::string TSysInfo::GetToolsFolder() {
    return CurrentInstallation()->Folder("tools");
}

std::string TSysInfo::GetTemplateFolder() {
    return CurrentInstallation()->Folder("templates");
}

std::string TSysInfo::GetReportFolder() {
    return CurrentInstallation()->Folder("reports");
}

std::string TSysInfo::GetConfigFolder() {
    return CurrentInstallation()->Folder("config");
}

std::string TSysInfo::GetTempFolder() {
    return CurrentInstallation()->Folder("temp");
}

std::string TSysInfo::GetSystemName() {
    return ReadSysConfig("SysConfig", "SystemName", "代扣代缴系统");
}

std::string TSysInfo::ReadSysConfig(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) {
    return CurrentInstallation()->ReadConfig(TConfigScope::System, section, key, defaultValue);
}

std::string TSysInfo::ReadConfig(const std::string& section, const std::string& key, const std::string& defaultValue) {
    return CurrentInstallation()->ReadConfig(TConfigScope::User, section, key, defaultValue);
}

void TSysInfo::WriteConfig(const std::string& section, const std::string& key, const std::string& value) {
    CurrentInstallation()->WriteConfig(TConfigScope::User, section, key, value);
}

int32_t TCompanyInfo::AgentId() {
    return CurrentInstallation()->AgentId();
}

std::string TCompanyInfo::GetAgentFolder() {
    return CurrentInstallation()->AgentFolder();
}

std::string TSBInfo::GetCurrentPeriod() {
    return CurrentInstallation()->CurrentPeriod();
}

bool TSBInfo::IsDeclared(const std::string& reportCode, const std::string& period) {
    return CurrentInstallation()->IsDeclared(reportCode, period);
}

int32_t TClientState::OnlineDisabled() {
    return rtl::StrToIntDef(CurrentInstallation()->ReadConfig(TConfigScope::System, "SysConfig", "OnlineDisabled", "0"),
                            0);
}

int32_t TGridOptions::MaxSortRows() {
    return rtl::StrToIntDef(
        CurrentInstallation()->ReadConfig(TConfigScope::System, "SysConfig", "MaxSortRows", "10000"), 10000);
}

bool THostFuncService::OpenHostFunction(vcl::TWinControl*, const std::string& code, std::string& result) {
    UIScript().Record("HostFunction", "", code);
    result.clear();
    rtl::MakeIntf<TBaseFuncs>()->SetParamValue(result, "ExecuteMsg", "模拟宿主中没有功能[" + code + "]。");
    return false;
}

bool THostFuncService::PrintReport(const std::string& layoutFile, const std::string& dataFile,
                                   const std::string& printerFile, int32_t, int32_t, intptr_t, IPrintDataSet* dataSet,
                                   IStringList*, std::string& errorText, IStringList*) {
    errorText.clear();
    for (const std::string* file : {&layoutFile, &dataFile, &printerFile})
        if (!rtl::FileExists(rtl::ToNativePath(*file))) {
            errorText = "打印文件[" + *file + "]不存在。";
            return false;
        }
    if (!dataSet) {
        errorText = "没有要打印的数据。";
        return false;
    }
    auto* records = dynamic_cast<TPrintDataSet*>(dataSet);
    if (!records) {
        errorText = "打印数据不是宿主的数据集。";
        return false;
    }
    // One document per print, named after the layout and the moment.
    const std::string stem = rtl::ChangeFileExt(rtl::ExtractFileName(layoutFile), "");
    const std::string file = CurrentInstallation()->Folder("reports") + "output/" + stem + "_" +
                             rtl::FormatDateTime("yyyymmddhhnnsszzz", rtl::Now()) + ".pdf";
    if (!WritePdfReport(file, ReadReportLayout(layoutFile, dataFile), *records, errorText))
        return false;
    UIScript().Record("Print", rtl::ExtractFileName(layoutFile),
                      rtl::IntToStr(dataSet->RecordCount()) + "条记录，已输出到" + file);
    return true;
}

std::string THostFuncService::GetLayoutKey() {
    return "ZovHost" + rtl::IntToStr(CurrentInstallation()->AgentId());
}

} // namespace host
