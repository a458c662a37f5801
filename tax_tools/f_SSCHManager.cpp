
/*
 * Loads a month of wage and bonus records from the host's table, plans each row as it is read, and
 * writes only the unplanned inputs back, so planned figures are recomputed on the next load.
 * Database work goes through TPlanTable, which fixes the agent and pay period when it is built.
 * SaveObjects and StoreImported wrap their writes in InPlanTransaction, so a batch is stored whole
 * or not at all. Database failures answer -1, or false from the month check, and leave a text in
 * the shared FErrorInfo. The column table built at construction also drives how cell text is shown
 * and parsed.
 */
#include "tax_tools/f_SSCHManagerInternal.h"

#include <functional>

#include "frame/f_ParamStr.h"
#include "frame/f_Units.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/CompanyInfo.h"
#include "platform/hostapi/Database.h"
#include "platform/hostapi/SBInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "tax_tools/f_SSCHManagerImpl2.h"

namespace zov {

namespace {

constexpr const char* DBFailureText = "执行数据库操作失败，请联系服务商。";

// The record key, after the agent id and the period.
constexpr const char* KeyWhere = " WHERE KJYWRID = ? AND SDYF = ?";
// The four placeholders are bound by position from RecordKey, so the order here and there must
// change together.
constexpr const char* RecordWhere = " WHERE KJYWRID = ? AND SDYF = ? AND ZZLX = ? AND ZZHM = ?";

// LoadObjects reads these columns by position, GH as 0 up to BZ as 15. Inserting or moving a
// column means renumbering the reads there. There is no ORDER BY, so the row order is whatever the
// database returns.
const std::string LoadSQL = std::string("SELECT GH, XM, ZZLX, ZZHM, BYXZ, QNYCXJJ, YLBX, YLOBX, SYBX, ZFGJJ, QT, MSSD, "
                                        "QTNJ, ZYKCJZE, SYJKBXF, BZ FROM CHGJ_GZXJMXB") +
                            KeyWhere;
const std::string RecordCheckSQL = std::string("SELECT COUNT(*) FROM CHGJ_GZXJMXB") + RecordWhere;
// Eighteen columns and eighteen placeholders, bound in this order by InsertOrUpdateObject: the two
// key values, four identity texts, eleven amounts and BZ.
const std::string InsertSQL = "INSERT INTO CHGJ_GZXJMXB (KJYWRID, SDYF, GH, XM, ZZLX, ZZHM, BYXZ, QNYCXJJ, YLBX, "
                              "YLOBX, SYBX, ZFGJJ, QT, MSSD, QTNJ, ZYKCJZE, SYJKBXF, BZ) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Adds only salary and bonus; the deductions, GH, XM and BZ stay as stored. ROUND removes binary
// floating-point residue from the sum: 0.1 + 0.2 is kept as 0.3, not 0.30000000000000004.
const std::string AccumulateSQL =
    std::string("UPDATE CHGJ_GZXJMXB SET BYXZ = ROUND(BYXZ + ?, 2), QNYCXJJ = ROUND(QNYCXJJ + ?, 2)") + RecordWhere;
// Overwrites the eleven amounts and BZ but leaves GH and XM as they are in the record. Twelve SET
// values come before the four key values.
const std::string ReplaceSQL = std::string("UPDATE CHGJ_GZXJMXB SET BYXZ = ?, QNYCXJJ = ?, YLBX = ?, YLOBX = ?, "
                                           "SYBX = ?, ZFGJJ = ?, QT = ?, MSSD = ?, QTNJ = ?, ZYKCJZE = ?, "
                                           "SYJKBXF = ?, BZ = ?") +
                               RecordWhere;
// Only existence matters, so the query selects a constant and stops at the first match instead of
// counting the month.
const std::string MonthCheckSQL = std::string("SELECT 1 FROM CHGJ_GZXJMXB") + KeyWhere + " LIMIT 1";
const std::string MonthDeleteSQL = std::string("DELETE FROM CHGJ_GZXJMXB") + KeyWhere;

// The statements bracket themselves in a savepoint, which nests inside whatever transaction the host holds.
constexpr const char* BeginSQL = "SAVEPOINT SSCH_SAVE";
constexpr const char* CommitSQL = "RELEASE SAVEPOINT SSCH_SAVE";
// ROLLBACK TO undoes the changes but keeps the savepoint open, so the RELEASE behind it is needed
// to close it. Without it the savepoint would stay nested in the host's transaction.
constexpr const char* RollbackSQL = "ROLLBACK TO SAVEPOINT SSCH_SAVE; RELEASE SAVEPOINT SSCH_SAVE";

// An amount as the table keeps it: the decimal value rounded to the fen, halves away from zero.
host::TDBParam Amount(rtl::Currency value) {
    // The raw value counts ten-thousandths. 12.345 is raw 123450; adding 50 gives 123500, and
    // dividing by 100 gives 1235 fen, so 12.35 is returned. Integer division cuts towards zero,
    // which is why a negative value needs -50 instead: -12.345 becomes -12.35.
    const int64_t raw = value.raw();
    const int64_t fen = raw >= 0 ? (raw + 50) / 100 : (raw - 50) / 100;
    return static_cast<double>(fen) / 100.0;
}

rtl::Currency AmountOf(host::IDBFields& fields, int32_t index) {
    rtl::IPtr<host::IDBValue> value;
    fields.Field(index, value);
    // A NULL column counts as a zero amount, so older or partly filled records can still be
    // planned.
    return value->IsNull() ? rtl::Currency() : rtl::Currency::FromDouble(value->AsFloat());
}

std::string TextOf(host::IDBFields& fields, int32_t index) {
    rtl::IPtr<host::IDBValue> value;
    fields.Field(index, value);
    return value->AsString();
}

// The text enclosed in "|" on both sides, a "|" inside doubled, as the look-up lists are written.
std::string Enclosed(const std::string& text) {
    // The bars on both sides force a whole-word match: a bare "RUE" would be found inside "TRUE",
    // but "|RUE|" is not. Empty text becomes "||", which the lists do not contain, so it never
    // counts as yes. Doubling inner bars stops a text such as "1|TRUE" from matching two
    // neighbouring entries.
    std::string key(1, '|');
    key += rtl::StringReplace(text, "|", "||", rtl::rfReplaceAll);
    key += '|';
    return key;
}

// The host's database on behalf of the withholding agent and the pay period that are open.
class TPlanTable {
public:
    // Raises when the database, company or period service is absent, so a constructed object can
    // use FMechanism without a check. Callers need a surrounding guard or must expect the
    // exception.
    TPlanTable() {
        GetDBMechanism(FMechanism);
        if (!FMechanism)
            throw rtl::Exception("获取数据库接口失败！");
        rtl::IPtr<host::ICompanyInfo> company;
        GetCompanyInfo(company);
        rtl::IPtr<host::ISBInfo> sb;
        GetSBInfo(sb);
        if (!company || !sb)
            throw rtl::Exception("获取扣缴义务人或申报期信息失败！");
        // Agent and period are copied once, so all statements issued through one object address
        // the same month even if the host's current period changes meanwhile.
        FAgentId = company->AgentId();
        FPeriod = sb->GetCurrentPeriod();
    }

