#include "platform/rtl/StringList.h"
#include "platform/rtl/HashedStringList.h"
#include "platform/rtl/Strings.h"

#include "tests/rtl/RtlTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using rtltest::Lines;
using rtltest::LinesOf;

void Fill(rtl::TStrings& list, const Lines& lines) {
    list.Clear();
    for (const std::string& s : lines)
        list.Add(s);
}

std::string ErrorOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const rtl::EStringListError& e) {
        return e.Message();
    }
    return "no error";
}

// The income data file: "|" separates, blanks lead, quotes group, empty fields vanish.
TEST(ExtractStrings, QuoteAndBlankRules) {
    struct Case {
        std::string content;
        Lines expected;
    } cases[] = {
        {"a|b|c", {"a", "b", "c"}},
        {"a||b", {"a", "b"}},
        {"a|b|", {"a", "b"}},
        {"|a", {"a"}},
        {" | |x", {"x"}},
        {"  a|  b", {"a", "b"}},
        {"a  |b", {"a  ", "b"}},
        {"NULL|3500.00|张三|", {"NULL", "3500.00", "张三"}},
        {"a|\"b|c\"|d", {"a", "\"b|c\"", "d"}},
        {"'x|y'z|w", {"'x|y'z", "w"}},
        {"a\"b|c\"d|e", {"a\"b|c\"d", "e"}},
        {"\"it's|ok\"|n", {"\"it's|ok\"", "n"}},
        {"''''|a", {"''''", "a"}},
        {"\"\"|a", {"\"\"", "a"}},
        {"\"unclosed|x", {"\"unclosed|x"}},
        {"a\r\nb|c", {"a", "b", "c"}},
        {"a\nb", {"a", "b"}},
        {"\"a\r\nb\"|c", {"\"a\r\nb\"", "c"}},
        {std::string("a|b\0c|d", 7), {"a", "b"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        rtl::TStringList list;
        int added = rtl::ExtractStrings("|", " ", c.content, list);
        EXPECT_EQ(LinesOf(list), c.expected) << c.content;
        EXPECT_EQ(added, static_cast<int>(c.expected.size())) << c.content;
    }
}

TEST(ExtractStrings, SeveralSeparatorsAndAppending) {
    rtl::TStringList list;
    list.Add("kept");
    EXPECT_EQ(rtl::ExtractStrings(",;", " \t", "a, b;\tc;;", list), 3);
    EXPECT_EQ(LinesOf(list), (Lines{"kept", "a", "b", "c"}));
    // A blank that is a separator too splits and is skipped.
    list.Clear();
    EXPECT_EQ(rtl::ExtractStrings(" ", " ", "x  y", list), 2);
    EXPECT_EQ(LinesOf(list), (Lines{"x", "y"}));
}

TEST(DelimitedText, CommaTextWritesQuotesWhereNeeded) {
    struct Case {
        Lines lines;
        const char* expected;
    } cases[] = {
        {{"a", "b c", "\"d\""}, "a,\"b c\",\"\"\"d\"\"\""},
        {{""}, "\"\""},
        {{}, ""},
        {{"a", ""}, "a,"},
        {{"", "a"}, ",a"},
        {{"x,y"}, "\"x,y\""},
        {{" lead", "tab\there"}, "\" lead\",\"tab\there\""},
        {{"张三", "it's"}, "张三,it's"},
    };
    for (const Case& c : cases) {
        rtl::TStringList list;
        Fill(list, c.lines);
        EXPECT_EQ(list.CommaText(), c.expected);
    }
}

TEST(DelimitedText, CommaTextReading) {
    struct Case {
        const char* text;
        Lines expected;
    } cases[] = {
        {"a,b c,\"d e\"", {"a", "b", "c", "d e"}},
        {"  a , b ,c  ", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a,\"\",b", {"a", "", "b"}},
        {"\"a\"\"b\",c", {"a\"b", "c"}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"\"\"", {""}},
        {"", {}},
        {"   ", {}},
        {"\"abc", {"abc"}}, // an unclosed quote keeps its text
        {"张三,李四", {"张三", "李四"}},
    };
    for (const Case& c : cases) {
        rtl::TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(list), c.expected) << c.text;
    }
}

TEST(DelimitedText, StrictDelimiterKeepsBlanks) {
    rtl::TStringList list;
    list.SetDelimiter('|');
    list.SetQuoteChar('\'');
    list.SetStrictDelimiter(true);
    list.SetDelimitedText("a b| c |'x|y'|");
    EXPECT_EQ(LinesOf(list), (Lines{"a b", " c ", "x|y", ""}));
    Fill(list, {"a b", "x|y", "it's", ""});
    EXPECT_EQ(list.DelimitedText(), "a b|'x|y'|'it''s'|");
    // CommaText keeps its own rules whatever the list's settings.
    EXPECT_EQ(list.CommaText(), "\"a b\",x|y,it's,");

    list.SetStrictDelimiter(false);
    list.SetDelimitedText("a b|c");
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
}

TEST(DelimitedText, RoundTrips) {
    const Lines samples[] = {
        {"a", "", " b ", "c,d", "e\"f", "张三"}, {""}, {" "}, {"", ""}, {"a", "", ""}, {"'q'", "x y z"},
    };
    for (const Lines& lines : samples) {
        rtl::TStringList source, back;
        Fill(source, lines);
        back.SetCommaText(source.CommaText());
        EXPECT_EQ(LinesOf(back), lines) << source.CommaText();

        source.SetDelimiter(';');
        source.SetStrictDelimiter(true);
        back.SetDelimiter(';');
        back.SetStrictDelimiter(true);
        back.SetDelimitedText(source.DelimitedText());
        EXPECT_EQ(LinesOf(back), lines) << source.DelimitedText();
    }
}

TEST(TStringList, SortedWithDuplicates) {
    rtl::TStringList ignore;
    ignore.SetSorted(true);
    for (const char* s : {"banana", "Apple", "cherry", "apple2"})
        ignore.Add(s);
    EXPECT_EQ(LinesOf(ignore), (Lines{"Apple", "apple2", "banana", "cherry"}));
    EXPECT_EQ(ignore.Add("BANANA"), 2) << "a duplicate answers the index it already has";
    EXPECT_EQ(ignore.Count(), 4);

    rtl::TStringList accept;
    accept.SetSorted(true);
    accept.SetDuplicates(rtl::dupAccept);
    for (const char* s : {"b", "a", "B", "b", "c"})
        accept.Add(s);
    EXPECT_EQ(accept.Count(), 5);
    EXPECT_EQ(accept.IndexOf("b"), 1) << "the first of equal strings";
    int index = -1;
    EXPECT_TRUE(accept.Find("B", index));
    EXPECT_EQ(index, 1);

    rtl::TStringList error;
    error.SetSorted(true);
    error.SetDuplicates(rtl::dupError);
    error.Add("a");
    EXPECT_EQ(ErrorOf([&] { error.Add("A"); }), "String list does not allow duplicates");
    EXPECT_EQ(error.Count(), 1);
    EXPECT_EQ(ErrorOf([&] { error.Insert(0, "b"); }), "Operation not allowed on sorted list");
    EXPECT_EQ(ErrorOf([&] { error.Put(0, "b"); }), "Operation not allowed on sorted list");
}

TEST(TStringList, FindAnswersTheInsertionPoint) {
    rtl::TStringList list;
    list.SetSorted(true);
    for (const char* s : {"e", "a", "c"})
        list.Add(s);
    struct Case {
        const char* s;
        bool found;
        int index;
    } cases[] = {{"a", true, 0}, {"C", true, 1}, {"d", false, 2}, {"0", false, 0}, {"z", false, 3}};
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(list.Find(c.s, index), c.found) << c.s;
        EXPECT_EQ(index, c.index) << c.s;
    }
    EXPECT_EQ(list.IndexOf("d"), -1);
}

