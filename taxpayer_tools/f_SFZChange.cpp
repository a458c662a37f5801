/*
 * Shows the conversion list of a TSFZChangeManager in a virtual tree and turns button clicks into
 * calls on it. The tree stores no texts: its callbacks ask the manager by node index, so node n
 * must stand for list row n. For that reason the handlers that can change the list close the cell
 * editor first, run the manager's work under Guarded and rebuild the nodes with RefreshList.
 * FormCreate makes the manager, which the grid callbacks and the handlers that work on the list
 * rely on.
 */
#include "taxpayer_tools/f_SFZChange.h"

#include "frame/f_Guard.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"
#include "taxpayer_tools/f_IDCardEditor.h"
#include "taxpayer_tools/f_SFZGuid.h"
#include "ui/f_GuideForm.h"

// Keeps the form resources of this folder in any program that links the unit.
void LinkResources_zov_taxpayer_tools();

namespace zov {

namespace {

const vcl::TResourceClasses<TfrmSFZChange> Registered;

// Given to the published controls as their stored test; a constant false keeps these references
// from being written out as property values.
template <class T>
bool NotStored(const T&) {
    return false;
}

// The constructor runs during static initialisation, so the guide can create this screen by its
// class name without calling into this unit directly.
const struct TRegisterScreen {
    TRegisterScreen() { RegisterGuideChild(SFZ_CHANGE_CLASS, &CreateSFZChange); }
} RegisterScreen;

// TColor keeps blue in the high byte and red in the low one: 0xFFF2E4 is a pale blue and 0x0000FF
// is pure red.
constexpr gdi::TColor HeaderColor = 0xFFF2E4;
constexpr gdi::TColor RemarkColor = 0x0000FF;
constexpr uint32_t RowHeight = 36;

} // namespace

// The names are the link to the form resource: a control or handler renamed here must be renamed
// there as well, or the two no longer meet.
RTL_PUBLISHED(TfrmSFZChange) {
    using F = TfrmSFZChange;
    reg.Object("btnCheck", &F::btnCheck, &F::btnCheck).Stored(&NotStored<F>);
    reg.Object("btnImport", &F::btnImport, &F::btnImport).Stored(&NotStored<F>);
    reg.Object("btnConvert", &F::btnConvert, &F::btnConvert).Stored(&NotStored<F>);
    reg.Object("btnGetTemplete", &F::btnGetTemplete, &F::btnGetTemplete).Stored(&NotStored<F>);
    reg.Object("btnExport", &F::btnExport, &F::btnExport).Stored(&NotStored<F>);
    reg.Object("btnReturn", &F::btnReturn, &F::btnReturn).Stored(&NotStored<F>);
    reg.Object("lblRrdCount", &F::lblRrdCount, &F::lblRrdCount).Stored(&NotStored<F>);
    reg.Object("vstInfoList", &F::vstInfoList, &F::vstInfoList).Stored(&NotStored<F>);
    reg.Object("dlgSaveXls", &F::dlgSaveXls, &F::dlgSaveXls).Stored(&NotStored<F>);
    reg.Method("btnCheckClick", &F::btnCheckClick);
    reg.Method("btnImportClick", &F::btnImportClick);
    reg.Method("btnConvertClick", &F::btnConvertClick);
    reg.Method("btnGetTempleteClick", &F::btnGetTempleteClick);
    reg.Method("btnExportClick", &F::btnExportClick);
    reg.Method("btnReturnClick", &F::btnReturnClick);
}

VCL_MESSAGES(TfrmSFZChange) {
    table.Add(WM_GUIDE_EMBED, &TfrmSFZChange::WMGuideEmbed);
}

vcl::TForm* CreateSFZChange(vcl::TComponent* guide) {
    return CreateToolForm<TfrmSFZChange>(guide);
}

TfrmSFZChange::TfrmSFZChange(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    LinkResources_zov_taxpayer_tools();
    vcl::ReadComponentResource(*this, "f_SFZChange");
}

// The tree's callbacks read FManager, which is destroyed as a member before the base class
// releases the controls. Ending the edit and dropping the nodes first leaves no row that could
// still ask for its text. Both pointers are tested because the form may go before its resource was
// read or FormCreate ran.
TfrmSFZChange::~TfrmSFZChange() {
    if (vstInfoList) {
        vstInfoList->CancelEditNode();
        vstInfoList->Clear();
    }
    if (FManager)
        FManager->Clear();
}

void TfrmSFZChange::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomEx::FormCreate(sender);
    // Comes before the grid is set up, since RebuildColumns and RefreshList read the manager at
    // once.
    FManager = std::make_unique<TSFZChangeManager>();
    SetUpGrid();
    RebuildColumns();
    RefreshList();
}