    host::TDBParams Key() const { return {int64_t(FAgentId), FPeriod}; }
    host::TDBParams RecordKey(ISSCHItem& row) const {
        return {int64_t(FAgentId), FPeriod, row.GetZZLX(), row.GetZZHM()};
    }
    int32_t AgentId() const { return FAgentId; }
    const std::string& Period() const { return FPeriod; }
    const std::string& LastError() const { return FLastError; }

    // Two kinds of failure: a query object that cannot be made raises, while a refused statement
    // answers false and leaves its reason in FLastError. That text is not cleared by a later
    // success, so it has meaning only right after a false.
    bool Open(const std::string& sql, const host::TDBParams& params, rtl::IPtr<host::IDBQuery>& query) {
        FMechanism->NewQuery(query);
        if (!query)
            throw rtl::Exception("创建数据库查询失败！");
        if (query->Open(sql, params))
            return true;
        FLastError = query->GetLastError();
        return false;
    }
    // Follows the same failure rule as Open and shares FLastError with it, so a later failing
    // statement overwrites an earlier reason.
    bool Execute(const std::string& sql, const host::TDBParams& params) {
        rtl::IPtr<host::IDBCommand> command;
        FMechanism->NewCommand(command);
        if (!command)
            throw rtl::Exception("创建数据库命令失败！");
        if (command->Execute(sql, params))
            return true;
        FLastError = command->GetLastError();
        return false;
    }

private:
    rtl::IPtr<host::IDBMechanism> FMechanism;
    int32_t FAgentId = 0;
    std::string FPeriod;
    std::string FLastError;
};

struct TColumnRow {
    const char* FieldCode;
    const char* Caption;
    int32_t Width;
    int32_t MaxLength;
    int32_t DataKind;
    int32_t ValueKind;
    // Decides whether the column gets a storage field code; a column without one is shown under
    // its field code but has no field behind it in the table.
    bool Stored;
    const char* Default;
    const char* EditKind;
    int32_t Flags[3];
    int32_t FlagAfterMaxLength;
    int32_t FlagAfterWidth;
};

// The array order is the column index that GetFieldTextByIndex and SetFieldTextByIndex take. The
// four identity columns are stored; the nine amount columns are not, because the table keeps the
// inputs under other names and the planned values are computed.
const TColumnRow ResultColumns[] = {
    {"GH", "工号", 60, 20, 0, 0, true, "", "", {0, 1, 1}, 0, 0},
    {"XM", "姓名", 70, 40, 0, 0, true, "", "", {1, 1, 1}, 0, 0},
    {"ZZLX", "证照类型", 100, 4, 1, 0, true, "10", "", {1, 1, 1}, 1, 0},
    {"ZZHM", "证照号码", 120, 32, 0, 0, true, "", "", {1, 1, 1}, 1, 0},
    {"CHQBYXZ", "筹划前本月薪资", 110, 40, 3, 3, false, "10", "2", {0, 0, 0}, 0, 1},
    {"CHHBYXZ", "筹划后本月薪资", 110, 40, 3, 3, false, "10", "2", {0, 0, 0}, 0, 1},
    {"CHQQNYCXJJ", "筹划前全年一次性奖金", 140, 40, 3, 3, false, "10", "2", {0, 0, 0}, 0, 1},
    {"CHHQNYCXJJ", "筹划后全年一次性奖金", 140, 40, 3, 3, false, "10", "2", {0, 0, 0}, 0, 1},
    {"CHQSJYNSE", "筹划前个税合计", 100, 40, 3, 3, false, "10", "2", {0, 0, 0}, 0, 1},
    {"CHHSJYNSE", "筹划后个税合计", 100, 40, 3, 3, false, "10", "2", {0, 0, 0}, 0, 1},
    {"JYGS", "节约个税", 70, 40, 3, 3, false, "10", "2", {0, 0, 0}, 0, 1},
    {"CHQCFXC", "筹划前实发薪酬", 96, 40, 3, 3, false, "10", "2", {0, 0, 0}, 0, 1},
    {"CHHSFXC", "筹划后实发薪酬", 96, 40, 3, 3, false, "10", "2", {0, 0, 0}, 0, 1},
};

// An empty filter accepts every value. Otherwise an exact match compares the whole text ignoring
// case, and a loose one wraps the wanted text in wildcards, so "123" is passed on as "*123*".
bool Passes(const std::string& value, const std::string& wanted, bool exact) {
    if (wanted.empty())
        return true;
    return exact ? rtl::SameText(value, wanted) : MatchFilterText(value, "*" + wanted + "*");
}

rtl::IPtr<ISSCHManager>& TheManager() {
    // A function-local static is built on the first call, so another unit's start-up code may ask
    // for the manager without depending on initialisation order.
    static rtl::IPtr<ISSCHManager> manager;
    return manager;
}

} // namespace

TSSCHManager::TSSCHManager() {
    // No collector is passed to the guard, because FErrorInfo does not exist until the body has
    // made it.
    zov::Guarded("TSSCHManager.Create", nullptr, [this] {
        NewColumnInfos(FColumns);
        FCaption = "税收筹划";
        NewErrorInfo(FErrorInfo);
        if (!FColumns || !FErrorInfo)
            throw rtl::Exception("创建列信息或错误信息对象失败。");
        InitColunms();
    });
}

bool TSSCHManager::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<ISSCHManager>(this, iid, obj) || TBusinessObject::GetInterface(iid, obj);
}

