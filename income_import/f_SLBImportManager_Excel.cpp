// The import engine's formulas, key index and the Excel import with its merge and report.

#include "income_import/f_SLBImportManagerInternal.h"

#include "frame/f_BusinessObject.h"
#include "frame/f_Log.h"
#include "frame/f_ServiceFactory.h"
#include "income_import/f_Expression.h"
#include "income_import/f_SLBFileTitles.h"
#include "platform/hostapi/BaseFuncs.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace zov {

using rtl::IPtr;

namespace {

constexpr const char* CRLF = "\r\n";
constexpr int32_t MarkColor = 255;
constexpr int32_t ListHashSize = 389;

// Seeding run.Records from FItems and the lookup in MergeRecord both use this key. If the two
// built it differently, a second import of the same person would add a new record instead of
// updating the old one.
std::string RecordKey(host::ITaxItem* record) {
    return record->GetZZLX() + "_" + record->GetZZHM();
}

// A cell of a calculated target as it may enter a formula: blanks around it and well-placed thousands separators
// go, a blank cell is 0, a negative amount is bracketed so that it follows any operator. False when it is still no
// number, and for misplaced commas ("1.000,50"), which no reading turns into the amount meant.
bool NumericCellText(const std::string& cell, std::string& text) {
    if (!rtl::TryDropThousandsSeparators(rtl::Trim(cell), text))
        return false;
    if (text.empty())
        text = "0";
    if (!IsPlainNumber(text))
        return false;
    // With a cell of -5 the formula 100-$f1.03 becomes 100-(-5) rather than 100--5. EquationToData
    // also looks at the leading bracket to send a lone negative number to the evaluator.
    if (text[0] == '-') {
        text.insert(text.begin(), '(');
        text.push_back(')');
    }
    return true;
}

// The item's messages go with its values: Assign copies the values only.
void CopyItemErrors(host::ITaxItem* from, host::ITaxItem* to) {
    IPtr<host::IErrorInfo> source, target;
    from->GetErrorInfo(source);
    to->GetErrorInfo(target);
    if (source && target)
        target->Assign(source.get());
}

// Text that is no amount gives a default Currency instead of an exception, so the fields
// ImportRows fills through this function do not reject a row.
rtl::Currency CurrencyOf(const std::string& text) {
    rtl::Currency value;
    return rtl::TryStrToCurr(rtl::Trim(text), value) ? value : rtl::Currency();
}

} // namespace

// Turns captions into column numbers by plain text replacement: if 工号 stands in column 3, f1.【工号】
// becomes $f1.03. The closing bracket keeps a caption from matching inside a longer one.
// FFileTitles1 and FFileTitles2 must already describe the workbooks being read, and a caption
// found in neither list stays in the text unchanged.
std::string TSLBImportManager::ExpressToEquation(const std::string& text) {
    IPtr<host::IBaseFuncs> funcs;
    GetBaseFuncs(funcs);
    std::string result = text;
    auto convert = [&](const IPtr<ISLBTitles>& titles, const char* stored, const char* equation) {
        if (!titles)
            return;
        for (int i = 0; i < titles->GetCount(); ++i) {
            IPtr<ISLBTitle> title = titles->GetTitle(i);
            std::string from = stored + BracketCaption(title->GetCaption());
            std::string to = equation + funcs->PadNumber(rtl::IntToStr(title->GetColIndex()), 2);
            result = rtl::StringReplace(result, from, to, {rtl::rfReplaceAll});
        }
    };
    convert(FFileTitles1, "f1.", "$f1.");
    convert(FFileTitles2, "f2.", "$f2.");
    return result;
}

void TSLBImportManager::MarkCalcSetting(ISLBImportSetting* setting) {
    if (setting->GetSetting().find_first_of("+-*/") != std::string::npos)
        setting->SetCanCalc(1);
}