void TfrmSFZChange::SetUpGrid() {
    vt::TVirtualStringTree& tree = *vstInfoList;
    tree.TreeOptions()->SetSelectionOptions({vt::toFullRowSelect, vt::toMultiSelect, vt::toExtendedFocus});
    // Adds to the options already set, while the selection and paint options around it are
    // replaced as a whole.
    tree.TreeOptions()->SetMiscOptions(tree.TreeOptions()->MiscOptions() + vt::TVTMiscOptions{vt::toEditable});
    tree.TreeOptions()->SetPaintOptions({vt::toShowHorzGridLines, vt::toShowVertGridLines, vt::toHideFocusRect});
    tree.SetIndent(0);
    tree.SetDefaultNodeHeight(RowHeight);
    tree.Header()->SetHeight(static_cast<int32_t>(RowHeight));
    tree.Header()->SetOptions(tree.Header()->Options() + vt::TVTHeaderOptions{vt::hoVisible});
    tree.Header()->SetBackground(HeaderColor);
    tree.OnGetText = [this](vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column, vt::TVSTTextType,
                            std::string& text) {
        text = FManager->CellText(static_cast<int32_t>(node->Index), column);
    };
    // Colours the whole row, not just the remark cell, because the column is ignored. The normal
    // colour is set explicitly in the other case, as the canvas font may still carry the red of a
    // row painted before.
    tree.OnPaintText = [this](vt::TBaseVirtualTree*, gdi::TCanvas& canvas, vt::PVirtualNode node, vt::TColumnIndex,
                              vt::TVSTTextType) {
        canvas.Font().SetColor(FManager->HasRemark(static_cast<int32_t>(node->Index)) ? RemarkColor
                                                                                      : gdi::clWindowText);
    };
    // Refuses every column but the 18-digit number, so the automatic edit started by
    // OnFocusChanged has no effect elsewhere in the row.
    tree.OnEditing = [](vt::TBaseVirtualTree*, vt::PVirtualNode, vt::TColumnIndex column, bool& allowed) {
        allowed = column == TSFZChangeManager::colSFZ18;
    };
    // The editor gets the manager itself rather than a text, so the manager has to outlive any
    // open edit.
    tree.OnCreateEditor = [this](vt::TBaseVirtualTree*, vt::PVirtualNode, vt::TColumnIndex,
                                 rtl::IPtr<vt::IVTEditLink>& link) { link = rtl::MakeIntf<TIDCardEditor>(*FManager); };
    // Moving to a row starts editing its focused cell at once.
    tree.OnFocusChanged = [](vt::TBaseVirtualTree* t, vt::PVirtualNode node, vt::TColumnIndex column) {
        if (node)
            t->EditNode(node, column);
    };
}

// Adds the tree columns in the order of the manager's column list. The tree's column index is
// later passed to CellText unchanged, so the two orders must stay the same.
void TfrmSFZChange::RebuildColumns() {
    vt::TVirtualTreeColumns& columns = *vstInfoList->Header()->Columns();
    columns.Clear();
    rtl::IPtr<host::IColumnInfos> infos = FManager->Columns();
    for (int32_t i = 0; i < infos->GetCount(); ++i) {
        rtl::IPtr<host::IColumnInfo> info = infos->GetItem(i);
        vt::TVirtualTreeColumn* column = columns.Add();
        column->SetText(info->GetCaption());
        column->SetWidth(info->GetWidth());
    }
}

