#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include "tests/rtl/RtlTesting.h"

namespace {

using rtltest::Lines;
using rtltest::LinesOf;

using IniFiles = rtltest::TempDirTest;

TEST_F(IniFiles, WritesKeepTheLayoutAndReadBack) {
    rtl::TIniFile ini(Path("app.ini"));
    EXPECT_EQ(ini.ReadString("用户", "姓名", "无"), "无");
    ini.WriteString("用户", "姓名", "张三");
    EXPECT_EQ(Slurp(Path("app.ini")), "[用户]\r\n姓名=张三\r\n");
    ini.WriteString("B", "k", "v");
    ini.WriteString("用户", "年龄", "30");
    EXPECT_EQ(Slurp(Path("app.ini")), "[用户]\r\n姓名=张三\r\n年龄=30\r\n\r\n[B]\r\nk=v\r\n");
    ini.WriteString("用户", "姓名", "李四");
    ini.WriteInteger("B", "n", -12);
    ini.WriteBool("B", "on", true);
    EXPECT_EQ(Slurp(Path("app.ini")), "[用户]\r\n姓名=李四\r\n年龄=30\r\n\r\n[B]\r\nk=v\r\nn=-12\r\non=1\r\n");

    rtl::TIniFile again(Path("app.ini"));
    EXPECT_EQ(again.ReadString("用户", "姓名", ""), "李四");
    EXPECT_EQ(again.ReadInteger("用户", "年龄", 0), 30);
    EXPECT_EQ(again.ReadInteger("b", "N", 0), -12);
    EXPECT_TRUE(again.ReadBool("B", "on", false));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(IniFiles, ReadsAsWindowsProfileFunctionsDo) {
    Spit(Path("rules.ini"), "; comment\r\n"
                            "[FuzzyMatching]\r\n"
                            "  Name  =  张三 , 李四  \r\n"
                            "Quoted=\"  padded  \"\r\n"
                            "Single='x'\r\n"
                            "Mismatch=\"abc'\r\n"
                            "Empty=\r\n"
                            "NoEquals\r\n"
                            "dup=first\r\n"
                            "DUP=second\r\n"
                            ";hidden=1\r\n"
                            "\r\n"
                            "[ Other ]\n"
                            "Hex=0x1F\n"
                            "Dollar=$10\n"
                            "Neg=-5\n"
                            "Bad=12abc\n"
                            "Bool=2\n");
    rtl::TIniFile ini(Path("rules.ini"));
    struct Case {
        const char* section;
        const char* ident;
        const char* expected;
    } cases[] = {
        {"fuzzymatching", "name", "张三 , 李四"}, {"FuzzyMatching", " Quoted ", "  padded  "},
        {"FuzzyMatching", "Single", "x"},         {"FuzzyMatching", "Mismatch", "\"abc'"},
        {"FuzzyMatching", "Empty", ""},           {"FuzzyMatching", "NoEquals", ""},
        {"FuzzyMatching", "dup", "first"},        {"FuzzyMatching", ";hidden", "default"},
        {"FuzzyMatching", "Missing", "default"},  {"Other", "hex", "0x1F"},
        {"Missing", "Name", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.ident, "default"), c.expected) << c.section << "/" << c.ident;
    EXPECT_EQ(ini.ReadString("Other", "Missing", "trail  "), "trail");

    struct IntCase {
        const char* ident;
        std::int32_t expected;
    } ints[] = {{"Hex", 31}, {"Dollar", 16}, {"Neg", -5}, {"Bad", 7}, {"Missing", 7}};
    for (const IntCase& c : ints)
        EXPECT_EQ(ini.ReadInteger("Other", c.ident, 7), c.expected) << c.ident;
    EXPECT_TRUE(ini.ReadBool("Other", "Bool", false));
    EXPECT_TRUE(ini.ReadBool("Other", "Neg", false));
    EXPECT_TRUE(ini.ReadBool("Other", "Missing", true));
    EXPECT_FALSE(ini.ReadBool("Other", "Bad", false));

    rtl::TStringList list;
    ini.ReadSection("FuzzyMatching", list);
    EXPECT_EQ(LinesOf(list), (Lines{"Name", "Quoted", "Single", "Mismatch", "Empty", "NoEquals", "dup", "DUP"}));
    ini.ReadSections(list);
    EXPECT_EQ(LinesOf(list), (Lines{"FuzzyMatching", "Other"}));
    ini.ReadSectionValues("other", list);
    EXPECT_EQ(LinesOf(list), (Lines{"Hex=0x1F", "Dollar=$10", "Neg=-5", "Bad=12abc", "Bool=2"}));
    EXPECT_TRUE(ini.SectionExists("OTHER"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_TRUE(ini.ValueExists("Other", "hex"));
    EXPECT_FALSE(ini.ValueExists("Other", "zzz"));
}

TEST_F(IniFiles, GbkFileReadsAndIsRewrittenWhole) {
    // [用户] 姓名=张三 in the Chinese code page.
    Spit(Path("gbk.ini"), "; keep me\r\n[\xD3\xC3\xBB\xA7]\r\n\xD0\xD5\xC3\xFB=\xD5\xC5\xC8\xFD\r\n");
    rtl::TIniFile ini(Path("gbk.ini"));
    EXPECT_EQ(ini.ReadString("用户", "姓名", ""), "张三");
    ini.WriteString("用户", "部门", "财务部");
    EXPECT_EQ(Slurp(Path("gbk.ini")), "; keep me\r\n[用户]\r\n姓名=张三\r\n部门=财务部\r\n");
}

TEST_F(IniFiles, EraseAndDelete) {
    Spit(Path("e.ini"), "[A]\r\na=1\r\n; note\r\n\r\n[B]\r\nb=2\r\nc=3\r\n");
    rtl::TIniFile ini(Path("e.ini"));
    ini.DeleteKey("b", "B");
    ini.DeleteKey("B", "none");
    ini.DeleteKey("none", "b");
    EXPECT_EQ(Slurp(Path("e.ini")), "[A]\r\na=1\r\n; note\r\n\r\n[B]\r\nc=3\r\n");
    ini.EraseSection("a");
    ini.EraseSection("none");
    EXPECT_EQ(Slurp(Path("e.ini")), "[B]\r\nc=3\r\n");
    EXPECT_EQ(ini.ReadString("A", "a", "gone"), "gone");
}

TEST_F(IniFiles, WriteFailuresRaiseAndLoseNothing) {
    rtl::TIniFile missing(Path("none/app.ini"));
    EXPECT_EQ(missing.ReadString("S", "k", "d"), "d");
    try {
        missing.WriteString("S", "k", "v");
        FAIL();
    } catch (const rtl::EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + Path("none/app.ini"));
    }

    Spit(Path("held.ini"), "[S]\r\nk=old\r\n");
    rtl::TIniFile held(Path("held.ini"));
    {
        rtl::TFileStream reader(Path("held.ini"), rtl::fmOpenRead | rtl::fmShareDenyWrite);
        EXPECT_THROW(held.WriteString("S", "k", "new"), rtl::EIniFileException);
        EXPECT_EQ(held.ReadString("S", "k", ""), "old");
    }
    held.WriteString("S", "k", "new");
    EXPECT_EQ(held.ReadString("S", "k", ""), "new");
    EXPECT_EQ(EntryCount(), 1u);
}

} // namespace
