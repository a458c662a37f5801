
#include "tax_tools/f_BhsfsqManagerInternal.h"

#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace zov {

namespace {

// The four columns every kind begins with, and the hidden starting figure of the import.
const TBhsfsqColumn HeadColumns[] = {
    {"", "", 25, "-1"},          {"ZZLX", "证照类型", 80, "-1"},       {"ZZHM", "证照号码", 130, "1"},
    {"XM", "员工姓名", 70, "1"}, {"SRE_CJ", "收入额-采集项", 80, "2"},
};

// Every figure a calculation gives, whatever the kind.
const char* const ResultFields[] = {"SRE",   "SRE_BHS", "SRE_SF", "YNSSDE",        "SL",
                                    "SSKCS", "YNSE",    "FYKCBZ", "GZXJDYFYKCBZCE"};

bool IsTextColumn(const std::string& code) {
    return code.empty() || code == "ZZLX" || code == "ZZHM" || code == "XM" || code == "BZ" || code == "SL";
}

host::TColumnSettings ColumnSettings(const TBhsfsqColumn& c, int32_t position) {
    const std::string code = c.FieldCode;
    const bool checkBox = position == 0;
    const bool money = !IsTextColumn(code);
    host::TColumnSettings s;
    s.Caption = c.Caption;
    s.Visible = code == "SRE_CJ" ? 0 : 1;
    s.Fixed = checkBox ? 1 : 0;
    s.ValueKind = money ? 3 : 0;
    s.FieldCode = code;
    s.StorageFieldCode = (checkBox || code == "SRE_CJ" || code == "SRE_BHS") ? "" : code;
    s.DataKind = money ? 3 : (code == "ZZLX" ? 1 : 0);
    s.Default = checkBox ? "-1" : "10";
    s.MaxLength = position == 0 || code == "ZZLX" ? 4 : (code == "ZZHM" ? 32 : 40);
    s.FlagAfterMaxLength = 0;
    s.Width = c.Width;
    s.FlagAfterWidth = 1;
    s.Attributes = c.EditKind;
    return s;
}

} // namespace

TBhsfsqMgr::TBhsfsqMgr() {
    try {
        NewColumnInfos(FColumns);
        rtl::IPtr<host::IFDFSCodeDict> modes;
        GetFSXMDict(modes);
        if (!modes)
            throw rtl::Exception("没有反算方式字典。");
        FDefaultCode = modes->DefaultCode();
        FNetPayCode = modes->NetPayCode();
        FTaxDueCode = modes->TaxDueCode();
        FModeCode = modes->ModeCode();
        FCalcMode = FDefaultCode;
        NewErrorInfo(FErrorInfo);
        if (!FColumns || !FErrorInfo)
            throw rtl::Exception("创建列信息或错误信息对象失败。");
    } catch (const rtl::Exception& e) {
        // A half-built manager would fail later in ways the screen cannot explain.
        LogMessage("[TBhsfsqMgr.Create]" + e.Message());
        throw;
    }
}

void TBhsfsqMgr::CreateKind() {
    try {
        GetKindManager(FItemManager);
        if (!FItemManager)
            throw rtl::Exception("没有收入项目管理器。");
        FItemManager->NewItems(FItems);
        if (!FItems)
            throw rtl::Exception("没有收入项目列表。");
    } catch (const rtl::Exception& e) {
        LogMessage(rtl::Format("[%s.Create]", {ClassName()}) + e.Message());
        throw;
    }
    InitColunms();
    // A grid without its columns is no manager the screen can use.
    if (FErrorInfo->GetLevel() == host::ERROR_LEVEL_EXCEPTION)
        throw rtl::Exception(FErrorInfo->GetText());
    InitExportFields();
    InitImportFields();
}

void TBhsfsqMgr::BuildColumns(const std::vector<TBhsfsqColumn>& own) {
    Guarded(std::string(ClassName()) + ".InitColunms", FErrorInfo.get(), [&] {
        FColumns->Clear();
        int32_t position = 0;
        auto append = [&](const TBhsfsqColumn& c) { AddColumnInfo(*FColumns, ColumnSettings(c, position++)); };
        for (const TBhsfsqColumn& c : HeadColumns)
            append(c);
        for (const TBhsfsqColumn& c : own)
            append(c);
    });
}

void TBhsfsqMgr::SetExportLayout(const std::string& templateName, std::vector<std::string> fields) {
    rtl::IPtr<host::ISysInfo> sys;
    GetSysInfo(sys);
    FExportTemplate = (sys ? sys->GetTemplateFolder() : std::string()) + templateName;
    FExportFields = std::move(fields);
}

void TBhsfsqMgr::SetImportLayout(std::string header, std::vector<std::string> fields) {
    FImportHeader = std::move(header);
    FImportFields = std::move(fields);
}

void TBhsfsqMgr::NewItem(rtl::IPtr<host::ITaxItem>& item) {
    FItemManager->NewItem(item, ItemCode());
    rtl::IPtr<host::IZZLXCodeDict> types;
    GetZZLXDict(types);
    item->SetZZLX(types->ResidentIDCode());
}