void TfrmSFZChange::RefreshList() {
    lblRrdCount->SetCaption(rtl::Format("共 %d 条记录", {FManager->Count()}));
    // An open editor belongs to a node that Clear removes, so it is closed first. The nodes are
    // then created afresh, one per taxpayer, with indexes from 0 to Count() - 1.
    vstInfoList->CancelEditNode();
    vstInfoList->Clear();
    vstInfoList->SetRootNodeCount(static_cast<uint32_t>(FManager->Count()));
    btnExport->SetEnabled(FManager->Count() > 0);
}

void TfrmSFZChange::ShowInfo(const std::string& text) {
    RequireUIService()->ShowInfo(text);
}

void TfrmSFZChange::WMGuideEmbed(vcl::TMessage& msg) {
    EmbedGuideChild(*this, msg);
}

void TfrmSFZChange::btnReturnClick(vcl::TObject*) {
    ReturnToGuide(*this);
}

void TfrmSFZChange::spToolPageCloseClick(vcl::TObject*) {
    CloseGuidePage(*this);
}

void TfrmSFZChange::btnCheckClick(vcl::TObject*) {
    vstInfoList->CancelEditNode();
    Guarded("TfrmSFZChange.btnCheckClick", nullptr, [&] { FManager->SmartRecognize(); });
    // Stands outside the guarded call, so the grid is rebuilt from what the list holds once
    // Guarded returns.
    RefreshList();
}

void TfrmSFZChange::btnImportClick(vcl::TObject*) {
    vstInfoList->CancelEditNode();
    Guarded("TfrmSFZChange.btnImportClick", nullptr, [&] { FManager->Import(); });
    RefreshList();
}

void TfrmSFZChange::btnConvertClick(vcl::TObject*) {
    vstInfoList->CancelEditNode();
    Guarded("TfrmSFZChange.btnConvertClick", nullptr, [&] { FManager->Convert(); });
    RefreshList();
}

void TfrmSFZChange::btnGetTempleteClick(vcl::TObject*) {
    Guarded("TfrmSFZChange.btnGetTempleteClick", nullptr, [&] {
        const std::string source = FManager->TemplateFile();
        if (!rtl::FileExists(source)) {
            ShowInfo(rtl::Format("出错：在[%s]路径下未找到导入模板。", {source}));
            return;
        }
        dlgSaveXls->SetTitle("");
        dlgSaveXls->SetFilter("Excel文件(*.zxls)|*.xls");
        dlgSaveXls->SetFileName("身份证验证转换导入模板");
        if (!dlgSaveXls->Execute())
            return;
        // The user has already picked the target in the save dialog, and the false argument lets
        // the copy replace a file of that name.
        ShowInfo(rtl::CopyFile(source, dlgSaveXls->FileName(), false) ? "获取成功！" : "获取失败！");
    });
}

void TfrmSFZChange::btnExportClick(vcl::TObject*) {
    vstInfoList->CancelEditNode();
    Guarded("TfrmSFZChange.btnExportClick", nullptr, [&] {
        dlgSaveXls->SetTitle("导出");
        dlgSaveXls->SetFilter("导出EXCEL文件（*.xls）|*.xls");
        dlgSaveXls->SetFileName("15位身份证号转换情况");
        if (!dlgSaveXls->Execute())
            return;
        std::string fileName = dlgSaveXls->FileName();
        // Copy counts from 1, so this takes the last four characters, compared without regard to
        // case. For "report", length 6, it takes "port" from position 3 and the name becomes
        // "report.xls"; "A.XLS" stays as typed.
        if (!rtl::SameText(rtl::Copy(fileName, rtl::Length(fileName) - 3), ".xls"))
            fileName += ".xls";
        rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
        // Tested on the completed name, since that is the file Export will write; a workbook still
        // open elsewhere gets its own message before the general write test.
        if (funcs->IsFileInUse(fileName)) {
            ShowInfo("\"" + rtl::ExtractFileName(fileName) + "\"文件正在被使用，请先关闭该文件，再进行本操作。");
            return;
        }
        // The host tells the user why a file cannot be written.
        if (!funcs->CanWriteFile(fileName))
            return;
        FManager->Export(fileName);
    });
}

} // namespace zov
