/*
 * Drives the rule set-up form from first display to saving. The steps edit one rule set, FRules,
 * while FManager opens templates, reads their titles, matches, checks and saves. One template
 * leads from step 1 straight to step 3; two pass through step 2, where a click on a title of each
 * file builds a relation. FReRead ties the step 1 handlers together: a changed file list or start
 * row sets it, and titles are read and matched again only while it is set. Failures in the manager
 * come back as non-zero results, and ShowManagerErrors then fetches the text.
 */
#include "income_import/f_FrmSLBIncomeGuid.h"

#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "frame/f_ToolRegistry.h"
#include "income_import/f_FrmSLBColumnSet.h"
#include "income_import/f_SLBExcelCol.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/HostFuncService.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"

#include <cmath>

void LinkResources_zov_income_import();

namespace zov {

using rtl::IPtr;

namespace {

const vcl::TResourceClasses<TfrmSetIncome> Registered;

// Answers false for each form, so the registered component pointers are never reported as values
// to be stored.
bool NotStored(const TfrmSetIncome&) {
    return false;
}

// The registrar pairs a way to create the form with a way to free it, under the name a tool call
// uses. The form is owned by the application object.
const TToolFormRegistrar
    Tool("ShowSetIncome",
         {[](const TToolCall&) -> vcl::TForm* { return CreateToolForm<TfrmSetIncome>(&vcl::Application()); },
          [](vcl::TForm* form) { FreeToolForm(dynamic_cast<Tfrm_Custom*>(form)); }});

// The line count of a path box, as the file rows grow with it.
int32_t ExtraLines(tavrix::TTavrixMemo* memo, bool shown) {
    // A hidden row adds no height, even if its memo still holds the text of a file removed
    // earlier.
    if (!shown)
        return 0;
    const int32_t lines = memo->Lines()->Count();
    // One line fits the base height, so only further lines count: three lines give 2. An empty
    // memo with no lines gives 0, not -1.
    return lines < 2 ? 0 : lines - 1;
}

// The start row in the box: its integer part, or nothing for a text that is no number.
std::optional<int32_t> StartRowIn(tavrix::TTavrixEdit* box) {
    // The 1e9 limit keeps the later cast within the range of int32_t, and the finite test drops
    // NaN and infinity. The fraction is cut, not rounded: "2.9" gives 2. The range of rows a
    // template allows is checked by the caller.
    double value = 0;
    if (!rtl::TryStrToFloat(rtl::Trim(box->Text()), value) || !std::isfinite(value) || std::fabs(value) > 1e9)
        return std::nullopt;
    return static_cast<int32_t>(std::trunc(value));
}

} // namespace

// For "A=B=C" the halves "A" and "B=C" are looked up first, then "A=B" and "C"; the first place
// where both lookups succeed wins. The result therefore depends on the titles now in the rules,
// and the same text may split differently after the templates change.
std::pair<std::string, std::string> SplitRelation(ISLBSetManager& manager, const std::string& relation) {
    std::size_t first = relation.find('=');
    for (std::size_t at = first; at != std::string::npos; at = relation.find('=', at + 1))
        if (manager.FindTitleByDisplayName(relation.substr(0, at)) &&
            manager.FindTitleByDisplayName(relation.substr(at + 1)))
            return {relation.substr(0, at), relation.substr(at + 1)};
    // Without any "=" the whole text becomes the left half and the right half stays empty.
    if (first == std::string::npos)
        return {relation, {}};
    return {relation.substr(0, first), relation.substr(first + 1)};
}

// The form resource finds components and event handlers by these strings, so a renamed member must
// keep its string in step with the resource. RadioButtonClick is absent because FillRadioLists
// attaches it in code.
RTL_PUBLISHED(TfrmSetIncome) {
    using F = TfrmSetIncome;
    reg.Object("pnlStep1", &F::pnlStep1, &F::pnlStep1).Stored(&NotStored);
    reg.Object("btnAdd", &F::btnAdd, &F::btnAdd).Stored(&NotStored);
    reg.Object("PnlSelecFile", &F::PnlSelecFile, &F::PnlSelecFile).Stored(&NotStored);
    reg.Object("PnlSelecFile1", &F::PnlSelecFile1, &F::PnlSelecFile1).Stored(&NotStored);
    reg.Object("PnlSelecFile2", &F::PnlSelecFile2, &F::PnlSelecFile2).Stored(&NotStored);
    reg.Object("memoFile1", &F::memoFile1, &F::memoFile1).Stored(&NotStored);
    reg.Object("memoFile2", &F::memoFile2, &F::memoFile2).Stored(&NotStored);
    reg.Object("edtStartRow1", &F::edtStartRow1, &F::edtStartRow1).Stored(&NotStored);
    reg.Object("edtStartRow2", &F::edtStartRow2, &F::edtStartRow2).Stored(&NotStored);
    reg.Object("edtFileAlias1", &F::edtFileAlias1, &F::edtFileAlias1).Stored(&NotStored);
    reg.Object("edtFileAlias2", &F::edtFileAlias2, &F::edtFileAlias2).Stored(&NotStored);
    reg.Object("btnDelFile1", &F::btnDelFile1, &F::btnDelFile1).Stored(&NotStored);
    reg.Object("btnDelFile2", &F::btnDelFile2, &F::btnDelFile2).Stored(&NotStored);
    reg.Object("pnlMergeImportMode", &F::pnlMergeImportMode, &F::pnlMergeImportMode).Stored(&NotStored);
    reg.Object("rbBtnMergeImportMode1", &F::rbBtnMergeImportMode1, &F::rbBtnMergeImportMode1).Stored(&NotStored);
    reg.Object("rbBtnMergeImportMode2", &F::rbBtnMergeImportMode2, &F::rbBtnMergeImportMode2).Stored(&NotStored);
    reg.Object("rbBtnMergeImportMode3", &F::rbBtnMergeImportMode3, &F::rbBtnMergeImportMode3).Stored(&NotStored);
    reg.Object("btnNextStep1", &F::btnNextStep1, &F::btnNextStep1).Stored(&NotStored);
    reg.Object("btnCancelStep1", &F::btnCancelStep1, &F::btnCancelStep1).Stored(&NotStored);
    reg.Object("OpenDialog", &F::OpenDialog, &F::OpenDialog).Stored(&NotStored);
    reg.Object("pnlStep2", &F::pnlStep2, &F::pnlStep2).Stored(&NotStored);
    reg.Object("ScrollBox1", &F::ScrollBox1, &F::ScrollBox1).Stored(&NotStored);
    reg.Object("ScrollBox2", &F::ScrollBox2, &F::ScrollBox2).Stored(&NotStored);
    reg.Object("pnlSelectRelation", &F::pnlSelectRelation, &F::pnlSelectRelation).Stored(&NotStored);
    reg.Object("pnlRelation1", &F::pnlRelation1, &F::pnlRelation1).Stored(&NotStored);
    reg.Object("pnlRelation2", &F::pnlRelation2, &F::pnlRelation2).Stored(&NotStored);
    reg.Object("edtRelaFile1Col1", &F::edtRelaFile1Col1, &F::edtRelaFile1Col1).Stored(&NotStored);
    reg.Object("edtRelaFile2Col1", &F::edtRelaFile2Col1, &F::edtRelaFile2Col1).Stored(&NotStored);
    reg.Object("edtRelaFile1Col2", &F::edtRelaFile1Col2, &F::edtRelaFile1Col2).Stored(&NotStored);
    reg.Object("edtRelaFile2Col2", &F::edtRelaFile2Col2, &F::edtRelaFile2Col2).Stored(&NotStored);
    reg.Object("btnRelaDel1", &F::btnRelaDel1, &F::btnRelaDel1).Stored(&NotStored);
    reg.Object("btnRelaDel2", &F::btnRelaDel2, &F::btnRelaDel2).Stored(&NotStored);
    reg.Object("pnl3Btn", &F::pnl3Btn, &F::pnl3Btn).Stored(&NotStored);
    reg.Object("btnPreStep2", &F::btnPreStep2, &F::btnPreStep2).Stored(&NotStored);
    reg.Object("btnNextStep2", &F::btnNextStep2, &F::btnNextStep2).Stored(&NotStored);
    reg.Object("btnCancelStep2", &F::btnCancelStep2, &F::btnCancelStep2).Stored(&NotStored);
    reg.Object("pnlStep3", &F::pnlStep3, &F::pnlStep3).Stored(&NotStored);
    reg.Object("VSTMain", &F::VSTMain, &F::VSTMain).Stored(&NotStored);
    reg.Object("btnPreStep3", &F::btnPreStep3, &F::btnPreStep3).Stored(&NotStored);
    reg.Object("btnFinish", &F::btnFinish, &F::btnFinish).Stored(&NotStored);
    reg.Object("btnCancleStep3", &F::btnCancleStep3, &F::btnCancleStep3).Stored(&NotStored);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("btnAddClick", &F::btnAddClick);
    reg.Method("btnDelFileClick", &F::btnDelFileClick);
    reg.Method("btnNextStep1Click", &F::btnNextStep1Click);
    reg.Method("btnCancelStepClick", &F::btnCancelStepClick);
    reg.Method("btnPreStep2Click", &F::btnPreStep2Click);
    reg.Method("btnNextStep2Click", &F::btnNextStep2Click);
    reg.Method("btnRelaDelClick", &F::btnRelaDelClick);
    reg.Method("btnPreStep3Click", &F::btnPreStep3Click);
    reg.Method("btnFinishClick", &F::btnFinishClick);
    reg.Method("VSTMainInitNode", &F::VSTMainInitNode);
    reg.Method("VSTMainGetText", &F::VSTMainGetText);
    reg.Method("VSTMainPaintText", &F::VSTMainPaintText);
    reg.Method("VSTMainBeforeItemErase", &F::VSTMainBeforeItemErase);
    reg.Method("VSTMainDblClick", &F::VSTMainDblClick);
}

// The resource fills the component pointers declared in the class; until it has been read they are
// null.
TfrmSetIncome::TfrmSetIncome(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    LinkResources_zov_income_import();
    vcl::ReadComponentResource(*this, "f_FrmSLBIncomeGuid");
}

void TfrmSetIncome::FormCreate(vcl::TObject* sender) {
    try {
        Tfrm_CustomEx::FormCreate(sender);
        ModuleToolbar->SetAutoSize(false);
        // The form resource holds no column collections: the grid's columns are made here.
        const struct {
            const char* Text;
            int32_t Width;
        } columns[] = {{"代扣代缴", 150}, {"来源于Excel列", 250}, {"例如", 329}};
        for (const auto& c : columns) {
            vt::TVirtualTreeColumn* column = VSTMain->Header()->Columns()->Add();
            column->SetText(c.Text);
            column->SetWidth(c.Width);
        }
        // Each node carries a single int32_t, the index of its import setting. VSTMainInitNode
        // writes it and SettingOf reads it, so the size and the type in those two must change
        // together.
        VSTMain->SetNodeDataSize(sizeof(int32_t));
        // The manager must exist before the rules are asked for; the later steps use both for as
        // long as the form lives.
        FManager = rtl::MakeIntf<TZCGZXJSLBSetManager>();
        FManager->GetImportRules(FRules);
        for (vcl::TScrollBox* box : {ScrollBox1, ScrollBox2})
            box->SetDoubleBuffered(true);
    } catch (const rtl::Exception& e) {
        LogMessage("[TfrmSetIncome.FormCreate]" + e.Message());
    }
}

// Returns true at once when the rule file is readable. Otherwise two outcomes give false: the user
// declines, or the file cannot be set aside, in which case the manager's errors are shown first.
bool TfrmSetIncome::AgreeToNewRules() {
    if (!FManager->RuleFileUnreadable())
        return true;
    IPtr<host::IUIService> ui = RequireUIService();
    if (!ui->Confirm(rtl::Format("导入规则文件无法读取（%s）。\n是否重新设置导入规则？原文件将改名保留。",
                                 {FManager->UnreadableReason()})))
        return false;
    // An empty name signals failure; otherwise it is the new name of the old file, shown to the
    // user without its folder.
    const std::string kept = FManager->SetAsideRuleFile();
    if (kept.empty()) {
        ShowManagerErrors();
        return false;
    }
    ui->ShowInfo(rtl::Format("原导入规则文件已改名为%s。", {rtl::ExtractFileName(kept)}));
    return true;
}

void TfrmSetIncome::FormShow(vcl::TObject*) {
    // -1 means no title picked. FReRead starts false, so rules loaded with unchanged files and
    // start rows keep their titles and settings instead of being matched again.
    FPick1 = FPick2 = -1;
    FReRead = false;
    OpenDialog->SetFilter(RequireExcelService()->SupportsET() ? "导入文件（*.xls;*.xlsx;*.et）|*.xls;*.xlsx;*.et"
                                                              : "导入文件（*.xls;*.xlsx）|*.xls;*.xlsx");
    // The templates the host hands out are where the dialog starts.
    if (OpenDialog->InitialDir().empty())
        OpenDialog->SetInitialDir(RequireSysInfo()->GetTemplateFolder());
    InitStep1();
    ShowStep(1);
    // Asked last, when step 1 is already filled in and in front; a refusal closes the form.
    if (!AgreeToNewRules())
        Close();
}

// Only switches the panels, and any value other than 1 or 2 brings up step 3. Callers fill the
// step's contents beforehand.
void TfrmSetIncome::ShowStep(int32_t step) {
    FStep = step;
    TVellPanel* panel = step == 1 ? pnlStep1 : step == 2 ? pnlStep2 : pnlStep3;
    for (TVellPanel* p : {pnlStep1, pnlStep2, pnlStep3})
        p->SetVisible(p == panel);
}

void TfrmSetIncome::InitStep1() {
    pnlMergeImportMode->SetVisible(true);
    // Modes 0, 1 and 2 map to the three buttons in order, the reverse of StoreImportMode. Any
    // other value leaves the buttons as they are.
    switch (FRules->GetImportMode()) {
    case 0:
        rbBtnMergeImportMode1->SetChecked(true);
        break;
    case 1:
        rbBtnMergeImportMode2->SetChecked(true);
        break;
    case 2:
        rbBtnMergeImportMode3->SetChecked(true);
        break;
    default:
        break;
    }
    RefreshFileList();
}

// Redraws both file rows from the rules, then lays out the panel. The texts are set before the
// heights are worked out, because the heights depend on the line counts of the memos.
void TfrmSetIncome::RefreshFileList() {
    IPtr<ISLBFiles> files = FRules->GetFiles();
    const int count = files->GetCount();
    for (int row = 0; row < 2; ++row) {
        const bool shown = row < count;
        tavrix::TTavrixMemo* memo = row == 0 ? memoFile1 : memoFile2;
        tavrix::TTavrixEdit* start = row == 0 ? edtStartRow1 : edtStartRow2;
        for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
                 memo, start, row == 0 ? edtFileAlias1 : edtFileAlias2, row == 0 ? btnDelFile1 : btnDelFile2})
            c->SetVisible(shown);
        if (shown) {
            IPtr<ISLBFile> file = files->GetFile(row);
            memo->SetText(file->GetFilePath());
            start->SetText(rtl::IntToStr(file->GetStartRow()));
        }
    }
    // Each extra line of a path moves things by 13. With a three-line first path and a one-line
    // second, extra1 is 2 and extra2 is 0: PnlSelecFile becomes 124 high, PnlSelecFile1 59 and
    // memoFile1 42, while pnlMergeImportMode moves to 242 and the buttons to 277.
    const int32_t extra1 = ExtraLines(memoFile1, count >= 1);
    const int32_t extra2 = ExtraLines(memoFile2, count >= 2);
    PnlSelecFile->SetHeight(98 + 13 * (extra1 + extra2));
    PnlSelecFile1->SetHeight(33 + 13 * extra1);
    PnlSelecFile2->SetHeight(33 + 13 * extra2);
    memoFile1->SetHeight(16 + 13 * extra1);
    memoFile2->SetHeight(16 + 13 * extra2);
    pnlMergeImportMode->SetTop(216 + 13 * (extra1 + extra2));
    btnNextStep1->SetTop(pnlMergeImportMode->Top() + 35);
    btnCancelStep1->SetTop(btnNextStep1->Top());
}

