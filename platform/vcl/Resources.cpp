/*
 * Builds live components from form text and keeps the table of resources that text comes from.
 * TParser first reads the whole text into a tree of TObjDef, TPropDef and TValue; TLoader then
 * walks the tree, creating or finding components and setting their properties through run-time
 * type information. References to components and methods are put aside as fixups during the walk,
 * because a target may come later in the text, and are bound before Loaded is called.
 * RegisterResource fills the map behind Store(), and FindResource reads it for both the form text
 * and the picture data.
 */
#include "platform/vcl/Resources.h"
#include "platform/rtl/Encoding.h"

#include "platform/gdi/Colors.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/Controls.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>

namespace vcl {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which the
// bytes of UTF-8 text would be where char is signed.
std::string Lower(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::tolower(c); });
    return r;
}

bool Same(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

// The map is built on first use, so a TResourceRegistrar constructed before main in another source
// file finds it ready whatever the order of static initialisation. Keys are lower-cased by the
// callers, so a new caller must pass its name through Lower as well.
std::map<std::string, std::vector<uint8_t>>& Store() {
    static std::map<std::string, std::vector<uint8_t>> store;
    return store;
}

// ---- the text as a tree

enum class TValueKind { Integer, Float, String, Ident, Set, Binary, File };

// Kind tells which field holds the value: Int for Integer, Float for Float, Text for String, Ident
// and File, Items for Set, Bytes for Binary. The other fields keep their defaults, so check Kind
// before reading one.
struct TValue {
    TValueKind Kind = TValueKind::Integer;
    int64_t Int = 0;
    double Float = 0;
    std::string Text; // strings, identifiers, file names
    std::vector<std::string> Items;
    std::vector<uint8_t> Bytes;
};

struct TPropDef {
    std::string Name;
    TValue Value;
    int Line = 0;
};

struct TObjDef {
    bool Inherited = false;
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<TPropDef> Props;
    std::vector<TObjDef> Children;
};

class TParser {
public:
    explicit TParser(std::string_view text) : FText(text) {}

    // Blanks and comments may follow the last "end"; anything else raises, so a second root object
    // in the same text is refused.
    TObjDef ParseRoot() {
        TObjDef root = ParseObject();
        SkipSpace();
        if (FPos < FText.size())
            Error("Unexpected text after the end of the form");
        return root;
    }

private:
    // FLine is the line the scan has reached. Peek and Expect skip blanks first, so a missing '='
    // is reported on the line of the next token, which can be below the property it belongs to.
    [[noreturn]] void Error(const std::string& reason) const {
        throw rtl::EFilerError("Line " + std::to_string(FLine) + ": " + reason);
    }

    // Newlines are counted here and nowhere else, so any code that steps over one must come
    // through this method. The "//" branch stops in front of the newline and lets the next turn of
    // the loop count it.
    void SkipSpace() {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++FPos;
            } else if (c == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
                while (FPos < FText.size() && FText[FPos] != '\n')
                    ++FPos;
            } else {
                break;
            }
        }
    }

    // Moves past blanks and comments even when the answer is false, but leaves the character
    // itself unread; callers step over it with ++FPos.
    bool Peek(char c) {
        SkipSpace();
        return FPos < FText.size() && FText[FPos] == c;
    }

    void Expect(char c) {
        if (!Peek(c))
            Error(std::string("'") + c + "' expected");
        ++FPos;
    }

    static bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    std::string Ident() {
        SkipSpace();
        const size_t start = FPos;
        while (FPos < FText.size() && IdentChar(FText[FPos]))
            ++FPos;
        // A digit may stand inside an identifier but not at its start: "Panel1" passes, "1Panel"
        // raises. At the end of the text start equals FPos, so running out of input raises here
        // too.
        if (start == FPos || std::isdigit(static_cast<unsigned char>(FText[start])))
            Error("Identifier expected");
        return std::string(FText.substr(start, FPos - start));
    }

    // Name or Name.Sub.Prop.
    std::string DottedIdent() {
        std::string name = Ident();
        while (FPos < FText.size() && FText[FPos] == '.') {
            ++FPos;
            name += '.' + Ident();
        }
        return name;
    }

    // Forms nest a few levels; a text nesting thousands is damaged and would exhaust the stack.
    static constexpr int MaxDepth = 256;

    TObjDef ParseObject() {
        // The root is checked with FDepth at 0, so 256 nested levels pass and the 257th raises. A
        // throw leaves FDepth raised, which does no harm because ReadComponentText drops the
        // parser with the error.
        if (FDepth >= MaxDepth)
            Error("Objects nested too deeply");
        ++FDepth;
        TObjDef obj = ParseObjectBody();
        --FDepth;
        return obj;
    }

    // Reads the header, with or without "Name:", then properties and children in any mix until
    // "end". "inline" is treated just as "object"; "inherited" sets the flag that makes ReadChild
    // look the component up instead of creating it.
    TObjDef ParseObjectBody() {
        TObjDef obj;
        obj.Line = FLine;
        const std::string word = Lower(Ident());
        if (word == "inherited")
            obj.Inherited = true;
        else if (word != "object" && word != "inline")
            Error("'object' expected");
        std::string first = Ident();
        if (Peek(':')) {
            ++FPos;
            obj.Name = first;
            obj.ClassName = Ident();
        } else {
            // Without a colon the single word is the class and Name stays empty. Load then leaves
            // the root's name as it is.
            obj.ClassName = first;
        }
        for (;;) {
            SkipSpace();
            const size_t save = FPos;
            const int line = FLine;
            // One word is read ahead to tell "end", a nested object and a property apart, and for
            // the last two the position is put back so that ParseObject or DottedIdent reads the
            // word again. A text that lacks its "end" fails here with "Identifier expected".
            const std::string word2 = Lower(Ident());
            if (word2 == "end")
                return obj;
            if (word2 == "object" || word2 == "inherited" || word2 == "inline") {
                FPos = save;
                FLine = line;
                obj.Children.push_back(ParseObject());
                continue;
            }
            FPos = save;
            TPropDef p;
            p.Line = FLine;
            p.Name = DottedIdent();
            Expect('=');
            p.Value = ParseValue();
            obj.Props.push_back(std::move(p));
        }
    }

    // The first character decides the kind: a quote or # starts a string, [ a set, { binary data
    // or a file, and -, $ or a digit a number. What is left is read as an identifier, which covers
    // True, clWhite, nil, component names and handler names; SetValue gives it a meaning from the
    // property's type.
    TValue ParseValue() {
        SkipSpace();
        if (FPos >= FText.size())
            Error("Value expected");
        const char c = FText[FPos];
        TValue v;
        if (c == '\'' || c == '#') {
            v.Kind = TValueKind::String;
            v.Text = StringValue();
            // StringValue joins pieces that touch each other, as in 'a'#13'b'. A '+' joins pieces
            // across blanks and line ends, so a long string can be written over several lines.
            while (Peek('+')) {
                ++FPos;
                SkipSpace();
                v.Text += StringValue();
            }
        } else if (c == '[') {
            ++FPos;
            v.Kind = TValueKind::Set;
            // An empty set "[]" leaves Items empty. After a comma another identifier must follow,
            // so "[akLeft,]" raises.
            if (!Peek(']'))
                for (;;) {
                    v.Items.push_back(Ident());
                    if (!Peek(','))
                        break;
                    ++FPos;
                }
            Expect(']');
        } else if (c == '{') {
            ++FPos;
            BinaryValue(v);
        } else if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
            NumberValue(v);
        } else {
            v.Kind = TValueKind::Ident;
            v.Text = DottedIdent();
        }
        return v;
    }

    // Reads quoted runs and # codes for as long as they touch. A quote is doubled to stand for
    // itself: 'it''s' gives it's, and '' gives an empty string, which any = true tells apart from
    // no string at all.
    std::string StringValue() {
        std::string s;
        bool any = false;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\'') {
                ++FPos;
                for (;;) {
                    // A quoted run has to close on its own line. Because a newline raises here,
                    // none is passed over without FLine counting it.
                    if (FPos >= FText.size() || FText[FPos] == '\n')
                        Error("Unterminated string");
                    if (FText[FPos] == '\'') {
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                            s += '\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    s += FText[FPos++];
                }
                any = true;
            } else if (c == '#') {
                ++FPos;
                const size_t start = FPos;
                uint32_t code = 0;
                for (; FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])); ++FPos)
                    code = std::min<uint32_t>(code * 10 + uint32_t(FText[FPos] - '0'), 0x110000);
                if (start == FPos)
                    Error("Character code expected");
                if (!rtl::AppendUtf8(s, code))
                    Error("Invalid character code #" + std::string(FText.substr(start, FPos - start)));
                any = true;
            } else {
                break;
            }
        }
        if (!any)
            Error("String expected");
        return s;
    }

    // Reads "-" and then either $ with hexadecimal digits or a decimal number. A decimal number
    // becomes Float as soon as it holds '.', 'e' or 'E', otherwise Integer: "12" is an Integer and
    // "12.0" a Float, and SetValue takes either for a floating-point property.
    void NumberValue(TValue& v) {
        const size_t start = FPos;
        if (FText[FPos] == '-')
            ++FPos;
        if (FPos < FText.size() && FText[FPos] == '$') {
            ++FPos;
            const size_t h = FPos;
            uint64_t value = 0;
            bool tooBig = false;
            for (; FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos])); ++FPos) {
                const char d = FText[FPos];
                // Looks at the top four bits before they are shifted out. Sixteen significant
                // digits fit; a seventeenth sets tooBig, while leading zeros do not count. The
                // loop still runs on so that the error message can show the whole number.
                tooBig = tooBig || value >> 60 != 0;
                value = value << 4 |
                        uint64_t(std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (d | 0x20) - 'a' + 10);
            }
            if (h == FPos)
                Error("Hexadecimal number expected");
            if (tooBig)
                Error("Invalid number " + std::string(FText.substr(start, FPos - start)));
            // 64 bits as written, $8000000000000000 and its negation included: the sign wraps as the bits do.
            v.Kind = TValueKind::Integer;
            v.Int = static_cast<int64_t>(FText[start] == '-' ? 0 - value : value);
            return;
        }
        while (FPos < FText.size() && (std::isdigit(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '.' ||
                                       FText[FPos] == 'e' || FText[FPos] == 'E'))
            ++FPos;
        const std::string num(FText.substr(start, FPos - start));
        try {
            if (num.find_first_of(".eE") != std::string::npos) {
                v.Kind = TValueKind::Float;
                v.Float = std::stod(num);
            } else {
                v.Kind = TValueKind::Integer;
                v.Int = std::stoll(num);
            }
        } catch (const std::exception&) {
            // std::stod and std::stoll throw standard exceptions, for instance when the number is
            // out of range. They are turned into EFilerError here so that the caller gets the line
            // number.
            Error("Invalid number " + num);
        }
    }

    // Called with the '{' already read; both forms read their own '}'.
    void BinaryValue(TValue& v) {
        SkipSpace();
        const size_t save = FPos;
        // Hexadecimal data can begin with a letter too. "FFD8" is read as an identifier, does not
        // match "file", and FPos goes back to save so that its digits are read as data.
        if (FPos < FText.size() && std::isalpha(static_cast<unsigned char>(FText[FPos])) && Lower(Ident()) == "file") {
            SkipSpace();
            v.Kind = TValueKind::File;
            v.Text = StringValue();
            Expect('}');
            return;
        }
        FPos = save;
        v.Kind = TValueKind::Binary;
        std::string digits;
        for (;;) {
            SkipSpace();
            if (FPos >= FText.size())
                Error("'}' expected");
            const char c = FText[FPos++];
            if (c == '}')
                break;
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                Error("Invalid binary data");
            // Digits are gathered first and paired afterwards, so blanks and line ends may fall
            // anywhere, even between the two digits of one byte: "0A F" followed by "F" gives the
            // bytes 0x0A and 0xFF.
            digits += c;
        }
        if (digits.size() % 2)
            Error("Invalid binary data");
        for (size_t i = 0; i < digits.size(); i += 2)
            v.Bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }

    // A view, not a copy: the caller's text must outlive the parser. The tree holds its own
    // strings, so it does not depend on the text once parsing is done.
    std::string_view FText;
    size_t FPos = 0;
    int FLine = 1;
    int FDepth = 0;
};

