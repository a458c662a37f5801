#pragma once
// The reverse calculator's cell editor: a money edit laid over the grid's cell. Number cells open with the shown
// figure (thousands separators dropped, capped at 99999999.99), text cells with their text; Enter stores the value
// and moves on to the next editable column of the row, Esc cancels, Up and Down go back to the grid.
//
// A cell whose text the user leaves as it opened is not written back: opening and leaving a cell never changes
// the row's figures.

#include "platform/vtree/VirtualTrees.h"
#include "ui/ZOVEdit.h"

#include <memory>
#include <string>

namespace host {
struct ITaxItem;
}

namespace zov {

class TBhsfsqMgr;

// The last column that Enter moves on into.
constexpr vt::TColumnIndex FSQ_LAST_ENTER_COLUMN = 9;

class TFSQEditor : public rtl::TInterfacedObject, public vt::IVTEditLink {
public:
    explicit TFSQEditor(TBhsfsqMgr* Mgr);
    ~TFSQEditor() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    bool PrepareEdit(vt::TBaseVirtualTree* Tree, vt::PVirtualNode Node, vt::TColumnIndex Column) override;
    gdi::TRect GetBounds() override;
    void ProcessMessage(vcl::TMessage& Message) override;
    void SetBounds(gdi::TRect R) override;

    TZOVEdit* Edit() const { return FEdit.get(); }
    void EditKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
    void EditExit(vcl::TObject* Sender);

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    // Writes the edit's text into the row's item; false with the item manager's reason logged.
    bool SetItemText();
    // The column Enter moves on to: the next one up to FSQ_LAST_ENTER_COLUMN that is shown and editable.
    vt::TColumnIndex NextEnterColumn() const;

    TBhsfsqMgr* FMgr;
    std::unique_ptr<TZOVEdit> FEdit;
    vt::TBaseVirtualTree* FTree = nullptr;
    vt::PVirtualNode FNode = nullptr;
    vt::TColumnIndex FColumn = vt::NoColumn;
    // The edit's text as the cell opened.
    std::string FOpenedText;
};

// The grid's row data: the row's item, kept alive by the manager's list.
host::ITaxItem* RowItem(vt::TBaseVirtualTree& Tree, vt::PVirtualNode Node);
// The column's definition has edit kind "-1".
bool IsReadOnlyColumn(TBhsfsqMgr& Mgr, vt::TColumnIndex Column);
// The column's field code; empty for a column without a definition.
std::string ColumnFieldCode(TBhsfsqMgr& Mgr, vt::TColumnIndex Column);

} // namespace zov
