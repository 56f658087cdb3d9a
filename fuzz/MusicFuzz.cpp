// Feeds arbitrary bytes, as a music file in memory, to AudioFormat::Create
// with the Ogg Vorbis and tracker module formats registered, as the engine
// opens music, and decodes some of whatever came out, from the start and from
// the middle. Under the sanitisers any read or write outside the data or a
// buffer shows.

#include "assets/Asset.h"
#include "assets/StaticBuffer.h"
#include "audio/AudioFormat.h"
#include "audio/AudioFormat_MOD.h"
#include "audio/AudioFormat_OGG.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// libmodplug and libvorbisfile leak on some damaged files of their own (the
// ABC loader, a chain whose later link fails to open), and LeakSanitizer
// would stop the run on the first such input. Their frames are known only by
// their libraries' names (built without frame pointers, the stack of a leak
// ends at the first of them), so whole libraries are passed over; a leak of
// ours starts in our frames and is still reported, and the unit tests, run
// under the sanitisers without these, see the libraries' objects that we
// fail to hand back.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmodplug.so\n"
           "leak:libvorbisfile.so\n"
           "leak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        AudioFormat::Register(AudioFormat_OGG::Test, AudioFormat_OGG::Create);
        AudioFormat::Register(AudioFormat_MOD::Test, AudioFormat_MOD::Create);
        return true;
    }();
    (void)registered;
    if (size > (1 << 20))
        return 0;
    StaticBuffer buffer;
    buffer.size = int32_t(size);
    buffer.data = data;
    Asset asset(&buffer);
    std::unique_ptr<AudioFormat> format(AudioFormat::Create(asset));
    if (!format)
        return 0;
    std::vector<uint8_t> pcm(16384);
    format->CopySoundChunk(pcm.data(), int(pcm.size()));
    format->SetPosition(format->GetSize() / 2);
    format->CopySoundChunk(pcm.data(), int(pcm.size()));
    format->GetPosition();
    return 0;
}
