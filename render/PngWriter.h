#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The widest and tallest picture libpng writes: it refuses larger ones.
constexpr int kMaxPngSide = 1000000;

// Encodes 8-bit RGBA pixels, rows top to bottom, as the bytes of a PNG
// file. False, with a one-line reason, for a picture without pixels or
// beyond kMaxPngSide, or when libpng fails.
bool EncodePng(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png, std::string& error);

// Writes them as a new PNG file. Nothing is created when the picture cannot
// be encoded, and the file is removed again when it cannot be written whole.
// False, with a one-line reason.
bool WritePng(const char* path, int width, int height, const uint8_t* rgba, std::string& error);
