/*
 * Runs a window that works income back from a figure such as the pay after tax, row by row. The
 * chosen income kind decides which manager sits in FMgr; the grid holds no figures itself, as each
 * node carries a bare pointer to an item in the manager's list and asks the manager for its texts.
 * Anything that changes the list therefore has to rebuild the rows, which RefreshList does. An
 * edit checks and recalculates its own row, while a change of mode recalculates the whole list.
 * The grid's selection is the leading state: row check boxes and the select-all box follow it, and
 * a flag and detached handlers keep them from echoing back.
 */
#include "tax_tools/f_BhsfsqMgr.h"

#include "frame/f_Guard.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "frame/f_ToolRegistry.h"
#include "tax_tools/f_FSQEditor.h"

#include "platform/gdi/Gdi.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"

#include <algorithm>
#include <vector>

// Keeps the form resources of this folder in any program that links the unit.
void LinkResources_zov_tax_tools();

namespace zov {

// Set when the tool opens the window and cleared in FormDestroy; it does not own the form.
TfrmBhsfsqMgr* frmBhsfsqMgr = nullptr;

namespace {

const vcl::TResourceClasses<TfrmBhsfsqMgr> Registered;

// Answers false for whichever component it is asked about, so the references registered below are
// marked as not stored.
template <class T>
bool NotStored(const T&) {
    return false;
}

const TToolFormRegistrar Tool("ShowBHSFSQ", {[](const TToolCall&) -> vcl::TForm* {
                                                 frmBhsfsqMgr = CreateToolForm<TfrmBhsfsqMgr>(&vcl::Application());
                                                 return frmBhsfsqMgr;
                                             },
                                             [](vcl::TForm* form) { FreeToolForm(dynamic_cast<Tfrm_Custom*>(form)); }});

// This hint is put into the edit as real text, so the search has to compare against it to learn
// that nothing was typed, and entering or leaving the edit swaps it out and in.
const char* const SearchPlaceholder = "请输入姓名";
constexpr gdi::TColor LinkColor = 11552008;
constexpr gdi::TColor LinkHotColor = 26367;

// The archive's save dialog as the template download asks for it.
struct TZipSaveDialog : IBhsfsqSaveDialog {
    explicit TZipSaveDialog(vcl::TSaveDialog& dialog) : Dialog(dialog) {}
    bool Execute(const TBhsfsqSaveOptions& o, std::string& fileName) override {
        Dialog.SetFilter(o.Filter);
        Dialog.SetDefaultExt(o.DefaultExt);
        // The proposed name goes in through fileName and the chosen one comes back the same way;
        // on cancel fileName is left as it was.
        Dialog.SetFileName(fileName);
        // The present options are taken as a starting point so that the ones not named here
        // survive. Both flags are switched on or off explicitly because the dialog belongs to the
        // form and is used again, and an earlier call's choice would otherwise linger.
        vcl::TOpenOptions options = Dialog.Options();
        o.OverwritePrompt ? options.Include(vcl::ofOverwritePrompt) : options.Exclude(vcl::ofOverwritePrompt);
        o.PathMustExist ? options.Include(vcl::ofPathMustExist) : options.Exclude(vcl::ofPathMustExist);
        Dialog.SetOptions(options);
        if (!Dialog.Execute())
            return false;
        fileName = Dialog.FileName();
        return true;
    }
    vcl::TSaveDialog& Dialog;
};

// Lets SaveToDKDJ finish edits, hold painting and rebuild rows without knowing the form. It keeps
// only a reference, so it must not outlive the window; the button handler makes it on the stack
// for one call.
struct TGridHandOver : IBhsfsqHandOverGrid {
    explicit TGridHandOver(TfrmBhsfsqMgr& form) : Form(form) {}
    void EndEditNode() override { Form.vstInfoList->EndEditNode(); }
    void BeginUpdate() override { Form.vstInfoList->BeginUpdate(); }
    void EndUpdate() override { Form.vstInfoList->EndUpdate(); }
    void Rebuild() override { Form.RefreshList(); }
    TfrmBhsfsqMgr& Form;
};

// A report file is shown in the host's viewer and then deleted; any other outcome text in a message box.
void ShowOutcome(host::IUIService& ui, host::IErrorInfo& outcome) {
    // The text has two meanings: at the report level it is the path of a file, otherwise it is the
    // message itself. An empty text shows nothing.
    const std::string text = outcome.GetText();
    if (outcome.GetLevel() == host::ERROR_LEVEL_REPORT_FILE && !text.empty()) {
        if (rtl::IPtr<host::IResultDialog> viewer = ui.GetResultDialog())
            viewer->ShowText(text, "保存;关闭", "结果");
        if (rtl::FileExists(text))
            rtl::DeleteFile(text);
    } else if (!text.empty()) {
        ui.ShowInfo(text);
    }
}

// Ignores letter case and matches only at either end: 王小明 is found by 王 or by 小明, but not by 小.
// The size test must come first, since the unsigned n.size() - p.size() would wrap for a part
// longer than the name. An empty part matches any name.
bool BeginsOrEndsWith(const std::string& name, const std::string& part) {
    const std::string n = rtl::UpperCase(name);
    const std::string p = rtl::UpperCase(part);
    return n.size() >= p.size() && (n.compare(0, p.size(), p) == 0 || n.compare(n.size() - p.size(), p.size(), p) == 0);
}

} // namespace

// The strings are the names by which the form resource finds its components and handlers, so they
// must stay equal to those in the resource, including spellings such as btnBatchImoprt. A renamed
// member can keep its old string; a changed string breaks the binding.
RTL_PUBLISHED(TfrmBhsfsqMgr) {
    using F = TfrmBhsfsqMgr;
    reg.Object("pnlOptions", &F::pnlOptions, &F::pnlOptions).Stored(&NotStored<F>);
    reg.Object("pnlSdxm", &F::pnlSdxm, &F::pnlSdxm).Stored(&NotStored<F>);
    reg.Object("rbSdxmZCGZ", &F::rbSdxmZCGZ, &F::rbSdxmZCGZ).Stored(&NotStored<F>);
    reg.Object("rbSdxmQNJJ", &F::rbSdxmQNJJ, &F::rbSdxmQNJJ).Stored(&NotStored<F>);
    reg.Object("rbSdxmLWBC", &F::rbSdxmLWBC, &F::rbSdxmLWBC).Stored(&NotStored<F>);
    reg.Object("pnlFsxm", &F::pnlFsxm, &F::pnlFsxm).Stored(&NotStored<F>);
    reg.Object("rbFsxmBhssr", &F::rbFsxmBhssr, &F::rbFsxmBhssr).Stored(&NotStored<F>);
    reg.Object("rbFsxmSfgz", &F::rbFsxmSfgz, &F::rbFsxmSfgz).Stored(&NotStored<F>);
    reg.Object("rbFsxmYnse", &F::rbFsxmYnse, &F::rbFsxmYnse).Stored(&NotStored<F>);
    reg.Object("pnlClient", &F::pnlClient, &F::pnlClient).Stored(&NotStored<F>);
    reg.Object("pnlList", &F::pnlList, &F::pnlList).Stored(&NotStored<F>);
    reg.Object("pnlOperas", &F::pnlOperas, &F::pnlOperas).Stored(&NotStored<F>);
    reg.Object("btnAdd", &F::btnAdd, &F::btnAdd).Stored(&NotStored<F>);
    reg.Object("btnDel", &F::btnDel, &F::btnDel).Stored(&NotStored<F>);
    reg.Object("btnExportToExcel", &F::btnExportToExcel, &F::btnExportToExcel).Stored(&NotStored<F>);
    reg.Object("edtSearch", &F::edtSearch, &F::edtSearch).Stored(&NotStored<F>);
    reg.Object("btnSearch", &F::btnSearch, &F::btnSearch).Stored(&NotStored<F>);
    reg.Object("vstInfoList", &F::vstInfoList, &F::vstInfoList).Stored(&NotStored<F>);
    reg.Object("chkSelAll", &F::chkSelAll, &F::chkSelAll).Stored(&NotStored<F>);
    reg.Object("pnlButtons", &F::pnlButtons, &F::pnlButtons).Stored(&NotStored<F>);
    reg.Object("btnBatchImoprt", &F::btnBatchImoprt, &F::btnBatchImoprt).Stored(&NotStored<F>);
    reg.Object("btnSaveToDKDJ", &F::btnSaveToDKDJ, &F::btnSaveToDKDJ).Stored(&NotStored<F>);
    reg.Object("lblLoadMB", &F::lblLoadMB, &F::lblLoadMB).Stored(&NotStored<F>);
    reg.Object("Image2", &F::Image2, &F::Image2).Stored(&NotStored<F>);
    reg.Object("dlgSaveZip", &F::dlgSaveZip, &F::dlgSaveZip).Stored(&NotStored<F>);
    reg.Object("dlgSaveXls", &F::dlgSaveXls, &F::dlgSaveXls).Stored(&NotStored<F>);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("FormDestroy", &F::FormDestroy);
    reg.Method("rbSdxmClick", &F::rbSdxmClick);
    reg.Method("rbFsxmBhssrClick", &F::rbFsxmBhssrClick);
    reg.Method("btnAddClick", &F::btnAddClick);
    reg.Method("btnDelClick", &F::btnDelClick);
    reg.Method("btnBatchImoprtClick", &F::btnBatchImoprtClick);
    reg.Method("btnExportToExcelClick", &F::btnExportToExcelClick);
    reg.Method("btnSaveToDKDJClick", &F::btnSaveToDKDJClick);
    reg.Method("btnSearchClick", &F::btnSearchClick);
    reg.Method("edtSearchEnter", &F::edtSearchEnter);
    reg.Method("edtSearchExit", &F::edtSearchExit);
    reg.Method("lblLoadMBClick", &F::lblLoadMBClick);
    reg.Method("lblLoadMBMouseEnter", &F::lblLoadMBMouseEnter);
    reg.Method("lblLoadMBMouseLeave", &F::lblLoadMBMouseLeave);
    reg.Method("chkSelAllClick", &F::chkSelAllClick);
    reg.Method("vstInfoListInitNode", &F::vstInfoListInitNode);
    reg.Method("vstInfoListGetText", &F::vstInfoListGetText);
    reg.Method("vstInfoListPaintText", &F::vstInfoListPaintText);
    reg.Method("vstInfoListEditing", &F::vstInfoListEditing);
    reg.Method("vstInfoListClick", &F::vstInfoListClick);
    reg.Method("vstInfoListCreateEditor", &F::vstInfoListCreateEditor);
    reg.Method("vstInfoListEdited", &F::vstInfoListEdited);
    reg.Method("vstInfoListChange", &F::vstInfoListChange);
    reg.Method("vstInfoListChecked", &F::vstInfoListChecked);
    reg.Method("vstInfoListBeforeItemErase", &F::vstInfoListBeforeItemErase);
    reg.Method("vstInfoListHeaderDrawQueryElements", &F::vstInfoListHeaderDrawQueryElements);
    reg.Method("vstInfoListAdvancedHeaderDraw", &F::vstInfoListAdvancedHeaderDraw);
}

TfrmBhsfsqMgr::TfrmBhsfsqMgr(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    // The call ties this unit to the folder's resource unit so that the linker keeps it. Reading
    // the resource then fills the component pointers, which are null until that point.
    LinkResources_zov_tax_tools();
    vcl::ReadComponentResource(*this, "f_BhsfsqMgr");
}

void TfrmBhsfsqMgr::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomEx::FormCreate(sender);
    btnSaveToDKDJ->SetCaption("导入明细报表");
    // The radios are set with their handlers detached because FMgr does not exist yet and
    // rbFsxmBhssrClick uses it at once.
    CheckQuietly(rbSdxmZCGZ);
    CheckQuietly(rbFsxmBhssr);
    FMgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    SetDoubleBuffered(true);
    // Room for exactly one item pointer per node; vstInfoListInitNode writes it, and the size must
    // change along with what is stored there.
    vstInfoList->SetNodeDataSize(sizeof(host::ITaxItem*));
    // FCurSdxm is still null, so this runs the whole switch without asking: it replaces the
    // manager, builds the columns and records the radio. The mode handler comes second because the
    // mode has to be set on the manager that stays.
    rbSdxmClick(rbSdxmZCGZ);
    rbFsxmBhssrClick(rbFsxmBhssr);
}

