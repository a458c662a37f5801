
/*
 * Prepares the import engine, checks the chosen spreadsheets against the rules and keeps the error
 * marks of records. The base constructor creates the column, error, rule and file-name objects,
 * the wage class adds its columns and record lists, and Init then locates the rule and data files
 * of the current agent and period. VerifyFileMatchRues puts the chosen files into rule order, and
 * ReadToCells opens them by that position. Operations wrapped in Guarded answer a failure value
 * when an exception is thrown, and messages collect in FErrorInfo.
 */
#include "income_import/f_SLBImportManagerInternal.h"

#include "frame/f_ServiceFactory.h"
#include "income_import/f_SLBFileTitles.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/CompanyInfo.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/hostapi/SysInfo.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace zov {

using rtl::IPtr;

namespace {

constexpr const char* BaseClass = "TSLBImportManager";
constexpr const char* WageClass = "TZCGZXJSLBImportManager";

std::string Place(const char* cls, const char* operation) {
    return std::string(cls) + "." + operation;
}

// Creates the folder with its missing parents; a folder that cannot be made is an error of the operation.
void ForceFolder(const std::string& dir) {
    if (!rtl::DirectoryExists(dir) && !rtl::ForceDirectories(dir))
        throw rtl::EOSError("无法创建文件夹" + dir);
}

} // namespace

// For $f1.07+1 at position 0 the answer is file 1, column 7 and length 6, so a caller can go on at
// the plus sign. The shortest reference, such as $f2.3, has five characters, which the first test
// ensures before they are read. The token is filled only on success.
bool ReadEquationToken(const std::string& text, std::size_t pos, TEquationToken& token) {
    if (pos + 5 > text.size() || text[pos] != '$' || text[pos + 1] != 'f' || text[pos + 3] != '.')
        return false;
    char file = text[pos + 2];
    if (file != '1' && file != '2')
        return false;
    std::size_t end = pos + 4;
    int column = 0;
    // At most nine digits are taken, so column cannot exceed 999999999 or overflow an int; a tenth
    // digit stays outside the token.
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - pos < 4 + 9)
        column = column * 10 + (text[end++] - '0');
    if (end == pos + 4)
        return false;
    token.File = file - '0';
    token.Column = column;
    token.Length = end - pos;
    return true;
}

// The inverse of ReadEquationToken for columns of up to nine digits: file 2 and column 0 give
// $f2.00, which reads back as 2 and 0.
std::string EquationToken(int file, int column) {
    std::string digits = std::to_string(column);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return "$f" + std::to_string(file) + "." + digits;
}

TSLBImportManager::TSLBImportManager() : FCaption(SLBImportCaption) {
    // The guard gets no error list because FErrorInfo is created inside the body. The zov:: prefix
    // is needed since the member Guarded hides the free function. The new rule document stays in
    // use until Init finds a rule file.
    zov::Guarded(Place(BaseClass, "Create"), nullptr, [this] {
        NewColumnInfos(FColumnInfos);
        NewErrorInfo(FErrorInfo);
        FRules = NewImportRules();
        IPtr<host::IListService> lists;
        GetListService(lists);
        lists->NewStringList(FExcelFiles);
    });
}

// The derived part is already destroyed here, so Final may rely only on members of this class.
// Without a UI service it receives a null view and falls back on ProgressViewOrDefault.
TSLBImportManager::~TSLBImportManager() {
    zov::Guarded(Place(BaseClass, "Destroy"), FErrorInfo.get(), [this] {
        IPtr<host::IUIService> ui;
        GetUIService(ui);
        IPtr<host::IProgressView> progress = ui ? ui->GetProgressView() : IPtr<host::IProgressView>();
        Final(progress.get());
    });
}

// The success note of SaveData lands in the same list as failures, so the return value, not an
// entry here, tells whether an operation failed.
void TSLBImportManager::AddMessage(const std::string& text) {
    FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, text);
}

int32_t TSLBImportManager::Guarded(const char* name, int32_t failure, const std::function<int32_t()>& body) {
    return zov::Guarded(Place(BaseClass, name), FErrorInfo.get(), body, failure);
}

int32_t TSLBImportManager::Init(int32_t, host::IProgressView*) {
    return Guarded("Init", -1, [this] {
        FModified = false;
        return 0;
    });
}

