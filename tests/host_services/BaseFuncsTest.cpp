// The host's base functions other than the ID-number checks.

#include "host/basefuncs/BaseFuncs.h"
#include "platform/rtl/Streams.h"
#include "platform/win/Clipboard.h"

#include "HostServicesTesting.h"

#include <filesystem>

namespace {

// Gives each test its own TBaseFuncs on top of a scratch folder.
class BaseFuncs : public hosttest::ScratchTest {
protected:
    rtl::IPtr<host::TBaseFuncs> FFuncs = rtl::MakeIntf<host::TBaseFuncs>();
};

TEST_F(BaseFuncs, FormatPeriod) {
    // MM pads the month to two digits, M does not, and yy takes the last two digits of the year.
    // Text that is no period, such as one with month 13 or with five digits, comes back unchanged.
    struct Case {
        const char* Period;
        const char* Pattern;
        const char* Expected;
    } cases[] = {
        {"201806", "yyyy年MM月", "2018年06月"}, {"201806", "yyyy年M月", "2018年6月"}, {"201812", "yy-M", "18-12"},
        {"201813", "yyyy年MM月", "201813"}, // not a period
        {"20186", "yyyy年MM月", "20186"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FFuncs->FormatPeriod(c.Period, c.Pattern), c.Expected) << c.Period << " " << c.Pattern;
}

TEST_F(BaseFuncs, PrevPeriodCrossesTheYear) {
    EXPECT_EQ(FFuncs->GetPrevPeriod("201806"), "201805");
    EXPECT_EQ(FFuncs->GetPrevPeriod("201801"), "201712");
    EXPECT_EQ(FFuncs->GetPrevPeriod("200001"), "199912");
    // Only the form yyyymm is stepped back; other text is returned as it is.
    EXPECT_EQ(FFuncs->GetPrevPeriod("2018-06"), "2018-06");
}

TEST_F(BaseFuncs, ParamValues) {
    // Names match whatever their case, but only as a whole: a does not find ab.
    EXPECT_EQ(FFuncs->GetParamValue("SAVETYPE=INSERT;", "savetype"), "INSERT");
    EXPECT_EQ(FFuncs->GetParamValue("a=;A=2;a=3;", "a"), "2"); // the first non-empty one
    // Inside a value, &eq% stands for = and &lim% for ;, as the bare signs would end the name or
    // the entry.
    EXPECT_EQ(FFuncs->GetParamValue("ExecuteMsg=x&eq%1&lim%y;", "ExecuteMsg"), "x=1;y");
    EXPECT_EQ(FFuncs->GetParamValue("ab=1;", "a"), "");
    EXPECT_EQ(FFuncs->GetParamValue("", "a"), "");

    std::string tag;
    FFuncs->SetParamValue(tag, "batchRegChange", "1");
    EXPECT_EQ(tag, "batchRegChange=1;");
    // The entry is replaced, not added a second time, and takes over the new spelling of the name.
    FFuncs->SetParamValue(tag, "BATCHREGCHANGE", "0");
    EXPECT_EQ(tag, "BATCHREGCHANGE=0;");

    // The first k is replaced where it stands, and the later K=b is removed as a duplicate of the
    // same name. The = and ; of the new value are escaped on writing and restored on reading.
    std::string params = "x=1;k=a;y=2;K=b;";
    FFuncs->SetParamValue(params, "k", "c=d;e");
    EXPECT_EQ(params, "x=1;k=c&eq%d&lim%e;y=2;");
    EXPECT_EQ(FFuncs->GetParamValue(params, "K"), "c=d;e");
}

TEST_F(BaseFuncs, CompareNumTextOrdersWorkNumbersByValue) {
    // Runs of digits compare by value, so A9 comes before A10, and letters compare without regard
    // to case. 007 and 7 have the same value but still get an order, so different texts need not
    // tie. The last pair has 20 and 21 digits, more than a 64-bit integer can hold.
    struct Case {
        const char* A;
        const char* B;
        int Sign;
    } cases[] = {
        {"9", "10", -1},
        {"10", "9", 1},
        {"A9", "A10", -1},
        {"a10", "A9", 1},
        {"0010", "9", 1},
        {"12", "12", 0},
        {"007", "7", -1},
        {"GH2-3", "GH2-10", -1},
        {"abc", "ABD", -1},
        {"", "1", -1},
        {"99999999999999999999", "100000000000000000000", -1},
    };
    // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before comparing.
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const Case& c : cases)
        EXPECT_EQ(sign(FFuncs->CompareNumText(c.A, c.B)), c.Sign) << c.A << " vs " << c.B;
}

TEST_F(BaseFuncs, FieldsClosedBySeparator) {
    // A separator closes a field and does not open another: a, tab, b, tab are two fields, and a
    // last field without its separator still counts.
    EXPECT_EQ(FFuncs->FieldCount("a\tb\t", '\t'), 2);
    EXPECT_EQ(FFuncs->FieldCount("a\tb", '\t'), 2);
    EXPECT_EQ(FFuncs->FieldCount("\t", '\t'), 1);
    EXPECT_EQ(FFuncs->FieldCount("", '\t'), 0);
    EXPECT_EQ(FFuncs->GetField("a\t\tc\t", 1, '\t'), "a");
    // Fields are numbered from 1. The empty second field and the absent fourth one both read as
    // empty text; only FieldCount tells them apart.
    EXPECT_EQ(FFuncs->GetField("a\t\tc\t", 2, '\t'), "");
    EXPECT_EQ(FFuncs->GetField("a\t\tc\t", 3, '\t'), "c");
    EXPECT_EQ(FFuncs->GetField("a\t\tc\t", 4, '\t'), "");
    EXPECT_EQ(FFuncs->GetField("a\tb", 2, '\t'), "b");
    EXPECT_EQ(FFuncs->GetField("a\tb", 0, '\t'), "");
}

TEST_F(BaseFuncs, NumbersDigitsPhonesAndPadding) {
    // Blanks around the number, a sign and one decimal point are accepted; an exponent is not.
    EXPECT_TRUE(FFuncs->IsNumber(" -12.50 "));
    EXPECT_TRUE(FFuncs->IsNumber("3"));
    EXPECT_FALSE(FFuncs->IsNumber("1.2.3"));
    EXPECT_FALSE(FFuncs->IsNumber("-"));
    EXPECT_FALSE(FFuncs->IsNumber("工资"));
    EXPECT_FALSE(FFuncs->IsNumber("1e5"));
    EXPECT_TRUE(FFuncs->IsDigits("0012"));
    EXPECT_FALSE(FFuncs->IsDigits(""));
    EXPECT_FALSE(FFuncs->IsDigits("12a"));
    EXPECT_TRUE(FFuncs->IsPhoneNumber("010-62345678"));
    EXPECT_TRUE(FFuncs->IsPhoneNumber("+86 138 0013 8000"));
    // Empty text passes as a phone number, whereas IsDigits refuses it.
    EXPECT_TRUE(FFuncs->IsPhoneNumber(""));
    EXPECT_FALSE(FFuncs->IsPhoneNumber("123456"));
    EXPECT_FALSE(FFuncs->IsPhoneNumber("138-0013-800a"));
    EXPECT_EQ(FFuncs->PadNumber("7", 2), "07");
    // Zeros are added on the left up to the width, and a longer number is never cut.
    EXPECT_EQ(FFuncs->PadNumber("123", 2), "123");
    EXPECT_EQ(FFuncs->PadNumber("", 3), "000");
}

TEST_F(BaseFuncs, TextToColor) {
    // The red part sits in the lowest byte, so pure red is 0x0000FF. Names match in either case, a
    // $ marks hexadecimal, and text that cannot be read gives 0.
    EXPECT_EQ(FFuncs->TextToColor("clRed"), 0x0000FF);
    EXPECT_EQ(FFuncs->TextToColor("CLWINDOW"), static_cast<host::TColor>(0xFF000005));
    EXPECT_EQ(FFuncs->TextToColor("$00C0C0FF"), 0xC0C0FF);
    EXPECT_EQ(FFuncs->TextToColor("255"), 255);
    EXPECT_EQ(FFuncs->TextToColor("purple-ish"), 0);
    EXPECT_EQ(FFuncs->TextToColor(""), 0);
}

TEST_F(BaseFuncs, ModuleMessageCarriesNumberObjectAndValue) {
    host::TModuleMessage message;
    // A leftover value, to show that Result is cleared and not just left alone.
    message.Result = 99;
    int object = 0;
    FFuncs->MakeModuleMessage(2027, reinterpret_cast<vcl::TObject*>(&object), message, 1);
    EXPECT_EQ(message.Msg, 2027u);
    EXPECT_EQ(message.WParam, reinterpret_cast<intptr_t>(&object));
    EXPECT_EQ(message.LParam, 1);
    EXPECT_EQ(message.Result, 0);
}

TEST_F(BaseFuncs, TempFileNamesAreNewFilesInTheTempFolder) {
    std::filesystem::copy(hosttest::SamplesDir(), Path("inst"), std::filesystem::copy_options::recursive);
    // The names are made in the temp folder of the open installation, so a copy of the samples is
    // opened in the scratch folder.
    host::OpenInstallation(Path("inst"));
    std::string a = FFuncs->GetTempFileName(".~tmp");
    std::string b = FFuncs->GetTempFileName(".~tmp");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind(Path("inst/temp/"), 0), 0u) << a;
    EXPECT_EQ(a.substr(a.size() - 5), ".~tmp");
    // The file is created empty together with its name, which is what keeps the next call from
    // handing out the same one.
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_EQ(std::filesystem::file_size(a), 0u);
}

