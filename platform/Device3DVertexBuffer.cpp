/*
 * Keeps a vertex buffer's contents in a zero-filled memory block and mirrors it into a buffer of
 * the current technology. CreateDeviceCopy makes the technology's buffer and fills it from memory,
 * Lock opens the memory to the typed component accessors, and Unlock sends the whole block again.
 * Components are interleaved, so every accessor points into vertex 0 and every stride is the full
 * vertex size. Without a memory copy the buffer refuses Lock, reports 0 vertices and gets no
 * device buffer.
 */
#include "platform/Device3DVertexBuffer.h"

#include <climits>
#include <new>

#include "platform/Device3D.h"
#include "platform/Device3DTechnology.h"
#include "platform/VertexFormat.h"

// IsValid is tested before the division, so it runs only for a valid format; at 32 bytes a vertex
// at most 67108863 vertices pass. The trailing () zero-fills the block.
Device3DVertexBuffer::Device3DVertexBuffer(Device3D* service, uint32_t format, int vertexCount, bool dynamic)
    : service_(service)
    , format_(format)
    , vertexCount_(vertexCount)
    , dynamic_(dynamic)
    , vertexSize_(VertexFormat::GetSize(format))
    , locked_(false)
    , deviceBuffer_(0)
{
    // The device buffer's size must fit a signed byte count (OpenGL's).
    if (VertexFormat::IsValid(format) && vertexCount > 0 && vertexCount <= INT_MAX / vertexSize_)
        memory_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(vertexCount) * vertexSize_]());
}

Device3DVertexBuffer::~Device3DVertexBuffer()
{
    // DeleteDeviceCopy accepts a null technology, so destruction works while the device has none.
    DeleteDeviceCopy(service_->GetTechnology());
    service_->Remove(this);
}

void Device3DVertexBuffer::Bind()
{
    if (!locked_)
        service_->BindVertexBuffer(this);
}

bool Device3DVertexBuffer::Lock()
{
    if (!memory_)
        return false;
    locked_ = true;
    return true;
}

void Device3DVertexBuffer::Unlock()
{
    if (!locked_)
        return;
    locked_ = false;
    // Each unlock sends every vertex again, however few were changed.
    Upload(service_->GetTechnology());
}

void Device3DVertexBuffer::Upload(Device3DTechnology* technology)
{
    // Does nothing without a technology or when creating the device buffer returned 0.
    if (technology && deviceBuffer_)
        technology->UploadVertices(deviceBuffer_, memory_.get(), vertexCount_, format_, dynamic_);
}

void Device3DVertexBuffer::CreateDeviceCopy(Device3DTechnology* technology)
{
    // technology must be non-null. The new buffer is filled from memory at once, so a re-created
    // technology receives the vertices written under the old one.
    deviceBuffer_ = memory_ ? technology->CreateVertexBuffer(format_, vertexCount_, dynamic_) : 0;
    Upload(technology);
}

void Device3DVertexBuffer::DeleteDeviceCopy(Device3DTechnology* technology)
{
    if (technology && deviceBuffer_)
        technology->DeleteBuffer(deviceBuffer_);
    // Cleared in every case so no handle outlives its technology.
    deviceBuffer_ = 0;
}

uint8_t* Device3DVertexBuffer::LockedComponent(int offset)
{
    // Null while unlocked or for a negative offset; with a normal at offset 12 in a 32-byte
    // vertex, vertex i's normal lies 12 + 32 * i bytes into memory.
    return locked_ && offset >= 0 ? memory_.get() + offset : nullptr;
}

float* Device3DVertexBuffer::GetPosition()
{
    return reinterpret_cast<float*>(
        LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::Position)));
}

int Device3DVertexBuffer::GetPositionStride()
{
    // Every component uses the whole vertex size as its stride, and 0 while unlocked.
    return LockedStride();
}

float* Device3DVertexBuffer::GetTransformedPosition()
{
    return reinterpret_cast<float*>(
        LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::TransformedPosition)));
}

int Device3DVertexBuffer::GetTransformedPositionStride()
{
    return LockedStride();
}

float* Device3DVertexBuffer::GetNormal()
{
    return reinterpret_cast<float*>(LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::Normal)));
}

int Device3DVertexBuffer::GetNormalStride()
{
    return LockedStride();
}

uint32_t* Device3DVertexBuffer::GetDiffuse()
{
    return reinterpret_cast<uint32_t*>(
        LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::Diffuse)));
}

int Device3DVertexBuffer::GetDiffuseStride()
{
    return LockedStride();
}

uint32_t* Device3DVertexBuffer::GetSpecular()
{
    return reinterpret_cast<uint32_t*>(
        LockedComponent(VertexFormat::GetOffset(format_, VertexFormat::Specular)));
}

int Device3DVertexBuffer::GetSpecularStride()
{
    return LockedStride();
}

float* Device3DVertexBuffer::GetTextureCoordinates(int set)
{
    // set picks which texture-coordinate set's offset is looked up; the same null rules apply.
    return reinterpret_cast<float*>(LockedComponent(VertexFormat::GetTextureOffset(format_, set)));
}

int Device3DVertexBuffer::GetTextureCoordinatesStride()
{
    return LockedStride();
}
