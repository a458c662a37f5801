// The filing-reminder page on a copy of the sample installation: its account database behind "UxAccountMainCon".

#include "host/database/DBConnection.h"
#include "host/mainframe/MainFrame.h"
#include "host/modulelib/ModuleLibState.h"
#include "taxpayer_tools/f_SBTXDYPage.h"
#include "tests/frame/FrameTesting.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Checks the address that the page hands to the host's browser, and the functions that read the
// user and companies from the account database and turn them into JSON and encoded query values.
// Most tests open the database, show the page through ShowPage and split the recorded address to
// look at its parts; others call the reading and encoding functions directly. The module state and
// the browser's record are shared by the whole process, so the fixture sets or clears them around
// each test. The database is not opened by SetUp, because one test needs the time before any
// connection exists.
const char* const SampleMac = "00-1A-2B-3C-4D-5E,00-1A-2B-3C-4D-5F";

// The three companies of the sample's open groups, with the enterprise client's user.
const char* const SampleCompanysJson =
    R"([{"userName":"王小明","mobile":"13800010001","nsrsbh":"91110105MA01SAMPLE","companyName":"北京示例科技有限公司",)"
    R"("djxh":"10111050000000001","hydm":"I"},)"
    R"({"userName":"王小明","mobile":"13800010001","nsrsbh":"91310115MA02BRANCH",)"
    R"("companyName":"北京示例科技有限公司上海分公司","djxh":"10131150000000002","hydm":"I"},)"
    R"({"userName":"王小明","mobile":"13800010001","nsrsbh":"91440300MA03TRADE","companyName":"深圳示例贸易有限公司",)"
    R"("djxh":"10144030000000003","hydm":"F"}])";

// Turns %XX into its byte and copies everything else, so "W10%3D" becomes "W10=". A % with fewer
// than two characters behind it is copied as it stands; two characters that are no hex digits make
// std::stoi throw.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += text[i];
    return out;
}

