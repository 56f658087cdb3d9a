#include "assets/XmlNestingProbe.h"

#include <string>
#include <vector>

#include <tinyxml.h>

namespace {

// TinyXML's scanning helpers and its node factory are protected members of
// its node classes; a node of our own reaches them. It is never part of a
// document.
class NestingWalker : public TiXmlElement {
public:
    NestingWalker()
        : TiXmlElement("")
    { }

    int Deepest(const char* p, int limit);

private:
    enum class StartTag { Broken, Empty, Open };

    // An element's start tag from its '<', as the parser reads it: the name,
    // then attributes until "/>" or '>'. Leaves p after the tag and the end
    // tag its content closes with in endTag.
    StartTag ReadStartTag(const char*& p, std::string& endTag);

    // The encoding the parser switches to after a declaration at the top.
    static TiXmlEncoding EncodingOf(const TiXmlDeclaration& declaration);

    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
};

int NestingWalker::Deepest(const char* p, int limit)
{
    // A UTF-8 byte order mark chooses UTF-8, as it does for the parser.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(p);
    if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        encoding = TIXML_ENCODING_UTF8;
    }

    // The end tags of the open elements, innermost last; the parser's
    // recursion holds one frame for each.
    std::vector<std::string> open;
    int deepest = 0;
    const char* withWhiteSpace = p;
    p = SkipWhiteSpace(p, encoding);
    while (p && *p) {
        if (!open.empty() && *p != '<') {
            // Text inside an element; the parser hands it the white space
            // before it unless it condenses white space.
            TiXmlText text("");
            p = text.Parse(IsWhiteSpaceCondensed() ? p : withWhiteSpace, nullptr, encoding);
        } else if (!open.empty() && StringEqual(p, "</", false, encoding)) {
            // The element's end tag, which must be its own: "</name" and '>'
            // after optional white space.
            if (!StringEqual(p, open.back().c_str(), false, encoding)) {
                break;
            }
            p = SkipWhiteSpace(p + open.back().size(), encoding);
            if (!p || *p != '>') {
                break;
            }
            ++p;
            open.pop_back();
        } else {
            TiXmlNode* node = Identify(p, encoding);
            if (!node) {
                break;
            }
            if (node->ToElement()) {
                delete node;
                const int depth = int(open.size()) + 1;
                deepest = depth > deepest ? depth : deepest;
                if (deepest > limit) {
                    break;
                }
                std::string endTag;
                const StartTag tag = ReadStartTag(p, endTag);
                if (tag == StartTag::Broken) {
                    break;
                }
                if (tag == StartTag::Open) {
                    open.push_back(endTag);
                }
            } else {
                p = node->Parse(p, nullptr, encoding);
                if (open.empty() && encoding == TIXML_ENCODING_UNKNOWN && node->ToDeclaration()) {
                    encoding = EncodingOf(*node->ToDeclaration());
                }
                delete node;
            }
        }
        withWhiteSpace = p;
        p = SkipWhiteSpace(p, encoding);
    }
    return deepest;
}

NestingWalker::StartTag NestingWalker::ReadStartTag(const char*& p, std::string& endTag)
{
    p = SkipWhiteSpace(SkipWhiteSpace(p, encoding) + 1, encoding);
    std::string name;
    p = ReadName(p, &name, encoding);
    if (!p || !*p) {
        return StartTag::Broken;
    }
    endTag = "</" + name;
    // The parser refuses an attribute named twice, and stops there.
    std::vector<std::string> names;
    for (;;) {
        p = SkipWhiteSpace(p, encoding);
        if (!p || !*p) {
            return StartTag::Broken;
        }
        if (*p == '/') {
            if (p[1] != '>') {
                return StartTag::Broken;
            }
            p += 2;
            return StartTag::Empty;
        }
        if (*p == '>') {
            ++p;
            return StartTag::Open;
        }
        TiXmlAttribute attribute;
        p = attribute.Parse(p, nullptr, encoding);
        if (!p || !*p) {
            return StartTag::Broken;
        }
        for (const std::string& seen : names) {
            if (seen == attribute.NameTStr()) {
                return StartTag::Broken;
            }
        }
        names.push_back(attribute.NameTStr());
    }
}

TiXmlEncoding NestingWalker::EncodingOf(const TiXmlDeclaration& declaration)
{
    const char* name = declaration.Encoding();
    if (!*name || StringEqual(name, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
        StringEqual(name, "UTF8", true, TIXML_ENCODING_UNKNOWN)) {
        return TIXML_ENCODING_UTF8;
    }
    return TIXML_ENCODING_LEGACY;
}

} // namespace

int XmlNestingProbe::Deepest(const char* text, int limit)
{
    if (!text || !*text) {
        return 0;
    }
    NestingWalker walker;
    return walker.Deepest(text, limit);
}