int32_t TSLBImportManager::Final(host::IProgressView* progress) {
    return Guarded("Final", -1, [this, progress] {
        IPtr<host::IProgressView> view = ProgressViewOrDefault(IPtr<host::IProgressView>(progress));
        view->ShowBusy({});
        TScopeExit finish([&view] { view->Finish(); });
        // The list can be null, because the wage constructor logs a failure to create it and
        // carries on. Deleting from the end keeps the lower indexes valid.
        if (FItems)
            for (int32_t i = FItems->GetCount() - 1; i >= 0; --i) {
                view->ProcessMessages();
                FItems->Delete(i);
            }
        return 0;
    });
}

IPtr<ISLBTitles> TSLBImportManager::GetExcelFileTitle(int32_t startRow, const std::string& fileName) {
    IPtr<ISLBTitles> titles = zov::Guarded(
        Place(BaseClass, "GetExcelFileTitle"), FErrorInfo.get(),
        [&] { return zov::GetExcelFileTitle(startRow, fileName, FErrorInfo.get()); }, IPtr<ISLBTitles>());
    // A failed read still answers titles, an empty set the screen can show.
    return titles ? titles : NewImportRules()->GetFiles()->Add()->GetTitles();
}

// Answers 0 on a match and -1 otherwise. The number of files must equal that of the rules; when
// the first of two files does not fit the first rule, the swapped order is tried. On success
// FExcelFiles and the titles stand in rule order.
int32_t TSLBImportManager::VerifyFileMatchRues() {
    return Guarded("VerifyFileMatchRues", -1, [this] {
        if (FExcelFiles->Count() == 0) {
            AddMessage("待导入的Excel文件没有指定。");
            return -1;
        }
        IPtr<ISLBFiles> files = FRules->GetFiles();
        if (files->GetCount() != FExcelFiles->Count()) {
            AddMessage("待导入的Excel文件个数与导入规则中个数不一致。");
            return -1;
        }
        IPtr<ISLBFile> file0 = files->GetFile(0);
        if (files->GetCount() == 1) {
            FFileTitles1 = GetExcelFileTitle(file0->GetStartRow(), FExcelFiles->Get(0));
            if (TitlesMatch(FFileTitles1, file0->GetTitles()))
                return 0;
            AddMessage("待导入的Excel文件与导入规则中文件格式不一致。");
            return -1;
        }
        IPtr<ISLBFile> file1 = files->GetFile(1);
        FFileTitles1 = GetExcelFileTitle(file0->GetStartRow(), FExcelFiles->Get(0));
        if (TitlesMatch(FFileTitles1, file0->GetTitles())) {
            FFileTitles2 = GetExcelFileTitle(file1->GetStartRow(), FExcelFiles->Get(1));
            if (TitlesMatch(FFileTitles2, file1->GetTitles()))
                return 0;
            AddMessage("选择的第二个文件格式与规则设置中的文件不一致。");
            return -1;
        }
        // The user may have chosen the two files in the other order.
        FFileTitles1 = GetExcelFileTitle(file1->GetStartRow(), FExcelFiles->Get(0));
        if (!TitlesMatch(FFileTitles1, file1->GetTitles())) {
            AddMessage("选择的第一个文件格式与规则设置中的文件不一致。");
            return -1;
        }
        FFileTitles2 = GetExcelFileTitle(file0->GetStartRow(), FExcelFiles->Get(1));
        if (!TitlesMatch(FFileTitles2, file0->GetTitles())) {
            AddMessage("选择的第二个文件格式与规则设置中的文件不一致。");
            return -1;
        }
        // With rules for A and B and files chosen as B, A, the list becomes A, B. The titles are
        // swapped too, because FFileTitles1 was read from what is now the second file.
        std::string first = FExcelFiles->Get(0);
        FExcelFiles->Put(0, FExcelFiles->Get(1));
        FExcelFiles->Put(1, first);
        FFileTitles1.swap(FFileTitles2);
        return 0;
    });
}

