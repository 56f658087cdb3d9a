#include "assets/FileReadCallBack_Asset.h"

#include <cstring>
#include <new>

#include "assets/Asset.h"
#include "assets/IrrXMLGuard.h"

FileReadCallBack_Asset::~FileReadCallBack_Asset()
{
    asset->Close();
    delete[] bytes;
}

void FileReadCallBack_Asset::ReadAsset() const
{
    if (readDone) {
        return;
    }
    readDone = true;
    const int total = asset->GetSize();
    if (total < 0) {
        return;
    }
    bytes = new (std::nothrow) unsigned char[total > 0 ? total : 1];
    if (!bytes) {
        return;
    }
    const int got = asset->Read(bytes, total);
    size = IrrXMLGuard::SafeLength(bytes, got);
}

int FileReadCallBack_Asset::read(void* buffer, int sizeToRead)
{
    ReadAsset();
    const int left = size - position;
    const int count = sizeToRead < left ? sizeToRead : left;
    if (count <= 0) {
        return 0;
    }
    std::memcpy(buffer, bytes + position, size_t(count));
    position += count;
    return count;
}

long FileReadCallBack_Asset::getSize() const
{
    ReadAsset();
    return size;
}
