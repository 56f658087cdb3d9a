#pragma once

#include <cstdint>
#include <string>

// Writes 8-bit RGBA pixels, rows top to bottom, as a PNG file. False, with
// a one-line reason, when the file cannot be written.
bool WritePng(const char* path, int width, int height, const uint8_t* rgba, std::string& error);
