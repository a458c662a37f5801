/*
 * Offers the host's past years as check boxes and passes the ticked ones to its clean-up service,
 * or a chosen backup file to its restore. The constructor makes the boxes hidden; the start timer
 * later fetches the service into FClearAndRestore, and until then the clean and restore buttons do
 * nothing. After either operation ShowOutcome reports what the host has to say, and an answer of
 * zero makes ShowYears read the years anew.
 */
#include "taxpayer_tools/f_SJQLMain.h"

#include "frame/f_ServiceAccess.h"
#include "frame/f_ServiceFactory.h"
#include "frame/f_ToolRegistry.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"

// Keeps the form resources of this folder in any program that links the unit.
void LinkResources_zov_taxpayer_tools();

namespace zov {

namespace {

const vcl::TResourceClasses<TfrmSJQLMain> Registered;

// Stored test of the published objects. By the VCL's streaming convention, false keeps such a
// property from being written out with the form.
template <class T>
bool NotStored(const T&) {
    return false;
}

const TToolFormRegistrar
    Tool("ShowSJQL", {[](const TToolCall&) -> vcl::TForm* { return CreateToolForm<TfrmSJQLMain>(&vcl::Application()); },
                      [](vcl::TForm* form) { FreeToolForm(dynamic_cast<Tfrm_Custom*>(form)); }});

constexpr vcl::TColor YearBoxColor = 16380908;
constexpr vcl::TColor ToolResizeColor = 16246222;
constexpr int32_t BoxListHashSize = 389;

// The name doubles as the lookup key: CreateYearBoxes files each box under it and YearBox searches
// for it, so both have to build it here.
std::string BoxName(int32_t index) {
    return "CBX" + std::to_string(index);
}

rtl::IPtr<host::IListService> RequireListService() {
    rtl::IPtr<host::IListService> lists;
    GetListService(lists);
    return Required(lists, "列表服务");
}

} // namespace

RTL_PUBLISHED(TfrmSJQLMain) {
    using F = TfrmSJQLMain;
    reg.Object("lblNote1", &F::lblNote1, &F::lblNote1).Stored(&NotStored<F>);
    reg.Object("lblNote2", &F::lblNote2, &F::lblNote2).Stored(&NotStored<F>);
    reg.Object("lblRange", &F::lblRange, &F::lblRange).Stored(&NotStored<F>);
    reg.Object("lblwsj", &F::lblwsj, &F::lblwsj).Stored(&NotStored<F>);
    reg.Object("lblBFLJ", &F::lblBFLJ, &F::lblBFLJ).Stored(&NotStored<F>);
    reg.Object("edtBFLJ", &F::edtBFLJ, &F::edtBFLJ).Stored(&NotStored<F>);
    reg.Object("btnLoad", &F::btnLoad, &F::btnLoad).Stored(&NotStored<F>);
    reg.Object("btnClear", &F::btnClear, &F::btnClear).Stored(&NotStored<F>);
    reg.Object("btnRegain", &F::btnRegain, &F::btnRegain).Stored(&NotStored<F>);
    reg.Object("tmrInit", &F::tmrInit, &F::tmrInit).Stored(&NotStored<F>);
    reg.Method("tmrInitTimer", &F::tmrInitTimer);
    reg.Method("btnLoadClick", &F::btnLoadClick);
    reg.Method("btnClearClick", &F::btnClearClick);
    reg.Method("btnRegainClick", &F::btnRegainClick);
    reg.Method("FormShow", &F::FormShow);
}

TfrmSJQLMain::TfrmSJQLMain(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    LinkResources_zov_taxpayer_tools();
    vcl::ReadComponentResource(*this, "f_SJQLMain");
    CreateYearBoxes();
}

TfrmSJQLMain::~TfrmSJQLMain() {
    // Keeps a late tick from reaching tmrInitTimer while the form is being torn down.
    tmrInit->SetEnabled(false);
}

// The form is each box's owner; the list serves for lookup only. Check boxes are all that is ever
// added to it, which is what makes the cast in YearBox valid.
void TfrmSJQLMain::CreateYearBoxes() {
    RequireListService()->NewNamedPointerList(BoxListHashSize, FYearBoxes);
    for (int32_t i = 0; i < SJQL_YEAR_BOXES; ++i) {
        auto* box = new vcl::TCheckBox(this);
        box->SetName(BoxName(i));
        box->SetParent(this);
        box->SetColor(YearBoxColor);
        box->SetCaption("");
        box->SetVisible(false);
        // The first box has its own left edge, the others follow at a step of 65: box 0 at 130,
        // box 1 at 200, box 2 at 265, box 9 at 720.
        box->SetBounds(i == 0 ? 130 : 135 + 65 * i, 86, 60, 17);
        FYearBoxes->Add(box->Name(), box);
    }
}

// Null when the list has no such name. The callers use the result untested, so they must keep the
// index below SJQL_YEAR_BOXES.
vcl::TCheckBox* TfrmSJQLMain::YearBox(int32_t index) const {
    const int32_t at = FYearBoxes->IndexOf(BoxName(index));
    return at < 0 ? nullptr : static_cast<vcl::TCheckBox*>(FYearBoxes->Items(at));
}

std::string TfrmSJQLMain::NoHistoryText() const {
    return "当前月份为" + RequireSBInfo()->GetCurrentPeriod() + ",该年度之前暂无历史数据";
}

bool TfrmSJQLMain::NothingToClean() {
    rtl::IPtr<host::IStringList> years;
    FClearAndRestore->GetYears(years);
    const int32_t count = years ? years->Count() : 0;
    int32_t empty = 0;
    // A month is asked for as the year's text plus two digits: 2019 and month 3 give 201903, month
    // 11 gives 201911. With two years the result is true only at 24 empty months; a single month
    // with data leaves 23. No years at all compare 0 with 0 and also give true.
    for (int32_t i = 0; i < std::min(count, SJQL_YEAR_BOXES); ++i)
        for (int32_t month = 1; month <= 12; ++month)
            if (FClearAndRestore->IsMonthEmpty(years->Get(i) + (month < 10 ? "0" : "") + std::to_string(month)))
                ++empty;
    // Compared with all the years: beyond ten there is always something to clean.
    return empty == 12 * count;
}

void TfrmSJQLMain::ShowYears() {
    lblwsj->SetVisible(false);
    // All boxes are reset first, because the year list can be shorter than at the last call and a
    // leftover box would offer a year that is gone.
    for (int32_t i = 0; i < SJQL_YEAR_BOXES; ++i) {
        YearBox(i)->SetVisible(false);
        YearBox(i)->SetChecked(false);
    }
    rtl::IPtr<host::IStringList> years;
    FClearAndRestore->GetYears(years);
    // A list the host leaves null counts as no years, which disables cleaning and shows the text
    // instead of the boxes.
    const int32_t count = years ? years->Count() : 0;
    btnClear->SetEnabled(count > 0);
    if (count == 0) {
        lblwsj->SetCaption(NoHistoryText());
        lblwsj->SetVisible(true);
        return;
    }
    for (int32_t i = 0; i < std::min(count, SJQL_YEAR_BOXES); ++i) {
        vcl::TCheckBox* box = YearBox(i);
        box->SetCaption(years->Get(i) + "年");
        box->SetVisible(true);
        box->SetChecked(false);
    }
}

void TfrmSJQLMain::tmrInitTimer(vcl::TObject*) {
    // Turned off before any work, so the start runs once and a failure below does not bring it
    // back with the next tick.
    tmrInit->SetEnabled(false);
    Guarded("TfrmSJQLMain.tmrInitTimer", nullptr, [&] {
        rtl::IPtr<host::IDataMaintainManager> manager;
        GetDataMaintainManager(manager);
        Required(manager, "数据维护管理")->Prepare(nullptr, 0);
        manager->GetDataClearAndRestore(FClearAndRestore);
        Required(FClearAndRestore, "数据清理");
        // The boxes are still hidden from their creation, so this branch only has to lock the
        // button and show the text.
        if (NothingToClean()) {
            btnClear->SetEnabled(false);
            lblwsj->SetCaption(NoHistoryText() + "！");
            lblwsj->SetVisible(true);
        } else
            ShowYears();
        edtBFLJ->SetText(FClearAndRestore->GetBackupDir());
    });
}

void TfrmSJQLMain::btnLoadClick(vcl::TObject*) {
    Guarded("TfrmSJQLMain.btnLoadClick", nullptr, [&] {
        std::string dir = edtBFLJ->Text();
        // The edit's text goes in as the starting folder and dir holds the choice afterwards.
        // Cancelling leaves both the edit and the service as they were.
        if (!RequireUIService()->SelectDirectory("选择目录", dir))
            return;
        dir = rtl::IncludeTrailingPathDelimiter(dir);
        edtBFLJ->SetText(dir);
        if (FClearAndRestore)
            FClearAndRestore->SetBackupDir(dir);
    });
}

void TfrmSJQLMain::btnClearClick(vcl::TObject*) {
    Guarded("TfrmSJQLMain.btnClearClick", nullptr, [&] {
        if (!FClearAndRestore)
            return;
        rtl::IPtr<host::IStringList> years;
        RequireListService()->NewStringList(years);
        // The caption is the year followed by one character, so its first four bytes are the year
        // again: 2019年 gives 2019. This relies on years of four digits and on the caption format
        // set in ShowYears.
        for (int32_t i = 0; i < SJQL_YEAR_BOXES; ++i)
            if (YearBox(i)->Checked())
                years->Add(YearBox(i)->Caption().substr(0, 4));
        auto ui = RequireUIService();
        if (years->Count() == 0) {
            ui->ShowInfo("请选择要清理并备份的年度！");
            return;
        }
        // The temporary smart pointer to the progress view lives until the whole call expression
        // ends, so the raw pointer stays valid during the operation.
        const int32_t answer = FClearAndRestore->ClearAndBackup(years.get(), nullptr, ui->GetProgressView().get());
        // Reported before the answer is tested, so that messages appear after a failure as well as
        // after a success.
        ShowOutcome();
        if (answer == 0)
            ShowYears();
    });
}

void TfrmSJQLMain::btnRegainClick(vcl::TObject*) {
    Guarded("TfrmSJQLMain.btnRegainClick", nullptr, [&] {
        if (!FClearAndRestore)
            return;
        // The edit normally names a folder. Its text is used as the dialog's initial file only if
        // it names an existing file; otherwise the dialog starts with an empty name.
        std::string fileName = rtl::ExcludeTrailingPathDelimiter(rtl::Trim(edtBFLJ->Text()));
        if (!rtl::FileExists(fileName))
            fileName.clear();
        auto ui = RequireUIService();
        if (!ui->SelectOpenFile("选择备份文件", "(*.ZIP)|*.ZIP", ".ZIP", fileName))
            return;
        const int32_t answer = FClearAndRestore->Restore(fileName, nullptr, ui->GetProgressView().get());
        ShowOutcome();
        if (answer == 0)
            ShowYears();
    });
}

// A report file is shown as its text and then removed: the host leaves it to the caller.
void TfrmSJQLMain::ShowOutcome() {
    rtl::IPtr<host::IErrorInfo> outcome;
    FClearAndRestore->GetErrorInfo(outcome);
    if (!outcome || outcome->GetCount() == 0)
        return;
    auto ui = RequireUIService();
    // At this one level the text is the name of a report file; at any other it is the message
    // itself.
    if (outcome->GetLevel() != host::ERROR_LEVEL_REPORT_FILE) {
        ui->ShowInfo(outcome->GetText());
        return;
    }
    const std::string fileName = outcome->GetText();
    // Set up before the file is read, so the removal also happens when reading or showing throws.
    // It is declared after fileName and therefore runs while the name still exists.
    TScopeExit remove([&fileName] { rtl::DeleteFile(fileName); });
    ui->ShowTextResult(rtl::DecodeTextFile(rtl::ReadFileBytes(fileName)), "关闭", "结果");
}

void TfrmSJQLMain::FormShow(vcl::TObject*) {
    pnlToolResize->SetColor(ToolResizeColor);
}

} // namespace zov
