#include "platform/Device3DIndexBuffer.h"

#include <climits>
#include <new>

#include "platform/Device3D.h"
#include "platform/Device3DTechnology.h"

Device3DIndexBuffer::Device3DIndexBuffer(Device3D* service, int indexCount, bool dynamic)
    : service_(service)
    , indexCount_(indexCount)
    , dynamic_(dynamic)
    , locked_(false)
    , deviceBuffer_(0)
{
    if (indexCount > 0 && indexCount <= INT_MAX / 2)
        memory_.reset(new (std::nothrow) uint16_t[indexCount]());
}

Device3DIndexBuffer::~Device3DIndexBuffer()
{
    DeleteDeviceCopy(service_->GetTechnology());
    service_->Remove(this);
}

void Device3DIndexBuffer::Bind()
{
    if (!locked_)
        service_->BindIndexBuffer(this);
}

bool Device3DIndexBuffer::Lock()
{
    if (!memory_)
        return false;
    locked_ = true;
    return true;
}

void Device3DIndexBuffer::Unlock()
{
    if (!locked_)
        return;
    locked_ = false;
    Upload(service_->GetTechnology());
}

uint16_t* Device3DIndexBuffer::GetIndices()
{
    return locked_ ? memory_.get() : nullptr;
}

int Device3DIndexBuffer::GetIndexSize()
{
    return locked_ ? 2 : 0;
}

void Device3DIndexBuffer::Upload(Device3DTechnology* technology)
{
    if (technology && deviceBuffer_)
        technology->UploadIndices(deviceBuffer_, memory_.get(), indexCount_, dynamic_);
}

void Device3DIndexBuffer::CreateDeviceCopy(Device3DTechnology* technology)
{
    deviceBuffer_ = memory_ ? technology->CreateIndexBuffer(indexCount_, dynamic_) : 0;
    Upload(technology);
}

void Device3DIndexBuffer::DeleteDeviceCopy(Device3DTechnology* technology)
{
    if (technology && deviceBuffer_)
        technology->DeleteBuffer(deviceBuffer_);
    deviceBuffer_ = 0;
}
