#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A YM chip-music file, unpacked: one set of YM2149 register values per
// player frame, read from any of the register-dump layouts.
//
//   YM2!, YM3!  the id, then 14 registers per frame, interleaved (all frames
//               of R0, then all of R1, ...): N = (size - 4) / 14 frames at
//               50 Hz from a 2 MHz chip, looping to frame 0.
//   YM3b        as YM3!, then a 4-byte loop frame (little-endian in the
//               format author's player, big-endian in others: the reading
//               that lies inside the song wins, else 0).
//   YM4!        obsolete and refused.
//   YM5!, YM6!  big-endian header:
//                 0  id          4  "LeOnArD!"   12 frames N (4)
//                 16 attributes (4): bit 0 interleaved, bit 1 signed drums,
//                    bit 2 drums already 4-bit levels
//                 20 drum count D (2)   22 chip clock (4)   26 frame rate (2)
//                 28 loop frame (4)     32 extra size S (2), S bytes skipped
//               then D drums (a 4-byte size and the samples), three
//               NUL-terminated texts (name, author, comment) and 16 registers
//               per frame, interleaved or frame after frame; "End!" closes
//               the file but is not required. A clock of 0 is 2 MHz, a rate
//               of 0 is 50 Hz, a loop frame outside the song is 0.
// Whatever the layout, the frames are kept frame after frame, 16 bytes each
// (R14 and R15 zero where the file has none).
class YmSong {
public:
    enum Layout { Layout_YM2, Layout_YM3, Layout_YM3b, Layout_YM5, Layout_YM6 };

    static constexpr int kRegistersPerFrame = 16;
    static constexpr int kDefaultClock = 2000000;
    static constexpr int kDefaultFrameRate = 50;
    // Outside these the file is taken for corrupt: real chips run at 1 to
    // 2 MHz and players at 50 or 60 Hz, and the emulation's cost grows with both.
    static constexpr uint32_t kMinClock = 100000;
    static constexpr uint32_t kMaxClock = 10000000;
    static constexpr uint32_t kMaxFrameRate = 1000;

    // Reads unpacked YM data. False, with the reason in error, when the
    // layout is unknown, refused or cut short.
    bool Parse(const uint8_t* data, size_t size, std::string& error);

    Layout GetLayout() const { return layout; }
    int GetFrameCount() const { return frameCount; }
    int GetFrameRate() const { return frameRate; }
    int GetClock() const { return chipClock; }
    int GetLoopFrame() const { return loopFrame; }
    // The 16 registers of a frame in 0 .. GetFrameCount() - 1.
    const uint8_t* GetFrame(int frame) const { return frameData.data() + size_t(frame) * kRegistersPerFrame; }
    const std::string& GetName() const { return name; }
    const std::string& GetAuthor() const { return author; }
    const std::string& GetComment() const { return comment; }

private:
    bool ParseRegisterDump(const uint8_t* data, size_t size, bool withLoopFrame, std::string& error);
    bool ParseWithHeader(const uint8_t* data, size_t size, std::string& error);
    // Copies count frames of width registers, interleaved or not, from data.
    void TakeFrames(const uint8_t* data, int count, int width, bool interleaved);

    Layout layout = Layout_YM3;
    int frameCount = 0;
    int frameRate = kDefaultFrameRate;
    int chipClock = kDefaultClock;
    int loopFrame = 0;
    std::vector<uint8_t> frameData;
    std::string name;
    std::string author;
    std::string comment;
};
