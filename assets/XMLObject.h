#pragma once

#include "core/StringId.h"

class Asset;
class XMLAttributes;
class XMLValue;

// An object that reads itself from XML events. LoadXML walks a document and
// calls the object that owns each element: the root element goes to the
// object LoadXML is called on, and each child element to the object its
// parent's object answers from XMLElementStart. An object that answers null
// hides the child element, its attributes, its text and everything inside
// it; only its end still reaches the parent.
//
// For <A x="1"><B>hi</B><C/></A> the root object gets XMLAttribute(x, "1"),
// XMLElementStart(B); B's object gets XMLElementText(B, "hi") and
// XMLElementEnd(B), then the root XMLElementEnd(B); XMLElementStart(C), C's
// object XMLElementEnd(C), the root XMLElementEnd(C); the root XMLElementEnd(A).
//
// Objects are never deleted through this class.
class XMLObject {
public:
    // Reads the asset, which is opened here and closed at the end. An asset
    // that cannot be read delivers no calls; malformed XML ends the reading
    // where it fails, and the calls made until then stand.
    virtual void LoadXML(Asset& asset);
    // Writes the object as XML; the base writes nothing.
    virtual void SaveXML(Asset& asset);
    // A child element of this object's element begins; the answer receives
    // it. The base answers the object itself.
    virtual XMLObject* XMLElementStart(StringId name, const XMLAttributes& attributes);
    // An element this object received ends, or one of its children's.
    virtual void XMLElementEnd(StringId name);
    // An attribute of an element this object received.
    virtual void XMLAttribute(StringId name, const XMLValue& value);
    // The text of an element this object received, all its pieces joined,
    // given just before the element's end.
    virtual void XMLElementText(StringId name, const char* text);

protected:
    XMLObject() = default;
    XMLObject(const XMLObject&) = default;
    XMLObject& operator=(const XMLObject&) = default;
    ~XMLObject() = default;
};