void TfrmSetIncome::btnAddClick(vcl::TObject*) {
    IPtr<ISLBFiles> files = FRules->GetFiles();
    if (files->GetCount() >= 2) {
        RequireUIService()->ShowInfo("模板文件最多只能选择2个。");
        return;
    }
    // Several files may be picked at once only while the list is empty; with one file present
    // there is room for just one more.
    vcl::TOpenOptions options = OpenDialog->Options();
    if (files->GetCount() == 0)
        options.Include(vcl::ofAllowMultiSelect);
    else
        options.Exclude(vcl::ofAllowMultiSelect);
    OpenDialog->SetOptions(options);
    if (!OpenDialog->Execute())
        return;
    // The count is read anew on each pass, so a template that fails takes no place: if the first
    // of three picked files does not open, the second and third are still tried. Picks beyond two
    // files are passed over.
    for (int i = 0; i < OpenDialog->Files()->Count() && files->GetCount() < 2; ++i) {
        // A template that does not open is not added; the user is told why.
        if (FManager->ADDFile(OpenDialog->Files()->Strings(i)) != 0)
            ShowManagerErrors();
        else
            FReRead = true;
    }
    RefreshFileList();
}

void TfrmSetIncome::btnDelFileClick(vcl::TObject* sender) {
    // The button's Tag is the zero-based index of its file. A row without a file is ignored.
    const auto index = static_cast<int>(dynamic_cast<vcl::TComponent*>(sender)->Tag());
    IPtr<ISLBFiles> files = FRules->GetFiles();
    if (index >= files->GetCount())
        return;
    files->Delete(index);
    // The remaining titles no longer match the set of files, so the next step must read and match
    // again.
    FReRead = true;
    RefreshFileList();
}