void TSSCHManager::InitColunms() {
    // Emptied first so that a second call rebuilds the columns instead of appending duplicates.
    FColumns->Clear();
    for (const TColumnRow& c : ResultColumns) {
        host::TColumnSettings s;
        s.Caption = c.Caption;
        s.Visible = 1;
        s.Fixed = 0;
        s.Flag1 = c.Flags[0];
        s.Flag2 = c.Flags[1];
        s.Flag3 = c.Flags[2];
        s.ValueKind = c.ValueKind;
        s.FieldCode = c.FieldCode;
        s.StorageFieldCode = c.Stored ? c.FieldCode : "";
        s.DataKind = c.DataKind;
        s.Default = c.Default;
        s.MaxLength = c.MaxLength;
        s.FlagAfterMaxLength = c.FlagAfterMaxLength;
        s.Width = c.Width;
        s.FlagAfterWidth = c.FlagAfterWidth;
        s.Attributes = c.EditKind;
        AddColumnInfo(*FColumns, s);
    }
}

int32_t TSSCHManager::Guarded(const char* name, const std::function<int32_t()>& body) {
    return zov::Guarded(std::string("TSSCHManager.") + name, FErrorInfo.get(), body);
}

void TSSCHManager::ReportDBFailure(const char* operation, const std::string& reason) {
    // The database's own reason goes to the log only; the user is told to call for help.
    LogMessage(std::string("[TSSCHManager.") + operation + "]" + reason);
    FErrorInfo->Add(host::ERROR_LEVEL_DATABASE, DBFailureText);
}

