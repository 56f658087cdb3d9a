#include "platform/posix/Platform_Posix_FileSystem_Device.h"

#include "core/StringHelpers.h"

namespace {

constexpr size_t kMaxNameLength = 10;

} // namespace

Platform_Posix_FileSystem_Device::Platform_Posix_FileSystem_Device(const char* name)
{
    size_t length = 0;
    while (length < kMaxNameLength && name[length])
        ++length;
    name_ = static_cast<char*>(MemAlloc(length + 1));
    MemCpy(name_, name, length);
    name_[length] = 0;
}

Platform_Posix_FileSystem_Device::~Platform_Posix_FileSystem_Device()
{
    MemFree(name_);
}

const char* Platform_Posix_FileSystem_Device::GetName()
{
    return name_;
}
