/*
 * Shows taxpayers in a grid, fills it from pasted ID numbers or a query, and changes one field of
 * the ticked rows at a time. NsrList keeps the taxpayers and the grid rows hold bare pointers to
 * them, so a change of the list is followed by RefreshScreen, which builds the rows anew. Ticks
 * and selection are kept equal by vstChecking and vstChange, with FCheckingNode and FSyncing
 * stopping the two from chasing each other. A header click leads to ChangeField, which edits
 * copies and hands them to SaveChangedNsrs.
 */
#include "taxpayer_tools/f_PLXGMain.h"

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Graphics.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"
#include "taxpayer_tools/f_PLXGGuid.h"
#include "taxpayer_tools/f_Xxplxg.h"
#include "ui/f_GridColumns.h"
#include "ui/f_GuideForm.h"
#include "ui/f_NsrBatchEdit.h"

#include <filesystem>

// Keeps the form resources of this folder in any program that links the unit.
void LinkResources_zov_taxpayer_tools();

namespace zov {

namespace {

const vcl::TResourceClasses<TfrmPLXGMain> Registered;

template <class T>
bool NotStored(const T&) {
    return false;
}

// Puts the factory under PLXG_MAIN_CLASS during static initialisation. The guide opens the screen
// by that name alone, so it needs this entry and no call into this unit.
const struct TRegisterScreen {
    TRegisterScreen() { RegisterGuideChild(PLXG_MAIN_CLASS, &CreatePLXGMain); }
} RegisterScreen;

constexpr const char* ChooseLine = "－请选择－";
constexpr const char* NoIdColumn = "您复制的内容中找不到有效的证照号码！";
constexpr gdi::TColor HeaderColor = 15921906;
constexpr gdi::TColor ReverseBoxShown = 16315115;
constexpr gdi::TColor ReverseBoxHidden = 16181204;

rtl::IPtr<host::ITaxNsrManager> RequireNsrManager() {
    rtl::IPtr<host::ITaxNsrManager> manager;
    GetTaxNsrManager(manager);
    return Required(manager, "纳税人管理");
}

rtl::IPtr<host::INsrItems> NewList(host::ITaxNsrManager& manager) {
    rtl::IPtr<host::INsrItems> list;
    manager.NewNsrList(list);
    return Required(list, "纳税人列表");
}

// A file of the host's folder; empty when the host names no folder or the file is not there.
std::string HostFile(std::string (host::ISysInfo::*folder)(), const std::string& name) {
    // The member pointer picks which of the host's folders is asked. Its path and the name are
    // joined as they stand, so the folder must end in a separator. The error_code form of exists
    // reports a failed check as "not there" instead of throwing.
    rtl::IPtr<host::ISysInfo> sys;
    GetSysInfo(sys);
    if (!sys)
        return {};
    const std::string dir = (sys.get()->*folder)();
    std::error_code ec;
    if (dir.empty() || !std::filesystem::exists(dir + name, ec))
        return {};
    return dir + name;
}

// The combo box's text, empty on its first entry.
std::string Chosen(const vcl::TCustomComboBox& combo) {
    // Entry 0 is ChooseLine and -1 means no selection; both give an empty text, which the query
    // takes as no condition. Entry 1, the host's first, gives its own text.
    return combo.ItemIndex() > 0 ? combo.Text() : std::string();
}

// The first entry is "any": the host's lists come without a "please choose" line, so the screen puts one first.
void FillCombo(vcl::TCustomComboBox& combo, const std::string& items) {
    rtl::TStrings& list = combo.Items();
    // FormShow can run more than once; without this the entries would pile up.
    list.Clear();
    list.Add(ChooseLine);
    rtl::TStringList lines;
    lines.SetText(items);
    for (int i = 0; i < lines.Count(); ++i)
        list.Add(lines[i]);
}

} // namespace

// The numbers are positions in the table of InitColumnInfo: 5 is GH, 6 (GJ) is left out, and 7 to
// 11 run from SFGY to GZDW. Inserting or moving an entry there shifts which fields a header click
// can change, so both must be altered together. Negative values give false.
bool IsPLXGEditableColumn(int32_t column) {
    return column == 5 || (column >= 7 && column <= 11);
}

vcl::TForm* CreatePLXGMain(vcl::TComponent* guide) {
    return CreateToolForm<TfrmPLXGMain>(guide);
}

RTL_PUBLISHED(TfrmPLXGMain) {
    using F = TfrmPLXGMain;
    reg.Object("btnCopy", &F::btnCopy, &F::btnCopy).Stored(&NotStored<F>);
    reg.Object("btnQuery", &F::btnQuery, &F::btnQuery).Stored(&NotStored<F>);
    reg.Object("btnDel", &F::btnDel, &F::btnDel).Stored(&NotStored<F>);
    reg.Object("btnBack", &F::btnBack, &F::btnBack).Stored(&NotStored<F>);
    reg.Object("pnlQuery", &F::pnlQuery, &F::pnlQuery).Stored(&NotStored<F>);
    reg.Object("cmbNsrzt", &F::cmbNsrzt, &F::cmbNsrzt).Stored(&NotStored<F>);
    reg.Object("cmbSfgy", &F::cmbSfgy, &F::cmbSfgy).Stored(&NotStored<F>);
    reg.Object("cmbGjdq", &F::cmbGjdq, &F::cmbGjdq).Stored(&NotStored<F>);
    reg.Object("ckSk0", &F::ckSk0, &F::ckSk0).Stored(&NotStored<F>);
    reg.Object("ckWsr", &F::ckWsr, &F::ckWsr).Stored(&NotStored<F>);
    reg.Object("ckBySk0", &F::ckBySk0, &F::ckBySk0).Stored(&NotStored<F>);
    reg.Object("ckByWsr", &F::ckByWsr, &F::ckByWsr).Stored(&NotStored<F>);
    reg.Object("ckNullGh", &F::ckNullGh, &F::ckNullGh).Stored(&NotStored<F>);
    reg.Object("edtGhQ", &F::edtGhQ, &F::edtGhQ).Stored(&NotStored<F>);
    reg.Object("edtGhZ", &F::edtGhZ, &F::edtGhZ).Stored(&NotStored<F>);
    reg.Object("btnDoQuery", &F::btnDoQuery, &F::btnDoQuery).Stored(&NotStored<F>);
    reg.Object("btnClear", &F::btnClear, &F::btnClear).Stored(&NotStored<F>);
    reg.Object("pnlList", &F::pnlList, &F::pnlList).Stored(&NotStored<F>);
    reg.Object("ckbOppositeQuery", &F::ckbOppositeQuery, &F::ckbOppositeQuery).Stored(&NotStored<F>);
    reg.Object("lblTip", &F::lblTip, &F::lblTip).Stored(&NotStored<F>);
    reg.Object("lblCaption", &F::lblCaption, &F::lblCaption).Stored(&NotStored<F>);
    reg.Object("vst", &F::vst, &F::vst).Stored(&NotStored<F>);
    reg.Object("ckSelAll", &F::ckSelAll, &F::ckSelAll).Stored(&NotStored<F>);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("btnCopyClick", &F::btnCopyClick);
    reg.Method("btnQueryClick", &F::btnQueryClick);
    reg.Method("btnDelClick", &F::btnDelClick);
    reg.Method("btnBackClick", &F::btnBackClick);
    reg.Method("btnDoQueryClick", &F::btnDoQueryClick);
    reg.Method("btnClearClick", &F::btnClearClick);
    reg.Method("ckbOppositeQueryClick", &F::ckbOppositeQueryClick);
    reg.Method("lblTipClick", &F::lblTipClick);
    reg.Method("lblTipMouseEnter", &F::lblTipMouseEnter);
    reg.Method("lblTipMouseLeave", &F::lblTipMouseLeave);
    reg.Method("ckSelAllClick", &F::ckSelAllClick);
    reg.Method("vstInitNode", &F::vstInitNode);
    reg.Method("vstGetText", &F::vstGetText);
    reg.Method("vstChange", &F::vstChange);
    reg.Method("vstChecking", &F::vstChecking);
    reg.Method("vstKeyDown", &F::vstKeyDown);
    reg.Method("vstHeaderClick", &F::vstHeaderClick);
    reg.Method("vstHeaderDrawQueryElements", &F::vstHeaderDrawQueryElements);
    reg.Method("vstAdvancedHeaderDraw", &F::vstAdvancedHeaderDraw);
    reg.Method("vstAfterPaint", &F::vstAfterPaint);
}

VCL_MESSAGES(TfrmPLXGMain) {
    table.Add(WM_GUIDE_EMBED, &TfrmPLXGMain::WMGuideEmbed);
}

TfrmPLXGMain::TfrmPLXGMain(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    LinkResources_zov_taxpayer_tools();
    vcl::ReadComponentResource(*this, "f_PLXGMain");
}

// DoDestroy comes first, while the members that the destruction handlers may use still exist. The
// rows go before the list, because each holds a bare pointer to a taxpayer kept by NsrList.
TfrmPLXGMain::~TfrmPLXGMain() {
    DoDestroy();
    HeaderBitmap.reset();
    if (vst)
        vst->Clear();
    if (NsrList)
        NsrList->Clear();
    Balloon.reset();
}

void TfrmPLXGMain::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomEx::FormCreate(sender);
    HeaderBitmap = std::make_unique<gdi::TBitmap>();
    NsrList = NewList(*RequireNsrManager());
    NewColumnInfos(Columns);
    Required(Columns, "列定义");
    // Each row carries one pointer, written by vstInitNode and read by NsrOf. The size has to be
    // set before the first row is made.
    vst->SetNodeDataSize(sizeof(host::INsrItem*));
    // The table is filled first, because BuildColumns only shows in the header what Columns holds.
    InitColumnInfo();
    BuildColumns();
    rtl::IPtr<host::ISysInfo> sys;
    GetSysInfo(sys);
    // Without the host's system information Balloon stays empty, and the tip handlers test for
    // that.
    if (sys) {
        const std::string tools = sys->GetToolsFolder();
        Balloon = std::make_unique<TBalloonCmdSponsor>(
            tools + BalloonTipProgramName, HostFile(&host::ISysInfo::GetImageFolder, "BalloonTip/oppositeQuery.png"),
            tools);
    }
}

