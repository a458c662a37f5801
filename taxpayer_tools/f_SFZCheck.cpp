/*
 * Runs the screen on which a resident ID number is typed, checked and, where its taxpayer
 * qualifies, queued for upgrade. Static objects register the form class and its factory, the
 * constructor reads the form resource, and FormCreate makes the manager that the later handlers
 * rely on. Typing refreshes the grouped preview, and a check fills the result labels and may queue
 * a taxpayer. After an add, a removal or a conversion, DrawPendingRows lays the rows out afresh
 * from the manager's list, so the screen keeps no copy of it.
 */
#include "taxpayer_tools/f_SFZCheck.h"

#include "frame/f_Guard.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"
#include "taxpayer_tools/f_SFZGuid.h"
#include "ui/f_GuideForm.h"

// Keeps the form resources of this folder in any program that links the unit.
void LinkResources_zov_taxpayer_tools();

namespace zov {

namespace {

const vcl::TResourceClasses<TfrmSFZCheck> Registered;

// Component references are read from the form resource but need not be written back when the form
// is streamed, hence a fixed no.
template <class T>
bool NotStored(const T&) {
    return false;
}

// The constructor of this static object runs during static initialisation, so the factory is
// registered before a guide asks for the screen by class name.
const struct TRegisterScreen {
    TRegisterScreen() { RegisterGuideChild(SFZ_CHECK_CLASS, &CreateSFZCheck); }
} RegisterScreen;

constexpr const char* NoResult = "——";
constexpr int32_t NamesPerRow = 10;
constexpr int32_t NameStep = 65;
constexpr int32_t FullRowWidth = 657;

// The left panel of a pending row shows only the buttons that carry a name.
int32_t RowWidth(int32_t names) {
    return names >= NamesPerRow ? FullRowWidth : NameStep * names + 7;
}

} // namespace

// The strings tie the form resource to these members, so a component or handler renamed on one
// side must be renamed on the other.
RTL_PUBLISHED(TfrmSFZCheck) {
    using F = TfrmSFZCheck;
    reg.Object("btnReturn", &F::btnReturn, &F::btnReturn).Stored(&NotStored<F>);
    reg.Object("edtIDCardCheak", &F::edtIDCardCheak, &F::edtIDCardCheak).Stored(&NotStored<F>);
    reg.Object("btnCheck", &F::btnCheck, &F::btnCheck).Stored(&NotStored<F>);
    reg.Object("SFZYZ", &F::SFZYZ, &F::SFZYZ).Stored(&NotStored<F>);
    reg.Object("lblGshSFZ", &F::lblGshSFZ, &F::lblGshSFZ).Stored(&NotStored<F>);
    reg.Object("img1", &F::img1, &F::img1).Stored(&NotStored<F>);
    reg.Object("img2", &F::img2, &F::img2).Stored(&NotStored<F>);
    reg.Object("lblIDCard", &F::lblIDCard, &F::lblIDCard).Stored(&NotStored<F>);
    reg.Object("edtIDCard", &F::edtIDCard, &F::edtIDCard).Stored(&NotStored<F>);
    reg.Object("edtCSRQ", &F::edtCSRQ, &F::edtCSRQ).Stored(&NotStored<F>);
    reg.Object("lblXB", &F::lblXB, &F::lblXB).Stored(&NotStored<F>);
    reg.Object("imgM", &F::imgM, &F::imgM).Stored(&NotStored<F>);
    reg.Object("imgW", &F::imgW, &F::imgW).Stored(&NotStored<F>);
    reg.Object("edtZoneName", &F::edtZoneName, &F::edtZoneName).Stored(&NotStored<F>);
    reg.Object("vellpnlbxzgqr", &F::vellpnlbxzgqr, &F::vellpnlbxzgqr).Stored(&NotStored<F>);
    reg.Object("lblTsxx", &F::lblTsxx, &F::lblTsxx).Stored(&NotStored<F>);
    reg.Object("btnzh", &F::btnzh, &F::btnzh).Stored(&NotStored<F>);
    reg.Object("pnlNsrList1", &F::pnlNsrList1, &F::pnlNsrList1).Stored(&NotStored<F>);
    reg.Object("pnlNsrList2", &F::pnlNsrList2, &F::pnlNsrList2).Stored(&NotStored<F>);
    reg.Object("pnlNsrList3", &F::pnlNsrList3, &F::pnlNsrList3).Stored(&NotStored<F>);
    reg.Object("VellPanel1", &F::VellPanel1, &F::VellPanel1).Stored(&NotStored<F>);
    reg.Object("VellPanel2", &F::VellPanel2, &F::VellPanel2).Stored(&NotStored<F>);
    reg.Object("VellPanel3", &F::VellPanel3, &F::VellPanel3).Stored(&NotStored<F>);
    reg.Object("vellpnlbxzhcg", &F::vellpnlbxzhcg, &F::vellpnlbxzhcg).Stored(&NotStored<F>);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("edtIDCardCheakKeyPress", &F::edtIDCardCheakKeyPress);
    reg.Method("edtIDCardCheakChange", &F::edtIDCardCheakChange);
    reg.Method("btnCheckClick", &F::btnCheckClick);
    reg.Method("btnzhClick", &F::btnzhClick);
    reg.Method("imgxmClick", &F::imgxmClick);
    reg.Method("btnReturnClick", &F::btnReturnClick);
}

VCL_MESSAGES(TfrmSFZCheck) {
    table.Add(WM_GUIDE_EMBED, &TfrmSFZCheck::WMGuideEmbed);
}

vcl::TForm* CreateSFZCheck(vcl::TComponent* guide) {
    return CreateToolForm<TfrmSFZCheck>(guide);
}

TfrmSFZCheck::TfrmSFZCheck(vcl::TComponent* owner) : Tfrm_CustomEx(owner) {
    LinkResources_zov_taxpayer_tools();
    vcl::ReadComponentResource(*this, "f_SFZCheck");
}

TfrmSFZCheck::~TfrmSFZCheck() = default;

void TfrmSFZCheck::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomEx::FormCreate(sender);
    // Must exist before FormShow or any button handler runs, as they use FManager without testing
    // it.
    FManager = std::make_unique<TSFZCheckManager>();
    // The name labels lie on their buttons: a click on a name is a click on its button.
    for (int32_t i = 0; i < TSFZCheckManager::MaxPending; ++i)
        if (auto* label = dynamic_cast<vcl::TLabel*>(FindComponent("lblxm" + std::to_string(i)))) {
            // imgxmClick reads the pending index from the sender's Tag, so the label needs the
            // same index as the button beneath it.
            label->SetTag(i);
            label->OnClick = [this](vcl::TObject* s) { imgxmClick(s); };
        }
    ResetResults();
}

