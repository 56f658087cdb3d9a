#pragma once

#include <cstdint>
#include <memory>

#include "platform/Device3DState.h"
#include "platform/Platform_3D_Texture.h"

class Asset;
class Image;
class Device3D;
class Device3DTechnology;

// A texture kept in memory as its source, from which every device texture is
// made: the 0xAARRGGBB pixels copied from an image, or the whole data of an
// image file, decoded again each time the device needs it.
class Device3DTexture : public Platform_3D_Texture {
public:
    Device3DTexture(Device3D* service, const Image& image);
    // Reads the asset's whole data; the asset is left closed.
    Device3DTexture(Device3D* service, Asset& asset);
    // Leaves the device's list and bindings.
    ~Device3DTexture() override;

    Device3DTexture(const Device3DTexture&) = delete;
    Device3DTexture& operator=(const Device3DTexture&) = delete;

    void Bind(int stage) override;
    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    bool HasAlpha() override { return deviceTexture_ != 0; }
    bool Lock() override;
    void Unlock() override;
    uint32_t* GetLockedPixels() override;
    int GetLockedPitch() override;

    // For the device: a new texture of the technology's made from the
    // source, and deleting it before the technology goes.
    void CreateDeviceCopy(Device3DTechnology* technology);
    void DeleteDeviceCopy(Device3DTechnology* technology);
    Device3DHandle GetDeviceCopy() const { return deviceTexture_; }

private:
    // The file's picture, and its size into width_ and height_.
    std::unique_ptr<uint32_t[]> DecodeFile();

    Device3D* service_;
    int width_;
    int height_;
    std::unique_ptr<uint32_t[]> pixels_;  // from an image
    std::unique_ptr<uint8_t[]> fileData_; // from a file
    int fileSize_;
    bool locked_;
    Device3DHandle deviceTexture_;
};