// The screen keeps the fonts and colours of its resource.
void TfrmPLXGMain::ApplySkin() {}

// Fills Columns with the definitions of the grid columns. The place in the table is also the
// column index in the grid; column 0 has no field code and is the only fixed one. Clearing first
// lets the method run again without doubling the columns.
void TfrmPLXGMain::InitColumnInfo() {
    struct TDef {
        const char* Caption;
        const char* Code;
        int32_t Width, MaxLength;
        const char* Default;
    };
    static const TDef defs[] = {
        {"", "", 30, 20, ""},
        {"证照类型", "ZZLX", 80, 4, "10"},
        {"证照号码", "ZZHM", 140, 32, ""},
        {"姓名", "XM", 80, 40, ""},
        {"性别", "XB", 40, 4, "1"},
        {"工号", "GH", 80, 20, ""},
        {"国籍(地区)", "GJ", 110, 3, "156"},
        {"是否雇员", "SFGY", 110, 4, "1"},
        {"人员状态", "NSRZT", 110, 4, "0"},
        {"联系地址", "LXDZ", 150, 80, ""},
        {"联系电话", "LXDH", 110, 32, ""},
        {"工作单位", "GZDW", 140, 80, ""},
    };
    Columns->Clear();
    for (std::size_t i = 0; i < std::size(defs); ++i) {
        const TDef& d = defs[i];
        host::TColumnSettings s;
        s.Caption = d.Caption;
        s.Visible = 1;
        s.Fixed = i == 0 ? 1 : 0;
        s.FieldCode = d.Code;
        s.StorageFieldCode = d.Code;
        s.Default = d.Default;
        s.MaxLength = d.MaxLength;
        s.Width = d.Width;
        // The attribute follows the same rule as the header click: GH at position 5 gets PLXG=1,
        // GJ at position 6 gets -1.
        s.Attributes = IsPLXGEditableColumn(static_cast<int32_t>(i)) ? "PLXG=1" : "-1";
        AddColumnInfo(*Columns, s);
    }
}

