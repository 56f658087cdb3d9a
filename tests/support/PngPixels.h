#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <png.h>

// A PNG file as libpng reads it back: 8-bit RGBA, rows top to bottom; empty
// when the file cannot be read.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    static PngPixels Read(const std::string& path)
    {
        PngPixels result;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return result;
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
            return result;
        result.width = int(image.width);
        result.height = int(image.height);
        result.rgba.swap(bytes);
        return result;
    }
};
