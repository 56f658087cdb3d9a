#include "platform/Device3D.h"

#include <algorithm>
#include <new>

#include "platform/Device3DIndexBuffer.h"
#include "platform/Device3DTexture.h"
#include "platform/Device3DVertexBuffer.h"

namespace {

constexpr int kFirstTechnology = 0;
constexpr int kNoTechnology = 1;

// Deletes the last item until none is left; each leaves the list as it goes.
template <class T>
void DeleteAll(Array<T*>& list)
{
    while (list.GetCount() > 0)
        delete list.Get(list.GetCount() - 1);
}

// Adds a resource made for the device to its list and gives it a device copy.
template <class T>
T* Track(T* resource, Array<T*>& list, Device3DTechnology* technology)
{
    if (resource) {
        list.Add(resource);
        resource->CreateDeviceCopy(technology);
    }
    return resource;
}

} // namespace

Device3D::Device3D(int width, int height, int desktopX, int desktopY, int desktopWidth, int desktopHeight)
    : technologyIndex_(kFirstTechnology)
    , fullscreen_(false)
    , windowX_(0)
    , windowY_(0)
    , width_(width)
    , height_(height)
    , desktopWidth_(desktopWidth)
    , desktopHeight_(desktopHeight)
    , vertexBuffer_(nullptr)
    , indexBuffer_(nullptr)
    , textures_()
{
    if (desktopWidth > 0 && desktopHeight > 0) {
        if (width == -1)
            width_ = desktopWidth - desktopWidth / 6;
        if (height == -1)
            height_ = desktopHeight - desktopHeight / 6;
        windowX_ = desktopX + (desktopWidth - width_) / 2;
        windowY_ = desktopY + (desktopHeight - height_) / 2;
    }
}

Device3D::~Device3D()
{
    DeleteAll(vertexBuffers_);
    DeleteAll(indexBuffers_);
    DeleteAll(texturesAlive_);
    technology_.reset();
}

void Device3D::RecreateTechnology()
{
    // Device copies go before the technology that made them.
    for (int i = 0; i < vertexBuffers_.GetCount(); ++i)
        vertexBuffers_.Get(i)->DeleteDeviceCopy(technology_.get());
    for (int i = 0; i < indexBuffers_.GetCount(); ++i)
        indexBuffers_.Get(i)->DeleteDeviceCopy(technology_.get());
    for (int i = 0; i < texturesAlive_.GetCount(); ++i)
        texturesAlive_.Get(i)->DeleteDeviceCopy(technology_.get());
    technology_.reset();

    if (!fullscreen_)
        PlaceWindow(windowX_, windowY_, width_, height_);
    technology_ = MakeTechnology(technologyIndex_, fullscreen_, GetWidth(), GetHeight());
    if (!technology_ || !technology_->Setup()) {
        technology_.reset();
        technologyIndex_ = kNoTechnology;
        return;
    }
    for (int i = 0; i < vertexBuffers_.GetCount(); ++i)
        vertexBuffers_.Get(i)->CreateDeviceCopy(technology_.get());
    for (int i = 0; i < indexBuffers_.GetCount(); ++i)
        indexBuffers_.Get(i)->CreateDeviceCopy(technology_.get());
    for (int i = 0; i < texturesAlive_.GetCount(); ++i)
        texturesAlive_.Get(i)->CreateDeviceCopy(technology_.get());
}

void Device3D::SetFullscreen(bool fullscreen)
{
    if (fullscreen == fullscreen_)
        return;
    fullscreen_ = fullscreen;
    RecreateTechnology();
}

bool Device3D::GetFullscreen()
{
    return fullscreen_;
}

void Device3D::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
    RecreateTechnology();
}

int Device3D::GetWidth()
{
    return fullscreen_ ? desktopWidth_ : width_;
}

int Device3D::GetHeight()
{
    return fullscreen_ ? desktopHeight_ : height_;
}

void Device3D::BeginFrame(uint32_t clearColor, float depth, int stencil)
{
    if (technology_ && technology_->IsLost())
        RecreateTechnology();
    if (technology_)
        technology_->BeginFrame(clearColor, depth, stencil);
}

void Device3D::EndFrame()
{
    if (technology_)
        technology_->EndFrame();
}

Platform_3D_VertexBuffer* Device3D::CreateVertexBuffer(uint32_t format, int vertexCount, bool dynamic)
{
    if (!technology_)
        return nullptr;
    return Track(new (std::nothrow) Device3DVertexBuffer(this, format, vertexCount, dynamic),
                 vertexBuffers_,
                 technology_.get());
}

Platform_3D_IndexBuffer* Device3D::CreateIndexBuffer(int indexCount, bool dynamic)
{
    if (!technology_)
        return nullptr;
    return Track(
        new (std::nothrow) Device3DIndexBuffer(this, indexCount, dynamic), indexBuffers_, technology_.get());
}

Platform_3D_Texture* Device3D::CreateTexture(const Image& image)
{
    if (!technology_)
        return nullptr;
    return Track(new (std::nothrow) Device3DTexture(this, image), texturesAlive_, technology_.get());
}