void TfrmBhsfsqMgr::FormShow(vcl::TObject*) {
    FMgr->InitTreeColumns(*vstInfoList);
}

void TfrmBhsfsqMgr::FormDestroy(vcl::TObject* sender) {
    Tfrm_Custom::FormDestroy(sender);
    // An open editor was given the manager's bare pointer, so it is closed before the manager is
    // freed.
    vstInfoList->CancelEditNode();
    // The rows point at the manager's items: they go first.
    vstInfoList->Clear();
    FMgr.reset();
    // The global may already point to another window, which must not be forgotten when this one
    // goes.
    if (frmBhsfsqMgr == this)
        frmBhsfsqMgr = nullptr;
}

void TfrmBhsfsqMgr::WndProc(vcl::TMessage& msg) {
    if (msg.Msg != WM_TOOL_CANLEAVE) {
        Tfrm_CustomEx::WndProc(msg);
        return;
    }
    // FMgr is tested because messages can arrive before FormCreate has made it or after
    // FormDestroy has freed it. Result is written only on a refusal; with an empty list or a yes
    // it keeps the value it came with.
    if (FMgr && FMgr->GetItems()->GetCount() > 0) {
        const std::string text =
            rtl::Format("离开后未导入%s的信息将会丢失。\r\n您确定要离开吗？", {RequireSysInfo()->GetSystemName()});
        if (!RequireUIService()->Confirm(text))
            msg.Result = WM_TOOL_LEAVE_REFUSED;
    }
}

