#include "platform/sdl/Platform_SDL_3D_OpenGL.h"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/MipChain.h"
#include "platform/VertexFormat.h"

namespace {

constexpr int kRequiredMajor = 2;
constexpr int kRequiredMinor = 1;

// Direct3D's projection maps depth to 0..1, OpenGL clips at -1..1: this
// matrix, applied after the projection, makes z' = 2z - w, so that what
// Direct3D keeps is exactly what OpenGL keeps. Column by column.
const GLfloat kDepthRangeToOpenGL[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};

float Channel(uint32_t color, int shift)
{
    return static_cast<float>((color >> shift) & 0xFF) / 255.0f;
}

bool HasVersion(int major, int minor)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int haveMajor = 0;
    int haveMinor = 0;
    if (!version || std::sscanf(version, "%d.%d", &haveMajor, &haveMinor) != 2)
        return false;
    return haveMajor > major || (haveMajor == major && haveMinor >= minor);
}

int OpenGLRendererIndex()
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0)
            return i;
    }
    return -1;
}

const void* BufferOffset(long offset)
{
    return reinterpret_cast<const void*>(static_cast<intptr_t>(offset));
}

// A vertex colour 0xAARRGGBB as the bytes R, G, B, A that OpenGL 2.1 reads.
void StoreRgba(uint8_t* bytes)
{
    uint32_t color;
    std::memcpy(&color, bytes, 4);
    bytes[0] = static_cast<uint8_t>(color >> 16);
    bytes[1] = static_cast<uint8_t>(color >> 8);
    bytes[2] = static_cast<uint8_t>(color);
    bytes[3] = static_cast<uint8_t>(color >> 24);
}

} // namespace

Platform_SDL_3D_OpenGL::Platform_SDL_3D_OpenGL(SDL_Window* window, bool fullscreen)
    : window_(window)
    , fullscreen_(fullscreen)
    , enteredFullscreen_(false)
    , context_(nullptr)
    , textureUnits_(1)
    , viewportWidth_(0)
    , viewportHeight_(0)
{ }

Platform_SDL_3D_OpenGL::~Platform_SDL_3D_OpenGL()
{
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (enteredFullscreen_)
        SDL_SetWindowFullscreen(window_, 0);
}

bool Platform_SDL_3D_OpenGL::MakeOpenGLWindow()
{
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL)
        return true;
    int driver = OpenGLRendererIndex();
    if (driver < 0)
        return false;
    // The window's visual is chosen now, once: depth and stencil as
    // Direct3D's D24S8. The renderer asks for OpenGL 2.1 as the context
    // below does, so the screen's OpenGL renderer later keeps the window.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // The new X window forgets where the old one was placed.
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, driver, 0);
    if (!renderer)
        return false;
    SDL_DestroyRenderer(renderer);
    SDL_SetWindowPosition(window_, x, y);
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) != 0;
}

bool Platform_SDL_3D_OpenGL::Setup()
{
    if (!window_ || !MakeOpenGLWindow())
        return false;
    if (fullscreen_) {
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            return false;
        enteredFullscreen_ = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kRequiredMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kRequiredMinor);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || !MakeCurrent() || !HasVersion(kRequiredMajor, kRequiredMinor))
        return false;
    // Where the system cannot wait for the vertical blank, frames are not paced.
    SDL_GL_SetSwapInterval(1);
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    textureUnits_ = std::clamp(static_cast<int>(units), 1, Device3DState::kStages);
    SetInitialStates();
    SDL_ShowWindow(window_);
    return true;
}

bool Platform_SDL_3D_OpenGL::MakeCurrent()
{
    // SDL answers at once when the context is current already.
    return context_ && SDL_GL_MakeCurrent(window_, context_) == 0;
}

