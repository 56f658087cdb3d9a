#include "platform/sdl/Platform_SDL_3D_IndexBuffer.h"

#include <climits>
#include <new>

#include "platform/sdl/Platform_SDL_3D.h"
#include "platform/sdl/Platform_SDL_3D_OpenGL.h"

Platform_SDL_3D_IndexBuffer::Platform_SDL_3D_IndexBuffer(Platform_SDL_3D* service, int indexCount,
                                                         bool dynamic)
    : service_(service)
    , indexCount_(indexCount)
    , dynamic_(dynamic)
    , locked_(false)
    , deviceBuffer_(0)
{
    if (indexCount > 0 && indexCount <= INT_MAX / 2)
        memory_.reset(new (std::nothrow) uint16_t[indexCount]());
}

Platform_SDL_3D_IndexBuffer::~Platform_SDL_3D_IndexBuffer()
{
    if (Platform_SDL_3D_OpenGL* technology = service_->GetTechnology())
        technology->DeleteBuffer(deviceBuffer_);
    service_->Remove(this);
}

void Platform_SDL_3D_IndexBuffer::Bind()
{
    if (!locked_)
        service_->BindIndexBuffer(this);
}

bool Platform_SDL_3D_IndexBuffer::Lock()
{
    if (!memory_)
        return false;
    locked_ = true;
    return true;
}

void Platform_SDL_3D_IndexBuffer::Unlock()
{
    if (!locked_)
        return;
    locked_ = false;
    Upload(service_->GetTechnology());
}

uint16_t* Platform_SDL_3D_IndexBuffer::GetIndices()
{
    return locked_ ? memory_.get() : nullptr;
}

int Platform_SDL_3D_IndexBuffer::GetIndexSize()
{
    return locked_ ? 2 : 0;
}

void Platform_SDL_3D_IndexBuffer::Upload(Platform_SDL_3D_OpenGL* technology)
{
    if (technology && deviceBuffer_)
        technology->UploadIndices(deviceBuffer_, memory_.get(), indexCount_, dynamic_);
}

void Platform_SDL_3D_IndexBuffer::CreateDeviceBuffer(Platform_SDL_3D_OpenGL* technology)
{
    deviceBuffer_ = memory_ ? technology->CreateBuffer() : 0;
    Upload(technology);
}
