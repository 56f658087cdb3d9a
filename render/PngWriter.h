#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes 8-bit RGBA pixels, rows top to bottom, as the bytes of a PNG
// file. False, with libpng's one-line reason, when it fails.
bool EncodePng(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png, std::string& error);

// Writes them as a new PNG file. Nothing is created when the picture cannot
// be encoded, and the file is removed again when it cannot be written whole.
// False, with a one-line reason.
bool WritePng(const char* path, int width, int height, const uint8_t* rgba, std::string& error);
