// Feeds arbitrary bytes, written to a temporary file, to cEasyXML, and walks
// the document as the game's content loader does: counts, cursor loops over
// the names the seeds use, texts, copies and integer attributes.

#include "assets/cEasyXML.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char* const kNames[] = {"Verb", "Noun", "Answer", "Line", "Affinity", "Character", "Layer", "a"};

std::string& TemporaryPath()
{
    static std::string path = [] {
        char pattern[] = "/tmp/easyxml-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) {
            close(fd);
        }
        return std::string(pattern);
    }();
    return path;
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