void Platform_SDL_3D_OpenGL::SetInitialStates()
{
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 1.0f / 255.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);

    // A white material whose ambient and diffuse colours follow the vertex
    // colour. Direct3D adds no specular highlight unless asked to, which
    // this device never does, so the specular material stays black.
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 4.0f);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    for (int i = 0; i < Device3DState::kMaxLights; ++i)
        glLightfv(GL_LIGHT0 + i, GL_AMBIENT, black);

    glActiveTexture(GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void Platform_SDL_3D_OpenGL::BeginFrame(uint32_t clearColor, float depth, int stencil)
{
    if (!MakeCurrent())
        return;
    // The window's size, which the user may have changed by its border.
    SDL_GL_GetDrawableSize(window_, &viewportWidth_, &viewportHeight_);
    glViewport(0, 0, viewportWidth_, viewportHeight_);
    glClearColor(
        Channel(clearColor, 16), Channel(clearColor, 8), Channel(clearColor, 0), Channel(clearColor, 24));
    glClearDepth(depth);
    glClearStencil(stencil);
    // Direct3D clears depth whether depth is written or not; OpenGL only
    // while it is. Each draw sets the caller's depth write again.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Platform_SDL_3D_OpenGL::EndFrame()
{
    if (MakeCurrent())
        SDL_GL_SwapWindow(window_);
}

unsigned Platform_SDL_3D_OpenGL::GenerateBuffer()
{
    GLuint buffer = 0;
    if (MakeCurrent())
        glGenBuffers(1, &buffer);
    return buffer;
}

Device3DHandle Platform_SDL_3D_OpenGL::CreateVertexBuffer(uint32_t, int, bool)
{
    return GenerateBuffer();
}

Device3DHandle Platform_SDL_3D_OpenGL::CreateIndexBuffer(int, bool)
{
    return GenerateBuffer();
}

void Platform_SDL_3D_OpenGL::DeleteBuffer(Device3DHandle buffer)
{
    GLuint name = static_cast<GLuint>(buffer);
    if (name && MakeCurrent())
        glDeleteBuffers(1, &name);
}

void Platform_SDL_3D_OpenGL::UploadVertices(Device3DHandle buffer, const uint8_t* vertices, int vertexCount,
                                            uint32_t format, bool dynamic)
{
    if (!buffer || !vertices || !MakeCurrent())
        return;
    int size = VertexFormat::GetSize(format);
    long bytes = static_cast<long>(vertexCount) * size;
    const uint8_t* data = vertices;
    // Colours are stored as 32-bit values; OpenGL 2.1 reads them byte by byte.
    std::vector<uint8_t> converted;
    int diffuse = VertexFormat::GetOffset(format, VertexFormat::Diffuse);
    int specular = VertexFormat::GetOffset(format, VertexFormat::Specular);
    if (diffuse >= 0 || specular >= 0) {
        converted.assign(vertices, vertices + bytes);
        for (long vertex = 0; vertex < bytes; vertex += size) {
            if (diffuse >= 0)
                StoreRgba(&converted[vertex + diffuse]);
            if (specular >= 0)
                StoreRgba(&converted[vertex + specular]);
        }
        data = converted.data();
    }
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    glBufferData(GL_ARRAY_BUFFER, bytes, data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

void Platform_SDL_3D_OpenGL::UploadIndices(Device3DHandle buffer, const uint16_t* indices, int indexCount,
                                           bool dynamic)
{
    if (!buffer || !indices || !MakeCurrent())
        return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<long>(indexCount) * 2,
                 indices,
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

Device3DHandle Platform_SDL_3D_OpenGL::CreateTexture(const uint32_t* pixels, int width, int height)
{
    GLuint texture = 0;
    if (MakeCurrent())
        glGenTextures(1, &texture);
    UploadTexture(texture, pixels, width, height);
    return texture;
}

void Platform_SDL_3D_OpenGL::DeleteTexture(Device3DHandle texture)
{
    GLuint name = static_cast<GLuint>(texture);
    if (name && MakeCurrent())
        glDeleteTextures(1, &name);
}

void Platform_SDL_3D_OpenGL::UploadTexture(Device3DHandle texture, const uint32_t* pixels, int width,
                                           int height)
{
    int levels = MipChain::GetLevelCount(width, height);
    if (!texture || !pixels || levels == 0 || !MakeCurrent())
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The chain stops where either side would reach 0; OpenGL would
    // otherwise wait for levels down to 1 x 1 before sampling at all.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    MipChain::ForEachLevel(pixels, width, height, [](int level, const uint32_t* data, int w, int h) {
        // 0xAARRGGBB as a 32-bit value is this format and type on any byte order.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, data);
        return true;
    });
}

void Platform_SDL_3D_OpenGL::ApplyVertexArrays(const Device3DState& state, int baseVertex)
{
    uint32_t format = state.vertexFormat;
    int stride = VertexFormat::GetSize(format);
    long base = static_cast<long>(baseVertex) * stride;
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(state.vertexBuffer));

    // Either position comes first; the transformed one's rhw is not used.
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, BufferOffset(base));

    int normal = VertexFormat::GetOffset(format, VertexFormat::Normal);
    if (normal >= 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, BufferOffset(base + normal));
    } else {
        // As Direct3D, which lights a vertex without a normal by ambient light only.
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0.0f, 0.0f, 0.0f);
    }

    int diffuse = VertexFormat::GetOffset(format, VertexFormat::Diffuse);
    if (diffuse >= 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, BufferOffset(base + diffuse));
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    int sets = VertexFormat::GetTextureSetCount(format);
    for (int set = 0; set < textureUnits_; ++set) {
        glClientActiveTexture(GL_TEXTURE0 + set);
        if (set < sets) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(
                2, GL_FLOAT, stride, BufferOffset(base + VertexFormat::GetTextureOffset(format, set)));
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glClientActiveTexture(GL_TEXTURE0);
}

