#pragma once

#include <cstdint>

#include "app/InputFrame.h"

// The file of a recorded run: the seed of the run's random numbers and the
// input of every frame, so that the run can be played again exactly. All
// numbers are little-endian.
//
//   offset  size  field
//        0     8  "QBBINPUT"
//        8     4  version, 1
//       12     4  random seed
//       16     4  frame count N
//       20    40  the input before the first frame
//       60  40*N  the input of each frame, in order
//
// The input of a frame, 40 bytes: 32 bytes of key flags, key k in bit k % 8
// (least significant first) of byte k / 8, for keys 0 to 254 (bit 255 is
// always 0); then the cursor's x and y as IEEE 754 single-precision floats.
namespace InputRecording {

constexpr char kMagic[8] = {'Q', 'B', 'B', 'I', 'N', 'P', 'U', 'T'};
constexpr uint32_t kVersion = 1;
constexpr int kHeaderSize = 20;
constexpr int kFrameCountOffset = 16;
constexpr int kFrameSize = 40;
// A cursor further out than this is no position a screen gives.
constexpr float kCursorLimit = 1e6f;

void EncodeFrame(const InputFrame& frame, uint8_t* bytes);
// False, leaving the frame partly written, when the bytes cannot be a
// recorded frame: the unused key bit is set, or a cursor coordinate is not
// a finite number within kCursorLimit.
bool DecodeFrame(const uint8_t* bytes, InputFrame& frame);

void Put32(uint8_t* bytes, uint32_t value);
uint32_t Get32(const uint8_t* bytes);

} // namespace InputRecording
