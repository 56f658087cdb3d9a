#pragma once

#include <memory>

#include "core/Array.h"
#include "platform/Device3DState.h"
#include "platform/Device3DTechnology.h"
#include "platform/Platform_3D.h"

class Device3DIndexBuffer;
class Device3DTexture;
class Device3DVertexBuffer;

// The 3-D device on any system: the resources with their memory copies, the
// bindings, transforms, lights and states the caller set, and the checks
// that keep draws inside their buffers. A backend adds its window and its
// technology number 0 (MakeTechnology); this class starts it at Start, and
// makes it again at every change of the full-screen mode or of the size and
// when it was lost, giving every resource a new device copy from its memory
// copy. When the technology cannot start the number becomes 1 and stays
// there: there is none, resources are not made and drawing does nothing.
class Device3D : public Platform_3D {
public:
    // Deletes every resource still alive, then the technology.
    ~Device3D() override;

    Device3D(const Device3D&) = delete;
    Device3D& operator=(const Device3D&) = delete;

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

    // 0 while the backend's technology draws, 1 when it could not start.
    int GetTechnologyIndex() const { return technologyIndex_; }
    // What technology 0 draws with, as a person knows it ("OpenGL 2.1").
    virtual const char* GetTechnologyName() const = 0;

    // What the resources ask of their device.
    Device3DTechnology* GetTechnology() const { return technology_.get(); }
    void BindVertexBuffer(Device3DVertexBuffer* buffer) { vertexBuffer_ = buffer; }
    void BindIndexBuffer(Device3DIndexBuffer* buffer) { indexBuffer_ = buffer; }
    void BindTexture(int stage, Device3DTexture* texture);
    void Remove(Device3DVertexBuffer* buffer);
    void Remove(Device3DIndexBuffer* buffer);
    void Remove(Device3DTexture* texture);

protected:
    // width x height is the windowed size; -1 for either takes five sixths
    // of the desktop's. The window is placed at the centre of the desktop.
    Device3D(int width, int height, int desktopX, int desktopY, int desktopWidth, int desktopHeight);

    // Called by the backend's constructor once its window is known.
    void Start() { RecreateTechnology(); }

    // The backend's technology of the number, not yet set up, for the
    // window in the mode and of the size given; null for any other number.
    virtual std::unique_ptr<Device3DTechnology> MakeTechnology(int number, bool fullscreen, int width,
                                                               int height) = 0;
    // Sizes the window so that its drawing area is width x height at x, y.
    virtual void PlaceWindow(int x, int y, int width, int height) = 0;

private:
    // Deletes the technology, places the window when windowed, makes the
    // technology of the current number and gives every resource a device copy.
    void RecreateTechnology();
    // The state with the technology's handles of the resources bound.
    const Device3DState& StateForDraw();

    int technologyIndex_;
    std::unique_ptr<Device3DTechnology> technology_;
    bool fullscreen_;
    int windowX_;
    int windowY_;
    int width_;
    int height_;
    int desktopWidth_;
    int desktopHeight_;
    Device3DVertexBuffer* vertexBuffer_;
    Device3DIndexBuffer* indexBuffer_;
    Device3DTexture* textures_[Device3DState::kStages];
    Device3DState state_;
    // The live resources, not owned.
    Array<Device3DVertexBuffer*> vertexBuffers_;
    Array<Device3DIndexBuffer*> indexBuffers_;
    Array<Device3DTexture*> texturesAlive_;
};