// With no button checked the stored mode stays as it was.
void TfrmSetIncome::StoreImportMode() {
    if (rbBtnMergeImportMode1->Checked())
        FRules->SetImportMode(0);
    else if (rbBtnMergeImportMode2->Checked())
        FRules->SetImportMode(1);
    else if (rbBtnMergeImportMode3->Checked())
        FRules->SetImportMode(2);
}

// The box must already have passed the range check, since its value is used without testing for a
// missing number.
bool TfrmSetIncome::ReadTitles(int index, tavrix::TTavrixEdit* box) {
    IPtr<ISLBFile> file = FRules->GetFiles()->GetFile(index);
    // The start row goes into the file before ReInit, which reads the titles by it.
    file->SetStartRow(*StartRowIn(box));
    if (FManager->ReInit(file.get(), RequireUIService()->GetProgressView().get()) != 0) {
        ShowManagerErrors();
        return false;
    }
    // The question appears only when a title is purely numeric; declining it counts as a failure
    // to read and keeps the user in step 1.
    return !FManager->HasNumericTitle(file.get()) ||
           RequireUIService()->Confirm("系统检查到一个单元格全为数字，是否继续？");
}

// All checks come before any change: each start row is validated first, and only then are the mode
// and the titles updated. The number of files decides whether step 3 or step 2 follows.
void TfrmSetIncome::btnNextStep1Click(vcl::TObject*) {
    IPtr<ISLBFiles> files = FRules->GetFiles();
    const int count = files->GetCount();
    if (count == 0) {
        RequireUIService()->ShowInfo("请选择将要导入的人员信息Excel文件（模板）。");
        return;
    }
    const int32_t max = FManager->GetMaxDataRow();
    tavrix::TTavrixEdit* boxes[] = {edtStartRow1, edtStartRow2};
    // Only the boxes of chosen files count: the hidden second box may hold anything.
    for (int i = 0; i < count; ++i) {
        std::optional<int32_t> row = StartRowIn(boxes[i]);
        // Both ends are allowed: 2 and max pass, while 1, max + 1 and a text that is no number are
        // refused.
        if (!row || *row > max || *row < 2) {
            RequireUIService()->ShowInfo(rtl::Format("有效数据起始行只能在2到%d之间，请重新指定。", {max}));
            boxes[i]->SetFocus();
            return;
        }
    }
    StoreImportMode();
    // A start row typed by the user shows up only here, as a difference from the value stored in
    // the file.
    for (int i = 0; i < count; ++i)
        if (*StartRowIn(boxes[i]) != files->GetFile(i)->GetStartRow())
            FReRead = true;
    // The flag is cleared only after every file was read and accepted. This matters because
    // ReadTitles stores the start row early: after a change from 2 to 4 and a failed read, the
    // next attempt compares 4 with 4, and only the flag still set makes it read again.
    if (FReRead) {
        for (int i = 0; i < count; ++i)
            if (!ReadTitles(i, boxes[i]))
                return;
        // Matching runs after all titles are known, and only after a new read, so going back and
        // forth without changes does not run it again over settings made in step 3.
        FManager->FuzzyMatch();
        FReRead = false;
    }
    if (count == 1) {
        FillSettingsGrid();
        ShowStep(3);
        return;
    }
    // Two templates with matching titles are stopped here, before any relation can be set up.
    if (TitlesMatch(files->GetFile(0)->GetTitles(), files->GetFile(1)->GetTitles())) {
        RequireUIService()->ShowInfo("您所选择的文件格式完全相同，导入规则设置时只需选择一个。");
        return;
    }
    InitRelationStep();
    ShowStep(2);
}