// Stage 0 colours the triangles; the later stages, as Direct3D's are at
// first, hold their textures without drawing with them.
void Platform_SDL_3D_OpenGL::ApplyTextures(const Device3DState& state)
{
    for (int stage = textureUnits_ - 1; stage >= 0; --stage) {
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(state.textures[stage]));
    }
    if (state.textures[0])
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
}

void Platform_SDL_3D_OpenGL::ApplyTransformsAndLights(const Device3DState& state)
{
    glMatrixMode(GL_PROJECTION);
    if (state.vertexFormat & VertexFormat::TransformedPosition) {
        // Window pixels, depth 0..1, never lit. Direct3D's pixel centres lie
        // on whole coordinates, OpenGL's half a pixel on. An edge through a
        // row of centres covers them when it is a top edge, in Direct3D's
        // downward y; OpenGL decides by its upward y, so the picture is
        // nudged up a little, which puts them inside the same edges.
        const double nudge = 1.0 / 64.0;
        glLoadIdentity();
        glOrtho(-0.5, viewportWidth_ - 0.5, viewportHeight_ - 0.5 + nudge, -0.5 + nudge, 0.0, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        return;
    }
    // Direct3D's row-vector matrices, read column by column, are OpenGL's
    // column-vector matrices: v * world * view becomes view * world * v.
    glLoadMatrixf(kDepthRangeToOpenGL);
    glMultMatrixf(state.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(state.view);

    // Lights are given in world space, so their directions pass through the
    // view alone. OpenGL takes the direction towards the light.
    GLfloat ambient[4] = {Channel(state.ambientColor, 16),
                          Channel(state.ambientColor, 8),
                          Channel(state.ambientColor, 0),
                          Channel(state.ambientColor, 24)};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    for (int i = 0; i < Device3DState::kMaxLights; ++i) {
        const Device3DLight& light = state.lights[i];
        GLenum name = GL_LIGHT0 + i;
        if (!light.enabled) {
            glDisable(name);
            continue;
        }
        GLfloat color[4] = {light.color[0], light.color[1], light.color[2], 1.0f};
        GLfloat towards[4] = {-light.direction[0], -light.direction[1], -light.direction[2], 0.0f};
        glLightfv(name, GL_DIFFUSE, color);
        glLightfv(name, GL_SPECULAR, color);
        glLightfv(name, GL_POSITION, towards);
        glEnable(name);
    }
    glMultMatrixf(state.world);
    if (state.lighting)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

bool Platform_SDL_3D_OpenGL::PrepareDraw(const Device3DState& state, int baseVertex)
{
    if (!state.vertexBuffer || !MakeCurrent())
        return false;
    ApplyVertexArrays(state, baseVertex);
    ApplyTextures(state);
    ApplyTransformsAndLights(state);
    if (state.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    return true;
}

void Platform_SDL_3D_OpenGL::DrawTriangles(const Device3DState& state, int firstVertex, int vertexCount)
{
    if (PrepareDraw(state, 0))
        glDrawArrays(GL_TRIANGLES, firstVertex, vertexCount / 3 * 3);
}

void Platform_SDL_3D_OpenGL::DrawIndexedTriangles(const Device3DState& state, int baseVertex, int,
                                                  int firstIndex, int indexCount)
{
    // OpenGL 2.1 has no base vertex: the arrays start at it instead.
    if (!state.indexBuffer || !PrepareDraw(state, baseVertex))
        return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(state.indexBuffer));
    glDrawElements(
        GL_TRIANGLES, indexCount / 3 * 3, GL_UNSIGNED_SHORT, BufferOffset(static_cast<long>(firstIndex) * 2));
}