TEST_F(BaseFuncs, FileInUseWhileAnotherOpenHoldsIt) {
    std::string file = Path("data.xls");
    Spit(file, "x");
    EXPECT_FALSE(FFuncs->IsFileInUse(file));
    EXPECT_FALSE(FFuncs->IsFileInUse(Path("missing.xls")));
    {
        // The reader shares the file with everybody, yet its open handle alone makes the file
        // count as in use. The inner block closes it before the last check.
        rtl::TFileStream reader(file, rtl::fmOpenRead | rtl::fmShareDenyNone);
        EXPECT_TRUE(FFuncs->IsFileInUse(file));
    }
    EXPECT_FALSE(FFuncs->IsFileInUse(file));
}

TEST_F(BaseFuncs, CanWriteFileTellsWhyNot) {
    std::string file = Path("out.xls");
    // A file that does not exist yet can be written as long as its folder exists.
    EXPECT_TRUE(FFuncs->CanWriteFile(file));
    Spit(file, "x");
    EXPECT_TRUE(FFuncs->CanWriteFile(file));
    {
        rtl::TFileStream reader(file, rtl::fmOpenRead | rtl::fmShareDenyWrite);
        EXPECT_FALSE(FFuncs->CanWriteFile(file));
    }
    EXPECT_FALSE(FFuncs->CanWriteFile(Path("no/such/folder/out.xls")));
    auto lines = host::UIScript().Transcript();
    // Each of the two refusals showed one message, first for the held file and then for the
    // missing folder. The calls that succeeded showed none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Kind, "Warning");
    EXPECT_NE(lines[0].Text.find("out.xls"), std::string::npos);
    EXPECT_NE(lines[1].Text.find("不存在"), std::string::npos);
}

