#include "app/InputReplay.h"

#include <cstdio>
#include <cstring>

#include "app/InputRecording.h"
#include "assets/Asset.h"
#include "assets/AssetProblem.h"
#include "core/Diagnostics.h"

bool InputReplay::Load(const char* path)
{
    Asset asset{Filename(path)};
    return Load(asset, path);
}

bool InputReplay::Load(Asset& asset, const char* name)
{
    using namespace InputRecording;
    *this = InputReplay();
    if (!asset.Open())
        return Refuse(name, AssetProblem::WhyNotOpened(asset.GetFilename().GetString()));
    const int size = asset.GetSize();
    uint8_t header[kHeaderSize] = {};
    const int got = asset.Read(header, kHeaderSize);
    // A file that starts as a recording but ends within its header was cut.
    const int compared = got < int(sizeof(kMagic)) ? got : int(sizeof(kMagic));
    if (got < 1 || std::memcmp(header, kMagic, size_t(compared)) != 0)
        return Refuse(name, got < 1 ? "the file is empty" : "it is not a recording of input");
    char reason[128];
    if (size < kHeaderSize || got != kHeaderSize) {
        std::snprintf(reason,
                      sizeof(reason),
                      "it is cut short: its header takes %d bytes, the file has %d",
                      kHeaderSize,
                      size);
        return Refuse(name, reason);
    }
    const uint32_t version = Get32(header + 8);
    if (version != kVersion) {
        std::snprintf(reason, sizeof(reason), "its version %u is not known", unsigned(version));
        return Refuse(name, reason);
    }
    const uint32_t count = Get32(header + kFrameCountOffset);
    if (count > kMaxFrames) {
        std::snprintf(
            reason, sizeof(reason), "its %u frames are more than a recording may hold", unsigned(count));
        return Refuse(name, reason);
    }
    // Both sizes fit an int: the count is bounded above.
    const int expected = kHeaderSize + (int(count) + 1) * kFrameSize;
    if (size != expected) {
        std::snprintf(reason,
                      sizeof(reason),
                      size < expected ? "it is cut short: %u frames take %d bytes, the file has %d"
                                      : "it is damaged: %u frames take %d bytes, the file has %d",
                      unsigned(count),
                      expected,
                      size);
        return Refuse(name, reason);
    }
    std::vector<uint8_t> stored(size_t(expected - kHeaderSize));
    if (asset.Read(stored.data(), int(stored.size())) != int(stored.size()))
        return Refuse(name, "the file cannot be read");
    InputFrame frame;
    for (uint32_t i = 0; i <= count; ++i) {
        if (!DecodeFrame(stored.data() + size_t(i) * kFrameSize, frame)) {
            // Frame 0 is the input before the first frame.
            std::snprintf(reason, sizeof(reason), "its frame %u is damaged", unsigned(i));
            return Refuse(name, reason);
        }
    }
    seed = Get32(header + 12);
    frameCount = count;
    frames.swap(stored);
    return true;
}

InputFrame InputReplay::GetFrameBefore() const
{
    InputFrame before;
    if (!frames.empty())
        InputRecording::DecodeFrame(frames.data(), before);
    return before;
}

bool InputReplay::Next(InputFrame& previous, InputFrame& current)
{
    if (IsFinished())
        return false;
    using namespace InputRecording;
    DecodeFrame(frames.data() + size_t(next) * kFrameSize, previous);
    DecodeFrame(frames.data() + size_t(next + 1) * kFrameSize, current);
    ++next;
    return true;
}

bool InputReplay::Refuse(const char* name, const char* reason)
{
    DebugText("Replay %s: %s; the game runs without it\n", name ? name : "(no name)", reason);
    *this = InputReplay();
    return false;
}