void TBhsfsqMgr::AddTreeColumn(vt::TBaseVirtualTree& tree, host::IColumnInfo& column) {
    vt::TVirtualTreeColumn* added = tree.Header()->Columns()->Add();
    added->SetText(column.GetCaption());
    added->SetWidth(column.GetWidth());
    vt::TVTColumnOptions options = added->Options();
    if (column.IsFixed())
        options.Include(vt::coFixed);
    else
        options.Exclude(vt::coFixed);
    if (column.IsVisible())
        options.Include(vt::coVisible);
    else
        options.Exclude(vt::coVisible);
    added->SetOptions(options);
}

void TBhsfsqMgr::InitTreeColumns(vt::TBaseVirtualTree& tree) {
    tree.EndEditNode();
    tree.Header()->Columns()->Clear();
    // Each added column would otherwise have the tree measure all its rows again. The offsets were clamped to
    // the narrowest header by the clearing: a wider one clamps nothing more, so one check at the end is the same.
    struct TUpdate {
        vt::TBaseVirtualTree& Tree;
        explicit TUpdate(vt::TBaseVirtualTree& tree) : Tree(tree) { Tree.BeginUpdate(); }
        ~TUpdate() { Tree.EndUpdate(); }
    } update(tree);
    for (int32_t i = 0; i < FColumns->GetCount(); ++i)
        AddTreeColumn(tree, *FColumns->GetItem(i));
}

bool TBhsfsqMgr::CheckImportToDKDJ(host::ITaxItem* item, std::string& text) {
    text.clear();
    try {
        if (rtl::Trim(item->GetXM()).empty()) {
            text = "姓名不能为空！";
            return false;
        }
        const std::string number = item->GetZZHM();
        if (rtl::Trim(number).empty()) {
            text = "证照号码不能为空！";
            return false;
        }
        rtl::IPtr<host::IBaseFuncs> funcs;
        GetBaseFuncs(funcs);
        std::string reason;
        if (funcs->CheckIDCard(number, reason) == -1) {
            text = "身份证号码不正确，请检查！";
            return false;
        }
        rtl::IPtr<host::IZZLXCodeDict> types;
        GetZZLXDict(types);
        if (types->IndexOfCode(item->GetZZLX()) == -1) {
            text = "证照类型不正确！";
            return false;
        }
        return true;
    } catch (const rtl::Exception& e) {
        text = "[TBhsfsqMgr.CheckImportToDKDJ]" + e.Message();
        return false;
    }
}

bool TBhsfsqMgr::CheckItemForImport(host::ITaxItem* item, std::string& text) {
    return CheckImportToDKDJ(item, text);
}

bool TBhsfsqMgr::CheckItemForVerify(host::ITaxItem* item, std::string& text) {
    return CheckImportToDKDJ(item, text);
}

bool TBhsfsqMgr::CalcItem(host::ITaxItem* item) {
    const rtl::Currency afterTax = item->GetAfterTaxIncome();
    item->SetCalcMode(FCalcMode);
    const int32_t mode = item->GetCalcMode();
    if (mode == FDefaultCode)
        item->SetSRE(item->GetAfterTaxIncome());
    else if (mode == FNetPayCode)
        item->SetSRE(item->GetNetPay());
    const bool ok = item->Calculate(0) != -1;
    // Only in the default mode is the income after tax the user's own figure; in the other modes it is a result
    // of this very calculation and must not be overwritten by the figure of the last one.
    if (mode == FDefaultCode)
        item->SetAfterTaxIncome(afterTax);
    item->SetCalcMode(FModeCode);
    item->SetSRE(item->GetSRE());
    return ok;
}

void TBhsfsqMgr::ReportCalcFailure(int32_t index, host::ITaxItem* item) {
    rtl::IPtr<host::IErrorInfo> itemErrors;
    item->GetErrorInfo(itemErrors);
    const std::string reason = itemErrors ? itemErrors->GetText() : std::string();
    FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, rtl::Format("第%d行反算失败：%s", {index + 1, reason}));
    // The host keeps the figures of an earlier calculation, which would pass for the result of this one; only
    // the figure the user starts from stays.
    const std::string starting = FCalcMode == FNetPayCode ? "SRE_SF" : FCalcMode == FTaxDueCode ? "YNSE" : "SRE_BHS";
    for (const char* code : ResultFields)
        if (code != starting && item->HasField(code))
            FItemManager->SetFieldText(item, code, std::string(code) == "SL" ? "" : "0");
}

bool TBhsfsqMgr::CalcRow(int32_t index) {
    rtl::IPtr<host::ITaxItem> item;
    FItems->GetTaxItem(index, item);
    if (!item)
        return false;
    if (CalcItem(item.get()))
        return true;
    ReportCalcFailure(index, item.get());
    return false;
}

void TBhsfsqMgr::ExecuteClacAll() {
    Guarded("TBhsfsqMgr.ExecuteClacAll", FErrorInfo.get(), [this] {
        rtl::IPtr<host::IUIService> ui;
        GetUIService(ui);
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(ui ? ui->GetProgressView() : nullptr);
        const int32_t count = FItems->GetCount();
        progress->Start("正在计算...", count, "进度");
        TScopeExit finish([&progress] { progress->Finish(); });
        for (int32_t i = 0; i < count; ++i) {
            progress->SetStep(i);
            progress->ProcessMessages();
            CalcRow(i);
        }
    });
}

} // namespace zov
