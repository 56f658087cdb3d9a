#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "assets/XMLAttributes.h"
#include "assets/XMLObject.h"
#include "assets/XMLValue.h"
#include "tests/support/MemoryAsset.h"

namespace {

// Writes every call it gets into a shared log, with its own name first.
// Each child element gets an object of its own, unless its name is "Hide".
class LoggingObject : public XMLObject {
public:
    LoggingObject(std::vector<std::string>& callLog, std::string objectName)
        : log(callLog)
        , name(std::move(objectName))
    { }

    XMLObject* XMLElementStart(StringId element, const XMLAttributes& attributes) override
    {
        log.push_back(name + " start " + element.GetString() + " (" + std::to_string(attributes.GetCount()) +
                      ")");
        if (element == StringId("Hide")) {
            return nullptr;
        }
        children.emplace_back(new LoggingObject(log, element.GetString()));
        return children.back().get();
    }
    void XMLElementEnd(StringId element) override { log.push_back(name + " end " + element.GetString()); }
    void XMLAttribute(StringId attribute, const XMLValue& value) override
    {
        log.push_back(name + " attribute " + attribute.GetString() + "=" + value.AsString());
    }
    void XMLElementText(StringId element, const char* text) override
    {
        log.push_back(name + " text " + element.GetString() + " '" + text + "'");
    }

private:
    std::vector<std::string>& log;
    std::string name;
    std::vector<std::unique_ptr<LoggingObject>> children;
};

std::vector<std::string> Calls(const std::string& document)
{
    std::vector<std::string> log;
    LoggingObject root(log, "root");
    MemoryAsset asset(document);
    root.LoadXML(asset.Get());
    return log;
}

TEST(XMLObject, EachElementGoesToTheObjectItsParentChose)
{
    EXPECT_EQ(Calls("<A x=\"1\"><B>hi</B><C/></A>"),
              (std::vector<std::string>{
                  "root attribute x=1",
                  "root start B (0)",
                  "B text B 'hi'",
                  "B end B",
                  "root end B",
                  "root start C (0)",
                  "C end C",
                  "root end C",
                  "root end A",
              }));
}

TEST(XMLObject, TextPiecesJoinAndCommentsAreSkipped)
{
    EXPECT_EQ(Calls("<?xml version=\"1.0\"?><A><B p='1' q='two'>one<!-- no -->two<![CDATA[<x>]]></B></A>"),
              (std::vector<std::string>{
                  "root start B (2)",
                  "B attribute p=1",
                  "B attribute q=two",
                  "B text B 'onetwo'",
                  "B end B",
                  "root end B",
                  "root end A",
              }));
}

TEST(XMLObject, ANullObjectHidesItsWholeElement)
{
    // Only the hidden element's end reaches its parent; the elements after
    // it are dispatched as usual.
    EXPECT_EQ(Calls("<A><Hide h=\"1\">text<B b=\"2\"><C/>more</B><D/></Hide><E/></A>"),
              (std::vector<std::string>{
                  "root start Hide (1)",
                  "root end Hide",
                  "root start E (0)",
                  "E end E",
                  "root end E",
                  "root end A",
              }));
}

TEST(XMLObject, BrokenDocumentsDeliverWhatCameBeforeTheFault)
{
    const struct {
        const char* document;
        std::vector<std::string> calls;
    } cases[] = {
        {"", {}},
        {"not xml at all", {}},
        // Cut inside an element: what was read stands.
        {"<A n=\"1\"><B>te", {"root attribute n=1", "root start B (0)"}},
        // An end without a start ends the root; nothing after it is read.
        {"</Stray></Y><A/><B/>", {"root end Stray"}},
        {"<A/>trailing<B/>", {"root end A"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Calls(c.document), c.calls) << c.document;
    }
}

// Each wide character of the text in UTF-16 (big-endian) or UTF-32
// (little-endian), after the byte-order mark.
std::string Wide(const std::string& text, int unit, bool bigEndian)
{
    std::string bytes = unit == 2 ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE\0\0", 4);
    for (char c : text) {
        std::string character(size_t(unit), '\0');
        character[bigEndian ? size_t(unit - 1) : 0] = c;
        bytes += character;
    }
    return bytes;
}

TEST(XMLObject, TagsThatWouldTakeIrrXMLPastItsTextEndTheReading)
{
    const std::vector<std::string> upToB = {
        "root attribute n=1", "root start B (0)", "B end B", "root end B"};
    const struct {
        std::string document;
        std::vector<std::string> calls;
    } cases[] = {
        // A comment this short makes irrXML copy a string of length -1.
        {"<A n='1'><B/><!--></A>", upToB},
        {"<A n='1'><B/><!x></A>", upToB},
        // So does a CDATA end that overlaps its start.
        {"<A n='1'><B/><![CDAT]]></A>", upToB},
        // Scans for '>' or a blank that would run past the end.
        {"<A n='1'><B/><C", upToB},
        {"<A n='1'><B/></C", upToB},
        {"<A n='1'><B/><?xml", upToB},
        {"<A n='1'><B/><!x<<>", upToB},
        {"<A n='1'><B/><C x", upToB},
        {"<A n='1'><B/><", upToB},
        // Complete tags are still read.
        {"<A n='1'><B/><!-- <> --></A>",
         {"root attribute n=1", "root start B (0)", "B end B", "root end B", "root end A"}},
        {Wide("<A n='1'/>", 2, true), {"root attribute n=1", "root end A"}},
        // UTF-32 of a length that is no whole number of characters.
        {Wide("<A n='1'/>", 4, false) + "\x01\x02", {"root attribute n=1", "root end A"}},
        {Wide("<A n='1'><B/><C", 4, false), upToB},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Calls(c.document), c.calls) << c.document;
    }
}

TEST(XMLObject, DeepNestingIsReadWithoutRecursion)
{
    std::string document;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) {
        document += "<Hide>";
    }
    std::vector<std::string> log = Calls("<A>" + document + "</A>");
    EXPECT_EQ(log.front(), "root start Hide (0)");
    EXPECT_EQ(log.size(), 1u);
}