void TfrmBhsfsqMgr::CheckQuietly(vcl::TRadioButton* radio) {
    // A moved-from handler is in no defined state, so the property is set to null explicitly
    // before the radio is checked. With the handler still attached, going back to the old kind
    // after a refusal would run the click code again.
    vcl::TNotifyEvent handler = std::move(radio->OnClick);
    radio->OnClick = nullptr;
    radio->SetChecked(true);
    radio->OnClick = std::move(handler);
}

void TfrmBhsfsqMgr::CreateKindManager() {
    // Wages are the fallback when neither of the other two radios is checked.
    if (rbSdxmQNJJ->Checked())
        FMgr = TBhsfsqMgr::Create<TBhsfsqMgr_QNYCXJJ>();
    else if (rbSdxmLWBC->Checked())
        FMgr = TBhsfsqMgr::Create<TBhsfsqMgr_LWBC>();
    else
        FMgr = TBhsfsqMgr::Create<TBhsfsqMgr_ZCGZXJ>();
    if (rbSdxmZCGZ->Checked()) {
        rbFsxmBhssr->SetCaption("不含税收入");
    } else {
        rbFsxmBhssr->SetCaption("税后所得");
        // The new manager starts from the income after tax, which this radio stands for.
        CheckQuietly(rbFsxmBhssr);
    }
}