void TfrmSetIncome::InitRelationStep() {
    FillRadioLists();
    setRelationSelectInfo();
}

// Builds both title lists from the current state of the files. It is called on entering step 2 and
// after each relation added or deleted, since both change the relation marks of titles.
void TfrmSetIncome::FillRadioLists() {
    IPtr<ISLBFiles> files = FRules->GetFiles();
    const vcl::TNotifyEvent click = [this](vcl::TObject* sender) { RadioButtonClick(sender); };
    DoInitRadioBtnList(files->GetFile(0), ScrollBox1, click);
    DoInitRadioBtnList(files->GetFile(1), ScrollBox2, click);
}

// Gathers one pick from each list, in either order; the second of the two completes the relation.
// A further click in the same list before that just replaces its pick.
void TfrmSetIncome::RadioButtonClick(vcl::TObject* sender) {
    LogEnter("TfrmSetIncome.RadioButtonClick");
    try {
        IPtr<ISLBFileRelations> relations = FRules->GetFileRelations();
        auto* button = dynamic_cast<vcl::TControl*>(sender);
        // The form has room for two relations, so clicks are ignored once two exist.
        if (relations->GetCount() < 2 && button) {
            // The parent box tells which file the title belongs to, and the Tag is the title's
            // index in that file.
            if (button->Parent() == ScrollBox1)
                FPick1 = static_cast<int32_t>(button->Tag());
            else if (button->Parent() == ScrollBox2)
                FPick2 = static_cast<int32_t>(button->Tag());
            if (FPick1 >= 0 && FPick2 >= 0) {
                IPtr<ISLBFiles> files = FRules->GetFiles();
                IPtr<ISLBFile> file1 = files->GetFile(0), file2 = files->GetFile(1);
                // The title of the first file always stands left of the "=", whichever was clicked
                // first. SplitRelation later takes this text apart again.
                const std::string text = FManager->GetTitleDisplayName(file1.get(), FPick1) + "=" +
                                         FManager->GetTitleDisplayName(file2.get(), FPick2);
                // The marks show that the titles are in use by a relation; btnRelaDelClick takes
                // them back.
                file1->GetTitles()->GetTitle(FPick1)->SetRelationTitle(1);
                file2->GetTitles()->GetTitle(FPick2)->SetRelationTitle(1);
                relations->Add(text);
                // Cleared before the redraw so that the next relation starts with two new picks.
                FPick1 = FPick2 = -1;
                setRelationSelectInfo();
                FillRadioLists();
            }
        }
    } catch (const rtl::Exception& e) {
        LogMessage("[TfrmSetIncome.RadioButtonClick]" + e.Message());
    }
    LogLeave("TfrmSetIncome.RadioButtonClick");
}

