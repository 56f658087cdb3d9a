#include "assets/Asset.h"

#include <climits>
#include <cstdint>

#include "assets/ArchiveFile.h"
#include "assets/ArchiveManager.h"
#include "assets/StaticBuffer.h"
#include "core/DynamicBuffer.h"
#include "platform/FileElement.h"
#include "platform/Platform.h"
#include "platform/Platform_FileSystem.h"

namespace {

// Converted elements pass through a buffer of this many bytes.
constexpr int kConversionBytes = 4096;

// How many of count elements of T lie whole between the position and the
// size; none when the position is outside the data.
template <class T>
int ElementsLeft(int count, int64_t position, int64_t size)
{
    if (count <= 0 || position < 0 || position >= size)
        return 0;
    int64_t left = (size - position) / FileElementSize<T>();
    return left < count ? static_cast<int>(left) : count;
}

// The position a seek leads to, or -1 for an unknown origin or a place
// before the start or beyond what 32 bits can count.
int SeekTarget(int64_t position, int64_t size, int offset, int origin)
{
    int64_t target;
    if (origin == 0)
        target = offset;
    else if (origin == 1)
        target = position + offset;
    else if (origin == 2)
        target = size + offset;
    else
        return -1;
    return target < 0 || target > INT_MAX ? -1 : static_cast<int>(target);
}

} // namespace

Asset::Asset(const Filename& name)
    : filename(name)
{
    FindSource();
}

Asset::Asset(StringId path)
    : filename(path)
{
    FindSource();
}

Asset::Asset(StaticBuffer* buffer)
    : staticBuffer(buffer)
{ }

Asset::Asset(DynamicBuffer* buffer)
    : dynamicBuffer(buffer)
{ }

Asset::Asset(const Asset& other)
    : dynamicBuffer(other.dynamicBuffer)
    , staticBuffer(other.staticBuffer)
    , open(other.open)
    , readOnly(other.readOnly)
{
    Platform_FileSystem* fileSystem = Platform::GetPlatform_FileSystem();
    if (other.file && fileSystem) {
        file = fileSystem->CreateFileObject(other.file->GetPath());
        if (open) {
            open = file->Open();
            if (open)
                file->SetPosition(other.file->GetPosition(), 0);
        }
    }
    if (other.archiveFile) {
        archiveFile = new ArchiveFile(*other.archiveFile);
        if (!archiveFile->shared && archiveFile->file) {
            archiveFile->file =
                fileSystem ? fileSystem->CreateFileObject(other.archiveFile->file->GetPath()) : nullptr;
            if (archiveFile->file)
                archiveFile->file->Open();
        }
    }
}

Asset::~Asset()
{
    if (file) {
        if (open)
            file->Close();
        delete file;
    }
    if (archiveFile) {
        if (open)
            archiveFile->position = UINT32_MAX;
        if (!archiveFile->shared)
            delete archiveFile->file;
        delete archiveFile;
    }
}

void Asset::FindSource()
{
    if (ArchiveManager::Exists())
        archiveFile = ArchiveManager::GetInstance()->Open(filename);
    Platform_FileSystem* fileSystem = Platform::GetPlatform_FileSystem();
    if (!archiveFile && fileSystem)
        file = fileSystem->CreateFileObject(filename.GetString());
}

bool Asset::Open()
{
    if (archiveFile) {
        // An open view is not rewound; there is no other source to fall to.
        if (open)
            return false;
        archiveFile->position = 0;
        open = readOnly = true;
        return true;
    }
    if (dynamicBuffer || staticBuffer) {
        if (dynamicBuffer)
            dynamicBuffer->SetPosition(0);
        else
            staticBuffer->position = 0;
        open = readOnly = true;
        return true;
    }
    if (file && !open) {
        open = file->Open();
        readOnly = true;
        return open;
    }
    return false;
}

bool Asset::Create()
{
    if (!archiveFile && dynamicBuffer) {
        readOnly = false;
        return true;
    }
    if (!archiveFile && !staticBuffer && file && !open) {
        open = file->Create();
        readOnly = !open;
        return open;
    }
    readOnly = true;
    return false;
}

bool Asset::Close()
{
    readOnly = true;
    if (archiveFile) {
        if (!open)
            return false;
        open = false;
        archiveFile->position = UINT32_MAX;
        return true;
    }
    if (dynamicBuffer || staticBuffer)
        return true;
    if (file && open) {
        open = false;
        return file->Close();
    }
    return false;
}

int Asset::GetSize()
{
    if (archiveFile)
        return archiveFile->size;
    if (dynamicBuffer)
        return dynamicBuffer->GetSize();
    if (staticBuffer)
        return staticBuffer->size;
    if (!file)
        return 0;
    int size;
    if (open) {
        int position = file->GetPosition();
        file->SetPosition(0, 2);
        size = file->GetPosition();
        file->SetPosition(position, 0);
    } else {
        if (!file->Open())
            return 0;
        file->SetPosition(0, 2);
        size = file->GetPosition();
        file->Close();
    }
    // A size the file system cannot express is none.
    return size < 0 ? 0 : size;
}

