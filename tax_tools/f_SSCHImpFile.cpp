/*
 * Drives the bonus-planning wizard: the user picks a workbook, checks its column mapping in an
 * embedded grid and starts the planning. The import model is shared by three parties: this form
 * fills it from the file, the grid shows its columns, and the result screen receives it when
 * planning starts. Two panels take turns in front, one with the steps and one hosting the result
 * screen; a guide message brings the steps back. The grid may be missing, so its uses are guarded.
 * Both forms are created together, and the result screen is freed from this form's destruction
 * handler.
 */
#include "tax_tools/f_SSCHImpFile.h"

#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "frame/f_ToolRegistry.h"
#include "tax_tools/f_SSCHMain.h"
#include "tax_tools/f_SSCHManager.h"
#include "ui/f_GuideForm.h"

#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"

#include "LinkResources_zov_tax_tools.h"

namespace zov {

TFrmSSCHImpFile* FrmSSCHImpFile = nullptr;
TfrmSSCHMain* frmSSCHMain = nullptr;

namespace {

const vcl::TResourceClasses<TFrmSSCHImpFile> Registered;

// The wizard goes to the host; the result screen waits, hidden and unparented, owned by the wizard.
vcl::TForm* CreatePlanningTool(const TToolCall&) {
    FrmSSCHImpFile = CreateToolForm<TFrmSSCHImpFile>(&vcl::Application());
    try {
        frmSSCHMain = CreateToolForm<TfrmSSCHMain>(FrmSSCHImpFile);
    } catch (...) {
        // When the result screen cannot be made, the finished wizard is freed before the exception
        // goes on, so no half of the tool is left behind.
        FreeToolForm(FrmSSCHImpFile);
        throw;
    }
    return FrmSSCHImpFile;
}

const TToolFormRegistrar Tool("ShowViewDetailDlg", {&CreatePlanningTool, [](vcl::TForm* form) {
                                                        FreeToolForm(dynamic_cast<Tfrm_Custom*>(form));
                                                    }});

constexpr gdi::TColor StripOkColor = 4434825;
constexpr gdi::TColor StripErrorColor = 994278;

// Asks a newly fetched manager on each call and keeps no answer, because the result screen can
// import or delete the month in the meantime. Without a manager the answer is false.
bool MonthHasPlanning() {
    rtl::IPtr<ISSCHManager> manager;
    GetSSCHManager(manager);
    return manager && manager->checkImportedFromExcel();
}

} // namespace

// The strings are the names by which the form resource finds fields and handlers, so a member
// renamed here needs the same name in the resource.
RTL_PUBLISHED(TFrmSSCHImpFile) {
    using F = TFrmSSCHImpFile;
    reg.Field("pnlSSCHMain", &F::pnlSSCHMain);
    reg.Field("pnlGuide", &F::pnlGuide);
    reg.Field("pnlDesc", &F::pnlDesc);
    reg.Field("imgDesc", &F::imgDesc);
    reg.Field("pnlSdyf", &F::pnlSdyf);
    reg.Field("lblSdyf", &F::lblSdyf);
    reg.Field("pnlHistoryInfo", &F::pnlHistoryInfo);
    reg.Field("lblHistoryInfo", &F::lblHistoryInfo);
    reg.Field("pnlStep1", &F::pnlStep1);
    reg.Field("imgStep1", &F::imgStep1);
    reg.Field("btnSelectImportFile", &F::btnSelectImportFile);
    reg.Field("pnlMsg", &F::pnlMsg);
    reg.Field("imgMsgOK", &F::imgMsgOK);
    reg.Field("ImgMsgErr", &F::ImgMsgErr);
    reg.Field("lblMsg", &F::lblMsg);
    reg.Field("pnlStep2", &F::pnlStep2);
    reg.Field("pnlStep2Title", &F::pnlStep2Title);
    reg.Field("imgStep2", &F::imgStep2);
    reg.Field("pnlDropDown", &F::pnlDropDown);
    reg.Field("btnDropDown", &F::btnDropDown);
    reg.Field("pnlDropUp", &F::pnlDropUp);
    reg.Field("btnDropUp", &F::btnDropUp);
    reg.Field("pnlHint", &F::pnlHint);
    reg.Field("lblHint", &F::lblHint);
    reg.Field("pnlVSTArea", &F::pnlVSTArea);
    reg.Field("pnlVst", &F::pnlVst);
    reg.Field("pnlSaveRole", &F::pnlSaveRole);
    reg.Field("btnSaveRole", &F::btnSaveRole);
    reg.Field("pnlStep3", &F::pnlStep3);
    reg.Field("imgStep3", &F::imgStep3);
    reg.Field("btnStartPlan", &F::btnStartPlan);
    reg.Field("tmMsg", &F::tmMsg);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("FormDestroy", &F::FormDestroy);
    reg.Method("btnSelectImportFileClick", &F::btnSelectImportFileClick);
    reg.Method("btnDropDownClick", &F::btnDropDownClick);
    reg.Method("btnDropUpClick", &F::btnDropUpClick);
    reg.Method("btnDropDownMouseEnter", &F::btnDropDownMouseEnter);
    reg.Method("btnDropDownMouseLeave", &F::btnDropDownMouseLeave);
    reg.Method("btnStartPlanClick", &F::btnStartPlanClick);
    reg.Method("btnSaveRoleClick", &F::btnSaveRoleClick);
    reg.Method("tmMsgTimer", &F::tmMsgTimer);
}

VCL_MESSAGES(TFrmSSCHImpFile) {
    table.Add(WM_GUIDE_BACK, &TFrmSSCHImpFile::WMGuideBack);
    table.Add(WM_GUIDE_CLOSE, &TFrmSSCHImpFile::WMGuideClose);
}

TFrmSSCHImpFile::TFrmSSCHImpFile(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    LinkResources_zov_tax_tools();
    vcl::ReadComponentResource(*this, "f_SSCHImpFile");
}

void TFrmSSCHImpFile::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomEx::FormCreate(sender);
    // The import model must exist before the grid is made, since the grid is given its pointer.
    // The grid's form can come back null, and the wizard then works without it.
    NewExcelImportInfo(FImportInfo);
    FImportConfig = CreateInsetImportConfig(FImportInfo.get(), pnlVst);
    BringToFront(*pnlGuide);
}