TEST(TStringList, CaseRules) {
    // CompareText folds to upper case, so '_' sorts after every letter.
    rtl::TStringList list;
    Fill(list, {"a_b", "abc"});
    list.Sort();
    EXPECT_EQ(LinesOf(list), (Lines{"abc", "a_b"}));
    EXPECT_EQ(list.IndexOf("ABC"), 0);

    rtl::TStringList sensitive;
    sensitive.SetCaseSensitive(true);
    sensitive.SetSorted(true);
    for (const char* s : {"b", "B", "a"})
        sensitive.Add(s);
    EXPECT_EQ(LinesOf(sensitive), (Lines{"B", "a", "b"}));
    EXPECT_EQ(sensitive.IndexOf("A"), -1);
    sensitive.SetCaseSensitive(false);
    EXPECT_EQ(LinesOf(sensitive), (Lines{"a", "B", "b"})) << "a sorted list sorts again";
    EXPECT_EQ(sensitive.IndexOf("A"), 0);
}

TEST(TStringList, NamesAndValues) {
    rtl::TStringList list;
    Fill(list, {"Name=张三", "Age=30", "NoSep", "Empty=", "a=b=c"});
    EXPECT_EQ(list.Names(0), "Name");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Names(4), "a");
    EXPECT_EQ(list.Values("name"), "张三");
    EXPECT_EQ(list.Values("a"), "b=c");
    EXPECT_EQ(list.Values("NoSep"), "");
    EXPECT_EQ(list.Values("Missing"), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.ValueFromIndex(4), "b=c");
    EXPECT_EQ(list.ValueFromIndex(-1), "");
    EXPECT_EQ(list.IndexOfName("AGE"), 1);
    EXPECT_EQ(list.IndexOfName("NoSep"), -1);
    EXPECT_EQ(list.IndexOfName("Empty"), 3);

    list.SetValues("age", "31");
    EXPECT_EQ(list[1], "age=31");
    list.SetValues("New", "x");
    EXPECT_EQ(list[5], "New=x");
    list.SetValues("age", "");
    EXPECT_EQ(list.IndexOfName("Age"), -1);
    list.SetValueFromIndex(0, "李四");
    EXPECT_EQ(list[0], "Name=李四");

    list.SetNameValueSeparator(':');
    list.Add("key:v");
    EXPECT_EQ(list.Values("KEY"), "v");

    rtl::TStringList sorted;
    sorted.SetSorted(true);
    sorted.Add("b=2");
    sorted.SetValues("a", "1");
    sorted.SetValues("c", "3");
    EXPECT_EQ(LinesOf(sorted), (Lines{"a=1", "b=2", "c=3"}));
    EXPECT_EQ(ErrorOf([&] { sorted.SetValues("b", "9"); }), "Operation not allowed on sorted list");
    sorted.SetValues("b", "");
    EXPECT_EQ(LinesOf(sorted), (Lines{"a=1", "c=3"}));
}