int32_t TSLBImportManager::ExpressConvertToEquation() {
    return Guarded("ExpressConvertToEquation", -1, [this] {
        // Loading again brings back the captions, which an earlier conversion replaced in memory
        // by column numbers, so the new numbers follow the current titles. Objects taken from
        // FRules before this call belong to the old document.
        FRules = LoadImportRules(FRuleFileName);
        IPtr<ISLBImportSettings> settings = FRules->GetImportSettings();
        for (int i = 0; i < settings->GetCount(); ++i) {
            IPtr<ISLBImportSetting> setting = settings->GetImportSetting(i);
            // EquationToData recognises this marker by an exact comparison, so it is left as it
            // is, and the target keeps the CanCalc of the rule file.
            if (setting->GetSetting() == SLBFixedValue)
                continue;
            setting->SetSetting(ExpressToEquation(setting->GetSetting()));
            // Marking has to follow the conversion: a caption such as 水/电 holds an operator
            // character itself, and only after a column number has replaced it does a remaining /
            // belong to the formula.
            MarkCalcSetting(setting.get());
        }
        IPtr<host::IListService> lists;
        GetListService(lists);
        IPtr<host::IStringList> texts;
        lists->NewStringList(texts);
        IPtr<ISLBFileRelations> relations = FRules->GetFileRelations();
        // The texts are set aside before the list is emptied and then added back, converted, in
        // the same order; InitKeyIndex takes the first two for its key.
        for (int i = 0; i < relations->GetCount(); ++i)
            texts->Add(relations->GetRelation(i));
        relations->Clear();
        for (int32_t i = 0; i < texts->Count(); ++i)
            relations->Add(ExpressToEquation(texts->Get(i)));
        return 0;
    });
}

std::string TSLBImportManager::ColumnCaption(int file, int column) {
    IPtr<ISLBTitles> titles = file == 1 ? FFileTitles1 : FFileTitles2;
    if (titles)
        for (int i = 0; i < titles->GetCount(); ++i)
            if (titles->GetTitle(i)->GetColIndex() == column)
                return titles->GetTitle(i)->GetCaption();
    return EquationToken(file, column);
}

// Copies the values out of the XML node so that the row loop does not look attributes up for each
// cell. An absent or empty CanCalc raises a conversion error here.
TImportTarget TImportTarget::From(ISLBImportSetting* setting) {
    return TImportTarget{setting->GetPropName(), setting->GetCaption(), setting->GetSetting(), setting->GetSampleData(),
                         setting->GetCanCalc()};
}

bool TSLBImportManager::EquationToData(ISLBImportSetting* setting, host::IFileCells* cells1, int32_t row1,
                                       host::IFileCells* cells2, int32_t row2, std::string& value,
                                       std::string& reason) {
    return EquationToData(TImportTarget::From(setting), cells1, row1, cells2, row2, value, reason);
}

// Puts the cell texts in place of the references and, for a calculated target, has the result
// evaluated. With $f1.03-$f1.04 and cells of 1,000 and -5 the text becomes 1000-(-5), which
// evaluates to 1005; uncalculated, $f1.01$f1.02 just joins the two cells. On false, value may hold
// a half-built text and reason is what counts.
bool TSLBImportManager::EquationToData(const TImportTarget& target, host::IFileCells* cells1, int32_t row1,
                                       host::IFileCells* cells2, int32_t row2, std::string& value,
                                       std::string& reason) {
    reason.clear();
    const std::string& formula = target.Setting;
    if (formula == SLBFixedValue) {
        value = target.SampleData;
        return true;
    }
    bool calculated = target.CanCalc == 1;
    bool lone = false; // the formula is one column reference
    value.clear();
    try {
        // One pass: what a cell holds is copied and never read as a reference itself.
        for (std::size_t i = 0; i < formula.size();) {
            bool marker = formula.compare(i, 4, "$f1.") == 0 || formula.compare(i, 4, "$f2.") == 0;
            if (!marker) {
                value += formula[i++];
                continue;
            }
            TEquationToken token;
            if (!ReadEquationToken(formula, i, token)) {
                reason = std::string("导入规则[").append(target.Caption).append("]的列引用不正确");
                return false;
            }
            host::IFileCells* cells = token.File == 1 ? cells1 : cells2;
            std::string cell = cells->GetCellText(token.Column, token.File == 1 ? row1 : row2);
            if (calculated) {
                std::string number;
                if (!NumericCellText(cell, number)) {
                    reason = std::string("[")
                                 .append(ColumnCaption(token.File, token.Column))
                                 .append("]列的内容[")
                                 .append(cell)
                                 .append("]不是数字");
                    return false;
                }
                cell = number;
            }
            value += cell;
            // For $f1.03 alone this is true, and a cell of 1,234.50 is returned as 1234.50 without
            // the evaluator. In 0+$f1.03 the reference starts at position 2, so the flag stays
            // false.
            lone = i == 0 && token.Length == formula.size();
            i += token.Length;
        }
        // A target that is one column and a non-negative number: the evaluator would give the same text back.
        // A negative one is bracketed and formatted by the evaluator, which rounds it to 15 digits.
        if (calculated && lone && !value.empty() && value[0] != '(' &&
            value.size() <= static_cast<std::size_t>(MaxExpressionLength))
            return true;
        if (calculated) {
            std::string msg, result;
            if (!ExecExpression(value, msg, result)) {
                reason = std::string("[").append(target.Caption).append("]").append(msg);
                return false;
            }
            value = result;
        }
    } catch (const rtl::Exception& e) {
        // An rtl exception becomes an ordinary failure of this row, so ImportRows goes on with the
        // next one. Other exceptions pass through and, during an import, end in the rollback of
        // DoImportFromExcel.
        LogMessage(std::string("[TSLBImportManager.EquationToData]").append(e.Message()));
        reason = std::string("[").append(target.Caption).append("]").append(e.Message());
        return false;
    }
    return true;
}

