/*
 * Checks that an import engine's records survive the trip to its data file and back. Two free
 * functions turn a list of values into a bar-separated line and text back into lists of values,
 * and the engine's SaveData and LoadData use that format on disk under DataFileName. The fixture's
 * Engine is usually the saving side. A test that wants proof from the disk makes a second engine,
 * which holds no records until something is added or loaded. Both use the same file name, so the
 * file must be saved or written before the load.
 */
#include "income_import/f_SLBImportData.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "tests/income_import/SLBImportTesting.h"

#include <gtest/gtest.h>

namespace importtest {
namespace {

using rtl::IPtr;
namespace fs = std::filesystem;

// Shows when a value needs quotes: when it holds a bar, a single or double quote or a line break,
// starts with a blank, or would be taken for the marker of an empty value. Inner double quotes are
// doubled. An empty value is written as a bare NULL, so the text NULL itself gets quotes to stay
// distinct.
TEST(DataFileLineTest, EveryValueReadsBackAsWritten) {
    struct Case {
        const char* Value;
        const char* Written;
    } cases[] = {
        {"张三", "张三|"},
        {"", "NULL|"},
        {"NULL", "\"NULL\"|"},
        {"12345.67", "12345.67|"},
        {"奖金|补发", "\"奖金|补发\"|"},
        {"O'Brien", "\"O'Brien\"|"},
        {"他说\"好\"", "\"他说\"\"好\"\"\"|"},
        {"  前导空格", "\"  前导空格\"|"},
        {"尾部空格  ", "尾部空格  |"},
        {"两\r\n行", "\"两\r\n行\"|"},
    };
    for (const Case& c : cases) {
        // The value stands between A and B, so a mistake in its quotes or its closing bar would
        // also shift or swallow B.
        std::string line = zov::DataFileLine({"A", c.Value, "B"});
        EXPECT_EQ(line, std::string("A|") + c.Written + "B|") << c.Value;
        // DataFileLine ends with a bar and no line break, so the break is added here. The value
        // with a break inside its quotes must still come back as one line.
        auto lines = zov::ReadDataFileLines(line + "\r\n");
        ASSERT_EQ(lines.size(), 1u) << c.Value;
        EXPECT_EQ(lines[0], (std::vector<std::string>{"A", c.Value, "B"})) << c.Value;
    }
}

// Covers input looser than what DataFileLine writes: blanks before an unquoted value are dropped,
// a lone line feed ends a line, and the last line needs no ending. A blank line gives an empty
// list, while empty text gives no lines.
TEST(DataFileLineTest, ReadsLinesOfOlderFiles) {
    struct Case {
        const char* Text;
        std::vector<std::vector<std::string>> Lines;
    } cases[] = {
        {"GH|XM|\r\n001|  张三|\r\n", {{"GH", "XM"}, {"001", "张三"}}},
        {"A|B|\n1|NULL|\n", {{"A", "B"}, {"1", ""}}},
        // An empty field gives nothing: the values after it move up one place, as older files were read.
        {"A|B|C|\r\n1||3|", {{"A", "B", "C"}, {"1", "3"}}},
        {"\r\nA|\r\n", {{}, {"A"}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zov::ReadDataFileLines(c.Text), c.Lines) << c.Text;
}

class DataFileTest : public ImportEngineTest {
protected:
    // Fields are set in the order given, which matters where one setter fills another field: a
    // test that wants SRE at zero must list it after SRE_CJ. The returned pointer refers to the
    // record in the engine, so a test can compare it later or mark it.
    IPtr<host::ITaxItem> Add(const std::vector<std::pair<std::string, std::string>>& fields) {
        IPtr<host::ITaxItem> record;
        Engine->NewItem(record);
        for (const auto& [code, text] : fields)
            record->SetValueByName(code, text);
        IPtr<host::ITaxItems> items;
        Engine->GetItems(items);
        items->AddTaxItem(record.get());
        return record;
    }
    // A second engine of the same agent and period, as the screen makes when it is opened again.
    IPtr<zov::TZCGZXJSLBImportManager> Reopen() {
        IPtr<zov::TZCGZXJSLBImportManager> engine = rtl::MakeIntf<zov::TZCGZXJSLBImportManager>();
        // An EXPECT is used because the ASSERT macros return without a value and do not compile in
        // a function that returns one. Nothing is loaded here, so a test can still add records or
        // replace the file before it calls LoadData.
        EXPECT_EQ(engine->Init(0, nullptr), 0);
        return engine;
    }
    static IPtr<host::ITaxItem> At(const IPtr<zov::TZCGZXJSLBImportManager>& engine, int index) {
        IPtr<host::ITaxItems> items;
        engine->GetItems(items);
        IPtr<host::ITaxItem> item;
        items->GetTaxItem(index, item);
        return item;
    }
    static int Count(const IPtr<zov::TZCGZXJSLBImportManager>& engine) {
        IPtr<host::ITaxItems> items;
        engine->GetItems(items);
        return items->GetCount();
    }
    // The text is empty when no error was recorded, which DamagedFiles uses to show that a load
    // stayed silent.
    static std::string ErrorText(const IPtr<zov::TZCGZXJSLBImportManager>& engine) {
        IPtr<host::IErrorInfo> errors;
        engine->GetErrorInfo(errors);
        return errors->GetAllText();
    }
    // Reads the disk again at each call, so it shows the file as the last save left it.
    std::string FileText() { return rtl::DecodeTextFile(rtl::ReadFileBytes(Engine->DataFileName())); }
};

// Raw currency values count ten-thousandths: 12345.67 is 123456700 and 0.01 is 100. Amounts are
// compared in that form, so an error of a single fen cannot hide in formatting or rounding.
TEST_F(DataFileTest, RecordsComeBackWithChineseTextAndMoneyToTheFen) {
    Add({{"GH", "0001"}, {"XM", "王伟"}, {"ZZHM", ID1}, {"SRE_CJ", "12345.67"}, {"YLBX", "0.01"}, {"BZ", ""}});
    Add({{"GH", "0002"},
         {"XM", "李芳"},
         {"ZZHM", ID2},
         {"SRE_CJ", "8000.05"},
         {"ZFGJJ", "960.40"},
         {"BZ", "补发|六月"}});
    // Set by hand so that the check after the save proves that SaveData cleared the flag.
    Engine->SetModified(true);
    ASSERT_EQ(Engine->SaveData(nullptr), 0) << Messages();
    EXPECT_FALSE(Engine->GetModified());
    EXPECT_EQ(Messages(), "数据保存成功！");

    std::vector<std::vector<std::string>> lines = zov::ReadDataFileLines(FileText());
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::string>& header = lines[0];
    // The column is found by its name in the header, so the test does not depend on the order in
    // which the engine writes the fields. A missing name would give the header's size, which the
    // next check stops before it is used as an index.
    auto bz = std::find(header.begin(), header.end(), "BZ") - header.begin();
    ASSERT_LT(bz, static_cast<long>(header.size()));
    // The reader turns the marker back into an empty value; the raw text is searched next to show
    // that the marker itself is in the file.
    EXPECT_EQ(lines[1][bz], "");
    EXPECT_NE(FileText().find("|NULL|"), std::string::npos);
    EXPECT_EQ(FileText().substr(0, FileText().find("\r\n")).back(), '|');

    IPtr<zov::TZCGZXJSLBImportManager> again = Reopen();
    ASSERT_EQ(again->LoadData(nullptr), 0) << ErrorText(again);
    ASSERT_EQ(Count(again), 2);
    IPtr<host::ITaxItemZCGZXJ> first, second;
    ASSERT_TRUE(rtl::Supports<host::ITaxItemZCGZXJ>(At(again, 0), &first));
    ASSERT_TRUE(rtl::Supports<host::ITaxItemZCGZXJ>(At(again, 1), &second));
    EXPECT_EQ(first->GetXM(), "王伟");
    EXPECT_EQ(first->GetGH(), "0001");
    EXPECT_EQ(first->GetZZHM(), ID1);
    EXPECT_EQ(Money(first, "SRE_CJ"), rtl::Currency::FromRaw(123456700));
    EXPECT_EQ(first->GetYLBX(), rtl::Currency::FromRaw(100));
    EXPECT_EQ(first->GetBZ(), "");
    EXPECT_EQ(second->GetXM(), "李芳");
    EXPECT_EQ(Money(second, "SRE_CJ"), rtl::Currency::FromRaw(80000500));
    EXPECT_EQ(second->GetZFGJJ(), rtl::Currency::FromRaw(9604000));
    // A bar inside a remark no longer pushes the fields after it out of place.
    EXPECT_EQ(second->GetBZ(), "补发|六月");
    // Filling the records from the file does not count as a change by the user.
    EXPECT_FALSE(again->GetModified());
}

TEST_F(DataFileTest, ZeroMoneyIsWrittenAndLeavesTheDefaultOnLoading) {
    Add({{"XM", "张强"}, {"ZZHM", ID3}, {"SRE_CJ", "0"}, {"JMSE", "15.5"}});
    ASSERT_EQ(Engine->SaveData(nullptr), 0);
    // A zero amount is written as a figure, unlike an empty text, which becomes the NULL marker.
    EXPECT_NE(FileText().find("|0.00|"), std::string::npos);
    IPtr<zov::TZCGZXJSLBImportManager> again = Reopen();
    ASSERT_EQ(again->LoadData(nullptr), 0);
    ASSERT_EQ(Count(again), 1);
    EXPECT_EQ(At(again, 0)->GetValueByName("SRE_CJ"), "0.00");
    EXPECT_EQ(At(again, 0)->GetJMSE(), rtl::Currency::FromRaw(155000));
}

TEST_F(DataFileTest, ARoundTripReturnsEveryFieldAsSaved) {
    // The host's SRE_CJ setter also fills SRE; a saved SRE of 0.00 must not come back as the gross wage.
    IPtr<host::ITaxItem> saved =
        Add({{"XM", "王伟"}, {"ZZHM", ID1}, {"SRE_CJ", "8000"}, {"SRE", "0"}, {"JMSE", "0"}, {"YLBX", "12.5"}});
    // SRE_CJ put 8000 into SRE and the later entry set it back to zero. Without that starting
    // point the comparison below would not show whether loading restores the zero.
    ASSERT_EQ(saved->GetValueByName("SRE"), "0.00");
    ASSERT_EQ(Engine->SaveData(nullptr), 0);
    IPtr<zov::TZCGZXJSLBImportManager> again = Reopen();
    ASSERT_EQ(again->LoadData(nullptr), 0);
    ASSERT_EQ(Count(again), 1);
    IPtr<host::ITaxItem> loaded = At(again, 0);
    // The names come from the record itself, so a field added to the record is compared without a
    // change here.
    for (int32_t f = 0; f < saved->FieldCount(); ++f) {
        std::string name = saved->FieldName(f);
        EXPECT_EQ(loaded->GetValueByName(name), saved->GetValueByName(name)) << name;
    }
}

// The first save creates the file, so its absence later is the work of the second save. An engine
// without records leaves no file behind, and both loading and saving in that state answer 0.
TEST_F(DataFileTest, SavingNoRecordsRemovesTheFile) {
    Add({{"XM", "王娜"}, {"ZZHM", ID4}});
    ASSERT_EQ(Engine->SaveData(nullptr), 0);
    ASSERT_TRUE(rtl::FileExists(Engine->DataFileName()));
    IPtr<host::ITaxItems> items;
    Engine->GetItems(items);
    items->Clear();
    Engine->SetModified(true);
    ASSERT_EQ(Engine->SaveData(nullptr), 0);
    EXPECT_FALSE(rtl::FileExists(Engine->DataFileName()));
    // Removing the file does not clear the flag, in contrast to a save that writes records.
    EXPECT_TRUE(Engine->GetModified());
    // Without a file the screen's engine starts empty.
    IPtr<zov::TZCGZXJSLBImportManager> again = Reopen();
    EXPECT_EQ(again->LoadData(nullptr), 0);
    EXPECT_EQ(Count(again), 0);
    EXPECT_EQ(Engine->SaveData(nullptr), 0);
}

// A load either fails as a whole or takes what it can. Only the empty first line answers -1 with a
// message; missing values, surplus values, unknown names and refused values are passed over
// silently.
TEST_F(DataFileTest, DamagedFiles) {
    struct Case {
        const char* Name;
        std::string Text;
        int Answer;
        // The engine holds one record before the load. For the file without lines the 1 is that
        // record, left in place. For the last three cases it is the loaded one, since adding to
        // the list would give 2.
        int Records;
        const char* Message;
    } cases[] = {
        {"empty first line", "\r\nGH|XM|\r\n0001|王伟|\r\n", -1, 1, "文件不正确，请检查！"},
        {"no lines", "", 0, 1, ""},
        {"short line", "XM|ZZHM|SRE_CJ|BZ|\r\n王伟|" + ID1 + "|\r\n", 0, 1, ""},
        {"value the record refuses", "XM|SRE_CJ|YLBX|\r\n王伟|一万|300.5|\r\n", 0, 1, ""},
        {"extra fields and unknown names", "XM|NOSUCH|\r\n王伟|x|y|z|\r\n", 0, 1, ""},
    };
    for (const Case& c : cases) {
        IPtr<zov::TZCGZXJSLBImportManager> engine = Reopen();
        IPtr<host::ITaxItems> items;
        engine->GetItems(items);
        IPtr<host::ITaxItem> kept;
        engine->NewItem(kept);
        kept->SetXM("原有");
        items->AddTaxItem(kept.get());
        // The cases share one file name, so this replaces the text of the case before. It must
        // happen before LoadData and needs no save by the engine.
        rtl::AtomicWriteFile(engine->DataFileName(), c.Text);
        EXPECT_EQ(engine->LoadData(nullptr), c.Answer) << c.Name;
        EXPECT_EQ(Count(engine), c.Records) << c.Name;
        EXPECT_EQ(ErrorText(engine), c.Message) << c.Name;
    }
    // Loads the refused value again to look at the fields. The record keeps its default of 0.00
    // for SRE_CJ, and YLBX after it is still read: 300.5 is 3005000 raw. A refused value in the
    // spreadsheet import instead ends the work on its row.
    IPtr<zov::TZCGZXJSLBImportManager> engine = Reopen();
    rtl::AtomicWriteFile(engine->DataFileName(), "XM|SRE_CJ|YLBX|\r\n王伟|一万|300.5|\r\n");
    ASSERT_EQ(engine->LoadData(nullptr), 0);
    IPtr<host::ITaxItemZCGZXJ> wage;
    ASSERT_TRUE(rtl::Supports<host::ITaxItemZCGZXJ>(At(engine, 0), &wage));
    EXPECT_EQ(wage->GetXM(), "王伟");
    EXPECT_EQ(wage->GetValueByName("SRE_CJ"), "0.00");
    EXPECT_EQ(wage->GetYLBX(), rtl::Currency::FromRaw(3005000));
}

// One broken cell once made the next load take the whole file for GBK (王伟 came back as 鐜嬩紵): the file says
// that it is UTF-8, so a replacement character, or a byte that is no UTF-8 at all, garbles nothing else.
TEST_F(DataFileTest, AMarkedFileKeepsChineseNamesBesideABrokenCell) {
    // The three bytes are a valid UTF-8 replacement character and come back unchanged. The byte FF
    // in the next record cannot occur in UTF-8, so that one is converted.
    Add({{"XM", "王伟"}, {"ZZHM", ID1}, {"BZ", "坏\xEF\xBF\xBD字"}});
    Add({{"XM", "李芳"}, {"ZZHM", ID2}, {"BZ", "原始\xFF字节"}});
    ASSERT_EQ(Engine->SaveData(nullptr), 0) << Messages();
    EXPECT_TRUE(rtl::ReadFileBytes(Engine->DataFileName()).starts_with(rtl::Utf8Bom));
    IPtr<zov::TZCGZXJSLBImportManager> again = Reopen();
    ASSERT_EQ(again->LoadData(nullptr), 0) << ErrorText(again);
    ASSERT_EQ(Count(again), 2);
    EXPECT_EQ(At(again, 0)->GetValueByName("XM"), "王伟");
    EXPECT_EQ(At(again, 0)->GetValueByName("BZ"), "坏\xEF\xBF\xBD字");
    EXPECT_EQ(At(again, 1)->GetValueByName("XM"), "李芳");
    // The broken byte becomes the code page's '?', as every malformed sequence does.
    EXPECT_EQ(At(again, 1)->GetValueByName("BZ"), "原始?字节");
    EXPECT_EQ(At(again, 1)->GetValueByName("ZZHM"), ID2);
}

// The text is written without a byte order mark, so the reader has to recognise the code page from
// the bytes. The blank before the name is dropped as well, and 6000.00 becomes 60000000 raw.
TEST_F(DataFileTest, ReadsAFileInTheOlderCodePage) {
    std::string text = "GH|XM|ZZHM|SRE_CJ|BZ|\r\n0003| 张强|" + ID3 + "|6000.00|NULL|\r\n";
    rtl::AtomicWriteFile(Engine->DataFileName(), rtl::Utf8ToGbk(text));
    ASSERT_EQ(Engine->LoadData(nullptr), 0) << Messages();
    ASSERT_EQ(ItemCount(), 1);
    EXPECT_EQ(Item(0)->GetXM(), "张强");
    EXPECT_EQ(Money(Item(0), "SRE_CJ"), rtl::Currency::FromRaw(60000000));
}

TEST_F(DataFileTest, AFileThatCannotBeWrittenIsAnErrorAndKeepsTheRecords) {
    Add({{"XM", "王伟"}, {"ZZHM", ID1}});
    Engine->SetModified(true);
    // A folder where the file should be: the rename into place fails even for a privileged user.
    fs::create_directories(Engine->DataFileName());
    // With something inside it, the folder cannot be removed by a plain delete to make room for
    // the file.
    fs::create_directories(Engine->DataFileName() + "/inside");
    EXPECT_EQ(Engine->SaveData(nullptr), -1);
    IPtr<host::IErrorInfo> errors;
    Engine->GetErrorInfo(errors);
    EXPECT_EQ(errors->GetLevel(), host::ERROR_LEVEL_EXCEPTION);
    // A search backwards from position 0 can match only at the start, so this tests the prefix and
    // leaves the rest of the text open.
    EXPECT_EQ(errors->GetText().rfind("[TSLBImportManager.SaveData]", 0), 0u) << errors->GetText();
    // The change is still unsaved, so the flag has to stay set for a later attempt.
    EXPECT_TRUE(Engine->GetModified());
    EXPECT_EQ(ItemCount(), 1);
}

TEST_F(DataFileTest, LoadingRebuildsTheMarkedRecords) {
    IPtr<host::ITaxItem> record = Add({{"XM", "王伟"}, {"ZZHM", ID1}});
    Engine->SetError(record.get(), "ZZHM");
    ASSERT_EQ(Engine->SaveData(nullptr), 0);
    ASSERT_EQ(Engine->LoadData(nullptr), 0);
    IPtr<host::ITaxItems> marked;
    Engine->GetExceptionItems(marked);
    // The host's wage record does not list its error mark among its fields, so no mark comes back, and the
    // records loaded before are no longer listed as marked either.
    EXPECT_EQ(marked->GetCount(), 0);
    // The loaded record replaced the one in memory; a load that added to the list would leave two.
    EXPECT_EQ(ItemCount(), 1);
}

} // namespace
} // namespace importtest
