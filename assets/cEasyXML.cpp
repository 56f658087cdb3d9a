#include "assets/cEasyXML.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <tinyxml.h>

#include "assets/Asset.h"
#include "assets/Filename.h"

namespace {

// TinyXML parses and deletes element trees by recursion, so a hostile file
// of deeply nested elements would exhaust the stack. Content files are a few
// levels deep; a file nested deeper than this is refused before parsing.
constexpr int kMaxDepth = 256;

// Skips to just after the terminator, or to the end of the text.
const char* SkipPast(const char* p, const char* end, const char* terminator)
{
    const size_t length = std::strlen(terminator);
    for (; p + length <= end; ++p) {
        if (std::memcmp(p, terminator, length) == 0) {
            return p + length;
        }
    }
    return end;
}

// The deepest nesting of elements in the text, as TinyXML would see it:
// comments, CDATA, declarations and quoted attribute values are skipped.
int NestingDepth(const char* p, const char* end)
{
    int depth = 0;
    int deepest = 0;
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (end - p >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            p = SkipPast(p + 4, end, "-->");
        } else if (end - p >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
            p = SkipPast(p + 9, end, "]]>");
        } else if (end - p >= 2 && (p[1] == '?' || p[1] == '!')) {
            p = SkipPast(p + 2, end, ">");
        } else {
            const bool closing = end - p >= 2 && p[1] == '/';
            char quote = 0;
            bool selfClosing = false;
            for (++p; p < end; ++p) {
                if (quote) {
                    quote = *p == quote ? 0 : quote;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                } else if (*p == '>') {
                    selfClosing = p[-1] == '/';
                    ++p;
                    break;
                }
            }
            if (closing) {
                depth = depth > 0 ? depth - 1 : 0;
            } else if (!selfClosing) {
                deepest = ++depth > deepest ? depth : deepest;
            }
        }
    }
    return deepest;
}

// The file's text: from disk when it is there (onDisk), else through an
// Asset, which finds a file in a mounted archive. False when neither has it.
bool ReadText(const char* path, std::string& text, bool& onDisk)
{
    char block[65536];
    if (std::FILE* file = std::fopen(path, "rb")) {
        size_t got;
        while ((got = std::fread(block, 1, sizeof(block), file)) > 0) {
            text.append(block, got);
        }
        std::fclose(file);
        onDisk = true;
        return true;
    }
    onDisk = false;
    Asset asset{Filename(path)};
    if (!asset.Open()) {
        return false;
    }
    int got;
    while ((got = asset.Read(block, int(sizeof(block)))) > 0) {
        text.append(block, size_t(got));
    }
    asset.Close();
    return true;
}

// Line ends made '\n', as TinyXML's LoadFile makes them before it parses.
std::string UnixLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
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
    return out;
}

// Loads the document: a file on disk through TinyXML's own reading, one in
// an archive parsed from its text. Refuses a file nested too deeply.
bool Load(TiXmlDocument& document, const char* path)
{
    std::string text;
    bool onDisk = false;
    if (!path || !ReadText(path, text, onDisk) ||
        NestingDepth(text.data(), text.data() + text.size()) > kMaxDepth) {
        return false;
    }
    if (onDisk) {
        return document.LoadFile(TIXML_DEFAULT_ENCODING);
    }
    document.Parse(UnixLineEnds(text).c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

} // namespace

cEasyXML::cEasyXML(const char* path)
    : document(new TiXmlDocument(path ? path : ""))
{
    TiXmlBase::SetCondenseWhiteSpace(false);
    if (Load(*document, path)) {
        current = document->RootElement();
        return;
    }
    loadFailed = true;
    // Straight to the debugger output, in one write, whether or not the
    // engine's platform services exist.
    char line[4096];
    std::snprintf(line, sizeof(line), "cEasyXML::cEasyXML - Couldn't load %s\n", path ? path : "(null)");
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
