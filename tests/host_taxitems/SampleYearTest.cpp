#include "host/sysinfo/Installation.h"
#include "host/taxitems/TaxItem.h"
#include "host/taxitems/TaxItemStore.h"
#include "host/taxitems/TaxpayerLookup.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The sample installation's current-year agent: every stored wage item is what the host calculates from the
// months before it, so a fresh installation shows cumulative withholding that adds up.
TEST(SampleYear, StoredWagesOfTheCurrentYearAgentAreTheHostsOwnFigures) {
    const rtltest::TTempDir dir("zov-sample-year");
    std::filesystem::copy(std::string(ZOV_SOURCE_DIR) + "/samples", dir.Folder(),
                          std::filesystem::copy_options::recursive);
    host::OpenInstallation(dir.Folder());
    host::CurrentInstallation()->WriteConfig(host::TConfigScope::System, "Company", "AgentId", "2");
    EXPECT_EQ(host::CurrentTaxPeriod(), "202612");
    const auto items =
        host::LoadItems(*host::CurrentInstallation()->Database(), {host::ItemCodeZCGZXJ, {}, {}, {}, {}});
    EXPECT_EQ(items.size(), 33u); // three employees, January to November
    for (const rtl::IPtr<host::TTaxItem>& stored : items) {
        rtl::IPtr<host::TTaxItem> item = host::NewTaxItem(host::ItemCodeZCGZXJ);
        item->Assign(stored.get());
        ASSERT_EQ(item->Calculate(0), 0);
        const std::string what = stored->GetXM() + " " + stored->GetPeriod();
        EXPECT_EQ(item->GetTax(), stored->GetTax()) << what;
        EXPECT_EQ(item->GetValueByName("LJYNSE"), stored->GetValueByName("LJYNSE")) << what;
        EXPECT_EQ(item->GetValueByName("RZYS"), stored->GetValueByName("RZYS")) << what;
    }
    // The first agent keeps its own period and sees none of them.
    host::CurrentInstallation()->WriteConfig(host::TConfigScope::System, "Company", "AgentId", "1");
    // (its own items are those of its past years 2016 and 2017).
    for (const auto& own :
         host::LoadItems(*host::CurrentInstallation()->Database(), {host::ItemCodeZCGZXJ, {}, {}, {}, {}}))
        EXPECT_LT(own->GetPeriod(), "2018") << own->GetXM();
    host::CloseInstallation();
}

} // namespace