// ---- applying the tree

struct TDefined {
    std::string Name;
    TReaderProc Read;
};

// Passed to DefineProperties to find out what a class reads by its own code. It reads nothing
// itself, just keeps each name with its read procedure, so SetProp can search the list and run the
// one that matches.
class TDefiner : public TFiler {
public:
    void DefineProperty(const std::string& name, TReaderProc read, TWriterProc, bool) override {
        Props.push_back({name, std::move(read)});
    }
    std::vector<TDefined> Props;
};

// Shows a single parsed value to a read procedure found by TDefiner. Each Read method checks the
// kind and raises when the text holds something else. It keeps references to the value and the
// file lookup, so it must not outlive the SetProp call that makes it.
class TValueReader : public TReader {
public:
    TValueReader(const TValue& value, const TResourceFileLookup& files) : FValue(value), FFiles(files) {}
    void DefineProperty(const std::string&, TReaderProc, TWriterProc, bool) override {}
    std::string ReadIdent() override {
        if (FValue.Kind != TValueKind::Ident)
            throw rtl::EFilerError("Invalid property value");
        return FValue.Text;
    }
    bool ReadBoolean() override {
        const std::string s = Lower(ReadIdent());
        if (s != "true" && s != "false")
            throw rtl::EFilerError("Invalid property value");
        return s == "true";
    }
    // Hexadecimal digits and a named file look alike to the read procedure; for a file the bytes
    // are fetched at this moment through the lookup given to ReadComponentText.
    std::vector<uint8_t> ReadBinary() override {
        if (FValue.Kind == TValueKind::Binary)
            return FValue.Bytes;
        if (FValue.Kind == TValueKind::File)
            return FFiles(FValue.Text);
        throw rtl::EFilerError("Invalid property value");
    }
    void SkipValue() override {}

private:
    const TValue& FValue;
    const TResourceFileLookup& FFiles;
};

