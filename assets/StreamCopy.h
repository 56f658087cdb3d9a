#pragma once

#include <cstdint>

#include "assets/StaticBuffer.h"

class Asset;

// The bytes of a source that cannot be read twice (a pipe, a terminal), read
// once into memory, so that the tests of a family of formats and then its
// decoder can each read them from the start, as they read a file. A named
// pipe opened again would wait for a writer that has gone.
class StreamCopy {
public:
    // Whether the open asset can be read again from its start, as a file or
    // memory can: it can seek. Leaves it at its start.
    static bool IsRereadable(Asset& asset);

    StreamCopy() = default;
    ~StreamCopy();
    StreamCopy(const StreamCopy&) = delete;
    StreamCopy& operator=(const StreamCopy&) = delete;

    // Reads the rest of the open asset; false when it holds more than
    // maxBytes (IsTooLong) or memory runs out.
    bool Read(Asset& asset, int maxBytes);
    bool IsTooLong() const { return tooLong; }

    // The bytes read, for an asset over them; valid while the copy lives.
    StaticBuffer* GetBuffer() { return &buffer; }

private:
    uint8_t* bytes = nullptr;
    StaticBuffer buffer;
    bool tooLong = false;
};
