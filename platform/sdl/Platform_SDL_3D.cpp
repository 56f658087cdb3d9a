#include "platform/sdl/Platform_SDL_3D.h"

#include <SDL.h>

#include <algorithm>
#include <new>

#include "platform/sdl/Platform_SDL_3D_IndexBuffer.h"
#include "platform/sdl/Platform_SDL_3D_OpenGL.h"
#include "platform/sdl/Platform_SDL_3D_Texture.h"
#include "platform/sdl/Platform_SDL_3D_VertexBuffer.h"
#include "platform/sdl/Platform_SDL_OS.h"

namespace {

constexpr int kOpenGL = 0;
constexpr int kNoTechnology = 1;

template <class T>
void RemoveFrom(Array<T*>& list, T* item)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.Get(i) == item) {
            list.Remove(i);
            return;
        }
    }
}

// Deletes the last item until none is left; each leaves the list as it goes.
template <class T>
void DeleteAll(Array<T*>& list)
{
    while (list.GetCount() > 0)
        delete list.Get(list.GetCount() - 1);
}

} // namespace

Platform_SDL_3D::Platform_SDL_3D(Platform_SDL_OS* os, int width, int height)
    : window_(os ? os->GetWindow() : nullptr)
    , technologyIndex_(kOpenGL)
    , fullscreen_(false)
    , windowX_(0)
    , windowY_(0)
    , width_(width)
    , height_(height)
    , desktopWidth_(0)
    , desktopHeight_(0)
    , vertexBuffer_(nullptr)
    , indexBuffer_(nullptr)
    , textures_()
{
    SDL_Rect desktop = {0, 0, 0, 0};
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &desktop) == 0) {
        desktopWidth_ = desktop.w;
        desktopHeight_ = desktop.h;
        if (width == -1)
            width_ = desktopWidth_ - desktopWidth_ / 6;
        if (height == -1)
            height_ = desktopHeight_ - desktopHeight_ / 6;
        windowX_ = desktop.x + (desktopWidth_ - width_) / 2;
        windowY_ = desktop.y + (desktopHeight_ - height_) / 2;
    }
    RecreateTechnology();
}

Platform_SDL_3D::~Platform_SDL_3D()
{
    DeleteAll(vertexBuffers_);
    DeleteAll(indexBuffers_);
    DeleteAll(texturesAlive_);
    technology_.reset();
}

void Platform_SDL_3D::SetWindowSize()
{
    if (!window_)
        return;
    SDL_SetWindowSize(window_, width_, height_);
    SDL_SetWindowPosition(window_, windowX_, windowY_);
}

void Platform_SDL_3D::RecreateTechnology()
{
    technology_.reset();
    for (int i = 0; i < vertexBuffers_.GetCount(); ++i)
        vertexBuffers_.Get(i)->ForgetDeviceBuffer();
    for (int i = 0; i < indexBuffers_.GetCount(); ++i)
        indexBuffers_.Get(i)->ForgetDeviceBuffer();
    for (int i = 0; i < texturesAlive_.GetCount(); ++i)
        texturesAlive_.Get(i)->ForgetDeviceTexture();

    if (!fullscreen_)
        SetWindowSize();
    if (technologyIndex_ != kOpenGL)
        return;
    technology_.reset(new (std::nothrow) Platform_SDL_3D_OpenGL(window_, fullscreen_));
    if (!technology_ || !technology_->Setup()) {
        technology_.reset();
        technologyIndex_ = kNoTechnology;
        return;
    }
    for (int i = 0; i < vertexBuffers_.GetCount(); ++i)
        vertexBuffers_.Get(i)->CreateDeviceBuffer(technology_.get());
    for (int i = 0; i < indexBuffers_.GetCount(); ++i)
        indexBuffers_.Get(i)->CreateDeviceBuffer(technology_.get());
    for (int i = 0; i < texturesAlive_.GetCount(); ++i)
        texturesAlive_.Get(i)->CreateDeviceTexture(technology_.get());
    SDL_ShowWindow(window_);
}

