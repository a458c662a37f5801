/*
 * Presents an import rules XML document as typed interfaces, and compares and formats the column
 * titles the rules use. Nothing is cached: the getters and setters work on the attributes, child
 * elements or text of the nodes, so a change is in the document at once but reaches the disk only
 * through SaveImportRules. Each class with typed children registers their classes in its
 * constructor, from the ImportRules root down, and the GetInterface overrides answer the matching
 * interfaces, which is how rtl::As turns a node found by tag into a rules object.
 */
#include "income_import/f_SLBRulesXMLParser.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace zov {

using rtl::IPtr;
using xmldoc::IXMLNode;
using xmldoc::TXMLNodeInit;

// Expects baseFolder to end with a separator and returns a folder that ends with one, so a file
// name can be appended directly: C:/App/ and 7 give C:/App/Rules/SLB/7/. A folder that cannot be
// made raises an exception instead of returning a path that does not exist.
std::string ForceRuleFolder(const std::string& baseFolder, const std::string& agentFolder) {
    const std::string folder = baseFolder + "Rules/SLB/" + agentFolder + "/";
    if (!rtl::DirectoryExists(folder) && !rtl::ForceDirectories(folder))
        throw rtl::EOSError("无法创建文件夹" + folder);
    return folder;
}

namespace {

// An empty value is no value, and no value converts to no integer.
int32_t ValueToInt(const IPtr<IXMLNode>& node) {
    // An integer has no default here: reading a ColIndex or ImportMode that the file lacks raises
    // the error below, it does not give 0.
    std::optional<std::string> value = node->NodeValue();
    if (!value)
        throw rtl::EConvertError("Could not convert variant of type (Null) into type (Integer)");
    return rtl::StrToInt(*value);
}

// Element and attribute access of the typed nodes; a missing element or attribute is created empty on first read.
struct TNodeAccess {
    // A bare reference, so the accessor must not outlive its node; the classes below make a new
    // one for each call.
    xmldoc::TXMLNode& Node;

    IPtr<IXMLNode> Child(const char* tag) const { return Node.ChildNodes()->Nodes(tag); }
    IPtr<IXMLNode> Attribute(const char* name) const { return Node.AttributeNodes()->Nodes(name); }
    std::string ChildText(const char* tag) const { return Child(tag)->Text(); }
    int32_t ChildInt(const char* tag) const { return ValueToInt(Child(tag)); }
    void SetChild(const char* tag, const std::string& value) const { Child(tag)->SetText(value); }
    void SetChild(const char* tag, int32_t value) const { Child(tag)->SetText(rtl::IntToStr(value)); }
    std::string AttrText(const char* name) const { return Attribute(name)->Text(); }
    int32_t AttrInt(const char* name) const { return ValueToInt(Attribute(name)); }
    void SetAttr(const char* name, const std::string& value) const { Attribute(name)->SetText(value); }
    void SetAttr(const char* name, int32_t value) const { Attribute(name)->SetText(rtl::IntToStr(value)); }
};

class TXMLTitleType : public xmldoc::TXMLNode, public ISLBTitle {
public:
    explicit TXMLTitleType(const TXMLNodeInit& init) : TXMLNode(init) {}

    std::string GetCaption() override { return Access().AttrText("Caption"); }
    std::string GetSampleData() override { return Access().AttrText("SampleData"); }
    int32_t GetColIndex() override { return Access().AttrInt("ColIndex"); }
    int32_t GetRelationTitle() override { return Access().AttrInt("RelationTitle"); }
    void SetCaption(const std::string& value) override { Access().SetAttr("Caption", value); }
    void SetSampleData(const std::string& value) override { Access().SetAttr("SampleData", value); }
    void SetColIndex(int32_t value) override { Access().SetAttr("ColIndex", value); }
    void SetRelationTitle(int32_t value) override { Access().SetAttr("RelationTitle", value); }

protected:
    // The own interface is tried first and the rest is left to the base class. Without this
    // override rtl::As<ISLBTitle> would not find the title behind a collection item.
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ISLBTitle>(this, iid, obj) || TXMLNode::GetInterface(iid, obj);
    }

private:
    TNodeAccess Access() { return TNodeAccess{*this}; }
};

// A collection whose items answer the typed interface Item, made by the node class ItemClass.
template <class Intf, class Item, class ItemClass>
class TXMLTypedCollection : public xmldoc::TXMLNodeCollection, public Intf {
public:
    TXMLTypedCollection(const TXMLNodeInit& init, const char* itemTag) : TXMLNodeCollection(init) {
        // Both calls need the same tag: the first decides which class is made for such an element,
        // the second which elements count as items and under which interface.
        RegisterChildNode(itemTag, xmldoc::CreateNode<ItemClass>);
        SetItemTag(itemTag, Item::IID);
    }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<Intf>(this, iid, obj) || TXMLNodeCollection::GetInterface(iid, obj);
    }
    IPtr<Item> ItemAt(int index) { return rtl::As<Item>(GetNode(index)); }
    // An index of -1 appends, which is what the Add methods pass.
    IPtr<Item> NewItem(int index) { return rtl::As<Item>(AddItem(index)); }
};