bool TSLBImportManager::ReadToCells(IPtr<host::IExcelService>& service1, IPtr<host::IExcelService>& service2) {
    // The guard's result is an int32_t, so 1 means success and 0 means failure or an exception;
    // the comparison at the end makes it a bool.
    return Guarded("ReadToCells", 0, [&]() -> int32_t {
               IPtr<host::IServiceFactory> factory;
               GetServiceFactory(factory);
               std::string guidText = rtl::GUIDToString(host::IExcelService::IID);
               auto make = [&](IPtr<host::IExcelService>& service) {
                   IPtr<rtl::IInterface> instance;
                   service = nullptr;
                   if (factory->CreateInstance(guidText, host::IExcelService::IID, instance))
                       rtl::Supports<host::IExcelService>(instance, &service);
                   return bool(service);
               };
               // Both are made before either is tested, so both out pointers are renewed, and a
               // second service exists even when only one file is chosen.
               bool made1 = make(service1);
               bool made2 = make(service2);
               if (!made1 || !made2) {
                   AddMessage("创建Excel服务对象失败。");
                   LogMessage("[" + Place(BaseClass, "ImportFromExcel") + "]创建Excel服务对象失败。");
                   return 0;
               }
               auto open = [this](host::IExcelService* service, const std::string& fileName) {
                   if (service->OpenFile(fileName))
                       return true;
                   std::string error = service->GetLastError();
                   AddMessage(error.empty() ? "读取文件出错。" : error);
                   return false;
               };
               if (!open(service1.get(), FExcelFiles->Get(0)))
                   return 0;
               if (FExcelFiles->Count() > 1 && !open(service2.get(), FExcelFiles->Get(1)))
                   return 0;
               return 1;
           }) != 0;
}

// The checks go from name to number to type and stop at the first failure, whose text is left in
// reason; on success reason is empty. Exceptions are caught here and not by Guarded, so their text
// reaches the caller as the reason for this one record.
bool TSLBImportManager::CheckImportToDKDJ(host::ITaxItem* record, std::string& reason) {
    reason.clear();
    try {
        if (rtl::Trim(record->GetXM()).empty()) {
            reason = "姓名不能为空！";
            return false;
        }
        std::string number = record->GetZZHM();
        if (rtl::Trim(number).empty()) {
            reason = "证照号码不能为空！";
            return false;
        }
        IPtr<host::IBaseFuncs> funcs;
        GetBaseFuncs(funcs);
        std::string why;
        if (funcs->CheckIDCard(number, why) == -1) {
            reason = "身份证号码不正确，请检查！";
            return false;
        }
        IPtr<host::IZZLXCodeDict> types;
        GetZZLXDict(types);
        if (types->IndexOfCode(record->GetZZLX()) == -1) {
            reason = "证照类型不正确！";
            return false;
        }
        return true;
    } catch (const rtl::Exception& e) {
        reason = "[" + Place(BaseClass, "CheckImportToDKDJ") + "]" + e.Message();
        return false;
    }
}

// A non-empty error text marks a faulty record; ClearError and SetError keep FExceptionItems in
// step with that mark.
bool TSLBImportManager::HasError(host::ITaxItem* record) {
    return !record->GetExtraProp(SLBErrorProp).empty();
}

void TSLBImportManager::ClearError(host::ITaxItem* record) {
    record->SetExtraProp(SLBErrorProp, {});
    int32_t index = FExceptionItems->IndexOf(record);
    if (index >= 0)
        FExceptionItems->Delete(index);
}

// The text must not be empty, or the record would be listed while HasError answers false. A second
// error replaces the text and adds no second entry.
void TSLBImportManager::SetError(host::ITaxItem* record, const std::string& text) {
    record->SetExtraProp(SLBErrorProp, text);
    if (FExceptionItems->IndexOf(record) < 0)
        FExceptionItems->AddTaxItem(record);
}

// The wage engine.

TZCGZXJSLBImportManager::TZCGZXJSLBImportManager() {
    std::string trace = std::string(WageClass) + ".Create";
    LogEnter(trace);
    // InitColumns is called here because it is still pure virtual while the base constructor runs.
    // Lists and columns have separate try blocks, so a failure in the columns still lets the lists
    // be created.
    try {
        InitColumns();
    } catch (const rtl::Exception& e) {
        LogMessage("[" + Place(BaseClass, "Create") + "]" + e.Message());
    }
    try {
        GetZCGZXJManager(FItemManager);
        FItemManager->NewItems(FItems);
        FItemManager->NewItems(FQueryItems);
        FItemManager->NewItems(FExceptionItems);
    } catch (const rtl::Exception& e) {
        LogMessage("[" + Place(WageClass, "Create") + "]" + e.Message());
    }
    LogLeave(trace);
}

TZCGZXJSLBImportManager::~TZCGZXJSLBImportManager() = default;