void TfrmBhsfsqMgr::rbSdxmClick(vcl::TObject* sender) {
    auto* radio = dynamic_cast<tavrix::TTavrixRadioButton*>(sender);
    // Clicking the kind already loaded does nothing, so its rows stay. FCurSdxm names the kind
    // that FMgr belongs to and is moved on only at the end of the switch.
    if (!radio || radio == FCurSdxm)
        return;
    if (FCurSdxm && FMgr && FMgr->GetItems()->GetCount() > 0 &&
        !RequireUIService()->Confirm("您将要变换反算项目，已有的反算信息将会清空，是否继续？")) {
        // By the time the click arrives the new radio is already checked, so a refusal has to put
        // the check and the focus back on the old one.
        CheckQuietly(FCurSdxm);
        if (FCurSdxm->CanFocus())
            FCurSdxm->SetFocus();
        return;
    }
    // The order matters: the editor and the rows both point into the old manager, so they go
    // before it is freed, and only then is the new one made.
    vstInfoList->CancelEditNode();
    vstInfoList->Clear();
    FMgr.reset();
    CreateKindManager();
    const bool wages = rbSdxmZCGZ->Checked();
    // Starting from net pay or from the tax exists only for wages. CreateKindManager has already
    // moved the mode to the first radio for the other kinds, so no disabled radio is left checked.
    rbFsxmSfgz->SetEnabled(wages);
    rbFsxmYnse->SetEnabled(wages);
    FMgr->InitTreeColumns(*vstInfoList);
    RefreshList();
    FCurSdxm = radio;
}

int32_t TfrmBhsfsqMgr::GetSelectedMode() {
    rtl::IPtr<host::IFDFSCodeDict> modes;
    GetFSXMDict(modes);
    if (!modes)
        throw rtl::Exception("没有反算方式字典。");
    // The codes are taken from the host's dictionary and not fixed here; with neither of these two
    // radios checked, the dictionary's default applies.
    if (rbFsxmSfgz->Checked())
        return modes->NetPayCode();
    if (rbFsxmYnse->Checked())
        return modes->TaxDueCode();
    return modes->DefaultCode();
}