void Platform_SDL_3D::SetFullscreen(bool fullscreen)
{
    if (fullscreen == fullscreen_)
        return;
    fullscreen_ = fullscreen;
    RecreateTechnology();
}

bool Platform_SDL_3D::GetFullscreen()
{
    return fullscreen_;
}

void Platform_SDL_3D::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
    RecreateTechnology();
}

int Platform_SDL_3D::GetWidth()
{
    return fullscreen_ ? desktopWidth_ : width_;
}

int Platform_SDL_3D::GetHeight()
{
    return fullscreen_ ? desktopHeight_ : height_;
}

void Platform_SDL_3D::BeginFrame(uint32_t clearColor, float depth, int stencil)
{
    if (technology_)
        technology_->BeginFrame(clearColor, depth, stencil);
}

void Platform_SDL_3D::EndFrame()
{
    if (technology_)
        technology_->EndFrame();
}

Platform_3D_VertexBuffer* Platform_SDL_3D::CreateVertexBuffer(uint32_t format, int vertexCount, bool dynamic)
{
    if (!technology_)
        return nullptr;
    auto* buffer = new (std::nothrow) Platform_SDL_3D_VertexBuffer(this, format, vertexCount, dynamic);
    if (buffer) {
        vertexBuffers_.Add(buffer);
        buffer->CreateDeviceBuffer(technology_.get());
    }
    return buffer;
}

Platform_3D_IndexBuffer* Platform_SDL_3D::CreateIndexBuffer(int indexCount, bool dynamic)
{
    if (!technology_)
        return nullptr;
    auto* buffer = new (std::nothrow) Platform_SDL_3D_IndexBuffer(this, indexCount, dynamic);
    if (buffer) {
        indexBuffers_.Add(buffer);
        buffer->CreateDeviceBuffer(technology_.get());
    }
    return buffer;
}

Platform_3D_Texture* Platform_SDL_3D::CreateTexture(const Image& image)
{
    if (!technology_)
        return nullptr;
    auto* texture = new (std::nothrow) Platform_SDL_3D_Texture(this, image);
    if (texture) {
        texturesAlive_.Add(texture);
        texture->CreateDeviceTexture(technology_.get());
    }
    return texture;
}

Platform_3D_Texture* Platform_SDL_3D::CreateTexture(Asset& asset)
{
    if (!technology_)
        return nullptr;
    auto* texture = new (std::nothrow) Platform_SDL_3D_Texture(this, asset);
    if (texture) {
        texturesAlive_.Add(texture);
        texture->CreateDeviceTexture(technology_.get());
    }
    return texture;
}

const Platform_SDL_3D_State& Platform_SDL_3D::StateForDraw()
{
    state_.vertexBuffer = vertexBuffer_ ? vertexBuffer_->GetDeviceBuffer() : 0;
    state_.vertexFormat = vertexBuffer_ ? vertexBuffer_->GetFormat() : 0;
    state_.indexBuffer = indexBuffer_ ? indexBuffer_->GetDeviceBuffer() : 0;
    for (int stage = 0; stage < Platform_SDL_3D_State::kStages; ++stage)
        state_.textures[stage] = textures_[stage] ? textures_[stage]->GetDeviceTexture() : 0;
    return state_;
}

// OpenGL reads whatever lies past a buffer's end, so draws that would are
// not made.
void Platform_SDL_3D::DrawTriangles(int firstVertex, int vertexCount)
{
    if (!technology_ || !vertexBuffer_)
        return;
    long available = vertexBuffer_->GetVertexCount();
    if (firstVertex < 0 || vertexCount < 0 || firstVertex + static_cast<long>(vertexCount) > available)
        return;
    technology_->DrawTriangles(StateForDraw(), firstVertex, vertexCount);
}

