#pragma once

#include <gif_lib.h>

#include <string>

// A giflib encoder writing into out, for making GIF files in memory as
// giflib itself writes them (the decoder's reference and the benchmark's
// input). Null when giflib cannot start one.
inline GifFileType* OpenGiflibWriter(std::string& out)
{
    int error = 0;
    return EGifOpen(
        &out,
        [](GifFileType* gif, const GifByteType* data, int length) {
            static_cast<std::string*>(gif->UserData)
                ->append(reinterpret_cast<const char*>(data), size_t(length));
            return length;
        },
        &error);
}