bool TSLBImportManager::KeyColumn(const std::string& text, std::size_t pos, int file, int& column) {
    TEquationToken token;
    if (!ReadEquationToken(text, pos, token) || token.File != file)
        return false;
    column = token.Column;
    return true;
}

// Fills keys1 and keys2 with the key text as name and the zero-based row as value. One file is
// keyed by its ZZHM column; two files are keyed by the columns their relations name, and
// ImportRows joins them by looking a key of the first up in the second. The inner function gives 1
// for success and 0 for failure, which the comparison at the end turns into the bool.
bool TSLBImportManager::InitKeyIndex(host::IFileCells* cells1, host::IFileCells* cells2, host::IProgressView* progress,
                                     std::string& report, host::INamedStringList* keys1,
                                     host::INamedStringList* keys2) {
    return Guarded("InitKeyIndex", 0, [&]() -> int32_t {
               IPtr<ISLBFiles> files = FRules->GetFiles();
               // A repeated key keeps its first row; the later rows are reported and not imported.
               auto index = [&](host::IFileCells* cells, int32_t startRow, int col1, int col2,
                                host::INamedStringList* keys, const char* repeated) {
                   int32_t rows = cells->RowCount();
                   progress->SetStepCount(rows);
                   // StartRow counts from 1 and rows from 0: a StartRow of 2 begins at row 1, and
                   // values of 1 or below begin at row 0. Messages add the 1 again.
                   for (int32_t row = std::max(startRow - 1, 0); row < rows; ++row) {
                       progress->SetStep(row);
                       progress->ProcessMessages();
                       std::string key = cells->GetCellText(col1, row);
                       if (col2 >= 0)
                           key.append("_").append(cells->GetCellText(col2, row));
                       // Cells A and 7 give the key A_7; two empty cells give a bare _, which
                       // counts as no key.
                       if (rtl::Trim(key).empty() || (col2 >= 0 && key == "_"))
                           continue;
                       if (keys->IndexOfName(key) >= 0)
                           report += rtl::Format(repeated, {row + 1}) + CRLF;
                       else
                           keys->Add(key, rtl::IntToStr(row));
                   }
               };
               if (files->GetCount() <= 1) {
                   int column = -1;
                   IPtr<ISLBImportSettings> settings = FRules->GetImportSettings();
                   for (int i = 0; i < settings->GetCount(); ++i) {
                       IPtr<ISLBImportSetting> setting = settings->GetImportSetting(i);
                       // The leading column reference of the ZZHM formula is taken. A fixed value
                       // or a reference to the second file leaves column at -1 and ends in the
                       // message below.
                       if (setting->GetPropName() == "ZZHM") {
                           KeyColumn(setting->GetSetting(), 0, 1, column);
                           break;
                       }
                   }
                   if (column < 0) {
                       AddMessage("规则文件错误，找不到身份证号列");
                       return 0;
                   }
                   index(cells1, files->GetFile(0)->GetStartRow(), column, -1, keys1,
                         "读取第%d条数据失败，原因:证照号码重复");
                   return 1;
               }
               IPtr<ISLBFileRelations> relations = FRules->GetFileRelations();
               // Each pair holds the column in the first and in the second file, -1 for none.
               // $f1.02=$f2.05 gives 2 and 5: the first reference is 6 characters long, so the
               // equals sign is expected at position 6 and the second reference at 7. Relations
               // past the second are not used.
               int pair[2][2] = {{-1, -1}, {-1, -1}};
               for (int r = 0; r < std::min(relations->GetCount(), 2); ++r) {
                   std::string relation = relations->GetRelation(r);
                   TEquationToken first;
                   bool ok = ReadEquationToken(relation, 0, first) && first.File == 1 &&
                             relation.compare(first.Length, 1, "=") == 0 &&
                             KeyColumn(relation, first.Length + 1, 2, pair[r][1]);
                   if (!ok) {
                       AddMessage("规则文件错误，找不到文件关联关系对应的列");
                       return 0;
                   }
                   pair[r][0] = first.Column;
               }
               if (pair[0][0] < 0) {
                   AddMessage("规则文件错误，找不到文件关联关系对应的列");
                   return 0;
               }
               // Both calls take the relations in the same order; otherwise the joined keys of the
               // two files would not agree. The two ranges split the part of the progress display
               // that the caller opened.
               progress->SetSubRange(0, 50);
               index(cells1, files->GetFile(0)->GetStartRow(), pair[0][0], pair[1][0], keys1,
                     "读取第%d条数据失败，原因:关联关系重复");
               progress->EndSubRange();
               progress->SetSubRange(50, 100);
               index(cells2, files->GetFile(1)->GetStartRow(), pair[0][1], pair[1][1], keys2,
                     "第二个文件第%d行的关联关系重复，该行未导入");
               progress->EndSubRange();
               return 1;
           }) != 0;
}

