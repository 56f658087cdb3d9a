/*
 * Parses YM chip-music data into frames of 16 register bytes, stored frame after frame. Parse
 * checks the 4-byte id and sets the layout. It then hands off to ParseRegisterDump for the
 * headerless layouts or to ParseWithHeader for YM5!/YM6!. Each sets the frame count, clock, rate
 * and loop frame, then calls TakeFrames to copy and de-interleave. On failure the frames stay
 * empty with frameCount 0, and error holds the reason.
 */
#include "audio/YmSong.h"

#include <cstring>

namespace {

constexpr int kDumpRegisters = 14;
constexpr size_t kIdSize = 4;
constexpr size_t kHeaderSize = 34;
constexpr uint32_t kInterleaved = 1;

uint32_t ReadBe32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

uint16_t ReadBe16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

// Reads a NUL-terminated text at offset, moving offset past the NUL; false
// when the NUL is not inside the data.
bool ReadText(const uint8_t* data, size_t size, size_t& offset, std::string& text)
{
    // The offset < size test stops a zero-length or out-of-range search, for example when the
    // digidrums end exactly at the end of the data.
    const void* end = offset < size ? std::memchr(data + offset, 0, size - offset) : nullptr;
    if (!end)
        return false;
    const size_t length = size_t(static_cast<const uint8_t*>(end) - (data + offset));
    text.assign(reinterpret_cast<const char*>(data + offset), length);
    offset += length + 1;
    return true;
}

} // namespace

bool YmSong::Parse(const uint8_t* data, size_t size, std::string& error)
{
    frameData.clear();
    frameCount = 0;
    if (size < kIdSize) {
        error = "too short for a YM file";
        return false;
    }
    if (std::memcmp(data, "YM2!", 4) == 0 || std::memcmp(data, "YM3!", 4) == 0) {
        // The third id byte tells the two headerless ids apart.
        layout = data[2] == '2' ? Layout_YM2 : Layout_YM3;
        return ParseRegisterDump(data, size, false, error);
    }
    if (std::memcmp(data, "YM3b", 4) == 0) {
        layout = Layout_YM3b;
        return ParseRegisterDump(data, size, true, error);
    }
    if (std::memcmp(data, "YM4!", 4) == 0) {
        error = "YM4 files are not supported";
        return false;
    }
    if (std::memcmp(data, "YM5!", 4) == 0 || std::memcmp(data, "YM6!", 4) == 0) {
        layout = data[2] == '5' ? Layout_YM5 : Layout_YM6;
        return ParseWithHeader(data, size, error);
    }
    error = "not a YM register dump";
    return false;
}

bool YmSong::ParseRegisterDump(const uint8_t* data, size_t size, bool withLoopFrame, std::string& error)
{
    const size_t trailer = withLoopFrame ? 4 : 0;
    // A partial last frame is dropped. For example, 1407 bytes of YM3! give (1407 - 4) / 14 = 100
    // frames. When size is smaller than id plus trailer, frames is 0.
    const size_t frames = size >= kIdSize + trailer ? (size - kIdSize - trailer) / kDumpRegisters : 0;
    if (frames == 0) {
        error = "YM file holds no frames";
        return false;
    }
    // Keeps frameCount, and frameCount × 16 in TakeFrames, within a 32-bit int.
    if (frames > size_t(INT32_MAX) / kRegistersPerFrame) {
        error = "YM file too large";
        return false;
    }
    frameCount = int(frames);
    chipClock = kDefaultClock;
    frameRate = kDefaultFrameRate;
    loopFrame = 0;
    if (withLoopFrame) {
        const uint8_t* field = data + size - 4;
        const uint32_t little = uint32_t(field[0]) | uint32_t(field[1]) << 8 | uint32_t(field[2]) << 16 |
            uint32_t(field[3]) << 24;
        const uint32_t big = ReadBe32(field);
        // Both byte orders are tried. For the bytes 10 00 00 00, little is 16 and big is
        // 268435456, so a 1000-frame song loops to 16.
        loopFrame = little < frames ? int(little) : big < frames ? int(big) : 0;
    }
    TakeFrames(data + kIdSize, frameCount, kDumpRegisters, true);
    return true;
}

bool YmSong::ParseWithHeader(const uint8_t* data, size_t size, std::string& error)
{
    if (size < kHeaderSize) {
        error = "YM header cut short";
        return false;
    }
    if (std::memcmp(data + 4, "LeOnArD!", 8) != 0) {
        error = "YM header check string missing";
        return false;
    }
    const uint32_t frames = ReadBe32(data + 12);
    const uint32_t attributes = ReadBe32(data + 16);
    const unsigned drums = ReadBe16(data + 20);
    uint32_t clock = ReadBe32(data + 22);
    uint32_t rate = ReadBe16(data + 26);
    const uint32_t loop = ReadBe32(data + 28);
    // The extra size can be up to 65535 and so may point past the data. The digidrum loop and
    // ReadText catch that case.
    size_t offset = kHeaderSize + ReadBe16(data + 32);
    if (clock == 0)
        clock = kDefaultClock;
    if (rate == 0)
        rate = kDefaultFrameRate;
    // The limits are checked after the defaults are put in, so 0 always passes as 2 MHz or 50 Hz.
    if (clock < kMinClock || clock > kMaxClock || rate > kMaxFrameRate) {
        error = "YM clock or frame rate out of range";
        return false;
    }
    // The digidrums are skipped: their effects are not played.
    for (unsigned i = 0; i < drums; ++i) {
        // Comparing against size - offset, never offset + 4, cannot wrap around.
        if (offset > size || size - offset < 4) {
            error = "YM digidrums cut short";
            return false;
        }
        const uint32_t length = ReadBe32(data + offset);
        offset += 4;
        // The same form keeps offset + length from overflowing when the length is huge.
        if (length > size - offset) {
            error = "YM digidrums cut short";
            return false;
        }
        offset += length;
    }
    if (!ReadText(data, size, offset, name) || !ReadText(data, size, offset, author) ||
        !ReadText(data, size, offset, comment)) {
        error = "YM texts cut short";
        return false;
    }
    if (frames == 0) {
        error = "YM file holds no frames";
        return false;
    }
    // Dividing avoids overflow in frames × 16. For example, 100 frames need 1600 bytes after the
    // texts, and any bytes after those are ignored.
    if (frames > (size - offset) / kRegistersPerFrame) {
        error = "YM frames cut short";
        return false;
    }
    frameCount = int(frames);
    chipClock = int(clock);
    frameRate = int(rate);
    loopFrame = loop < frames ? int(loop) : 0;
    TakeFrames(data + offset, frameCount, kRegistersPerFrame, (attributes & kInterleaved) != 0);
    return true;
}

void YmSong::TakeFrames(const uint8_t* data, int count, int width, bool interleaved)
{
    // The zero fill leaves R14 and R15 at 0 for 14-register dumps.
    frameData.assign(size_t(count) * kRegistersPerFrame, 0);
    for (int frame = 0; frame < count; ++frame) {
        uint8_t* registers = frameData.data() + size_t(frame) * kRegistersPerFrame;
        // Interleaved data stores register r of frame f at r × count + f. With 100 frames, R1 of
        // frame 5 is at 105.
        for (int r = 0; r < width; ++r)
            registers[r] = interleaved ? data[size_t(r) * size_t(count) + size_t(frame)]
                                       : data[size_t(frame) * size_t(width) + size_t(r)];
    }
}