void TfrmPLXGMain::BuildColumns() {
    ShowColumnInfos(*vst->Header()->Columns(), Columns.get());
}

// Loads the three lists from the host's dictionaries and only then resets the conditions; the
// other way round, the combo boxes would have no first entry to select.
void TfrmPLXGMain::FormShow(vcl::TObject*) {
    std::string items;
    GetFieldDictItems("NSRZT", items);
    FillCombo(*cmbNsrzt, items);
    GetFieldDictItems("SFGY", items);
    FillCombo(*cmbSfgy, items);
    GetFieldDictItems("GJ", items);
    FillCombo(*cmbGjdq, items);
    cmbGjdq->SetDroppedWidth(FittedListWidth(*cmbGjdq, cmbGjdq->Items()));
    ResetConditions();
}

// LParam is the page: 0 hides the query panel and sets up the paste row, 1 shows the panel and
// leaves the rows as they are. Another value only embeds the form.
void TfrmPLXGMain::WMGuideEmbed(vcl::TMessage& msg) {
    EmbedGuideChild(*this, msg);
    if (msg.LParam == 0) {
        ShowQueryPanel(false);
        // One empty row, over which the paste hint shows.
        vst->SetRootNodeCount(1);
    } else if (msg.LParam == 1) {
        ShowQueryPanel(true);
    }
}

