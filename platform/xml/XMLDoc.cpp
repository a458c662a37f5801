#include "platform/xml/XMLDoc.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <sstream>

namespace xmldoc {

namespace {

[[noreturn]] void IndexError(int index) {
    throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

TXMLNode* Impl(const rtl::IPtr<IXMLNode>& node) {
    return dynamic_cast<TXMLNode*>(node.get());
}

bool IsText(const pugi::xml_node& n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// The child elements or the attributes of one element, as they stand in the DOM at each call.
class TXMLNodeList : public rtl::TInterfacedObject, public IXMLNodeList {
public:
    TXMLNodeList(rtl::IPtr<TXMLNode> owner, bool attributes) : FOwner(std::move(owner)), FAttributes(attributes) {}

    int GetCount() override { return static_cast<int>(FAttributes ? Attributes().size() : Elements().size()); }

    rtl::IPtr<IXMLNode> Get(int index) override {
        if (FAttributes) {
            auto all = Attributes();
            if (index < 0 || index >= static_cast<int>(all.size()))
                IndexError(index);
            return FOwner->WrapAttribute(all[index]);
        }
        auto all = Elements();
        if (index < 0 || index >= static_cast<int>(all.size()))
            IndexError(index);
        return FOwner->WrapChild(all[index]);
    }

    rtl::IPtr<IXMLNode> FindNode(const std::string& name) override {
        pugi::xml_node element = FOwner->DOMNode();
        if (FAttributes) {
            pugi::xml_attribute a = element.attribute(name.c_str());
            return a ? FOwner->WrapAttribute(a) : nullptr;
        }
        pugi::xml_node child = element.child(name.c_str());
        return child ? FOwner->WrapChild(child) : nullptr;
    }

    rtl::IPtr<IXMLNode> Nodes(const std::string& name) override {
        if (auto found = FindNode(name))
            return found;
        pugi::xml_node element = FOwner->DOMNode();
        if (FAttributes)
            return FOwner->WrapAttribute(element.append_attribute(name.c_str()));
        return FOwner->WrapChild(element.append_child(name.c_str()));
    }

    void Clear() override {
        pugi::xml_node element = FOwner->DOMNode();
        if (FAttributes)
            element.remove_attributes();
        else
            for (pugi::xml_node child : Elements())
                element.remove_child(child);
    }

    void Delete(int index) override {
        pugi::xml_node element = FOwner->DOMNode();
        if (FAttributes) {
            auto all = Attributes();
            if (index < 0 || index >= static_cast<int>(all.size()))
                IndexError(index);
            element.remove_attribute(all[index]);
        } else {
            auto all = Elements();
            if (index < 0 || index >= static_cast<int>(all.size()))
                IndexError(index);
            element.remove_child(all[index]);
        }
    }

    int Remove(const rtl::IPtr<IXMLNode>& node) override {
        int index = IndexOf(node);
        if (index >= 0)
            Delete(index);
        return index;
    }

    int IndexOf(const rtl::IPtr<IXMLNode>& node) override {
        TXMLNode* impl = Impl(node);
        if (!impl)
            return -1;
        if (FAttributes) {
            auto all = Attributes();
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i] == impl->DOMAttribute())
                    return static_cast<int>(i);
            return -1;
        }
        if (impl->DOMAttribute())
            return -1;
        auto all = Elements();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == impl->DOMNode())
                return static_cast<int>(i);
        return -1;
    }

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<IXMLNodeList>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }

private:
    std::vector<pugi::xml_node> Elements() const {
        std::vector<pugi::xml_node> out;
        for (pugi::xml_node child : FOwner->DOMNode().children())
            if (child.type() == pugi::node_element)
                out.push_back(child);
        return out;
    }
    std::vector<pugi::xml_attribute> Attributes() const {
        std::vector<pugi::xml_attribute> out;
        for (pugi::xml_attribute a : FOwner->DOMNode().attributes())
            out.push_back(a);
        return out;
    }

    rtl::IPtr<TXMLNode> FOwner;
    bool FAttributes;
};

pugi::xml_node Declaration(pugi::xml_document& doc) {
    for (pugi::xml_node child : doc.children())
        if (child.type() == pugi::node_declaration)
            return child;
    return pugi::xml_node();
}

// The encoding named in the XML declaration at the start of bytes, empty when there is none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (!bytes.starts_with("<?xml"))
        return std::string();
    std::string_view decl = bytes.substr(0, bytes.find("?>"));
    // the attribute itself, not a longer name that ends in it
    std::size_t at = decl.find("encoding");
    while (at != std::string_view::npos && decl.find_first_of(" \t\r\n", at - 1) != at - 1)
        at = decl.find("encoding", at + 1);
    if (at == std::string_view::npos)
        return std::string();
    std::size_t eq = decl.find_first_not_of(" \t\r\n", at + 8);
    std::size_t quote =
        eq == std::string_view::npos || decl[eq] != '=' ? eq : decl.find_first_not_of(" \t\r\n", eq + 1);
    if (quote == std::string_view::npos || eq == quote || (decl[quote] != '"' && decl[quote] != '\''))
        return std::string();
    std::size_t end = decl.find(decl[quote], quote + 1);
    if (end == std::string_view::npos)
        return std::string();
    return std::string(decl.substr(quote + 1, end - quote - 1));
}

