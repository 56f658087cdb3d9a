#pragma once

#include <cstdint>

// One typed value of an XML attribute: a type tag and the value. The reader
// makes only text values; the other types let code hand typed values to
// XMLObjects. The conversions work on every type:
//   AsInt     text by atoi's rule (leading digits after an optional sign, 0
//             without any); numbers truncated toward zero (unsigned ones
//             taken as int); none 0.
//   AsBool    text true only for "TRUE" in any letter case ("1" and "yes"
//             are false); numbers not zero (NaN is true); none false.
//   AsString  text itself; integers "%d", floating values "%g", bools
//             "True" or "False", none "". Printed results live in one static
//             buffer per kind, which the next conversion of that kind overwrites.
class XMLValue {
public:
    enum Type : uint8_t {
        Text = 0,
        Char = 1,
        Short = 2,
        Int = 3,
        Long = 4,
        UnsignedChar = 5,
        UnsignedShort = 6,
        UnsignedInt = 7,
        UnsignedLong = 8,
        Float = 9,
        Double = 10,
        Bool = 11,
        None = 255,
    };

    XMLValue() = default;
    // Keeps its own copy of the text; null is taken as "".
    explicit XMLValue(const char* text);
    explicit XMLValue(char value);
    explicit XMLValue(short value);
    explicit XMLValue(int value);
    explicit XMLValue(long value);
    explicit XMLValue(unsigned char value);
    explicit XMLValue(unsigned short value);
    explicit XMLValue(unsigned int value);
    explicit XMLValue(unsigned long value);
    explicit XMLValue(float value);
    explicit XMLValue(double value);
    explicit XMLValue(bool value);

    XMLValue(const XMLValue& other);
    XMLValue& operator=(const XMLValue& other);
    ~XMLValue();

    Type GetType() const { return type; }

    int AsInt() const;
    bool AsBool() const;
    const char* AsString() const;

private:
    void CopyFrom(const XMLValue& other);
    bool IsInteger() const;
    bool IsFloating() const;

    Type type = None;
    union {
        char* text;
        long long integer; // every integer type, and bool
        double floating;   // float and double
    } value = {};
};