int32_t TSSCHManager::Init() {
    LogEnter("TSSCHManager.Init");
    LogLeave("TSSCHManager.Init");
    return 0;
}

int32_t TSSCHManager::Final() {
    LogEnter("TSSCHManager.Final");
    LogLeave("TSSCHManager.Final");
    return 0;
}

void TSSCHManager::NewItem(rtl::IPtr<ISSCHItem>& Item) {
    Item = TBusinessObject::Create<TSSCHItem>();
}

void TSSCHManager::NewItems(rtl::IPtr<ISSCHItems>& Items) {
    Items = rtl::MakeIntf<TSSCHItems>();
}

// The look-ups by name and by code both end here. A missing row or an index outside the column
// list yields empty text rather than an error.
void TSSCHManager::GetFieldTextByIndex(host::IBusinessObject* Item, int32_t Index, std::string& Text) {
    Text.clear();
    if (!Item || !FColumns || Index < 0 || Index >= FColumns->GetCount())
        return;
    rtl::IPtr<host::IColumnInfo> column = FColumns->GetItem(Index);
    const std::string code = column->GetFieldCode();
    const int32_t kind = column->GetDataType();
    // A row that lacks the field still shows a fitting blank: "0" for kind 1, "0.00" for kinds 2
    // and 3, and empty text for the rest.
    if (!Item->HasField(code)) {
        if (kind == 1)
            Text = "0";
        else if (kind == 2 || kind == 3)
            Text = "0.00";
        return;
    }
    Text = Item->GetValueByName(code);
    // The row holds the ID type as a code and the user sees its name, so the code goes through the
    // dictionary. For kind 11 the value is upper-cased before the look-up, so a stored "True"
    // matches "TRUE" and shows as 是; a value not in the list shows as 否.
    if (rtl::SameText(code, "ZZLX"))
        Text = RequireZZLXDict()->NameByCode(Text);
    else if (kind == 11)
        Text = std::string("|1|TRUE|T|Y|是|对|正确|有|").find(Enclosed(rtl::UpperCase(Text))) != std::string::npos
                   ? "是"
                   : "否";
}

void TSSCHManager::GetFieldText(host::IBusinessObject* Item, const std::string& Name, std::string& Text) {
    Text.clear();
    if (Item && !Name.empty() && FColumns)
        GetFieldTextByIndex(Item, FColumns->IndexOfName(Name), Text);
}

void TSSCHManager::GetFieldTextByCode(host::IBusinessObject* Item, const std::string& Code, std::string& Text) {
    Text.clear();
    if (Item && !Code.empty() && FColumns)
        GetFieldTextByIndex(Item, FColumns->IndexOfCode(Code), Text);
}