void TFrmSSCHImpFile::FormShow(vcl::TObject*) {
    // The period is cut by position: "202403" gives year 2024 and month 03. It needs at least four
    // characters, as substr throws when its start lies beyond the end.
    const std::string period = RequireSBInfo()->GetCurrentPeriod();
    lblSdyf->SetCaption(rtl::Format("当前所得月份：%s年%s月", {period.substr(0, 4), period.substr(4, 2)}));
    LoadStepImages();
    btnDropUpClick(nullptr);
    if (FImportConfig)
        FImportConfig->Show();
    ShowHistoryInfo();
}

void TFrmSSCHImpFile::FormDestroy(vcl::TObject* sender) {
    Tfrm_Custom::FormDestroy(sender);
    // Only a screen this wizard owns is deleted. The two globals are cleared under a check as
    // well, so one that already refers to another form keeps its value.
    if (frmSSCHMain && frmSSCHMain->Owner() == this) {
        delete frmSSCHMain;
        frmSSCHMain = nullptr;
    }
    if (FrmSSCHImpFile == this)
        FrmSSCHImpFile = nullptr;
}

// Builds each name from folder, step and state, so step 2 in state 1 is StepImage2_1.png. The
// folder has to end in its own separator, as none is added. The last call replaces the first
// picture of step 1, which ends in state 2 while steps 2 and 3 stay in state 1.
void TFrmSSCHImpFile::LoadStepImages() {
    const std::string folder = RequireSysInfo()->GetBitmapFolder();
    const auto load = [&folder](vcl::TImage* image, int step, int state) {
        const std::string file = rtl::Format("%sStepImage%d_%d.png", {folder, step, state});
        try {
            image->Picture()->LoadFromFile(rtl::ToNativePath(file));
        } catch (const rtl::Exception& e) {
            // A missing picture leaves the step without one; the steps still work.
            LogMessage("[TFrmSSCHImpFile.LoadStepImages]" + e.Message());
        }
    };
    load(imgStep1, 1, 1);
    load(imgStep2, 2, 1);
    load(imgStep3, 3, 1);
    load(imgStep1, 1, 2);
}

void TFrmSSCHImpFile::ShowHistoryInfo() {
    const bool planned = MonthHasPlanning();
    pnlHistoryInfo->SetVisible(planned);
    if (planned)
        lblHistoryInfo->SetCaption(
            rtl::Format("提示：您已经筹划过%s月份的数据，可直接点击[开始筹划]来查看上次的筹划结果。",
                        {RequireSBInfo()->GetCurrentPeriod()}));
}

void TFrmSSCHImpFile::btnDropDownClick(vcl::TObject*) {
    pnlDropDown->Hide();
    pnlDropUp->Show();
    lblHint->SetCaption("点击隐藏设置列");
    // Step 2 takes the free client area and step 3 moves to the bottom edge, which gives the grid
    // all the height between them.
    pnlStep2->SetAlign(vcl::alClient);
    pnlVSTArea->Show();
    pnlStep3->SetAlign(vcl::alBottom);
}

void TFrmSSCHImpFile::btnDropUpClick(vcl::TObject*) {
    pnlDropUp->Hide();
    pnlDropDown->Show();
    lblHint->SetCaption("点击显示设置列");
    pnlVSTArea->Hide();
    // The client alignment has to go before the height is set, because an aligned client panel
    // gets its height from its parent. With a title 40 high and step 2 at top 200, step 3 lands at
    // 240.
    pnlStep2->SetAlign(vcl::alTop);
    pnlStep2->SetHeight(pnlStep2Title->Height());
    pnlStep3->SetAlign(vcl::alTop);
    // Under step 2 in the top stack.
    pnlStep3->SetTop(pnlStep2->Top() + pnlStep2->Height());
}