TEST(XMLValue, ConversionsOfEveryType)
{
    const struct {
        XMLValue value;
        int asInt;
        bool asBool;
        const char* asString;
    } cases[] = {
        {XMLValue("TRUE"), 0, true, "TRUE"},
        {XMLValue("tRuE"), 0, true, "tRuE"},
        {XMLValue("yes"), 0, false, "yes"},
        {XMLValue("1"), 1, false, "1"},
        {XMLValue("12abc"), 12, false, "12abc"},
        {XMLValue("  -7 "), -7, false, "  -7 "},
        {XMLValue("abc"), 0, false, "abc"},
        {XMLValue("99999999999999999999"), INT_MAX, false, "99999999999999999999"},
        {XMLValue(static_cast<const char*>(nullptr)), 0, false, ""},
        {XMLValue('A'), 65, true, "65"},
        {XMLValue(short(-3)), -3, true, "-3"},
        {XMLValue(0), 0, false, "0"},
        {XMLValue(42L), 42, true, "42"},
        {XMLValue(4294967295u), -1, true, "-1"},
        {XMLValue(2.75f), 2, true, "2.75"},
        {XMLValue(-2.75), -2, true, "-2.75"},
        {XMLValue(0.0), 0, false, "0"},
        {XMLValue(std::nan("")), 0, true, "nan"},
        {XMLValue(1e300), INT_MAX, true, "1e+300"},
        {XMLValue(true), 1, true, "True"},
        {XMLValue(false), 0, false, "False"},
        {XMLValue(), 0, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.AsInt(), c.asInt) << c.asString;
        EXPECT_EQ(c.value.AsBool(), c.asBool) << c.asString;
        EXPECT_STREQ(c.value.AsString(), c.asString);
    }
    EXPECT_EQ(XMLValue().GetType(), XMLValue::None);
    EXPECT_EQ(XMLValue("x").GetType(), XMLValue::Text);
}

TEST(XMLAttributes, LookUpByInternedNameWhateverTheCase)
{
    XMLAttributes attributes;
    attributes.Add(StringId("Size"), XMLValue("12"));
    attributes.Add(StringId("name"), XMLValue("Sans"));
    EXPECT_EQ(attributes.GetCount(), 2);
    EXPECT_EQ(attributes.IndexOf(StringId("size")), 0);
    EXPECT_EQ(attributes.IndexOf(StringId("NAME")), 1);
    EXPECT_EQ(attributes.IndexOf(StringId("missing")), -1);
    EXPECT_EQ(attributes.GetValue(StringId("size")).AsInt(), 12);
    EXPECT_EQ(attributes.GetValue(StringId("missing")).GetType(), XMLValue::None);
    EXPECT_EQ(attributes.GetValue(5).GetType(), XMLValue::None);
    EXPECT_EQ(attributes.GetName(5), StringId());
}

} // namespace
