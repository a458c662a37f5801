#pragma once
// The cell editor of the ID-number conversion grid: one flat edit over the cell. Only the 18-digit column is
// written; it takes digits and 'X' (a typed 'x' becomes 'X'), and what the user typed goes to the taxpayer with
// the pair rule applied. Enter ends the edit, Escape cancels it, Up and Down go to the grid.

#include "platform/vtree/VirtualTrees.h"
#include "taxpayer_tools/f_SFZChangeManager.h"
#include "ui/ZOVEdit.h"

namespace zov {

class TIDCardEditor : public rtl::TInterfacedObject, public vt::IVTEditLink {
public:
    explicit TIDCardEditor(TSFZChangeManager& Manager);
    ~TIDCardEditor() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(vt::TBaseVirtualTree* Tree, vt::PVirtualNode Node, vt::TColumnIndex Column) override;
    vt::TRect GetBounds() override;
    void ProcessMessage(vcl::TMessage& Message) override;
    void SetBounds(vt::TRect R) override;

    TZOVEdit* Edit() const { return FEdit; }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    void EditKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
    void EditKeyPress(vcl::TObject* Sender, char& Key);
    void EditExit(vcl::TObject* Sender);

    TSFZChangeManager& FManager;
    TZOVEdit* FEdit = nullptr;
    vt::TBaseVirtualTree* FTree = nullptr;
    vt::PVirtualNode FNode = nullptr;
    vt::TColumnIndex FColumn = vt::NoColumn;
    // While the edit ends or is cancelled, its loss of focus ends nothing more.
    bool FClosing = false;
};

} // namespace zov
