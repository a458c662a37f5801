#include "taxpayer_tools/f_SBTXDYPage.h"
#include "frame/f_Log.h"
#include "frame/f_MainFrame.h"
#include "frame/f_ParamStr.h"
#include "frame/f_SimAdoQuery.h"
#include "frame/f_ToolExports.h"
#include "platform/hostapi/ModuleLib.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"

#include <nlohmann/json.hpp>

namespace zov {

namespace {

const char* const UserSQL = " select USER_NAME,MOBILE from UC_PERSON where personType = ?";
const char* const CompanySQL = " select a.QYSBH,a.QYMC,a.DJXH,a.HYDL_DM from UC_COMPANY a, UC_GROUP b "
                               "where a.G_ID = b.G_ID and b.STATUS = '1' ";
// The host's application type of agency clients, whose users are kept as person type 1.
const char* const AgencyAppType = "10";

// Texts of the account database come back as UTF-8; the field object is shared, so each value is read at once.
std::string FieldText(TSimAdoQuery& query, int32_t index) {
    return query.GetField(index).AsString();
}

// The values are the user's (his MAC addresses, mobile, companies): the log keeps their keys and lengths only.
void LogLength(const char* key, const std::string& value) {
    LogMessage(std::string(key) + ": " + std::to_string(value.size()) + " bytes");
}

} // namespace

std::string DefaultSBTXDYUrl() {
    return "https://sbtx.example.cn/zsgzt/sstx/#!/app/index";
}

TSBTXDYUser ReadSBTXDYUser() {
    std::string appType;
    host::gsAppVerTypeCode(appType);
    TSimAdoQuery query(true);
    std::string errText;
    TSBTXDYUser user;
    if (ExecSQLByConnName(SBTXDY_ACCOUNT_CONNECTION, UserSQL, query, errText, true,
                          {int64_t{appType == AgencyAppType ? 1 : 0}}) &&
        query.RecordCount() > 0) {
        query.First();
        user.UserName = FieldText(query, 0);
        user.Mobile = FieldText(query, 1);
    }
    return user;
}

std::vector<TSBTXDYCompany> ReadSBTXDYCompanies() {
    TSimAdoQuery query(true);
    std::string errText;
    std::vector<TSBTXDYCompany> companies;
    if (!ExecSQLByConnName(SBTXDY_ACCOUNT_CONNECTION, CompanySQL, query, errText, true))
        return companies;
    const int32_t count = std::min(query.RecordCount(), SBTXDY_MAX_COMPANIES);
    query.First();
    for (int32_t i = 0; i < count; ++i, query.Next()) {
        TSBTXDYCompany& c = companies.emplace_back();
        c.Nsrsbh = FieldText(query, 0);
        c.CompanyName = FieldText(query, 1);
        c.Djxh = FieldText(query, 2);
        c.Hydm = FieldText(query, 3);
    }
    return companies;
}

std::string SBTXDYCompanysJson(const TSBTXDYUser& user, const std::vector<TSBTXDYCompany>& companies) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TSBTXDYCompany& c : companies) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["userName"] = user.UserName;
        item["mobile"] = user.Mobile;
        item["nsrsbh"] = c.Nsrsbh;
        item["companyName"] = c.CompanyName;
        item["djxh"] = c.Djxh;
        item["hydm"] = c.Hydm;
        list.push_back(std::move(item));
    }
    // A text that is not UTF-8 (a damaged account record) is written with replacement characters rather than
    // stopping the page.
    return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string EncodeSBTXDYValue(const std::string& text) {
    return UrlEncodeStr(Base64EncodeStr(rtl::Utf8ToGbk(text)));
}

std::string TSBTXDYPage::BuildUrl() const {
    std::string base = GetSubAppParamValue(GetModuleSubAppConfig(), SBTXDY_URL_PARAM, DefaultSBTXDYUrl());
    // The address goes to a browser inside the host: a local file or another scheme is not opened.
    if (!IsWebAddress(base))
        throw rtl::Exception("申报提醒订阅地址不是网址：" + base);

    const TSBTXDYUser user = ReadSBTXDYUser();
    const std::vector<TSBTXDYCompany> companies = ReadSBTXDYCompanies();

    host::TCompanyInfoRec company;
    host::GetCurCompanyInfo(company);
    LogLength("areaId", company.AreaId);

    std::string dlqd = GetParamStrValue(FParamText, "dlqd");
    if (dlqd.empty())
        dlqd = SBTXDY_DEFAULT_DLQD;
    LogLength("dlqd", dlqd);

    std::string mac;
    host::GetPhysicalMacAddressListStr(mac);
    LogLength("mac", mac);

    const std::string json = SBTXDYCompanysJson(user, companies);
    LogLength("companys", json);

    // The title is percent-encoded from UTF-8, as a browser sends the query's non-ASCII text.
    std::string url = base + "?areaId=" + EncodeSBTXDYValue(company.AreaId) + "&dlqd=" + EncodeSBTXDYValue(dlqd) +
                      "&mac=" + EncodeSBTXDYValue(mac) + "&companys=" + EncodeSBTXDYValue(json) +
                      "&title=" + UrlEncodeStr(SBTXDY_TITLE);
    // The base address is the installation's; the query carries the user's data and is not logged.
    LogMessage(std::string(SBTXDY_TITLE) + "url:" + base + " (" + std::to_string(url.size()) + " bytes)");
    return url;
}

void TSBTXDYPage::ShowSMSForm(vcl::TPanel* pnlWEB) const {
    LogEnter("ShowSMSForm");
    try {
        EmbedMultiProcWebBrowser(pnlWEB, BuildUrl(), false, std::string("Title=") + SBTXDY_TITLE, 0, 0);
    } catch (const rtl::Exception& e) {
        LogMessage("[ShowSMSForm]" + e.Message());
    }
    LogLeave("ShowSMSForm");
}

} // namespace zov
