#pragma once
// The batch modification screen, embedded in its guide: a list of the host's taxpayers, filled from ID numbers
// pasted from a sheet (page 0) or by query conditions (page 1). A click on the header of an editable column gives
// one new value to every selected taxpayer; the changed copies are saved to the host. The host calls are in
// f_PLXGManager; this unit keeps the controls.

#include "platform/hostapi/ColumnInfo.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixComboBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vtree/VirtualTrees.h"
#include "taxpayer_tools/f_PLXGManager.h"
#include "ui/f_BalloonCmdSponsor.h"
#include "ui/f_CustomFormEx.h"

#include <memory>
#include <string>

namespace gdi {
class TBitmap;
}

namespace zov {

// The columns whose header click changes the field: the work number and columns 7 to 11.
bool IsPLXGEditableColumn(int32_t Column);

class TfrmPLXGMain : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TfrmPLXGMain, Tfrm_CustomEx);
    VCL_DECLARE_MESSAGES(TfrmPLXGMain, Tfrm_CustomEx);

public:
    explicit TfrmPLXGMain(vcl::TComponent* Owner);
    ~TfrmPLXGMain() override;

    vcl::TToolButton* btnCopy = nullptr;
    vcl::TToolButton* btnQuery = nullptr;
    vcl::TToolButton* btnDel = nullptr;
    vcl::TToolButton* btnBack = nullptr;
    vcl::TPanel* pnlQuery = nullptr;
    tavrix::TTavrixComboBox* cmbNsrzt = nullptr;
    tavrix::TTavrixComboBox* cmbSfgy = nullptr;
    tavrix::TTavrixComboBox* cmbGjdq = nullptr;
    tavrix::TTavrixCheckBox* ckSk0 = nullptr;
    tavrix::TTavrixCheckBox* ckWsr = nullptr;
    tavrix::TTavrixCheckBox* ckBySk0 = nullptr;
    tavrix::TTavrixCheckBox* ckByWsr = nullptr;
    tavrix::TTavrixCheckBox* ckNullGh = nullptr;
    tavrix::TTavrixEdit* edtGhQ = nullptr;
    tavrix::TTavrixEdit* edtGhZ = nullptr;
    vcl::TSpeedButton* btnDoQuery = nullptr;
    vcl::TSpeedButton* btnClear = nullptr;
    vcl::TPanel* pnlList = nullptr;
    tavrix::TTavrixCheckBox* ckbOppositeQuery = nullptr;
    vcl::TLabel* lblTip = nullptr;
    vcl::TLabel* lblCaption = nullptr;
    vt::TVirtualStringTree* vst = nullptr;
    tavrix::TTavrixCheckBox* ckSelAll = nullptr;

    rtl::IPtr<host::INsrItems> NsrList;
    rtl::IPtr<host::IColumnInfos> Columns;
    std::unique_ptr<gdi::TBitmap> HeaderBitmap;
    std::unique_ptr<TBalloonCmdSponsor> Balloon;

    // The conditions as the controls hold them.
    TPLXGQuery QueryFromControls() const;
    // The taxpayer of a row; nothing for the empty row of the paste page.
    host::INsrItem* NsrOf(vt::PVirtualNode Node) const;

    void InitColumnInfo();
    void BuildColumns();
    void ResetConditions();
    void RefreshScreen();
    void ClearScreen();
    void InitVstFromClipboard();
    void ChangeField(vt::TColumnIndex Column);

    void FormCreate(vcl::TObject* Sender) override;
    void FormShow(vcl::TObject* Sender);
    void ApplySkin() override;
    void btnCopyClick(vcl::TObject* Sender);
    void btnQueryClick(vcl::TObject* Sender);
    void btnDelClick(vcl::TObject* Sender);
    void btnBackClick(vcl::TObject* Sender);
    void btnDoQueryClick(vcl::TObject* Sender);
    void btnClearClick(vcl::TObject* Sender);
    void ckbOppositeQueryClick(vcl::TObject* Sender);
    void lblTipClick(vcl::TObject* Sender);
    void lblTipMouseEnter(vcl::TObject* Sender);
    void lblTipMouseLeave(vcl::TObject* Sender);
    void ckSelAllClick(vcl::TObject* Sender);
    void spToolPageCloseClick(vcl::TObject* Sender) override;

    void vstInitNode(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Parent, vt::PVirtualNode Node,
                     vt::TVirtualNodeInitStates& States);
    void vstGetText(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column, vt::TVSTTextType Type,
                    std::string& Text);
    void vstChange(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node);
    void vstChecking(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TCheckState& NewState, bool& Allowed);
    void vstKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
    void vstHeaderClick(vt::TVTHeader* Sender, const vt::TVTHeaderHitInfo& HitInfo);
    void vstHeaderDrawQueryElements(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                    vt::THeaderPaintElements& Elements);
    void vstAdvancedHeaderDraw(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                               const vt::THeaderPaintElements& Elements);
    void vstAfterPaint(vt::TBaseVirtualTree* Sender, gdi::TCanvas& Canvas);

private:
    void WMGuideEmbed(vcl::TMessage& Msg);
    void ShowQueryPanel(bool Shown);
    // Set without running the box's click handler.
    static void SetBoxQuietly(vcl::TCustomCheckBox& Box, bool Checked);
    // The row whose tick is being changed: the selection follows it, not the other way round.
    vt::PVirtualNode FCheckingNode = nullptr;
    bool FSyncing = false;
};

// Makes the screen for its guide, creation handlers run; the guide's buttons find it under "TfrmPLXGMain".
vcl::TForm* CreatePLXGMain(vcl::TComponent* Guide);

} // namespace zov