// Has to run after the rule targets are set, because it copies ZYKCJZE as it then stands into
// SJJZE and replaces what a rule put there.
void TSLBImportManager::SetDonationFields(host::ITaxItem* record) {
    IPtr<host::IYXLZJZBLCodeDict> ratios;
    GetYXLZJZBLDict(ratios);
    record->SetValueByName("YXLZJZBL", rtl::IntToStr(ratios->DefaultCode()));
    FItemManager->SetFieldText(record, "SJJZE", FItemManager->GetFieldText(record, "ZYKCJZE"));
}

// Adds the new amounts onto the existing record, field by field: 100 and 20.5 give 120.5. Targets
// with a CanCalc of 0 keep the existing value, and since the try stands inside the loop, one field
// that is no amount does not stop the others.
void TSLBImportManager::AccumulateItem(const std::vector<TImportTarget>& targets, host::ITaxItem* existing,
                                       host::ITaxItem* added) {
    for (const TImportTarget& target : targets) {
        if (target.CanCalc == 0)
            continue;
        try {
            rtl::Currency a = rtl::StrToCurr(FItemManager->GetFieldText(existing, target.PropName));
            rtl::Currency b = rtl::StrToCurr(FItemManager->GetFieldText(added, target.PropName));
            FItemManager->SetFieldText(existing, target.PropName, rtl::CurrToStr(a + b));
        } catch (const rtl::Exception&) {
            // A field that cannot be added up keeps the existing record's value.
        }
    }
}

int32_t TSLBImportManager::ImportFromExcel(host::IProgressView* progress) {
    return Guarded("ImportFromExcel", -1, [this, progress] {
        IPtr<host::IProgressView> view = ProgressViewOrDefault(IPtr<host::IProgressView>(progress));
        TScopeExit finish([&view] { view->Finish(); });
        return DoImportFromExcel(view.get());
    });
}

// One import's row loop: the open workbooks, the key index, what the rows gave, and what a failure puts back.
struct TSLBImportManager::TImportRun {
    IPtr<host::IExcelService> Service1, Service2;
    IPtr<host::IFileCells> Cells1, Cells2;
    IPtr<host::INamedStringList> Keys1, Keys2;
    IPtr<host::INamedInterfaceList> Records;
    std::vector<TImportTarget> Targets; // the rules' settings, read once
    std::string Report;
    int32_t MarkColumn = 0;
    bool Marked = false;
    int32_t Added = 0;
    int32_t Updated = 0;
    bool Asked = false;
    bool Accumulate = false;

