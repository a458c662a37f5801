#pragma once
// The rule set-up wizard of the wage import, in three steps: the templates with their first data rows and the
// merge mode; the key columns that pair the rows of two templates; the target fields, each set from columns, a
// formula or a fixed value. Finishing checks and saves the rules and asks the host to open the import.

#include "income_import/f_SLBSetManagerImpl.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vtree/VirtualTrees.h"
#include "ui/f_CustomFormEx.h"
#include "ui/f_VellImageButton.h"
#include "ui/vellPanel.h"

namespace zov {

class TfrmSetIncome : public Tfrm_CustomEx {
    RTL_DECLARE_PUBLISHED(TfrmSetIncome, Tfrm_CustomEx);

public:
    explicit TfrmSetIncome(vcl::TComponent* Owner);

    // Step 1: the templates.
    TVellPanel* pnlStep1 = nullptr;
    TImageButton* btnAdd = nullptr;
    vcl::TPanel* PnlSelecFile = nullptr;
    vcl::TPanel* PnlSelecFile1 = nullptr;
    vcl::TPanel* PnlSelecFile2 = nullptr;
    tavrix::TTavrixMemo* memoFile1 = nullptr;
    tavrix::TTavrixMemo* memoFile2 = nullptr;
    tavrix::TTavrixEdit* edtStartRow1 = nullptr;
    tavrix::TTavrixEdit* edtStartRow2 = nullptr;
    tavrix::TTavrixEdit* edtFileAlias1 = nullptr;
    tavrix::TTavrixEdit* edtFileAlias2 = nullptr;
    TImageButton* btnDelFile1 = nullptr;
    TImageButton* btnDelFile2 = nullptr;
    vcl::TPanel* pnlMergeImportMode = nullptr;
    tavrix::TTavrixRadioButton* rbBtnMergeImportMode1 = nullptr;
    tavrix::TTavrixRadioButton* rbBtnMergeImportMode2 = nullptr;
    tavrix::TTavrixRadioButton* rbBtnMergeImportMode3 = nullptr;
    TImageButton* btnNextStep1 = nullptr;
    TImageButton* btnCancelStep1 = nullptr;
    vcl::TOpenDialog* OpenDialog = nullptr;

    // Step 2: the key columns of two templates.
    TVellPanel* pnlStep2 = nullptr;
    vcl::TScrollBox* ScrollBox1 = nullptr;
    vcl::TScrollBox* ScrollBox2 = nullptr;
    vcl::TPanel* pnlSelectRelation = nullptr;
    vcl::TPanel* pnlRelation1 = nullptr;
    vcl::TPanel* pnlRelation2 = nullptr;
    tavrix::TTavrixEdit* edtRelaFile1Col1 = nullptr;
    tavrix::TTavrixEdit* edtRelaFile2Col1 = nullptr;
    tavrix::TTavrixEdit* edtRelaFile1Col2 = nullptr;
    tavrix::TTavrixEdit* edtRelaFile2Col2 = nullptr;
    TImageButton* btnRelaDel1 = nullptr;
    TImageButton* btnRelaDel2 = nullptr;
    vcl::TPanel* pnl3Btn = nullptr;
    TImageButton* btnPreStep2 = nullptr;
    TImageButton* btnNextStep2 = nullptr;
    TImageButton* btnCancelStep2 = nullptr;

    // Step 3: the targets.
    TVellPanel* pnlStep3 = nullptr;
    vt::TVirtualStringTree* VSTMain = nullptr;
    TImageButton* btnPreStep3 = nullptr;
    TImageButton* btnFinish = nullptr;
    TImageButton* btnCancleStep3 = nullptr;

    void FormCreate(vcl::TObject* Sender) override;
    void FormShow(vcl::TObject* Sender);
    void btnAddClick(vcl::TObject* Sender);
    void btnDelFileClick(vcl::TObject* Sender);
    void btnNextStep1Click(vcl::TObject* Sender);
    void btnCancelStepClick(vcl::TObject* Sender);
    void btnPreStep2Click(vcl::TObject* Sender);
    void btnNextStep2Click(vcl::TObject* Sender);
    void btnRelaDelClick(vcl::TObject* Sender);
    void btnPreStep3Click(vcl::TObject* Sender);
    void btnFinishClick(vcl::TObject* Sender);
    void RadioButtonClick(vcl::TObject* Sender);
    void VSTMainInitNode(vt::TBaseVirtualTree* Sender, vt::PVirtualNode ParentNode, vt::PVirtualNode Node,
                         vt::TVirtualNodeInitStates& InitialStates);
    void VSTMainGetText(vt::TBaseVirtualTree* Sender, vt::PVirtualNode Node, vt::TColumnIndex Column,
                        vt::TVSTTextType TextType, std::string& CellText);
    void VSTMainPaintText(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                          vt::TColumnIndex Column, vt::TVSTTextType TextType);
    void VSTMainBeforeItemErase(vt::TBaseVirtualTree* Sender, gdi::TCanvas& TargetCanvas, vt::PVirtualNode Node,
                                gdi::TRect ItemRect, gdi::TColor& ItemColor, vt::TItemEraseAction& EraseAction);
    void VSTMainDblClick(vcl::TObject* Sender);

    const rtl::IPtr<TZCGZXJSLBSetManager>& Manager() const { return FManager; }
    // The step in front: 1, 2 or 3.
    int32_t Step() const { return FStep; }

private:
    void RefreshFileList();
    void StoreImportMode();
    void InitStep1();
    void InitRelationStep();
    void FillRadioLists();
    void setRelationSelectInfo();
    void FillSettingsGrid();
    void ShowErrorInfo(const rtl::IPtr<host::IErrorInfo>& Errors);
    void ShowManagerErrors();
    void ShowStep(int32_t Step);
    // The unreadable rule file is set aside when the user agrees; false when the wizard cannot go on.
    bool AgreeToNewRules();
    // Reads the titles of the file again from the box's start row; false when the user is to stay in step 1.
    bool ReadTitles(int Index, tavrix::TTavrixEdit* Box);
    rtl::IPtr<ISLBImportSetting> SettingOf(vt::PVirtualNode Node);

    rtl::IPtr<TZCGZXJSLBSetManager> FManager;
    rtl::IPtr<ISLBImportRules> FRules;
    int32_t FPick1 = -1;
    int32_t FPick2 = -1;
    bool FReRead = false;
    int32_t FStep = 1;
};

// The two references of a relation, split at the "=" where both halves name titles of the rules (a caption may
// hold "=" itself); at the first "=" when no such place exists.
std::pair<std::string, std::string> SplitRelation(ISLBSetManager& Manager, const std::string& Relation);

} // namespace zov
