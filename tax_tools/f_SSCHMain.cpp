/*
 * Shows the planning results of a month and runs the work on them: import from the workbook,
 * query, print, export, hand-over and deletion. Embedding the screen starts a timer, whose handler
 * imports the chosen file or loads the stored month into FItems. The tree holds plain pointers to
 * the rows of that list, so a reload has to be followed by RefreshList. The first item of the list
 * is the summary and is recognised by its place there, not by its place in the tree. Failures come
 * back through an error object that is fetched from the manager before a call and shown after it.
 */
#include "tax_tools/f_SSCHMain.h"
#include "tax_tools/f_SSCHImpFile.h"

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "ui/f_GuideForm.h"

#include "platform/gdi/Gdi.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/ReportFillMode.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"
#include "ui/f_GridColumns.h"

#include "LinkResources_zov_tax_tools.h"

namespace zov {

namespace {

const vcl::TResourceClasses<TfrmSSCHMain> Registered;

// Columns 0 to 9 sort; the tax saved and the two net pays do not.
constexpr vt::TColumnIndex LastSortColumn = 9;

constexpr gdi::TColor SummaryColor = 16711680;
constexpr gdi::TColor ChangedColor = 255;

// The value text read as money; 0 when it is none.
rtl::Currency MoneyOf(host::IBusinessObject& row, const std::string& code) {
    // Text that does not parse counts as 0, so in a sort it stands level with real zeros and above
    // negative amounts.
    rtl::Currency value;
    return rtl::TryStrToCurr(row.GetValueByName(code), value) ? value : rtl::Currency();
}

} // namespace

RTL_PUBLISHED(TfrmSSCHMain) {
    using F = TfrmSSCHMain;
    reg.Field("pnl3", &F::pnl3);
    reg.Field("btnShowQuery", &F::btnShowQuery);
    reg.Field("btnPrintDB", &F::btnPrintDB);
    reg.Field("btnExportMX", &F::btnExportMX);
    reg.Field("btnExportDB", &F::btnExportDB);
    reg.Field("btnImportToDKDJ", &F::btnImportToDKDJ);
    reg.Field("btnClear", &F::btnClear);
    reg.Field("btnReturn", &F::btnReturn);
    reg.Field("pnlQuery", &F::pnlQuery);
    reg.Field("edtXM", &F::edtXM);
    reg.Field("edtZZHM", &F::edtZZHM);
    reg.Field("lblZZLX", &F::lblZZLX);
    reg.Field("cbxZZLX", &F::cbxZZLX);
    reg.Field("btnQuery", &F::btnQuery);
    reg.Field("btnReSetQuery", &F::btnReSetQuery);
    reg.Field("lblNote", &F::lblNote);
    reg.Field("vstInfoList", &F::vstInfoList);
    reg.Field("timerExecPlan", &F::timerExecPlan);
    reg.Field("dlgSaveXls", &F::dlgSaveXls);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("btnShowQueryClick", &F::btnShowQueryClick);
    reg.Method("btnQueryClick", &F::btnQueryClick);
    reg.Method("btnReSetQueryClick", &F::btnReSetQueryClick);
    reg.Method("btnPrintDBClick", &F::btnPrintDBClick);
    reg.Method("btnExportMXClick", &F::btnExportMXClick);
    reg.Method("btnExportDBClick", &F::btnExportDBClick);
    reg.Method("btnImportToDKDJClick", &F::btnImportToDKDJClick);
    reg.Method("btnClearClick", &F::btnClearClick);
    reg.Method("btnReturnClick", &F::btnReturnClick);
    reg.Method("timerExecPlanTimer", &F::timerExecPlanTimer);
    reg.Method("vstInfoListInitNode", &F::vstInfoListInitNode);
    reg.Method("vstInfoListGetText", &F::vstInfoListGetText);
    reg.Method("vstInfoListPaintText", &F::vstInfoListPaintText);
    reg.Method("vstInfoListCompareNodes", &F::vstInfoListCompareNodes);
    reg.Method("vstInfoListHeaderClick", &F::vstInfoListHeaderClick);
    reg.Method("vstInfoListAdvancedHeaderDraw", &F::vstInfoListAdvancedHeaderDraw);
    reg.Method("vstInfoListHeaderDrawQueryElements", &F::vstInfoListHeaderDrawQueryElements);
}

VCL_MESSAGES(TfrmSSCHMain) {
    table.Add(WM_GUIDE_EMBED, &TfrmSSCHMain::WMGuideEmbed);
}

// The wizard keeps the result screen in frmSSCHMain; a screen freed first (the module's unload frees the newest
// form first) must not leave it pointing at freed memory.
TfrmSSCHMain::~TfrmSSCHMain() {
    // Run from this destructor because FManager, FItems and the other members are still alive
    // here; by the time a base destructor runs they are gone.
    DoDestroy();
    if (frmSSCHMain == this)
        frmSSCHMain = nullptr;
}

TfrmSSCHMain::TfrmSSCHMain(vcl::TComponent* owner) : TFrmBaseCustom(owner) {
    LinkResources_zov_tax_tools();
    vcl::ReadComponentResource(*this, "f_SSCHMain");
}

void TfrmSSCHMain::FormCreate(vcl::TObject* sender) {
    TFrmBaseCustom::FormCreate(sender);
    GetSSCHManager(FManager);
    // The screen stops here without a manager, since loading, drawing and exporting use FManager
    // without a check of their own.
    if (!FManager)
        throw rtl::Exception("创建税收筹划接口失败！");
    FManager->NewItems(FItems);
    FManager->Init();
    BuildColumns();
    // The node's data is the row's interface, without a reference of its own: the list keeps the rows.
    vstInfoList->SetNodeDataSize(sizeof(ISSCHItem*));
}

// A column's position in the header is also its index in the manager's column list. Drawing and
// sorting rely on this to find the field code, so the header must be built from the same list.
void TfrmSSCHMain::BuildColumns() {
    vstInfoList->Clear();
    rtl::IPtr<host::IColumnInfos> columns;
    FManager->GetColumns(columns);
    ShowColumnInfos(*vstInfoList->Header()->Columns(), columns.get());
}

void TfrmSSCHMain::FormShow(vcl::TObject*) {
    rtl::TStrings& types = cbxZZLX->Items();
    // The form can be shown more than once, so the list is refilled from empty. The prompt takes
    // index 0, which the reset below selects; a dictionary of two lines therefore gives three
    // entries.
    types.Clear();
    types.Add("－请选择－");
    rtl::TStringList names;
    names.SetText(RequireZZLXDict()->ItemsText());
    for (int i = 0; i < names.Count(); ++i)
        types.Add(names[i]);
    btnReSetQueryClick(nullptr);
}

void TfrmSSCHMain::WMGuideEmbed(vcl::TMessage& msg) {
    EmbedGuideChild(*this, msg);
    ShowToolbar(false);
    // Import and load wait for the timer, so they run after the embed message has returned and not
    // inside it.
    timerExecPlan->SetEnabled(true);
}

// The argument says whether to hide: false shows the toolbar, true hides it. On showing, the
// resize panel is set 5 pixels from the right edge: a toolbar of 800 and a panel of 120 put it at
// 675.
void TfrmSSCHMain::ShowToolbar(bool hide) {
    ModuleToolbar->SetVisible(!hide);
    pnlToolResize->SetVisible(!hide);
    if (!hide)
        pnlToolResize->SetLeft(ModuleToolbar->Width() - pnlToolResize->Width() - 5);
}

// A null object or an empty text shows nothing, so callers may pass the result on even after
// success. At the report-file level the text is also taken as a file name, and that file is
// deleted after the viewer call, even when there was no viewer.
void TfrmSSCHMain::ShowErrors(host::IErrorInfo* errors) {
    if (!errors)
        return;
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    const std::string text = errors->GetText();
    if (errors->GetLevel() == host::ERROR_LEVEL_REPORT_FILE && !text.empty()) {
        if (rtl::IPtr<host::IResultDialog> viewer = ui->GetResultDialog())
            viewer->ShowText(text, "保存;关闭", "结果");
        if (rtl::FileExists(text))
            rtl::DeleteFile(text);
    } else if (!text.empty()) {
        ui->ShowInfo(text);
    }
}

// Refills FItems and reports a nonzero result if asked to. The nodes still point at the former
// rows afterwards, so the callers go on to RefreshList. A null condition is passed when there is
// no query.
void TfrmSSCHMain::LoadMonth(host::IQueryCondition* condition, bool showFailure) {
    rtl::IPtr<host::IErrorInfo> errors;
    FManager->GetErrorInfo(errors);
    if (FManager->LoadObjects(FItems, true, condition, RequireUIService()->GetProgressView().get()) != 0 && showFailure)
        ShowErrors(errors.get());
}

void TfrmSSCHMain::timerExecPlanTimer(vcl::TObject*) {
    // Stopped before anything else, because the question and the progress view below can let
    // further timer messages through and start the work twice.
    timerExecPlan->SetEnabled(false);
    Guarded("TfrmSSCHMain.timerExecPlanTimer", nullptr, [this] {
        const bool fileThere = FImportInfo && rtl::FileExists(rtl::ToNativePath(FImportInfo->GetFileName()));
        if (!fileThere) {
            // Without a file a list that already has rows is kept, so coming back to this screen
            // shows the same rows, including a narrowed query result. Only an empty list is
            // loaded.
            if (FItems->GetCount() == 0) {
                LoadMonth(nullptr, true);
                RefreshList();
            }
            return;
        }
        rtl::IPtr<host::IUIService> ui = RequireUIService();
        bool accumulate = false;
        if (FManager->checkImportedFromExcel()) {
            const int32_t answer = ui->AskYesNoCancel("数据库中已经存在数据，新导入数据是否在旧数据基础上累加?\r\n选["
                                                      "是]在原数据基础上累加；选[否]会先清空原有数据。");
            // Only an explicit "否" replaces the month; closing the question is no consent to delete.
            if (answer != 1 && answer != 2) {
                // The stored month is shown and the import model is left as it is, so the next
                // start with the same file asks the question again.
                LoadMonth(nullptr, true);
                RefreshList();
                return;
            }
            // Answer 1 adds to the stored data, answer 2 replaces it. When the month held nothing,
            // no question is asked and the flag stays false.
            accumulate = answer == 1;
        }
        rtl::IPtr<host::IErrorInfo> errors;
        FManager->GetErrorInfo(errors);
        FManager->ImportFromExcel(FImportInfo.get(), accumulate, ui->GetProgressView().get());
        ShowErrors(errors.get());
        // The model is cleared even when the import reported errors. The month is then loaded
        // again, so the grid shows what is stored and not what the file contained.
        FImportInfo->Clear();
        LoadMonth(nullptr, true);
        RefreshList();
    });
}

// Drops the nodes with their old pointers, then creates one per item of the list. The sort column
// is reset because new nodes stand in list order; the next header click thus begins with an
// ascending sort.
void TfrmSSCHMain::RefreshList() {
    vstInfoList->Clear();
    vstInfoList->Header()->SetSortColumn(vt::NoColumn);
    vstInfoList->SetRootNodeCount(static_cast<uint32_t>(FItems->GetCount()));
}

// Gives a borrowed pointer, valid only while FItems keeps the row, and null for a missing node.
ISSCHItem* TfrmSSCHMain::RowOf(vt::PVirtualNode node) const {
    ISSCHItem** data = node ? vstInfoList->GetNodeData<ISSCHItem*>(node) : nullptr;
    return data ? *data : nullptr;
}

void TfrmSSCHMain::vstInfoListInitNode(vt::TBaseVirtualTree* sender, vt::PVirtualNode, vt::PVirtualNode node,
                                       vt::TVirtualNodeInitStates&) {
    rtl::IPtr<ISSCHItem> row;
    // Node index and list position agree only until the tree is sorted. That is why the row is
    // stored in the node here and later read from it, not looked up by index.
    FItems->GetItem(static_cast<int32_t>(node->Index), row);
    *sender->GetNodeData<ISSCHItem*>(node) = row.get();
}

void TfrmSSCHMain::vstInfoListGetText(vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column,
                                      vt::TVSTTextType, std::string& cellText) {
    rtl::IPtr<host::IColumnInfos> columns;
    FManager->GetColumns(columns);
    ISSCHItem* row = RowOf(node);
    // The tree can ask with a negative index when there is no column. The text is then left as it
    // came.
    if (row && column >= 0 && column < columns->GetCount())
        FManager->GetFieldTextByCode(row, columns->GetItem(column)->GetFieldCode(), cellText);
}

void TfrmSSCHMain::vstInfoListPaintText(vt::TBaseVirtualTree* sender, gdi::TCanvas& canvas, vt::PVirtualNode node,
                                        vt::TColumnIndex, vt::TVSTTextType) {
    ISSCHItem* row = RowOf(node);
    if (!row)
        return;
    // The tests run in order of rank. The summary keeps its colour even when selected; a row whose
    // JYGS is 0 is drawn in the normal text colour; any other amount, such as 125.50, gets the
    // marking colour, or white on a selected row.
    if (FItems->IndexOf(row) == 0)
        canvas.Font().SetColor(SummaryColor);
    else if (row->GetJYGS() == rtl::Currency())
        canvas.Font().SetColor(gdi::clWindowText);
    else
        canvas.Font().SetColor(sender->Selected(node) ? gdi::clWhite : ChangedColor);
}

void TfrmSSCHMain::vstInfoListCompareNodes(vt::TBaseVirtualTree*, vt::PVirtualNode node1, vt::PVirtualNode node2,
                                           vt::TColumnIndex column, int32_t& result) {
    result = 0;
    rtl::IPtr<host::IColumnInfos> columns;
    FManager->GetColumns(columns);
    ISSCHItem* a = RowOf(node1);
    ISSCHItem* b = RowOf(node2);
    if (column < 0 || column >= columns->GetCount() || !a || !b)
        return;
    // The summary stays on top in either direction: the tree reverses descending results.
    const int32_t up = vstInfoList->Header()->SortDirection() == vt::sdAscending ? -1 : 1;
    // Ascending, the summary as first node gives -1 and comes first. Descending it gives 1, which
    // the tree reverses to the same place. As second node it gives the opposite sign, so both ways
    // of asking agree.
    if (FItems->IndexOf(a) == 0) {
        result = up;
        return;
    }
    if (FItems->IndexOf(b) == 0) {
        result = -up;
        return;
    }
    const std::string code = columns->GetItem(column)->GetFieldCode();
    // This field goes to the host's own comparison, as plain text order would put "10" before "9".
    if (code == "GH") {
        result = RequireBaseFuncs()->CompareNumText(a->GetGH(), b->GetGH());
        return;
    }
    // Amounts are compared as values: as text, "1000" would come before "200". The type is read
    // from the first row only, since both rows are compared in the same column.
    const int32_t type = a->GetFieldTypeByName(code);
    if (type == host::ftcFloat || type == host::ftcCurrency) {
        const rtl::Currency x = MoneyOf(*a, code);
        const rtl::Currency y = MoneyOf(*b, code);
        result = x < y ? -1 : (y < x ? 1 : 0);
        return;
    }
    // The remaining fields compare as text without regard to case.
    result = rtl::CompareText(a->GetValueByName(code), b->GetValueByName(code));
}

void TfrmSSCHMain::vstInfoListHeaderClick(vt::TVTHeader* header, const vt::TVTHeaderHitInfo& hit) {
    // A click beside the columns arrives with a negative index and is ignored, as are other
    // buttons and the columns after the last sortable one.
    if (hit.Button != vcl::mbLeft || hit.Column < 0 || hit.Column > LastSortColumn)
        return;
    const vt::TColumnIndex previous = header->SortColumn();
    if (previous >= 0 && previous < header->Columns()->Count()) {
        // The column sorted until now goes back to the tree's own colour. The options are a copy,
        // so they have to be written back to take effect.
        vt::TVirtualTreeColumn* old = header->Columns()->Items(previous);
        vt::TVTColumnOptions options = old->Options();
        options.Include(vt::coParentColor);
        old->SetOptions(options);
    }
    // A first click on column 3 sorts ascending, a second descending; a click on column 5 then
    // starts ascending again.
    if (previous == hit.Column) {
        header->SetSortDirection(header->SortDirection() == vt::sdAscending ? vt::sdDescending : vt::sdAscending);
    } else {
        header->SetSortColumn(hit.Column);
        header->SetSortDirection(vt::sdAscending);
    }
    // The direction must already be set in the header, because the comparison reads it there to
    // keep the summary on top.
    vstInfoList->SortTree(header->SortColumn(), header->SortDirection());
}

void TfrmSSCHMain::vstInfoListHeaderDrawQueryElements(vt::TVTHeader*, vt::THeaderPaintInfo&,
                                                      vt::THeaderPaintElements& elements) {
    // Claims only the background for drawing here; the tree goes on painting the captions and
    // other elements itself.
    elements = {vt::hpeBackground};
}

void TfrmSSCHMain::vstInfoListAdvancedHeaderDraw(vt::TVTHeader*, vt::THeaderPaintInfo& info,
                                                 const vt::THeaderPaintElements& elements) {
    if (!elements.Contains(vt::hpeBackground) || !info.TargetCanvas)
        return;
    gdi::TCanvas& canvas = *info.TargetCanvas;
    // A copy, since DrawEdge takes a pointer through which it may change the rectangle.
    gdi::TRect r = info.PaintRectangle;
    canvas.Brush().SetColor(16773860);
    canvas.FillRect(r);
    gdi::DrawEdge(canvas.Handle(), &r, gdi::BDR_RAISEDINNER, gdi::BF_RIGHT | gdi::BF_BOTTOM);
}

// ---- the buttons

void TfrmSSCHMain::btnShowQueryClick(vcl::TObject*) {
    pnlQuery->SetVisible(!pnlQuery->Visible());
    // The button's pressed state is taken from the panel, so the two cannot drift apart.
    btnShowQuery->SetDown(pnlQuery->Visible());
}

void TfrmSSCHMain::btnQueryClick(vcl::TObject*) {
    rtl::IPtr<host::IQueryCondition> condition;
    NewQueryCondition(condition);
    if (!condition)
        return;
    // Names and numbers need not match in full, and surrounding blanks are trimmed before the
    // search.
    condition->SetExactMatch(false);
    condition->SetXM(rtl::Trim(edtXM->Text()));
    condition->SetZZHM(rtl::Trim(edtZZHM->Text()));
    {
        // Painting is held while the list is replaced under the nodes. The scope guard resumes it
        // even when the load throws.
        vstInfoList->BeginUpdate();
        TScopeExit resume([this] { vstInfoList->EndUpdate(); });
        LoadMonth(condition.get(), true);
    }
    RefreshList();
}

// Resets the input fields only; the rows on show stay until the next query.
void TfrmSSCHMain::btnReSetQueryClick(vcl::TObject*) {
    cbxZZLX->SetItemIndex(0);
    edtXM->SetText("");
    edtZZHM->SetText("");
}

void TfrmSSCHMain::btnPrintDBClick(vcl::TObject*) {
    rtl::IPtr<host::IErrorInfo> errors;
    FManager->GetErrorInfo(errors);
    // Prints the list as last loaded, so a query narrows the printout. Errors are shown only for a
    // nonzero result.
    if (FManager->PrintCompareResults(FItems.get(), nullptr) != 0)
        ShowErrors(errors.get());
}

// Serves both exports; detail picks which one. The suggested name is the stem, the host's stamp
// and ".xls", and a cancelled dialog writes nothing. FItems is passed on as last loaded: a query
// narrows the export, while sorting the tree does not change that list.
void TfrmSSCHMain::ExportList(const char* stem, bool detail) {
    dlgSaveXls->SetFileName(stem + RequireBaseFuncs()->GetFileNameStamp() + ".xls");
    if (!dlgSaveXls->Execute())
        return;
    rtl::IPtr<host::IErrorInfo> errors;
    FManager->GetErrorInfo(errors);
    rtl::IPtr<host::IProgressView> progress = RequireUIService()->GetProgressView();
    if (detail)
        FManager->ExportDetailData(dlgSaveXls->FileName(), FItems.get(), progress.get());
    else
        FManager->ExportCompareResults(dlgSaveXls->FileName(), FItems.get(), progress.get());
    ShowErrors(errors.get());
}

void TfrmSSCHMain::btnExportMXClick(vcl::TObject*) {
    ExportList("工资薪金筹划结果明细表", true);
}

void TfrmSSCHMain::btnExportDBClick(vcl::TObject*) {
    ExportList("工资薪金筹划对比明细表", false);
}

void TfrmSSCHMain::btnImportToDKDJClick(vcl::TObject*) {
    rtl::IPtr<host::IReportFillModeManager> mode;
    GetReportFillModeManager(mode);
    // Without the service no fill mode can be read: nothing is handed over blindly.
    if (!mode)
        return;
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    // Mode 1 cannot take the bonus figures, as the message tells the user, so the hand-over stops
    // before any row is passed on.
    if (mode->GetFillMode() == 1) {
        ui->ShowInfo("代扣代缴系统当前启用的简易模式无法填报全年一次性奖金，请至设置中心修改报表填写模式为标准模式！");
        return;
    }
    rtl::IPtr<host::IErrorInfo> errors;
    FManager->GetErrorInfo(errors);
    FManager->ImportToDKDJ(FItems.get(), ui->GetProgressView().get());
    ShowErrors(errors.get());
}

void TfrmSSCHMain::btnClearClick(vcl::TObject*) {
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    if (!ui->Confirm("确定要删除整月数据吗？"))
        return;
    // Held until the handler ends, so the deletion, the reload and the new nodes appear as one
    // change.
    vstInfoList->BeginUpdate();
    TScopeExit resume([this] { vstInfoList->EndUpdate(); });
    rtl::IPtr<host::IErrorInfo> errors;
    FManager->GetErrorInfo(errors);
    std::string options = "SAVETYPE=DELFFYF;";
    FManager->SaveObjects(FItems.get(), options, ui->GetProgressView().get());
    ShowErrors(errors.get());
    // Loaded again even when the deletion reported errors, so the grid shows what is really
    // stored. No query applies here.
    FManager->LoadObjects(FItems, true, nullptr, nullptr);
    RefreshList();
}

void TfrmSSCHMain::btnReturnClick(vcl::TObject*) {
    // The rows stay in FItems after the return, ready for a later start without a file. The
    // toolbar is hidden until the next embedding shows it again.
    ReturnToGuide(*this);
    ShowToolbar(true);
}

} // namespace zov
