/*
 * Shows the month's imported income records in a virtual grid and turns the page's buttons into
 * calls on the engine held in Manager. FormCreate makes the engine and the columns, FormShow arms
 * a timer, and the timer's tick loads the month or, without import rules, sends the user to the
 * host's settings and closes. Search, import, edit and delete end in RefreshList, which sizes the
 * grid to the engine's query list; rows then fetch their record and cell texts on demand. Rows
 * hold raw record pointers, so they must be cleared before those records go. Ticks, selection and
 * the select-all box mirror one another, with handlers detached while code changes them.
 */
#include "income_import/f_FrmImportIncome.h"

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "frame/f_ToolRegistry.h"
#include "income_import/f_FrmSLBColumnEdit.h"
#include "income_import/f_FrmSLBIncomeEdit.h"
#include "income_import/f_FrmSLBSelIncome.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/GridOptions.h"
#include "platform/hostapi/HostFuncService.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"
#include "ui/f_custom_col.h"

// Declared at global scope on purpose: inside namespace zov the same line would name a different
// function.
void LinkResources_zov_income_import();

namespace zov {

using rtl::IPtr;

namespace {

const vcl::TResourceClasses<TfrmImportIncome> Registered;

// Answers false whatever the form holds; the component registrations below pass it as their Stored
// test.
bool NotStored(const TfrmImportIncome&) {
    return false;
}

// The call's arguments are ignored, so the tool opens the same page however it is called. The form
// is owned by the application object; on release, the cast yields null for a form that is not a
// Tfrm_Custom.
const TToolFormRegistrar
    Tool("ShowImportIncome",
         {[](const TToolCall&) -> vcl::TForm* { return CreateToolForm<TfrmImportIncome>(&vcl::Application()); },
          [](vcl::TForm* form) { FreeToolForm(dynamic_cast<Tfrm_Custom*>(form)); }});

// Names the saved column layout. BuildColumns and the column chooser must use the same name, or a
// layout chosen by the user would not be found again.
constexpr const char* ColumnLayout = "NEW_SLB";
// The check box and the nine columns up to "其他扣除" sort; the later ones do not.
constexpr vt::TColumnIndex LastSortColumn = 9;

// Callers pass .get() of the returned pointer straight into an engine call; the temporary lives
// until that full expression ends, so the view outlasts the call.
IPtr<host::IProgressView> ProgressView() {
    return RequireUIService()->GetProgressView();
}

} // namespace

// ---- TVSTIteator

bool TVSTIteator::MoveTo(vt::PVirtualNode node) {
    // Clearing first leaves the target as the one selected row; without it a multiple selection
    // would grow with each step of the editor.
    FTree->ClearSelection();
    FTree->SetSelected(node, true);
    FTree->SetFocusedNode(node);
    FTree->ScrollIntoView(node, false);
    // In the VCL, SetFocus raises an exception on a control that is hidden or disabled, so the
    // keyboard focus moves only when the grid can take it.
    if (FTree->CanFocus())
        FTree->SetFocus();
    return true;
}

void TVSTIteator::First() {
    if (vt::PVirtualNode first = FTree->GetFirst())
        MoveTo(first);
}

IPtr<host::ITaxItem> TVSTIteator::Current() const {
    return TfrmImportIncome::RecordOf(FTree, FTree->FocusedNode());
}

// With three rows and the first focused, the first call moves to row 2 and returns true, the
// second moves to row 3 and returns false, and a third stays on row 3 and returns false. So false
// does not tell whether the row moved; callers read Current afterwards in either case.
bool TVSTIteator::Next() {
    vt::PVirtualNode focused = FTree->FocusedNode();
    if (!focused) {
        First();
        return FTree->GetFirst() != nullptr;
    }
    vt::PVirtualNode next = FTree->GetNextSibling(focused);
    if (!next)
        return false;
    MoveTo(next);
    return FTree->GetNextSibling(next) != nullptr;
}

// Mirrors Next towards the top: from row 3 it moves to row 2 and returns true, then to row 1 and
// returns false. Without a focused row it also starts at the first row, not the last.
bool TVSTIteator::Prev() {
    vt::PVirtualNode focused = FTree->FocusedNode();
    if (!focused) {
        First();
        return FTree->GetFirst() != nullptr;
    }
    vt::PVirtualNode prev = FTree->GetPreviousSibling(focused);
    if (!prev)
        return false;
    MoveTo(prev);
    return FTree->GetPreviousSibling(prev) != nullptr;
}

// ---- the page

RTL_PUBLISHED(TfrmImportIncome) {
    using F = TfrmImportIncome;
    // The quoted names are how the form resource refers to the members, so a name changed here
    // must change in the resource too.
    reg.Object("pnlTool", &F::pnlTool, &F::pnlTool).Stored(&NotStored);
    reg.Object("btnSeachPnl", &F::btnSeachPnl, &F::btnSeachPnl).Stored(&NotStored);
    reg.Object("btnExcelImpt", &F::btnExcelImpt, &F::btnExcelImpt).Stored(&NotStored);
    reg.Object("btnXSYCL", &F::btnXSYCL, &F::btnXSYCL).Stored(&NotStored);
    reg.Object("btnUpdate", &F::btnUpdate, &F::btnUpdate).Stored(&NotStored);
    reg.Object("btnMultiUpdate", &F::btnMultiUpdate, &F::btnMultiUpdate).Stored(&NotStored);
    reg.Object("btnDelete", &F::btnDelete, &F::btnDelete).Stored(&NotStored);
    reg.Object("btnSave", &F::btnSave, &F::btnSave).Stored(&NotStored);
    reg.Object("btnImptDKDJ", &F::btnImptDKDJ, &F::btnImptDKDJ).Stored(&NotStored);
    reg.Object("btnBatchXGNSRZT", &F::btnBatchXGNSRZT, &F::btnBatchXGNSRZT).Stored(&NotStored);
    reg.Object("lblSdny", &F::lblSdny, &F::lblSdny).Stored(&NotStored);
    reg.Object("lblTotal", &F::lblTotal, &F::lblTotal).Stored(&NotStored);
    reg.Object("lblWrong", &F::lblWrong, &F::lblWrong).Stored(&NotStored);
    reg.Object("PnlSearch", &F::PnlSearch, &F::PnlSearch).Stored(&NotStored);
    reg.Object("edtGH", &F::edtGH, &F::edtGH).Stored(&NotStored);
    reg.Object("edXM", &F::edXM, &F::edXM).Stored(&NotStored);
    reg.Object("edZZHM", &F::edZZHM, &F::edZZHM).Stored(&NotStored);
    reg.Object("chkImportWrong", &F::chkImportWrong, &F::chkImportWrong).Stored(&NotStored);
    reg.Object("btnSearch", &F::btnSearch, &F::btnSearch).Stored(&NotStored);
    reg.Object("btnClear", &F::btnClear, &F::btnClear).Stored(&NotStored);
    reg.Object("vstInfoList", &F::vstInfoList, &F::vstInfoList).Stored(&NotStored);
    reg.Object("chkSelAll", &F::chkSelAll, &F::chkSelAll).Stored(&NotStored);
    reg.Object("tmFormInit", &F::tmFormInit, &F::tmFormInit).Stored(&NotStored);
    // Event handlers are bound by these names as well; a handler's parameters must fit the event
    // that the resource attaches it to.
    reg.Method("FormShow", &F::FormShow);
    reg.Method("FormCloseQuery", &F::FormCloseQuery);
    reg.Method("tmFormInitTimer", &F::tmFormInitTimer);
    reg.Method("btnSeachPnlClick", &F::btnSeachPnlClick);
    reg.Method("btnExcelImptClick", &F::btnExcelImptClick);
    reg.Method("btnXSYCLClick", &F::btnXSYCLClick);
    reg.Method("btnUpdateClick", &F::btnUpdateClick);
    reg.Method("btnMultiUpdateClick", &F::btnMultiUpdateClick);
    reg.Method("btnDeleteClick", &F::btnDeleteClick);
    reg.Method("btnSaveClick", &F::btnSaveClick);
    reg.Method("btnImptDKDJClick", &F::btnImptDKDJClick);
    reg.Method("btnBatchXGNSRZTClick", &F::btnBatchXGNSRZTClick);
    reg.Method("btnSearchClick", &F::btnSearchClick);
    reg.Method("btnClearClick", &F::btnClearClick);
    reg.Method("chkImportWrongClick", &F::chkImportWrongClick);
    reg.Method("chkSelAllClick", &F::chkSelAllClick);
    reg.Method("vstInfoListInitNode", &F::vstInfoListInitNode);
    reg.Method("vstInfoListGetText", &F::vstInfoListGetText);
    reg.Method("vstInfoListPaintText", &F::vstInfoListPaintText);
    reg.Method("vstInfoListBeforeCellPaint", &F::vstInfoListBeforeCellPaint);
    reg.Method("vstInfoListAdvancedHeaderDraw", &F::vstInfoListAdvancedHeaderDraw);
    reg.Method("vstInfoListHeaderDrawQueryElements", &F::vstInfoListHeaderDrawQueryElements);
    reg.Method("vstInfoListHeaderClick", &F::vstInfoListHeaderClick);
    reg.Method("vstInfoListCompareNodes", &F::vstInfoListCompareNodes);
    reg.Method("vstInfoListChange", &F::vstInfoListChange);
    reg.Method("vstInfoListChecked", &F::vstInfoListChecked);
    reg.Method("vstInfoListDblClick", &F::vstInfoListDblClick);
}

// The component pointers start as null and are filled by reading the form resource here, so
// nothing may use them earlier.
TfrmImportIncome::TfrmImportIncome(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    LinkResources_zov_income_import();
    vcl::ReadComponentResource(*this, "f_FrmImportIncome");
}

TfrmImportIncome::~TfrmImportIncome() {
    // The rows point at the engine's records: they go before the engine does.
    if (vstInfoList)
        vstInfoList->Clear();
}

// Gives an empty pointer for a null node and for a row whose data slot is still null, so callers
// can pass the focused node unchecked and test just the result.
IPtr<host::ITaxItem> TfrmImportIncome::RecordOf(vt::TBaseVirtualTree* tree, vt::PVirtualNode node) {
    if (!node)
        return {};
    auto** data = tree->GetNodeData<host::ITaxItem*>(node);
    return data && *data ? IPtr<host::ITaxItem>(*data) : IPtr<host::ITaxItem>();
}

void TfrmImportIncome::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomEx::FormCreate(sender);
    ModuleToolbar->SetAutoSize(false);
    ModuleToolbar->SetVisible(false);
    // The engine has to exist and be initialised before BuildColumns, which asks it for the column
    // descriptions.
    Manager = rtl::MakeIntf<TZCGZXJSLBImportManager>();
    Manager->Init(0, nullptr);
    BuildColumns();
    // Each row stores one pointer. The size must be set before the first row is made, as RecordOf
    // and vstInfoListInitNode read and write that slot.
    vstInfoList->SetNodeDataSize(sizeof(host::ITaxItem*));
    Iterator = std::make_unique<TVSTIteator>(vstInfoList);
}

