#include "income_import/f_SLBSetManagerImpl.h"

#include "frame/f_Guard.h"
#include "frame/f_Items.h"
#include "frame/f_ServiceAccess.h"
#include "income_import/f_SLBFileTitles.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/CompanyInfo.h"
#include "platform/hostapi/ExcelService.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace zov {

using rtl::IPtr;

namespace {

constexpr const char* BaseClass = "TSLBSetManager";
constexpr const char* WageClass = "TZCGZXJSLBSetManager";

// The host's spreadsheet service with the file open; nothing, with the service's reason collected, when it does
// not open.
IPtr<host::IExcelService> OpenTemplate(const std::string& path, host::IErrorInfo* errors) {
    IPtr<host::IExcelService> excel = RequireExcelService();
    excel->Reset();
    if (excel->OpenFile(path))
        return excel;
    std::string error = excel->GetLastError();
    errors->Add(host::ERROR_LEVEL_MESSAGE, error.empty() ? "读取文件出错。" : error);
    return {};
}

std::string Barred(const std::string& text) {
    return "|" + text + "|";
}

std::string FileBm(int position) {
    return "f" + std::to_string(position);
}

struct TWageTarget {
    const char* PropName;
    const char* Caption;
    int32_t CanCalc, CanConst, MustSet;
};

constexpr TWageTarget WageTargets[] = {
    {"GH", "工号", 0, 0, 0},
    {"XM", "姓名", 0, 0, 1},
    {"ZZHM", "身份证号", 0, 0, 1},
    {"SRE_CJ", "应发工资", 1, 1, 1},
    {"QTNJ", "年金", 1, 1, 0},
    {"YLBX", "基本养老保险金", 1, 1, 0},
    {"YLOBX", "基本医疗保险金", 1, 1, 0},
    {"SYBX", "失业保险金", 1, 1, 0},
    {"ZFGJJ", "住房公积金", 1, 1, 0},
    {"QTQTFY", "其他扣除", 1, 1, 0},
    {"MSSD", "免税所得", 1, 1, 0},
    {"ZYKCJZE", "准予扣除的捐赠额", 1, 1, 0},
    {"JMSE", "减免税额", 1, 1, 0},
    {"BZ", "备注", 0, 1, 0},
};

} // namespace

TSLBSetManager::TSLBSetManager() {
    zov::Guarded(std::string(BaseClass) + ".Create", nullptr, [this] {
        NewErrorInfo(FErrorInfo);
        FRules = NewImportRules();
    });
}

TSLBSetManager::~TSLBSetManager() {
    LogEnter(std::string(BaseClass) + ".Destroy");
    Final();
    LogLeave(std::string(BaseClass) + ".Destroy");
}

int32_t TSLBSetManager::Guarded(const char* cls, const char* name, int32_t failure,
                                const std::function<int32_t()>& body) {
    return zov::Guarded(std::string(cls) + "." + name, FErrorInfo.get(), body, failure);
}

int32_t TSLBSetManager::Final() {
    return Guarded(BaseClass, "Final", 0, [] { return 0; });
}

int32_t TSLBSetManager::Init() {
    return Guarded(BaseClass, "Init", -1, [this] {
        IPtr<host::ICompanyInfo> company = RequireCompanyInfo();
        FRulePath = ForceRuleFolder(RequireSysInfo()->GetBaseFolder(), company->GetAgentFolder());
        FRules->SetImportMode(0);
        return InitPropList() == -1 ? -1 : 0;
    });
}

int32_t TSLBSetManager::SaveRules() {
    FErrorInfo->Clear();
    return Guarded(BaseClass, "SaveRules", -1, [this] {
        // The user's file is kept until he has agreed to put it aside: these rules did not come from it.
        if (RuleFileUnreadable()) {
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "导入规则文件无法读取，为保留原文件，新的导入规则未保存。");
            return -1;
        }
        SaveImportRules(FRulePath, FRules);
        return 0;
    });
}

std::string TSLBSetManager::SetAsideRuleFile() {
    FErrorInfo->Clear();
    std::string kept = FRulePath + ".bad";
    for (int n = 2; rtl::FileExists(kept); ++n)
        kept = FRulePath + ".bad" + std::to_string(n);
    if (!rtl::RenameFile(FRulePath, kept)) {
        FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, rtl::Format("无法将导入规则文件改名为%s。", {kept}));
        return {};
    }
    FUnreadableReason.clear();
    return kept;
}