void TfrmBhsfsqMgr::rbFsxmBhssrClick(vcl::TObject*) {
    // The mode must be set first, because the wage columns are shown or greyed by it and the
    // calculation starts from it. The rows themselves stay the same, so a repaint is enough and
    // the selection is kept.
    FMgr->SetCalcMode(GetSelectedMode());
    FMgr->InitTreeColumns(*vstInfoList);
    FMgr->ExecuteClacAll();
    vstInfoList->Invalidate();
}

void TfrmBhsfsqMgr::RefreshList() {
    vstInfoList->CancelEditNode();
    vstInfoList->Clear();
    // This only makes empty nodes; vstInfoListInitNode later ties each one to the item at its
    // index. Clearing first makes sure that no node keeps a pointer from before the list changed.
    vstInfoList->SetRootNodeCount(static_cast<uint32_t>(FMgr->GetItems()->GetCount()));
    AdjustListHeight();
    SyncSelAll();
}

void TfrmBhsfsqMgr::AdjustListHeight() {
    // The list grows with its rows until it meets the buttons, using the first row's height for
    // all. With rows of 24, a tool panel of 40, a header of 30 and no border, 10 rows want 240 +
    // 40 + 30 + 20 = 330; if the client area is 400 and the buttons take 60, the limit is 340, so
    // an eleventh row (354) brings scrolling.
    vt::PVirtualNode first = vstInfoList->GetFirst();
    const int32_t rowHeight =
        static_cast<int32_t>(first ? vstInfoList->NodeHeight(first) : vstInfoList->DefaultNodeHeight());
    const int32_t rows = static_cast<int32_t>(vstInfoList->RootNodeCount());
    const int32_t wanted =
        rowHeight * rows + pnlOperas->Height() + 2 * vstInfoList->BorderWidth() + vstInfoList->Header()->Height() + 20;
    pnlList->SetHeight(std::min(pnlClient->ClientHeight() - pnlButtons->Height(), wanted));
}

void TfrmBhsfsqMgr::SyncSelAll() {
    const uint32_t rows = vstInfoList->RootNodeCount();
    vcl::TNotifyEvent handler = std::move(chkSelAll->OnClick);
    chkSelAll->OnClick = nullptr;
    // An empty list counts as not selected. The handler is detached because with 3 of 4 rows
    // selected the box loses its check, and chkSelAllClick would then clear those three as well.
    chkSelAll->SetChecked(rows > 0 && vstInfoList->SelectedCount() == rows);
    chkSelAll->OnClick = std::move(handler);
}

// ---- the grid

void TfrmBhsfsqMgr::vstInfoListInitNode(vt::TBaseVirtualTree* sender, vt::PVirtualNode, vt::PVirtualNode node,
                                        vt::TVirtualNodeInitStates&) {
    rtl::IPtr<host::ITaxItem> item;
    // The node takes no reference of its own, so its pointer is good only while the manager's list
    // holds the item. Row order is list order, since the node's index is the list position.
    FMgr->GetItems()->GetTaxItem(static_cast<int32_t>(node->Index), item);
    *sender->GetNodeData<host::ITaxItem*>(node) = item.get();
    node->CheckType = vt::ctCheckBox;
    node->CheckState = vt::csUncheckedNormal;
}

void TfrmBhsfsqMgr::vstInfoListGetText(vt::TBaseVirtualTree* sender, vt::PVirtualNode node, vt::TColumnIndex column,
                                       vt::TVSTTextType, std::string& cellText) {
    // The grid may ask for text while no manager is held. A column without a field code leaves
    // cellText untouched.
    if (!FMgr || column < 0)
        return;
    host::ITaxItem* item = RowItem(*sender, node);
    const std::string code = ColumnFieldCode(*FMgr, column);
    if (item && !code.empty())
        cellText = FMgr->GetItemManager()->GetFieldText(item, code);
}

void TfrmBhsfsqMgr::vstInfoListPaintText(vt::TBaseVirtualTree*, gdi::TCanvas& canvas, vt::PVirtualNode,
                                         vt::TColumnIndex column, vt::TVSTTextType) {
    // Uses the same test that vstInfoListEditing uses to refuse an edit, so a grey cell is one
    // that cannot be typed in.
    canvas.Font().SetColor(FMgr && IsReadOnlyColumn(*FMgr, column) ? gdi::clGrayText : gdi::clWindowText);
}