    // Items and the faulty records as they were (new records are appended to Items), a copy of every record of
    // Items from before the run changed it, and the records the run made or copied.
    int32_t ItemCount = 0;
    std::vector<IPtr<host::ITaxItem>> Faulty;
    std::vector<std::pair<IPtr<host::ITaxItem>, IPtr<host::ITaxItem>>> Copies;
    std::unordered_set<host::ITaxItem*> Touched;

    // The reason goes into the first column past the data, so no value of the row is overwritten.
    void Mark(int32_t row, const std::string& reason) {
        Cells1->SetCellText(MarkColumn, row, reason);
        Cells1->SetCellColor(MarkColumn, row, MarkColor);
        Marked = true;
    }
    void Fail(int32_t row, const std::string& reason) {
        Report += rtl::Format("读取第%d条数据失败，原因:%s", {row + 1, reason}) + CRLF;
        Mark(row, reason);
    }
};

// Runs in two halves. Up to the key index a refusal just returns -1, with no record changed yet;
// after it, failures are exceptions and lead to RollBack. A row that is rejected is neither: it
// goes into the report and the other rows are still imported.
int32_t TSLBImportManager::DoImportFromExcel(host::IProgressView* view) {
    if (!FItemManager || !FItems || !FExceptionItems)
        throw rtl::Exception("主程序的工资薪金管理器不可用。");
    TImportRun run;
    FErrorInfo->Clear();
    std::string rule(51, '=');
    run.Report = rule + CRLF + "导入结果" + CRLF + rule + CRLF;
    view->Start("正在导入数据...", 100, "进度");

    IPtr<host::IListService> lists;
    GetListService(lists);
    lists->NewNamedInterfaceList(ListHashSize, run.Records);
    for (int32_t i = 0; i < FItems->GetCount(); ++i) {
        IPtr<host::ITaxItem> item;
        FItems->GetTaxItem(i, item);
        if (item)
            run.Records->Add(RecordKey(item.get()), item);
    }
    if (!ReadToCells(run.Service1, run.Service2))
        return -1;
    run.Cells1 = run.Service1->GetActiveSheet()->GetCells();
    run.Cells2 = run.Service2->GetActiveSheet()->GetCells();
    // The files may have been saved again since the title check: the references follow the workbooks read now.
    if (!MatchOpenedFiles(run.Cells1.get(), run.Cells2.get()) || ExpressConvertToEquation() != 0)
        return -1;
    // Taken before any mark is written, because a mark widens the sheet; this way all reasons land
    // in the same column.
    run.MarkColumn = run.Cells1->ColCount();

    view->SetSubRange(0, 40);
    lists->NewNamedStringList(ListHashSize, run.Keys1);
    lists->NewNamedStringList(ListHashSize, run.Keys2);
    if (!InitKeyIndex(run.Cells1.get(), run.Cells2.get(), view, run.Report, run.Keys1.get(), run.Keys2.get())) {
        view->EndSubRange();
        return -1;
    }
    if (run.Keys1->Count() == 0) {
        AddMessage("没有找到有效的数据，请检查！");
        view->EndSubRange();
        return -1;
    }
    view->EndSubRange();

    // From here the rows change the records; a failure before the report is written puts them back.
    run.ItemCount = FItems->GetCount();
    for (int32_t i = 0; i < FExceptionItems->GetCount(); ++i) {
        IPtr<host::ITaxItem> item;
        FExceptionItems->GetTaxItem(i, item);
        run.Faulty.push_back(item);
    }
    try {
        ImportRows(run, view);
        // An .xlsx file keeps no marks; other workbooks get the reasons back only when a row failed.
        if (run.Marked && !rtl::SameText(rtl::ExtractFileExt(run.Service1->GetFileName()), ".xlsx") &&
            !run.Service1->SaveToFile({}))
            run.Report += rtl::Format("错误原因未能写回文件[%s]，原因:%s",
                                      {run.Service1->GetFileName(), run.Service1->GetLastError()}) +
                          CRLF;
        if (run.Added > 0)
            run.Report += CRLF + rtl::Format("本次导入增加%d条收入信息。", {run.Added});
        if (run.Updated > 0)
            run.Report += CRLF + rtl::Format("本次导入更新%d条收入信息。", {run.Updated});
        // Writing the report belongs to the protected part: if it throws, the records go back as
        // well.
        AddReportFile(run.Report, *FErrorInfo);
    } catch (...) {
        RollBack(run);
        throw;
    }
    FModified = true;
    return 0;
}