Platform_3D_Texture* Device3D::CreateTexture(Asset& asset)
{
    if (!technology_)
        return nullptr;
    return Track(new (std::nothrow) Device3DTexture(this, asset), texturesAlive_, technology_.get());
}

const Device3DState& Device3D::StateForDraw()
{
    state_.vertexBuffer = vertexBuffer_ ? vertexBuffer_->GetDeviceCopy() : 0;
    state_.vertexFormat = vertexBuffer_ ? vertexBuffer_->GetFormat() : 0;
    state_.indexBuffer = indexBuffer_ ? indexBuffer_->GetDeviceCopy() : 0;
    for (int stage = 0; stage < Device3DState::kStages; ++stage)
        state_.textures[stage] = textures_[stage] ? textures_[stage]->GetDeviceCopy() : 0;
    return state_;
}

// Graphics interfaces read whatever lies past a buffer's end, so draws that
// would are not made.
void Device3D::DrawTriangles(int firstVertex, int vertexCount)
{
    if (!technology_ || !vertexBuffer_ || !vertexBuffer_->GetDeviceCopy())
        return;
    long available = vertexBuffer_->GetVertexCount();
    if (firstVertex < 0 || vertexCount < 0 || firstVertex + static_cast<long>(vertexCount) > available)
        return;
    technology_->DrawTriangles(StateForDraw(), firstVertex, vertexCount);
}

// vertexCount is Direct3D's hint of how many vertices the indices reach;
// every index is checked against the vertex buffer instead, and the
// technology is told how many the indices really reach. OpenGL 2.1 has no
// base vertex and starts the arrays at it, which cannot lie before the
// buffer: a negative base vertex draws nothing on every technology.
void Device3D::DrawIndexedTriangles(int baseVertex, int vertexCount, int firstIndex, int indexCount)
{
    (void)vertexCount;
    if (!technology_ || !vertexBuffer_ || !indexBuffer_ || !vertexBuffer_->GetDeviceCopy() ||
        !indexBuffer_->GetDeviceCopy())
        return;
    long indices = indexBuffer_->GetIndexCount();
    if (baseVertex < 0 || firstIndex < 0 || indexCount <= 0 ||
        firstIndex + static_cast<long>(indexCount) > indices)
        return;
    long vertices = vertexBuffer_->GetVertexCount() - static_cast<long>(baseVertex);
    const uint16_t* first = indexBuffer_->GetMemoryCopy() + firstIndex;
    int highest = *std::max_element(first, first + indexCount);
    if (highest >= vertices)
        return;
    technology_->DrawIndexedTriangles(StateForDraw(), baseVertex, highest + 1, firstIndex, indexCount);
}

void Device3D::SetWorldMatrix(const float* matrix)
{
    if (matrix)
        std::copy(matrix, matrix + 16, state_.world);
}

void Device3D::SetViewMatrix(const float* matrix)
{
    if (matrix)
        std::copy(matrix, matrix + 16, state_.view);
}

void Device3D::SetProjectionMatrix(const float* matrix)
{
    if (matrix)
        std::copy(matrix, matrix + 16, state_.projection);
}

int Device3D::GetMaxLights()
{
    return Device3DState::kMaxLights;
}

void Device3D::SetDirectionalLight(int index, float red, float green, float blue, float x, float y, float z)
{
    if (index < 0 || index >= Device3DState::kMaxLights)
        return;
    Device3DLight& light = state_.lights[index];
    light.enabled = true;
    light.color[0] = red;
    light.color[1] = green;
    light.color[2] = blue;
    light.direction[0] = x;
    light.direction[1] = y;
    light.direction[2] = z;
}

void Device3D::DisableLight(int index)
{
    if (index >= 0 && index < Device3DState::kMaxLights)
        state_.lights[index].enabled = false;
}

void Device3D::SetAmbientColor(uint32_t color)
{
    state_.ambientColor = color;
}

void Device3D::SetLighting(bool enabled)
{
    state_.lighting = enabled;
}

void Device3D::SetDepthTest(bool enabled)
{
    state_.depthTest = enabled;
}

void Device3D::SetDepthWrite(bool enabled)
{
    state_.depthWrite = enabled;
}

void Device3D::BindTexture(int stage, Device3DTexture* texture)
{
    if (stage >= 0 && stage < Device3DState::kStages)
        textures_[stage] = texture;
}

void Device3D::Remove(Device3DVertexBuffer* buffer)
{
    vertexBuffers_.RemoveFirst(buffer);
    if (vertexBuffer_ == buffer)
        vertexBuffer_ = nullptr;
}

void Device3D::Remove(Device3DIndexBuffer* buffer)
{
    indexBuffers_.RemoveFirst(buffer);
    if (indexBuffer_ == buffer)
        indexBuffer_ = nullptr;
}

void Device3D::Remove(Device3DTexture* texture)
{
    texturesAlive_.RemoveFirst(texture);
    for (Device3DTexture*& bound : textures_) {
        if (bound == texture)
            bound = nullptr;
    }
}