void TfrmBhsfsqMgr::vstInfoListEditing(vt::TBaseVirtualTree*, vt::PVirtualNode, vt::TColumnIndex column,
                                       bool& allowed) {
    allowed = FMgr && column >= 0 && column < FMgr->GetColumns()->GetCount() && !IsReadOnlyColumn(*FMgr, column);
}

void TfrmBhsfsqMgr::vstInfoListClick(vcl::TObject*) {
    // One click is enough to start editing; whether the cell really opens is decided in
    // vstInfoListEditing.
    if (vt::PVirtualNode node = vstInfoList->FocusedNode())
        vstInfoList->EditNode(node, vstInfoList->FocusedColumn());
}

void TfrmBhsfsqMgr::vstInfoListCreateEditor(vt::TBaseVirtualTree*, vt::PVirtualNode, vt::TColumnIndex,
                                            rtl::IPtr<vt::IVTEditLink>& editLink) {
    editLink = rtl::MakeIntf<TFSQEditor>(FMgr.get());
}

// Every edit recalculates its row; for the bonus the check first links the registered taxpayer that its
// calculation needs.
void TfrmBhsfsqMgr::vstInfoListEdited(vt::TBaseVirtualTree* sender, vt::PVirtualNode node, vt::TColumnIndex) {
    try {
        std::string text;
        // Called for what it does to the item; its answer and text are not used, and the row is
        // calculated either way. An exception from either step is logged, and the row is repainted
        // all the same.
        FMgr->CheckItemForVerify(RowItem(*sender, node), text);
        FMgr->CalcRow(static_cast<int32_t>(node->Index));
    } catch (const rtl::Exception& e) {
        LogMessage("[TfrmBhsfsqMgr.vstInfoListEdited]" + e.Message());
    }
    sender->InvalidateNode(node);
}

void TfrmBhsfsqMgr::vstInfoListChange(vt::TBaseVirtualTree* sender, vt::PVirtualNode) {
    // Setting a check state can call vstInfoListChecked, which would turn it back into a change of
    // selection; the flag stops that loop, and the scope exit lowers it even after an exception.
    FSyncingChecks = true;
    TScopeExit done([this] { FSyncingChecks = false; });
    // The whole list is walked because one change can touch many rows, as select-all does. Only
    // boxes that differ are set.
    for (vt::PVirtualNode n = sender->GetFirst(); n; n = sender->GetNext(n)) {
        const vt::TCheckState state = sender->Selected(n) ? vt::csCheckedNormal : vt::csUncheckedNormal;
        if (sender->CheckState(n) != state)
            sender->SetCheckState(n, state);
    }
    SyncSelAll();
    if (sender->RootNodeCount() > 0)
        sender->Invalidate();
}

void TfrmBhsfsqMgr::vstInfoListChecked(vt::TBaseVirtualTree* sender, vt::PVirtualNode node) {
    // A tick made by the user becomes a selection, which in turn brings vstInfoListChange and the
    // select-all box up to date.
    if (!FSyncingChecks)
        sender->SetSelected(node, sender->IsChecked(node));
}

// Select-all works on the grid itself; no key strokes are made up for the whole system.
void TfrmBhsfsqMgr::chkSelAllClick(vcl::TObject*) {
    if (vstInfoList->RootNodeCount() == 0)
        return;
    if (chkSelAll->Checked()) {
        if (vstInfoList->CanFocus())
            vstInfoList->SetFocus();
        // False means that the selection is not limited to visible nodes. The boxes are ticked by
        // vstInfoListChange, not here.
        vstInfoList->SelectAll(false);
        return;
    }
    vstInfoList->ClearSelection();
    FSyncingChecks = true;
    TScopeExit done([this] { FSyncingChecks = false; });
    for (vt::PVirtualNode n = vstInfoList->GetFirst(); n; n = vstInfoList->GetNext(n))
        if (vstInfoList->IsChecked(n))
            vstInfoList->SetCheckState(n, vt::csUncheckedNormal);
}