// The reverse of GetFieldTextByIndex: turns display text back into the form the row keeps. A
// missing row or column is ignored silently, while a refused ID type raises.
void TSSCHManager::SetFieldTextByIndex(host::IBusinessObject* Item, int32_t Index, const std::string& Text) {
    if (!Item || !FColumns || Index < 0 || Index >= FColumns->GetCount())
        return;
    rtl::IPtr<host::IColumnInfo> column = FColumns->GetItem(Index);
    const std::string code = column->GetFieldCode();
    const int32_t kind = column->GetDataType();
    if (rtl::SameText(code, "ZZLX")) {
        rtl::IPtr<host::IZZLXCodeDict> dict = RequireZZLXDict();
        const std::string zzlx = dict->CodeByName(Text);
        // Checked before SetValueByName, so a refused name leaves the row's previous ID type in
        // place.
        if (zzlx.empty() || zzlx == dict->SecondIDCode())
            throw rtl::Exception(rtl::Format("[%s]为不支持的证照类型。", {Text}));
        Item->SetValueByName(code, zzlx);
    } else if (kind == 11) {
        const bool yes = std::string("|是|有|True|T|Y|1|对|正确|").find(Enclosed(Text)) != std::string::npos;
        // Stored as one of two fixed words, which GetFieldTextByIndex turns back into 是 or 否.
        Item->SetValueByName(code, yes ? "True" : "False");
    } else if (kind == 6 && rtl::Length(Text) == 8) {
        // Eight characters YYYYMMDD are stored as YYYY-MM-DD. Only the length is tested, not
        // whether they are digits; text of any other length is stored unchanged by the last
        // branch.
        Item->SetValueByName(code, rtl::Copy(Text, 1, 4) + "-" + rtl::Copy(Text, 5, 2) + "-" + rtl::Copy(Text, 7, 2));
    } else {
        Item->SetValueByName(code, Text);
    }
}

void TSSCHManager::SetFieldText(host::IBusinessObject* Item, const std::string& Name, const std::string& Text) {
    if (Item && !Name.empty() && FColumns)
        SetFieldTextByIndex(Item, FColumns->IndexOfName(Name), Text);
}

void TSSCHManager::SetFieldTextByCode(host::IBusinessObject* Item, const std::string& Code, const std::string& Text) {
    if (Item && !Code.empty() && FColumns)
        SetFieldTextByIndex(Item, FColumns->IndexOfCode(Code), Text);
}

int32_t TSSCHManager::LoadObjects(rtl::IPtr<ISSCHItems>& Items, bool ClearFirst, host::IQueryCondition* Condition,
                                  host::IProgressView* Progress) {
    return Guarded("LoadObjects", [&]() -> int32_t {
        if (!Items)
            NewItems(Items);
        TPlanTable table;
        rtl::IPtr<host::IDBQuery> query;
        if (!table.Open(LoadSQL, table.Key(), query)) {
            ReportDBFailure("LoadObjects", table.LastError());
            return -1;
        }
        // Done only after the query has opened, so a failed load leaves the caller's list as it
        // was. Without ClearFirst the month's rows are appended to what is there.
        if (ClearFirst)
            Items->Clear();
        rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(rtl::IPtr<host::IProgressView>(Progress));
        progress->Start("正在加载信息，请稍等", query->RecordCount(), "进度");
        // Finishes the progress view on every way out of the block, including an exception raised
        // while a row is read or planned.
        TScopeExit finisher([&progress] { progress->Finish(); });
        int32_t step = 0;
        for (query->First(); !query->Eof(); query->Next()) {
            // Counts records read, not rows kept, so that the steps agree with the RecordCount
            // given to Start even when the filter drops some.
            progress->SetStep(step++);
            progress->ProcessMessages();
            rtl::IPtr<host::IDBFields> f;
            query->GetFields(f);
            rtl::IPtr<ISSCHItem> row;
            NewItem(row);
            // The indexes from here on are positions in LoadSQL.
            row->SetGH(TextOf(*f, 0));
            row->SetXM(TextOf(*f, 1));
            row->SetZZLX(TextOf(*f, 2));
            row->SetZZHM(TextOf(*f, 3));
            // The stored salary and bonus are the amounts before planning; the amounts after
            // planning have no column in the table.
            row->SetCHQBYXZ(AmountOf(*f, 4));
            row->SetCHQQNYCXJJ(AmountOf(*f, 5));
            row->SetYLBX(AmountOf(*f, 6));
            row->SetYLOBX(AmountOf(*f, 7));
            row->SetSYBX(AmountOf(*f, 8));
            row->SetZFGJJ(AmountOf(*f, 9));
            row->SetQT(AmountOf(*f, 10));
            row->SetMSSD(AmountOf(*f, 11));
            row->SetQTNJ(AmountOf(*f, 12));
            row->SetZYKCJZE(AmountOf(*f, 13));
            row->SetSYJKBXF(AmountOf(*f, 14));
            row->SetBZ(TextOf(*f, 15));
            // Filtering happens on the loaded row, not in the SQL. Name and ID number must both
            // pass, and a dropped row skips the planning; continue still advances the query
            // through the loop header.
            if (Condition) {
                const bool exact = Condition->GetExactMatch();
                if (!Passes(row->GetXM(), Condition->GetXM(), exact) ||
                    !Passes(row->GetZZHM(), Condition->GetZZHM(), exact))
                    continue;
            }
            // Planned before it is added, so the list receives a row whose figures are complete.
            row->DoSSCH();
            Items->Add(row.get());
        }
        return 0;
    });
}