class TXMLTitlesType : public TXMLTypedCollection<ISLBTitles, ISLBTitle, TXMLTitleType> {
public:
    explicit TXMLTitlesType(const TXMLNodeInit& init) : TXMLTypedCollection(init, "Title") {}

    IPtr<ISLBTitle> GetTitle(int index) override { return ItemAt(index); }
    IPtr<ISLBTitle> Add() override { return NewItem(-1); }
    IPtr<ISLBTitle> Insert(int index) override { return NewItem(index); }
};

class TXMLFileType : public xmldoc::TXMLNode, public ISLBFile {
public:
    explicit TXMLFileType(const TXMLNodeInit& init) : TXMLNode(init) {
        RegisterChildNode("Titles", xmldoc::CreateNode<TXMLTitlesType>);
    }

    // A file without titles gives an empty list rather than null, which TitlesMatch needs, as it
    // reads both lists unchecked.
    IPtr<ISLBTitles> GetTitles() override { return rtl::As<ISLBTitles>(Access().Child("Titles")); }
    // Counts from 1; InitKeyIndex takes 1 off to get the row index.
    int32_t GetStartRow() override { return Access().ChildInt("StartRow"); }
    std::string GetFileBm() override { return Access().ChildText("FileBm"); }
    std::string GetFilePath() override { return Access().ChildText("FilePath"); }
    void SetStartRow(int32_t value) override { Access().SetChild("StartRow", value); }
    void SetFileBm(const std::string& value) override { Access().SetChild("FileBm", value); }
    void SetFilePath(const std::string& value) override { Access().SetChild("FilePath", value); }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ISLBFile>(this, iid, obj) || TXMLNode::GetInterface(iid, obj);
    }

private:
    TNodeAccess Access() { return TNodeAccess{*this}; }
};

class TXMLFilesType : public TXMLTypedCollection<ISLBFiles, ISLBFile, TXMLFileType> {
public:
    explicit TXMLFilesType(const TXMLNodeInit& init) : TXMLTypedCollection(init, "File") {}

    IPtr<ISLBFile> GetFile(int index) override { return ItemAt(index); }
    IPtr<ISLBFile> Add() override { return NewItem(-1); }
    IPtr<ISLBFile> Insert(int index) override { return NewItem(index); }
};

// The items are plain nodes whose text is the relation, such as f1.【工号】=f2.【工号】 in the file and
// $f1.02=$f2.05 after ExpressConvertToEquation has replaced it in memory.
class TXMLFileRelationsType : public TXMLTypedCollection<ISLBFileRelations, IXMLNode, xmldoc::TXMLNode> {
public:
    explicit TXMLFileRelationsType(const TXMLNodeInit& init) : TXMLTypedCollection(init, "Relation") {}

    std::string GetRelation(int index) override { return GetNode(index)->Text(); }
    IPtr<IXMLNode> Add(const std::string& relation) override { return Insert(-1, relation); }
    IPtr<IXMLNode> Insert(int index, const std::string& relation) override {
        IPtr<IXMLNode> node = AddItem(index);
        node->SetText(relation);
        return node;
    }
};

// Tells how one record field is filled: Setting holds the formula or the fixed-value marker, and
// in the second case SampleData is the value imported, not just an example. TImportTarget::From
// leaves out CanConst and MustSet, so those two have no effect in the row loop.
class TXMLImportSettingType : public xmldoc::TXMLNode, public ISLBImportSetting {
public:
    explicit TXMLImportSettingType(const TXMLNodeInit& init) : TXMLNode(init) {}

    std::string GetPropName() override { return Access().AttrText("PropName"); }
    std::string GetCaption() override { return Access().AttrText("Caption"); }
    std::string GetSampleData() override { return Access().AttrText("SampleData"); }
    int32_t GetCanCalc() override { return Access().AttrInt("CanCalc"); }
    int32_t GetCanConst() override { return Access().AttrInt("CanConst"); }
    std::string GetSetting() override { return Access().AttrText("Setting"); }
    int32_t GetMustSet() override { return Access().AttrInt("MustSet"); }
    void SetPropName(const std::string& value) override { Access().SetAttr("PropName", value); }
    void SetCaption(const std::string& value) override { Access().SetAttr("Caption", value); }
    void SetSampleData(const std::string& value) override { Access().SetAttr("SampleData", value); }
    void SetCanCalc(int32_t value) override { Access().SetAttr("CanCalc", value); }
    void SetCanConst(int32_t value) override { Access().SetAttr("CanConst", value); }
    void SetSetting(const std::string& value) override { Access().SetAttr("Setting", value); }
    void SetMustSet(int32_t value) override { Access().SetAttr("MustSet", value); }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ISLBImportSetting>(this, iid, obj) || TXMLNode::GetInterface(iid, obj);
    }

