#include "tests/ui/NsrTesting.h"

#include "frame/f_FormatSettings.h"
#include "frame/f_ServiceAccess.h"
#include "host/sysinfo/Installation.h"
#include "platform/gdi/Graphics.h"
#include "platform/vcl/Forms.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace uitest {

void NsrDialogTest::SetUp() {
    HostedUnits::SetUp();
    zov::InitModuleFormatSettings();
    std::string tmpl = (fs::temp_directory_path() / "nsrtest.XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    FDir = tmpl + "/";
    fs::create_directories(FDir + "inst/setup");
    fs::copy(std::string(ZOV_SOURCE_DIR) + "/samples/setup", FDir + "inst/setup", fs::copy_options::recursive);
    host::OpenInstallation(FDir + "inst");
    host::UIScript().Clear();
}

void NsrDialogTest::TearDown() {
    vcl::Application().ProcessMessages();
    host::CloseInstallation();
    zov::FinalizeModuleFormatSettings();
    HostedUnits::TearDown();
    fs::remove_all(FDir);
}

rtl::IPtr<host::ITaxItem> NsrDialogTest::Record(const std::string& gh, const std::string& xm, const std::string& zzhm,
                                                const std::string& zzlx) {
    rtl::IPtr<host::ITaxItemManager> manager = zov::RequireZCGZXJManager();
    rtl::IPtr<host::ITaxItem> record;
    manager->NewItem(record, manager->GetItemCode());
    record->SetGH(gh);
    record->SetXM(xm);
    record->SetZZLX(zzlx);
    record->SetZZHM(zzhm);
    return record;
}

rtl::IPtr<host::ITaxItems> NsrDialogTest::Items(std::initializer_list<rtl::IPtr<host::ITaxItem>> records) {
    rtl::IPtr<host::ITaxItems> items = NoItems();
    for (const auto& r : records)
        items->AddTaxItem(r.get());
    return items;
}

rtl::IPtr<host::ITaxItems> NsrDialogTest::NoItems() {
    rtl::IPtr<host::ITaxItems> items;
    zov::RequireZCGZXJManager()->NewItems(items);
    return items;
}

rtl::IPtr<host::ITaxNsrManager> NsrDialogTest::Manager() {
    rtl::IPtr<host::ITaxNsrManager> manager;
    zov::GetTaxNsrManager(manager);
    return manager;
}

rtl::IPtr<host::INsrItems> NsrDialogTest::NsrList() {
    rtl::IPtr<host::INsrItems> list;
    Manager()->NewNsrList(list);
    return list;
}

rtl::IPtr<host::INsrItem> NsrDialogTest::Registered(const std::string& zzhm, const std::string& zzlx) {
    rtl::IPtr<host::INsrItem> nsr;
    Manager()->FindNsr(zzlx, zzhm, nsr);
    return nsr;
}

void NsrDialogTest::WithDialogs(const std::function<void()>& call, const std::vector<TStep>& steps) {
    // A dialog the steps leave open is cancelled; its close question about unsaved ticks is answered no.
    rtltest::RunWithDialogs(call, steps, [](std::size_t, vcl::TCustomForm&) { host::UIScript().PushAnswer("否"); });
}

std::vector<host::TUILine> NsrDialogTest::Lines(const std::string& kind) {
    std::vector<host::TUILine> lines;
    for (const host::TUILine& line : host::UIScript().Transcript())
        if (line.Kind == kind)
            lines.push_back(line);
    return lines;
}

void NsrDialogTest::Snap(vcl::TCustomForm& dialog, const std::string& fileName) {
    const fs::path dir = fs::path(ZOV_BINARY_DIR) / "artefacts";
    fs::create_directories(dir);
    dialog.PaintToBitmap()->SaveToPng(dir / fileName);
}

} // namespace uitest