// Adds one grid column per engine column, in the same order. That order is a rule the page depends
// on: the text, paint and sort code use a grid column index directly as an index into FColumns.
void TfrmImportIncome::BuildColumns() {
    // An open cell editor belongs to a column that is about to vanish, so it is cancelled before
    // the columns are cleared.
    vstInfoList->CancelEditNode();
    vstInfoList->Header()->Columns()->Clear();
    Manager->GetColumnInfos(FColumns);
    for (int32_t i = 0; FColumns && i < FColumns->GetCount(); ++i) {
        IPtr<host::IColumnInfo> info = FColumns->GetItem(i);
        vt::TVirtualTreeColumn* column = vstInfoList->Header()->Columns()->Add();
        column->SetText(info->GetCaption());
        column->SetWidth(info->GetWidth());
        // A local copy of the options: the changes take effect only through SetOptions below.
        vt::TVTColumnOptions options = column->Options();
        if (info->IsFixed())
            options.Include(vt::coFixed);
        else
            options.Exclude(vt::coFixed);
        if (info->IsVisible())
            options.Include(vt::coVisible);
        else
            options.Exclude(vt::coVisible);
        column->SetOptions(options);
    }
    // Applied last, when all columns exist and the engine's own widths and options can no longer
    // overwrite the saved ones.
    ApplySavedColumns(vstInfoList, ColumnLayout);
}

