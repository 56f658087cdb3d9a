#include "render/BitmapStrip.h"

#include "assets/Asset.h"
#include "render/Bitmap.h"
#include "render/BitmapFile.h"

BitmapStrip* LoadBitmapFrames(Asset& asset, bool* opened)
{
    BitmapStrip* strip = new BitmapStrip;
    const bool open = asset.Open();
    if (opened) {
        *opened = open;
    }
    if (!open) {
        return strip;
    }
    int32_t count = 0;
    if (const BitmapFile::TagRow* row = BitmapFile::ReadStripHeader(asset, count)) {
        if (count < 1) {
            count = 1;
        }
        for (int32_t i = 0; i < count; ++i) {
            // The count is only a claim: a hostile one must not make millions
            // of empty frames out of a used-up file.
            if (i > 0 && asset.GetPosition() >= asset.GetSize()) {
                break;
            }
            Bitmap* frame = row->create();
            frame->ReadData(asset);
            strip->Add(frame);
        }
    }
    asset.Close();
    return strip;
}
