#include "assets/cEasyXML.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <tinyxml.h>

#include "assets/Asset.h"
#include "assets/AssetProblem.h"
#include "assets/Filename.h"
#include "assets/XmlNestingProbe.h"

namespace {

// TinyXML parses and deletes element trees by recursion, so a hostile file
// of deeply nested elements would exhaust the stack. Content files are a few
// levels deep; a file nested deeper than this is refused before parsing.
constexpr int kMaxDepth = 256;

// Content files are a few kilobytes; a larger file would take the parser
// many times its size.
constexpr int kMaxBytes = 64 << 20;

// The file's text through the engine's file access: a mounted archive's
// copy, else the loose file. Empty with the reason when it cannot be read.
std::string ReadText(const char* path, const char*& reason)
{
    std::string text;
    Asset asset{Filename(path)};
    if (!asset.Open()) {
        reason = AssetProblem::WhyNotOpened(Filename(path).GetString());
        return text;
    }
    char block[65536];
    int got;
    while (!reason && (got = asset.Read(block, int(sizeof(block)))) > 0) {
        if (text.size() + size_t(got) > size_t(kMaxBytes)) {
            reason = "the file is larger than 64 MiB";
        }
        text.append(block, size_t(got));
    }
    asset.Close();
    if (text.empty() && !reason) {
        reason = "the file is empty";
    }
    return reason ? std::string() : text;
}

// Line ends made '\n', as TinyXML's own file loading makes them before it
// parses, and the zeros the parser may step into after the terminator.
std::string ParserText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + XmlNestingProbe::kPadding);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    out.append(size_t(XmlNestingProbe::kPadding), '\0');
    return out;
}

// Loads the document; when it cannot, says why in a sentence.
bool Load(TiXmlDocument& document, const char* path, std::string& why)
{
    const char* reason = path ? nullptr : "no file was named";
    const std::string text = path ? ReadText(path, reason) : std::string();
    if (reason) {
        why = reason;
        return false;
    }
    const std::string parsed = ParserText(text);
    if (XmlNestingProbe::Deepest(parsed.c_str(), kMaxDepth) > kMaxDepth) {
        why = "its elements nest deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    document.Parse(parsed.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error()) {
        // The parser knows the line of most errors, not of a cut file's.
        why = document.ErrorRow() > 0 ? "line " + std::to_string(document.ErrorRow()) + ": " : "";
        why += document.ErrorDesc();
        return false;
    }
    return true;
}

} // namespace

cEasyXML::cEasyXML(const char* path)
    : document(new TiXmlDocument(path ? path : ""))
{
    TiXmlBase::SetCondenseWhiteSpace(false);
    std::string why;
    if (Load(*document, path, why)) {
        current = document->RootElement();
        return;
    }
    loadFailed = true;
    // Straight to the debugger output, in one write, whether or not the
    // engine's platform services exist; the reason follows on a line of its own.
    char line[4096];
    std::snprintf(line,
                  sizeof(line),
                  "cEasyXML::cEasyXML - Couldn't load %s\ncEasyXML::cEasyXML - %s: %s\n",
                  path ? path : "(null)",
                  path ? path : "(null)",
                  why.c_str());
    std::fputs(line, stderr);
}

cEasyXML::~cEasyXML()
{
    delete document;
}

int cEasyXML::CountElements(const char* name)
{
    if (!HasCurrent() || !name) {
        return 0;
    }
    int count = 0;
    for (TiXmlElement* e = current->FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
        ++count;
    }
    return count;
}

void cEasyXML::EnterChildren()
{
    if (HasCurrent()) {
        childrenNext = true;
    }
}

bool cEasyXML::FindNext(const char* name)
{
    if (!HasCurrent() || !name) {
        return false;
    }
    if (childrenNext) {
        childrenNext = false;
        TiXmlElement* child = current->FirstChildElement(name);
        if (!child) {
            return false;
        }
        current = child;
        return true;
    }
    TiXmlElement* sibling = current->NextSiblingElement(name);
    if (!sibling) {
        LeaveElement();
        return false;
    }
    current = sibling;
    return true;
}

void cEasyXML::LeaveElement()
{
    if (HasCurrent()) {
        TiXmlNode* parent = current->Parent();
        current = parent ? parent->ToElement() : nullptr;
    }
}

const char* cEasyXML::GetText()
{
    return HasCurrent() ? current->GetText() : nullptr;
}

char* cEasyXML::CopyText()
{
    const char* text = GetText();
    if (!text) {
        return nullptr;
    }
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

int cEasyXML::GetAttributeInt(const char* name, int defaultValue)
{
    int value = 0;
    if (HasCurrent() && name && current->QueryIntAttribute(name, &value) == TIXML_SUCCESS) {
        return value;
    }
    return defaultValue;
}