// Collects six bits per character and emits a byte whenever eight are there: in "QUJD" the second
// character brings the count to 12, which yields 'A' and leaves 4 bits for the next byte. Input
// must be plain Base64 with the percent encoding already removed, since a character outside the
// alphabet has no index.
std::string Base64Decode(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        // Padding ends the data and the leftover bits are dropped: "W10=" holds 18 bits, of which
        // 16 become "[]".
        if (c == '=')
            break;
        bits = (bits << 6) | static_cast<uint32_t>(alphabet.find(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The address's base and its query values as they stand in it, in the order of the keys.
struct TPageAddress {
    std::string Base;
    std::vector<std::pair<std::string, std::string>> Query;
    std::string Value(const std::string& key) const {
        for (const auto& [k, v] : Query)
            if (k == key)
                return v;
        // A marker rather than an empty string, so that a key that is absent can be told from one
        // sent with an empty value.
        return "<missing>";
    }
    // The percent encoding has to go first, because it hides the '=' and '+' of the Base64 text.
    // It does not suit title, which is percent-encoded without Base64.
    std::string Decoded(const std::string& key) const { return Base64Decode(PercentDecode(Value(key))); }
};

// Values stay encoded, so tests can compare exactly what is sent. The base keeps its "#!" part,
// because the page's query follows that part.
TPageAddress SplitAddress(const std::string& url) {
    TPageAddress address;
    size_t q = url.find('?');
    address.Base = url.substr(0, q);
    std::string rest = q == std::string::npos ? "" : url.substr(q + 1);
    size_t start = 0;
    // The bound includes the end of the text, so a trailing '&' gives one more entry with an empty
    // key instead of vanishing; a check of the query's size then notices it.
    while (start <= rest.size() && !rest.empty()) {
        size_t amp = rest.find('&', start);
        std::string pair = rest.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t eq = pair.find('=');
        // Only the first '=' separates, so an unencoded one inside a value stays in the value. A
        // part without '=' becomes a key with an empty value.
        address.Query.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
        if (amp == std::string::npos)
            break;
        start = amp + 1;
    }
    return address;
}

class SBTXDYPage : public zovtest::HostedUnits {
protected:
    void SetUp() override {
        HostedUnits::SetUp();
        // Each test works on its own copy, because tests change the account database and delete
        // setup files.
        fs::copy(fs::path(ZOV_SOURCE_DIR) / "samples", FDir, fs::copy_options::recursive);
        host::TModuleLibState& state = host::ModuleLibState();
        state.CompanyInfo.AreaId = "110105";
        state.MacAddresses = SampleMac;
        state.CurSubAppCode = "93108";
        host::ClearBrowserEmbeds();
    }
    void TearDown() override {
        host::ResetModuleLibState();
        host::ClearBrowserEmbeds();
        HostedUnits::TearDown();
    }
    void OpenAccountDatabase() { host::OpenInstallationConnections(FDir); }
    // Registers the parameter under the same code that SetUp makes current; under another code the
    // page would not be given this address.
    void SetPageParam(const std::string& value) {
        host::ModuleLibState().AddSubApp("93108", "/opt/host/zov.so", FDir, {{"SMSURL_MUL", value}});
    }
    // Needs OpenAccountDatabase first, as it looks the connection up by name. A failed ASSERT
    // leaves only this method: the test is marked as failed but its next lines still run.
    void Exec(const std::string& sql, const host::TDBParams& params = {}) {
        rtl::IPtr<host::IDBConnection> connection;
        std::string err;
        host::GetDBConnection(connection, host::ACCOUNT_CONNECTION_NAME, err);
        ASSERT_TRUE(connection) << err;
        rtl::IPtr<host::IDBMechanism> mechanism;
        connection->GetMechanism(mechanism);
        rtl::IPtr<host::IDBCommand> command;
        mechanism->NewCommand(command);
        ASSERT_TRUE(command->Execute(sql, params)) << command->GetLastError();
    }
    // Shows the page as its form does and answers the one address embedded.
    std::string ShowPage(const std::string& paramText) {
        zov::TSBTXDYPage page(paramText, 7);
        page.ShowSMSForm(FPanel);
        auto calls = host::BrowserEmbeds();
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The count
        // covers everything since the last clearing, so a test that shows the page twice must call
        // ClearBrowserEmbeds in between.
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? std::string() : calls[0].Url;
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& line : LogLines())
            out.push_back(line.Msg);
        return out;
    }

    // Must stay above FDir, whose initializer asks it for the folder; members are initialized in
    // the order of declaration.
    rtltest::TTempDir FTemp{"sbtxdy"};
    std::string FDir = FTemp.Folder();
    // A made-up address that serves only to be recognised again in the recorded call. It must
    // never be dereferenced.
    vcl::TPanel* FPanel = reinterpret_cast<vcl::TPanel*>(0x5100);
};

TEST_F(SBTXDYPage, TheSampleAccountGivesTheAddressOfItsUserAndOpenCompanies) {
    OpenAccountDatabase();
    std::string url = ShowPage("dlqd=ABC;");
    auto calls = host::BrowserEmbeds();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Parent, FPanel);
    EXPECT_FALSE(calls[0].Flag);
    EXPECT_EQ(calls[0].Options, "Title=申报提醒订阅");
    EXPECT_EQ(calls[0].A, 0);
    EXPECT_EQ(calls[0].B, 0);

    TPageAddress address = SplitAddress(url);
    EXPECT_EQ(address.Base, "https://sbtx.example.cn/zsgzt/sstx/#!/app/index");
    ASSERT_EQ(address.Query.size(), 5u);
    const char* keys[] = {"areaId", "dlqd", "mac", "companys", "title"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(address.Query[i].first, keys[i]);
    EXPECT_EQ(address.Value("areaId"), "MTEwMTA1");
    EXPECT_EQ(address.Value("dlqd"), "QUJD");
    // The two addresses with their comma are 35 bytes, two more than a multiple of three, hence
    // one '=' of padding, sent as %3D.
    EXPECT_EQ(address.Value("mac"), "MDAtMUEtMkItM0MtNEQtNUUsMDAtMUEtMkItM0MtNEQtNUY%3D");
    EXPECT_EQ(address.Decoded("companys"), SampleCompanysJson) << "the company of the closed group is left out";
    // The title is the UTF-8 text percent-encoded directly, three bytes for each of its six
    // characters, unlike the other four values.
    EXPECT_EQ(address.Value("title"), "%E7%94%B3%E6%8A%A5%E6%8F%90%E9%86%92%E8%AE%A2%E9%98%85");

    auto messages = Messages();
    auto has = [&](const std::string& line) {
        return std::find(messages.begin(), messages.end(), line) != messages.end();
    };
    // The log carries the values as they were before encoding, and the finished address as it was
    // sent.
    EXPECT_TRUE(has("areaId:110105"));
    EXPECT_TRUE(has("dlqd:ABC"));
    EXPECT_TRUE(has(std::string("mac:") + SampleMac));
    EXPECT_TRUE(has(std::string("companys:") + SampleCompanysJson));
    EXPECT_TRUE(has("申报提醒订阅url:" + url));
}

TEST_F(SBTXDYPage, TheAccountDatabaseIsBuiltOnceFromTheInstallationsScripts) {
    OpenAccountDatabase();
    // Leaves a trace in the database file: if the second opening ran the scripts again, the
    // sample's user would be back.
    Exec("DELETE FROM UC_PERSON WHERE personType = 0");
    host::ResetModuleLibState();
    OpenAccountDatabase();
    EXPECT_EQ(zov::ReadSBTXDYUser().UserName, "") << "an existing account.db is opened as it is";
    EXPECT_EQ(zov::ReadSBTXDYCompanies().size(), 3u);
}

TEST_F(SBTXDYPage, AnAgencyClientSendsItsOwnUser) {
    OpenAccountDatabase();
    host::ModuleLibState().AppVerTypeCode = "10";
    zov::TSBTXDYUser user = zov::ReadSBTXDYUser();
    EXPECT_EQ(user.UserName, "李代理");
    EXPECT_EQ(user.Mobile, "13900020002");
    // The user is chosen by the version code at each call, so a change takes effect without
    // opening the database again.
    host::ModuleLibState().AppVerTypeCode = "11";
    EXPECT_EQ(zov::ReadSBTXDYUser().UserName, "王小明");
}

TEST_F(SBTXDYPage, TheLoginChannelAndTheBaseAddressFallBackToTheirDefaults) {
    OpenAccountDatabase();
    // The first two cases give the encoded default, "DKDJ2.1zov". The third shows that an empty
    // value is passed over for a later one of the same name, the fourth that the name is matched
    // without regard to case.
    const struct {
        const char* ParamText;
        const char* Dlqd;
    } cases[] = {
        {"", "REtESjIuMXpvdg%3D%3D"},
        {"mode=1;", "REtESjIuMXpvdg%3D%3D"},
        {"dlqd=;dlqd=XYZ", "WFla"},
        {"DLQD=ABC", "QUJD"},
    };
    for (const auto& c : cases) {
        host::ClearBrowserEmbeds();
        EXPECT_EQ(SplitAddress(ShowPage(c.ParamText)).Value("dlqd"), c.Dlqd) << c.ParamText;
    }
    SetPageParam("https://sms.example.org/page/#!/app/index");
    host::ClearBrowserEmbeds();
    EXPECT_EQ(SplitAddress(ShowPage("")).Base, "https://sms.example.org/page/#!/app/index");
}

TEST_F(SBTXDYPage, WithoutTheAccountDatabaseThePageOpensWithEmptyParts) {
    // No connection "UxAccountMainCon" at all, then a connection to a database without the tables.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            // Without this folder the new database gets no tables. It must go before the
            // connection is opened, and this round must come second, since the first needs no
            // connection at all.
            fs::remove_all(fs::path(FDir) / "setup" / "account");
            OpenAccountDatabase();
        }
        EXPECT_EQ(zov::ReadSBTXDYUser().UserName, "") << round;
        EXPECT_TRUE(zov::ReadSBTXDYCompanies().empty()) << round;
        host::ClearBrowserEmbeds();
        TPageAddress address = SplitAddress(ShowPage(""));
        EXPECT_EQ(address.Value("companys"), "W10%3D") << "[] in Base64, round " << round;
        // The area comes from the module state and not from the database, so it is still sent.
        EXPECT_EQ(address.Value("areaId"), "MTEwMTA1");
    }
}