gdi::TColor TfrmImportIncome::ReadConfigColor(const std::string& key) {
    return RequireBaseFuncs()->TextToColor(RequireSysInfo()->ReadSysConfig("SysConfig", key, ""));
}

void TfrmImportIncome::FormShow(vcl::TObject*) {
    // Both colours replace the defaults from the class before the timer fills the list, so the
    // first rows are already painted with the configured ones.
    ErrFontColor = ReadConfigColor("ErrFontColor");
    ErrBruchColor = ReadConfigColor("ErrBruchColor");
    lblSdny->SetCaption(RequireBaseFuncs()->FormatPeriod(RequireSBInfo()->GetCurrentPeriod(), "yyyy年MM月"));
    // Loading is left to the timer so that FormShow can return first; the load may open dialogs or
    // close the page.
    tmFormInit->SetEnabled(true);
}

void TfrmImportIncome::tmFormInitTimer(vcl::TObject*) {
    // Makes the timer fire once. It is stopped before anything else because the dialogs below
    // process messages, and a further tick would start a second load.
    tmFormInit->SetEnabled(false);
    IPtr<ISLBImportRules> rules;
    Manager->GetRules(rules);
    if (rules && rules->GetFiles()->GetCount() > 0) {
        if (Manager->LoadData(nullptr) != 0) {
            // An unreadable month stays on disk as it is; the user learns why the list is empty.
            FDataUnreadable = true;
            ShowManagerErrors();
            RefreshList();
            return;
        }
        // A month that loaded but holds no records leads straight to the spreadsheet import;
        // otherwise the search fills the grid.
        IPtr<host::ITaxItems> items;
        Manager->GetItems(items);
        if (items->GetCount() > 0)
            btnSearchClick(nullptr);
        else
            btnExcelImptClick(nullptr);
        return;
    }
    IPtr<host::IUIService> ui = RequireUIService();
    ui->ShowInfo("还没有进行导入规则设置，请先进行导入规则设置。");
    IPtr<host::IHostFuncService> funcs;
    GetHostFuncService(funcs);
    std::string result;
    // When the host function fails, its reason is taken from the ExecuteMsg value in the result
    // text, and an empty reason shows nothing. The page closes in each case, so new rules are read
    // when it is opened again.
    if (funcs && !funcs->OpenHostFunction(Parent(), "93108-03-01-00-00", result)) {
        const std::string msg = RequireBaseFuncs()->GetParamValue(result, "ExecuteMsg");
        if (!msg.empty())
            ui->ShowInfo(msg);
    }
    Close();
}