int32_t TSLBSetManager::verifySet() {
    FErrorInfo->Clear();
    return Guarded(BaseClass, "verifySet", -1, [this] {
        IPtr<ISLBImportSettings> settings = FRules->GetImportSettings();
        for (int i = 0; i < settings->GetCount(); ++i) {
            IPtr<ISLBImportSetting> s = settings->GetImportSetting(i);
            if (s->GetMustSet() != 1)
                continue;
            if (s->GetSetting().empty()) {
                FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE,
                                rtl::Format("%s为必须设置项，请先设置。", {s->GetCaption()}));
                return -1;
            }
            if (s->GetSetting() == "固定值" && s->GetSampleData().empty()) {
                FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, rtl::Format("请为%s设置一个固定值。", {s->GetCaption()}));
                return -1;
            }
        }
        return 0;
    });
}

int32_t TSLBSetManager::ADDFile(const std::string& path) {
    FErrorInfo->Clear();
    return Guarded(BaseClass, "ADDFile", -1, [this, &path] {
        if (!rtl::FileExists(path)) {
            FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "增加文件失败。");
            LogMessage(std::string("[") + BaseClass + ".ADDFile]参数不正确，文件不存在。");
            return -1;
        }
        int32_t startRow = StartRowDefault(path);
        // A template that does not open has no titles to offer: it is not added, and the reason is collected.
        if (FErrorInfo->GetCount() > 0)
            return -1;
        IPtr<ISLBFile> file = FRules->GetFiles()->Add();
        file->SetStartRow(startRow);
        file->SetFilePath(path);
        return 0;
    });
}

int32_t TSLBSetManager::GetMaxDataRow() {
    return rtl::StrToIntDef(RequireSysInfo()->ReadSysConfig("SysConfig", "MaxDataRow", "9"), 9);
}

int32_t TSLBSetManager::GetStartRowDefault(const std::string& path) {
    FErrorInfo->Clear();
    return StartRowDefault(path);
}

int32_t TSLBSetManager::StartRowDefault(const std::string& path) {
    return Guarded(BaseClass, "GetStartRowDefault", 2, [this, &path] {
        IPtr<host::IExcelService> excel = OpenTemplate(path, FErrorInfo.get());
        if (!excel)
            return 2;
        IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
        IPtr<host::IFileCells> cells = excel->GetActiveSheet()->GetCells();
        int32_t rows = GetMaxDataRow();
        int32_t cols = cells->ColCount();
        int32_t lastFilled = -1;
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < cols; ++c) {
                std::string text = cells->GetCellText(c, r);
                if (funcs->IsNumber(text))
                    return std::max(r + 1, 2);
                if (!text.empty())
                    lastFilled = r;
            }
        return lastFilled < 0 ? 2 : lastFilled + 2;
    });
}

int32_t TSLBSetManager::InitTitles(ISLBFile* file, host::IProgressView* progress) {
    return Guarded(BaseClass, "InitTitles", -1, [this, file, progress] {
        IPtr<host::IProgressView> view = ProgressViewOrDefault(IPtr<host::IProgressView>(progress));
        view->ShowBusy({});
        TScopeExit finish([&view] { view->Finish(); });
        int32_t collected = FErrorInfo->GetCount();
        IPtr<ISLBTitles> read = GetExcelFileTitle(file->GetStartRow(), file->GetFilePath(), FErrorInfo.get());
        // The shared reader answers no titles and a message when the file does not open.
        if (FErrorInfo->GetCount() > collected)
            return -1;
        view->SetStep(10);
        view->ProcessMessages();
        IPtr<ISLBTitles> titles = file->GetTitles();
        titles->Clear();
        int count = read->GetCount();
        for (int i = 0; i < count; ++i) {
            view->SetStep(10 + 90 * i / count);
            view->ProcessMessages();
            IPtr<ISLBTitle> from = read->GetTitle(i);
            IPtr<ISLBTitle> title = titles->Add();
            title->SetColIndex(from->GetColIndex());
            title->SetCaption(from->GetCaption());
            title->SetSampleData(from->GetSampleData());
            title->SetRelationTitle(0);
        }
        return 0;
    });
}

int32_t TSLBSetManager::ReInit(ISLBFile* file, host::IProgressView* progress) {
    FErrorInfo->Clear();
    return Guarded(BaseClass, "ReInit", -1, [this, file, progress] {
        if (!file)
            throw rtl::EInvalidPointer("没有指定文件。");
        FRules->GetFileRelations()->Clear();
        IPtr<ISLBFiles> files = FRules->GetFiles();
        for (int i = 0; i < files->GetCount(); ++i)
            files->GetFile(i)->SetFileBm(FileBm(i + 1));
        return InitTitles(file, progress);
    });
}

