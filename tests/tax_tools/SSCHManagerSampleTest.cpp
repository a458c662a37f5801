// The planning manager on the sample installation: the host's own database holds the planning table.

#include "frame/f_FormatSettings.h"
#include "host/sysinfo/Installation.h"
#include "tax_tools/f_SSCHManager.h"
#include "tests/frame/FrameTesting.h"
#include "tests/support/TempDir.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SSCHManagerOnSample : public zovtest::HostedUnits {
protected:
    void SetUp() override {
        HostedUnits::SetUp();
        zov::InitModuleFormatSettings();
        fs::copy(fs::path(ZOV_SOURCE_DIR) / "samples", FDir, fs::copy_options::recursive);
        host::OpenInstallation(FDir);
    }
    void TearDown() override {
        zov::FinalizeSSCHManager();
        host::CloseInstallation();
        HostedUnits::TearDown();
    }
    rtltest::TTempDir FTemp{"sschsample"};
    std::string FDir = FTemp.Folder();
};

TEST_F(SSCHManagerOnSample, RowsSavedInTheMonthLoadBackPlanned) {
    rtl::IPtr<zov::ISSCHManager> manager;
    zov::GetSSCHManager(manager);
    ASSERT_TRUE(manager);
    rtl::IPtr<zov::ISSCHItems> rows;
    manager->NewItems(rows);
    rtl::IPtr<zov::ISSCHItem> row;
    manager->NewItem(row);
    manager->SetFieldTextByCode(row.get(), "GH", "0001");
    manager->SetFieldTextByCode(row.get(), "XM", "张三");
    manager->SetFieldTextByCode(row.get(), "ZZHM", "110105198001010017");
    manager->SetFieldTextByCode(row.get(), "CHQBYXZ", "8000");
    manager->SetFieldTextByCode(row.get(), "CHQQNYCXJJ", "20000");
    rows->Add(row.get());
    std::string options = "SAVETYPE=INSERT;";
    rtl::IPtr<host::IErrorInfo> errors;
    manager->GetErrorInfo(errors);
    ASSERT_EQ(manager->SaveObjects(rows.get(), options, nullptr), 0) << errors->GetAllText();

    rtl::IPtr<zov::ISSCHItems> loaded;
    ASSERT_EQ(manager->LoadObjects(loaded, true, nullptr, nullptr), 0) << errors->GetAllText();
    ASSERT_EQ(loaded->GetCount(), 2) << "the summary row and the saved row";
    rtl::IPtr<zov::ISSCHItem> back;
    loaded->GetItem(1, back);
    std::string text;
    manager->GetFieldTextByCode(back.get(), "XM", text);
    EXPECT_EQ(text, "张三");
    manager->GetFieldTextByCode(back.get(), "CHQBYXZ", text);
    EXPECT_EQ(text, "8000.00");
}

} // namespace
