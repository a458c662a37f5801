/*
 * Keeps a working list of taxpayer copies, each with an old 15-digit and a new 18-digit number,
 * and carries it from search or import through checking to conversion and export. The copies come
 * from NewCopy, so typing in the list does not go through the registered items. A row's tag serves
 * as its remark: ApplyPairRule writes it, the grid colours by it, and Convert asks about it before
 * going on. Convert removes the rows that succeed, so what remains afterwards is what failed. Row
 * and column numbers count from 0 throughout.
 */
#include "taxpayer_tools/f_SFZChangeManager.h"

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "taxpayer_tools/f_SFZConvert.h"
#include "ui/f_HandOver.h"

namespace zov {

namespace {

struct TChangeColumn {
    const char* Caption;
    const char* FieldCode;
    int32_t Width;
    int32_t MaxLength;
    bool Editable;
};

// The position in this table is the column number used by CellText, the grid and the export, so a
// row inserted or moved here also shifts the col constants and the cells of the export template.
constexpr TChangeColumn ChangeColumns[] = {
    {"工号", "GH", 100, 20, false},
    {"姓名", "XM", 150, 40, false},
    {"15位身份证号码", "SFZ15", 150, 32, false},
    {"18位身份证号码", "SFZ18", 150, 32, true},
    {"备注", "TAG", 200, 40, false},
};

constexpr const char* ExportTemplateName = "身份证号码转换_导出模板.xls";

// The progress view of the host, finished however the work ends; nothing when the host gives none.
class TProgress {
public:
    // Callers open a block around this object so that the progress view is finished before they
    // show their report or result message.
    TProgress(const std::string& text, int32_t count, const std::string& caption)
        : FView(RequireUIService()->GetProgressView()) {
        if (FView)
            FView->Start(text, count, caption);
    }
    ~TProgress() {
        if (FView)
            FView->Finish();
    }
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;
    // Pumps the host's messages after each step, which lets the view repaint during a long loop.
    void Step(int32_t step) {
        if (FView) {
            FView->SetStep(step);
            FView->ProcessMessages();
        }
    }

private:
    rtl::IPtr<host::IProgressView> FView;
};

} // namespace

// Either leaves a manager, a list and a column list that are all present or raises, so the other
// methods use them without testing for null.
TSFZChangeManager::TSFZChangeManager() {
    GetTaxNsrManager(FManager);
    Required(FManager, "纳税人管理");
    FManager->NewNsrList(FList);
    if (!FList)
        throw rtl::Exception("创建纳税人列表失败！");
    NewColumnInfos(FColumns);
    if (!FColumns)
        throw rtl::Exception("创建列信息列表失败。");
    for (const TChangeColumn& c : ChangeColumns) {
        host::TColumnSettings settings;
        settings.Caption = c.Caption;
        settings.FieldCode = c.FieldCode;
        settings.StorageFieldCode = c.FieldCode;
        settings.Width = c.Width;
        settings.MaxLength = c.MaxLength;
        settings.Attributes = c.Editable ? "1" : "-1";
        AddColumnInfo(*FColumns, settings);
    }
}

// An unknown row or column gives an empty text. The column number is first turned into a field
// code, and the host's manager then supplies the text for that code.
std::string TSFZChangeManager::CellText(int32_t row, int32_t column) {
    rtl::IPtr<host::INsrItem> nsr = FList->GetNsr(row);
    rtl::IPtr<host::IColumnInfo> info = FColumns->GetItem(column);
    return nsr && info ? FManager->GetFieldText(nsr.get(), info->GetFieldCode()) : std::string();
}

bool TSFZChangeManager::HasRemark(int32_t row) {
    rtl::IPtr<host::INsrItem> nsr = FList->GetNsr(row);
    return nsr && !nsr->GetTag().empty();
}

std::string TSFZChangeManager::SFZ18Of(host::INsrItem& nsr) {
    return FManager->GetFieldText(&nsr, "SFZ18");
}

// Sets the remark from two tests, the second overriding the first. CheckIDCard gives -1 with a
// reason, or 1 for a number that breaks the checksum rule; other answers clear the remark. Then
// the 18-digit form derived from the old number is compared over 17 characters, so a number
// differing only in its last character keeps the remark of the first test, while a difference in
// the birth date is marked as a mismatch.
void TSFZChangeManager::ApplyPairRule(host::INsrItem& nsr) {
    rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
    const std::string number18 = SFZ18Of(nsr);
    std::string reason;
    const int32_t answer = funcs->CheckIDCard(number18, reason);
    nsr.SetTag(answer == -1 ? reason : answer == 1 ? "不符合公安机关身份证校验规则" : "");
    std::string derived;
    funcs->IDCard15To18(FManager->GetFieldText(&nsr, "SFZ15"), derived);
    // The check character, the eighteenth, is not compared.
    if (rtl::Copy(derived, 1, 17) != rtl::Copy(number18, 1, 17))
        nsr.SetTag(MismatchRemark);
}

void TSFZChangeManager::SetSFZ18(int32_t row, const std::string& text) {
    rtl::IPtr<host::INsrItem> nsr = FList->GetNsr(row);
    if (!nsr)
        return;
    FManager->SetFieldText(nsr.get(), "SFZ18", text);
    // The remark is worked out again after each change, so correcting a number also clears the
    // remark it had before.
    ApplyPairRule(*nsr);
}

rtl::IPtr<host::INsrItem> TSFZChangeManager::NewCopy(host::INsrItem& registered) {
    rtl::IPtr<host::INsrItem> copy;
    FManager->NewNsr(copy);
    if (!copy)
        throw rtl::Exception("创建纳税人失败！");
    copy->Assign(&registered);
    // Assign brings over the registered taxpayer's tag too; here a tag means a remark, so the copy
    // must start without one.
    copy->SetTag("");
    return copy;
}

void TSFZChangeManager::SmartRecognize() {
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    rtl::IPtr<host::INsrItems> found;
    // A result of -1 ends the work before the list is touched, so a failed search keeps the rows
    // already shown.
    if (FManager->FindZZHM15(found, true, ui->GetProgressView().get()) == -1) {
        rtl::IPtr<host::IErrorInfo> errors;
        FManager->GetErrorInfo(errors);
        ui->ShowInfo(errors ? errors->GetAllText() : std::string());
        return;
    }
    FList->Clear();
    for (int32_t i = 0; found && i < found->GetCount(); ++i)
        FList->AddNsr(NewCopy(*found->GetNsr(i)).get());
}

void TSFZChangeManager::Import() {
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    // Answer 1 empties the list, 2 keeps it and adds to it, and anything else cancels the import.
    // An empty list raises no question.
    if (FList->GetCount() > 0) {
        switch (ui->AskYesNoCancel("纳税人信息列表中已存在纳税人信息，是否清空？")) {
        case 1:
            FList->Clear();
            break;
        case 2:
            break;
        default:
            return;
        }
    }
    std::string fileName;
    if (!ui->SelectOpenFile("15位身份证号码转换", "导入文件（*.xls;*.xlsx;*.et）|*.xls;*.xlsx;*.et", "", fileName))
        return;
    rtl::IPtr<host::IExcelService> excel = RequireExcelService();
    // Resets the shared Excel service on every way out, including an exception. It is declared
    // after excel and so runs while that reference is still valid.
    TScopeExit reset([&excel] { excel->Reset(); });
    excel->Reset();
    if (!excel->OpenFile(fileName)) {
        ui->ShowError("读取文件出错。");
        return;
    }
    rtl::IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
    rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
    rtl::IPtr<host::INsrItems> registered;
    FManager->GetNsrList(registered);
    const std::string resident = ResidentIDCode();
    std::string report = ReportHeading("纳税人身份证信息转换导入结果：");
    auto line = [&report](const std::string& text) { report += text + "\r\n"; };
    int32_t imported = 0;
    {
        const int32_t rows = cells->RowCount();
        TProgress progress("解析Excel文件...", rows, "进度");
        // Row 0 holds the captions.
        for (int32_t r = 1; r < rows; ++r) {
            progress.Step(r);
            // Cells are addressed as column, then row: column 0 holds the old number and column 1
            // the new one.
            const std::string number15 = rtl::Trim(cells->GetCellText(0, r));
            if (number15.empty())
                continue;
            if (rtl::Length(number15) != 15) {
                line(rtl::Format("身份证号码为[%s]长度不是15位", {number15}));
                continue;
            }
            rtl::IPtr<host::INsrItem> nsr =
                registered ? registered->GetNsr(registered->IndexOfZZ(resident, number15)) : nullptr;
            // The found taxpayer's own number is compared once more, so only an exact match is
            // taken as registered.
            if (!nsr || nsr->GetZZHM() != number15) {
                line(rtl::Format("系统中不存在身份证号码为[%s]的纳税人。", {number15}));
                continue;
            }
            // A list kept by the user's answer, or a file naming a taxpayer twice, holds each taxpayer once.
            if (FList->IndexOfZZ(resident, number15) >= 0) {
                line(rtl::Format("身份证号码为[%s]的纳税人已在列表中。", {number15}));
                continue;
            }
            rtl::IPtr<host::INsrItem> copy = NewCopy(*nsr);
            FManager->SetFieldText(copy.get(), "SFZ15", number15);
            FManager->SetFieldText(copy.get(), "SFZ18", cells->GetCellText(1, r));
            // Read back from the copy rather than from the cell, so the checks see the value as
            // the manager holds it.
            const std::string number18 = SFZ18Of(*copy);
            std::string reason;
            if (rtl::Length(number18) != 18) {
                line(rtl::Format("18位身份证号码[%s]校验失败，原因：长度不为18位", {number18}));
                continue;
            }
            // Only -1 rejects the row. A number answered with 1, or one that does not match the
            // old number, is still imported, and ApplyPairRule gives it a remark the user can act
            // on.
            if (funcs->CheckIDCard(number18, reason) == -1) {
                line(rtl::Format("18位身份证号码[%s]校验失败，原因：%s", {number18, reason}));
                continue;
            }
            ApplyPairRule(*copy);
            FList->AddNsr(copy.get());
            ++imported;
        }
    }
    report += "\r\n" + rtl::Format("成功导入[%d]个纳税人。", {imported});
    ui->AskText(report, "关闭", "结果");
}

void TSFZChangeManager::Convert() {
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    const int32_t count = FList->GetCount();
    if (count == 0) {
        ui->ShowInfo("没有可以进行转换的身份证号信息。");
        return;
    }
    // Asked once, at the first row with a remark, and the answer holds for all such rows. Answer 1
    // converts them too, 2 leaves them in the list as failures, and any other answer stops before
    // anything is changed.
    bool convertRemarked = true;
    for (int32_t i = 0; i < count; ++i)
        if (HasRemark(i)) {
            const int32_t answer =
                ui->AskYesNoCancel("列表中存在15身份证号与18位身份证号转换规则不符的信息。\r\n是否转换这部分纳税人？");
            if (answer != 1 && answer != 2)
                return;
            convertRemarked = answer == 1;
            break;
        }
    std::string report = ReportHeading("纳税人身份证信息转换结果：");
    int32_t converted = 0;
    {
        TProgress progress("转换纳税人身份证信息", count, "进度");
        // Runs backwards because Delete(i) moves the later rows down. With rows 0, 1, 2, deleting
        // row 2 leaves 0 and 1 in place for the next turns, while step still counts 1, 2, 3 for
        // the progress view.
        for (int32_t i = count - 1, step = 1; i >= 0; --i, ++step) {
            progress.Step(step);
            rtl::IPtr<host::INsrItem> nsr = FList->GetNsr(i);
            const std::string remark = nsr->GetTag();
            const std::string number18 = SFZ18Of(*nsr);
            // The line names the number the taxpayer had before.
            const std::string name = nsr->GetXM();
            const std::string number = nsr->GetZZHM();
            std::string failure;
            if (!remark.empty() && !convertRemarked)
                failure = remark;
            else if (rtl::Length(number18) != 18)
                failure = "18位身份证长度错误。";
            else
                failure = SFZConvert(*FManager, *nsr, number18);
            // An empty text from SFZConvert means success. A failed row stays in the list with its
            // numbers, ready to be corrected and converted again.
            if (!failure.empty()) {
                report += SFZReportLine(name, number, "转换失败。原因：" + failure);
            } else {
                FList->Delete(i);
                ++converted;
                report += SFZReportLine(name, number, "转换成功。");
            }
        }
    }
    // The count was taken before the loop and the list now holds only failures: of 5 taxpayers
    // with 2 converted, the line reports 5, 2 and 3.
    report += "\r\n" +
              rtl::Format("总共[%d]个纳税人，其中转换成功[%d]人，失败[%d]人。", {count, converted, FList->GetCount()});
    ui->AskText(report, "关闭", "纳税人身份证信息转换结果");
}

std::string TSFZChangeManager::TemplateFile() {
    return RequireSysInfo()->GetTemplateFolder() + "身份证号码转换_模板.xls";
}

void TSFZChangeManager::Export(const std::string& fileName) {
    const std::string place = "TfrmSFZChange.DoExport";
    LogEnter(place);
    TScopeExit leave([&place] { LogLeave(place); });
    rtl::IPtr<host::IUIService> ui = RequireUIService();
    try {
        const std::string templateFile = RequireSysInfo()->GetTemplateFolder() + ExportTemplateName;
        // Without its template the host would save an empty workbook: the user is told instead.
        if (!rtl::FileExists(templateFile)) {
            ui->ShowInfo(rtl::Format("出错：在[%s]路径下未找到导出模板。", {templateFile}));
            return;
        }
        rtl::IPtr<host::IExcelService> excel = RequireExcelService();
        // The service is reset both before the template is opened and on leaving, so no workbook
        // from earlier work is filled by mistake and none stays open afterwards.
        TScopeExit reset([&excel] { excel->Reset(); });
        excel->Reset();
        if (!excel->OpenFile(templateFile)) {
            ui->ShowError("导出失败：" + excel->GetLastError());
            return;
        }
        rtl::IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
        const int32_t count = FList->GetCount();
        {
            TProgress progress("正在导出", count, "导出进度");
            for (int32_t i = 0; i < count; ++i) {
                progress.Step(i + 1);
                // List row i goes to sheet row i + 1, below the template's first row, and each
                // column keeps its grid number. The texts come from CellText, so the file shows
                // what the grid shows.
                for (int32_t column = colGH; column <= colTAG; ++column)
                    cells->SetCellText(column, i + 1, CellText(i, column));
            }
        }
        if (excel->SaveToFile(fileName)) {
            ui->ShowInfo(rtl::Format("成功导出%d条15位身份证信息。", {count}));
            return;
        }
        // Read before anything else is asked of the service, as the reset on leaving comes after
        // it.
        const std::string error = excel->GetLastError();
        LogMessage("[" + place + "]" + error);
        ui->ShowError("导出失败：" + error);
    } catch (const rtl::Exception& e) {
        LogMessage("[" + place + "]" + e.Message());
        ui->ShowError("导出失败，系统异常。");
    }
}

} // namespace zov
