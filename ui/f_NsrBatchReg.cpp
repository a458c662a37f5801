/*
 * Links income records to taxpayers the host knows and lets the user register the others.
 * InitTaxRelateNSR runs an installed routine or the built-in path: FindNsrInfo splits the records,
 * the unmatched ones become new taxpayers in the grid dialog, and a second FindNsrInfo links the
 * records of those saved. In the dialog, vstChecking and vstChange keep a row's tick, its
 * selection and a mark in the taxpayer's tag in step. CloseState records how the user left,
 * FormCloseQuery turns it into a modal result, and ShowNsrBatchReg turns that into the code the
 * linking reads.
 */
#include "ui/f_NsrBatchReg.h"

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Graphics.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/GlobalAccess.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Resources.h"
#include "ui/f_GridColumns.h"
#include "ui/f_HandOver.h"
#include "ui/f_NsrBatchEdit.h"

#include <filesystem>

void LinkResources_zov_ui();

namespace zov {

namespace {

const vcl::TResourceClasses<Tfrm_NsrBatchReg> Registered;

bool NotStored(const Tfrm_NsrBatchReg&) {
    return false;
}

// The routine lives in a function-local static, so it is built on first use and can be installed
// even during static initialisation. The reference lets SetInitTaxRelateNSR write to it.
TInitTaxRelateNSR& Installed() {
    static TInitTaxRelateNSR routine;
    return routine;
}

rtl::IPtr<host::ITaxItems> NewItemList() {
    return NewTaxItems(*RequireZCGZXJManager());
}

rtl::IPtr<host::ITaxNsrManager> RequireTaxNsrManager() {
    rtl::IPtr<host::ITaxNsrManager> manager;
    GetTaxNsrManager(manager);
    return Required(manager, "纳税人管理");
}

rtl::IPtr<host::INsrItems> NewNsrList(host::ITaxNsrManager& manager) {
    rtl::IPtr<host::INsrItems> list;
    manager.NewNsrList(list);
    return Required(list, "纳税人列表");
}

// All three conditions must hold before FindNsrInfo links a taxpayer to a record. One who is found
// by his papers but fails here is not attached.
bool Qualifies(host::INsrItem& nsr, const std::string& homeCountry) {
    return nsr.GetNSRZT() == 0 && nsr.GetGJ() == homeCountry && nsr.IsEmployee();
}

// Columns 7 to 12 (birth date to address) also take one value for all ticked rows from a header click.
bool IsColumnWise(vt::TColumnIndex column) {
    return column >= 7 && column <= 12;
}

constexpr gdi::TColor HEADER_COLOR = 0xFFF2E4;
// The name under which a row's tick is stored in the taxpayer's tag. vstChecking writes it and
// IsBatchRegTicked reads it, so both must use this constant.
const char* const TICK_KEY = "batchRegChange";

} // namespace

// The tick is read from the taxpayer, not from the grid, so it can be asked without a row. Null
// counts as not ticked.
bool IsBatchRegTicked(host::INsrItem* nsr) {
    return nsr && RequireBaseFuncs()->GetParamValue(nsr->GetTag(), TICK_KEY) == "1";
}

// Sorts each record of src into found or notFound, adding to whatever the lists already hold.
// Either list may be null when the caller does not need it, and a null src gives no records. An
// exception is logged and not passed on, so the lists then hold only what was sorted up to that
// point.
void FindNsrInfo(host::ITaxItems* src, host::INsrItems* nsrList, host::ITaxItems* notFound, host::ITaxItems* found) {
    LogEnter("FindNsrInfo");
    try {
        rtl::IPtr<host::ITaxItems> missing(notFound), linked(found);
        // A temporary list takes the place of a null one, so the loop can add without testing.
        if (!missing)
            missing = NewItemList();
        if (!linked)
            linked = NewItemList();
        rtl::IPtr<host::IGJCodeDict> countries;
        GetGJDict(countries);
        const std::string home = Required(countries, "国籍字典")->HomeCountryCode();
        const int32_t count = src ? src->GetCount() : 0;
        for (int32_t i = 0; i < count; ++i) {
            rtl::IPtr<host::ITaxItem> record;
            src->GetTaxItem(i, record);
            if (!record)
                continue;
            rtl::IPtr<host::INsrItem> nsr;
            // The match is by type and number of the papers together, not by name.
            if (nsrList)
                nsr = nsrList->GetNsr(nsrList->IndexOfZZ(record->GetZZLX(), record->GetZZHM()));
            if (nsr && Qualifies(*nsr, home))
                record->SetNsr(nsr.get());
            // The link is read back from the record instead of taken from the search, so a record
            // that already had a taxpayer counts as linked even when nsrList does not hold him.
            rtl::IPtr<host::INsrItem> current;
            record->GetNsr(current);
            (current ? linked : missing)->AddTaxItem(record.get());
        }
    } catch (const rtl::Exception& e) {
        LogMessage("[FindNsrInfo]" + e.Message());
    }
    LogLeave("FindNsrInfo");
}

namespace {

// Returns true when the hand-over may go on, which does not mean that every record was linked.
// Cancelling the dialog or an exception gives false, but records linked by the first pass stay in
// linked.
bool RelateAndRegister(host::ITaxItems* src, host::ITaxItems* linked) {
    LogEnter("InitTaxRelateNSR");
    bool result = false;
    try {
        rtl::IPtr<host::ITaxNsrManager> manager = RequireTaxNsrManager();
        rtl::IPtr<host::ITaxItems> notFound = NewItemList();
        rtl::IPtr<host::INsrItems> newNsrs = NewNsrList(*manager);
        rtl::IPtr<host::INsrItems> savedNsrs = NewNsrList(*manager);
        rtl::IPtr<host::INsrItems> all;
        // The first pass searches all taxpayers the host has; the second searches just those saved
        // in the dialog.
        manager->GetAllNsrs(all);
        FindNsrInfo(src, all.get(), notFound.get(), linked);
        const std::string residentID = RequireZZLXDict()->ResidentIDCode();
        for (int32_t i = 0; i < notFound->GetCount(); ++i) {
            rtl::IPtr<host::ITaxItem> record;
            notFound->GetTaxItem(i, record);
            std::string zzlx = record->GetZZLX();
            // A record without a type of papers is offered as a resident ID. The default goes to
            // the new taxpayer and to the duplicate test, while the record itself is not changed.
            if (zzlx.empty())
                zzlx = residentID;
            // Two records of one person offer him once, so that he is never inserted twice.
            if (newNsrs->IndexOfZZ(zzlx, record->GetZZHM()) >= 0)
                continue;
            rtl::IPtr<host::INsrItem> nsr;
            manager->NewNsr(nsr);
            Required(nsr, "纳税人");
            // Only these four values come from the record. Complete runs after they are set, so it
            // can work from them.
            nsr->SetGH(record->GetGH());
            nsr->SetXM(record->GetXM());
            nsr->SetZZLX(zzlx);
            nsr->SetZZHM(record->GetZZHM());
            nsr->Complete();
            newNsrs->AddNsr(nsr.get());
        }
        // When the first pass linked everything, newNsrs is empty and the call returns
        // NSR_REG_GO_ON without opening a dialog.
        const int32_t code = ShowNsrBatchReg(nullptr, newNsrs.get(), savedNsrs.get());
        if (code == NSR_REG_ALL || code == NSR_REG_GO_ON) {
            // Two records of one person share one row in the dialog, yet both are linked here once
            // he is saved and qualifies. The null list means that records still unmatched are
            // dropped from the result.
            FindNsrInfo(notFound.get(), savedNsrs.get(), nullptr, linked);
            result = true;
        }
    } catch (const rtl::Exception& e) {
        LogMessage("[InitTaxRelateNSR]" + e.Message());
        result = false;
    }
    LogLeave("InitTaxRelateNSR");
    return result;
}

} // namespace

// An installed routine replaces the built-in path completely. Installing an empty one brings the
// built-in path back.
bool InitTaxRelateNSR(host::ITaxItems* src, host::ITaxItems* linked) {
    const TInitTaxRelateNSR& routine = Installed();
    return routine ? routine(src, linked) : RelateAndRegister(src, linked);
}

void SetInitTaxRelateNSR(TInitTaxRelateNSR routine) {
    Installed() = std::move(routine);
}

// Tells a missing list (NSR_REG_NO_LIST) from an empty one, which has nothing to register and goes
// on at once. Otherwise mrYes becomes NSR_REG_ALL, mrOk becomes NSR_REG_GO_ON, and any other modal
// result counts as cancelled.
int32_t ShowNsrBatchReg(vcl::TComponent* owner, host::INsrItems* newNsrs, host::INsrItems* savedNsrs) {
    if (!newNsrs)
        return NSR_REG_NO_LIST;
    if (newNsrs->GetCount() == 0)
        return NSR_REG_GO_ON;
    vcl::TModalResult result = vcl::mrNone;
    {
        std::unique_ptr<Tfrm_NsrBatchReg> dialog(CreateDialog<Tfrm_NsrBatchReg>(owner));
        // Both lists must be set before ShowModal, because FormShow fills the grid from NewNsrs.
        dialog->NewNsrs = newNsrs;
        dialog->SavedNsrs = savedNsrs;
        result = dialog->ShowModal();
    }
    // The block above has already destroyed the dialog, so pending messages such as repaints are
    // handled with it gone.
    vcl::Application().ProcessMessages();
    switch (result) {
    case vcl::mrOk:
        return NSR_REG_GO_ON;
    case vcl::mrYes:
        return NSR_REG_ALL;
    default:
        return NSR_REG_CANCELLED;
    }
}

// ---- Tfrm_NsrBatchReg

RTL_PUBLISHED(Tfrm_NsrBatchReg) {
    using F = Tfrm_NsrBatchReg;
    reg.Object("lblPrompt", &F::lblPrompt, &F::lblPrompt).Stored(&NotStored);
    reg.Object("vst", &F::vst, &F::vst).Stored(&NotStored);
    reg.Object("ckSelAll", &F::ckSelAll, &F::ckSelAll).Stored(&NotStored);
    reg.Object("pnlBottom", &F::pnlBottom, &F::pnlBottom).Stored(&NotStored);
    reg.Object("btnSave", &F::btnSave, &F::btnSave).Stored(&NotStored);
    reg.Object("btnClose", &F::btnClose, &F::btnClose).Stored(&NotStored);
    reg.Object("btnCancelImport", &F::btnCancelImport, &F::btnCancelImport).Stored(&NotStored);
    // The form resource refers to the handlers by these names, so renaming one here alone would
    // break its event.
    reg.Method("FormShow", &F::FormShow);
    reg.Method("FormCloseQuery", &F::FormCloseQuery);
    reg.Method("btnSaveClick", &F::btnSaveClick);
    reg.Method("btnCloseClick", &F::btnCloseClick);
    reg.Method("btnCancelImportClick", &F::btnCancelImportClick);
    reg.Method("ckSelAllClick", &F::ckSelAllClick);
    reg.Method("vstInitNode", &F::vstInitNode);
    reg.Method("vstGetText", &F::vstGetText);
    reg.Method("vstChange", &F::vstChange);
    reg.Method("vstChecking", &F::vstChecking);
    reg.Method("vstEditing", &F::vstEditing);
    reg.Method("vstFocusChanged", &F::vstFocusChanged);
    reg.Method("vstCreateEditor", &F::vstCreateEditor);
    reg.Method("vstEdited", &F::vstEdited);
    reg.Method("vstScroll", &F::vstScroll);
    reg.Method("vstHeaderClick", &F::vstHeaderClick);
    reg.Method("vstHeaderDrawQueryElements", &F::vstHeaderDrawQueryElements);
    reg.Method("vstAdvancedHeaderDraw", &F::vstAdvancedHeaderDraw);
}

Tfrm_NsrBatchReg::Tfrm_NsrBatchReg(vcl::TComponent* owner) : Tfrm_CustomDlgZOV(owner) {
    // Created before the resource is read, because handlers such as vstGetText use Columns without
    // a null test.
    NewColumnInfos(Columns);
    LinkResources_zov_ui();
    vcl::ReadComponentResource(*this, "f_NsrBatchReg");
}

// DoDestroy has to run here, while virtual calls still reach this class's DoFormDestroy.
Tfrm_NsrBatchReg::~Tfrm_NsrBatchReg() {
    DoDestroy();
}

// data turns true only at the end, so an exception on the way leaves it false.
void Tfrm_NsrBatchReg::DoCreate(vcl::TObject*, rtl::Variant& data) {
    data = false;
    // 0 means that no button has decided the outcome yet. FormCloseQuery asks about unsaved ticks
    // only in this state.
    CloseState = 0;
    lblPrompt->SetCaption("以下纳税人在系统中不存在，您可以补全他们的信息，并保存到系统中：");
    HeaderBitmap = std::make_unique<gdi::TBitmap>();
    // Each row stores a single pointer. The size must be set before the first row is made, since
    // the tree allocates the space together with the node.
    vst->SetNodeDataSize(sizeof(host::INsrItem*));
    data = true;
}

void Tfrm_NsrBatchReg::DoFormDestroy() {
    Tfrm_CustomDlgZOV::DoFormDestroy();
    if (vst)
        vst->CancelEditNode();
    HeaderBitmap.reset();
}

// The order matters: the header is built from the column definitions, and the rows come last.
void Tfrm_NsrBatchReg::FormShow(vcl::TObject*) {
    InitColumnInfo();
    BuildColumns();
    RefreshGrid();
}

void Tfrm_NsrBatchReg::InitColumnInfo() {
    struct TDef {
        const char* Caption;
        const char* Code;
        int32_t Width, MaxLength;
        const char* Default;
        int32_t DataKind, F, G;
    };
    // The position in this table is the column index used elsewhere: GH is 1, CSNY is 7, LXDZ is
    // 12 and GZDW is 13. Inserting or moving a line means adjusting IsColumnWise and vstEditing as
    // well.
    static const TDef defs[] = {
        {"", "", 30, 20, "", 0, 0, 0},
        {"工号", "GH", 80, 20, "", 0, 0, 0},
        {"证照类型", "ZZLX", 80, 4, "10", 1, 1, 1},
        {"证照号码", "ZZHM", 140, 32, "", 0, 1, 1},
        {"姓名", "XM", 80, 40, "", 0, 1, 0},
        {"性别", "XB", 80, 4, "1", 1, 1, 0},
        {"国籍(地区)", "GJ", 110, 3, "156", 0, 1, 0},
        {"出生年月", "CSNY", 110, 4, "0", 6, 1, 0},
        {"是否残疾烈属孤老", "SFCJLSGL", 140, 4, "0", 1, 1, 0},
        {"是否雇员", "SFGY", 110, 4, "1", 1, 1, 0},
        {"电话", "LXDH", 110, 32, "", 0, 0, 0},
        {"电子邮箱", "DZYX", 150, 50, "", 0, 0, 0},
        {"联系地址", "LXDZ", 200, 80, "", 0, 0, 0},
        {"工作单位", "GZDW", 250, 80, "", 0, 0, 0},
    };
    Required(Columns, "列定义");
    // FormShow can run more than once, and without this the columns would be added again each
    // time.
    Columns->Clear();
    for (std::size_t i = 0; i < std::size(defs); ++i) {
        const TDef& d = defs[i];
        host::TColumnSettings s;
        s.Caption = d.Caption;
        s.Visible = 1;
        // Only the first column, the one without caption and field code, is fixed.
        s.Fixed = i == 0 ? 1 : 0;
        s.Flag1 = d.F;
        s.Flag2 = 1;
        s.Flag3 = 1;
        s.ValueKind = 0;
        s.FieldCode = d.Code;
        s.StorageFieldCode = d.Code;
        s.DataKind = d.DataKind;
        s.Default = d.Default;
        s.MaxLength = d.MaxLength;
        s.FlagAfterMaxLength = d.G;
        s.Width = d.Width;
        s.FlagAfterWidth = 0;
        s.Attributes = "0";
        AddColumnInfo(*Columns, s);
    }
}

void Tfrm_NsrBatchReg::BuildColumns() {
    // An open editor belongs to a cell of the old columns, so it is closed before they are
    // replaced.
    vst->CancelEditNode();
    ShowColumnInfos(*vst->Header()->Columns(), Columns.get());
}

void Tfrm_NsrBatchReg::RefreshGrid() {
    // Dropping the old rows first makes the tree initialise every row anew, so no row keeps a
    // pointer from an earlier list.
    vst->Clear();
    vst->SetRootNodeCount(NewNsrs ? static_cast<uint32_t>(NewNsrs->GetCount()) : 0);
    SetCaption(rtl::Format("纳税人信息批量登记（共 %d 人）", {static_cast<int32_t>(vst->RootNodeCount())}));
}

// Gives null for a missing node, a node without data and a row left empty by vstInitNode, so
// callers need just one test.
host::INsrItem* Tfrm_NsrBatchReg::NsrOf(vt::PVirtualNode node) const {
    if (!node)
        return nullptr;
    auto* data = vst->GetNodeData<host::INsrItem*>(node);
    return data ? *data : nullptr;
}

// Runs when the tree first needs a row. The rows have no children, so node->Index is also the
// taxpayer's index in NewNsrs.
void Tfrm_NsrBatchReg::vstInitNode(vt::TBaseVirtualTree* sender, vt::PVirtualNode, vt::PVirtualNode node,
                                   vt::TVirtualNodeInitStates&) {
    try {
        // An uncounted reference: NewNsrs keeps the taxpayer as long as his row exists.
        *sender->GetNodeData<host::INsrItem*>(node) = NewNsrs ? NewNsrs->GetNsr(node->Index).get() : nullptr;
        node->CheckType = vt::ctCheckBox;
        node->CheckState = vt::csUncheckedNormal;
    } catch (const rtl::Exception&) {
        // The row stays empty.
    }
}

void Tfrm_NsrBatchReg::vstGetText(vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column,
                                  vt::TVSTTextType, std::string& text) {
    text.clear();
    host::INsrItem* nsr = NsrOf(node);
    // Leaves the cell blank for an empty row, for a taxpayer whose IsSuppressed(0) is not 0, and
    // for a column index outside the definitions, including the negative one the tree uses for no
    // column.
    if (!nsr || nsr->IsSuppressed(0) != 0 || column < 0 || column >= Columns->GetCount())
        return;
    text = RequireTaxNsrManager()->GetFieldText(nsr, Columns->GetItem(column)->GetFieldCode());
}

// Runs before the tree applies the new state. It stores the tick in the taxpayer's tag and then
// selects or deselects the row to match, which in turn sets off vstChange.
void Tfrm_NsrBatchReg::vstChecking(vt::TBaseVirtualTree* sender, vt::PVirtualNode node, vt::TCheckState& newState,
                                   bool& allowed) {
    allowed = true;
    const bool ticked = newState == vt::csCheckedNormal;
    if (host::INsrItem* nsr = NsrOf(node)) {
        std::string tag = nsr->GetTag();
        RequireBaseFuncs()->SetParamValue(tag, TICK_KEY, ticked ? "1" : "0");
        nsr->SetTag(tag);
    }
    // vstChange must leave this node alone while its check state is still the old one. The
    // previous value is put back afterwards because ticking other rows from vstChange can nest
    // these calls.
    vt::PVirtualNode outer = FCheckingNode;
    FCheckingNode = node;
    TScopeExit restore([&] { FCheckingNode = outer; });
    sender->SetSelected(node, ticked);
}

// Makes the ticks follow the selection, so clicking a row also ticks it and losing the selection
// unticks it. FSyncing stops the calls that its own changes cause.
void Tfrm_NsrBatchReg::vstChange(vt::TBaseVirtualTree* sender, vt::PVirtualNode) {
    if (FSyncing)
        return;
    FSyncing = true;
    TScopeExit done([this] { FSyncing = false; });
    // An empty grid does not count as fully selected, so ckSelAll stays off.
    bool all = sender->RootNodeCount() > 0;
    for (vt::PVirtualNode n = sender->GetFirst(); n; n = sender->GetNext(n)) {
        const bool selected = sender->Selected(n);
        all = all && selected;
        // Touches only rows whose tick differs from their selection, and skips the one vstChecking
        // is busy with.
        if (n != FCheckingNode && sender->IsChecked(n) != selected)
            sender->SetCheckState(n, selected ? vt::csCheckedNormal : vt::csUncheckedNormal);
    }
    ShowSelAll(all);
    sender->Invalidate();
}

// Setting Checked from code fires OnClick as well, so the handler is taken off meanwhile.
// Otherwise unticking one of three rows would clear the box, and ckSelAllClick would then untick
// the other two. The scope guard puts the handler back on every way out.
void Tfrm_NsrBatchReg::ShowSelAll(bool checked) {
    vcl::TNotifyEvent click = std::move(ckSelAll->OnClick);
    ckSelAll->OnClick = nullptr;
    TScopeExit back([&] { ckSelAll->OnClick = std::move(click); });
    ckSelAll->SetChecked(checked);
}

// Sets each row through SetCheckState, so the tags and the selection follow by way of vstChecking.
// The update bracket holds back repainting until all rows are done.
void Tfrm_NsrBatchReg::ckSelAllClick(vcl::TObject*) {
    const vt::TCheckState state = ckSelAll->Checked() ? vt::csCheckedNormal : vt::csUncheckedNormal;
    vst->BeginUpdate();
    TScopeExit end([this] { vst->EndUpdate(); });
    for (vt::PVirtualNode n = vst->GetFirst(); n; n = vst->GetNext(n))
        vst->SetCheckState(n, state);
}

void Tfrm_NsrBatchReg::vstEditing(vt::TBaseVirtualTree*, vt::PVirtualNode, vt::TColumnIndex column, bool& allowed) {
    // Opens GH and the columns from CSNY to GZDW for editing. The papers' type and number, the
    // name, XB and GJ stay as they were offered.
    allowed = column == 1 || (column >= 7 && column <= 13);
}

void Tfrm_NsrBatchReg::vstFocusChanged(vt::TBaseVirtualTree* sender, vt::PVirtualNode node, vt::TColumnIndex column) {
    if (node)
        sender->EditNode(node, column);
}

// One editor link serves every column and gets the definitions in Columns to work from.
void Tfrm_NsrBatchReg::vstCreateEditor(vt::TBaseVirtualTree*, vt::PVirtualNode, vt::TColumnIndex,
                                       rtl::IPtr<vt::IVTEditLink>& editLink) {
    editLink = rtl::MakeIntf<TNsrBatchRegEditor>(Columns.get());
}

void Tfrm_NsrBatchReg::vstEdited(vt::TBaseVirtualTree*, vt::PVirtualNode, vt::TColumnIndex) {}

void Tfrm_NsrBatchReg::vstScroll(vt::TBaseVirtualTree* sender, int32_t, int32_t) {
    // Keeps what was typed and closes the editor, which would otherwise stay in place while its
    // row moves away.
    sender->EndEditNode();
}

void Tfrm_NsrBatchReg::vstHeaderClick(vt::TVTHeader*, const vt::TVTHeaderHitInfo& hit) {
    if (!IsColumnWise(hit.Column) || !NewNsrs || NewNsrs->GetCount() == 0)
        return;
    // Stores a value still being typed before the batch edit reads the taxpayers.
    vst->EndEditNode();
    if (vst->SelectedCount() == 0) {
        RequireUIService()->ShowInfo("请选择需要修改的纳税人。");
        return;
    }
    rtl::IPtr<host::ITaxNsrManager> manager = RequireTaxNsrManager();
    // A separate list is needed because the batch edit deletes failing taxpayers from the list it
    // is given. The rows in NewNsrs must survive that.
    rtl::IPtr<host::INsrItems> ticked = NewNsrList(*manager);
    for (vt::PVirtualNode n = vst->GetFirst(); n; n = vst->GetNext(n))
        if (vst->IsChecked(n))
            if (host::INsrItem* nsr = NsrOf(n))
                ticked->AddNsr(nsr);
    rtl::IPtr<host::IColumnInfo> column = Columns->GetItem(hit.Column);
    std::string value;
    // False means the user gave up or nobody passed, and the taxpayers are unchanged.
    if (!ShowNsrBatchEdit(ticked.get(), column.get(), value))
        return;
    // The batch edit keeps in the list only the taxpayers that passed the host's check.
    vst->BeginUpdate();
    TScopeExit end([this] { vst->EndUpdate(); });
    for (int32_t i = 0; i < ticked->GetCount(); ++i)
        manager->SetFieldText(ticked->GetNsr(i).get(), column->GetFieldCode(), value);
    vst->Invalidate();
}

void Tfrm_NsrBatchReg::vstHeaderDrawQueryElements(vt::TVTHeader*, vt::THeaderPaintInfo&,
                                                  vt::THeaderPaintElements& elements) {
    // Claims just the background for vstAdvancedHeaderDraw; the tree goes on drawing the captions
    // and other parts itself.
    elements.Include(vt::hpeBackground);
}

// Paints the header cell in three steps: the colour, an edge at the bottom and right, and for the
// column-wise columns a picture showing that the header can be clicked.
void Tfrm_NsrBatchReg::vstAdvancedHeaderDraw(vt::TVTHeader*, vt::THeaderPaintInfo& info,
                                             const vt::THeaderPaintElements&) {
    gdi::TCanvas& canvas = *info.TargetCanvas;
    const vt::TRect r = info.PaintRectangle;
    canvas.Brush().SetColor(HEADER_COLOR);
    canvas.FillRect(r);
    // The part of the header beyond the last column has no column object and gets the colour
    // alone.
    if (!info.Column)
        return;
    vt::TRect edge = r;
    gdi::DrawEdge(canvas.Handle(), &edge, gdi::BDR_RAISEDINNER, gdi::BF_BOTTOM | gdi::BF_RIGHT);
    if (!IsColumnWise(info.Column->Index()))
        return;
    std::string folder;
    rtl::IPtr<host::ISysInfo> sys;
    GetSysInfo(sys);
    if (sys)
        folder = sys->GetBitmapFolder();
    const std::string file = folder + (info.IsHoverIndex ? "plxxxg_on.bmp" : "plxxxg_un.bmp");
    std::error_code ec;
    // Without a folder or a file the cell simply has no picture. The error code overload keeps
    // exists from throwing during painting.
    if (folder.empty() || !std::filesystem::exists(file, ec))
        return;
    try {
        HeaderBitmap->LoadFromFile(file);
        // Placed from the right edge: in a cell ending at 200 the picture starts at 163, two
        // pixels below the top.
        canvas.Draw(r.Right - 37, r.Top + 2, *HeaderBitmap);
    } catch (const rtl::Exception&) {
        // An unreadable mark leaves the cell without one.
    }
}

// Going on without registering ends in mrOk, so the caller still continues with the records
// already linked. The question is skipped when there is nobody to register.
void Tfrm_NsrBatchReg::btnCloseClick(vcl::TObject*) {
    if (NewNsrs && NewNsrs->GetCount() > 0 && !RequireUIService()->Confirm("您确定不登记这些纳税人信息吗？"))
        return;
    CloseState = 2;
    SetModalResult(vcl::mrOk);
}

// Unlike btnCloseClick this stops the whole import: mrCancel becomes NSR_REG_CANCELLED, and
// RelateAndRegister returns false.
void Tfrm_NsrBatchReg::btnCancelImportClick(vcl::TObject*) {
    if (NewNsrs && NewNsrs->GetCount() > 0 && !RequireUIService()->Confirm("您确定取消导入吗？"))
        return;
    CloseState = 3;
    SetModalResult(vcl::mrCancel);
}

// Every way of closing passes here, and CloseState has the last word on the modal result.
void Tfrm_NsrBatchReg::FormCloseQuery(vcl::TObject*, bool& canClose) {
    // Stores a value still being typed before anything is asked or saved.
    vst->EndEditNode();
    canClose = true;
    // Asks only when no button has decided and at least one taxpayer is ticked. Answer 1 saves, 3
    // keeps the dialog open, and any other closes without saving.
    if (CloseState == 0 && NewNsrs) {
        bool anyTicked = false;
        for (int32_t i = 0; i < NewNsrs->GetCount() && !anyTicked; ++i)
            anyTicked = IsBatchRegTicked(NewNsrs->GetNsr(i).get());
        if (anyTicked) {
            switch (RequireUIService()->AskYesNoCancel("您已做过修改，是否将您做的修改保存到代扣代缴系统中？")) {
            case 1:
                btnSaveClick(this);
                break;
            case 3:
                canClose = false;
                return;
            default:
                break;
            }
        }
    }
    // Read after the question, because saving may have changed it. State 0 ends like state 2, so
    // closing the window goes on with the import; only state 3 cancels it.
    switch (CloseState) {
    case 0:
    case 2:
        SetModalResult(vcl::mrOk);
        break;
    case 1:
        SetModalResult(vcl::mrYes);
        break;
    case 3:
        SetModalResult(vcl::mrCancel);
        break;
    default:
        break;
    }
}

} // namespace zov