TEST_F(SBTXDYPage, SixtyCompaniesGiveTheFirstFifty) {
    OpenAccountDatabase();
    // The sample's own companies would otherwise take places among the fifty.
    Exec("DELETE FROM UC_COMPANY");
    for (int i = 1; i <= 60; ++i)
        Exec("INSERT INTO UC_COMPANY (C_ID, G_ID, QYSBH, QYMC, DJXH, HYDL_DM) VALUES (?, 1, ?, ?, '', 'I')",
             {int64_t{i}, "9111" + std::to_string(1000 + i), "公司" + std::to_string(i)});
    auto companies = zov::ReadSBTXDYCompanies();
    ASSERT_EQ(companies.size(), 50u);
    // Row i carries "9111" followed by 1000 + i, so the first is 91111001 and the fiftieth
    // 91111050: the limit keeps the start of the list.
    EXPECT_EQ(companies.front().Nsrsbh, "91111001");
    EXPECT_EQ(companies.back().Nsrsbh, "91111050");
    EXPECT_EQ(companies.back().CompanyName, "公司50");
}

TEST_F(SBTXDYPage, NoUserRowLeavesNameAndMobileEmptyInEveryObject) {
    OpenAccountDatabase();
    Exec("DELETE FROM UC_PERSON");
    zov::TSBTXDYUser user = zov::ReadSBTXDYUser();
    std::string json = zov::SBTXDYCompanysJson(user, zov::ReadSBTXDYCompanies());
    // rfind from position 0 that answers 0 is a test of the beginning only; the companies are
    // still listed although no user was found.
    EXPECT_EQ(json.rfind(R"([{"userName":"","mobile":"","nsrsbh":"91110105MA01SAMPLE",)", 0), 0u) << json;
    EXPECT_EQ(json.find("王小明"), std::string::npos);
}

