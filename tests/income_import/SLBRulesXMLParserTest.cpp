/*
 * Checks the import rule document by setting values through its typed interfaces, saving, loading
 * and comparing, and by feeding it damaged or foreign XML. The tables at the top serve both as
 * input and as the expected result of the round trip. Tests on ImportRulesFile work with real
 * files in a temporary folder, while the plain ImportRules tests stay in memory and cover number
 * conversion, list editing, title matching and caption brackets.
 */
#include "income_import/f_SLBRulesXMLParser.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace zov {
namespace {

using rtl::IPtr;

class ImportRulesFile : public rtltest::TempDirTest {
protected:
    std::string RulesPath() const { return Path("ZcgzxjImportRules.xml"); }
};

// Rows are brace-initialised by position. Caption and sample are both strings, so swapping the two
// members would still compile and would silently swap the test data.
struct TitleRow {
    std::string caption, sample;
    int col, relation;
};

// The members follow the order used in kSettings, with the formula placed between the two groups
// of flags.
struct SettingRow {
    std::string prop, caption, sample;
    int canCalc, canConst;
    std::string setting;
    int mustSet;
};

const std::vector<TitleRow> kTitles1 = {{"工号", "0001", 0, 0},
                                        {"姓名", "张三", 1, 0},
                                        {"身份证号", "110101199003071234", 2, 1},
                                        {"基本工资", "8000.00", 3, 0}};
// The second title sits in column 4 although it is second in the list, so a column index can't be
// mistaken for a list position. Its caption contains brackets of its own.
const std::vector<TitleRow> kTitles2 = {{"证件号码", "110101199003071234", 0, 1}, {"奖金【季度】", "1200.50", 4, 0}};
// The rows cover the four combinations of canCalc and canConst. They also carry what is easily
// lost in XML: the characters &, < and >, nested brackets, and empty strings.
const std::vector<SettingRow> kSettings = {
    {"ZZHM", "身份证号", "110101199003071234", 0, 0, "f1.【身份证号】", 1},
    {"SRE_CJ", "应发工资", "9200.5", 1, 0, "f1.【基本工资】+f2.【奖金【季度】】", 1},
    {"BZ", "备注", "按月发放 & <说明>", 0, 1, "固定值", 0},
    {"QT", "其他", "", 1, 1, "", 0},
};

// Add returns the new title already placed in the document, so the setters fill it there and
// nothing has to be put back.
void FillTitles(const IPtr<ISLBTitles>& titles, const std::vector<TitleRow>& rows) {
    for (const auto& r : rows) {
        auto t = titles->Add();
        t->SetCaption(r.caption);
        t->SetSampleData(r.sample);
        t->SetColIndex(r.col);
        t->SetRelationTitle(r.relation);
    }
}

void ExpectTitles(const IPtr<ISLBTitles>& titles, const std::vector<TitleRow>& rows) {
    // A different count ends the helper here, which keeps rows[i] in range in the loop below.
    ASSERT_EQ(titles->GetCount(), static_cast<int>(rows.size()));
    for (int i = 0; i < titles->GetCount(); ++i) {
        auto t = titles->GetTitle(i);
        EXPECT_EQ(t->GetCaption(), rows[i].caption);
        EXPECT_EQ(t->GetSampleData(), rows[i].sample);
        EXPECT_EQ(t->GetColIndex(), rows[i].col);
        EXPECT_EQ(t->GetRelationTitle(), rows[i].relation);
    }
}

TEST_F(ImportRulesFile, TwoFileRuleSetReadsBackUnchanged) {
    auto rules = NewImportRules();
    rules->SetImportMode(2);
    auto file1 = rules->GetFiles()->Add();
    FillTitles(file1->GetTitles(), kTitles1);
    file1->SetStartRow(2);
    file1->SetFileBm("f1");
    file1->SetFilePath("/home/clerk/工资表/一月.xls");
    auto file2 = rules->GetFiles()->Add();
    FillTitles(file2->GetTitles(), kTitles2);
    file2->SetStartRow(3);
    file2->SetFileBm("f2");
    file2->SetFilePath("/home/clerk/工资表/奖金.xlsx");
    rules->GetFileRelations()->Add("f1.【身份证号】=f2.【证件号码】");
    for (const auto& s : kSettings) {
        auto setting = rules->GetImportSettings()->Add();
        setting->SetPropName(s.prop);
        setting->SetCaption(s.caption);
        setting->SetSampleData(s.sample);
        setting->SetCanCalc(s.canCalc);
        setting->SetCanConst(s.canConst);
        setting->SetSetting(s.setting);
        setting->SetMustSet(s.mustSet);
    }
    SaveImportRules(RulesPath(), rules);
    // The text of the first save is kept for comparison with the second save at the end of the
    // test.
    const std::string written = Slurp(RulesPath());

    auto loaded = LoadImportRules(RulesPath());
    // The root element of the loaded document must itself offer the rules interface.
    EXPECT_TRUE(rtl::Supports<ISLBImportRules>(loaded->OwnerDocument()->DocumentElement()));
    EXPECT_EQ(loaded->GetImportMode(), 2);
    ASSERT_EQ(loaded->GetFiles()->GetCount(), 2);
    auto f1 = loaded->GetFiles()->GetFile(0);
    auto f2 = loaded->GetFiles()->GetFile(1);
    ExpectTitles(f1->GetTitles(), kTitles1);
    ExpectTitles(f2->GetTitles(), kTitles2);
    EXPECT_EQ(f1->GetStartRow(), 2);
    EXPECT_EQ(f2->GetStartRow(), 3);
    EXPECT_EQ(f1->GetFileBm(), "f1");
    EXPECT_EQ(f2->GetFileBm(), "f2");
    EXPECT_EQ(f1->GetFilePath(), "/home/clerk/工资表/一月.xls");
    EXPECT_EQ(f2->GetFilePath(), "/home/clerk/工资表/奖金.xlsx");
    // Only 身份证号 in kTitles1 has its relation flag set to 1, hence a count of 1.
    EXPECT_EQ(CountRelationTitles(f1), 1);
    ASSERT_EQ(loaded->GetFileRelations()->GetCount(), 1);
    EXPECT_EQ(loaded->GetFileRelations()->GetRelation(0), "f1.【身份证号】=f2.【证件号码】");
    auto settings = loaded->GetImportSettings();
    ASSERT_EQ(settings->GetCount(), static_cast<int>(kSettings.size()));
    for (int i = 0; i < settings->GetCount(); ++i) {
        auto s = settings->GetImportSetting(i);
        const auto& e = kSettings[i];
        EXPECT_EQ(s->GetPropName(), e.prop);
        EXPECT_EQ(s->GetCaption(), e.caption);
        EXPECT_EQ(s->GetSampleData(), e.sample);
        EXPECT_EQ(s->GetCanCalc(), e.canCalc);
        EXPECT_EQ(s->GetCanConst(), e.canConst);
        EXPECT_EQ(s->GetSetting(), e.setting);
        EXPECT_EQ(s->GetMustSet(), e.mustSet);
    }
    // Reading every value added nothing, so saving the loaded rules writes the same file.
    SaveImportRules(Path("again.xml"), loaded->GetFiles());
    // The second save was given the Files node and not the root, so equal text also shows that the
    // whole document is written whichever node is passed.
    EXPECT_EQ(Slurp(Path("again.xml")), written);
}

// The text is compared exactly, including the space before the slash and the final line break, so
// a change in how the writer formats its output shows up here.
TEST(ImportRules, NewRulesSaveAsAUtf8DeclarationAndAnEmptyElement) {
    EXPECT_EQ(NewImportRules()->OwnerDocument()->SaveToXML(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ImportRules />\n");
}

TEST(ImportRules, MissingValuesAreAddedEmptyAndIntegersHaveNoDefault) {
    auto file = NewImportRules()->GetFiles()->Add();
    // Reading a missing string gives an empty text and also creates the node, which the FindNode
    // check confirms. A getter can therefore change the document.
    EXPECT_EQ(file->GetFileBm(), "");
    EXPECT_NE(file->ChildNodes()->FindNode("FileBm"), nullptr);
    EXPECT_THROW(file->GetStartRow(), rtl::EConvertError); // missing
    EXPECT_THROW(file->GetStartRow(), rtl::EConvertError); // now present and empty
    file->SetStartRow(2);
    EXPECT_EQ(file->GetStartRow(), 2);
    auto title = file->GetTitles()->Add();
    EXPECT_THROW(title->GetColIndex(), rtl::EConvertError);
    // RelationTitle is an attribute, set here as raw text to get past the integer setter. "1.5" is
    // not an integer, and CountRelationTitles passes the conversion error on instead of treating
    // the title as unmarked.
    title->AttributeNodes()->Nodes("RelationTitle")->SetText("1.5");
    EXPECT_THROW(title->GetRelationTitle(), rtl::EConvertError);
    EXPECT_THROW(CountRelationTitles(file), rtl::EConvertError);
}

// The list goes from b to a, b and then a, b, c. Deleting index 1 takes out b, so c moves down to
// index 1.
TEST(ImportRules, InsertPlacesItemsBeforeTheIndex) {
    auto rules = NewImportRules();
    auto relations = rules->GetFileRelations();
    relations->Add("b");
    relations->Insert(0, "a");
    relations->Add("c");
    ASSERT_EQ(relations->GetCount(), 3);
    EXPECT_EQ(relations->GetRelation(0), "a");
    EXPECT_EQ(relations->GetRelation(2), "c");
    relations->Delete(1);
    EXPECT_EQ(relations->GetRelation(1), "c");
    auto files = rules->GetFiles();
    files->Add()->SetFileBm("f2");
    files->Insert(0)->SetFileBm("f1");
    EXPECT_EQ(files->GetFile(0)->GetFileBm(), "f1");
    // Remove returns the index the item had, here 1. One file is left, so index 1 is then out of
    // range and raises a list error.
    EXPECT_EQ(files->Remove(files->GetFile(1)), 1);
    EXPECT_EQ(files->GetCount(), 1);
    EXPECT_THROW(files->GetFile(1), rtl::EListError);
}

// The handles to the rules and the file are gone when this returns, so callers rely on the titles
// handle alone to keep its nodes usable.
IPtr<ISLBTitles> Titles(const std::vector<std::string>& captions) {
    auto titles = NewImportRules()->GetFiles()->Add()->GetTitles();
    for (const auto& c : captions)
        titles->Add()->SetCaption(c);
    return titles;
}

// Order doesn't matter but case does. {A, A} against {A, B} counts as a match although B has no
// partner: the counts are equal and each caption of the first list is found in the second.
// Duplicates are not paired off.
TEST(ImportRules, TitlesMatchByCountAndCaptions) {
    const struct {
        std::vector<std::string> a, b;
        bool match;
    } cases[] = {
        {{"A", "B"}, {"B", "A"}, true}, {{"A", "B"}, {"A", "B", "C"}, false},
        {{"A", "A"}, {"A", "B"}, true}, {{}, {}, true},
        {{"a"}, {"A"}, false},          {{"工资【月】"}, {"工资【月】"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitlesMatch(Titles(c.a), Titles(c.b)), c.match) << c.a.size() << " / " << c.b.size();
}

// Each bracket takes three bytes in UTF-8, so removing one byte at either end would leave broken
// text. Only the outer pair is removed: 【奖金【季度】】 gives back 奖金【季度】.
TEST(ImportRules, BracketsAreSingleCharacters) {
    EXPECT_EQ(BracketCaption("应发工资"), "【应发工资】");
    EXPECT_EQ(BracketCaption(""), "【】");
    EXPECT_EQ(UnbracketCaption("【】"), "");
    EXPECT_EQ(UnbracketCaption(BracketCaption("奖金【季度】")), "奖金【季度】");
}

// The two failures have different types: text that isn't well-formed raises the parser's error,
// while a well-formed document with another root element raises the document error.
TEST_F(ImportRulesFile, LoadRefusesBrokenFilesAndOtherDocuments) {
    Spit(RulesPath(), "<ImportRules><Files>");
    EXPECT_THROW(LoadImportRules(RulesPath()), xmldoc::EDOMParseError);
    Spit(RulesPath(), "<?xml version=\"1.0\"?><Other/>");
    EXPECT_THROW(LoadImportRules(RulesPath()), xmldoc::EXMLDocError);
}

// A file that a stray byte damaged, and one with an element whose name ends in "encoding": both keep their
// captions through a save and the next load.
TEST_F(ImportRulesFile, SavedRulesLoadBackWithTheirCaptions) {
    // The captions are UTF-8 bytes although both headers mention GBK. Decoding them as GBK would
    // garble them, so neither header may be taken as a GBK declaration.
    const char* const files[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\" e\xFF\xFEoding=\"GBK\"?><ImportRules><Files><File><FileBm>工资表</FileBm>"
        "</File></Files></ImportRules>",
        "<?xml version=\"1.0\" xencoding=\"GBK\"?><ImportRules><Files><File><FileBm>工资表</FileBm></File></Files>"
        "</ImportRules>",
    };
    for (const char* text : files) {
        Spit(RulesPath(), text);
        auto rules = LoadImportRules(RulesPath());
        // The caption is checked before the save, so a wrong load is told apart from a wrong save.
        // The save then overwrites the damaged input, and the last load reads only what was
        // written.
        ASSERT_EQ(rules->GetFiles()->GetFile(0)->GetFileBm(), "工资表") << text;
        SaveImportRules(RulesPath(), rules);
        EXPECT_EQ(LoadImportRules(RulesPath())->GetFiles()->GetFile(0)->GetFileBm(), "工资表") << text;
    }
}

} // namespace
} // namespace zov
