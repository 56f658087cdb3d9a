#pragma once

#include <irrlicht/irrXML.h>

class Asset;

// irrXML reads its document through this: the bytes of an open asset. The
// asset is the caller's; the callback closes it when it goes.
//
// irrXML asks for the size, then reads everything in one call. The asset is
// read whole at the first of these, and irrXML is shown only the part it
// can parse without leaving its buffer (see IrrXMLGuard): a document that
// would lead it astray ends just before the tag that would.
class FileReadCallBack_Asset : public irr::io::IFileReadCallBack {
public:
    explicit FileReadCallBack_Asset(Asset* source)
        : asset(source)
    { }
    ~FileReadCallBack_Asset() override;

    FileReadCallBack_Asset(const FileReadCallBack_Asset&) = delete;
    FileReadCallBack_Asset& operator=(const FileReadCallBack_Asset&) = delete;

    int read(void* buffer, int sizeToRead) override;
    // -1 when the asset cannot be read.
    long getSize() const override;

private:
    void ReadAsset() const;

    Asset* asset;
    mutable bool readDone = false;
    mutable unsigned char* bytes = nullptr;
    mutable int size = -1;
    int position = 0;
};
