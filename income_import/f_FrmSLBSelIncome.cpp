#include "income_import/f_FrmSLBSelIncome.h"

#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Resources.h"

#include <memory>

void LinkResources_zov_income_import();

namespace zov {

using rtl::IPtr;

namespace {

const vcl::TResourceClasses<TFrmSLBSelIncome> Registered;

bool NotStored(const TFrmSLBSelIncome&) {
    return false;
}

int32_t FileCount(ISLBImportManager& manager) {
    IPtr<ISLBImportRules> rules;
    manager.GetRules(rules);
    return rules ? rules->GetFiles()->GetCount() : 0;
}

} // namespace

RTL_PUBLISHED(TFrmSLBSelIncome) {
    using F = TFrmSLBSelIncome;
    reg.Object("lblSDYF", &F::lblSDYF, &F::lblSDYF).Stored(&NotStored);
    reg.Object("lbPath1", &F::lbPath1, &F::lbPath1).Stored(&NotStored);
    reg.Object("lbPath2", &F::lbPath2, &F::lbPath2).Stored(&NotStored);
    reg.Object("edtPath1", &F::edtPath1, &F::edtPath1).Stored(&NotStored);
    reg.Object("edtPath2", &F::edtPath2, &F::edtPath2).Stored(&NotStored);
    reg.Object("btnOpen1", &F::btnOpen1, &F::btnOpen1).Stored(&NotStored);
    reg.Object("btnOpen2", &F::btnOpen2, &F::btnOpen2).Stored(&NotStored);
    reg.Object("OpenDia1", &F::OpenDia1, &F::OpenDia1).Stored(&NotStored);
    reg.Object("OpenDia2", &F::OpenDia2, &F::OpenDia2).Stored(&NotStored);
    reg.Object("btnEnter", &F::btnEnter, &F::btnEnter).Stored(&NotStored);
    reg.Method("FormShow", &F::FormShow);
    reg.Method("btnOpen1Click", &F::btnOpen1Click);
    reg.Method("btnOpen2Click", &F::btnOpen2Click);
    reg.Method("btnEnterClick", &F::btnEnterClick);
    reg.Method("sBtnCloseClick", &F::sBtnCloseClick);
}

TFrmSLBSelIncome::TFrmSLBSelIncome(vcl::TComponent* owner) : Tfrm_CustomDlgEx(owner) {
    LinkResources_zov_income_import();
    vcl::ReadComponentResource(*this, "f_FrmSLBSelIncome");
}

void TFrmSLBSelIncome::FormCreate(vcl::TObject* sender) {
    Tfrm_CustomDlgEx::FormCreate(sender);
    lblSDYF->SetCaption(RequireBaseFuncs()->FormatPeriod(RequireSBInfo()->GetCurrentPeriod(), "yyyy年MM月"));
}

void TFrmSLBSelIncome::FormShow(vcl::TObject*) {
    const bool two = FileCount(*Manager) > 1;
    lbPath1->SetCaption(two ? "文件一路径：" : "文件路径：");
    lbPath1->SetLeft(two ? 20 : 32);
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{lbPath2, edtPath2, btnOpen2})
        c->SetVisible(two);
    const char* filter = RequireExcelService()->SupportsET() ? "导入文件（*.xls;*.xlsx;*.et）|*.xls;*.xlsx;*.et"
                                                             : "导入文件（*.xls;*.xlsx）|*.xls;*.xlsx";
    // The dialogs start in the installation folder, where the host keeps the month's files it was given.
    const std::string base = RequireSysInfo()->GetBaseFolder();
    for (vcl::TOpenDialog* dialog : {OpenDia1, OpenDia2}) {
        dialog->SetFilter(filter);
        if (dialog->InitialDir().empty())
            dialog->SetInitialDir(base);
    }
}

void TFrmSLBSelIncome::btnOpen1Click(vcl::TObject*) {
    if (OpenDia1->Execute())
        edtPath1->SetText(OpenDia1->FileName());
}

void TFrmSLBSelIncome::btnOpen2Click(vcl::TObject*) {
    if (OpenDia2->Execute())
        edtPath2->SetText(OpenDia2->FileName());
}

void TFrmSLBSelIncome::btnEnterClick(vcl::TObject*) {
    SetModalResult(vcl::mrNone);
    IPtr<host::IUIService> ui = RequireUIService();
    for (tavrix::TTavrixEdit* edit : {edtPath1, edtPath2}) {
        if (!edit->Visible())
            continue;
        if (!rtl::FileExists(rtl::Trim(edit->Text()))) {
            ui->ShowInfo("请选择有效的文件路径。");
            if (edit->CanFocus())
                edit->SetFocus();
            return;
        }
    }
    IPtr<host::IStringList> files;
    Manager->GetExcelFiles(files);
    files->Clear();
    for (tavrix::TTavrixEdit* edit : {edtPath1, edtPath2}) {
        const std::string path = edit->Visible() ? rtl::Trim(edit->Text()) : std::string();
        if (!path.empty())
            files->Add(path);
    }
    if (Manager->VerifyFileMatchRues() != 0) {
        ui->ShowInfo("选择的文件与规则设置中文件格式不一致，请重新选择。");
        if (edtPath1->CanFocus())
            edtPath1->SetFocus();
        return;
    }
    SetModalResult(vcl::mrOk);
}

void TFrmSLBSelIncome::sBtnCloseClick(vcl::TObject*) {
    SetModalResult(vcl::mrCancel);
}

bool ShowSelIncome(const IPtr<ISLBImportManager>& manager) {
    std::unique_ptr<TFrmSLBSelIncome> dialog(CreateDialog<TFrmSLBSelIncome>(nullptr));
    dialog->Manager = manager;
    return dialog->ShowModal() == vcl::mrOk;
}

} // namespace zov
