// Feeds arbitrary bytes, as a zip archive in memory, to the archive reader;
// when it is mounted, every name that follows a central header signature in
// the bytes is looked up and its entry read whole, forwards and after seeks.
// Under the sanitisers any read outside the archive's block shows.

#include "assets/ArchiveManager.h"
#include "assets/Asset.h"
#include "core/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void ReadWhole(const std::string& name)
{
    Asset asset(name.c_str());
    if (!asset.Open()) {
        return;
    }
    std::vector<char> bytes(size_t(asset.GetSize()) + 8);
    asset.Read(bytes.data(), int(bytes.size()));
    for (int offset : {-3, 1, 0}) {
        asset.SetPosition(offset, 2);
        int value = 0;
        asset.Read(&value, 1);
    }
    asset.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) {
        return 0;
    }
    // The manager is made without platform services: only mounted archives
    // can hold a name.
    ArchiveManager manager;
    if (!manager.Mount(data, int(size))) {
        return 0;
    }
    for (size_t at = 0; at + 46 <= size; ++at) {
        if (data[at] == 'P' && data[at + 1] == 'K' && data[at + 2] == 1 && data[at + 3] == 2) {
            const size_t length = LoadLE16(data + at + 28);
            if (at + 46 + length <= size) {
                ReadWhole(std::string(reinterpret_cast<const char*>(data + at + 46), length));
            }
        }
    }
    return 0;
}