// Shows the stored relations in up to two rows, a row being visible only when its relation exists.
void TfrmSetIncome::setRelationSelectInfo() {
    LogEnter("TfrmSetIncome.setRelationSelectInfo");
    try {
        IPtr<ISLBFileRelations> relations = FRules->GetFileRelations();
        const int count = relations->GetCount();
        pnlSelectRelation->SetVisible(count > 0);
        pnlRelation1->SetVisible(count > 0);
        pnlRelation2->SetVisible(count > 1);
        // The buttons move down by 200 as soon as there is a relation, to leave room for the panel
        // that shows it.
        pnl3Btn->SetTop(count == 0 ? 272 : 472);
        tavrix::TTavrixEdit* boxes[2][2] = {{edtRelaFile1Col1, edtRelaFile2Col1}, {edtRelaFile1Col2, edtRelaFile2Col2}};
        // All boxes are emptied first, because the loop below may stop early and would otherwise
        // leave texts of relations already deleted.
        for (auto& row : boxes)
            for (tavrix::TTavrixEdit* box : row)
                box->SetText({});
        for (int i = 0; i < count && i < 2; ++i) {
            auto [left, right] = SplitRelation(*FManager, relations->GetRelation(i));
            IPtr<ISLBTitle> t1 = FManager->FindTitleByDisplayName(left);
            IPtr<ISLBTitle> t2 = FManager->FindTitleByDisplayName(right);
            // A relation naming a title that is gone ends the display.
            if (!t1 || !t2)
                break;
            // The relation stores display names, but the boxes show the plain captions.
            boxes[i][0]->SetText(t1->GetCaption());
            boxes[i][1]->SetText(t2->GetCaption());
        }
    } catch (const rtl::Exception& e) {
        LogMessage("[TfrmSetIncome.setRelationSelectInfo]" + e.Message());
    }
    LogLeave("TfrmSetIncome.setRelationSelectInfo");
}

