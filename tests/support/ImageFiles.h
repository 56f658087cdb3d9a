#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "render/ImageFormat.h"
#include "render/ImageFormat_GIF.h"
#include "render/ImageFormat_JPG.h"
#include "render/ImageFormat_PNG.h"
#include "render/ImageFormat_TGA.h"

// The image fixtures under tests/data/images, and the decoders registered
// as the application registers them.
namespace ImageFiles {

inline std::string Path(const std::string& name)
{
    return std::string(QUIBB_TEST_DATA_DIR) + "/images/" + name;
}

// The file's bytes, or an empty string when it cannot be read.
inline std::string Read(const std::string& name)
{
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void RegisterDecoders()
{
    ImageFormat::Register(ImageFormat_TGA::Test, ImageFormat_TGA::Create);
    ImageFormat::Register(ImageFormat_GIF::Test, ImageFormat_GIF::Create);
    ImageFormat::Register(ImageFormat_JPG::Test, ImageFormat_JPG::Create);
    ImageFormat::Register(ImageFormat_PNG::Test, ImageFormat_PNG::Create);
}

} // namespace ImageFiles