// A reference waiting for its target. Instance and Prop are plain pointers, so the object must
// stay alive until Load has resolved the list. Where is built early because Resolve runs outside
// the try block in ReadProps and has to name the property by itself.
struct TFixup {
    TObject* Instance;
    const rtl::TPropInfo* Prop;
    std::string Name;
    std::string Where;
};

class TLoader {
public:
    TLoader(TComponent& root, const TResourceFileLookup& files) : FRoot(root), FFiles(files) {}

    // The order matters: every component is created and named before a fixup looks for it, and
    // every fixup is bound before the first Loaded, so a Loaded method can rely on its references.
    // FLoaded is in reading order, which puts a parent before its children.
    void Load(const TObjDef& def) {
        if (!ClassMatches(FRoot.ClassInfo(), def.ClassName))
            throw rtl::EFilerError("Resource class " + def.ClassName + " does not match " + FRoot.ClassName());
        Begin(FRoot);
        if (!def.Name.empty())
            FRoot.SetName(UniqueRootName(def.Name));
        ReadProps(FRoot, def);
        for (const TObjDef& child : def.Children)
            ReadChild(child, FRoot);
        for (const TFixup& f : FFixups)
            Resolve(f);
        for (TComponent* c : FLoaded)
            c->Loaded();
    }

private:
    // A second form made from the same resource takes the name with "_1" (then "_2", ...) added, as the class
    // library names the forms it reads, so that one owner can hold both.
    std::string UniqueRootName(const std::string& name) const {
        TComponent* owner = FRoot.Owner();
        auto taken = [&](const std::string& n) {
            TComponent* c = owner ? owner->FindComponent(n) : nullptr;
            // The root may already be among its owner's components, so finding the root itself
            // does not count as a clash. Without an owner no name is taken.
            return c && c != &FRoot;
        };
        if (!taken(name))
            return name;
        for (int i = 1;; ++i)
            if (std::string n = name + "_" + std::to_string(i); !taken(n))
                return n;
    }

