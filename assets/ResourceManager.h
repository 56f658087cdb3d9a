#pragma once

#include "assets/BitmapStripEntry.h"
#include "core/HashTable.h"
#include "core/HashTableKey_Pointer.h"
#include "core/Singleton.h"
#include "core/StringId.h"
#include "render/BitmapStrip.h"
#include "render/BitmapStripRef.h"
#include "render/Transformation.h"

// Turns each file into bitmaps once while anybody uses it, and frees them
// when the last user lets go. Users hold BitmapStripRef handles and change
// them only through the three handle operations below, which count the
// references here. Strips are shared by normalised file name and
// transformation; the cel count does not tell two requests apart.
class ResourceManager : public Singleton<ResourceManager> {
public:
    ResourceManager();
    // Deletes every remaining strip with its frames, whatever its count.
    ~ResourceManager() override;

    // The shared strip of the name and transformation, read and converted
    // when there is none. Counts nothing: the caller adds the first reference.
    BitmapStrip* GetBitmapStrip(StringId name, int celCount, Transformation transformation);

    // The strip's entry, made empty (no name, no references) when the
    // manager does not know the strip yet; null for a null strip.
    BitmapStripEntry* GetEntry(BitmapStrip* strip);

    // Drops one reference; the last one deletes the strip, its frames and
    // its entry. A strip the manager does not know, or one no reference
    // holds, is left alone.
    void Release(BitmapStrip* strip);

    // The number of references to the strip; 0 for one the manager does not know.
    int GetRefCount(BitmapStrip* strip);

    // Whether a file name is read as an engine bitmap file (else it is an
    // image to import): it is longer than 3 characters and ends in "qbb",
    // "rle" or "abm", or longer than 2 and ends in "bm" or "am", letters in
    // any case. The dot does not count, so "photo.gam" is a bitmap file.
    static bool IsBitmapFileName(const char* name);

    // A new strip, owned by the caller, read from the named file by the rule
    // above: LoadBitmapFrames for engine bitmap files (which ignore the cel
    // count and transformation), image import for the rest. A file that
    // cannot be read still gives a strip: empty for a bitmap file, celCount
    // empty frames for an image; and one line of debugger text, kUnreadLine
    // followed by the file's name and why ("Fonts/Font.png: the file is
    // empty").
    static BitmapStrip* ReadBitmapStrip(StringId name, int celCount, Transformation transformation);
    static constexpr const char* kUnreadLine = "ResourceManager::ReadBitmapStrip - Couldn't load ";

    // Deletes the strip's frames and the strip.
    static void DeleteStrip(BitmapStrip* strip);

private:
    BitmapStripEntry* FindEntry(BitmapStrip* strip);

    HashTable<HashTableKey_Pointer, BitmapStripEntry*> strips;
};

// Sets the handle to the shared strip of the file (null for a null path)
// and counts the reference. The handle's previous value is overwritten, not
// released: load into empty handles.
void LoadBitmapStrip(const char* path, BitmapStripRef& handle, int celCount, Transformation transformation);

// Makes the handle hold the other's strip: the other's strip gains a
// reference, then the handle's old one loses one. The gain comes first so
// that assigning a handle the strip it holds never frees it.
void AssignBitmapStrip(BitmapStripRef& handle, const BitmapStripRef& other);

// Lets go of the handle's strip and leaves the handle null, so that it never
// points at a strip the release freed.
void ReleaseBitmapStrip(BitmapStripRef& handle);