int32_t TSSCHManager::InsertOrUpdateObject(ISSCHItems* Items, host::IProgressView* Progress, bool Accumulate) {
    rtl::IPtr<host::IProgressView> progress = ProgressViewOrDefault(rtl::IPtr<host::IProgressView>(Progress));
    progress->ShowBusy("");
    TScopeExit finisher([&progress] { progress->Finish(); });
    // Row 0 is the summary, so a list of one row holds no employee. That counts as success, and
    // the caller then commits.
    if (!Items || Items->GetCount() < 2)
        return 0;
    TPlanTable table;
    // Starts at 1 to keep the summary row out of the table.
    for (int32_t i = 1; i < Items->GetCount(); ++i) {
        progress->SetStep(i);
        progress->ProcessMessages();
        rtl::IPtr<ISSCHItem> row;
        Items->GetItem(i, row);
        if (!row)
            throw rtl::Exception(rtl::Format("第%d行不是筹划信息。", {i}));
        rtl::IPtr<host::IDBQuery> query;
        // Looked up row by row, inside the caller's transaction, so a repeated ID finds the record
        // its first occurrence wrote. Two rows of 3000 and 2000 for one new ID end as 5000 when
        // accumulating and as 2000 when replacing.
        if (!table.Open(RecordCheckSQL, table.RecordKey(*row), query)) {
            ReportDBFailure("InsertOrUpdateObject", table.LastError());
            return -1;
        }
        rtl::IPtr<host::IDBFields> f;
        // COUNT(*) yields exactly one row even when nothing matches, so field 0 is read without an
        // Eof test.
        query->GetFields(f);
        rtl::IPtr<host::IDBValue> count;
        f->Field(0, count);
        host::TDBParams params;
        const std::string* sql;
        const host::TDBParams key = table.RecordKey(*row);
        if (count->AsInteger() == 0) {
            sql = &InsertSQL;
            params = {int64_t(table.AgentId()),
                      table.Period(),
                      row->GetGH(),
                      row->GetXM(),
                      row->GetZZLX(),
                      row->GetZZHM(),
                      Amount(row->GetCHQBYXZ()),
                      Amount(row->GetCHQQNYCXJJ()),
                      Amount(row->GetYLBX()),
                      Amount(row->GetYLOBX()),
                      Amount(row->GetSYBX()),
                      Amount(row->GetZFGJJ()),
                      Amount(row->GetQT()),
                      Amount(row->GetMSSD()),
                      Amount(row->GetQTNJ()),
                      Amount(row->GetZYKCJZE()),
                      Amount(row->GetSYJKBXF()),
                      row->GetBZ()};
        } else if (Accumulate) {
            // The key is appended after the amounts because the SET placeholders come before those
            // of the WHERE clause: two amounts plus four key values here, twelve plus four in the
            // replacing branch.
            sql = &AccumulateSQL;
            params = {Amount(row->GetCHQBYXZ()), Amount(row->GetCHQQNYCXJJ())};
            params.insert(params.end(), key.begin(), key.end());
        } else {
            sql = &ReplaceSQL;
            params = {Amount(row->GetCHQBYXZ()), Amount(row->GetCHQQNYCXJJ()), Amount(row->GetYLBX()),
                      Amount(row->GetYLOBX()),   Amount(row->GetSYBX()),       Amount(row->GetZFGJJ()),
                      Amount(row->GetQT()),      Amount(row->GetMSSD()),       Amount(row->GetQTNJ()),
                      Amount(row->GetZYKCJZE()), Amount(row->GetSYJKBXF()),    row->GetBZ()};
            params.insert(params.end(), key.begin(), key.end());
        }
        // Stops at the first failure; the rows already written are undone by the caller's
        // rollback, not here.
        if (!table.Execute(*sql, params)) {
            ReportDBFailure("InsertOrUpdateObject", table.LastError());
            return -1;
        }
    }
    return 0;
}