// Takes one key at a time: finds its rows, fills a fresh record from the targets, checks it,
// merges it into the stored records, then calculates and checks the stored record. It follows
// Keys1, so a row found only in the second file is passed over without a message.
void TSLBImportManager::ImportRows(TImportRun& run, host::IProgressView* view) {
    bool twoFiles = FRules->GetFiles()->GetCount() > 1;
    view->SetSubRange(40, 100);
    int32_t keyCount = run.Keys1->Count();
    view->SetStepCount(keyCount);
    IPtr<ISLBImportSettings> settings = FRules->GetImportSettings();
    for (int i = 0; i < settings->GetCount(); ++i)
        run.Targets.push_back(TImportTarget::From(settings->GetImportSetting(i).get()));

    for (int32_t k = 0; k < keyCount; ++k) {
        view->SetStep(k);
        view->ProcessMessages();
        int32_t row1 = rtl::StrToIntDef(run.Keys1->Values(k), 0);
        int32_t row2 = 0;
        if (twoFiles) {
            int32_t index2 = run.Keys2->IndexOfName(run.Keys1->Names(k));
            if (index2 < 0) {
                run.Fail(row1, "第二个文件中没有对应的数据");
                continue;
            }
            row2 = rtl::StrToIntDef(run.Keys2->Values(index2), 0);
        }
        IPtr<host::ITaxItem> record;
        NewItem(record);
        IPtr<host::ITaxItemZCGZXJ> wage;
        rtl::Supports<host::ITaxItemZCGZXJ>(record, &wage);

        bool dropped = false;
        for (const TImportTarget& target : run.Targets) {
            std::string value, reason;
            if (!EquationToData(target, run.Cells1.get(), row1, run.Cells2.get(), row2, value, reason)) {
                run.Fail(row1, reason);
                dropped = true;
                break;
            }
            try {
                const std::string& prop = target.PropName;
                if (prop == "NJGRBF" && wage)
                    wage->SetAnnuity(CurrencyOf(value));
                else if (prop == "QT" && wage)
                    wage->SetQT(CurrencyOf(value));
                else
                    FItemManager->SetFieldText(record.get(), prop, value);
            } catch (const rtl::Exception&) {
                run.Report += rtl::Format("读取第%d条数据失败，原因：数据异常", {row1 + 1}) + CRLF;
                run.Mark(row1, "数据异常");
                break;
            }
        }
        if (dropped)
            continue;
        SetDonationFields(record.get());
        std::string reason;
        // Checked before the merge, so a refused row leaves the stored record with the same key as
        // it was.
        if (!CheckImportToDKDJ(record.get(), reason)) {
            run.Fail(row1, reason);
            continue;
        }

        // From here record is the stored one. When amounts are accumulated, the calculation and
        // the field check therefore see the totals, not the amounts of this row alone.
        record = MergeRecord(run, record);
        record->Calculate(0);
        std::string fieldCodes;
        // Unlike a row that failed earlier, a record with bad fields stays in the list and in the
        // counts; it goes to SetError, and the report gives the reason.
        if (record->CheckFields(fieldCodes, 0) == -1) {
            SetError(record.get(), fieldCodes);
            IPtr<host::IErrorInfo> itemErrors;
            record->GetErrorInfo(itemErrors);
            std::string why = itemErrors ? itemErrors->GetText() : std::string();
            run.Report += rtl::Format("第%d条数据存在问题，原因:%s", {row1 + 1, why}) + CRLF;
            run.Mark(row1, why);
        } else {
            ClearError(record.get());
        }
    }
    view->EndSubRange();
}