TEST_F(SBTXDYPage, ABaseAddressThatIsNoWebAddressOpensNothing) {
    OpenAccountDatabase();
    SetPageParam("file:///etc/passwd");
    // ShowPage is of no use here, as it expects one embedded address.
    zov::TSBTXDYPage page("", 0);
    page.ShowSMSForm(FPanel);
    EXPECT_TRUE(host::BrowserEmbeds().empty());
    auto messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "[ShowSMSForm]申报提醒订阅地址不是网址：file:///etc/passwd"),
              messages.end());
}

// Base64's '+' and '=' go out as %2B and %3D, because a bare '+' in a query may be read as a
// space. Nine bytes need no padding, the ten of "DKDJ2.1zov" need two signs, and empty text stays
// empty.
TEST(SBTXDYValues, ChineseTextIsSentAsUtf8InBase64PercentEncoded) {
    const struct {
        const char* Text;
        const char* Encoded;
    } cases[] = {
        {"申报提醒订阅", "55Sz5oql5o%2BQ6YaS6K6i6ZiF"},
        {"王小明", "546L5bCP5piO"},
        {"DKDJ2.1zov", "REtESjIuMXpvdg%3D%3D"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zov::EncodeSBTXDYValue(c.Text), c.Encoded) << c.Text;
}

TEST(SBTXDYValues, TheCompanyListIsCompactJsonWithChineseUnescaped) {
    zov::TSBTXDYUser user{"王小明", "138"};
    EXPECT_EQ(zov::SBTXDYCompanysJson(user, {}), "[]");
    EXPECT_EQ(zov::SBTXDYCompanysJson(user, {{"9111", "北京\"示例\"", "1011", "I"}}),
              R"([{"userName":"王小明","mobile":"138","nsrsbh":"9111","companyName":"北京\"示例\"","djxh":"1011",)"
              R"("hydm":"I"}])");
    // A damaged record that is no UTF-8 does not stop the page.
    EXPECT_EQ(zov::SBTXDYCompanysJson({}, {{"1", "\xB1\xB1", "", ""}}),
              "[{\"userName\":\"\",\"mobile\":\"\",\"nsrsbh\":\"1\",\"companyName\":\"\xEF\xBF\xBD\xEF\xBF\xBD\","
              "\"djxh\":\"\",\"hydm\":\"\"}]");
}

} // namespace