void TfrmSetIncome::btnRelaDelClick(vcl::TObject* sender) {
    const auto index = static_cast<int>(dynamic_cast<vcl::TComponent*>(sender)->Tag());
    IPtr<ISLBFileRelations> relations = FRules->GetFileRelations();
    if (index >= relations->GetCount())
        return;
    // The text must be split before the relation is deleted, as it is the only record of which two
    // titles to unmark. A title no longer found is skipped.
    auto [left, right] = SplitRelation(*FManager, relations->GetRelation(index));
    for (const std::string& name : {left, right})
        if (IPtr<ISLBTitle> title = FManager->FindTitleByDisplayName(name))
            title->SetRelationTitle(0);
    relations->Delete(index);
    setRelationSelectInfo();
    FillRadioLists();
}

void TfrmSetIncome::btnNextStep2Click(vcl::TObject*) {
    // At least one relation is needed, as it is what pairs the rows of the two files.
    if (FRules->GetFileRelations()->GetCount() == 0) {
        RequireUIService()->ShowInfo("请设置两个文件的关联列。");
        return;
    }
    FillSettingsGrid();
    ShowStep(3);
}

void TfrmSetIncome::btnPreStep2Click(vcl::TObject*) {
    ShowStep(1);
}

void TfrmSetIncome::btnPreStep3Click(vcl::TObject*) {
    // Mirrors the way forward: with a single file step 2 was never shown, so going back skips it
    // too.
    ShowStep(FRules->GetFiles()->GetCount() == 1 ? 1 : 2);
}