    // Climbs from the root's own class through its ancestors, so a root of a derived class may
    // read the resource written for its base class, but not the other way round.
    static bool ClassMatches(const rtl::TClassInfo& cls, const std::string& name) {
        for (const rtl::TClassInfo* c = &cls; c; c = c->ClassParent())
            if (Same(c->ClassName(), name))
                return true;
        return false;
    }

    void Begin(TComponent& c) {
        c.BeginLoading();
        FLoaded.push_back(&c);
    }

    // Creates the component, or finds it when inherited, then sets it up and goes down into its
    // children. New components are owned by the root however deep they are nested; parent says
    // just where they are placed. That is why an inherited one can be looked up in the root alone.
    void ReadChild(const TObjDef& def, TComponent& parent) {
        TComponent* comp = nullptr;
        if (def.Inherited) {
            comp = FRoot.FindComponent(def.Name);
            if (!comp)
                throw rtl::EFilerError("Ancestor for '" + def.Name + "' not found");
        } else {
            const rtl::TClassInfo& cls = rtl::FindClass(def.ClassName);
            comp = dynamic_cast<TComponent*>(rtl::CreateRegisteredObject(cls, &FRoot));
            if (!comp)
                throw rtl::EFilerError("Class " + def.ClassName + " is not a component");
            // A component whose constructor did not attach it to the root is inserted here; one
            // that did must not be inserted twice. FindComponent on the root, used by Resolve and
            // for inherited children, depends on this ownership.
            if (comp->Owner() != &FRoot)
                FRoot.InsertComponent(comp);
            comp->SetName(def.Name);
            // Stores the component in the root's published property of the same name, when there
            // is one of a class type. A root without such a field is no error.
            if (const rtl::TPropInfo* field = FRoot.ClassInfo().FindProp(def.Name);
                field && field->Kind() == rtl::tkClass)
                rtl::SetObjectProp(FRoot, field, comp);
        }
        Begin(*comp);
        // The parent is set before the properties are read, for an inherited component as well, so
        // it ends up under the object it is nested in here.
        comp->SetParentComponent(&parent);
        ReadProps(*comp, def);
        for (const TObjDef& child : def.Children)
            ReadChild(child, *comp);
    }

