#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/ArchiveManager.h"
#include "assets/Filename.h"
#include "assets/cEasyXML.h"
#include "tests/support/OnDiskFixture.h"
#include "tests/support/ZipBytes.h"

namespace {

const char kContent[] = "<Honeylines>\n"
                        "  <Verb>admire</Verb>\n"
                        "  <Noun affinity=\"2\" bad=\"x7\">  smile\n  wide </Noun>\n"
                        "  <Verb>adore</Verb>\n"
                        "  <Verb><Inner/>cherish</Verb>\n"
                        "</Honeylines>\n";

class EasyXMLTest : public OnDiskFixture {
protected:
    void SetUp() override
    {
        OnDiskFixture::SetUp();
        dir.WriteFile("Honeylines.xml", kContent);
    }

    std::string Path(const char* name) { return dir / name; }
};

std::string Repeat(const std::string& unit, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

TEST_F(EasyXMLTest, CursorLoopsVisitChildrenAndEndOnTheParent)
{
    cEasyXML xml(Path("Honeylines.xml").c_str());
    EXPECT_EQ(xml.CountElements("Verb"), 3);
    EXPECT_EQ(xml.CountElements("Noun"), 1);
    EXPECT_EQ(xml.CountElements("Missing"), 0);

    std::string verbs;
    xml.EnterChildren();
    while (xml.FindNext("Verb")) {
        const char* text = xml.GetText();
        verbs += std::string(text ? text : "(none)") + ";";
    }
    // An element whose first child is not text has no text.
    EXPECT_EQ(verbs, "admire;adore;(none);");
    // Back on the root: the next loop finds its children again.
    EXPECT_EQ(xml.CountElements("Verb"), 3);

    xml.EnterChildren();
    ASSERT_TRUE(xml.FindNext("Noun"));
    // White space is kept as written.
    EXPECT_STREQ(xml.GetText(), "  smile\n  wide ");
    std::unique_ptr<char[]> copy(xml.CopyText());
    EXPECT_STREQ(copy.get(), "  smile\n  wide ");
    EXPECT_EQ(xml.GetAttributeInt("affinity", -1), 2);
    EXPECT_EQ(xml.GetAttributeInt("bad", -1), -1);
    EXPECT_EQ(xml.GetAttributeInt("missing", -1), -1);
    EXPECT_FALSE(xml.FindNext("Noun"));
    EXPECT_EQ(xml.CountElements("Noun"), 1);
}

TEST_F(EasyXMLTest, AFailedFirstSearchStaysThenSearchesSiblings)
{
    cEasyXML xml(Path("Honeylines.xml").c_str());
    xml.EnterChildren();
    ASSERT_TRUE(xml.FindNext("Verb"));
    xml.EnterChildren();
    // "admire" has no children: the cursor stays on it...
    EXPECT_FALSE(xml.FindNext("Verb"));
    EXPECT_STREQ(xml.GetText(), "admire");
    // ...and the next search looks among its siblings.
    ASSERT_TRUE(xml.FindNext("Verb"));
    EXPECT_STREQ(xml.GetText(), "adore");
    xml.LeaveElement();
    EXPECT_EQ(xml.CountElements("Verb"), 3);
    // Above the root there is no element: everything answers empty.
    xml.LeaveElement();
    EXPECT_EQ(xml.CountElements("Verb"), 0);
    EXPECT_EQ(xml.GetText(), nullptr);
}

TEST_F(EasyXMLTest, FilesThatCannotBeReadAnswerEmptyAndSayWhy)
{
    // Nesting the parser's recursion would not survive, however it is
    // disguised from a reader that follows quotes.
    dir.WriteFile("Deep.xml", Repeat("<a x='/>'>", 100000));
    dir.WriteFile("DeepUnknown.xml", Repeat("<a><% \">", 100000));
    dir.WriteFile("DeepEndTag.xml", "</x \">" + Repeat("<a>", 100000));
    dir.WriteFile("DeepEntity.xml", Repeat("<a v=\"&#x\"x;\">", 100000));
    dir.WriteFile("Cut.xml", "<Honeylines>\n<Verb>adm");
    dir.WriteFile("Wrong.xml", "<Honeylines>\n<Verb>admire</Verb>\n<Verb>adore</Nope>\n</Honeylines>");
    dir.WriteFile("Empty.xml", "");
    dir.MakeDirectory("Folder.xml");
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"Missing.xml", "there is no such file"},
        {"Folder.xml", "it is a folder, not a file"},
        {"Empty.xml", "the file is empty"},
        {"Cut.xml", "Error reading Element value."},
        {"Wrong.xml", "line 3: Error reading end tag."},
        {"Deep.xml", "its elements nest deeper than 256 levels"},
        {"DeepUnknown.xml", "its elements nest deeper than 256 levels"},
        {"DeepEndTag.xml", "its elements nest deeper than 256 levels"},
        {"DeepEntity.xml", "its elements nest deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        cEasyXML xml(c.name);
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ(output,
                  std::string("cEasyXML::cEasyXML - Couldn't load ") + c.name + "\ncEasyXML::cEasyXML - " +
                      c.name + ": " + c.why + "\n");
        EXPECT_EQ(xml.CountElements("Verb"), 0) << c.name;
        xml.EnterChildren();
        EXPECT_FALSE(xml.FindNext("Verb")) << c.name;
        EXPECT_EQ(xml.GetText(), nullptr);
        EXPECT_EQ(xml.CopyText(), nullptr);
        EXPECT_EQ(xml.GetAttributeInt("affinity", 5), 5);
    }
}

class EasyXMLArchiveTest : public OnDiskFixture { };

TEST_F(EasyXMLArchiveTest, AFileInAMountedArchiveReadsAsTheSameFileOnDisk)
{
    // Windows line ends, which reading from disk turns into '\n'.
    std::string crlf;
    for (char c : std::string(kContent))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dir.WriteFile("Pack.zip", ZipBytes({{"Content/Honeylines.xml", crlf}}).bytes);
    {
        ArchiveManager manager;
        ASSERT_TRUE(manager.Mount(Filename("Pack.zip")));
        cEasyXML xml("Content/Honeylines.xml");
        EXPECT_EQ(xml.CountElements("Verb"), 3);
        xml.EnterChildren();
        ASSERT_TRUE(xml.FindNext("Noun"));
        EXPECT_STREQ(xml.GetText(), "  smile\n  wide ");
        testing::internal::CaptureStderr();
        cEasyXML missing("Content/Missing.xml");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "cEasyXML::cEasyXML - Couldn't load Content/Missing.xml\n"
                  "cEasyXML::cEasyXML - Content/Missing.xml: there is no such file\n");
        EXPECT_EQ(missing.CountElements("Verb"), 0);
    }
}

} // namespace
