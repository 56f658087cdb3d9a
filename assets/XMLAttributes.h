#pragma once

#include "assets/XMLValue.h"
#include "core/Array.h"
#include "core/StringId.h"

// The attributes of one XML element, in document order.
class XMLAttributes {
public:
    void Add(StringId name, const XMLValue& value);

    int GetCount() const { return attributes.GetCount(); }
    // The empty name and a value of type none for an index out of range.
    StringId GetName(int index) const { return attributes.Get(index).name; }
    const XMLValue& GetValue(int index) const;
    // Names compare as interned StringIds: by identity, letter case aside.
    int IndexOf(StringId name) const;
    // A shared value of type none when the element has no such attribute.
    const XMLValue& GetValue(StringId name) const;

private:
    struct Attribute {
        StringId name;
        XMLValue value;
    };

    Array<Attribute> attributes{8};
};