void TFrmSSCHImpFile::btnDropDownMouseEnter(vcl::TObject*) {
    pnlHint->Show();
}

void TFrmSSCHImpFile::btnDropDownMouseLeave(vcl::TObject*) {
    pnlHint->Hide();
}

void TFrmSSCHImpFile::btnSelectImportFileClick(vcl::TObject*) {
    btnDropUpClick(nullptr);
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    std::string file;
    if (!ui->SelectOpenFile("打开", "导入文件（*.xls;*.xlsx;*.et）|*.xls;*.xlsx;*.et", "", file))
        return;
    // Checked before the model is touched: a cancelled dialog or a busy file leaves the previously
    // chosen file and mapping as they were.
    if (RequireBaseFuncs()->IsFileInUse(file)) {
        ui->ShowInfo("文件正在被使用，请先关闭该文件，再进行本操作。");
        return;
    }
    // The order counts: the old state is cleared first, then name and title flag are set and the
    // rule list is handed to the manager, and only then is the file read.
    FImportInfo->Clear();
    FImportInfo->SetFileName(file);
    FImportInfo->SetHasTitle(true);
    rtl::IPtr<ISSCHManager> manager;
    GetSSCHManager(manager);
    if (manager)
        manager->InitImportRules(FImportInfo->GetRuleList());
    if (!FImportInfo->ReadImportFile()) {
        ui->ShowError(FImportInfo->GetLastError());
        return;
    }
    if (FImportConfig)
        FImportConfig->RefreshGrid();
    btnDropDownClick(nullptr);
    ShowMessageStrip("文件加载成功！您可以进行第 2 步操作，或直接开始筹划。", 0);
    LoadStepImages();
}

void TFrmSSCHImpFile::ShowMessageStrip(const std::string& text, int32_t kind) {
    // The timer is stopped first so that the countdown of an earlier message cannot hide this one;
    // enabling it at the end starts a full interval.
    tmMsg->SetEnabled(false);
    pnlMsg->Hide();
    lblMsg->SetCaption(text);
    if (rtl::Trim(text).empty())
        return;
    imgMsgOK->Hide();
    ImgMsgErr->Hide();
    // Any kind other than 0 gets the error colour and picture.
    const gdi::TColor colour = kind == 0 ? StripOkColor : StripErrorColor;
    pnlMsg->SetBorderColor(colour);
    pnlMsg->SetBorderShadow(colour);
    pnlMsg->SetBorderHighlight(colour);
    (kind == 0 ? imgMsgOK : ImgMsgErr)->Show();
    pnlMsg->Show();
    tmMsg->SetEnabled(true);
}

void TFrmSSCHImpFile::tmMsgTimer(vcl::TObject*) {
    // Makes the timer fire once per message.
    tmMsg->SetEnabled(false);
    pnlMsg->Hide();
}

void TFrmSSCHImpFile::btnStartPlanClick(vcl::TObject* sender) {
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    // Two starts are possible. With a file present its mapping must pass CanImport; without one,
    // planning already stored for the month is enough and the result screen loads that. With
    // neither, the user is asked to choose a file.
    const bool fileThere = rtl::FileExists(rtl::ToNativePath(FImportInfo->GetFileName()));
    if (!fileThere && !MonthHasPlanning()) {
        ui->ShowInfo("请先选择导入的Excel文件和设置导入规则。");
        return;
    }
    if (fileThere && !FImportInfo->CanImport()) {
        ui->ShowInfo(FImportInfo->GetLastError());
        return;
    }
    if (!frmSSCHMain)
        return;
    auto* button = dynamic_cast<vcl::TComponent*>(sender);
    // The model is handed over before the embed message, because that message starts the timer
    // whose handler reads it. The button's tag travels along, or 0 when the sender is no
    // component.
    frmSSCHMain->SetImportInfo(FImportInfo.get());
    BringToFront(*pnlSSCHMain);
    SendGuideMessage(*frmSSCHMain, WM_GUIDE_EMBED, pnlSSCHMain, button ? button->Tag() : 0);
}

void TFrmSSCHImpFile::WMGuideBack(vcl::TMessage& msg) {
    // WParam must hold the child as a TObject pointer, or 0, which the cast turns into null.
    // Hiding and unparenting returns the screen to its waiting state, ready to be embedded again.
    if (auto* child = dynamic_cast<vcl::TControl*>(reinterpret_cast<vcl::TObject*>(msg.WParam))) {
        child->Hide();
        child->SetParent(nullptr);
    }
    // The result screen clears the shared model after an import, so the rows are rebuilt from what
    // the model holds now.
    if (FImportConfig)
        FImportConfig->RefreshGrid();
    btnDropUpClick(nullptr);
    BringToFront(*pnlGuide);
}

void TFrmSSCHImpFile::WMGuideClose(vcl::TMessage&) {
    // Goes through the page's own close button, so the close takes the same path as a user's
    // click.
    spToolPageClose->Click();
}

} // namespace zov
