/*
 * Lets the user change the agent's tax number through the host's tax-changer service and lists the
 * earlier changes. FormCreate obtains the service and its data objects and starts a one-shot
 * timer; DoInit then loads the current data and the history and only at its end enables the change
 * button. FInfo is the record being edited, carried to and from the controls by FillFromInfo and
 * WriteToInfo. A change checks and submits that record, adds it to FInfos and goes on with a copy.
 * The history tree holds no texts of its own: it asks for each cell by row and column.
 */
#include "taxpayer_tools/f_TaxChanger.h"

#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "frame/f_ToolRegistry.h"
#include "platform/hostapi/ClientState.h"
#include "platform/hostapi/ModuleLib.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Resources.h"
#include "ui/f_GridColumns.h"

// Keeps the form resources of this folder in any program that links the unit.
void LinkResources_zov_taxpayer_tools();

namespace zov {

namespace {

const vcl::TResourceClasses<Tfrm_TaxChanger> Registered;

template <class T>
bool NotStored(const T&) {
    return false;
}

const TToolFormRegistrar
    Tool("ShowTaxChanger",
         {[](const TToolCall&) -> vcl::TForm* { return CreateToolForm<Tfrm_TaxChanger>(&vcl::Application()); },
          [](vcl::TForm* form) { FreeToolForm(dynamic_cast<Tfrm_Custom*>(form)); }});

// A&B becomes A&&B. Working byte by byte does no harm to Chinese text in UTF-8, since the bytes of
// a multi-byte character are all 0x80 or higher and cannot equal the ampersand.
std::string DoubleAmpersands(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

rtl::IPtr<host::IProgressView> HostProgress() {
    return RequireUIService()->GetProgressView();
}

// Without an error object the text is empty, so the callers can pass the result on untested.
std::string AllErrorText(host::ITaxChanger& service) {
    rtl::IPtr<host::IErrorInfo> errors;
    service.GetErrorInfo(errors);
    return errors ? errors->GetAllText() : std::string();
}

} // namespace

// The doubling is applied to the finished text, so that it also covers names and codes inserted by
// Format.
std::string TaxChangeConfirmText(host::ITaxChangerInfo& info) {
    return DoubleAmpersands("请确认以下信息：\r\n\r\n" +
                            rtl::Format("原税号:[%s] 原扣缴义务人编码:[%s] 原扣缴义务人名称:[%s]\r\n",
                                        {info.GetHZQ_NSRSBH(), info.GetHZQ_KJYWRBM(), info.GetHZQ_KJYWRMC()}) +
                            rtl::Format("新税号:[%s] 新扣缴义务人编码:[%s] 新扣缴义务人名称:[%s]\r\n",
                                        {info.GetHZH_NSRSBH(), info.GetHZH_KJYWRBM(), info.GetHZH_KJYWRMC()}) +
                            "\r\n是否继续换证？\r\n");
}

// The control codes are Ctrl+C (3), Backspace (8), Enter (13), Ctrl+V (22) and Ctrl+X (24). A byte
// of a multi-byte character passes none of the tests, whether char is signed or not: it is either
// negative or above z.
bool TaxNoKeyAllowed(char key) {
    const auto code = static_cast<unsigned char>(key);
    return code == 3 || code == 8 || code == 13 || code == 22 || code == 24 || key == '-' ||
           (key >= '0' && key <= '9') || (key >= 'A' && key <= 'z');
}

RTL_PUBLISHED(Tfrm_TaxChanger) {
    using F = Tfrm_TaxChanger;
    reg.Object("lblHZQ", &F::lblHZQ, &F::lblHZQ).Stored(&NotStored<F>);
    reg.Object("lblHZQ_NSRSBH", &F::lblHZQ_NSRSBH, &F::lblHZQ_NSRSBH).Stored(&NotStored<F>);
    reg.Object("lblHZQ_KJYWRBM", &F::lblHZQ_KJYWRBM, &F::lblHZQ_KJYWRBM).Stored(&NotStored<F>);
    reg.Object("lblHZQ_KJYWRMC", &F::lblHZQ_KJYWRMC, &F::lblHZQ_KJYWRMC).Stored(&NotStored<F>);
    reg.Object("edtHZQ_NSRSBH", &F::edtHZQ_NSRSBH, &F::edtHZQ_NSRSBH).Stored(&NotStored<F>);
    reg.Object("edtHZQ_KJYWRBM", &F::edtHZQ_KJYWRBM, &F::edtHZQ_KJYWRBM).Stored(&NotStored<F>);
    reg.Object("edtHZQ_KJYWRMC", &F::edtHZQ_KJYWRMC, &F::edtHZQ_KJYWRMC).Stored(&NotStored<F>);
    reg.Object("lblHZFS", &F::lblHZFS, &F::lblHZFS).Stored(&NotStored<F>);
    reg.Object("rbZXHZ", &F::rbZXHZ, &F::rbZXHZ).Stored(&NotStored<F>);
    reg.Object("rbSGHZ", &F::rbSGHZ, &F::rbSGHZ).Stored(&NotStored<F>);
    reg.Object("pnlHZHInfo", &F::pnlHZHInfo, &F::pnlHZHInfo).Stored(&NotStored<F>);
    reg.Object("lblHZH_NSRSBH", &F::lblHZH_NSRSBH, &F::lblHZH_NSRSBH).Stored(&NotStored<F>);
    reg.Object("lblHZH_KJYWRBM", &F::lblHZH_KJYWRBM, &F::lblHZH_KJYWRBM).Stored(&NotStored<F>);
    reg.Object("lblHZH_KJYWRMC", &F::lblHZH_KJYWRMC, &F::lblHZH_KJYWRMC).Stored(&NotStored<F>);
    reg.Object("edtHZH_NSRSBH", &F::edtHZH_NSRSBH, &F::edtHZH_NSRSBH).Stored(&NotStored<F>);
    reg.Object("edtHZH_KJYWRBM", &F::edtHZH_KJYWRBM, &F::edtHZH_KJYWRBM).Stored(&NotStored<F>);
    reg.Object("edtHZH_KJYWRMC", &F::edtHZH_KJYWRMC, &F::edtHZH_KJYWRMC).Stored(&NotStored<F>);
    reg.Object("pnlButtons", &F::pnlButtons, &F::pnlButtons).Stored(&NotStored<F>);
    reg.Object("btnHZ", &F::btnHZ, &F::btnHZ).Stored(&NotStored<F>);
    reg.Object("pnlHZPrompt", &F::pnlHZPrompt, &F::pnlHZPrompt).Stored(&NotStored<F>);
    reg.Object("lblInfo", &F::lblInfo, &F::lblInfo).Stored(&NotStored<F>);
    reg.Object("vstInfo", &F::vstInfo, &F::vstInfo).Stored(&NotStored<F>);
    reg.Object("tmFormInit", &F::tmFormInit, &F::tmFormInit).Stored(&NotStored<F>);
    reg.Method("tmFormInitTimer", &F::tmFormInitTimer);
    reg.Method("rbHZFSClick", &F::rbHZFSClick);
    reg.Method("btnHZClick", &F::btnHZClick);
    reg.Method("btnHZMouseEnter", &F::btnHZMouseEnter);
    reg.Method("btnHZMouseLeave", &F::btnHZMouseLeave);
    reg.Method("edtTaxNoKeyPress", &F::edtTaxNoKeyPress);
    reg.Method("vstInfoGetText", &F::vstInfoGetText);
    reg.Method("vstInfoHeaderDrawQueryElements", &F::vstInfoHeaderDrawQueryElements);
    reg.Method("vstInfoAdvancedHeaderDraw", &F::vstInfoAdvancedHeaderDraw);
}

Tfrm_TaxChanger::Tfrm_TaxChanger(vcl::TComponent* owner) : TCustomFormZOV(owner) {
    LinkResources_zov_taxpayer_tools();
    vcl::ReadComponentResource(*this, "f_TaxChanger");
    // Possible only after the resource has been read, because btnHZ is null until then.
    btnHZ->OnMouseEnter = [this](vcl::TObject* sender) { btnHZMouseEnter(sender); };
    btnHZ->OnMouseLeave = [this](vcl::TObject* sender) { btnHZMouseLeave(sender); };
}

Tfrm_TaxChanger::~Tfrm_TaxChanger() {
    // The form can go before its first tick has come; a tick during destruction would start
    // loading into controls that are disappearing.
    tmFormInit->SetEnabled(false);
}

void Tfrm_TaxChanger::FormCreate(vcl::TObject* sender) {
    TCustomFormZOV::FormCreate(sender);
    // A missing service is no error yet: FInfos and FInfo simply stay null, the handlers test for
    // that, and DoInit raises the matter through Required.
    GetTaxChanger(FService);
    if (FService) {
        FService->NewInfos(FInfos);
        FService->NewInfo(FInfo);
    }
    pnlButtons->SetDoubleBuffered(true);
    // The change stays unavailable until the current data has loaded.
    btnHZ->SetEnabled(false);
    tmFormInit->SetEnabled(true);
}

void Tfrm_TaxChanger::tmFormInitTimer(vcl::TObject*) {
    // Makes the timer fire once; otherwise the data would be loaded again with every tick.
    tmFormInit->SetEnabled(false);
    InitForm();
}

void Tfrm_TaxChanger::DoInit() {
    Guarded("Tfrm_TaxChanger.DoInit", nullptr, [&] {
        Required(FService, "个税换证");
        // The service's calls answer true for failure. Returning early here or after the history
        // leaves btnHZ disabled, as FormCreate set it, so no change can start from data that did
        // not load.
        if (FService->LoadCurrent(FInfo.get())) {
            host::InfoMsgBox(AllErrorText(*FService), 0);
            return;
        }
        if (FService->LoadHistory(FInfos.get(), nullptr, HostProgress().get())) {
            host::InfoMsgBox(AllErrorText(*FService), 0);
            return;
        }
        rtl::IPtr<host::IClientState> state;
        GetClientState(state);
        // Without a client state the program counts as offline, which leaves only the manual
        // change.
        const bool online = state && state->OnlineDisabled() == 0;
        rbZXHZ->SetEnabled(online);
        if (!online) {
            // The mode has to go into the record too, not just the radio button: FillFromInfo
            // below sets both buttons from FInfo and would otherwise tick the loaded mode again.
            FInfo->SetMode(host::TAX_CHANGE_MANUAL);
            rbSGHZ->SetChecked(true);
        }
        BuildHistoryColumns();
        FillFromInfo();
        RebuildHistory();
        btnHZ->SetEnabled(true);
    });
}

void Tfrm_TaxChanger::FillFromInfo() {
    edtHZQ_NSRSBH->SetText(FInfo->GetHZQ_NSRSBH());
    edtHZQ_KJYWRBM->SetText(FInfo->GetHZQ_KJYWRBM());
    edtHZQ_KJYWRMC->SetText(FInfo->GetHZQ_KJYWRMC());
    edtHZH_NSRSBH->SetText(FInfo->GetHZH_NSRSBH());
    edtHZH_KJYWRBM->SetText(FInfo->GetHZH_KJYWRBM());
    edtHZH_KJYWRMC->SetText(FInfo->GetHZH_KJYWRMC());
    rbZXHZ->SetChecked(FInfo->GetMode() == host::TAX_CHANGE_ONLINE);
    rbSGHZ->SetChecked(FInfo->GetMode() == host::TAX_CHANGE_MANUAL);
    // Follows the button set just above: the new data is closed to typing while the online change
    // is ticked.
    pnlHZHInfo->SetEnabled(!rbZXHZ->Checked());
}

void Tfrm_TaxChanger::WriteToInfo() {
    FInfo->SetHZQ_NSRSBH(edtHZQ_NSRSBH->Text());
    FInfo->SetHZQ_KJYWRBM(edtHZQ_KJYWRBM->Text());
    FInfo->SetHZQ_KJYWRMC(edtHZQ_KJYWRMC->Text());
    FInfo->SetHZH_NSRSBH(edtHZH_NSRSBH->Text());
    FInfo->SetHZH_KJYWRBM(edtHZH_KJYWRBM->Text());
    FInfo->SetHZH_KJYWRMC(edtHZH_KJYWRMC->Text());
    // One of the two modes is always written: whatever is not ticked as online counts as manual.
    FInfo->SetMode(rbZXHZ->Checked() ? host::TAX_CHANGE_ONLINE : host::TAX_CHANGE_MANUAL);
}

void Tfrm_TaxChanger::BuildHistoryColumns() {
    rtl::IPtr<host::IColumnInfos> columns;
    FService->GetColumnInfos(columns);
    ShowColumnInfos(*vstInfo->Header()->Columns(), columns.get());
}

// Node indexes serve as positions in FInfos, so this must run whenever the number of records
// changes. Clearing first drops the old nodes, and the new count creates one root node for each
// record.
void Tfrm_TaxChanger::RebuildHistory() {
    vstInfo->Clear();
    vstInfo->SetRootNodeCount(static_cast<uint32_t>(FInfos->GetCount()));
}

// The node's index selects the record and the column index is passed on for the service to pick
// the field. A missing record gives a blank cell instead of a failure while painting.
void Tfrm_TaxChanger::vstInfoGetText(vt::TBaseVirtualTree*, vt::PVirtualNode node, vt::TColumnIndex column,
                                     vt::TVSTTextType, std::string& cellText) {
    rtl::IPtr<host::ITaxChangerInfo> info = FInfos ? FInfos->GetInfo(static_cast<int32_t>(node->Index)) : nullptr;
    cellText = info ? FService->GetFieldText(info.get(), column) : std::string();
}

// Claims only the background for vstInfoAdvancedHeaderDraw; elements not named here remain the
// tree's to draw.
void Tfrm_TaxChanger::vstInfoHeaderDrawQueryElements(vt::TVTHeader*, vt::THeaderPaintInfo&,
                                                     vt::THeaderPaintElements& elements) {
    elements = {vt::hpeBackground};
}

// One flat fill with a raised inner edge on the right and bottom; the header writes the captions over it.
void Tfrm_TaxChanger::vstInfoAdvancedHeaderDraw(vt::TVTHeader*, vt::THeaderPaintInfo& info,
                                                const vt::THeaderPaintElements& elements) {
    if (!elements.Contains(vt::hpeBackground) || !info.TargetCanvas)
        return;
    gdi::TCanvas& canvas = *info.TargetCanvas;
    // A copy, because DrawEdge takes a pointer to a writable rectangle. The fill has to come
    // before the edge, which it would otherwise paint over.
    gdi::TRect r = info.PaintRectangle;
    canvas.Brush().SetColor(TAX_CHANGER_HEADER_COLOR);
    canvas.Brush().SetStyle(gdi::bsSolid);
    canvas.FillRect(r);
    gdi::DrawEdge(canvas.Handle(), &r, gdi::BDR_RAISEDINNER, gdi::BF_RIGHT | gdi::BF_BOTTOM);
}

// Serves both radio buttons. The mode is the clicked button's Tag, so the tags in the form
// resource must match the host's mode constants. FillFromInfo then shows the record's data again,
// replacing what stands in the edits.
void Tfrm_TaxChanger::rbHZFSClick(vcl::TObject* sender) {
    auto* button = dynamic_cast<vcl::TControl*>(sender);
    if (!FInfo || !button)
        return;
    FInfo->SetModeFlag(0);
    FInfo->SetMode(button->Tag());
    FillFromInfo();
}

void Tfrm_TaxChanger::btnHZClick(vcl::TObject*) {
    Guarded("Tfrm_TaxChanger.btnHZClick", nullptr, [&] {
        if (!FService || !FInfo)
            return;
        // Must come before the questions: the mode tested below and the data in
        // TaxChangeConfirmText are read from FInfo, not from the controls.
        WriteToInfo();
        if (FInfo->GetMode() == host::TAX_CHANGE_MANUAL) {
            // The two questions answer differently: this one continues only on 1, the online one
            // on any nonzero value.
            if (host::ConfirmMsgBoxC(TaxChangeConfirmText(*FInfo), 0) != 1)
                return;
        } else if (FInfo->GetMode() == host::TAX_CHANGE_ONLINE) {
            if (!host::ConfirmMsgBoxA("您确定要换证吗？", 0))
                return;
        } else
            return;
        // True again means failure. The user stays on the page with the data he typed, and nothing
        // has been submitted or added to the history.
        if (FService->CheckChange(FInfo.get(), 0, HostProgress().get())) {
            host::InfoMsgBox(AllErrorText(*FService), 0);
            return;
        }
        const bool failed = FService->DoChange(FInfo.get(), nullptr, HostProgress().get());
        if (failed) {
            rtl::IPtr<host::IErrorInfo> errors;
            FService->GetErrorInfo(errors);
            host::InfoMsgBox(errors ? errors->GetText() : std::string(), 0);
        } else
            host::InfoMsgBox("换证成功！", 0);
        // The submitted record itself joins the history, after a failed attempt as well. Editing
        // continues on a copy; if FInfo stayed the same object, the next typed data would alter
        // the history row.
        FInfos->Add(rtl::IPtr<host::ITaxChangerInfo>(FInfo));
        rtl::IPtr<host::ITaxChangerInfo> next;
        FService->NewInfo(next);
        next->Assign(FInfo.get());
        FInfo = next;
        if (!failed)
            FInfo->SetDoneFlag(1);
        FillFromInfo();
        // FInfos has grown by one, so the tree needs a node for the new record.
        RebuildHistory();
    });
}

void Tfrm_TaxChanger::btnHZMouseEnter(vcl::TObject*) {
    pnlHZPrompt->SetVisible(true);
}

void Tfrm_TaxChanger::btnHZMouseLeave(vcl::TObject*) {
    pnlHZPrompt->SetVisible(false);
}

void Tfrm_TaxChanger::edtTaxNoKeyPress(vcl::TObject*, char& key) {
    // By the VCL's convention a key set to zero is swallowed and never reaches the edit.
    if (!TaxNoKeyAllowed(key))
        key = 0;
}

} // namespace zov