private:
    TNodeAccess Access() { return TNodeAccess{*this}; }
};

class TXMLImportSettingsType
    : public TXMLTypedCollection<ISLBImportSettings, ISLBImportSetting, TXMLImportSettingType> {
public:
    explicit TXMLImportSettingsType(const TXMLNodeInit& init) : TXMLTypedCollection(init, "ImportSetting") {}

    IPtr<ISLBImportSetting> GetImportSetting(int index) override { return ItemAt(index); }
    IPtr<ISLBImportSetting> Add() override { return NewItem(-1); }
    IPtr<ISLBImportSetting> Insert(int index) override { return NewItem(index); }
};

class TXMLImportRulesType : public xmldoc::TXMLNode, public ISLBImportRules {
public:
    explicit TXMLImportRulesType(const TXMLNodeInit& init) : TXMLNode(init) {
        RegisterChildNode("Files", xmldoc::CreateNode<TXMLFilesType>);
        RegisterChildNode("FileRelations", xmldoc::CreateNode<TXMLFileRelationsType>);
        RegisterChildNode("ImportSettings", xmldoc::CreateNode<TXMLImportSettingsType>);
    }

    IPtr<ISLBFiles> GetFiles() override { return rtl::As<ISLBFiles>(Access().Child("Files")); }
    IPtr<ISLBFileRelations> GetFileRelations() override {
        return rtl::As<ISLBFileRelations>(Access().Child("FileRelations"));
    }
    IPtr<ISLBImportSettings> GetImportSettings() override {
        return rtl::As<ISLBImportSettings>(Access().Child("ImportSettings"));
    }
    // MergeRecord adds amounts up for 1, asks the user for 2 and overwrites for other values.
    int32_t GetImportMode() override { return Access().ChildInt("ImportMode"); }
    void SetImportMode(int32_t value) override { Access().SetChild("ImportMode", value); }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<ISLBImportRules>(this, iid, obj) || TXMLNode::GetInterface(iid, obj);
    }

private:
    TNodeAccess Access() { return TNodeAccess{*this}; }
};

// Loaded and new documents both get their typed root here, so callers can treat the two alike.
IPtr<ISLBImportRules> BindRules(const IPtr<xmldoc::IXMLDocument>& doc) {
    return rtl::As<ISLBImportRules>(doc->GetDocBinding("ImportRules", xmldoc::CreateNode<TXMLImportRulesType>));
}

} // namespace

// Reads the file on each call; ExpressConvertToEquation counts on this to get the unconverted
// formulas back.
IPtr<ISLBImportRules> LoadImportRules(const std::string& fileName) {
    return BindRules(xmldoc::LoadXMLDocument(fileName));
}

IPtr<ISLBImportRules> NewImportRules() {
    return BindRules(xmldoc::NewXMLDocument("1.0"));
}

// Any node will do, since the whole document it belongs to is written. Rules that went through
// ExpressConvertToEquation hold column numbers in place of captions, and saving them would write
// those.
void SaveImportRules(const std::string& fileName, const IPtr<IXMLNode>& node) {
    node->OwnerDocument()->SaveToFile(fileName);
}

// Compares captions only, in any order: 工号, 姓名 matches 姓名, 工号, whatever their column numbers.
// Equal counts are required first, because the search runs just from a to b and would not notice
// extra titles in b. Neither list may be null.
bool TitlesMatch(const IPtr<ISLBTitles>& a, const IPtr<ISLBTitles>& b) {
    int count = a->GetCount();
    if (count != b->GetCount())
        return false;
    for (int i = 0; i < count; ++i) {
        std::string caption = a->GetTitle(i)->GetCaption();
        bool found = false;
        for (int j = 0; j < count && !found; ++j)
            found = b->GetTitle(j)->GetCaption() == caption;
        if (!found)
            return false;
    }
    return true;
}

std::string BracketCaption(const std::string& caption) {
    return "【" + caption + "】";
}

// rtl::Copy counts from 1: 【工号】 has length 4, so 2 characters from position 2 are taken. The
// brackets are assumed, not checked; a plain text would lose its first and last character.
std::string UnbracketCaption(const std::string& text) {
    return rtl::Copy(text, 2, rtl::Length(text) - 2);
}

// Counts only a RelationTitle of exactly 1; a title without that attribute raises a conversion
// error through ValueToInt.
int CountRelationTitles(const IPtr<ISLBFile>& file) {
    IPtr<ISLBTitles> titles = file->GetTitles();
    int count = 0;
    for (int i = 0; i < titles->GetCount(); ++i)
        if (titles->GetTitle(i)->GetRelationTitle() == 1)
            ++count;
    return count;
}

} // namespace zov
