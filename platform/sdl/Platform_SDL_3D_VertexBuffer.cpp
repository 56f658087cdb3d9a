#include "platform/sdl/Platform_SDL_3D_VertexBuffer.h"

#include <climits>
#include <new>

#include "platform/VertexFormat.h"
#include "platform/sdl/Platform_SDL_3D.h"
#include "platform/sdl/Platform_SDL_3D_OpenGL.h"

Platform_SDL_3D_VertexBuffer::Platform_SDL_3D_VertexBuffer(Platform_SDL_3D* service, uint32_t format,
                                                           int vertexCount, bool dynamic)
    : service_(service)
    , format_(format)
    , vertexCount_(vertexCount)
    , dynamic_(dynamic)
    , vertexSize_(VertexFormat::GetSize(format))
    , locked_(false)
    , deviceBuffer_(0)
{
    // The device buffer's size must fit OpenGL's signed byte count.
    if (VertexFormat::IsValid(format) && vertexCount > 0 && vertexCount <= INT_MAX / vertexSize_)
        memory_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(vertexCount) * vertexSize_]());
}

Platform_SDL_3D_VertexBuffer::~Platform_SDL_3D_VertexBuffer()
{
    if (Platform_SDL_3D_OpenGL* technology = service_->GetTechnology())
        technology->DeleteBuffer(deviceBuffer_);
    service_->Remove(this);
}

void Platform_SDL_3D_VertexBuffer::Bind()
{
    if (!locked_)
        service_->BindVertexBuffer(this);
}

bool Platform_SDL_3D_VertexBuffer::Lock()
{
    if (!memory_)
        return false;
    locked_ = true;
    return true;
}

void Platform_SDL_3D_VertexBuffer::Unlock()
{
    if (!locked_)
        return;
    locked_ = false;
    Upload(service_->GetTechnology());
}

void Platform_SDL_3D_VertexBuffer::Upload(Platform_SDL_3D_OpenGL* technology)
{
    if (technology && deviceBuffer_)
        technology->UploadVertices(deviceBuffer_, memory_.get(), vertexCount_, format_, dynamic_);
}

void Platform_SDL_3D_VertexBuffer::CreateDeviceBuffer(Platform_SDL_3D_OpenGL* technology)
{
    deviceBuffer_ = memory_ ? technology->CreateBuffer() : 0;
    Upload(technology);
}

uint8_t* Platform_SDL_3D_VertexBuffer::LockedComponent(int offset)
{
    return locked_ && offset >= 0 ? memory_.get() + offset : nullptr;
}

float* Platform_SDL_3D_VertexBuffer::GetPosition()
{
    return reinterpret_cast<float*>(
        LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::Position)));
}

int Platform_SDL_3D_VertexBuffer::GetPositionStride()
{
    return LockedStride();
}

float* Platform_SDL_3D_VertexBuffer::GetTransformedPosition()
{
    return reinterpret_cast<float*>(
        LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::TransformedPosition)));
}

int Platform_SDL_3D_VertexBuffer::GetTransformedPositionStride()
{
    return LockedStride();
}

float* Platform_SDL_3D_VertexBuffer::GetNormal()
{
    return reinterpret_cast<float*>(LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::Normal)));
}

int Platform_SDL_3D_VertexBuffer::GetNormalStride()
{
    return LockedStride();
}

uint32_t* Platform_SDL_3D_VertexBuffer::GetDiffuse()
{
    return reinterpret_cast<uint32_t*>(
        LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::Diffuse)));
}

int Platform_SDL_3D_VertexBuffer::GetDiffuseStride()
{
    return LockedStride();
}

uint32_t* Platform_SDL_3D_VertexBuffer::GetSpecular()
{
    return reinterpret_cast<uint32_t*>(
        LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::Specular)));
}

int Platform_SDL_3D_VertexBuffer::GetSpecularStride()
{
    return LockedStride();
}

float* Platform_SDL_3D_VertexBuffer::GetTextureCoordinates(int set)
{
    return reinterpret_cast<float*>(LockedComponent(VertexFormat::GetTextureOffset(format_, set)));
}

int Platform_SDL_3D_VertexBuffer::GetTextureCoordinatesStride()
{
    return LockedStride();
}
