#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/Device3DTechnology.h"

// The 3-D device's technology: an OpenGL 2.1 context of its own on the
// program's window, drawing with the fixed-function pipeline in Direct3D's
// conventions (see Platform_3D). Its states at the start and at every draw:
// clockwise triangles face the viewer and the others are culled; vertex
// colours give the ambient and diffuse material (white where a vertex has
// none), with no specular highlight and no emission; alpha below 1/255 is
// not drawn and the rest blends by source alpha; texture stage 0 multiplies
// texture by lit colour, alpha too; textures filter linearly within and
// between mip levels; the depth test passes nearer or equal depths.
//
// The window must be an OpenGL window. When it is not, Setup makes it one the
// only way SDL offers, by starting and ending SDL's OpenGL renderer on it,
// which re-creates the window; that cannot be done while another renderer
// holds the window (the screen's software renderer), and Setup then fails.
// The screen's OpenGL renderer and this context can both draw into the
// window: each makes its own context current before it draws.
class Platform_SDL_3D_OpenGL : public Device3DTechnology {
public:
    Platform_SDL_3D_OpenGL(SDL_Window* window, bool fullscreen);
    // Takes every buffer and texture of the context with it, and leaves full
    // screen if Setup entered it.
    ~Platform_SDL_3D_OpenGL() override;

    Platform_SDL_3D_OpenGL(const Platform_SDL_3D_OpenGL&) = delete;
    Platform_SDL_3D_OpenGL& operator=(const Platform_SDL_3D_OpenGL&) = delete;

    // Makes the window an OpenGL window if needed, enters full screen if
    // asked, creates the context, synchronised with the vertical blank, and
    // shows the window.
    bool Setup() override;

    void BeginFrame(uint32_t clearColor, float depth, int stencil) override;
    void EndFrame() override;

    // Buffers and textures are named by their OpenGL names.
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
    bool MakeOpenGLWindow();
    unsigned GenerateBuffer();
    bool MakeCurrent();
    void SetInitialStates();
    // Applies the state for a draw whose vertex 0 is baseVertex.
    bool PrepareDraw(const Device3DState& state, int baseVertex);
    void ApplyVertexArrays(const Device3DState& state, int baseVertex);
    void ApplyTextures(const Device3DState& state);
    void ApplyTransformsAndLights(const Device3DState& state);

    SDL_Window* window_;
    bool fullscreen_;
    bool enteredFullscreen_;
    SDL_GLContext context_;
    int textureUnits_;
    int viewportWidth_;
    int viewportHeight_;
};