void TfrmImportIncome::FormCloseQuery(vcl::TObject*, bool& canClose) {
    // Closing is allowed unless a save is tried and fails. Unmodified data, and changes the user
    // has already been warned about, pass without a save.
    canClose = true;
    if (FDiscardOnClose || !Manager->GetModified())
        return;
    IPtr<host::ITaxItems> items;
    Manager->GetItems(items);
    // Saving an empty list now would replace the file that could not be read, so the save is
    // skipped. A list with records is saved even while the flag is set.
    if (FDataUnreadable && items->GetCount() == 0)
        return;
    if (Manager->SaveData(ProgressView().get()) == 0)
        return;
    // The user sees why the month was not saved and may save again; closing once more discards.
    ShowManagerErrors();
    FDiscardOnClose = true;
    canClose = false;
}

// Silent when there is no error object or its text is empty, so callers can run it after an engine
// call without first checking whether that call failed.
void TfrmImportIncome::ShowErrorInfo(const IPtr<host::IErrorInfo>& errors) {
    if (!errors)
        return;
    const std::string text = errors->GetText();
    if (text.empty())
        return;
    // At this level the text is the name of a report file, not a message. The file is deleted once
    // the dialog call returns, so it must not be needed after that.
    if (errors->GetLevel() == host::ERROR_LEVEL_REPORT_FILE) {
        RequireUIService()->GetResultDialog()->ShowText(text, "保存;关闭", "结果");
        rtl::DeleteFile(text);
        return;
    }
    RequireUIService()->ShowInfo(text);
}

void TfrmImportIncome::ShowManagerErrors() {
    IPtr<host::IErrorInfo> errors;
    Manager->GetErrorInfo(errors);
    ShowErrorInfo(errors);
}

// Rebuilds the rows from the engine's current query list; it does not run a query itself.
// Selection, ticks and focus are lost with the old rows.
void TfrmImportIncome::RefreshList() {
    IPtr<host::ITaxItems> query;
    IPtr<host::ITaxItems> wrong;
    Manager->GetQueryItems(query);
    Manager->GetExceptionItems(wrong);
    // Emptying the grid first makes each row initialise anew. Just changing the count would leave
    // surviving rows with pointers from the previous list.
    vstInfoList->Clear();
    vstInfoList->SetRootNodeCount(static_cast<uint32_t>(query->GetCount()));
    lblTotal->SetCaption(rtl::IntToStr(query->GetCount()));
    lblWrong->SetCaption(rtl::IntToStr(wrong->GetCount()));
    // Brings the select-all box in line with the new rows, none of which is selected yet.
    vstInfoListChange(vstInfoList, nullptr);
}

// The engine supplies the list, which stays empty when nothing is ticked; callers test its count.
// Records are added in the grid's current order, and rows without a record are skipped.
void TfrmImportIncome::GetCheckedItems(IPtr<host::ITaxItems>& list) {
    IPtr<host::ITaxItemManager> items;
    Manager->GetItemManager(items);
    items->NewItems(list);
    for (vt::PVirtualNode n = vstInfoList->GetFirst(); n; n = vstInfoList->GetNext(n))
        if (vstInfoList->IsChecked(n))
            if (IPtr<host::ITaxItem> record = RecordOf(vstInfoList, n))
                list->AddTaxItem(record.get());
}