// vertexCount is Direct3D's hint of how many vertices the indices reach;
// every index is checked against the vertex buffer instead. OpenGL 2.1 has
// no base vertex and starts the arrays at it, which cannot lie before the
// buffer: a negative base vertex draws nothing.
void Platform_SDL_3D::DrawIndexedTriangles(int baseVertex, int vertexCount, int firstIndex, int indexCount)
{
    (void)vertexCount;
    if (!technology_ || !vertexBuffer_ || !indexBuffer_)
        return;
    long indices = indexBuffer_->GetIndexCount();
    if (baseVertex < 0 || firstIndex < 0 || indexCount < 0 ||
        firstIndex + static_cast<long>(indexCount) > indices)
        return;
    long vertices = vertexBuffer_->GetVertexCount() - static_cast<long>(baseVertex);
    const uint16_t* first = indexBuffer_->GetMemoryCopy() + firstIndex;
    if (indexCount > 0 && *std::max_element(first, first + indexCount) >= vertices)
        return;
    technology_->DrawIndexedTriangles(StateForDraw(), baseVertex, firstIndex, indexCount);
}

void Platform_SDL_3D::SetWorldMatrix(const float* matrix)
{
    if (matrix)
        std::copy(matrix, matrix + 16, state_.world);
}

void Platform_SDL_3D::SetViewMatrix(const float* matrix)
{
    if (matrix)
        std::copy(matrix, matrix + 16, state_.view);
}

void Platform_SDL_3D::SetProjectionMatrix(const float* matrix)
{
    if (matrix)
        std::copy(matrix, matrix + 16, state_.projection);
}

int Platform_SDL_3D::GetMaxLights()
{
    return Platform_SDL_3D_State::kMaxLights;
}

void Platform_SDL_3D::SetDirectionalLight(int index, float red, float green, float blue, float x, float y,
                                          float z)
{
    if (index < 0 || index >= Platform_SDL_3D_State::kMaxLights)
        return;
    Platform_SDL_3D_Light& light = state_.lights[index];
    light.enabled = true;
    light.color[0] = red;
    light.color[1] = green;
    light.color[2] = blue;
    light.direction[0] = x;
    light.direction[1] = y;
    light.direction[2] = z;
}

void Platform_SDL_3D::DisableLight(int index)
{
    if (index >= 0 && index < Platform_SDL_3D_State::kMaxLights)
        state_.lights[index].enabled = false;
}

void Platform_SDL_3D::SetAmbientColor(uint32_t color)
{
    state_.ambientColor = color;
}

void Platform_SDL_3D::SetLighting(bool enabled)
{
    state_.lighting = enabled;
}

void Platform_SDL_3D::SetDepthTest(bool enabled)
{
    state_.depthTest = enabled;
}

void Platform_SDL_3D::SetDepthWrite(bool enabled)
{
    state_.depthWrite = enabled;
}

void Platform_SDL_3D::BindTexture(int stage, Platform_SDL_3D_Texture* texture)
{
    if (stage >= 0 && stage < Platform_SDL_3D_State::kStages)
        textures_[stage] = texture;
}

void Platform_SDL_3D::Remove(Platform_SDL_3D_VertexBuffer* buffer)
{
    RemoveFrom(vertexBuffers_, buffer);
    if (vertexBuffer_ == buffer)
        vertexBuffer_ = nullptr;
}

void Platform_SDL_3D::Remove(Platform_SDL_3D_IndexBuffer* buffer)
{
    RemoveFrom(indexBuffers_, buffer);
    if (indexBuffer_ == buffer)
        indexBuffer_ = nullptr;
}

void Platform_SDL_3D::Remove(Platform_SDL_3D_Texture* texture)
{
    RemoveFrom(texturesAlive_, texture);
    for (Platform_SDL_3D_Texture*& bound : textures_) {
        if (bound == texture)
            bound = nullptr;
    }
}
