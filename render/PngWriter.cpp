#include "render/PngWriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

static_assert(kMaxPngSide == PNG_USER_WIDTH_MAX && kMaxPngSide == PNG_USER_HEIGHT_MAX,
              "libpng's limits on a picture's size");

namespace {

// libpng reports an error by calling this, which must not return: the
// message is kept and control goes back to the setjmp in EncodePng.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    std::string* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp)
{ }

void AppendBytes(png_structp png, png_bytep bytes, png_size_t size)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + size);
}

void FlushNothing(png_structp)
{ }

} // namespace

bool EncodePng(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png, std::string& error)
{
    png.clear();
    // Checked here: libpng would only say "Invalid IHDR data".
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width < 1 || height < 1) {
        error = size + ": no picture to write";
        return false;
    }
    if (width > kMaxPngSide || height > kMaxPngSide) {
        error = size + ", more than the " + std::to_string(kMaxPngSide) + " a side libpng writes";
        return false;
    }
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        error = "out of memory";
        return false;
    }
    // Nothing below owns anything that a jump back here would leak; the
    // vector is the caller's.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        png.clear();
        return false;
    }
    png_set_write_fn(writer, &png, AppendBytes, FlushNothing);
    png_set_IHDR(writer,
                 info,
                 png_uint_32(width),
                 png_uint_32(height),
                 8,
                 PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(writer, rgba + size_t(y) * size_t(width) * 4);
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return true;
}

bool WritePng(const char* path, int width, int height, const uint8_t* rgba, std::string& error)
{
    std::vector<uint8_t> png;
    if (!EncodePng(width, height, rgba, png, error)) {
        error = std::string("cannot write ") + path + ": " + error;
        return false;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        error = std::string("cannot create ") + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (std::fclose(file) != 0 || !written) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        std::remove(path);
        return false;
    }
    return true;
}