void TfrmPLXGMain::ShowQueryPanel(bool shown) {
    pnlQuery->SetVisible(shown);
    ckbOppositeQuery->SetColor(shown ? ReverseBoxShown : ReverseBoxHidden);
}

// Takes the handler off the box, sets the tick and puts the handler back, even when SetChecked
// throws; otherwise a failure would leave the box without its click handler. It is for boxes moved
// by the code and not by the user, whose handlers would run a query or change the selection.
void TfrmPLXGMain::SetBoxQuietly(vcl::TCustomCheckBox& box, bool checked) {
    vcl::TNotifyEvent click = std::move(box.OnClick);
    box.OnClick = nullptr;
    TScopeExit back([&] { box.OnClick = std::move(click); });
    box.SetChecked(checked);
}

// An empty combo box gets -1, since index 0 would name no entry. ckbOppositeQuery is cleared
// quietly, because its click handler would run a reverse query.
void TfrmPLXGMain::ResetConditions() {
    for (vcl::TCustomComboBox* combo : {cmbNsrzt, cmbSfgy, cmbGjdq})
        combo->SetItemIndex(combo->Items().Count() > 0 ? 0 : -1);
    for (vcl::TCustomCheckBox* box : {ckSk0, ckWsr, ckBySk0, ckByWsr, ckNullGh})
        box->SetChecked(false);
    SetBoxQuietly(*ckbOppositeQuery, false);
    edtGhQ->SetText("");
    edtGhZ->SetText("");
}

// Takes a snapshot of the controls, so that RunPLXGQuery works on plain values. The work numbers
// are copied as typed; FillQueryCondition trims them.
TPLXGQuery TfrmPLXGMain::QueryFromControls() const {
    TPLXGQuery q;
    q.Nsrzt = Chosen(*cmbNsrzt);
    q.Sfgy = Chosen(*cmbSfgy);
    q.Gjdq = Chosen(*cmbGjdq);
    q.PrevZeroTax = ckSk0->Checked();
    q.PrevNoIncome = ckWsr->Checked();
    q.CurZeroTax = ckBySk0->Checked();
    q.CurNoIncome = ckByWsr->Checked();
    q.NullGh = ckNullGh->Checked();
    q.GhFrom = edtGhQ->Text();
    q.GhTo = edtGhZ->Text();
    return q;
}

