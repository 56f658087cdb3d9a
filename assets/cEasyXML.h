#pragma once

class TiXmlDocument;
class TiXmlElement;

// A cursor over a whole XML document, for reading game content by element
// names. The file is read as every file of the engine is, through Asset (a
// mounted archive's copy, else the loose file), and parsed by TinyXML with
// white space kept as written; that setting is the parser's, for the whole
// process. The cursor starts on the root element. Users visit children like
// this:
//
//   xml.EnterChildren();
//   while (xml.FindNext("Verb")) { ... }   // ends back on the parent
//
// A file that cannot be read or parsed, or whose elements nest deeper than
// the parser's stack allows, writes "cEasyXML::cEasyXML - Couldn't load
// PATH" and a line saying why straight to the debugger output; every query
// then answers empty: 0, false, null or the default.
class cEasyXML {
public:
    explicit cEasyXML(const char* path);
    ~cEasyXML();

    cEasyXML(const cEasyXML&) = delete;
    cEasyXML& operator=(const cEasyXML&) = delete;

    // The current element's children of that name.
    int CountElements(const char* name);
    // The next FindNext looks among the current element's children.
    void EnterChildren();
    // Moves to the first child of that name right after EnterChildren, else
    // to the next sibling of that name. Without one it answers false: after
    // EnterChildren the cursor stays, otherwise it goes up to the parent.
    bool FindNext(const char* name);
    // The cursor goes up to the parent element (to none above the root).
    void LeaveElement();
    // The current element's text, owned by the document.
    const char* GetText();
    // A copy of it, for the caller to delete[].
    char* CopyText();
    // The attribute as an integer, or the default when it is missing or not
    // a number.
    int GetAttributeInt(const char* name, int defaultValue);

private:
    bool HasCurrent() const { return !loadFailed && current; }

    TiXmlDocument* document;
    bool loadFailed = false;
    TiXmlElement* current = nullptr;
    bool childrenNext = false;
};