// ---- grid

void TfrmImportIncome::vstInfoListInitNode(vt::TBaseVirtualTree* sender, vt::PVirtualNode, vt::PVirtualNode node,
                                           vt::TVirtualNodeInitStates&) {
    // A row's index when it is initialised is its position in the query list: row 0 takes the
    // first record. Sorting later moves rows along with the pointers stored here.
    IPtr<host::ITaxItems> query;
    Manager->GetQueryItems(query);
    IPtr<host::ITaxItem> record;
    query->GetTaxItem(static_cast<int32_t>(node->Index), record);
    // The record's raw address: QueryItems keeps it alive while the row shows it.
    *sender->GetNodeData<host::ITaxItem*>(node) = record.get();
    node->CheckType = vt::ctCheckBox;
    node->CheckState = vt::csUncheckedNormal;
}

void TfrmImportIncome::vstInfoListGetText(vt::TBaseVirtualTree* sender, vt::PVirtualNode node, vt::TColumnIndex column,
                                          vt::TVSTTextType, std::string& text) {
    // Cleared up front so that each early return leaves a blank cell.
    text.clear();
    IPtr<host::ITaxItem> record = RecordOf(sender, node);
    // The tree passes a negative column when no column is meant, so both ends of the range are
    // checked before the index reaches FColumns.
    if (!record || !FColumns || column < 0 || column >= FColumns->GetCount())
        return;
    const std::string code = FColumns->GetItem(column)->GetFieldCode();
    if (code.empty())
        return;
    IPtr<host::ITaxItemManager> items;
    Manager->GetItemManager(items);
    // The text is fetched at each request and not kept in the row, so a repaint shows the record's
    // present value.
    text = items->GetFieldText(record.get(), code);
}

void TfrmImportIncome::vstInfoListPaintText(vt::TBaseVirtualTree* sender, gdi::TCanvas& canvas, vt::PVirtualNode node,
                                            vt::TColumnIndex column, vt::TVSTTextType) {
    IPtr<host::ITaxItem> record = RecordOf(sender, node);
    if (!record || !FColumns || column < 0 || column >= FColumns->GetCount())
        return;
    const std::string code = FColumns->GetItem(column)->GetFieldCode();
    // SLBErrorProp holds text naming the fields in error; a cell turns to the error colour when
    // its field code occurs there.
    if (!code.empty() && record->GetExtraProp(SLBErrorProp).find(code) != std::string::npos)
        canvas.Font().SetColor(ErrFontColor);
}

void TfrmImportIncome::vstInfoListBeforeCellPaint(vt::TBaseVirtualTree* sender, gdi::TCanvas& canvas,
                                                  vt::PVirtualNode node, vt::TColumnIndex, vt::TVTCellPaintMode,
                                                  gdi::TRect cellRect, gdi::TRect&) {
    // The column is ignored, so a record with an error gets the background colour across its whole
    // row. This runs before the cell's text is drawn, which then lies on top of the fill.
    IPtr<host::ITaxItem> record = RecordOf(sender, node);
    if (record && Manager->HasError(record.get())) {
        canvas.Brush().SetColor(ErrBruchColor);
        canvas.FillRect(cellRect);
    }
}

void TfrmImportIncome::vstInfoListHeaderDrawQueryElements(vt::TVTHeader*, vt::THeaderPaintInfo&,
                                                          vt::THeaderPaintElements& elements) {
    // The tree calls the advanced header drawing only for the elements requested here; captions
    // and the rest are still drawn by the tree itself.
    elements.Include(vt::hpeBackground);
}

void TfrmImportIncome::vstInfoListAdvancedHeaderDraw(vt::TVTHeader*, vt::THeaderPaintInfo& info,
                                                     const vt::THeaderPaintElements&) {
    gdi::TCanvas& canvas = *info.TargetCanvas;
    // A copy, because DrawEdge takes a writable rectangle and the tree's paint info should stay
    // untouched.
    vt::TRect r = info.PaintRectangle;
    canvas.Brush().SetColor(static_cast<gdi::TColor>(15921906));
    canvas.FillRect(r);
    gdi::DrawEdge(canvas.Handle(), &r, gdi::BDR_RAISEDINNER, gdi::BF_RIGHT | gdi::BF_BOTTOM);
}

