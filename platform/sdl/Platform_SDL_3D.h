#pragma once

#include <memory>

#include "core/Array.h"
#include "platform/Platform_3D.h"
#include "platform/sdl/Platform_SDL_3D_State.h"

class Platform_SDL_OS;
class Platform_SDL_3D_IndexBuffer;
class Platform_SDL_3D_OpenGL;
class Platform_SDL_3D_Texture;
class Platform_SDL_3D_VertexBuffer;
struct SDL_Window;

// The 3-D device on SDL, drawing into the OS service's window through one
// technology, number 0: OpenGL 2.1 (Platform_SDL_3D_OpenGL). It starts the
// technology at construction and re-creates it at every change of the full-
// screen mode or of the size; each time, every resource gets a new device
// copy from its memory copy, and the bindings, transforms, lights and states
// the caller set carry over. When the technology cannot start the number
// becomes 1 and stays there: there is none, resources are not made and
// drawing does nothing.
//
// Sharing the window with the screen service (whose technology 0 draws
// through SDL's OpenGL renderer): each service presents whole frames in its
// own context, so a program shows each frame through one of them, either the
// screen's Present or this device's BeginFrame ... EndFrame, and what the
// other showed last is gone. A 2-D picture reaches a 3-D frame as a texture.
// Both place the window and switch it to full screen for their own frames.
// This device cannot start while the screen runs its software renderer
// (technology 1), which holds the window as a surface without OpenGL.
class Platform_SDL_3D : public Platform_3D {
public:
    // The window comes from the OS service; width x height is the windowed
    // size, placed at the centre of the desktop. Starts windowed and shows the
    // window.
    Platform_SDL_3D(Platform_SDL_OS* os, int width, int height);
    // Deletes every resource still alive, then the technology.
    ~Platform_SDL_3D() override;

    Platform_SDL_3D(const Platform_SDL_3D&) = delete;
    Platform_SDL_3D& operator=(const Platform_SDL_3D&) = delete;

    void SetFullscreen(bool fullscreen) override;
    bool GetFullscreen() override;
    void SetSize(int width, int height) override;
    int GetWidth() override;
    int GetHeight() override;
    void BeginFrame(uint32_t clearColor, float depth, int stencil) override;
    void EndFrame() override;
    Platform_3D_VertexBuffer* CreateVertexBuffer(uint32_t format, int vertexCount, bool dynamic) override;
    Platform_3D_IndexBuffer* CreateIndexBuffer(int indexCount, bool dynamic) override;
    Platform_3D_Texture* CreateTexture(const Image& image) override;
    Platform_3D_Texture* CreateTexture(Asset& asset) override;
    void DrawTriangles(int firstVertex, int vertexCount) override;
    void DrawIndexedTriangles(int baseVertex, int vertexCount, int firstIndex, int indexCount) override;
    void SetWorldMatrix(const float* matrix) override;
    void SetViewMatrix(const float* matrix) override;
    void SetProjectionMatrix(const float* matrix) override;
    int GetMaxLights() override;
    void SetDirectionalLight(int index, float red, float green, float blue, float x, float y,
                             float z) override;
    void DisableLight(int index) override;
    void SetAmbientColor(uint32_t color) override;
    void SetLighting(bool enabled) override;
    void SetDepthTest(bool enabled) override;
    void SetDepthWrite(bool enabled) override;

    // 0 while OpenGL draws, 1 when it could not start.
    int GetTechnologyIndex() const { return technologyIndex_; }

    // What the resources ask of their device.
    Platform_SDL_3D_OpenGL* GetTechnology() const { return technology_.get(); }
    void BindVertexBuffer(Platform_SDL_3D_VertexBuffer* buffer) { vertexBuffer_ = buffer; }
    void BindIndexBuffer(Platform_SDL_3D_IndexBuffer* buffer) { indexBuffer_ = buffer; }
    void BindTexture(int stage, Platform_SDL_3D_Texture* texture);
    void Remove(Platform_SDL_3D_VertexBuffer* buffer);
    void Remove(Platform_SDL_3D_IndexBuffer* buffer);
    void Remove(Platform_SDL_3D_Texture* texture);

private:
    // Deletes the technology, places the window when windowed, creates the
    // technology of the current number and gives every resource a device copy.
    void RecreateTechnology();
    void SetWindowSize();
    // The state with the device names of the resources bound.
    const Platform_SDL_3D_State& StateForDraw();

    SDL_Window* window_;
    int technologyIndex_;
    std::unique_ptr<Platform_SDL_3D_OpenGL> technology_;
    bool fullscreen_;
    int windowX_;
    int windowY_;
    int width_;
    int height_;
    int desktopWidth_;
    int desktopHeight_;
    Platform_SDL_3D_VertexBuffer* vertexBuffer_;
    Platform_SDL_3D_IndexBuffer* indexBuffer_;
    Platform_SDL_3D_Texture* textures_[Platform_SDL_3D_State::kStages];
    Platform_SDL_3D_State state_;
    // The live resources, not owned.
    Array<Platform_SDL_3D_VertexBuffer*> vertexBuffers_;
    Array<Platform_SDL_3D_IndexBuffer*> indexBuffers_;
    Array<Platform_SDL_3D_Texture*> texturesAlive_;
};
