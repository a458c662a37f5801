#pragma once
// The wage-import tool page: the month's imported wage records in a grid, with the spreadsheet import, search,
// single and column edits, delete, save, the hand-over to the host's withholding data and the status change of
// taxpayers without income this month. The import engine does the data work; this page only shows it.

#include "income_import/f_SLBImportManager.h"
#include "platform/tavrix/ModalSpeedButton.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/ButtonControls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vtree/VirtualTrees.h"
#include "ui/f_CustomFormEx.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace zov {

// Walks the rows of a grid for the record editor, moving the grid's focused and selected row along.
class TVSTIteator {
public:
    explicit TVSTIteator(vt::TBaseVirtualTree* Tree) : FTree(Tree) {}
    void First();
    // The record of the focused row; nothing when no row is focused.
    rtl::IPtr<host::ITaxItem> Current() const;
    // With no focused row: First, and whether the grid has rows. Otherwise whether the row moved to has a next one
    // in turn; false without moving when there is no next row.
    bool Next();
    bool Prev();

private:
    bool MoveTo(vt::PVirtualNode Node);
    vt::TBaseVirtualTree* FTree;
};

// The record editor's way to the previous (Forward false) or next record of the screen's grid.
using TNavigateRecord =
    std::function<void(bool Forward, rtl::IPtr<host::ITaxItem>& Record, bool& NoNext, bool& NoPrev)>;

class TfrmImportIncome : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TfrmImportIncome, Tfrm_CustomEx);

public:
    explicit TfrmImportIncome(vcl::TComponent* Owner);
    ~TfrmImportIncome() override;

    vcl::TPanel* pnlTool = nullptr;
    tavrix::TModalSpeedButton* btnSeachPnl = nullptr;
    tavrix::TModalSpeedButton* btnExcelImpt = nullptr;
    tavrix::TModalSpeedButton* btnXSYCL = nullptr;
    tavrix::TModalSpeedButton* btnUpdate = nullptr;
    tavrix::TModalSpeedButton* btnMultiUpdate = nullptr;
    tavrix::TModalSpeedButton* btnDelete = nullptr;
    tavrix::TModalSpeedButton* btnSave = nullptr;
    tavrix::TModalSpeedButton* btnImptDKDJ = nullptr;
    tavrix::TModalSpeedButton* btnBatchXGNSRZT = nullptr;
    vcl::TLabel* lblSdny = nullptr;
    vcl::TLabel* lblTotal = nullptr;
    vcl::TLabel* lblWrong = nullptr;
    vcl::TPanel* PnlSearch = nullptr;
    tavrix::TTavrixEdit* edtGH = nullptr;
    tavrix::TTavrixEdit* edXM = nullptr;
    tavrix::TTavrixEdit* edZZHM = nullptr;
    tavrix::TTavrixCheckBox* chkImportWrong = nullptr;
    tavrix::TModalSpeedButton* btnSearch = nullptr;
    tavrix::TModalSpeedButton* btnClear = nullptr;
    vt::TVirtualStringTree* vstInfoList = nullptr;
    vcl::TCheckBox* chkSelAll = nullptr;
    vcl::TTimer* tmFormInit = nullptr;

    rtl::IPtr<ISLBImportManager> Manager;
    gdi::TColor ErrFontColor = gdi::clRed;
    gdi::TColor ErrBruchColor = gdi::clWindow;
    std::unique_ptr<TVSTIteator> Iterator;

    // The host's skin is not applied: the page keeps the look of its form resource.
    void ApplySkin() override {}

    void FormCreate(vcl::TObject* Sender) override;
    void FormShow(vcl::TObject* Sender);
    void FormCloseQuery(vcl::TObject* Sender, bool& CanClose);
    void tmFormInitTimer(vcl::TObject* Sender);
    void btnSeachPnlClick(vcl::TObject* Sender);
    void btnExcelImptClick(vcl::TObject* Sender);
    void btnXSYCLClick(vcl::TObject* Sender);
    void btnUpdateClick(vcl::TObject* Sender);
    void btnMultiUpdateClick(vcl::TObject* Sender);
    void btnDeleteClick(vcl::TObject* Sender);
    void btnSaveClick(vcl::TObject* Sender);
    void btnImptDKDJClick(vcl::TObject* Sender);
    void btnBatchXGNSRZTClick(vcl::TObject* Sender);
    void btnSearchClick(vcl::TObject* Sender);
    void btnClearClick(vcl::TObject* Sender);
    void chkImportWrongClick(vcl::TObject* Sender);
    void chkSelAllClick(vcl::TObject* Sender);
    void vstInfoListInitNode(vt::TBaseVirtualTree* Sender, vt::PVirtualNode ParentNode, vt::PVirtualNode Node,
                             vt::TVirtualNodeInitStates& InitialStates);
    void vstInfoListGetText(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                            vt::TVSTTextType TextType, std::string& CellText);
    void vstInfoListPaintText(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                              vt::TColumnIndex Column, vt::TVSTTextType TextType);
    void vstInfoListBeforeCellPaint(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                                    vt::TColumnIndex Column, vt::TVTCellPaintMode CellPaintMode, gdi::TRect CellRect,
                                    gdi::TRect& ContentRect);
    void vstInfoListAdvancedHeaderDraw(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                       const vt::THeaderPaintElements& Elements);
    void vstInfoListHeaderDrawQueryElements(vt::TVTHeader* Sender, vt::THeaderPaintInfo& PaintInfo,
                                            vt::THeaderPaintElements& Elements);
    void vstInfoListHeaderClick(vt::TVTHeader* Sender, const vt::TVTHeaderHitInfo& HitInfo);
    void vstInfoListCompareNodes(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node1, vt::PVirtualNode Node2,
                                 vt::TColumnIndex Column, int32_t& Result);
    void vstInfoListChange(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node);
    void vstInfoListChecked(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node);
    void vstInfoListDblClick(vcl::TObject* Sender);

    // Sorts the rows by the column as the header click does.
    void SortGrid(vt::TColumnIndex Column, vt::TSortDirection Direction);

    void NavigateRecord(bool Forward, rtl::IPtr<host::ITaxItem>& Record, bool& NoNext, bool& NoPrev);
    // The record of a row; nothing for a row without one.
    static rtl::IPtr<host::ITaxItem> RecordOf(vt::TBaseVirtualTree* Tree, vt::PVirtualNode Node);

private:
    void ShowErrorInfo(const rtl::IPtr<host::IErrorInfo>& Errors);
    void ShowManagerErrors();
    void RefreshList();
    void GetCheckedItems(rtl::IPtr<host::ITaxItems>& List);
    gdi::TColor ReadConfigColor(const std::string& Key);
    void BuildColumns();
    void EditRecord(const rtl::IPtr<host::ITaxItem>& Record);
    // The taxpayers registered but without income in the period, minus those already "非正常".
    void CollectWithoutIncome(rtl::IPtr<host::INsrItems>& Result);

    // What a sort compares of one record, read once per sort.
    struct TSortKey {
        double Number = 0;
        std::string Text;
    };
    const TSortKey& SortKeyOf(host::ITaxItem* Record);

    rtl::IPtr<host::IColumnInfos> FColumns;
    // The sort under way: its column's field code and kind (0 text, 1 work number, 2 number).
    std::string FSortCode;
    int FSortKind = 0;
    std::unordered_map<host::ITaxItem*, TSortKey> FSortKeys;
    // The month's data file did not read: it is kept as it is rather than replaced by an empty month.
    bool FDataUnreadable = false;
    // A save on closing failed and was shown: the next close discards the changes.
    bool FDiscardOnClose = false;
};

} // namespace zov
