/*
 * Keeps each texture's source in memory, either pixels copied from an image or an image file's raw
 * bytes, and makes the technology's texture from it whenever the device calls CreateDeviceCopy.
 * Image-backed textures can be locked and edited in place, and Unlock sends the whole edited
 * picture to the current device texture. File-backed textures cannot be locked: each
 * CreateDeviceCopy decodes the file afresh, and only then do their width and height become known.
 * DeleteDeviceCopy runs in the destructor against the device's current technology.
 */
#include "platform/Device3DTexture.h"

#include <algorithm>
#include <new>

#include "assets/Asset.h"
#include "assets/StaticBuffer.h"
#include "platform/Device3D.h"
#include "platform/Device3DTechnology.h"
#include "render/Image.h"

namespace {

// A copy of the image's first cel as it appears, or null for an empty one.
std::unique_ptr<uint32_t[]> CopyPixels(const Image& image)
{
    int width = image.GetWidth();
    int height = image.GetHeight();
    if (width <= 0 || height <= 0)
        return nullptr;
    // Allocation failure yields null instead of throwing, so an image too large to copy gives an
    // empty texture; width is widened to size_t so that width * height cannot overflow int, as
    // 50000 x 50000 would.
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[static_cast<size_t>(width) * height]);
    std::unique_ptr<uint32_t[]> scratch(new (std::nothrow) uint32_t[width]);
    if (!pixels || !scratch)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        // Row y of cel 0 is fetched with scratch as working space and copied to offset y * width
        // in the packed result.
        const uint32_t* row = image.GetRow(y, 0, scratch.get());
        std::copy(row, row + width, pixels.get() + static_cast<size_t>(y) * width);
    }
    return pixels;
}

} // namespace

Device3DTexture::Device3DTexture(Device3D* service, const Image& image)
    : service_(service)
    , width_(0)
    , height_(0)
    , pixels_(CopyPixels(image))
    , fileSize_(0)
    , locked_(false)
    , deviceTexture_(0)
{
    // Width and height stay 0 unless the copy succeeded, so a failed copy reads as a 0 x 0 texture
    // that Lock refuses.
    if (pixels_) {
        width_ = image.GetWidth();
        height_ = image.GetHeight();
    }
}

Device3DTexture::Device3DTexture(Device3D* service, Asset& asset)
    : service_(service)
    , width_(0)
    , height_(0)
    , fileSize_(0)
    , locked_(false)
    , deviceTexture_(0)
{
    int size = asset.GetSize();
    // An empty or unopenable asset leaves no file data, so CreateDeviceCopy makes no device
    // texture from it.
    if (size <= 0 || !asset.Open())
        return;
    fileData_.reset(new (std::nothrow) uint8_t[size]);
    // fileSize_ takes what Read answers, which may be less than the asset's size; it stays 0 if
    // the allocation fails.
    if (fileData_)
        fileSize_ = asset.Read(fileData_.get(), size);
    asset.Close();
}

Device3DTexture::~Device3DTexture()
{
    DeleteDeviceCopy(service_->GetTechnology());
    service_->Remove(this);
}

void Device3DTexture::Bind(int stage)
{
    if (!locked_)
        service_->BindTexture(stage, this);
}

bool Device3DTexture::Lock()
{
    // Only image-backed textures can be locked; file-backed ones keep no editable pixels.
    if (!pixels_)
        return false;
    locked_ = true;
    return true;
}

void Device3DTexture::Unlock()
{
    if (!locked_)
        return;
    locked_ = false;
    Device3DTechnology* technology = service_->GetTechnology();
    // With no technology or no device texture nothing is sent, and a later CreateDeviceCopy starts
    // from the edited pixels anyway.
    if (technology && deviceTexture_)
        technology->UploadTexture(deviceTexture_, pixels_.get(), width_, height_);
}

uint32_t* Device3DTexture::GetLockedPixels()
{
    return locked_ ? pixels_.get() : nullptr;
}

int Device3DTexture::GetLockedPitch()
{
    // Rows are packed with no padding at 4 bytes a pixel: a texture 64 pixels wide has a pitch of
    // 256.
    return locked_ ? width_ * 4 : 0;
}

std::unique_ptr<uint32_t[]> Device3DTexture::DecodeFile()
{
    StaticBuffer buffer;
    buffer.size = fileSize_;
    buffer.data = fileData_.get();
    Asset asset(&buffer);
    // The stored bytes are wrapped as an in-memory asset so Image decodes them as it would a file.
    Image image(1, Transformation_None, asset);
    std::unique_ptr<uint32_t[]> pixels = CopyPixels(image);
    // width_ and height_ follow each decode and drop to 0 when it fails.
    width_ = pixels ? image.GetWidth() : 0;
    height_ = pixels ? image.GetHeight() : 0;
    return pixels;
}

void Device3DTexture::CreateDeviceCopy(Device3DTechnology* technology)
{
    if (pixels_) {
        // technology must be non-null; a 0 from the technology leaves the texture with no device
        // copy.
        deviceTexture_ = technology->CreateTexture(pixels_.get(), width_, height_);
    } else if (fileData_) {
        // The decoded pixels live only for this call; the file bytes remain the lasting source.
        std::unique_ptr<uint32_t[]> decoded = DecodeFile();
        deviceTexture_ = decoded ? technology->CreateTexture(decoded.get(), width_, height_) : 0;
    }
}

void Device3DTexture::DeleteDeviceCopy(Device3DTechnology* technology)
{
    if (technology && deviceTexture_)
        technology->DeleteTexture(deviceTexture_);
    // Cleared even without a technology, so no handle from a discarded technology survives.
    deviceTexture_ = 0;
}