// Returns the record the caller must go on with: the new one when its key is unknown, otherwise
// the existing one with the new values worked in.
IPtr<host::ITaxItem> TSLBImportManager::MergeRecord(TImportRun& run, const IPtr<host::ITaxItem>& record) {
    std::string key = RecordKey(record.get());
    IPtr<host::ITaxItem> existing;
    rtl::Supports<host::ITaxItem>(run.Records->Find(key), &existing);
    if (!existing) {
        run.Records->Add(key, record);
        FItems->AddTaxItem(record.get());
        // New records count as touched, so a later row with the same key makes no copy of them;
        // RollBack removes them by position instead.
        run.Touched.insert(record.get());
        ++run.Added;
        return record;
    }
    // Found: a record of an earlier import of the month, or one an earlier row of this import gave.
    int32_t mode = FRules->GetImportMode();
    // The question comes with the first match, and not at all when every key is new; the answer
    // then holds for the rest of the run.
    if (mode == 2 && !run.Asked) {
        IPtr<host::IUIService> ui;
        GetUIService(ui);
        run.Accumulate = ui->Confirm("本月您已经导入过工资薪金，本次导入是否和之前导入的工资薪金进行累加？");
        run.Asked = true;
    }
    // The insertion succeeds only for the first change, so the copy shows the record before the
    // run even when several rows hit it.
    if (run.Touched.insert(existing.get()).second) {
        IPtr<host::ITaxItem> copy;
        FItemManager->NewItem(copy, existing->GetItemCode());
        copy->Assign(existing.get());
        CopyItemErrors(existing.get(), copy.get());
        run.Copies.emplace_back(existing, copy);
    }
    // For a calculated field, a stored 5000 and a row of 300 give 5300 in mode 1, or in mode 2
    // after a yes; otherwise the row replaces it with 300. Assign works on the existing object, so
    // FItems and run.Records need no update.
    if (mode == 1 || (mode == 2 && run.Accumulate))
        AccumulateItem(run.Targets, existing.get(), record.get());
    else
        existing->Assign(record.get());
    ++run.Updated;
    return existing;
}

void TSLBImportManager::RollBack(TImportRun& run) {
    for (const auto& [record, copy] : run.Copies) {
        record->Assign(copy.get());
        CopyItemErrors(copy.get(), record.get());
    }
    // Works because the rows only append: with an ItemCount of 10 and 13 items now, indexes 12, 11
    // and 10 go.
    while (FItems->GetCount() > run.ItemCount)
        FItems->Delete(FItems->GetCount() - 1);
    FExceptionItems->Clear();
    for (const IPtr<host::ITaxItem>& record : run.Faulty)
        FExceptionItems->AddTaxItem(record.get());
}

// Compares the captions of the opened workbooks with the rules and then takes over the titles as
// read. Since TitlesMatch ignores the order, a workbook with moved columns is accepted, and
// ExpressConvertToEquation, which must follow, picks up the new column numbers.
bool TSLBImportManager::MatchOpenedFiles(host::IFileCells* cells1, host::IFileCells* cells2) {
    IPtr<ISLBFiles> files = FRules->GetFiles();
    // Rules without files (no rule file) fail when they are read again for the conversion.
    if (files->GetCount() == 0)
        return true;
    bool twoFiles = files->GetCount() > 1;
    IPtr<ISLBFile> file0 = files->GetFile(0);
    IPtr<ISLBTitles> titles1 = ReadFileTitles(cells1, file0->GetStartRow());
    if (!TitlesMatch(titles1, file0->GetTitles())) {
        AddMessage(twoFiles ? "选择的第一个文件格式与规则设置中的文件不一致。"
                            : "待导入的Excel文件与导入规则中文件格式不一致。");
        return false;
    }
    IPtr<ISLBTitles> titles2 = FFileTitles2;
    if (twoFiles) {
        IPtr<ISLBFile> file1 = files->GetFile(1);
        titles2 = ReadFileTitles(cells2, file1->GetStartRow());
        if (!TitlesMatch(titles2, file1->GetTitles())) {
            AddMessage("选择的第二个文件格式与规则设置中的文件不一致。");
            return false;
        }
    }
    // Set only after the comparisons have passed, so a refusal leaves the previous titles in
    // place.
    FFileTitles1 = titles1;
    FFileTitles2 = titles2;
    return true;
}

} // namespace zov