void TfrmImportIncome::vstInfoListHeaderClick(vt::TVTHeader* header, const vt::TVTHeaderHitInfo& hit) {
    if (hit.Button != vcl::mbLeft || hit.Column < 0 || hit.Column > LastSortColumn)
        return;
    IPtr<host::IGridOptions> options;
    GetGridOptions(options);
    // With more rows than the limit the click does nothing, not even move the sort arrow; a count
    // equal to the limit still sorts. Without grid options there is no limit.
    if (options && vstInfoList->RootNodeCount() > static_cast<uint32_t>(options->MaxSortRows()))
        return;
    // A new column starts ascending and a repeated click flips it: clicking column 2 three times
    // gives ascending, descending, ascending.
    if (header->SortColumn() != hit.Column) {
        header->SetSortColumn(hit.Column);
        header->SetSortDirection(vt::sdAscending);
    } else {
        header->SetSortDirection(header->SortDirection() == vt::sdAscending ? vt::sdDescending : vt::sdAscending);
    }
    SortGrid(header->SortColumn(), header->SortDirection());
}

// Prepares the field code and the kind of comparison, then lets SortTree call
// vstInfoListCompareNodes for pairs of rows. All three sort fields are reset first so that nothing
// from an earlier sort carries over.
void TfrmImportIncome::SortGrid(vt::TColumnIndex column, vt::TSortDirection direction) {
    FSortKeys.clear();
    FSortCode.clear();
    FSortKind = 0;
    if (FColumns && column >= 0 && column < FColumns->GetCount())
        FSortCode = FColumns->GetItem(column)->GetFieldCode();
    if (rtl::SameText(FSortCode, "GH")) {
        FSortKind = 1;
    } else if (!FSortCode.empty()) {
        // The field's type can be asked only of a record, so a new one is made for the question;
        // it is not added to any list here.
        IPtr<host::ITaxItem> probe;
        IPtr<host::ITaxItemManager> items;
        Manager->GetItemManager(items);
        items->NewItem(probe, items->GetItemCode());
        const int32_t type = probe->GetFieldTypeByName(FSortCode);
        // Types 2 and 3 compare as numbers, others as text. The difference shows with 9 and 10: as
        // numbers 9 comes first, as text "10" does.
        FSortKind = type == 2 || type == 3 ? 2 : 0;
    }
    // The keys live for this sort only: the records may change before the next one.
    TScopeExit forget([this] { FSortKeys.clear(); });
    vstInfoList->SortTree(column, direction);
}

// Reads a record's value the first time the sort meets it and returns the stored key afterwards. A
// sort compares each row several times, so this spares repeated reads and number conversions.
const TfrmImportIncome::TSortKey& TfrmImportIncome::SortKeyOf(host::ITaxItem* record) {
    auto [at, added] = FSortKeys.try_emplace(record);
    if (added) {
        at->second.Text = FSortKind == 1 ? record->GetGH() : record->GetValueByName(FSortCode);
        // A text that is no number counts as 0.
        if (FSortKind == 2 && !rtl::TryStrToFloat(at->second.Text, at->second.Number))
            at->second.Number = 0;
    }
    return at->second;
}

void TfrmImportIncome::vstInfoListCompareNodes(vt::TBaseVirtualTree* sender, vt::PVirtualNode node1,
                                               vt::PVirtualNode node2, vt::TColumnIndex, int32_t& result) {
    // Stays 0, meaning equal, when a row has no record or the sorted column has no field code.
    result = 0;
    IPtr<host::ITaxItem> a = RecordOf(sender, node1);
    IPtr<host::ITaxItem> b = RecordOf(sender, node2);
    if (!a || !b || FSortCode.empty())
        return;
    // This reference stays valid although the next call may insert a key: an unordered_map does
    // not move its elements when it grows.
    const TSortKey& x = SortKeyOf(a.get());
    const TSortKey& y = SortKeyOf(b.get());
    switch (FSortKind) {
    case 1:
        result = RequireBaseFuncs()->CompareNumText(x.Text, y.Text);
        break;
    case 2:
        // Compared instead of subtracted, since the result is an integer: 0.5 minus 0.2 would be
        // cut to 0 and count as equal.
        result = x.Number < y.Number ? -1 : x.Number > y.Number ? 1 : 0;
        break;
    default:
        result = rtl::CompareText(x.Text, y.Text);
        break;
    }
}