// Dropping to zero first discards the old nodes, so each setting gets a fresh node and its index
// is set anew. This also loses the focused row.
void TfrmSetIncome::FillSettingsGrid() {
    VSTMain->SetRootNodeCount(0);
    VSTMain->SetRootNodeCount(static_cast<uint32_t>(FRules->GetImportSettings()->GetCount()));
}

// Turns a node into its setting through the stored index, so the grid keeps no copy of the
// settings.
IPtr<ISLBImportSetting> TfrmSetIncome::SettingOf(vt::PVirtualNode node) {
    const int32_t* index = VSTMain->GetNodeData<int32_t>(node);
    return FRules->GetImportSettings()->GetImportSetting(*index);
}

void TfrmSetIncome::VSTMainInitNode(vt::TBaseVirtualTree* sender, vt::PVirtualNode parent, vt::PVirtualNode node,
                                    vt::TVirtualNodeInitStates&) {
    // The grid is flat: only top-level nodes stand for settings, and their position equals the
    // setting's index.
    if (!parent)
        *sender->GetNodeData<int32_t>(node) = static_cast<int32_t>(node->Index);
}

// Texts are fetched from the rules whenever the tree asks, so a changed setting needs no copying
// into the grid. A required field with caption "X" appears as "*X".
void TfrmSetIncome::VSTMainGetText(vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column,
                                   vt::TVSTTextType, std::string& text) {
    IPtr<ISLBImportSetting> s = SettingOf(node);
    if (column == 0)
        text = (s->GetMustSet() == 1 ? "*" : "") + s->GetCaption();
    else if (column == 1)
        text = FormulaDisplayText(s->GetSetting());
    else if (column == 2)
        text = s->GetSampleData();
}