void TfrmSFZCheck::FormShow(vcl::TObject*) {
    FocusInput();
    DrawPendingRows();
}

void TfrmSFZCheck::WMGuideEmbed(vcl::TMessage& msg) {
    EmbedGuideChild(*this, msg);
}

void TfrmSFZCheck::btnReturnClick(vcl::TObject*) {
    ReturnToGuide(*this);
}

void TfrmSFZCheck::spToolPageCloseClick(vcl::TObject*) {
    CloseGuidePage(*this);
}

std::string TfrmSFZCheck::InputText() const {
    // The placeholder is real text in the edit, so it has to be told apart from a typed number
    // here.
    const std::string text = rtl::Trim(edtIDCardCheak->Text());
    return text == Placeholder ? std::string() : text;
}

void TfrmSFZCheck::ResetResults() {
    for (vcl::TLabel* label : {edtIDCard, edtCSRQ, lblXB, edtZoneName})
        label->SetCaption(NoResult);
}

void TfrmSFZCheck::FocusInput() {
    // VCL raises an exception when focus is set on a control that is hidden or disabled, hence the
    // test.
    if (edtIDCardCheak->CanFocus())
        edtIDCardCheak->SetFocus();
}

void TfrmSFZCheck::ShowInfo(const std::string& text) {
    RequireUIService()->ShowInfo(text);
}

void TfrmSFZCheck::edtIDCardCheakKeyPress(vcl::TObject*, char& key) {
    if (key == '\r') {
        // Zeroing the key keeps the edit from handling Enter itself once the check has run.
        key = 0;
        btnCheckClick(btnCheck);
        return;
    }
    const auto c = static_cast<unsigned char>(key);
    // Codes below 32 must pass so that Backspace and the clipboard shortcuts keep working. The
    // letters let the check character X be typed in either case.
    const bool passes =
        c < 32 || key == '-' || (key >= '0' && key <= '9') || (key >= '@' && key <= 'Z') || (key >= 'a' && key <= 'z');
    if (!passes) {
        key = 0;
        return;
    }
    // The key press arrives before the character is inserted, so clearing the placeholder now
    // leaves just the new character in the edit.
    if (edtIDCardCheak->Text() == Placeholder) {
        edtIDCardCheak->SetText("");
        edtIDCardCheak->Font()->SetColor(gdi::clWindowText);
        edtIDCardCheak->Font()->SetStyle({gdi::fsBold});
    }
}

