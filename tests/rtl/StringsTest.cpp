/*
 * Pins down the string routines with fixed tables and a pseudo-random sweep. Text is UTF-8 and is
 * measured, cut and searched in characters with one-based positions, while a byte outside a
 * complete sequence counts as one character of its own. Length, Copy and PosEx have to agree on
 * where characters begin, which the closing test checks by cutting and rejoining the same string.
 * The conversion tables list refused texts beside accepted ones, so they mark the edge of the
 * syntax. The tests share no state and can run in any order.
 */
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Strings, CountsCharactersNotBytes) {
    EXPECT_EQ(rtl::Length(""), 0);
    EXPECT_EQ(rtl::Length("abc"), 3);
    EXPECT_EQ(rtl::Length("【工资】"), 4);
    EXPECT_EQ(rtl::Length("张三abc"), 5);
    EXPECT_EQ(rtl::Length("\xF0\x9F\x98\x80"), 1); // one supplementary character
    // A truncated sequence counts byte by byte, so nothing is swallowed.
    EXPECT_EQ(rtl::Length("a\xE5\xBC"), 3);
    EXPECT_EQ(rtl::Length("\x80\x80"), 2);
}

TEST(Strings, CopyByCharacters) {
    // A start below 1 is moved to the first character without shortening the count: index 0 with
    // count 2 gives "ab", not "a". A count past the end takes what is left, and a start past the
    // end or a count of zero or less gives empty text.
    struct Case {
        const char* s;
        int index;
        int count;
        const char* expected;
    } cases[] = {
        {"【工资】薪金", 1, 1, "【"},
        {"【工资】薪金", 2, 2, "工资"},
        {"【工资】薪金", 4, 100, "】薪金"},
        {"abc", 0, 2, "ab"},
        {"abc", -5, 1, "a"},
        {"abc", 4, 1, ""},
        {"abc", 2, 0, ""},
        {"abc", 2, -1, ""},
        {"", 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::Copy(c.s, c.index, c.count), c.expected) << c.s << " " << c.index << " " << c.count;
    EXPECT_EQ(rtl::Copy("【工资】薪金", 5), "薪金");
}

TEST(Strings, PosAndPosExCountCharacters) {
    EXPECT_EQ(rtl::Pos("】", "【工资】薪金"), 4);
    EXPECT_EQ(rtl::Pos("薪金", "【工资】薪金"), 5);
    EXPECT_EQ(rtl::Pos("x", "【工资】"), 0);
    EXPECT_EQ(rtl::Pos("", "abc"), 0);
    // The third argument is where the search starts, yet the result is still counted from the
    // start of the text. A start of 0 finds nothing here, whereas Copy would move it to 1.
    EXPECT_EQ(rtl::PosEx("a", "abca", 2), 4);
    EXPECT_EQ(rtl::PosEx("a", "abca", 5), 0);
    EXPECT_EQ(rtl::PosEx("a", "abca", 0), 0);
    EXPECT_EQ(rtl::PosEx("【", "【一】【二】", 2), 4);
}

TEST(Strings, PosNeverMatchesInsideASequence) {
    // "\xBC" is the tail byte of 张 (E5 BC A0); it must not be found inside that character.
    EXPECT_EQ(rtl::Pos("\xBC\xA0", "张"), 0);
    EXPECT_EQ(rtl::Pos("\xBC\xA0", "张\xBC\xA0"), 2); // the same bytes standing alone do match
}

TEST(Strings, AnsiLengthCountsCodePageBytes) {
    // Two bytes for a Chinese character and one for an ASCII letter: 2 * 2 + 3 = 7, where Length
    // gives 5.
    EXPECT_EQ(rtl::AnsiLength("张三abc"), 7);
    EXPECT_EQ(rtl::AnsiLength("【】"), 4);
    EXPECT_EQ(rtl::AnsiLength(""), 0);
    EXPECT_EQ(rtl::AnsiLength("abc"), 3);
}

TEST(Strings, CaseRoutinesTouchAsciiOnly) {
    EXPECT_EQ(rtl::UpperCase("abcXYZ张ä"), "ABCXYZ张ä");
    EXPECT_EQ(rtl::LowerCase("ABCxyz张Ä"), "abcxyz张Ä");
    EXPECT_TRUE(rtl::SameText("Gzsd", "GZSD"));
    EXPECT_FALSE(rtl::SameText("Gzsd", "GZS"));
    EXPECT_EQ(rtl::CompareText("abc", "ABC"), 0);
    EXPECT_LT(rtl::CompareText("abc", "abd"), 0);
    EXPECT_GT(rtl::CompareText("abcd", "ABC"), 0);
    // Folding goes to upper case, so '_' (after 'Z') sorts after letters.
    EXPECT_GT(rtl::CompareText("_", "a"), 0);
    // No folding here: 'B' is 66 and 'a' is 97, so the order is the reverse of what CompareText
    // would give.
    EXPECT_LT(rtl::CompareStr("B", "a"), 0);
}

TEST(Strings, TrimRemovesControlCharactersAndBlanks) {
    EXPECT_EQ(rtl::Trim(" \t\r\n张三 \x01"), "张三");
    EXPECT_EQ(rtl::TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(rtl::TrimRight("  a b  "), "  a b");
    EXPECT_EQ(rtl::Trim("   "), "");
    EXPECT_EQ(rtl::Trim("\xE3\x80\x80x"), "\xE3\x80\x80x"); // the full-width blank is a character, not a blank
}

TEST(Strings, StringReplaceFlags) {
    using rtl::rfIgnoreCase;
    using rtl::rfReplaceAll;
    EXPECT_EQ(rtl::StringReplace("aXbxc", "x", "-"), "aXb-c");
    EXPECT_EQ(rtl::StringReplace("axbxc", "x", "-"), "a-bxc");
    EXPECT_EQ(rtl::StringReplace("axbxc", "x", "-", rfReplaceAll), "a-b-c");
    EXPECT_EQ(rtl::StringReplace("aXbxc", "x", "-", {rfReplaceAll, rfIgnoreCase}), "a-b-c");
    EXPECT_EQ(rtl::StringReplace("aXbxc", "x", "-", rfIgnoreCase), "a-bxc");
    EXPECT_EQ(rtl::StringReplace("aaa", "aa", "a", rfReplaceAll), "aa"); // no rescanning of replaced text
    // An empty pattern leaves the text alone instead of matching between characters.
    EXPECT_EQ(rtl::StringReplace("abc", "", "-", rfReplaceAll), "abc");
    EXPECT_EQ(rtl::StringReplace("【姓名】【姓名】", "【姓名】", "张三", rfReplaceAll), "张三张三");
}

TEST(Strings, ThousandsSeparators) {
    // The first group may have one to three digits and the later ones exactly three, with no comma
    // after the point. So "1234,567" fails on its first group and "1,2345" on its second.
    struct Case {
        const char* Text;
        const char* Plain; // nullptr: refused
    };
    const Case cases[] = {
        {"1,234,567.89", "1234567.89"},
        {"-1,234", "-1234"},
        {"+12,345.", "+12345."},
        {"123", "123"},
        {"abc", "abc"}, // no comma: the caller judges the text
        {"1.000,50", nullptr},
        {"1,2,3", nullptr},
        {"1,,000", nullptr},
        {",123", nullptr},
        {"1234,567", nullptr},
        {"1,23", nullptr},
        {"1,2345", nullptr},
        {"1,234,", nullptr},
        {"1,234.5,6", nullptr},
        {"1,234x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The old content shows up in the comparison if a successful call forgets to assign the
        // output.
        std::string plain = "stale";
        EXPECT_EQ(rtl::TryDropThousandsSeparators(c.Text, plain), c.Plain != nullptr);
        if (c.Plain) {
            EXPECT_EQ(plain, c.Plain);
        }
    }
}

TEST(Strings, IntegerTexts) {
    EXPECT_EQ(rtl::IntToStr(0), "0");
    // Written as a subtraction because 2147483648 does not fit an int and the minus sign is not
    // part of the literal.
    EXPECT_EQ(rtl::IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(rtl::IntToStr(INT64_MIN), "-9223372036854775808");
    // The second argument is a minimum width: 255 is padded to four digits, but -1 keeps the eight
    // digits of its 32 bits although two were asked for.
    EXPECT_EQ(rtl::IntToHex(255, 4), "00FF");
    EXPECT_EQ(rtl::IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(rtl::IntToHex(std::int64_t{-1}, 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(rtl::IntToHex(0, 0), "0");
}

TEST(Strings, StrToIntFollowsTheClassLibrarySyntax) {
    // Leading blanks are skipped, but a trailing blank or a leading tab is refused. Hexadecimal
    // may fill the whole 32 bits and is then read as two's complement, so "$FFFFFFFF" is -1, while
    // decimal 2147483648 overflows.
    struct Case {
        const char* s;
        bool ok;
        std::int32_t value;
    } cases[] = {
        {"123", true, 123},
        {"  123", true, 123},
        {"+7", true, 7},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$FF", true, 255},
        {"0x1f", true, 31},
        {"x10", true, 16},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"$100000000", false, 0},
        {"123 ", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"12a", false, 0},
        {"1.0", false, 0},
        {"\t1", false, 0},
        {"１２", false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t v = 0;
        EXPECT_EQ(rtl::TryStrToInt(c.s, v), c.ok) << c.s;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.s;
        }
    }
}

TEST(Strings, StrToIntRaisesWithTheText) {
    try {
        rtl::StrToInt("abc");
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(rtl::StrToIntDef("x", 9), 9);
    EXPECT_EQ(rtl::StrToIntDef("12", 9), 12);
    EXPECT_EQ(rtl::StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(rtl::StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_THROW(rtl::StrToInt64("9223372036854775808"), rtl::EConvertError);
    EXPECT_EQ(rtl::StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(rtl::StrToInt64Def("", 5), 5);
}

TEST(Strings, Quoting) {
    EXPECT_EQ(rtl::QuotedStr("It's"), "'It''s'");
    EXPECT_EQ(rtl::QuotedStr(""), "''");
    EXPECT_EQ(rtl::AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
    // Text without an opening quote, or without a closing one, comes back as it is. After the
    // closing quote the rest is dropped, so "'abc'def" gives "abc".
    struct Case {
        const char* s;
        const char* expected;
    } cases[] = {
        {"'It''s'", "It's"}, {"''", ""}, {"abc", "abc"}, {"'abc", "'abc"}, {"'abc'def", "abc"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::AnsiDequotedStr(c.s, '\''), c.expected) << c.s;
}

TEST(Strings, ArbitraryBytesAreNeverSplitOrLost) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(7);
    // Lead and continuation bytes of two-, three- and four-byte sequences, so complete, truncated
    // and stray ones all turn up.
    const char alphabet[] = {'a', '\xE5', '\xBC', '\xA0', '\xE3', '\x80', '\x90', '\xF0', '\x9F', '\xC2', ' '};
    for (int round = 0; round < 2000; ++round) {
        std::string s;
        for (int n = static_cast<int>(random() % 12); n > 0; --n)
            s.push_back(alphabet[random() % sizeof alphabet]);
        const int length = rtl::Length(s);
        ASSERT_EQ(rtl::Copy(s, 1, length), s);
        // Cuts at each character boundary, both ends included; a byte lost or taken twice would
        // change the joined text.
        for (int k = 0; k <= length; ++k)
            ASSERT_EQ(rtl::Copy(s, 1, k) + rtl::Copy(s, k + 1), s) << k;
        // The last character, or empty text when s is empty. Searching from its own position must
        // find it right there.
        const std::string tail = rtl::Copy(s, length);
        if (!tail.empty()) {
            ASSERT_EQ(rtl::PosEx(tail, s, length), length);
        }
    }
}

} // namespace
