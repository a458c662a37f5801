#pragma once
// The linking of income records to the host's registered taxpayers before they are handed to the host (income
// import, reverse calculator, bonus planning), and the dialog that offers the taxpayers left unlinked for
// registration in bulk.
//
// A registered taxpayer qualifies for linking only when he is in normal status, of the home country and an
// employee; the others are offered in the dialog like the unregistered ones.

#include "platform/hostapi/ColumnInfo.h"
#include "platform/hostapi/TaxItem.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vtree/VirtualTrees.h"
#include "ui/f_CustomDlgZOV.h"
#include "ui/f_VellImageButton.h"

#include <functional>
#include <memory>
#include <string>

namespace gdi {
class TBitmap;
}

namespace zov {

// Links the records of Src whose taxpayer in NsrList qualifies and sorts every record of Src into Found (linked
// after the step, also when it was linked before) or NotFound. A nil list is replaced by one the caller never sees.
void FindNsrInfo(host::ITaxItems* Src, host::INsrItems* NsrList, host::ITaxItems* NotFound, host::ITaxItems* Found);

// Adds every record of Src that ends up linked to Linked, after offering the taxpayers of the others for
// registration; false when the user cancelled the import or an error occurred.
using TInitTaxRelateNSR = std::function<bool(host::ITaxItems* Src, host::ITaxItems* Linked)>;
bool InitTaxRelateNSR(host::ITaxItems* Src, host::ITaxItems* Linked);
// Tests of the hand-overs put their own routine in place; an empty routine puts the real one back.
void SetInitTaxRelateNSR(TInitTaxRelateNSR Routine);

// The registration dialog's answers.
constexpr int32_t NSR_REG_ALL = 0;       // every offered taxpayer was registered
constexpr int32_t NSR_REG_GO_ON = 1;     // go on; the others stay unlinked
constexpr int32_t NSR_REG_CANCELLED = 2; // the user cancelled the import
constexpr int32_t NSR_REG_NO_LIST = 3;   // no list was given
int32_t ShowNsrBatchReg(vcl::TComponent* Owner, host::INsrItems* NewNsrs, host::INsrItems* SavedNsrs);

// The mark the dialog keeps in a taxpayer's tag while his row is ticked for saving.
bool IsBatchRegTicked(host::INsrItem* Nsr);

class Tfrm_NsrBatchReg : public Tfrm_CustomDlgZOV {
    RTL_DECLARE_PUBLISHED(Tfrm_NsrBatchReg, Tfrm_CustomDlgZOV);

public:
    explicit Tfrm_NsrBatchReg(vcl::TComponent* Owner);
    ~Tfrm_NsrBatchReg() override;

    vcl::TLabel* lblPrompt = nullptr;
    vt::TVirtualStringTree* vst = nullptr;
    tavrix::TTavrixCheckBox* ckSelAll = nullptr;
    vcl::TPanel* pnlBottom = nullptr;
    TPNGImageButtonEx* btnSave = nullptr;
    TPNGImageButtonEx* btnClose = nullptr;
    TPNGImageButtonEx* btnCancelImport = nullptr;

    rtl::IPtr<host::INsrItems> NewNsrs;
    rtl::IPtr<host::INsrItems> SavedNsrs;
    rtl::IPtr<host::IColumnInfos> Columns;
    // 0 undecided, 1 all offered registered, 2 not to register, 3 import cancelled.
    int32_t CloseState = 0;
    std::unique_ptr<gdi::TBitmap> HeaderBitmap;

    void DoCreate(vcl::TObject* Sender, rtl::Variant& Data) override;
    void DoFormDestroy() override;

    void FormShow(vcl::TObject* Sender);
    void FormCloseQuery(vcl::TObject* Sender, bool& CanClose);
    void btnSaveClick(vcl::TObject* Sender);
    void btnCloseClick(vcl::TObject* Sender);
    void btnCancelImportClick(vcl::TObject* Sender);
    void ckSelAllClick(vcl::TObject* Sender);
    void SaveNSR(const std::string& Options, host::INsrItems* List, host::IProgressView* Progress, std::string& Report);

    void InitColumnInfo();
    void BuildColumns();
    void RefreshGrid();
    // The taxpayer of a row; nothing for a row without one.
    host::INsrItem* NsrOf(vt::PVirtualNode Node) const;

    void vstInitNode(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Parent, vt::PVirtualNode Node,
                     vt::TVirtualNodeInitStates& States);
    void vstGetText(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column, vt::TVSTTextType Type,
                    std::string& Text);
    void vstChange(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node);
    void vstChecking(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TCheckState& NewState, bool& Allowed);
    void vstEditing(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column, bool& Allowed);
    void vstFocusChanged(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column);
    void vstCreateEditor(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                         rtl::IPtr<vt::IVTEditLink>& EditLink);
    void vstEdited(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column);
    void vstScroll(vt::TBaseVirtualTree* Sender, int32_t DeltaX, int32_t DeltaY);
    void vstHeaderClick(vt::TVTHeader* Sender, const vt::TVTHeaderHitInfo& HitInfo);
    void vstHeaderDrawQueryElements(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                    vt::THeaderPaintElements& Elements);
    void vstAdvancedHeaderDraw(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                               const vt::THeaderPaintElements& Elements);

private:
    // Sets the check box without running its click handler.
    void ShowSelAll(bool Checked);
    // The row whose tick is being changed: the selection follows it, not the other way round.
    vt::PVirtualNode FCheckingNode = nullptr;
    bool FSyncing = false;
};

// The registration grid's in-place editor: a date picker, a drop-down list or a plain edit, by the field.
class TNsrBatchRegEditor : public rtl::TInterfacedObject, public vt::IVTEditLink {
public:
    explicit TNsrBatchRegEditor(host::IColumnInfos* Columns);
    ~TNsrBatchRegEditor() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(vt::TBaseVirtualTree* Tree, vt::PVirtualNode Node, vt::TColumnIndex Column) override;
    vt::TRect GetBounds() override;
    void ProcessMessage(vcl::TMessage& Message) override;
    void SetBounds(vt::TRect R) override;

    void EditKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
    void EditKeyPress(vcl::TObject* Sender, char& Key);
    std::string GetEditText();
    // Writes the editor's value into the taxpayer's field, when the user changed it.
    void SetFieldValue(host::INsrItem* Taxpayer);

    vcl::TWinControl* Control = nullptr;
    vt::TVirtualStringTree* Tree = nullptr;
    vt::PVirtualNode Node = nullptr;
    vt::TColumnIndex Column = vt::NoColumn;
    rtl::IPtr<host::IColumnInfos> Columns;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    void FreeControl();
    std::string FFieldCode;
    // The text the control showed when the edit began; a value is written only when it differs.
    std::string FStartText;
};

} // namespace zov