void TfrmSetIncome::VSTMainPaintText(vt::TBaseVirtualTree*, gdi::TCanvas& canvas, vt::PVirtualNode node,
                                     vt::TColumnIndex column, vt::TVSTTextType) {
    // Only the caption of a required field is emphasised, the same condition that puts the "*"
    // before it.
    if (column == 0 && SettingOf(node)->GetMustSet() == 1) {
        canvas.Font().SetStyle({gdi::fsBold});
        canvas.Font().SetColor(255);
    }
}

void TfrmSetIncome::VSTMainBeforeItemErase(vt::TBaseVirtualTree* sender, gdi::TCanvas&, vt::PVirtualNode node,
                                           gdi::TRect, gdi::TColor& color, vt::TItemEraseAction& action) {
    // The tree paints with the given colour only when the action is eaColor. Rows alternate by odd
    // and even index; the row under the mouse gets a third colour unless it has the focus.
    action = vt::eaColor;
    color = node->Index % 2 == 1 ? 16643566 : 15984348;
    if (node == sender->HotNode() && node != sender->FocusedNode())
        color = 14863285;
}

void TfrmSetIncome::VSTMainDblClick(vcl::TObject*) {
    // Works on the focused row, so nothing happens while no row has the focus.
    vt::PVirtualNode node = VSTMain->FocusedNode();
    if (!node)
        return;
    IPtr<ISLBSetManager> manager(FManager.get());
    // The grid is rebuilt only when the column dialog reports a change by returning true.
    if (ShowSetColumn(manager, SettingOf(node)))
        FillSettingsGrid();
}

void TfrmSetIncome::btnFinishClick(vcl::TObject*) {
    // The order matters: rules that fail the check never reach SaveRules. After either failure the
    // form stays open on step 3.
    if (FManager->verifySet() != 0 || FManager->SaveRules() != 0) {
        ShowManagerErrors();
        return;
    }
    IPtr<host::IUIService> ui = RequireUIService();
    ui->ShowInfo("收入信息导入规则设置成功。");
    std::string result;
    IPtr<host::IHostFuncService> funcs;
    GetHostFuncService(funcs);
    // Opening the import page is an extra: with no function service it is skipped, and when the
    // host refuses, its message is shown if it has one. The form closes in each case, as the rules
    // are already saved.
    if (funcs && !funcs->OpenHostFunction(Parent(), "93108-03-02-00-00", result)) {
        const std::string msg = RequireBaseFuncs()->GetParamValue(result, "ExecuteMsg");
        if (!msg.empty())
            ui->ShowInfo(msg);
    }
    Close();
}

// Leaving this way never calls SaveRules, so edits made in the steps are not written by it.
void TfrmSetIncome::btnCancelStepClick(vcl::TObject*) {
    if (RequireUIService()->Confirm("您确定要退出导入规则设置吗？"))
        Close();
}

// Meant to be called right after a manager call reported failure, while its error details are
// still those of that call.
void TfrmSetIncome::ShowManagerErrors() {
    IPtr<host::IErrorInfo> errors;
    FManager->GetErrorInfo(errors);
    ShowErrorInfo(errors);
}

void TfrmSetIncome::ShowErrorInfo(const IPtr<host::IErrorInfo>& errors) {
    // At this level the error text is not a message but the path of a report file. The report is
    // shown in the result dialog and the file deleted afterwards, so the path must not be used
    // again.
    if (errors->GetLevel() == host::ERROR_LEVEL_REPORT_FILE) {
        const std::string path = errors->GetText();
        RequireUIService()->GetResultDialog()->ShowText(path, "保存;关闭", "结果");
        rtl::DeleteFile(path);
        return;
    }
    // An error without text is passed over instead of bringing up an empty message box.
    if (!errors->GetText().empty())
        RequireUIService()->ShowInfo(errors->GetText());
}

} // namespace zov
