#pragma once

#include <windows.h>

#include <d3d9.h>

#include "platform/win32/Platform_Win32_3D_Technology.h"

// Technology 0 of the 3-D device on Windows: Direct3D 9, "d3d9.dll" loaded
// at run time, with the fixed-function pipeline, whose conventions the
// device's are. Buffers and textures are named by their Direct3D objects:
// vertex buffers in the device's flexible vertex format, 16-bit indices,
// 0xAARRGGBB textures with their whole mip chain, each in the managed pool
// (kept across a lost device by Direct3D itself), or in the default pool
// when rewritten often. Its states at the start, and at each draw the
// caller's transforms, lights and depth states: clockwise triangles face
// the viewer and the others are culled; vertex colours give the ambient,
// diffuse and specular material (white where a vertex has none), with no
// specular highlight and no emission; alpha below 1/255 is not drawn and
// the rest blends by source alpha; texture stage 0 multiplies texture by lit
// colour, alpha too; textures filter linearly within and between mip levels.
class Platform_Win32_3D_D3D9 : public Platform_Win32_3D_Technology {
public:
    Platform_Win32_3D_D3D9(HWND window, bool fullscreen, int width, int height);
    ~Platform_Win32_3D_D3D9() override;

    Platform_Win32_3D_D3D9(const Platform_Win32_3D_D3D9&) = delete;
    Platform_Win32_3D_D3D9& operator=(const Platform_Win32_3D_D3D9&) = delete;

    bool Setup() override;
    // The device was lost (another program took the display) and can be
    // made again now.
    bool IsLost() override;

    void BeginFrame(uint32_t clearColor, float depth, int stencil) override;
    void EndFrame() override;

    Device3DHandle CreateVertexBuffer(uint32_t format, int vertexCount, bool dynamic) override;
    void UploadVertices(Device3DHandle buffer, const uint8_t* vertices, int vertexCount, uint32_t format,
                        bool dynamic) override;
    Device3DHandle CreateIndexBuffer(int indexCount, bool dynamic) override;
    void UploadIndices(Device3DHandle buffer, const uint16_t* indices, int indexCount, bool dynamic) override;
    void DeleteBuffer(Device3DHandle buffer) override;
    Device3DHandle CreateTexture(const uint32_t* pixels, int width, int height) override;
    void UploadTexture(Device3DHandle texture, const uint32_t* pixels, int width, int height) override;
    void DeleteTexture(Device3DHandle texture) override;

    void DrawTriangles(const Device3DState& state, int firstVertex, int vertexCount) override;
    void DrawIndexedTriangles(const Device3DState& state, int baseVertex, int vertexCount, int firstIndex,
                              int indexCount) override;

private:
    // The default adapter as a hardware device, or NVIDIA's performance
    // tool's adapter with the reference device where it is installed.
    void ChooseAdapter(UINT* adapter, D3DDEVTYPE* type);
    void SetInitialStates();
    // Applies the state for a draw.
    bool PrepareDraw(const Device3DState& state);
    void ApplyTransformsAndLights(const Device3DState& state);
    void ApplyTextures(const Device3DState& state);

    HMODULE library_;
    IDirect3D9* direct3D_;
    IDirect3DDevice9* device_;
    bool inScene_;
};
