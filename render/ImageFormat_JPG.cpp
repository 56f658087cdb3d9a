#include "render/ImageFormat_JPG.h"

#include "assets/Asset.h"
#include "core/Diagnostics.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

// libjpeg's own error handling prints and ends the process. Here a fatal
// error is written as one line of debugger text and jumps back to Decode,
// which leaves the format empty; the jump stays inside this file and only
// crosses libjpeg's C frames. A file that libjpeg finds damaged but can
// finish (cut short, say) is decoded as far as it goes and said so once.

namespace {

struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char firstWarning[JMSG_LENGTH_MAX];
};

void ExitOnError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    DebugText("JPEG file could not be decoded: %s\n", message);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Called for the first warning only (libjpeg counts the others).
void KeepWarning(j_common_ptr info)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->firstWarning);
}

// libjpeg's decoding memory beyond this fails instead of growing: with the
// pixel limit it is never reached by an image we would import.
constexpr long kMaxDecoderMemory = 256L << 20;

} // namespace

bool ImageFormat_JPG::Test(Asset& asset)
{
    const uint8_t startOfImageThenJfif[] = {0xFF, 0xD8, 0xFF, 0xE0};
    return StartsWith(asset, startOfImageThenJfif, sizeof(startOfImageThenJfif));
}

ImageFormat* ImageFormat_JPG::Create(Asset& asset)
{
    ImageFormat_JPG* format = new ImageFormat_JPG;
    int size = 0;
    uint8_t* bytes = ReadWholeAsset(asset, size);
    if (bytes && !format->Decode(bytes, size)) {
        format->Discard();
    }
    delete[] bytes;
    return format;
}

bool ImageFormat_JPG::Decode(const uint8_t* bytes, int size)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ExitOnError;
    errors.manager.output_message = KeepWarning;
    errors.firstWarning[0] = 0;
    // Nothing whose value changes after this point lives in a local: after
    // the jump only the members and the decompressor are looked at.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    // The memory source treats the end of the block as an end-of-image
    // marker, with a warning.
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // libjpeg widens grey to RGB itself, so every file comes out as
    // R, G, B bytes.
    info.out_color_space = JCS_RGB;
    if (!SizeAllowed(info.image_width, info.image_height, 1, "JPEG")) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    pixels =
        static_cast<uint32_t*>(std::calloc(size_t(info.output_width) * info.output_height, sizeof(uint32_t)));
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    width = int(info.output_width);
    height = int(info.output_height);
    const JDIMENSION rowBytes = info.output_width * info.output_components;
    JSAMPARRAY row = info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowBytes, 1);
    while (info.output_scanline < info.output_height) {
        uint32_t* out = pixels + size_t(info.output_scanline) * info.output_width;
        if (jpeg_read_scanlines(&info, row, 1) != 1) {
            break;
        }
        const JSAMPLE* in = row[0];
        for (JDIMENSION x = 0; x < rowBytes / 3; ++x, in += 3) {
            out[x] = 0xFF000000 | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        }
    }
    jpeg_finish_decompress(&info);
    if (errors.manager.num_warnings > 0) {
        DebugText("JPEG file is damaged, decoded as far as it goes: %s\n", errors.firstWarning);
    }
    jpeg_destroy_decompress(&info);
    return true;
}
