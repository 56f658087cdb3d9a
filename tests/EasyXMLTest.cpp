#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/ArchiveManager.h"
#include "assets/Filename.h"
#include "assets/cEasyXML.h"
#include "tests/support/OnDiskFixture.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ZipBytes.h"

namespace {

const char kContent[] = "<Honeylines>\n"
                        "  <Verb>admire</Verb>\n"
                        "  <Noun affinity=\"2\" bad=\"x7\">  smile\n  wide </Noun>\n"
                        "  <Verb>adore</Verb>\n"
                        "  <Verb><Inner/>cherish</Verb>\n"
                        "</Honeylines>\n";

class EasyXMLTest : public ::testing::Test {
protected:
    void SetUp() override { dir.WriteFile("Honeylines.xml", kContent); }

    std::string Path(const char* name) { return dir / name; }

    TempDirectory dir;
};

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

TEST_F(EasyXMLTest, FilesThatCannotBeReadAnswerEmptyAndSaySo)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<a x='/>'>";
    }
    dir.WriteFile("Deep.xml", deep);
    dir.WriteFile("Cut.xml", "<Honeylines><Verb>adm");
    dir.WriteFile("Empty.xml", "");
    for (const char* name : {"Missing.xml", "Deep.xml", "Cut.xml", "Empty.xml"}) {
        const std::string path = Path(name);
        testing::internal::CaptureStderr();
        cEasyXML xml(path.c_str());
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ(output, "cEasyXML::cEasyXML - Couldn't load " + path + "\n");
        EXPECT_EQ(xml.CountElements("Verb"), 0) << name;
        xml.EnterChildren();
        EXPECT_FALSE(xml.FindNext("Verb")) << name;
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
                  "cEasyXML::cEasyXML - Couldn't load Content/Missing.xml\n");
        EXPECT_EQ(missing.CountElements("Verb"), 0);
    }
}

} // namespace