// Rebuilds the rows from NsrList. Clearing first sends every row through vstInitNode again to take
// its new pointer; with 5 taxpayers replaced by 5 others, setting the same count alone would keep
// the old rows. Selection and ticks are lost on the way, so the delete button goes off and the
// select-all box is cleared until rows are chosen again.
void TfrmPLXGMain::RefreshScreen() {
    const int32_t count = NsrList ? NsrList->GetCount() : 0;
    vst->Clear();
    vst->SetRootNodeCount(static_cast<uint32_t>(count));
    lblCaption->SetCaption(rtl::Format("共查询出%d个纳税人", {count}));
    btnDel->SetEnabled(count > 0 && vst->SelectedCount() > 0);
    SetBoxQuietly(*ckSelAll, count > 0 && vst->SelectedCount() == vst->RootNodeCount());
    vst->Invalidate();
}

// The rows go before the list they point into. RefreshScreen then leaves no row at all; the empty
// paste row comes back only when the guide embeds the screen on page 0.
void TfrmPLXGMain::ClearScreen() {
    ResetConditions();
    vst->Clear();
    NsrList->Clear();
    RefreshScreen();
}

void TfrmPLXGMain::btnBackClick(vcl::TObject*) {
    ReturnToGuide(*this);
    ClearScreen();
}

void TfrmPLXGMain::spToolPageCloseClick(vcl::TObject*) {
    CloseGuidePage(*this);
}

void TfrmPLXGMain::btnClearClick(vcl::TObject*) {
    ResetConditions();
}

void TfrmPLXGMain::btnQueryClick(vcl::TObject*) {
    ShowQueryPanel(!pnlQuery->Visible());
}

void TfrmPLXGMain::btnDoQueryClick(vcl::TObject*) {
    rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(RequireUIService()->GetProgressView());
    progress->Start("正在查询纳税人信息，请稍等...", 100, "进度");
    // The scope exits run in reverse order, also when the query throws: first the grid is rebuilt,
    // then the progress display is finished.
    TScopeExit finish([&] { progress->Finish(); });
    // The result it belonged to is about to go. A plain SetChecked would run a reverse query on
    // the very list being replaced.
    SetBoxQuietly(*ckbOppositeQuery, false);
    vst->Clear();
    NsrList->Clear();
    // An empty result refreshes too, so that the count and the delete button show the empty list.
    TScopeExit refresh([this] { RefreshScreen(); });
    RunPLXGQuery(QueryFromControls(), *NsrList, progress.get());
}

void TfrmPLXGMain::btnCopyClick(vcl::TObject*) {
    InitVstFromClipboard();
}

// Reads the clipboard as lines of TAB-separated fields, finds the column with the ID numbers and
// lets the host look up the taxpayers. When no such column is found, the user is told and the
// current list stays. An rtl exception ends in the log, and LogLeave is still reached.
void TfrmPLXGMain::InitVstFromClipboard() {
    LogEnter("TfrmPLXGMain.InitVstFromClipboard");
    try {
        rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
        const std::vector<std::string> lines = SplitLines(funcs->GetClipboardText());
        const int32_t column = lines.empty() ? -1 : FindIdColumn(lines);
        if (column == -1) {
            RequireUIService()->ShowInfo(NoIdColumn);
        } else {
            // The rows go before FindByIdList changes the list, so that none of them points to a
            // taxpayer it replaces.
            vst->Clear();
            RequireNsrManager()->FindByIdList(IdLookupLines(lines, column), NsrList.get(), 0);
            RefreshScreen();
        }
    } catch (const rtl::Exception& e) {
        LogMessage("[TfrmPLXGMain.InitVstFromClipboard]" + e.Message());
    }
    LogLeave("TfrmPLXGMain.InitVstFromClipboard");
}

// Replaces the list by what the host's ReverseQuery makes of it. NsrList receives the result, so
// the taxpayers shown so far go in through a list of their own. The handler does not look at the
// tick: setting and clearing the box both reverse the list as it stands.
void TfrmPLXGMain::ckbOppositeQueryClick(vcl::TObject*) {
    rtl::IPtr<host::IWaitHint> hint = Required(RequireUIService()->GetWaitHint(), "等待提示");
    hint->Show("正在查询纳税人信息...");
    TScopeExit hide([&] { hint->Hide(); });
    rtl::IPtr<host::ITaxNsrManager> manager = RequireNsrManager();
    rtl::IPtr<host::INsrItems> shown = NewList(*manager);
    shown->AssignList(NsrList.get());
    manager->ReverseQuery(shown.get(), NsrList.get(), nullptr);
    RefreshScreen();
}