// Makes each row's tick follow its selection, then sets the select-all box. vstInfoListChecked
// covers the opposite direction, from tick to selection.
void TfrmImportIncome::vstInfoListChange(vt::TBaseVirtualTree* sender, vt::PVirtualNode) {
    // Setting a tick raises OnChecked, whose handler would change the selection again in the
    // middle of this loop. The handler is therefore taken off and put back on leaving, by whatever
    // path.
    vt::TVTChangeEvent checked = std::move(sender->OnChecked);
    sender->OnChecked = nullptr;
    TScopeExit back([&] { sender->OnChecked = std::move(checked); });
    // Starts as false for an empty grid, so the select-all box is not ticked when there are no
    // rows.
    bool all = sender->RootNodeCount() > 0;
    for (vt::PVirtualNode n = sender->GetFirst(); n; n = sender->GetNext(n)) {
        const bool selected = sender->Selected(n);
        all = all && selected;
        const vt::TCheckState state = selected ? vt::csCheckedNormal : vt::csUncheckedNormal;
        if (sender->CheckState(n) != state)
            sender->SetCheckState(n, state);
    }
    // The box's own click handler must not run here. With two of three rows selected the box
    // becomes unticked, and chkSelAllClick would then clear the two selected rows.
    vcl::TNotifyEvent click = std::move(chkSelAll->OnClick);
    chkSelAll->OnClick = nullptr;
    TScopeExit clickBack([&] { chkSelAll->OnClick = std::move(click); });
    chkSelAll->SetChecked(all);
}

// Turns a tick made by the user into a selection; the tree's change event then brings the
// select-all box up to date.
void TfrmImportIncome::vstInfoListChecked(vt::TBaseVirtualTree* sender, vt::PVirtualNode node) {
    sender->SetSelected(node, sender->IsChecked(node));
}

void TfrmImportIncome::chkSelAllClick(vcl::TObject*) {
    if (vstInfoList->RootNodeCount() == 0)
        return;
    if (chkSelAll->Checked()) {
        if (vstInfoList->CanFocus())
            vstInfoList->SetFocus();
        // The argument false means not just the visible rows but all of them.
        vstInfoList->SelectAll(false);
        return;
    }
    // Drops the selection and then unticks the rows directly, skipping those already unticked.
    vstInfoList->ClearSelection();
    for (vt::PVirtualNode n = vstInfoList->GetFirst(); n; n = vstInfoList->GetNext(n))
        if (vstInfoList->CheckState(n) != vt::csUncheckedNormal)
            vstInfoList->SetCheckState(n, vt::csUncheckedNormal);
}

void TfrmImportIncome::vstInfoListDblClick(vcl::TObject*) {
    if (IPtr<host::ITaxItem> record = RecordOf(vstInfoList, vstInfoList->FocusedNode()))
        EditRecord(record);
}

// ---- buttons

void TfrmImportIncome::btnSeachPnlClick(vcl::TObject*) {
    PnlSearch->SetVisible(!PnlSearch->Visible());
}

void TfrmImportIncome::btnSearchClick(vcl::TObject*) {
    IPtr<host::IQueryCondition> condition;
    NewQueryCondition(condition);
    // Surrounding blanks are dropped, so a field holding just spaces searches like an empty one.
    condition->SetGH(rtl::Trim(edtGH->Text()));
    condition->SetXM(rtl::Trim(edXM->Text()));
    condition->SetZZHM(rtl::Trim(edZZHM->Text()));
    Manager->QueryObject(condition.get(), nullptr);
    // Unticking the box with its handler attached would run chkImportWrongClick, which empties the
    // search fields and starts this search again.
    vcl::TNotifyEvent click = std::move(chkImportWrong->OnClick);
    chkImportWrong->OnClick = nullptr;
    chkImportWrong->SetChecked(false);
    chkImportWrong->OnClick = std::move(click);
    RefreshList();
}

void TfrmImportIncome::btnClearClick(vcl::TObject*) {
    for (tavrix::TTavrixEdit* edit : {edtGH, edXM, edZZHM})
        edit->SetText("");
}

// The view of wrong records and the search fields exclude each other: ticking the box empties the
// fields, and unticking it runs the search with empty fields.
void TfrmImportIncome::chkImportWrongClick(vcl::TObject*) {
    btnClearClick(nullptr);
    if (!chkImportWrong->Checked()) {
        btnSearchClick(nullptr);
        return;
    }
    Manager->QueryExceptionObject(nullptr);
    RefreshList();
}

void TfrmImportIncome::btnExcelImptClick(vcl::TObject*) {
    // If the selection dialog does not confirm, nothing is imported and the present list stays.
    if (!ShowSelIncome(Manager))
        return;
    Manager->ImportFromExcel(ProgressView().get());
    ShowManagerErrors();
    // The month is the imported one now, whatever the file on disk held.
    FDataUnreadable = false;
    btnSearchClick(nullptr);
}

