#pragma once

#include <cstdint>

class Asset;
class Image;
class Platform_3D_IndexBuffer;
class Platform_3D_Texture;
class Platform_3D_VertexBuffer;

// An optional fixed-function 3-D device drawing into the program's window:
// it clears and shows frames, makes vertex buffers, index buffers and
// textures, draws triangle lists, and sets transforms, lights and depth
// states. It keeps a copy of every resource in memory, so that switching
// between the window and full screen or changing the size, which re-create
// the device, keeps every resource and binding. Nothing of the engine
// creates one; a program that wants 3-D does.
//
// Conventions are Direct3D's: a matrix is 16 floats, row by row, applied to
// row vectors (v * world * view * projection); the projection maps depth to
// 0..1; triangles whose corners run clockwise on the screen face the viewer
// and the others are culled. Colours are 32-bit 0xAARRGGBB.
//
// Resources belong to their creators, who delete them; whatever is left when
// the device is deleted is deleted with it, so none may be used after.
class Platform_3D {
public:
    virtual ~Platform_3D() = default;

    // Each change re-creates the device; in full screen it covers the desktop.
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool GetFullscreen() = 0;

    // The size in windowed mode; a change re-creates the device.
    virtual void SetSize(int width, int height) = 0;
    // The desktop size in full-screen mode, else the size set.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;

    // Clears colour, depth (0 near to 1 far) and stencil, then begins a frame.
    virtual void BeginFrame(uint32_t clearColor, float depth, int stencil) = 0;
    // Ends the frame and shows it, waiting for the display's vertical blank.
    virtual void EndFrame() = 0;

    // Resources, or null while the device cannot draw. A vertex buffer of an
    // invalid format (see VertexFormat) or of no vertices holds nothing: it
    // cannot be locked and draws nothing. dynamic marks data rewritten often.
    virtual Platform_3D_VertexBuffer* CreateVertexBuffer(uint32_t format, int vertexCount, bool dynamic) = 0;
    virtual Platform_3D_IndexBuffer* CreateIndexBuffer(int indexCount, bool dynamic) = 0;
    // From the image's first cel as it appears, with a full mip chain.
    virtual Platform_3D_Texture* CreateTexture(const Image& image) = 0;
    // From an image file, decoded by the registered image formats; a file no
    // format takes gives a texture of 0 x 0, which draws as no texture.
    virtual Platform_3D_Texture* CreateTexture(Asset& asset) = 0;

    // vertexCount / 3 triangles from the bound vertex buffer, from firstVertex.
    // Nothing is drawn when the range leaves the buffer.
    virtual void DrawTriangles(int firstVertex, int vertexCount) = 0;
    // indexCount / 3 triangles of the bound index buffer from firstIndex, each
    // index counted from baseVertex (0 or more); vertexCount is how many
    // vertices from there the indices use. Nothing is drawn when an index or
    // the range leaves its buffer.
    virtual void DrawIndexedTriangles(int baseVertex, int vertexCount, int firstIndex, int indexCount) = 0;

    virtual void SetWorldMatrix(const float* matrix) = 0;
    virtual void SetViewMatrix(const float* matrix) = 0;
    virtual void SetProjectionMatrix(const float* matrix) = 0;

    // The number of lights: 8.
    virtual int GetMaxLights() = 0;
    // Turns light index (0 to 7; others are ignored) on as a directional light
    // of the colour, shining in the direction (x, y, z) in world space.
    virtual void SetDirectionalLight(int index, float red, float green, float blue, float x, float y,
                                     float z) = 0;
    virtual void DisableLight(int index) = 0;
    // The light every lit vertex receives besides the lights; 0 at first.
    virtual void SetAmbientColor(uint32_t color) = 0;
    // Lighting of vertices with a position (on at first); unlit vertices take
    // their diffuse colour as it is.
    virtual void SetLighting(bool enabled) = 0;
    // Depth test (nearer or equal passes) and depth write, both on at first.
    virtual void SetDepthTest(bool enabled) = 0;
    virtual void SetDepthWrite(bool enabled) = 0;
};