bool TZCGZXJSLBImportManager::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IZCGZXJSLBImportManager, ISLBImportManager>(this, iid, obj) ||
           TInterfacedObject::GetInterface(iid, obj);
}

int32_t TZCGZXJSLBImportManager::Init(int32_t number, host::IProgressView* progress) {
    int32_t result = TSLBImportManager::Init(number, progress);
    if (result != 0)
        return result;
    return zov::Guarded(Place(WageClass, "Init"), FErrorInfo.get(), [this] {
        IPtr<host::ISysInfo> sys = RequireSysInfo();
        IPtr<host::ICompanyInfo> company = RequireCompanyInfo();
        IPtr<host::ISBInfo> sb = RequireSBInfo();
        std::string base = sys->GetBaseFolder();
        std::string agent = company->GetAgentFolder();
        FRuleFileName = ForceRuleFolder(base, agent) + SLBRuleFileName;
        // Without a rule file FRules keeps what it held before, at first the document from the
        // constructor.
        if (rtl::FileExists(FRuleFileName))
            FRules = LoadImportRules(FRuleFileName);
        // The base folder has to end with a separator, since none is added when joining. SaveData
        // and LoadData use the period read here until Init runs again.
        std::string dataFolder = base + "Data/SLB/" + agent + "/" + sb->GetCurrentPeriod() + "/";
        ForceFolder(dataFolder);
        FDataFileName = dataFolder + SLBDataFileName;
        return 0;
    });
}

void TZCGZXJSLBImportManager::NewItem(IPtr<host::ITaxItem>& record) {
    FItemManager->NewItem(record, "0101");
    IPtr<host::IZZLXCodeDict> types;
    GetZZLXDict(types);
    // InitColumns defines no column for the type, so it is set here from the dictionary in which
    // CheckImportToDKDJ later looks it up.
    record->SetZZLX(types->ResidentIDCode());
}

void TZCGZXJSLBImportManager::InitColumns() {
    // Clearing first keeps a repeated call from doubling the columns.
    FColumnInfos->Clear();
    auto add = [this](const host::TColumnSettings& settings) { AddColumnInfo(*FColumnInfos, settings); };
    auto text = [](std::string code, std::string caption, int32_t width, bool fixed, int32_t maxLength, bool key) {
        host::TColumnSettings s;
        s.Caption = std::move(caption);
        s.Fixed = fixed ? 1 : 0;
        s.Flag1 = key ? 1 : 0;
        s.Flag2 = key ? 1 : 0;
        s.Flag3 = 1;
        s.FieldCode = std::move(code);
        s.MaxLength = maxLength;
        s.Width = width;
        return s;
    };
    auto money = [](std::string code, std::string caption, int32_t width, bool first) {
        host::TColumnSettings s;
        s.Caption = std::move(caption);
        s.Flag1 = first ? 1 : 0;
        s.Flag2 = 1;
        s.Flag3 = 1;
        s.ValueKind = 3;
        // This copy has to come before the move on the next line, which leaves code with
        // unspecified content.
        s.FieldCode = code;
        s.StorageFieldCode = std::move(code);
        s.DataKind = 3;
        s.Default = "0";
        s.Width = width;
        s.Attributes = std::string("PLXG=1");
        return s;
    };
    // This leading column gets no caption and no field code, unlike those added after it.
    host::TColumnSettings check;
    check.Fixed = 1;
    check.Default = std::string("-1");
    check.MaxLength = 4;
    check.Width = 25;
    check.FlagAfterWidth = 1;
    check.Attributes = std::string("-1");
    add(check);
    add(text("GH", "工号", 80, true, 20, false));
    add(text("XM", "姓名", 81, true, 40, false));
    add(text("ZZHM", "身份证号", 129, true, 32, true));
    add(money("SRE_CJ", "应发工资", 100, true));
    add(money("YLBX", "基本养老保险金", 100, false));
    add(money("YLOBX", "基本医疗保险金", 100, false));
    add(money("SYBX", "失业保险金", 100, false));
    add(money("ZFGJJ", "住房公积金", 100, false));
    add(money("QTQTFY", "其他扣除", 100, false));
    add(money("QTNJ", "年金", 110, false));
    add(money("MSSD", "免税所得", 100, false));
    add(money("ZYKCJZE", "准予扣除的捐赠额", 140, false));
    add(money("JMSE", "减免税额", 100, false));
    add(text("BZ", "备注", 160, false, 80, false));
}

} // namespace zov