void TfrmBhsfsqMgr::vstInfoListBeforeItemErase(vt::TBaseVirtualTree* sender, gdi::TCanvas&, vt::PVirtualNode node,
                                               gdi::TRect, gdi::TColor& itemColor, vt::TItemEraseAction& eraseAction) {
    // Focus wins over hover when a row has both; eaColor then tells the tree to fill the row with
    // the colour chosen here.
    if (node == sender->FocusedNode())
        itemColor = 16711401;
    else if (node == sender->HotNode())
        itemColor = 15004415;
    else
        itemColor = 0xFFFFFF;
    eraseAction = vt::eaColor;
}

void TfrmBhsfsqMgr::vstInfoListHeaderDrawQueryElements(vt::TVTHeader*, vt::THeaderPaintInfo&,
                                                       vt::THeaderPaintElements& elements) {
    // Only the background is claimed for vstInfoListAdvancedHeaderDraw; the tree still draws the
    // captions and other parts itself.
    elements = {vt::hpeBackground};
}

void TfrmBhsfsqMgr::vstInfoListAdvancedHeaderDraw(vt::TVTHeader*, vt::THeaderPaintInfo& info,
                                                  const vt::THeaderPaintElements& elements) {
    if (!elements.Contains(vt::hpeBackground) || !info.TargetCanvas)
        return;
    gdi::TCanvas& canvas = *info.TargetCanvas;
    gdi::TRect r = info.PaintRectangle;
    canvas.Brush().SetColor(15987442);
    canvas.Pen().SetColor(vstInfoList->Colors()->GridLineColor);
    canvas.FillRect(r);
    gdi::DrawEdge(canvas.Handle(), &r, gdi::BDR_RAISEDINNER, gdi::BF_RIGHT | gdi::BF_BOTTOM);
    // Image2 serves as the store for the header picture. It is drawn one pixel short on the right
    // and at the bottom so that the edge drawn just before stays visible.
    if (vcl::TGraphic* picture = Image2->Picture()->Graphic())
        picture->Draw(canvas, gdi::Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1));
}

// ---- the buttons

void TfrmBhsfsqMgr::btnAddClick(vcl::TObject*) {
    vstInfoList->Clear();
    rtl::IPtr<host::ITaxItem> item;
    FMgr->NewItem(item);
    FMgr->GetItems()->AddTaxItem(item.get());
    RefreshList();
}

void TfrmBhsfsqMgr::btnDelClick(vcl::TObject*) {
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    const uint32_t count = vstInfoList->SelectedCount();
    if (count == 0) {
        ui->ShowInfo("请选择您要删除的信息。");
        return;
    }
    if (!ui->Confirm(rtl::Format("您确定要删除[%d]条信息吗？", {static_cast<int32_t>(count)})))
        return;
    // Painting is held because, between the removal and the Clear below, nodes still point at
    // items that have left the list. The scope exit releases it on any way out.
    vstInfoList->BeginUpdate();
    TScopeExit updateEnd([this] { vstInfoList->EndUpdate(); });
    // The items are collected before the first removal and taken out by pointer. Indexes would
    // shift: after row 1 is removed, the old row 2 is row 1.
    std::vector<host::ITaxItem*> chosen;
    for (vt::PVirtualNode n = vstInfoList->GetFirstSelected(); n; n = vstInfoList->GetNextSelected(n))
        chosen.push_back(RowItem(*vstInfoList, n));
    vstInfoList->CancelEditNode();
    for (host::ITaxItem* item : chosen)
        if (item)
            FMgr->GetItems()->RemoveTaxItem(item);
    vstInfoList->Clear();
    RefreshList();
}

void TfrmBhsfsqMgr::btnBatchImoprtClick(vcl::TObject*) {
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    std::string file;
    if (!ui->SelectOpenFile("打开", "导入文件（*.xls;*.xlsx;*.et）|*.xls;*.xlsx;*.et", "", file))
        return;
    // The question is asked only when there are rows. Answer 1 empties the list, rows before
    // items; 2 keeps it, so the import adds to it; any other answer gives up the import.
    if (FMgr->GetItems()->GetCount() > 0) {
        const int32_t answer = ui->AskYesNoCancel("您将要导入反算信息，是否清空已有的反算信息？");
        if (answer == 1) {
            vstInfoList->Clear();
            FMgr->GetItems()->Clear();
        } else if (answer != 2) {
            return;
        }
    }
    FMgr->ImportFromExcel(file, ui->GetProgressView());
    // The outcome is read from the manager after the import and shown first; the grid is rebuilt
    // whether or not there was an error text.
    ShowOutcome(*ui, *FMgr->GetErrorInfo());
    RefreshList();
}

