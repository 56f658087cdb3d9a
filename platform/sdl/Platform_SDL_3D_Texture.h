#pragma once

#include <cstdint>
#include <memory>

#include "platform/Platform_3D_Texture.h"

class Asset;
class Image;
class Platform_SDL_3D;
class Platform_SDL_3D_OpenGL;

// A texture kept in memory as its source, from which every device texture is
// made: the 0xAARRGGBB pixels copied from an image, or the whole data of an
// image file, decoded again each time the device needs it.
class Platform_SDL_3D_Texture : public Platform_3D_Texture {
public:
    Platform_SDL_3D_Texture(Platform_SDL_3D* service, const Image& image);
    // Reads the asset's whole data; the asset is left closed.
    Platform_SDL_3D_Texture(Platform_SDL_3D* service, Asset& asset);
    // Leaves the device's list and bindings.
    ~Platform_SDL_3D_Texture() override;

    Platform_SDL_3D_Texture(const Platform_SDL_3D_Texture&) = delete;
    Platform_SDL_3D_Texture& operator=(const Platform_SDL_3D_Texture&) = delete;

    void Bind(int stage) override;
    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    bool HasAlpha() override { return deviceTexture_ != 0; }
    bool Lock() override;
    void Unlock() override;
    uint32_t* GetLockedPixels() override;
    int GetLockedPitch() override;

    // For the device: a new texture in the technology's context made from
    // the source, and forgetting it when the technology goes.
    void CreateDeviceTexture(Platform_SDL_3D_OpenGL* technology);
    void ForgetDeviceTexture() { deviceTexture_ = 0; }
    unsigned GetDeviceTexture() const { return deviceTexture_; }

private:
    void Upload(Platform_SDL_3D_OpenGL* technology);
    // The file's picture, and its size into width_ and height_.
    std::unique_ptr<uint32_t[]> DecodeFile();

    Platform_SDL_3D* service_;
    int width_;
    int height_;
    std::unique_ptr<uint32_t[]> pixels_;  // from an image
    std::unique_ptr<uint8_t[]> fileData_; // from a file
    int fileSize_;
    bool locked_;
    unsigned deviceTexture_;
};