TEST(TStringList, TextJoinsWithLineBreakAndSplitsAnyBreak) {
    rtl::TStringList list;
    Fill(list, {"a", "b"});
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");
    list.SetLineBreak("\n");
    EXPECT_EQ(list.Text(), "a\nb\n");
    struct Case {
        const char* text;
        Lines expected;
    } cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.expected) << c.text;
    }
}

TEST(TStringList, IndexErrors) {
    rtl::TStringList list;
    Fill(list, {"a", "b"});
    EXPECT_EQ(ErrorOf([&] { list.Get(2); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf([&] { list.Get(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf([&] { list.Delete(5); }), "List index out of bounds (5)");
    EXPECT_EQ(ErrorOf([&] { list.Insert(3, "x"); }), "List index out of bounds (3)");
    EXPECT_EQ(ErrorOf([&] { list.Objects(2); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf([&] { list.Exchange(0, 2); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf([&] { list.Names(2); }), "List index out of bounds (2)");
    // A move to a bad place leaves the string where it was.
    EXPECT_EQ(ErrorOf([&] { list.Move(0, 2); }), "List index out of bounds (2)");
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
    list.SetSorted(true);
    EXPECT_EQ(ErrorOf([&] { list.Move(0, 1); }), "Operation not allowed on sorted list");
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
}

TEST(TStringList, ObjectsTravelWithTheirStrings) {
    int x = 1, y = 2, z = 3;
    rtl::TStringList list;
    list.AddObject("x", &x);
    list.AddObject("y", &y);
    list.AddObject("z", &z);
    list.Move(0, 2); // y z x
    EXPECT_EQ(list.Objects(2), &x);
    list.Exchange(0, 1); // z y x
    EXPECT_EQ(list.Objects(0), &z);
    EXPECT_EQ(list.IndexOfObject(&y), 1);
    list.SetSorted(true); // x y z
    EXPECT_EQ(list.Objects(0), &x);

    rtl::TStringList copy;
    copy.SetDelimiter(';');
    copy.Add("old");
    list.SetDelimiter('|');
    copy.Assign(list);
    EXPECT_EQ(LinesOf(copy), (Lines{"x", "y", "z"}));
    EXPECT_EQ(copy.Objects(1), &y);
    EXPECT_EQ(copy.Delimiter(), '|');
    EXPECT_TRUE(copy.Equals(list));
    copy.AddStrings(list);
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy.Objects(5), &z);
}

TEST(TStringList, CustomSortByIndexes) {
    rtl::TStringList list;
    Fill(list, {"ccc", "a", "bb", "dd"});
    list.CustomSort([](rtl::TStringList& l, int i, int j) {
        return static_cast<int>(l[j].size()) - static_cast<int>(l[i].size());
    });
    EXPECT_EQ(LinesOf(list), (Lines{"ccc", "bb", "dd", "a"}));
}

TEST(TStringList, ChangeEventsAndUpdates) {
    rtl::TStringList list;
    int changing = 0, changed = 0;
    list.OnChanging = [&](rtl::TStringList&) { ++changing; };
    list.OnChange = [&](rtl::TStringList& sender) {
        EXPECT_EQ(&sender, &list);
        ++changed;
    };
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("c");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changed, 2);
    list.EndUpdate();
    EXPECT_EQ(changing, 3);
    EXPECT_EQ(changed, 3);
    list.SetText("x\r\ny\r\n");
    EXPECT_EQ(changed, 4) << "SetText is one change";
    list.Clear();
    list.Clear();
    EXPECT_EQ(changed, 5) << "clearing an empty list is no change";
}

using StringListFiles = rtltest::TempDirTest;

TEST_F(StringListFiles, SaveWritesUtf8WithCrLfAndLoadDetectsTheEncoding) {
    rtl::TStringList list;
    Fill(list, {"张三", "a"});
    list.SaveToFile(Path("out.txt"));
    EXPECT_EQ(Slurp(Path("out.txt")), "张三\r\na\r\n");
    EXPECT_EQ(EntryCount(), 1u);

    struct Case {
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"张三\r\na\r\n", {"张三", "a"}},
        {"\xD5\xC5\xC8\xFD\r\nx", {"张三", "x"}}, // GBK
        {"\xEF\xBB\xBF"
         "a\nb",
         {"a", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Spit(Path("in.txt"), c.bytes);
        list.LoadFromFile(Path("in.txt"));
        EXPECT_EQ(LinesOf(list), c.expected);
    }
    EXPECT_THROW(list.LoadFromFile(Path("none.txt")), rtl::EFOpenError);
    EXPECT_THROW(list.SaveToFile(Path("none/out.txt")), rtl::EFCreateError);
}

// The hashed list answers exactly as a plain list would, through any sequence of changes.
TEST(THashedStringList, AgreesWithAPlainListThroughChanges) {
    rtl::THashedStringList hashed;
    rtl::TStringList plain;
    std::mt19937 random(20261227);
    auto word = [&] { return "K" + std::to_string(random() % 40) + (random() % 2 ? "=v" : "=w"); };
    for (int step = 0; step < 600; ++step) {
        unsigned op = random() % 10;
        if (op < 5) {
            std::string s = word();
            hashed.Add(s);
            plain.Add(s);
        } else if (op == 5 && plain.Count() > 0) {
            int i = static_cast<int>(random() % plain.Count());
            hashed.Delete(i);
            plain.Delete(i);
        } else if (op == 6) {
            int i = static_cast<int>(random() % (plain.Count() + 1));
            std::string s = word();
            hashed.Insert(i, s);
            plain.Insert(i, s);
        } else if (op == 7 && plain.Count() > 0) {
            int i = static_cast<int>(random() % plain.Count());
            std::string s = word();
            hashed.Put(i, s);
            plain.Put(i, s);
        } else if (op == 8 && plain.Count() > 1) {
            hashed.Exchange(0, plain.Count() - 1);
            plain.Exchange(0, plain.Count() - 1);
        }
        std::string probe = word();
        std::string name = probe.substr(0, probe.find('='));
        ASSERT_EQ(hashed.IndexOf(probe), plain.IndexOf(probe)) << step;
        ASSERT_EQ(hashed.IndexOfName(name), plain.IndexOfName(name)) << step;
        ASSERT_EQ(hashed.IndexOfName(rtl::LowerCase(name)), plain.IndexOfName(rtl::LowerCase(name))) << step;
    }
}

TEST(THashedStringList, CaseAndSettings) {
    rtl::THashedStringList list;
    Fill(list, {"Dup", "Key=1", "dup"});
    EXPECT_EQ(list.IndexOf("DUP"), 0) << "the first of equal strings";
    EXPECT_EQ(list.IndexOfName("KEY"), 1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("dup"), 2);
    EXPECT_EQ(list.IndexOfName("KEY"), -1);
    list.SetNameValueSeparator(':');
    EXPECT_EQ(list.IndexOfName("Key"), -1);
    list.Add("Other:2");
    EXPECT_EQ(list.IndexOfName("Other"), 3);
    list.Clear();
    EXPECT_EQ(list.IndexOf("Dup"), -1);
}

} // namespace
