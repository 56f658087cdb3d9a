#pragma once

#include <irrlicht/irrXML.h>

class Asset;

// irrXML reads its document through this: the bytes of an open asset. The
// asset is the caller's; the callback closes it when it goes.
class FileReadCallBack_Asset : public irr::io::IFileReadCallBack {
public:
    explicit FileReadCallBack_Asset(Asset* source)
        : asset(source)
    { }
    ~FileReadCallBack_Asset() override;

    FileReadCallBack_Asset(const FileReadCallBack_Asset&) = delete;
    FileReadCallBack_Asset& operator=(const FileReadCallBack_Asset&) = delete;

    int read(void* buffer, int sizeToRead) override;
    long getSize() const override;

private:
    Asset* asset;
};