void TfrmSFZCheck::edtIDCardCheakChange(vcl::TObject*) {
    // The verdict images belong to the number last checked and no longer apply once the text
    // changes. The result labels keep their values until the next check.
    img1->Hide();
    img2->Hide();
    const std::string text = InputText();
    SFZYZ->SetVisible(!text.empty());
    lblGshSFZ->SetCaption(GroupedIDText(text));
}

void TfrmSFZCheck::btnCheckClick(vcl::TObject*) {
    const std::string number = InputText();
    if (number.empty()) {
        ShowInfo(Placeholder);
        FocusInput();
        return;
    }
    btnzh->SetEnabled(true);
    img1->Hide();
    img2->Hide();
    ResetResults();
    const int length = rtl::Length(number);
    // TSFZCheckManager::Check expects 15 or 18 characters and treats whatever is not 18 as 15, so
    // other lengths must stop here.
    if (length != 15 && length != 18) {
        ShowInfo("长度不符合要求，请重新输入！");
        FocusInput();
        return;
    }
    Guarded("TfrmSFZCheck.btnCheckClick", nullptr, [&] {
        const TSFZCheckResult result = FManager->Check(number);
        // Valid() also accepts an answer of 1, so a number whose check digit alone is wrong still
        // gets its details shown.
        if (!result.Valid()) {
            img2->Show();
            return;
        }
        img1->Show();
        lblIDCard->SetCaption(result.OtherCaption);
        edtIDCard->SetCaption(result.OtherNumber);
        edtCSRQ->SetCaption(result.Birthday);
        lblXB->SetCaption(result.SexName);
        // A sex of 0 (unknown) hides both images.
        imgW->SetVisible(result.Sex == 2);
        imgM->SetVisible(result.Sex == 1);
        edtZoneName->SetCaption(result.ZoneName);
        // Only a newly added taxpayer or a full list needs a reaction; an 18-digit number, an
        // unregistered one or one already pending passes silently.
        switch (FManager->OfferPending(number)) {
        case TSFZCheckManager::ofAdded:
            lblTsxx->SetCaption(FManager->QuestionText());
            DrawPendingRows();
            break;
        case TSFZCheckManager::ofFull:
            ShowInfo("待转换纳税人信息列表已满，请先处理待转换纳税人信息列表。");
            break;
        default:
            break;
        }
    });
}

// Rebuilds the whole pending area from the manager's list, and is safe to repeat as it starts by
// hiding every row. With 12 pending, the first row is full, the second holds two names and the
// third stays hidden.
void TfrmSFZCheck::DrawPendingRows() {
    // There are name labels for MaxPending entries only, so the count is capped to match.
    const int32_t pending = std::min(FManager->PendingCount(), TSFZCheckManager::MaxPending);
    for (vcl::TControl* row : {static_cast<vcl::TControl*>(pnlNsrList1), static_cast<vcl::TControl*>(pnlNsrList2),
                               static_cast<vcl::TControl*>(pnlNsrList3), static_cast<vcl::TControl*>(vellpnlbxzgqr)})
        row->Hide();
    if (pending > 0) {
        vellpnlbxzgqr->Show();
        pnlNsrList1->Show();
        VellPanel1->SetWidth(RowWidth(pending));
    }
    if (pending > NamesPerRow) {
        pnlNsrList2->Show();
        VellPanel2->SetWidth(RowWidth(pending - NamesPerRow));
    }
    if (pending > 2 * NamesPerRow) {
        pnlNsrList3->Show();
        VellPanel3->SetWidth(RowWidth(pending - 2 * NamesPerRow));
    }
    for (int32_t i = 0; i < TSFZCheckManager::MaxPending; ++i) {
        auto* label = dynamic_cast<vcl::TLabel*>(FindComponent("lblxm" + std::to_string(i)));
        if (!label)
            continue;
        // Slots past the end are hidden and lose their old name, so a removed taxpayer's name does
        // not linger.
        const bool named = i < pending;
        label->SetCaption(named ? FManager->Pending(i)->GetXM() : std::string("未命名"));
        label->SetVisible(named);
    }
}

void TfrmSFZCheck::imgxmClick(vcl::TObject* sender) {
    auto* control = dynamic_cast<vcl::TComponent*>(sender);
    if (!control)
        return;
    // Removing an entry moves the later ones down by one index, so the names must be redrawn at
    // once to match the tags again.
    FManager->RemovePending(control->Tag());
    DrawPendingRows();
}

void TfrmSFZCheck::btnzhClick(vcl::TObject*) {
    const int32_t converted = FManager->ConvertPending();
    DrawPendingRows();
    // One success is enough to show the panel, even when others failed; with none, a panel left
    // from an earlier run is hidden.
    vellpnlbxzhcg->SetVisible(converted > 0);
}

} // namespace zov
