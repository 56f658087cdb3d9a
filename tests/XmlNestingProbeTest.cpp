#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <tinyxml.h>

#include "assets/XmlNestingProbe.h"
#include "tests/support/TinyXmlTreeDepth.h"

namespace {

std::string Padded(const std::string& text)
{
    return text + std::string(XmlNestingProbe::kPadding, '\0');
}

std::string Repeat(const std::string& unit, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += unit;
    }
    return text;
}

// Openings that nest one element each while hiding the nesting from a
// count that follows quotes through every '<...>'.
struct Nesting {
    const char* name;
    std::string prefix;
    std::string unit;
};

const Nesting kNestings[] = {
    {"plain elements", "", "<a>"},
    // A '<' that cannot start a name is an unknown node ending at the next
    // '>', quotes or not.
    {"quote in an unknown node", "", "<a><% \">"},
    {"quote in a declaration-like node", "", "<a><!x '>"},
    {"end tag at the top", "</x \"> ", "<a>"},
    // A hexadecimal entity reaches to the next ';' when an 'x' precedes it,
    // carrying the attribute's closing quote with it.
    {"entity swallowing a quote", "", "<a v=\"&#x\"x;\">"},
    {"decimal entity swallowing a quote", "", "<a v='&#'#;'>"},
    // In UTF-8 a lead byte takes the next bytes with it, quote included.
    {"UTF-8 lead byte before a quote", "\xEF\xBB\xBF", "<a v=\"\xF0\"\"x\">"},
    {"encoding named by the declaration", "<?xml version='1.0' encoding='UTF-8'?>", "<a v=\"\xE0\"x\">"},
    {"comment and CDATA", "", "<a><!-- \" --><![CDATA[ ' ]]>"},
    {"text with a stray quote", "", "<a>\"it's\" "},
};

class XmlNestingProbeTest : public ::testing::TestWithParam<Nesting> {
protected:
    void SetUp() override { TiXmlBase::SetCondenseWhiteSpace(false); }
};

TEST_P(XmlNestingProbeTest, AgreesWithTheParsersTreeAndStopsDeepNesting)
{
    const Nesting& nesting = GetParam();
    for (int levels : {1, 2, 7}) {
        const std::string text = Padded(nesting.prefix + Repeat(nesting.unit, levels));
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
        EXPECT_EQ(TinyXmlTreeDepth(document), levels) << levels;
        EXPECT_EQ(XmlNestingProbe::Deepest(text.c_str(), 256), levels) << levels;
    }
    // Far too deep for the parser's stack: refused as soon as it passes the limit.
    const std::string deep = Padded(nesting.prefix + Repeat(nesting.unit, 200000));
    EXPECT_EQ(XmlNestingProbe::Deepest(deep.c_str(), 256), 257);
}

INSTANTIATE_TEST_SUITE_P(Texts, XmlNestingProbeTest, ::testing::ValuesIn(kNestings),
                         [](const ::testing::TestParamInfo<Nesting>& param) {
                             std::string name;
                             for (const char* c = param.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Closed elements give their depth back; a document the parser stops in
// counts only as far as the parser went.
TEST(XmlNestingProbe, CountsOnlyWhatIsOpenAtOnce)
{
    TiXmlBase::SetCondenseWhiteSpace(false);
    const struct {
        std::string text;
        int depth;
    } cases[] = {
        {Repeat("<a><b/></a>", 300), 2},
        {"<r>" + Repeat("<a>x</a >\n", 300) + "</r>", 2},
        {"<a></b><a><a><a>", 1},      // a wrong end tag stops the parser
        {"<a x='1' x='2'><a><a>", 1}, // so does an attribute named twice
        {"text before <a><a>", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        const std::string text = Padded(c.text);
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
        EXPECT_EQ(TinyXmlTreeDepth(document), c.depth) << c.text.substr(0, 40);
        EXPECT_EQ(XmlNestingProbe::Deepest(text.c_str(), 256), c.depth) << c.text.substr(0, 40);
    }
}

} // namespace
