/*
 * Holds a device's name as an owned heap copy cut to at most 10 characters.
 */
#include "platform/FileSystemDevice.h"

#include "core/StringHelpers.h"

namespace {

constexpr size_t kMaxNameLength = 10;

} // namespace

FileSystemDevice::FileSystemDevice(const char* name)
{
    size_t length = 0;
    // name must be non-null; "ABCDEFGHIJKL" is kept as "ABCDEFGHIJ".
    while (length < kMaxNameLength && name[length])
        ++length;
    name_ = static_cast<char*>(MemAlloc(length + 1));
    MemCpy(name_, name, length);
    name_[length] = 0;
}

FileSystemDevice::~FileSystemDevice()
{
    MemFree(name_);
}

const char* FileSystemDevice::GetName()
{
    return name_;
}