    // Puts the component and property in front of the reason when a setter raises an rtl
    // exception. A component without a name is shown by its class name.
    void ReadProps(TComponent& comp, const TObjDef& def) {
        for (const TPropDef& p : def.Props) {
            const std::string where = (comp.Name().empty() ? comp.ClassName() : comp.Name()) + "." + p.Name;
            try {
                SetProp(comp, p);
            } catch (const rtl::Exception& e) {
                throw rtl::EFilerError("Error reading " + where + ": " + e.Message());
            }
        }
    }

    // Follows the path one object at a time. For "PngImg.Data" the loop replaces obj with the
    // PngImg object and leaves "Data". If that is a published property SetValue takes it;
    // otherwise the object's own DefineProperties is asked for it, so a published property wins
    // over a defined one of the same name.
    void SetProp(TComponent& comp, const TPropDef& p) {
        TObject* obj = &comp;
        std::string_view path = p.Name;
        for (size_t dot; (dot = path.find('.')) != std::string_view::npos; path.remove_prefix(dot + 1)) {
            const rtl::TPropInfo* sub = rtl::GetPropInfo(*obj, path.substr(0, dot));
            if (!sub || sub->Kind() != rtl::tkClass)
                throw rtl::EFilerError("Property " + std::string(path.substr(0, dot)) + " does not exist");
            // Each object on the way must exist already, because the loader does not create
            // sub-objects; a null one raises.
            obj = rtl::GetObjectProp(*obj, sub);
            if (!obj)
                throw rtl::EFilerError("Property " + std::string(path.substr(0, dot)) + " is not assigned");
        }
        if (const rtl::TPropInfo* prop = rtl::GetPropInfo(*obj, path)) {
            SetValue(*obj, *prop, p.Value, comp.Name() + "." + p.Name);
            return;
        }
        if (auto* pers = dynamic_cast<TPersistent*>(obj)) {
            TDefiner definer;
            pers->DefineProperties(definer);
            for (const TDefined& d : definer.Props)
                if (Same(d.Name, path)) {
                    TValueReader reader(p.Value, FFiles);
                    d.Read(reader);
                    return;
                }
        }
        throw rtl::EFilerError("Property " + std::string(path) + " does not exist");
    }