void TSLBSetManager::FuzzyMatch() {
    IPtr<host::ISysInfo> sys = RequireSysInfo();
    IPtr<ISLBImportSettings> settings = FRules->GetImportSettings();
    IPtr<ISLBFiles> files = FRules->GetFiles();
    for (int i = 0; i < settings->GetCount(); ++i) {
        IPtr<ISLBImportSetting> s = settings->GetImportSetting(i);
        std::string aliases = sys->ReadSysConfig("FuzzyMatching", s->GetPropName(), Barred(s->GetCaption()));
        std::string setting, sample;
        for (int f = 0; f < files->GetCount() && setting.empty(); ++f) {
            IPtr<ISLBFile> file = files->GetFile(f);
            IPtr<ISLBTitles> titles = file->GetTitles();
            for (int t = 0; t < titles->GetCount(); ++t) {
                IPtr<ISLBTitle> title = titles->GetTitle(t);
                if (aliases.find(Barred(title->GetCaption())) == std::string::npos)
                    continue;
                setting = file->GetFileBm() + "." + BracketCaption(title->GetCaption());
                sample = title->GetSampleData();
                break;
            }
        }
        s->SetSetting(setting);
        s->SetSampleData(sample);
    }
}

bool TSLBSetManager::HasNumericTitle(ISLBFile* file) {
    IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
    IPtr<ISLBTitles> titles = file->GetTitles();
    for (int i = 0; i < titles->GetCount(); ++i)
        if (funcs->IsNumber(titles->GetTitle(i)->GetCaption()))
            return true;
    return false;
}

std::string TSLBSetManager::GetTitleDisplayName(ISLBFile* file, int32_t index) {
    return file->GetFileBm() + "." + BracketCaption(file->GetTitles()->GetTitle(index)->GetCaption());
}

IPtr<ISLBTitle> TSLBSetManager::FindTitleByDisplayName(const std::string& text) {
    // The file's code ends at the first dot, so that f10 and later read as well as f1 to f9.
    std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        return {};
    IPtr<ISLBFile> file = FindFileByBm(text.substr(0, dot));
    if (!file)
        return {};
    return FindTitleByCaption(file.get(), UnbracketCaption(text.substr(dot + 1)));
}

IPtr<ISLBFile> TSLBSetManager::FindFileByBm(const std::string& bm) {
    IPtr<ISLBFiles> files = FRules->GetFiles();
    for (int i = 0; i < files->GetCount(); ++i) {
        IPtr<ISLBFile> file = files->GetFile(i);
        if (rtl::SameText(file->GetFileBm(), bm))
            return file;
    }
    return {};
}

IPtr<ISLBTitle> TSLBSetManager::FindTitleByCaption(ISLBFile* file, const std::string& caption) {
    IPtr<ISLBTitles> titles = file->GetTitles();
    for (int i = 0; i < titles->GetCount(); ++i) {
        IPtr<ISLBTitle> title = titles->GetTitle(i);
        if (rtl::SameText(title->GetCaption(), caption))
            return title;
    }
    return {};
}

// The wage manager.

TZCGZXJSLBSetManager::TZCGZXJSLBSetManager() {
    // A failed set-up is in the error collector; the wizard reads it from there.
    Init();
}

bool TZCGZXJSLBSetManager::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IZCGZXJSLBSetManager, ISLBSetManager>(this, iid, obj) ||
           TInterfacedObject::GetInterface(iid, obj);
}

int32_t TZCGZXJSLBSetManager::Init() {
    int32_t result = TSLBSetManager::Init();
    if (result != 0)
        return result;
    return Guarded(WageClass, "Init", -1, [this] {
        FRulePath += SLBRuleFileName;
        if (!rtl::FileExists(FRulePath))
            return 0;
        try {
            FRules = LoadImportRules(FRulePath);
        } catch (const rtl::Exception& e) {
            // The new document with the default targets stays; the file is kept until the user agrees.
            FUnreadableReason = e.Message().empty() ? "文件格式不正确。" : e.Message();
            throw;
        }
        return 0;
    });
}

int32_t TZCGZXJSLBSetManager::InitPropList() {
    return Guarded(WageClass, "InitPropList", -1, [this] {
        IPtr<ISLBImportSettings> settings = FRules->GetImportSettings();
        if (settings->GetCount() > 0)
            return 0;
        for (const TWageTarget& t : WageTargets) {
            IPtr<ISLBImportSetting> s = settings->Add();
            s->SetPropName(t.PropName);
            s->SetCaption(t.Caption);
            s->SetSampleData({});
            s->SetCanCalc(t.CanCalc);
            s->SetSetting({});
            s->SetMustSet(t.MustSet);
            s->SetCanConst(t.CanConst);
        }
        return 0;
    });
}

IPtr<IZCGZXJSLBSetManager> NewZCGZXJSLBSetManager() {
    return rtl::MakeIntf<TZCGZXJSLBSetManager>();
}

} // namespace zov
