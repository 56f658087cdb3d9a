// Feeds arbitrary bytes to the XML nesting probe and TinyXML side by side,
// stopping on any text where the probe sees less nesting than the parser
// builds, then, written to a temporary file, to cEasyXML, walking the
// document as the game's content loader does: counts, cursor loops over the
// names the seeds use, texts, copies and integer attributes.
// fuzz/easyxml.dict holds the tokens that steer the parser's tokenising.

#include "assets/XmlNestingProbe.h"
#include "assets/cEasyXML.h"
#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "tests/support/TinyXmlTreeDepth.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <tinyxml.h>

namespace {

const char* const kNames[] = {"Verb", "Noun", "Answer", "Line", "Affinity", "Character", "Layer", "a"};

// The depth cEasyXML allows, well inside what the parser's stack holds.
constexpr int kLimit = 256;

std::string& TemporaryPath()
{
    static std::string path = [] {
        char pattern[] = "/tmp/easyxml-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) {
            close(fd);
        }
        Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
        return std::string(pattern);
    }();
    return path;
}

void CheckProbe(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text.append(size_t(XmlNestingProbe::kPadding), '\0');
    const int probed = XmlNestingProbe::Deepest(text.c_str(), kLimit);
    if (probed > kLimit) {
        return;
    }
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    const int built = TinyXmlTreeDepth(document);
    if (built != probed) {
        std::fprintf(stderr, "nesting probe says %d, TinyXML built %d\n", probed, built);
        std::abort();
    }
}

void Walk(cEasyXML& xml, int depth)
{
    for (const char* name : kNames) {
        if (xml.CountElements(name) == 0) {
            continue;
        }
        xml.EnterChildren();
        while (xml.FindNext(name)) {
            delete[] xml.CopyText();
            xml.GetAttributeInt("affinity", 0);
            xml.GetAttributeInt("ascii", -1);
            if (depth < 3) {
                Walk(xml, depth + 1);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) {
        return 0;
    }
    CheckProbe(data, size);

    const std::string& path = TemporaryPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    cEasyXML xml(path.c_str());
    Walk(xml, 0);
    xml.LeaveElement();
    xml.GetText();
    return 0;
}
