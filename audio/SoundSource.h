#pragma once

// A block of PCM in memory for a Sound to play: interleaved samples, signed
// 16-bit little-endian or unsigned 8-bit. The bytes are the caller's and
// must outlive every Sound that plays them.
struct SoundSource {
    const void* data = nullptr;
    int size = 0; // bytes
    int channels = 1;
    int frequency = 44100;
    int bitsPerSample = 16;
};
