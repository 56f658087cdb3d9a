#include "assets/FileReadCallBack_Asset.h"

#include "assets/Asset.h"

FileReadCallBack_Asset::~FileReadCallBack_Asset()
{
    asset->Close();
}

int FileReadCallBack_Asset::read(void* buffer, int sizeToRead)
{
    return asset->Read(static_cast<unsigned char*>(buffer), sizeToRead);
}

long FileReadCallBack_Asset::getSize() const
{
    return asset->GetSize();
}
