#include "assets/XMLValue.h"

#include <climits>
#include <cstdlib>

#include "core/StringHelpers.h"

XMLValue::XMLValue(const char* text)
    : type(Text)
{
    value.text = StrDup(text ? text : "");
}

XMLValue::XMLValue(char v)
    : type(Char)
{
    value.integer = v;
}
XMLValue::XMLValue(short v)
    : type(Short)
{
    value.integer = v;
}
XMLValue::XMLValue(int v)
    : type(Int)
{
    value.integer = v;
}
XMLValue::XMLValue(long v)
    : type(Long)
{
    value.integer = v;
}
XMLValue::XMLValue(unsigned char v)
    : type(UnsignedChar)
{
    value.integer = v;
}
XMLValue::XMLValue(unsigned short v)
    : type(UnsignedShort)
{
    value.integer = v;
}
XMLValue::XMLValue(unsigned int v)
    : type(UnsignedInt)
{
    value.integer = v;
}
XMLValue::XMLValue(unsigned long v)
    : type(UnsignedLong)
{
    // Kept as its bits: read back as int it is the low 32 of them.
    value.integer = static_cast<long long>(v);
}
XMLValue::XMLValue(float v)
    : type(Float)
{
    value.floating = v;
}
XMLValue::XMLValue(double v)
    : type(Double)
{
    value.floating = v;
}
XMLValue::XMLValue(bool v)
    : type(Bool)
{
    value.integer = v ? 1 : 0;
}

XMLValue::XMLValue(const XMLValue& other)
{
    CopyFrom(other);
}

XMLValue& XMLValue::operator=(const XMLValue& other)
{
    if (this != &other) {
        if (type == Text) {
            StrFree(value.text);
        }
        CopyFrom(other);
    }
    return *this;
}

XMLValue::~XMLValue()
{
    if (type == Text) {
        StrFree(value.text);
    }
}

void XMLValue::CopyFrom(const XMLValue& other)
{
    type = other.type;
    value = other.value;
    if (type == Text) {
        value.text = StrDup(other.value.text);
    }
}

bool XMLValue::IsInteger() const
{
    return type >= Char && type <= UnsignedLong;
}

bool XMLValue::IsFloating() const
{
    return type == Float || type == Double;
}

int XMLValue::AsInt() const
{
    if (type == Text) {
        // atoi's reading, without its undefined result for numbers beyond
        // int: those stop at the nearest end of the range.
        const long parsed = std::strtol(value.text, nullptr, 10);
        return parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : int(parsed);
    }
    if (IsInteger() || type == Bool) {
        return static_cast<int>(static_cast<unsigned int>(value.integer));
    }
    if (IsFloating()) {
        // Truncated toward zero; beyond int the nearest end, NaN 0.
        const double v = value.floating;
        return v != v ? 0 : v >= 2147483647.0 ? INT_MAX : v <= -2147483648.0 ? INT_MIN : int(v);
    }
    return 0;
}

bool XMLValue::AsBool() const
{
    if (type == Text) {
        return StrICmp(value.text, "TRUE") == 0;
    }
    if (IsInteger() || type == Bool) {
        return value.integer != 0;
    }
    if (IsFloating()) {
        return value.floating != 0;
    }
    return false;
}

const char* XMLValue::AsString() const
{
    static char integerText[34];
    static char floatingText[255];
    if (type == Text) {
        return value.text;
    }
    if (type == Bool) {
        return value.integer ? "True" : "False";
    }
    if (IsInteger()) {
        SNPrintf(integerText, sizeof(integerText), "%d", AsInt());
        return integerText;
    }
    if (IsFloating()) {
        SNPrintf(floatingText, sizeof(floatingText), "%g", value.floating);
        return floatingText;
    }
    return "";
}
