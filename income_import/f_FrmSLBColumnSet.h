#pragma once
// The column setting dialog of the rule set-up: one target of the rules is set from the templates' columns (a
// formula of column buttons and, for calculable targets, the keypad) or to a fixed value, checked, and written
// to the target's Setting and SampleData.

#include "income_import/f_SLBExcelCol.h"
#include "income_import/f_SLBSetManagerIntf.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/tavrix/TavrixEdit.h"
#include "platform/vcl/ExtCtrls.h"
#include "ui/f_CustomDlgEx.h"

#include <memory>
#include <string>
#include <vector>

namespace zov {

class TfrmSetColumn : public Tfrm_CustomDlgEx {
    RTL_DECLARE_PUBLISHED(TfrmSetColumn, Tfrm_CustomDlgEx);
    VCL_DECLARE_MESSAGES(TfrmSetColumn, Tfrm_CustomDlgEx);

public:
    explicit TfrmSetColumn(vcl::TComponent* Owner);

    vcl::TLabel* lblSetting = nullptr;
    vcl::TLabel* lblTittle = nullptr;
    vcl::TPanel* pnlSource = nullptr;
    tavrix::TTavrixRadioButton* rbFromExcel = nullptr;
    tavrix::TTavrixEdit* edtResult = nullptr;
    tavrix::TTavrixRadioButton* rbFixed = nullptr;
    tavrix::TTavrixEdit* edtFixed = nullptr;
    vcl::TShape* Shape3 = nullptr;
    vcl::TLabel* lblRemind = nullptr;
    vcl::TPanel* pnlButtom = nullptr;
    vcl::TImage* ImgMain = nullptr;
    vcl::TLabel* lblColumns = nullptr;
    vcl::TScrollBox* ScrollBox = nullptr;
    vcl::TPanel* pnlArithmetic = nullptr;
    vcl::TSpeedButton* btnClear = nullptr;
    vcl::TShape* Shape4 = nullptr;
    vcl::TSpeedButton* btnYes = nullptr;
    vcl::TSpeedButton* btnCancel = nullptr;

    rtl::IPtr<ISLBSetManager> Manager;
    rtl::IPtr<ISLBImportSetting> Setting;
    rtl::IPtr<ISLBImportRules> Rules;

    void FormCreate(vcl::TObject* Sender) override;
    void FormShow(vcl::TObject* Sender);
    void btnYesClick(vcl::TObject* Sender);
    void btnCancelClick(vcl::TObject* Sender);
    void btnClearClick(vcl::TObject* Sender);
    void btnArithmeticClick(vcl::TObject* Sender);
    void rbFromExcelClick(vcl::TObject* Sender);
    void rbFixedClick(vcl::TObject* Sender);
    void edtResultKeyPress(vcl::TObject* Sender, char& Key);
    void edtFixedEnter(vcl::TObject* Sender);

    // The formula in its stored form (f1.【基本工资】+f2.【奖金】).
    const std::string& Formula() const { return FFormula; }
    bool FixedMode() const { return FFixed; }
    const std::vector<std::unique_ptr<TExcelColItem>>& ColumnItems() const { return FItems; }

    void BuildColumnButtons();
    void InitControls();
    void SetFormula(const std::string& Text);
    // True when the entry is stored; a refused entry is explained and the dialog stays.
    bool ApplySetting();

protected:
    void WMColumnClick(vcl::TMessage& Msg);

private:
    void SetMode(bool fixed);

    // The column buttons by number: the button named n is the n-th.
    std::vector<std::unique_ptr<TExcelColItem>> FItems;
    bool FFixed = false;
    std::string FFormula;
    std::string FRemind;
};

// The formula as the user reads it: references of the first file without their "f1.", those of the second
// marked "(表二)".
std::string FormulaDisplayText(const std::string& Formula);
// The formula after one Backspace: the last operator, digit or bracket goes, else the last column reference;
// anything it cannot read empties it.
std::string FormulaBackspace(const std::string& Formula);

// Opens the dialog on the target; true when the user confirmed and the entry was stored.
bool ShowSetColumn(const rtl::IPtr<ISLBSetManager>& Manager, const rtl::IPtr<ISLBImportSetting>& Setting);

} // namespace zov
