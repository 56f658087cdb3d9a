/*
 * Owns up to 64 heap-allocated devices in a fixed array, filled in order by Add and freed together
 * by Clear.
 */
#include "platform/FileSystemDevices.h"

#include <new>

#include "platform/FileSystemDevice.h"

FileSystemDevices::~FileSystemDevices()
{
    Clear();
}

void FileSystemDevices::Add(const char* name)
{
    // Past 64 entries, or when allocation fails, the name is dropped with no sign to the caller.
    if (deviceCount_ >= kMaxDevices)
        return;
    if (FileSystemDevice* device = new (std::nothrow) FileSystemDevice(name))
        devices_[deviceCount_++] = device;
}

void FileSystemDevices::Clear()
{
    for (int i = 0; i < deviceCount_; ++i) {
        delete devices_[i];
        devices_[i] = nullptr;
    }
    deviceCount_ = 0;
}

FileSystemDevice* FileSystemDevices::Get(int index) const
{
    if (index < 0 || index >= deviceCount_)
        return nullptr;
    return devices_[index];
}
