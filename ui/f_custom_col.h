#pragma once
// The column chooser of the list screens: which columns of a grid are shown and in which order, kept per user in
// the host's configuration (section "ColumnSet") as entries "caption=flag,position|".

#include "platform/rtl/StringList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vtree/VirtualTrees.h"
#include "ui/f_CustomDlgEx.h"

#include <memory>
#include <string>
#include <vector>

namespace zov {

// Shows the chooser for Tree; on OK after a change applies the choice to Tree (and Tree2 when given) and stores it.
void ShowColumnChooser(vt::TBaseVirtualTree* Tree, const std::string& Name, vt::TBaseVirtualTree* Tree2);
// Applies the stored choice to Tree; any failure leaves the grid as designed.
void ApplySavedColumns(vt::TBaseVirtualTree* Tree, const std::string& Name);

// The Index-th field (from 0) of Text split at Separator; empty when there is none.
std::string GetSepField(const std::string& Text, int Index, char Separator);
// Appends the pieces of the trimmed Text between separators to List, leaving out empty pieces except a last one.
void SplitText(const std::string& Text, rtl::TStrings& List, char Separator);

struct TOneCol {
    std::string Caption;
    bool Checked = false;
    int32_t Position = 0;
};

class Tfrm_Custom_col : public Tfrm_CustomDlgEx {
    RTL_DECLARE_PUBLISHED(Tfrm_Custom_col, Tfrm_CustomDlgEx);

public:
    explicit Tfrm_Custom_col(vcl::TComponent* Owner);
    ~Tfrm_Custom_col() override;

    vcl::TLabel* lblTip1 = nullptr;
    vcl::TLabel* lblTip2 = nullptr;
    vcl::TLabel* lblTip3 = nullptr;
    vcl::TLabel* lblTip4 = nullptr;
    vcl::TPanel* pnlList = nullptr;
    vt::TVirtualStringTree* vstList = nullptr;
    vcl::TSpeedButton* tbtnUp = nullptr;
    vcl::TSpeedButton* tbtnDown = nullptr;
    tavrix::TModalSpeedButton* tbtnAllCheck = nullptr;
    tavrix::TModalSpeedButton* tBtnAllNoCheck = nullptr;
    tavrix::TModalSpeedButton* ModalSpeedButton1 = nullptr;

    std::string KeyPrefix;
    std::string KeySuffix;
    std::vector<std::unique_ptr<TOneCol>> ColList;
    bool Changed = false;

    void FillFromTree(vt::TBaseVirtualTree* Tree);
    void ApplyLayout(vt::TBaseVirtualTree* Tree, vt::TBaseVirtualTree* Tree2);
    bool LoadLayout();
    void SaveLayout();
    static vt::TColumnIndex FindColumn(vt::TBaseVirtualTree* Tree, const std::string& Caption);
    static int32_t FixedCount(vt::TBaseVirtualTree* Tree);
    void RefreshList();
    void ClearList();
    void SetNodeCheck(vt::PVirtualNode Node, bool Checked);
    TOneCol* RecordOf(vt::PVirtualNode Node) const;

    void FormCreate(vcl::TObject* Sender) override;
    void FormDestroy(vcl::TObject* Sender);
    void ModalSpeedButton1Click(vcl::TObject* Sender);
    void sBtnCloseClick(vcl::TObject* Sender);
    void tbtnAllCheckClick(vcl::TObject* Sender);
    void tBtnAllNoCheckClick(vcl::TObject* Sender);
    void tbtnUpClick(vcl::TObject* Sender);
    void tbtnDownClick(vcl::TObject* Sender);
    void vstListInitNode(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Parent, vt::PVirtualNode Node,
                         vt::TVirtualNodeInitStates& States);
    void vstListGetText(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                        vt::TVSTTextType Type, std::string& Text);
    void vstListChecked(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node);

private:
    void SetAll(bool Checked);
    void Move(bool Up);
};

} // namespace zov