void TfrmBhsfsqMgr::btnExportToExcelClick(vcl::TObject*) {
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    if (FMgr->GetItems()->GetCount() == 0) {
        ui->ShowInfo("没有可导出信息。");
        return;
    }
    // Closes an open editor and keeps its value, so that the figure just typed is in the export.
    // Deleting and switching use CancelEditNode instead, because there the value is dropped.
    vstInfoList->EndEditNode();
    dlgSaveXls->SetFileName((FCurSdxm ? FCurSdxm->Caption() : std::string()) + "反算信息");
    if (!dlgSaveXls->Execute())
        return;
    FMgr->ExportToExcel(dlgSaveXls->FileName(), ui->GetProgressView());
    const std::string text = FMgr->GetErrorInfo()->GetText();
    if (!text.empty())
        ui->ShowInfo(text);
}

// The labour kind's question and deletion may raise; the user is told and the rows stay.
void TfrmBhsfsqMgr::btnSaveToDKDJClick(vcl::TObject*) {
    try {
        TGridHandOver grid(*this);
        SaveToDKDJ(*FMgr, grid);
    } catch (const rtl::Exception& e) {
        LogMessage("[TfrmBhsfsqMgr.btnSaveToDKDJClick]" + e.Message());
        RequireUIService()->ShowError(e.Message());
        // The hand-over may have stopped partway, so the rows are built again from what the
        // manager's list now holds.
        RefreshList();
    }
}

void TfrmBhsfsqMgr::btnSearchClick(vcl::TObject*) {
    Guarded("TfrmBhsfsqMgr.btnSearchClick", nullptr, [this] {
        rtl::IPtr<host::IUIService> ui = RequireUIService();
        if (edtSearch->Text() == SearchPlaceholder) {
            ui->ShowInfo("请输入您要查找的人的姓名！");
            return;
        }
        if (vstInfoList->FocusedColumn() < 0)
            vstInfoList->SetFocusedColumn(1);
        const std::string wanted = rtl::Trim(edtSearch->Text());
        // The search starts at the top each time and stops at the first match, so repeating it
        // finds the same row. The hit is added to the selection, and rows chosen earlier stay
        // chosen.
        for (vt::PVirtualNode n = vstInfoList->GetFirst(); n; n = vstInfoList->GetNext(n)) {
            host::ITaxItem* item = RowItem(*vstInfoList, n);
            if (!item || !BeginsOrEndsWith(item->GetXM(), wanted))
                continue;
            vstInfoList->SetSelected(n, true);
            vstInfoList->SetCheckState(n, vt::csCheckedNormal);
            vstInfoList->ScrollIntoView(n, true);
            vstInfoList->InvalidateNode(n);
            return;
        }
        ui->ShowInfo(rtl::Format("未从批量反算列表中找到姓名为[%s]的信息。", {wanted}));
    });
}

void TfrmBhsfsqMgr::edtSearchEnter(vcl::TObject*) {
    if (edtSearch->Text() == SearchPlaceholder)
        edtSearch->SetText("");
    edtSearch->Font()->SetColor(gdi::clWindowText);
}

void TfrmBhsfsqMgr::edtSearchExit(vcl::TObject*) {
    // Blanks alone count as nothing typed, so the grey hint comes back; any other text is left
    // exactly as entered.
    if (!rtl::Trim(edtSearch->Text()).empty())
        return;
    edtSearch->SetText(SearchPlaceholder);
    edtSearch->Font()->SetColor(gdi::clGrayText);
}

void TfrmBhsfsqMgr::lblLoadMBClick(vcl::TObject*) {
    // The adapter lives only for this call and wraps the form's own archive dialog, whose filter,
    // extension and flags are set by the download code through it.
    TZipSaveDialog dialog(*dlgSaveZip);
    LoadImportTemplate(dialog);
}

void TfrmBhsfsqMgr::lblLoadMBMouseEnter(vcl::TObject*) {
    lblLoadMB->Font()->SetColor(LinkHotColor);
}

void TfrmBhsfsqMgr::lblLoadMBMouseLeave(vcl::TObject*) {
    lblLoadMB->Font()->SetColor(LinkColor);
}

} // namespace zov
