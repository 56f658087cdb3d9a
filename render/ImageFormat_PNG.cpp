#include "render/ImageFormat_PNG.h"

#include "assets/Asset.h"
#include "core/Diagnostics.h"

#include <cstdlib>
#include <cstring>

#include <png.h>

// libpng reports a fatal error by jumping to the point set with setjmp on
// its read structure (and aborts without one). Decode sets that point, so
// a damaged file is written as one line of debugger text and leaves the
// format empty; the jump stays inside this file and crosses only libpng's
// C frames. Warnings (a questionable colour profile, say) change nothing
// in the pixels and are not reported.

namespace {

void ReadFromAsset(png_structp png, png_bytep data, png_size_t length)
{
    Asset* asset = static_cast<Asset*>(png_get_io_ptr(png));
    if (asset->Read(data, int(length)) != int(length)) {
        png_error(png, "file ends early");
    }
}

void ReportError(png_structp png, png_const_charp message)
{
    DebugText("PNG file could not be decoded: %s\n", message);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{ }

} // namespace

bool ImageFormat_PNG::Test(Asset& asset)
{
    const uint8_t signature[] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    return StartsWith(asset, signature, sizeof(signature));
}

ImageFormat* ImageFormat_PNG::Create(Asset& asset)
{
    ImageFormat_PNG* format = new ImageFormat_PNG;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ReportError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info && asset.Open()) {
        if (!format->Decode(asset, png, info)) {
            std::free(format->rowPointers);
            format->rowPointers = nullptr;
            format->Discard();
        }
        asset.Close();
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return format;
}

ImageFormat_PNG::~ImageFormat_PNG()
{
    std::free(rowPointers);
}

bool ImageFormat_PNG::Decode(Asset& asset, void* pngStruct, void* infoStruct)
{
    // Only members and libpng's own structures change after setjmp, so
    // nothing a jump back could leave undefined is looked at afterwards.
    png_structp png = static_cast<png_structp>(pngStruct);
    png_infop info = static_cast<png_infop>(infoStruct);
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &asset, ReadFromAsset);
#if defined(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
    // A mutated file almost never keeps its checksums right, and libpng
    // would stop at the first chunk: the fuzz build ignores the chunks' CRCs
    // and the image data's Adler-32, so that mutations reach the decoding.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    // Sides beyond the import limit stop at the header, before any row is
    // allocated; the pixel count is checked once the header is read.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    if (!SizeAllowed(png_get_image_width(png, info), png_get_image_height(png, info), 1, "PNG")) {
        return false;
    }
    // Palette to RGB, low bit depths to 8 bits, tRNS to alpha, grey to RGB,
    // 16-bit samples scaled to 8 bits and an opaque alpha added where the
    // file has none; then the four bytes in the order that a 0xAARRGGBB
    // value has in this machine's memory, so that libpng writes the pixels
    // themselves.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_scale_16(png);
    const uint32_t probe = 1;
    uint8_t firstByte;
    std::memcpy(&firstByte, &probe, 1);
    if (firstByte == 1) {
        png_set_bgr(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_BEFORE);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const size_t w = png_get_image_width(png, info);
    const size_t h = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != w * 4) {
        png_error(png, "unexpected row layout");
    }
    pixels = static_cast<uint32_t*>(std::malloc(w * h * sizeof(uint32_t)));
    rowPointers = static_cast<uint8_t**>(std::malloc(h * sizeof(uint8_t*)));
    if (!pixels || !rowPointers) {
        png_error(png, "out of memory");
    }
    for (size_t y = 0; y < h; ++y) {
        rowPointers[y] = reinterpret_cast<uint8_t*>(pixels + y * w);
    }
    png_read_image(png, rowPointers);
    std::free(rowPointers);
    rowPointers = nullptr;
    // The chunks after the pixels change nothing in them: not read, so a
    // file cut after its image data still shows.
    width = int(w);
    height = int(h);
    return true;
}