TEST_F(BaseFuncs, IniValuesAndClipboard) {
    std::string ini = Path("ZOVFuzzyMatchConfig.ini");
    Spit(ini, "[FuzzyMatching]\r\nXM=|姓名|\r\n");
    // Section and key are found whatever their case. A missing key and a missing file both give
    // the default.
    EXPECT_EQ(FFuncs->ReadIniValue(ini, "fuzzymatching", "xm", ""), "|姓名|");
    EXPECT_EQ(FFuncs->ReadIniValue(ini, "FuzzyMatching", "GH", "none"), "none");
    EXPECT_EQ(FFuncs->ReadIniValue(Path("missing.ini"), "A", "B", "d"), "d");

    host::SetHostClipboardText("11010519491231002X\r\n");
    EXPECT_EQ(FFuncs->GetClipboardText(), "11010519491231002X\r\n");
    // The host's clipboard is the process's: what an edit copies, the host reads, and the other way round.
    EXPECT_EQ(win::GetClipboardText(), "11010519491231002X\r\n");
    win::SetClipboardText("张三");
    EXPECT_EQ(FFuncs->GetClipboardText(), "张三");
    // The clipboard is shared by the whole process, so it is emptied for the tests that follow.
    host::SetHostClipboardText("");
}

TEST_F(BaseFuncs, FileNameStampIsFourteenDigits) {
    std::string stamp = FFuncs->GetFileNameStamp();
    EXPECT_EQ(stamp.size(), 14u);
    EXPECT_TRUE(FFuncs->IsDigits(stamp)) << stamp;
}

TEST_F(BaseFuncs, PrintDataSetKeepsDeclaredFieldsOnly) {
    rtl::IPtr<host::IPrintDataSet> data;
    FFuncs->NewPrintDataSet(data);
    data->AddField("XM", host::PRINT_FIELD_TEXT, 20);
    data->AddField("SRE", host::PRINT_FIELD_NUMBER, 0);
    data->Open();
    data->Append();
    data->SetString("XM", "张三");
    data->SetFloat("SRE", 1234.5);
    // XM and SRE are the declared fields, so setting GH throws. The record under way survives this
    // and can still be posted.
    EXPECT_THROW(data->SetString("GH", "1"), rtl::Exception);
    data->Post();
    EXPECT_EQ(data->RecordCount(), 1);
    // Fields can be declared only before Open.
    EXPECT_THROW(data->AddField("GH", host::PRINT_FIELD_TEXT, 10), rtl::Exception);
}

} // namespace
