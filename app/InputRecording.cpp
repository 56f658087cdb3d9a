#include "app/InputRecording.h"

#include <cmath>
#include <cstring>

namespace InputRecording {

namespace {

constexpr int kKeyBytes = 32;

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool IsCursorCoordinate(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kCursorLimit;
}

} // namespace

void Put32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}

uint32_t Get32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void EncodeFrame(const InputFrame& frame, uint8_t* bytes)
{
    std::memset(bytes, 0, kKeyBytes);
    for (int key = 0; key < InputFrame::kKeyCount; ++key) {
        if (frame.keys[key])
            bytes[key / 8] |= uint8_t(1u << (key % 8));
    }
    Put32(bytes + kKeyBytes, FloatBits(frame.cursorX));
    Put32(bytes + kKeyBytes + 4, FloatBits(frame.cursorY));
}

bool DecodeFrame(const uint8_t* bytes, InputFrame& frame)
{
    if (bytes[kKeyBytes - 1] & 0x80)
        return false;
    for (int key = 0; key < InputFrame::kKeyCount; ++key)
        frame.keys[key] = (bytes[key / 8] >> (key % 8)) & 1;
    frame.cursorX = BitsFloat(Get32(bytes + kKeyBytes));
    frame.cursorY = BitsFloat(Get32(bytes + kKeyBytes + 4));
    return IsCursorCoordinate(frame.cursorX) && IsCursorCoordinate(frame.cursorY);
}

} // namespace InputRecording