void TfrmImportIncome::EditRecord(const IPtr<host::ITaxItem>& record) {
    // The editor steps through the grid with this callback, so the rows must stay as they are
    // until it returns; that is why the refresh comes after it.
    ShowIncomeEdit(record, Manager, [this](bool forward, IPtr<host::ITaxItem>& r, bool& noNext, bool& noPrev) {
        NavigateRecord(forward, r, noNext, noPrev);
    });
    RefreshList();
}

// Moves the grid's focus by one row and hands over the record found there. With three rows and row
// 2 focused, going forward lands on row 3 and sets noNext, while noPrev is cleared because row 2
// lies behind.
void TfrmImportIncome::NavigateRecord(bool forward, IPtr<host::ITaxItem>& record, bool& noNext, bool& noPrev) {
    if (forward) {
        noNext = !Iterator->Next();
        noPrev = false;
    } else {
        noPrev = !Iterator->Prev();
        noNext = false;
    }
    record = Iterator->Current();
}

void TfrmImportIncome::btnUpdateClick(vcl::TObject*) {
    if (vstInfoList->SelectedCount() == 0) {
        RequireUIService()->ShowInfo("请选择要修改的收入信息。");
        return;
    }
    // The row is picked before the selection is cleared, because clearing it also removes the
    // ticks through the change event. A ticked row has priority over one that is merely selected.
    vt::PVirtualNode row = vstInfoList->GetFirstChecked();
    if (!row)
        row = vstInfoList->GetFirstSelected();
    vstInfoList->ClearSelection();
    vstInfoList->SetSelected(row, true);
    // The editor's navigation starts from the focused row, so focus has to match the record being
    // opened.
    vstInfoList->SetFocusedNode(row);
    if (IPtr<host::ITaxItem> record = RecordOf(vstInfoList, row))
        EditRecord(record);
}

void TfrmImportIncome::btnMultiUpdateClick(vcl::TObject*) {
    // Works on the ticked rows, whereas the single edit begins from the selection count; the grid
    // normally keeps the two in step.
    IPtr<host::ITaxItems> records;
    GetCheckedItems(records);
    if (records->GetCount() == 0) {
        RequireUIService()->ShowInfo("请选择要修改的收入信息。");
        return;
    }
    ShowColumnEditDlg(records, Manager);
    RefreshList();
}

void TfrmImportIncome::btnDeleteClick(vcl::TObject*) {
    IPtr<host::ITaxItems> records;
    GetCheckedItems(records);
    if (records->GetCount() == 0) {
        RequireUIService()->ShowInfo("请选择要删除的收入信息。");
        return;
    }
    if (!RequireUIService()->Confirm(rtl::Format("确定删除选中的[%d]条收入信息吗？", {records->GetCount()})))
        return;
    // The rows leave the grid before their records are released, so nothing paints a freed record.
    vstInfoList->Clear();
    Manager->Delete(records.get(), ProgressView().get());
    records = nullptr;
    ShowManagerErrors();
    // Searches again with the fields as they stand. This also leaves the view of wrong records,
    // since the search unticks that box.
    btnSearchClick(nullptr);
}

void TfrmImportIncome::btnSaveClick(vcl::TObject*) {
    // Unmodified data is not written again. After a save, any failure reaches the user through the
    // engine's error information.
    if (!Manager->GetModified()) {
        RequireUIService()->ShowInfo("数据没有更新，不需要保存！");
        return;
    }
    Manager->SaveData(ProgressView().get());
    ShowManagerErrors();
}

void TfrmImportIncome::btnImptDKDJClick(vcl::TObject*) {
    IPtr<host::ITaxItems> wrong;
    Manager->GetExceptionItems(wrong);
    IPtr<host::IUIService> ui = RequireUIService();
    // A single record with an error stops the whole hand-over.
    if (wrong->GetCount() > 0) {
        ui->ShowInfo("存在错误的纳税人收入信息，请修正后再导入。");
        return;
    }
    Manager->ImportToDKDJ();
    ShowManagerErrors();
    btnSearchClick(nullptr);
    ui->ShowInfo(
        "可在“速录宝--收入信息导入页面”选择“本月无收入纳税状态修改”按钮，批量将本月无收入纳税人状态改为“非正常”");
}

void TfrmImportIncome::btnXSYCLClick(vcl::TObject*) {
    ShowColumnChooser(vstInfoList, ColumnLayout, nullptr);
    // Applied again after the chooser whatever its outcome, so the grid shows the layout that is
    // actually stored.
    ApplySavedColumns(vstInfoList, ColumnLayout);
}

} // namespace zov
