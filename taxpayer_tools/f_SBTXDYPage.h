#pragma once
// The filing-reminder subscription page: its address (the agent's area, the login channel, the computer's network
// addresses and the users and companies of the host's account database) and its embedding in the tool page's
// browser panel. The page's form keeps one of these and calls ShowSMSForm on every showing.

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {
class TPanel;
}

namespace zov {

constexpr const char* SBTXDY_TITLE = "申报提醒订阅";
// The sub-application parameter that names the page's base address.
constexpr const char* SBTXDY_URL_PARAM = "SMSURL_MUL";
// The login channel sent when the menu parameters name none.
constexpr const char* SBTXDY_DEFAULT_DLQD = "DKDJ2.1zov";
constexpr const char* SBTXDY_ACCOUNT_CONNECTION = "UxAccountMainCon";
// The page takes no more companies than this.
constexpr int32_t SBTXDY_MAX_COMPANIES = 50;

// The base address when the host defines no "SMSURL_MUL".
std::string DefaultSBTXDYUrl();

struct TSBTXDYUser {
    std::string UserName;
    std::string Mobile;
};

struct TSBTXDYCompany {
    std::string Nsrsbh;
    std::string CompanyName;
    std::string Djxh;
    std::string Hydm;
};

// The first user of the host's kind (agency clients, application type "10", have their own); empty fields when
// the account database gives none.
TSBTXDYUser ReadSBTXDYUser();
// The first companies of the open groups, at most SBTXDY_MAX_COMPANIES; none when the account database gives none.
std::vector<TSBTXDYCompany> ReadSBTXDYCompanies();
// A compact JSON array, one object per company with the user's name and mobile in each; "[]" for no company.
std::string SBTXDYCompanysJson(const TSBTXDYUser& User, const std::vector<TSBTXDYCompany>& Companies);
// A value as the page reads it: its text in the host's code page (GBK) in Base64, percent-encoded; a character
// that GBK lacks is sent as '?'.
std::string EncodeSBTXDYValue(const std::string& Text);

class TSBTXDYPage {
public:
    // ParamText: the menu parameters of the toolbox entry; Arg: the export's second argument.
    TSBTXDYPage(std::string ParamText, int32_t Arg) : FParamText(std::move(ParamText)), FArg(Arg) {}

    const std::string& ParamText() const { return FParamText; }
    int32_t Arg() const { return FArg; }

    // The page's address, built anew from the host's current data; each value's length is logged as it is read.
    // Raises rtl::Exception when the base address is no web address.
    std::string BuildUrl() const;
    // Builds the address and embeds the page in pnlWEB. A failure is logged under "[ShowSMSForm]" and leaves the
    // panel empty, as does a host program without a browser.
    void ShowSMSForm(vcl::TPanel* pnlWEB) const;

private:
    std::string FParamText;
    int32_t FArg;
};

} // namespace zov