// A month without records also answers 0, since a DELETE that matches nothing is not an error.
// Kept apart from DeleteAllObject so that an import can empty the month without announcing it.
int32_t TSSCHManager::DeleteMonth() {
    TPlanTable table;
    if (!table.Execute(MonthDeleteSQL, table.Key())) {
        ReportDBFailure("DeleteAllObject", table.LastError());
        return -1;
    }
    return 0;
}

int32_t TSSCHManager::DeleteAllObject() {
    if (DeleteMonth() != 0)
        return -1;
    FErrorInfo->Add(host::ERROR_LEVEL_MESSAGE, "整月数据删除成功。");
    return 0;
}

bool TSSCHManager::MonthHasRecords() {
    TPlanTable table;
    rtl::IPtr<host::IDBQuery> query;
    if (!table.Open(MonthCheckSQL, table.Key(), query)) {
        ReportDBFailure("checkImportedFromExcel", table.LastError());
        return false;
    }
    // False can mean an empty month or a failed query; only the failure adds an entry to the error
    // collector.
    return !query->Eof();
}

int32_t TSSCHManager::InPlanTransaction(const char* operation, const std::function<int32_t()>& body) {
    // This object issues only the savepoint statements; body builds its own TPlanTable. The
    // bracket therefore relies on both reaching the same database connection.
    TPlanTable table;
    if (!table.Execute(BeginSQL, {})) {
        ReportDBFailure(operation, table.LastError());
        return -1;
    }
    int32_t result = -1;
    try {
        result = body();
    } catch (const rtl::Exception&) {
        // Rolled back before the exception travels on, so the savepoint is already closed when an
        // outer guard handles it.
        table.Execute(RollbackSQL, {});
        throw;
    }
    if (result == 0 && table.Execute(CommitSQL, {}))
        return 0;
    // Reached with 0 only when the commit itself failed; a failing body is left to report its own
    // error. The reason must be read before the rollback below, which may overwrite LastError.
    if (result == 0)
        ReportDBFailure(operation, table.LastError());
    // Any non-zero answer of body ends here and is returned as -1, whatever its value was.
    table.Execute(RollbackSQL, {});
    return -1;
}

int32_t TSSCHManager::StoreImported(ISSCHItems* Items, bool Accumulate, host::IProgressView* Progress) {
    return InPlanTransaction("ImportFromExcel", [&] {
        // The delete shares the transaction with the inserts, so a failure at a later row brings
        // the old month back. If the delete fails, no row is written.
        int32_t result = Accumulate ? 0 : DeleteMonth();
        return result == 0 ? InsertOrUpdateObject(Items, Progress, Accumulate) : result;
    });
}

int32_t TSSCHManager::SaveObjects(ISSCHItems* Items, std::string& Options, host::IProgressView* Progress) {
    return Guarded("SaveObjects", [&]() -> int32_t {
        return InPlanTransaction("SaveObjects", [&]() -> int32_t {
            rtl::IPtr<host::IBaseFuncs> funcs = RequireBaseFuncs();
            // INSERT and UPDATE take the same path, because each row's own look-up decides which
            // statement runs. The comparison is case-sensitive, and a missing or other value
            // changes nothing and still answers 0.
            const std::string saveType = funcs->GetParamValue(Options, "SAVETYPE");
            if (saveType == "INSERT" || saveType == "UPDATE")
                return InsertOrUpdateObject(Items, Progress, false);
            if (saveType == "DELFFYF")
                return DeleteAllObject();
            return 0;
        });
    });
}

void GetSSCHManager(rtl::IPtr<ISSCHManager>& Manager) {
    // Held by reference, so the assignment below fills the shared slot. After FinalizeSSCHManager
    // has emptied it, another call would make a new manager with its own columns and error
    // collector.
    rtl::IPtr<ISSCHManager>& one = TheManager();
    if (!one)
        one = TBusinessObject::Create<TSSCHManager>();
    Manager = one;
}

void FinalizeSSCHManager() {
    // Releases only the module's own reference; a form that still holds the manager in its own
    // pointer keeps it alive.
    TheManager() = nullptr;
}

namespace {
// The process-wide manager holds host items: it goes at unload, before the module lets go of the host.
const TUnitFinalization ManagerUnload(&FinalizeSSCHManager);
} // namespace

} // namespace zov