// SetChecked runs the box's click handler here, unlike SetBoxQuietly, so a click on the label
// works like a click on the box.
void TfrmPLXGMain::lblTipClick(vcl::TObject*) {
    ckbOppositeQuery->SetChecked(!ckbOppositeQuery->Checked());
}

void TfrmPLXGMain::lblTipMouseEnter(vcl::TObject*) {
    const std::string picture = HostFile(&host::ISysInfo::GetImageFolder, "BalloonTip/oppositeQuery.png");
    if (!Balloon || picture.empty())
        return;
    std::string command = "Interval=5000;DisturbVisible=0;DisturbBkColor=;DisturbLeft=;DisturbTop=;"
                          "DisturbTag=NavigationTip;CloseBtnVisible=0;UserCfgFile=;PNGFile=" +
                          picture;
    Balloon->SendCommand(command);
    // The tip opens 40 pixels to the left of the label's top left corner and 18 below it: a label
    // at 500, 300 on the screen gives 460, 318.
    const vcl::TPoint at = lblTip->ClientToScreen(vcl::TPoint{0, 0});
    Balloon->ShowTip("", at.X - 40, at.Y + 18);
}

void TfrmPLXGMain::lblTipMouseLeave(vcl::TObject*) {
    if (Balloon)
        Balloon->HideTip();
}

// Gives null for a missing node as well as for a row without a taxpayer, so callers need only one
// test.
host::INsrItem* TfrmPLXGMain::NsrOf(vt::PVirtualNode node) const {
    if (!node)
        return nullptr;
    auto* data = vst->GetNodeData<host::INsrItem*>(node);
    return data ? *data : nullptr;
}

void TfrmPLXGMain::vstInitNode(vt::TBaseVirtualTree* sender, vt::PVirtualNode, vt::PVirtualNode node,
                               vt::TVirtualNodeInitStates&) {
    // An uncounted reference: the list keeps the taxpayer as long as his row exists.
    host::INsrItem* nsr = NsrList ? NsrList->GetNsr(node->Index).get() : nullptr;
    *sender->GetNodeData<host::INsrItem*>(node) = nsr;
    // The empty row of the paste page has nothing to tick.
    node->CheckType = nsr ? vt::ctCheckBox : vt::ctNone;
    // Matches the selection, which is empty for a new row; from here on the two change together.
    node->CheckState = vt::csUncheckedNormal;
}

// Column 0 and a row without a taxpayer stay blank. The other cells ask the host by field code
// each time, so column 3 shows XM and no text is kept here that could grow stale.
void TfrmPLXGMain::vstGetText(vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column, vt::TVSTTextType,
                              std::string& text) {
    text.clear();
    host::INsrItem* nsr = NsrOf(node);
    if (!nsr || column <= 0 || column >= Columns->GetCount())
        return;
    text = RequireNsrManager()->GetFieldText(nsr, Columns->GetItem(column)->GetFieldCode());
}

// Makes the selection follow a tick. SetSelected brings in vstChange before the tree has stored
// the new state, so FCheckingNode names the row whose old tick vstChange must leave alone. The
// former value is put back at the end, which keeps an outer call intact if the handler is entered
// again for another row.
void TfrmPLXGMain::vstChecking(vt::TBaseVirtualTree* sender, vt::PVirtualNode node, vt::TCheckState& newState,
                               bool& allowed) {
    allowed = true;
    vt::PVirtualNode outer = FCheckingNode;
    FCheckingNode = node;
    TScopeExit restore([&] { FCheckingNode = outer; });
    sender->SetSelected(node, newState == vt::csCheckedNormal);
}

