#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/HostShell.h"
#include "tests/support/TempDirectory.h"

// YM files built from register frames, in each layout, and packed into LHA
// archives by jlha, as YM files are distributed.
namespace YmFiles {

using Frame = std::array<uint8_t, 16>;

// Every source off, every volume 0, no envelope write.
inline Frame Silent()
{
    Frame frame{};
    frame[7] = 0x3F;
    frame[13] = 0xFF;
    return frame;
}

// A square wave on one channel (0..2) at a fixed level (0..15).
inline Frame Tone(int channel, int period, int level)
{
    Frame frame = Silent();
    frame[size_t(channel) * 2] = uint8_t(period & 0xFF);
    frame[size_t(channel) * 2 + 1] = uint8_t(period >> 8);
    frame[7] = uint8_t(0x3F & ~(1 << channel));
    frame[8 + size_t(channel)] = uint8_t(level);
    return frame;
}

inline std::vector<Frame> Repeat(const Frame& frame, int count)
{
    return std::vector<Frame>(size_t(count), frame);
}

// The registers of every frame, interleaved (all of R0, then all of R1, ...)
// or frame after frame.
inline std::string Registers(const std::vector<Frame>& frames, int width, bool interleaved)
{
    std::string bytes;
    if (interleaved) {
        for (int r = 0; r < width; ++r) {
            for (const Frame& frame : frames)
                bytes += char(frame[size_t(r)]);
        }
    } else {
        for (const Frame& frame : frames)
            bytes.append(reinterpret_cast<const char*>(frame.data()), size_t(width));
    }
    return bytes;
}

inline std::string Be32(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string Be16(uint16_t value)
{
    return {char(value >> 8), char(value)};
}

// "YM2!" or "YM3!": 14 interleaved registers per frame and nothing else.
inline std::string Dump(const std::vector<Frame>& frames, const char* id = "YM3!")
{
    return id + Registers(frames, 14, true);
}

// "YM3b": the dump and a 4-byte loop frame, little- or big-endian.
inline std::string Dump3b(const std::vector<Frame>& frames, uint32_t loopFrame, bool bigEndian = false)
{
    std::string loop = bigEndian
        ? Be32(loopFrame)
        : std::string{char(loopFrame), char(loopFrame >> 8), char(loopFrame >> 16), char(loopFrame >> 24)};
    return "YM3b" + Registers(frames, 14, true) + loop;
}

struct Header {
    const char* id = "YM6!";
    bool interleaved = true;
    uint32_t clock = 2000000;
    uint16_t rate = 50;
    uint32_t loopFrame = 0;
    std::vector<std::string> drums;
    std::string extra; // the "future additional data"
};

// "YM5!" or "YM6!" with its header, drums, texts, 16 registers per frame and "End!".
inline std::string WithHeader(const std::vector<Frame>& frames, const Header& header = Header())
{
    std::string bytes = std::string(header.id) + "LeOnArD!" + Be32(uint32_t(frames.size())) +
        Be32(header.interleaved ? 1 : 0) + Be16(uint16_t(header.drums.size())) + Be32(header.clock) +
        Be16(header.rate) + Be32(header.loopFrame) + Be16(uint16_t(header.extra.size())) + header.extra;
    for (const std::string& drum : header.drums)
        bytes += Be32(uint32_t(drum.size())) + drum;
    bytes += std::string("Song", 5) + std::string("Author", 7) + std::string("Comment", 8);
    return bytes + Registers(frames, 16, header.interleaved) + "End!";
}

// The bytes jlha writes for one file with the given command and options
// ("a0o5": a level-0 header, -lh5-; "a0z": level 0, stored as -lh0-); empty
// when jlha cannot be run.
inline std::string PackLha(const TempDirectory& dir, const std::string& bytes, const std::string& options,
                           const std::string& name = "song.bin")
{
    dir.WriteFile(name, bytes);
    const std::string command = "cd '" + HostShell::Path(dir.Root()) + "' && rm -f packed.lzh && jlha " +
        options + " packed.lzh '" + name + "' >/dev/null 2>&1";
    if (HostShell::Run(command) != 0)
        return std::string();
    return dir.ReadFile("packed.lzh");
}

// The bytes packed by "jlha a0o5" into a level-0 -lh5- archive.
inline std::string PackLh5(const TempDirectory& dir, const std::string& bytes,
                           const std::string& name = "song.bin")
{
    return PackLha(dir, bytes, "a0o5", name);
}

} // namespace YmFiles
