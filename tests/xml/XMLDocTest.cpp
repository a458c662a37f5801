#include "platform/xml/XMLDoc.h"

#include "platform/rtl/Encoding.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace xmldoc {
namespace {

using rtl::IPtr;

class XMLDocTest : public rtltest::TempDirTest {};

std::string RootAttr(const IPtr<IXMLDocument>& doc, const char* name) {
    return doc->DocumentElement()->AttributeNodes()->Nodes(name)->Text();
}

TEST_F(XMLDocTest, ReadsMarksAndDeclaredEncodings) {
    const std::string utf8 = "<?xml version=\"1.0\"?><R Caption=\"应发工资【1】\"/>";
    const std::string gbkBody = rtl::Utf8ToGbk("<R Caption=\"应发工资【1】\"/>");
    std::string utf16le = "\xFF\xFE";
    for (char c : std::string("<R Caption=\"A1\"/>")) {
        utf16le.push_back(c);
        utf16le.push_back('\0');
    }
    const struct {
        const char* what;
        std::string bytes;
        const char* caption;
    } cases[] = {
        {"plain UTF-8", utf8, "应发工资【1】"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, "应发工资【1】"},
        {"declared GBK", "<?xml version=\"1.0\" encoding=\"GBK\"?>" + gbkBody, "应发工资【1】"},
        {"declared gb2312", "<?xml version='1.0' encoding='gb2312'?>" + gbkBody, "应发工资【1】"},
        {"undeclared, not UTF-8", gbkBody, "应发工资【1】"},
        {"UTF-16 with its mark", utf16le, "A1"},
    };
    for (const auto& c : cases) {
        Spit(Path("in.xml"), c.bytes);
        EXPECT_EQ(RootAttr(LoadXMLDocument(Path("in.xml")), "Caption"), c.caption) << c.what;
    }
}

TEST_F(XMLDocTest, MalformedOrMissingFileRaises) {
    Spit(Path("bad.xml"), "<R><A></R>");
    EXPECT_THROW(LoadXMLDocument(Path("bad.xml")), EDOMParseError);
    Spit(Path("empty.xml"), "");
    EXPECT_THROW(LoadXMLDocument(Path("empty.xml")), EDOMParseError);
    EXPECT_THROW(LoadXMLDocument(Path("none.xml")), rtl::EFOpenError);
}

TEST_F(XMLDocTest, SavesUtf8AndCorrectsADeclaredCodePage) {
    Spit(Path("gbk.xml"), "<?xml version=\"1.0\" encoding=\"GBK\"?>" + rtl::Utf8ToGbk("<R>工资</R>"));
    auto doc = LoadXMLDocument(Path("gbk.xml"));
    doc->SaveToFile(Path("out.xml"));
    EXPECT_EQ(Slurp(Path("out.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R>工资</R>\n");
    EXPECT_EQ(doc->FileName(), Path("out.xml"));
    EXPECT_EQ(LoadXMLDocument(Path("out.xml"))->DocumentElement()->Text(), "工资");
}

TEST_F(XMLDocTest, SaveIntoAMissingFolderRaisesAndLeavesNothing) {
    auto doc = NewXMLDocument();
    doc->GetDocBinding("R", CreateNode<TXMLNode>);
    EXPECT_THROW(doc->SaveToFile(Path("no/such/dir/out.xml")), rtl::EFCreateError);
    EXPECT_EQ(EntryCount(), 0u);
}

TEST(XMLNode, ReadingAMissingChildOrAttributeAddsItEmpty) {
    auto doc = NewXMLDocument("1.0");
    auto root = doc->GetDocBinding("Root", CreateNode<TXMLNode>);
    EXPECT_EQ(root->ChildNodes()->FindNode("A"), nullptr);
    auto a = root->ChildNodes()->Nodes("A");
    EXPECT_EQ(a->Text(), "");
    EXPECT_FALSE(a->NodeValue().has_value());
    EXPECT_EQ(a->AttributeNodes()->Nodes("X")->Text(), "");
    root->ChildNodes()->Nodes("B")->SetText("7");
    EXPECT_EQ(root->ChildNodes()->Nodes("B")->NodeValue(), std::optional<std::string>("7"));
    EXPECT_EQ(doc->SaveToXML(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <A X=\"\" />\n  <B>7</B>\n</Root>\n");
    EXPECT_EQ(doc->Version(), "1.0");
    EXPECT_EQ(doc->Encoding(), "UTF-8"); // as saved
}

TEST(XMLNode, ChildListDeletesRemovesAndInserts) {
    auto doc = LoadXMLData("<R><A/><B/><C/></R>");
    auto root = doc->DocumentElement();
    auto list = root->ChildNodes();
    root->AddChild("Z", 0);
    root->AddChild("Y", 4);
    ASSERT_EQ(list->GetCount(), 5);
    EXPECT_EQ(list->Get(0)->NodeName(), "Z");
    EXPECT_EQ(list->Get(4)->NodeName(), "Y");
    EXPECT_EQ(list->Remove(list->FindNode("B")), 2);
    EXPECT_EQ(list->Remove(LoadXMLData("<B/>")->DocumentElement()), -1); // a node of another document
    list->Delete(0);
    EXPECT_EQ(list->IndexOf(list->FindNode("C")), 1);
    EXPECT_THROW(list->Get(3), rtl::EListError);
    list->Clear();
    EXPECT_EQ(doc->SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R />\n");
}

} // namespace
} // namespace xmldoc