bool IsChineseCodePage(const std::string& encoding) {
    for (const char* name : {"GBK", "GB2312", "GB18030", "CP936", "windows-936", "x-gbk"})
        if (rtl::SameText(encoding, name))
            return true;
    return false;
}

} // namespace

// --- TXMLDocument

bool TXMLDocument::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IXMLDocument>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

rtl::IPtr<IXMLNode> TXMLDocument::DocumentElement() {
    pugi::xml_node root = FDOM.document_element();
    if (!root)
        return nullptr;
    TXMLNodeInit init{this, root, {}};
    return FDocFactory ? FDocFactory(init) : CreateNode<TXMLNode>(init);
}

rtl::IPtr<IXMLNode> TXMLDocument::GetDocBinding(const std::string& tag, TXMLNodeFactory factory) {
    pugi::xml_node root = FDOM.document_element();
    if (!root)
        root = FDOM.append_child(tag.c_str());
    else if (tag != root.name())
        throw EXMLDocError("The document element is <" + std::string(root.name()) + ">, not <" + tag + ">");
    FDocFactory = factory;
    return factory(TXMLNodeInit{this, root, {}});
}

std::string TXMLDocument::Version() {
    return Declaration(FDOM).attribute("version").value();
}

std::string TXMLDocument::Encoding() {
    return Declaration(FDOM).attribute("encoding").value();
}

std::string TXMLDocument::SaveToXML() {
    // The text is written in UTF-8 whatever the document was read from, and says so: a file that declares nothing
    // and holds a byte that is not UTF-8 would be read back as the Chinese code page.
    pugi::xml_node decl = Declaration(FDOM);
    if (!decl) {
        decl = FDOM.prepend_child(pugi::node_declaration);
        decl.append_attribute("version").set_value("1.0");
    }
    pugi::xml_attribute encoding = decl.attribute("encoding");
    if (!encoding)
        encoding = decl.insert_attribute_after("encoding", decl.attribute("version"));
    if (!encoding)
        encoding = decl.append_attribute("encoding");
    encoding.set_value("UTF-8");
    std::ostringstream out;
    FDOM.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

void TXMLDocument::SaveToFile(const std::string& fileName) {
    rtl::AtomicWriteFile(fileName, SaveToXML());
    FFileName = fileName;
}

rtl::IPtr<IXMLDocument> NewXMLDocument(const std::string& version) {
    auto doc = rtl::MakeIntf<TXMLDocument>();
    pugi::xml_node decl = doc->DOM().append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value(version.c_str());
    return rtl::IPtr<IXMLDocument>(doc.get());
}

rtl::IPtr<IXMLDocument> LoadXMLData(std::string_view bytes) {
    auto doc = rtl::MakeIntf<TXMLDocument>();
    std::string text;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        text.assign(bytes.substr(3));
        encoding = pugi::encoding_utf8;
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        text.assign(bytes); // pugixml reads UTF-16 from its mark
    } else {
        std::string declared = DeclaredEncoding(bytes);
        // Files from older tools declare the Chinese code page, or declare nothing and are not UTF-8.
        if (IsChineseCodePage(declared) || (declared.empty() && !rtl::IsValidUtf8(bytes))) {
            text = rtl::GbkToUtf8(bytes);
            encoding = pugi::encoding_utf8;
        } else {
            text.assign(bytes);
        }
    }
    pugi::xml_parse_result result =
        doc->DOM().load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration, encoding);
    if (!result)
        throw EDOMParseError(std::string(result.description()) + " (offset " + std::to_string(result.offset) + ")");
    return rtl::IPtr<IXMLDocument>(doc.get());
}

rtl::IPtr<IXMLDocument> LoadXMLDocument(const std::string& fileName) {
    auto doc = LoadXMLData(rtl::ReadFileBytes(fileName));
    static_cast<TXMLDocument*>(doc.get())->SetFileName(fileName);
    return doc;
}

// --- TXMLNode

TXMLNode::TXMLNode(const TXMLNodeInit& init) : FDocument(init.Document), FNode(init.Node), FAttribute(init.Attribute) {}

bool TXMLNode::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IXMLNode>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
}

void TXMLNode::RegisterChildNode(const std::string& tag, TXMLNodeFactory factory) {
    FChildClasses.emplace_back(tag, factory);
}

rtl::IPtr<IXMLNode> TXMLNode::WrapChild(pugi::xml_node child) {
    TXMLNodeInit init{FDocument.get(), child, {}};
    for (const auto& [tag, factory] : FChildClasses)
        if (tag == child.name())
            return factory(init);
    return CreateNode<TXMLNode>(init);
}