// Makes the ticks follow the selection, then updates the delete button and the select-all box.
// Setting a tick can lead through vstChecking to a new selection and back here; FSyncing ends that
// inner call at once.
void TfrmPLXGMain::vstChange(vt::TBaseVirtualTree* sender, vt::PVirtualNode) {
    if (FSyncing)
        return;
    FSyncing = true;
    TScopeExit done([this] { FSyncing = false; });
    for (vt::PVirtualNode n = sender->GetFirst(); n; n = sender->GetNext(n)) {
        const bool selected = sender->Selected(n);
        if (n != FCheckingNode && sender->IsChecked(n) != selected)
            sender->SetCheckState(n, selected ? vt::csCheckedNormal : vt::csUncheckedNormal);
    }
    const bool any = NsrList->GetCount() > 0 && sender->SelectedCount() > 0;
    btnDel->SetEnabled(any);
    // Set quietly, because ckSelAllClick acts on the whole grid. With 5 rows selected, dropping
    // one leaves 4 of 5 and clears the box; its handler would then clear the other 4 as well.
    SetBoxQuietly(*ckSelAll, NsrList->GetCount() > 0 && sender->SelectedCount() == sender->RootNodeCount());
    sender->Invalidate();
}

// Ticking the box selects all rows and leaves their ticks to vstChange; clearing it drops the
// selection and then each tick. Without taxpayers nothing happens, so the empty paste row is not
// selected from here.
void TfrmPLXGMain::ckSelAllClick(vcl::TObject*) {
    if (vst->RootNodeCount() == 0 || NsrList->GetCount() == 0)
        return;
    if (ckSelAll->Checked()) {
        if (vst->CanFocus())
            vst->SetFocus();
        vst->SelectAll(false);
    } else {
        vst->ClearSelection();
        for (vt::PVirtualNode n = vst->GetFirst(); n; n = vst->GetNext(n))
            vst->SetCheckState(n, vt::csUncheckedNormal);
    }
}

// Takes the selected taxpayers out of the list on the screen only; no call asks the host to delete
// them. The rows stay in place during the loop and are rebuilt at the end.
void TfrmPLXGMain::btnDelClick(vcl::TObject*) {
    // From the bottom, so that the indices still to delete keep their place.
    for (vt::PVirtualNode n = vst->GetLast(); n; n = vst->GetPrevious(n))
        if (vst->Selected(n))
            if (host::INsrItem* nsr = NsrOf(n))
                if (const int32_t i = NsrList->IndexOf(nsr); i >= 0)
                    NsrList->Delete(i);
    RefreshScreen();
}

// Delete works only while its button is enabled, so both obey the same rule. Setting the key to 0
// marks it as used, which keeps it from being handled further.
void TfrmPLXGMain::vstKeyDown(vcl::TObject*, uint16_t& key, vcl::TShiftState shift) {
    if (key == 'V' && shift.Contains(vcl::ssCtrl)) {
        InitVstFromClipboard();
        key = 0;
    } else if (key == win::VK_DELETE && btnDel->Enabled()) {
        btnDelClick(btnDel);
        key = 0;
    }
}

// The column test also turns away clicks that hit no column, since their index is negative.
void TfrmPLXGMain::vstHeaderClick(vt::TVTHeader*, const vt::TVTHeaderHitInfo& hit) {
    if (NsrList->GetCount() == 0 || !IsPLXGEditableColumn(hit.Column))
        return;
    ChangeField(hit.Column);
}

