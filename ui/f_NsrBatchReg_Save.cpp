// The registration dialog's register button: every offered taxpayer is checked, the ticked ones are saved in two
// batches (updates of registered taxpayers, inserts of new ones) and the user reads one report.

#include "frame/f_BusinessObject.h"
#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "ui/f_HandOver.h"
#include "ui/f_NsrBatchReg.h"

#include <map>
#include <vector>

namespace zov {

namespace {

const char* const INSERT_OPTIONS = "SAVETYPE=INSERT;";
const char* const UPDATE_OPTIONS = "SAVETYPE=UPDATE;";

// The fields a user can change in the dialog; an update of a registered taxpayer takes only these from the row.
const char* const EditedFields[] = {"GH", "CSNY", "SFCJLSGL", "SFGY", "LXDH", "DZYX", "LXDZ", "GZDW"};

rtl::IPtr<host::ITaxNsrManager> Manager() {
    rtl::IPtr<host::ITaxNsrManager> manager;
    GetTaxNsrManager(manager);
    return Required(manager, "纳税人管理");
}

rtl::IPtr<host::INsrItems> NewList(host::ITaxNsrManager& manager) {
    rtl::IPtr<host::INsrItems> list;
    manager.NewNsrList(list);
    return Required(list, "纳税人列表");
}

// The registered taxpayer as stored, with the row's values of the fields the dialog edits; an empty cell (the
// income record gave nothing) never wipes a stored value.
rtl::IPtr<host::INsrItem> UpdatedCopy(host::ITaxNsrManager& manager, host::INsrItem& registered, host::INsrItem& row) {
    rtl::IPtr<host::INsrItem> copy;
    manager.NewNsr(copy);
    Required(copy, "纳税人");
    copy->Assign(&registered);
    copy->SetTag(row.GetTag());
    for (const char* code : EditedFields) {
        const std::string text = manager.GetFieldText(&row, code);
        if (!text.empty())
            manager.SetFieldText(copy.get(), code, text);
    }
    return copy;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// Which offered taxpayer a saved object stands for, while one register click runs.
std::map<host::INsrItem*, rtl::IPtr<host::INsrItem>>& Originals() {
    static std::map<host::INsrItem*, rtl::IPtr<host::INsrItem>> originals;
    return originals;
}

} // namespace

void Tfrm_NsrBatchReg::btnSaveClick(vcl::TObject*) {
    vst->EndEditNode();
    LogEnter("Tfrm_NsrBatchReg.btnSaveClick");
    try {
        std::vector<std::string> lines;
        {
            rtl::IPtr<host::IProgressView> progress = RequireUIService()->GetProgressView();
            progress = ProgressViewOrDefault(progress);
            progress->Start("正在批量保存纳税人信息...", 100, "进度");
            bool subRange = false;
            TScopeExit finish([&] {
                if (subRange)
                    progress->EndSubRange();
                progress->Finish();
                Originals().clear();
            });
            rtl::IPtr<host::ITaxNsrManager> manager = Manager();
            rtl::IPtr<host::INsrItems> inserts = NewList(*manager);
            rtl::IPtr<host::INsrItems> updates = NewList(*manager);

            const int32_t count = NewNsrs ? NewNsrs->GetCount() : 0;
            progress->SetSubRange(0, 40);
            subRange = true;
            progress->SetStepCount(count);
            for (int32_t i = 0; i < count; ++i) {
                progress->SetStep(i);
                vcl::Application().ProcessMessages();
                rtl::IPtr<host::INsrItem> nsr = NewNsrs->GetNsr(i);
                if (!nsr)
                    continue;
                rtl::IPtr<host::INsrItem> registered;
                manager->FindNsr(nsr->GetZZLX(), nsr->GetZZHM(), registered);
                rtl::IPtr<host::INsrItem> toSave = nsr;
                std::string options;
                if (registered) {
                    nsr->SetNsrID(registered->GetNsrID());
                    options = UPDATE_OPTIONS;
                    toSave = UpdatedCopy(*manager, *registered, *nsr);
                } else {
                    if (!nsr->GetGH().empty() && inserts->FindByGH(nsr->GetGH())) {
                        lines.push_back(rtl::Format("纳税人[%s]校验未通过，原因：工号重复。", {nsr->GetXM()}));
                        continue;
                    }
                    options = INSERT_OPTIONS;
                }
                std::string errorText;
                if (manager->CheckNsr(toSave.get(), errorText, options) == -1) {
                    rtl::IPtr<host::IErrorInfo> errors;
                    manager->GetErrorInfo(errors);
                    lines.push_back(rtl::Format("纳税人[%s]校验未通过，原因：%s",
                                                {nsr->GetXM(), errors ? errors->GetText() : errorText}));
                    continue;
                }
                if (!IsBatchRegTicked(nsr.get()))
                    continue;
                Originals()[toSave.get()] = nsr;
                (registered ? updates : inserts)->AddNsr(toSave.get());
            }
            progress->EndSubRange();
            subRange = false;

            const int32_t u = updates->GetCount();
            const int32_t total = u + inserts->GetCount();
            if (total > 0) {
                lines.push_back("保存纳税人信息结果如下：");
                const int32_t split = 40 + static_cast<int32_t>(60LL * u / total);
                for (const auto& [from, to, options, list] : {std::tuple{41, split, UPDATE_OPTIONS, updates.get()},
                                                              std::tuple{split, 100, INSERT_OPTIONS, inserts.get()}}) {
                    progress->SetSubRange(from, to);
                    subRange = true;
                    std::string line;
                    SaveNSR(options, list, progress.get(), line);
                    if (!line.empty())
                        lines.push_back(line);
                    progress->EndSubRange();
                    subRange = false;
                }
            }
        }
        const std::string report = lines.empty() ? "没有人员导入！" : Joined(lines);
        RequireUIService()->AskText(ReportHeading("批量登记信息") + report, "关闭", "结果");
        if (NewNsrs && NewNsrs->GetCount() == 0) {
            CloseState = 1;
            SetModalResult(vcl::mrYes);
        }
    } catch (const rtl::Exception& e) {
        LogMessage("[Tfrm_NsrBatchReg.btnSaveClick]" + e.Message());
    }
    LogLeave("Tfrm_NsrBatchReg.btnSaveClick");
}

void Tfrm_NsrBatchReg::SaveNSR(const std::string& options, host::INsrItems* list, host::IProgressView* progress,
                               std::string& line) {
    LogEnter("Tfrm_NsrBatchReg.SaveNSR");
    try {
        const std::string kind = rtl::Pos(INSERT_OPTIONS, options) > 0   ? "新增"
                                 : rtl::Pos(UPDATE_OPTIONS, options) > 0 ? "更新"
                                                                         : "";
        rtl::IPtr<host::ITaxNsrManager> manager = Manager();
        if (manager->SaveNsrs(list, options, progress, 0) == -1) {
            rtl::IPtr<host::IErrorInfo> errors;
            manager->GetErrorInfo(errors);
            const std::string text = errors ? errors->GetText() : std::string();
            const bool reportFile = errors && errors->GetLevel() == host::ERROR_LEVEL_REPORT_FILE && !text.empty();
            line = kind + "纳税人信息失败，详细结果如下：\r\n" + (reportFile ? LoadStringFromFile(text) : text);
        } else {
            const int32_t count = list ? list->GetCount() : 0;
            line = rtl::Format("保存纳税人信息成功，%s[%d]人。", {kind, count});
            vst->BeginUpdate();
            TScopeExit end([this] { vst->EndUpdate(); });
            for (int32_t i = 0; i < count; ++i) {
                rtl::IPtr<host::INsrItem> saved = list->GetNsr(i);
                auto original = Originals().find(saved.get());
                host::INsrItem* offered = original != Originals().end() ? original->second.get() : saved.get();
                if (SavedNsrs)
                    SavedNsrs->AddNsr(saved.get());
                if (NewNsrs) {
                    const int32_t at = NewNsrs->IndexOf(offered);
                    if (at >= 0)
                        NewNsrs->Delete(at);
                }
            }
            RefreshGrid();
        }
    } catch (const rtl::Exception& e) {
        LogMessage("[Tfrm_NsrBatchReg.SaveNSR]" + e.Message());
    }
    LogLeave("Tfrm_NsrBatchReg.SaveNSR");
}

} // namespace zov