rtl::IPtr<IXMLNode> TXMLNode::WrapAttribute(pugi::xml_attribute attribute) {
    return CreateNode<TXMLNode>(TXMLNodeInit{FDocument.get(), FNode, attribute});
}

std::string TXMLNode::NodeName() {
    return FAttribute ? FAttribute.name() : FNode.name();
}

TNodeType TXMLNode::NodeType() {
    if (FAttribute)
        return TNodeType::ntAttribute;
    switch (FNode.type()) {
    case pugi::node_element:
        return TNodeType::ntElement;
    case pugi::node_pcdata:
    case pugi::node_cdata:
        return TNodeType::ntText;
    default:
        return TNodeType::ntOther;
    }
}

std::string TXMLNode::Text() {
    if (FAttribute)
        return FAttribute.value();
    std::string text;
    for (pugi::xml_node child : FNode.children())
        if (IsText(child))
            text += child.value();
    return text;
}

void TXMLNode::SetText(const std::string& text) {
    if (FAttribute) {
        FAttribute.set_value(text.c_str());
        return;
    }
    for (pugi::xml_node child = FNode.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (IsText(child))
            FNode.remove_child(child);
        child = next;
    }
    if (!text.empty())
        FNode.prepend_child(pugi::node_pcdata).set_value(text.c_str());
}

std::optional<std::string> TXMLNode::NodeValue() {
    std::string text = Text();
    if (text.empty())
        return std::nullopt;
    return text;
}

rtl::IPtr<IXMLNodeList> TXMLNode::ChildNodes() {
    return rtl::MakeIntf<TXMLNodeList>(rtl::IPtr<TXMLNode>(this), false);
}

rtl::IPtr<IXMLNodeList> TXMLNode::AttributeNodes() {
    return rtl::MakeIntf<TXMLNodeList>(rtl::IPtr<TXMLNode>(this), true);
}

rtl::IPtr<IXMLNode> TXMLNode::AddChild(const std::string& tag, int index) {
    if (index == -1)
        return WrapChild(FNode.append_child(tag.c_str()));
    int i = 0;
    for (pugi::xml_node child : FNode.children())
        if (child.type() == pugi::node_element && i++ == index)
            return WrapChild(FNode.insert_child_before(tag.c_str(), child));
    if (index == i)
        return WrapChild(FNode.append_child(tag.c_str()));
    IndexError(index);
}

rtl::IPtr<IXMLDocument> TXMLNode::OwnerDocument() {
    return rtl::IPtr<IXMLDocument>(FDocument.get());
}

// --- TXMLNodeCollection

bool TXMLNodeCollection::GetInterface(const rtl::TGUID& iid, void** obj) {
    return rtl::QueryAs<IXMLNodeCollection>(this, iid, obj) || TXMLNode::GetInterface(iid, obj);
}

void TXMLNodeCollection::SetItemTag(const std::string& tag, const rtl::TGUID& itemInterface) {
    FItemTag = tag;
    FItemInterface = itemInterface;
}

std::vector<pugi::xml_node> TXMLNodeCollection::Items() const {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : DOMNode().children(FItemTag.c_str()))
        out.push_back(child);
    return out;
}

int TXMLNodeCollection::GetCount() {
    return static_cast<int>(Items().size());
}

rtl::IPtr<IXMLNode> TXMLNodeCollection::GetNode(int index) {
    auto items = Items();
    if (index < 0 || index >= static_cast<int>(items.size()))
        IndexError(index);
    rtl::IPtr<IXMLNode> node = WrapChild(items[index]);
    void* typed = nullptr;
    if (node->QueryInterface(FItemInterface, &typed) != rtl::S_OK)
        throw rtl::EIntfCastError("Interface not supported");
    static_cast<rtl::IInterface*>(node.get())->Release(); // the reference QueryInterface added
    return node;
}

void TXMLNodeCollection::Clear() {
    for (pugi::xml_node item : Items())
        DOMNode().remove_child(item);
}

void TXMLNodeCollection::Delete(int index) {
    auto items = Items();
    if (index < 0 || index >= static_cast<int>(items.size()))
        IndexError(index);
    DOMNode().remove_child(items[index]);
}

int TXMLNodeCollection::Remove(const rtl::IPtr<IXMLNode>& node) {
    TXMLNode* impl = Impl(node);
    auto items = Items();
    for (std::size_t i = 0; impl && !impl->DOMAttribute() && i < items.size(); ++i)
        if (items[i] == impl->DOMNode()) {
            DOMNode().remove_child(items[i]);
            return static_cast<int>(i);
        }
    return -1;
}

rtl::IPtr<IXMLNode> TXMLNodeCollection::AddItem(int index) {
    if (index == -1)
        return WrapChild(DOMNode().append_child(FItemTag.c_str()));
    auto items = Items();
    if (index < 0 || index > static_cast<int>(items.size()))
        IndexError(index);
    if (index == static_cast<int>(items.size()))
        return WrapChild(DOMNode().append_child(FItemTag.c_str()));
    return WrapChild(DOMNode().insert_child_before(FItemTag.c_str(), items[index]));
}

} // namespace xmldoc