    // Checks that the kind of the parsed value suits the property's type before setting it. Values
    // are set at once, except component references and handlers, which go to FFixups.
    void SetValue(TObject& obj, const rtl::TPropInfo& prop, const TValue& v, const std::string& where) {
        using rtl::TTypeKind;
        switch (prop.Kind()) {
        case rtl::tkInteger:
        case rtl::tkInt64:
        case rtl::tkChar:
        case rtl::tkWChar: {
            int32_t color = 0;
            if (v.Kind == TValueKind::Integer)
                rtl::SetOrdProp(obj, prop, v.Int);
            else if (v.Kind == TValueKind::Ident && IdentToColor(v.Text, color))
                rtl::SetOrdProp(obj, prop, color);
            else
                throw rtl::EFilerError("Invalid property value");
            return;
        }
        case rtl::tkEnumeration:
            if (v.Kind == TValueKind::Ident)
                rtl::SetEnumProp(obj, prop, v.Text);
            else if (v.Kind == TValueKind::Integer)
                rtl::SetOrdProp(obj, prop, v.Int);
            else
                throw rtl::EFilerError("Invalid property value");
            return;
        case rtl::tkSet: {
            if (v.Kind != TValueKind::Set)
                throw rtl::EFilerError("Invalid property value");
            std::string text;
            // SetSetProp is given the names as one comma-separated text: [akLeft, akTop] becomes
            // "akLeft,akTop", and [] becomes an empty text.
            for (const std::string& item : v.Items)
                text += (text.empty() ? "" : ",") + item;
            rtl::SetSetProp(obj, prop, text);
            return;
        }
        case rtl::tkFloat:
            if (v.Kind == TValueKind::Integer)
                rtl::SetFloatProp(obj, prop, static_cast<double>(v.Int));
            else if (v.Kind == TValueKind::Float)
                rtl::SetFloatProp(obj, prop, v.Float);
            else
                throw rtl::EFilerError("Invalid property value");
            return;
        case rtl::tkString:
        case rtl::tkLString:
        case rtl::tkWString:
        case rtl::tkUString:
            if (v.Kind != TValueKind::String)
                throw rtl::EFilerError("Invalid property value");
            rtl::SetStrProp(obj, prop, v.Text);
            return;
        case rtl::tkClass:
        case rtl::tkMethod:
            if (v.Kind != TValueKind::Ident)
                throw rtl::EFilerError("Invalid property value");
            // nil needs no target, so it is applied at once instead of waiting in FFixups.
            if (Same(v.Text, "nil")) {
                if (prop.Kind() == rtl::tkClass)
                    rtl::SetObjectProp(obj, prop, nullptr);
                else
                    rtl::SetMethodProp(obj, prop, {});
                return;
            }
            FFixups.push_back({&obj, &prop, v.Text, where});
            return;
        default:
            throw rtl::EFilerError("Invalid property type");
        }
    }

    // Runs after the whole tree has been read. Handlers are looked up as methods of the root,
    // whichever component they belong to, and component references among the root and the
    // components it owns.
    void Resolve(const TFixup& f) {
        if (f.Prop->Kind() == rtl::tkMethod) {
            rtl::TMethod m = rtl::MethodByName(FRoot, f.Name);
            if (!m)
                throw rtl::EFilerError("Error reading " + f.Where + ": Method " + f.Name + " not found");
            rtl::SetMethodProp(*f.Instance, f.Prop, m);
            return;
        }
        TComponent* target = Same(f.Name, FRoot.Name()) ? &FRoot : FRoot.FindComponent(f.Name);
        if (!target)
            throw rtl::EFilerError("Error reading " + f.Where + ": Invalid component reference " + f.Name);
        rtl::SetObjectProp(*f.Instance, f.Prop, target);
    }

    TComponent& FRoot;
    const TResourceFileLookup& FFiles;
    std::vector<TFixup> FFixups;
    std::vector<TComponent*> FLoaded;
};

struct TColorName {
    const char* Name;
    int32_t Color;
};