int Asset::GetPosition()
{
    if (archiveFile)
        return static_cast<int32_t>(archiveFile->position);
    if (dynamicBuffer)
        return dynamicBuffer->GetPosition();
    if (staticBuffer)
        return staticBuffer->position;
    if (file)
        return file->GetPosition();
    return 0;
}

// Memory and archive positions never go before the start, as a file's
// cannot: a read there would come from outside the data.
int Asset::SetPosition(int offset, int origin)
{
    if (archiveFile) {
        int target =
            SeekTarget(static_cast<int32_t>(archiveFile->position), archiveFile->size, offset, origin);
        if (target >= 0)
            archiveFile->position = static_cast<uint32_t>(target);
        return target;
    }
    if (dynamicBuffer) {
        int target = SeekTarget(dynamicBuffer->GetPosition(), dynamicBuffer->GetSize(), offset, origin);
        if (target >= 0)
            dynamicBuffer->SetPosition(target);
        return target;
    }
    if (staticBuffer) {
        int target = SeekTarget(staticBuffer->position, staticBuffer->size, offset, origin);
        if (target >= 0)
            staticBuffer->position = target;
        return target;
    }
    if (file)
        return file->SetPosition(offset, origin == 1 || origin == 2 ? origin : 0);
    return -1;
}

template <class T>
int Asset::ReadElements(T* buffer, int count)
{
    if (archiveFile)
        return ReadArchive(buffer, count);
    if (dynamicBuffer || staticBuffer) {
        const uint8_t* data = dynamicBuffer ? dynamicBuffer->GetData() : staticBuffer->data;
        int size = dynamicBuffer ? dynamicBuffer->GetSize() : staticBuffer->size;
        int position = dynamicBuffer ? dynamicBuffer->GetPosition() : staticBuffer->position;
        int n = data ? ElementsLeft<T>(count, position, size) : 0;
        if (n == 0)
            return 0;
        LoadFileElements(buffer, data + position, n);
        position += n * FileElementSize<T>();
        if (dynamicBuffer)
            dynamicBuffer->SetPosition(position);
        else
            staticBuffer->position = position;
        return n;
    }
    if (file)
        return file->Read(buffer, count);
    return 0;
}

// Reads of a stored file are clipped to it, and again to the block or file
// that holds it; what the holder could not deliver is not counted.
template <class T>
int Asset::ReadArchive(T* buffer, int count)
{
    ArchiveFile& view = *archiveFile;
    int n = ElementsLeft<T>(count, view.position, view.size);
    if (n == 0)
        return 0;
    int64_t start = static_cast<int64_t>(view.offset) + view.position;
    if (view.memory) {
        StaticBuffer& memory = *view.memory;
        n = memory.data ? ElementsLeft<T>(n, start, memory.size) : 0;
        if (n > 0) {
            LoadFileElements(buffer, memory.data + start, n);
            memory.position = static_cast<int32_t>(start) + n * FileElementSize<T>();
        }
    } else if (view.file && start <= INT_MAX && view.file->SetPosition(static_cast<int>(start), 0) == start) {
        n = view.file->Read(buffer, n);
    } else {
        n = 0;
    }
    view.position += static_cast<uint32_t>(n * FileElementSize<T>());
    return n;
}

template <class T>
int Asset::WriteElements(const T* buffer, int count)
{
    if (readOnly || archiveFile)
        return 0;
    if (dynamicBuffer)
        return WriteDynamicBuffer(buffer, count);
    if (file && !staticBuffer)
        return file->Write(buffer, count);
    return 0;
}

// A count whose bytes would pass what the buffer's 32-bit counters hold is
// refused whole instead of being allocated.
template <class T>
int Asset::WriteDynamicBuffer(const T* buffer, int count)
{
    constexpr int size = FileElementSize<T>();
    if (count <= 0 || static_cast<int64_t>(count) * size > INT_MAX - dynamicBuffer->GetPosition())
        return 0;
    if constexpr (FileElementIsPlain<T>()) {
        return dynamicBuffer->Write(static_cast<const void*>(buffer), count * size) / size;
    } else {
        uint8_t bytes[kConversionBytes];
        constexpr int perPass = kConversionBytes / size;
        int written = 0;
        while (written < count) {
            int wanted = count - written < perPass ? count - written : perPass;
            StoreFileElements(bytes, buffer + written, wanted);
            int put = dynamicBuffer->Write(static_cast<const void*>(bytes), wanted * size) / size;
            written += put;
            if (put < wanted)
                break;
        }
        return written;
    }
}

int Asset::Read(bool* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(char* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(short* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(int* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(long* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(unsigned char* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(unsigned short* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(unsigned int* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(unsigned long* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(float* buffer, int count)
{
    return ReadElements(buffer, count);
}
int Asset::Read(double* buffer, int count)
{
    return ReadElements(buffer, count);
}

int Asset::Write(const bool* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const char* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const short* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const int* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const long* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const unsigned char* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const unsigned short* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const unsigned int* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const unsigned long* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const float* buffer, int count)
{
    return WriteElements(buffer, count);
}
int Asset::Write(const double* buffer, int count)
{
    return WriteElements(buffer, count);
}