// Copies the ticked taxpayers in grid order, lets a dialog change the copies and saves them once
// confirmed. The field code picks the dialog: GH has one of its own, while SFGY, for example, goes
// to the general batch dialog together with its column definition.
void TfrmPLXGMain::ChangeField(vt::TColumnIndex index) {
    rtl::IPtr<host::ITaxNsrManager> manager = RequireNsrManager();
    // The dialogs work on copies: a cancelled or refused change leaves the listed taxpayers as they were.
    rtl::IPtr<host::INsrItems> copies = NewList(*manager);
    for (vt::PVirtualNode n = vst->GetFirst(); n; n = vst->GetNext(n)) {
        host::INsrItem* nsr = vst->IsChecked(n) ? NsrOf(n) : nullptr;
        if (!nsr)
            continue;
        rtl::IPtr<host::INsrItem> copy;
        manager->NewNsr(copy);
        Required(copy, "纳税人")->Assign(nsr);
        copies->AddNsr(copy.get());
    }
    // Stands before the first return, so the grid is rebuilt however the method ends, and after
    // the save when there is one. The rebuild drops the ticks, so the next change needs a new
    // choice of rows.
    TScopeExit refresh([this] { RefreshScreen(); });
    if (copies->GetCount() == 0) {
        RequireUIService()->ShowInfo("请选择需要修改的纳税人。");
        return;
    }
    rtl::IPtr<host::IColumnInfo> column = Columns->GetItem(index);
    const std::string code = column->GetFieldCode();
    bool confirmed = false;
    if (code == "GH") {
        confirmed = ShowXxplxgGh(copies.get());
    } else if (code == "BMID") {
        confirmed = ShowXxplxgBm(copies.get());
    } else {
        std::string value;
        confirmed = ShowNsrBatchEdit(copies.get(), column.get(), value);
    }
    // A confirmed dialog that leaves no copies in the list sends nothing to the host.
    if (confirmed && copies->GetCount() > 0)
        SaveChangedNsrs(*copies);
}

// The tree asks here which parts of the header are painted by the handler. Adding the background
// is what brings vstAdvancedHeaderDraw into play for it.
void TfrmPLXGMain::vstHeaderDrawQueryElements(vt::TVTHeader*, vt::THeaderPaintInfo&,
                                              vt::THeaderPaintElements& elements) {
    elements.Include(vt::hpeBackground);
}

void TfrmPLXGMain::vstAdvancedHeaderDraw(vt::TVTHeader*, vt::THeaderPaintInfo& info, const vt::THeaderPaintElements&) {
    gdi::TCanvas& canvas = *info.TargetCanvas;
    const vt::TRect r = info.PaintRectangle;
    // No column means the strip beyond the last one, which gets the plain button colour and no
    // edge.
    if (!info.Column) {
        canvas.Brush().SetColor(gdi::clBtnFace);
        canvas.FillRect(r);
        return;
    }
    canvas.Brush().SetColor(HeaderColor);
    canvas.FillRect(r);
    // DrawEdge takes its rectangle by pointer, so it gets a copy; r is still needed to place the
    // mark.
    vt::TRect edge = r;
    gdi::DrawEdge(canvas.Handle(), &edge, gdi::BDR_RAISEDINNER, gdi::BF_BOTTOM | gdi::BF_RIGHT);
    if (!IsPLXGEditableColumn(info.Column->Index()))
        return;
    const std::string file =
        HostFile(&host::ISysInfo::GetBitmapFolder, info.IsHoverIndex ? "plxxxg_on.bmp" : "plxxxg_un.bmp");
    if (file.empty())
        return;
    try {
        HeaderBitmap->LoadFromFile(file);
        // The place is counted from the right edge, so the mark follows a resized column. At the
        // widths of InitColumnInfo, unscrolled, column 5 starts at 30 + 80 + 140 + 80 + 40 = 370
        // and ends at 450, which puts the mark at 413.
        canvas.Draw(r.Right - 37, r.Top + 9, *HeaderBitmap);
    } catch (const rtl::Exception&) {
        // An unreadable mark leaves the cell without one.
    }
}

// Draws the paste hint only when there is a row but no taxpayer, which is the state WMGuideEmbed
// sets up for page 0. A query without a result leaves no row either, so no hint appears then.
void TfrmPLXGMain::vstAfterPaint(vt::TBaseVirtualTree*, gdi::TCanvas& canvas) {
    if (NsrList->GetCount() != 0 || vst->RootNodeCount() == 0)
        return;
    const std::string file = HostFile(&host::ISysInfo::GetBitmapFolder, "tipPaste.bmp");
    if (file.empty())
        return;
    try {
        gdi::TBitmap tip;
        tip.LoadFromFile(file);
        canvas.Draw(80, 25, tip);
    } catch (const rtl::Exception&) {
        // An unreadable hint leaves the empty row plain.
    }
}

} // namespace zov