// IdentToColor searches this table from the top. A colour missing here cannot be written by name
// in a form: SetValue raises "Invalid property value" for it.
constexpr TColorName ColorNames[] = {
    {"clBlack", gdi::clBlack},
    {"clMaroon", gdi::clMaroon},
    {"clGreen", gdi::clGreen},
    {"clOlive", gdi::clOlive},
    {"clNavy", gdi::clNavy},
    {"clPurple", gdi::clPurple},
    {"clTeal", gdi::clTeal},
    {"clGray", gdi::clGray},
    {"clSilver", gdi::clSilver},
    {"clRed", gdi::clRed},
    {"clLime", gdi::clLime},
    {"clYellow", gdi::clYellow},
    {"clBlue", gdi::clBlue},
    {"clFuchsia", gdi::clFuchsia},
    {"clAqua", gdi::clAqua},
    {"clWhite", gdi::clWhite},
    {"clNone", gdi::clNone},
    {"clDefault", gdi::clDefault},
    {"clScrollBar", gdi::clScrollBar},
    {"clBackground", gdi::clBackground},
    {"clActiveCaption", gdi::clActiveCaption},
    {"clInactiveCaption", gdi::clInactiveCaption},
    {"clMenu", gdi::clMenu},
    {"clWindow", gdi::clWindow},
    {"clWindowFrame", gdi::clWindowFrame},
    {"clMenuText", gdi::clMenuText},
    {"clWindowText", gdi::clWindowText},
    {"clCaptionText", gdi::clCaptionText},
    {"clActiveBorder", gdi::clActiveBorder},
    {"clInactiveBorder", gdi::clInactiveBorder},
    {"clAppWorkSpace", gdi::clAppWorkSpace},
    {"clHighlight", gdi::clHighlight},
    {"clHighlightText", gdi::clHighlightText},
    {"clBtnFace", gdi::clBtnFace},
    {"clBtnShadow", gdi::clBtnShadow},
    {"clGrayText", gdi::clGrayText},
    {"clBtnText", gdi::clBtnText},
    {"clInactiveCaptionText", gdi::clInactiveCaptionText},
    {"clBtnHighlight", gdi::clBtnHighlight},
    {"cl3DDkShadow", gdi::cl3DDkShadow},
    {"cl3DLight", gdi::cl3DLight},
    {"clInfoText", gdi::clInfoText},
    {"clInfoBk", gdi::clInfoBk},
    {"clHotLight", gdi::clHotLight},
    {"clGradientActiveCaption", gdi::clGradientActiveCaption},
    {"clGradientInactiveCaption", gdi::clGradientInactiveCaption},
    {"clMenuHighlight", gdi::clMenuHighlight},
    {"clMenuBar", gdi::clMenuBar},
};

} // namespace

// color is written on a match and left alone otherwise, so test the result before using it.
bool IdentToColor(std::string_view ident, int32_t& color) {
    for (const TColorName& c : ColorNames)
        if (Same(c.Name, ident)) {
            color = c.Color;
            return true;
        }
    return false;
}

void RegisterResource(const std::string& name, const unsigned char* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    // try_emplace leaves an existing entry untouched, so the first registration stays and pointers
    // handed out by FindResource keep their contents.
    auto [it, added] = Store().try_emplace(Lower(name), bytes);
    // The same library's resources come again when the program also loads a module built from it; two files of one
    // name in different folders are a fault of the build that would otherwise show as the wrong form or picture.
    if (!added && it->second != bytes)
        throw rtl::Exception("Two resources are named " + name + ": give each file of the forms' folders its own name");
}

// The pointer refers to the entry in the map itself. Adding to a std::map does not move its other
// entries, and nothing here erases one, so it stays valid while further resources are registered.
const std::vector<uint8_t>* FindResource(std::string_view name) {
    auto it = Store().find(Lower(name));
    return it == Store().end() ? nullptr : &it->second;
}

void ReadComponentText(TComponent& root, std::string_view text, const TResourceFileLookup& files) {
    // The whole text is parsed before the root is touched, so a syntax error leaves the root
    // unchanged. Errors found by TLoader come later, when some properties may already be set.
    const TObjDef def = TParser(text).ParseRoot();
    TLoader(root, files).Load(def);
}

void ReadComponentResource(TComponent& root, const std::string& name) {
    const std::vector<uint8_t>* text = FindResource(name + ".dfm");
    if (!text)
        throw rtl::EFilerError("Resource " + name + " not found");
    // The view points straight at the stored bytes, and the lookup below returns a copy of each
    // picture. For the name "Main", the text is found under the key "main.dfm".
    ReadComponentText(root, std::string_view(reinterpret_cast<const char*>(text->data()), text->size()),
                      [](const std::string& file) {
                          const std::vector<uint8_t>* data = FindResource(file);
                          if (!data)
                              throw rtl::EFilerError("Resource file " + file + " not found");
                          return *data;
                      });
}

} // namespace vcl
