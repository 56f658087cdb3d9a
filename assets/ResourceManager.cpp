#include "assets/ResourceManager.h"

#include "assets/Asset.h"
#include "assets/AssetProblem.h"
#include "assets/Filename.h"
#include "core/Diagnostics.h"
#include "core/HashTableIterator.h"
#include "core/StringHelpers.h"
#include "render/Bitmap.h"
#include "render/Image.h"

namespace {

using StripTable = HashTable<HashTableKey_Pointer, BitmapStripEntry*>;
using StripIterator = HashTableIterator<HashTableKey_Pointer, BitmapStripEntry*>;

bool EndsWith(const char* text, size_t length, const char* ending)
{
    const size_t endingLength = StrLen(ending);
    return length >= endingLength && StrICmp(text + length - endingLength, ending) == 0;
}

} // namespace

ResourceManager::ResourceManager()
    : strips(64)
{ }

ResourceManager::~ResourceManager()
{
    for (StripIterator it(strips); it.IsValid(); it.MoveNext()) {
        BitmapStripEntry* entry = it.GetCurrent();
        DeleteStrip(entry->strip);
        delete entry;
    }
}

bool ResourceManager::IsBitmapFileName(const char* name)
{
    if (!name) {
        return false;
    }
    const size_t length = StrLen(name);
    if (length > 3 &&
        (EndsWith(name, length, "qbb") || EndsWith(name, length, "rle") || EndsWith(name, length, "abm"))) {
        return true;
    }
    return length > 2 && (EndsWith(name, length, "bm") || EndsWith(name, length, "am"));
}

namespace {

// Said once per file: a failed load leaves a strip of empty frames that is
// shared like any other until it is released.
void ReportUnread(StringId name, const char* why)
{
    DebugText("%s%s: %s\n", ResourceManager::kUnreadLine, name.GetString(), why);
}

const char* WhyNoPixels(ImageFormat::Search search, const char* path)
{
    switch (search) {
    case ImageFormat::Search::NotOpened: return AssetProblem::WhyNotOpened(path);
    case ImageFormat::Search::Empty: return "the file is empty";
    case ImageFormat::Search::TooLong: return "the file is larger than an image the engine reads";
    case ImageFormat::Search::NoDecoder: return "no image decoder reads this kind of file";
    case ImageFormat::Search::Found: break;
    }
    // The decoder wrote why on the line before.
    return "its decoder could not read it";
}

} // namespace

BitmapStrip* ResourceManager::ReadBitmapStrip(StringId name, int celCount, Transformation transformation)
{
    Asset asset(name);
    const char* path = asset.GetFilename().GetString();
    if (IsBitmapFileName(name.GetString())) {
        bool opened = false;
        BitmapStrip* strip = LoadBitmapFrames(asset, &opened);
        if (strip->GetCount() == 0) {
            ReportUnread(
                name, opened ? "it is empty or not an engine bitmap file" : AssetProblem::WhyNotOpened(path));
        }
        return strip;
    }
    const Image image(celCount, transformation, asset);
    if (image.GetWidth() == 0) {
        ReportUnread(name, WhyNoPixels(image.GetSearch(), path));
    }
    return CreateBitmapStrip(image);
}

void ResourceManager::DeleteStrip(BitmapStrip* strip)
{
    if (!strip) {
        return;
    }
    for (int i = 0; i < strip->GetCount(); ++i) {
        delete strip->Get(i);
    }
    delete strip;
}

BitmapStrip* ResourceManager::GetBitmapStrip(StringId name, int celCount, Transformation transformation)
{
    // A linear walk: a game holds a few dozen strips, and the table is keyed
    // by strip for the reference operations, which are far more frequent.
    for (StripIterator it(strips); it.IsValid(); it.MoveNext()) {
        const BitmapStripEntry* entry = it.GetCurrent();
        if (entry->name == name && entry->strip && entry->transformation == transformation) {
            return entry->strip;
        }
    }
    BitmapStrip* strip = ReadBitmapStrip(name, celCount, transformation);
    BitmapStripEntry* entry = GetEntry(strip);
    entry->name = name;
    entry->transformation = transformation;
    return strip;
}

BitmapStripEntry* ResourceManager::FindEntry(BitmapStrip* strip)
{
    StripIterator it(strips);
    return it.Find(HashTableKey_Pointer(strip)) ? it.GetCurrent() : nullptr;
}

BitmapStripEntry* ResourceManager::GetEntry(BitmapStrip* strip)
{
    if (!strip) {
        return nullptr;
    }
    BitmapStripEntry* entry = FindEntry(strip);
    if (!entry) {
        entry = new BitmapStripEntry;
        entry->strip = strip;
        strips.Insert(HashTableKey_Pointer(strip), entry);
    }
    return entry;
}

void ResourceManager::Release(BitmapStrip* strip)
{
    // Only a known entry: making one here for a strip nobody counts would
    // later delete memory the manager never owned.
    BitmapStripEntry* entry = FindEntry(strip);
    if (!entry || entry->refCount <= 0) {
        return;
    }
    if (--entry->refCount > 0) {
        return;
    }
    strips.Remove(HashTableKey_Pointer(strip));
    DeleteStrip(entry->strip);
    delete entry;
}

int ResourceManager::GetRefCount(BitmapStrip* strip)
{
    const BitmapStripEntry* entry = FindEntry(strip);
    return entry ? entry->refCount : 0;
}

void LoadBitmapStrip(const char* path, BitmapStripRef& handle, int celCount, Transformation transformation)
{
    handle.strip = nullptr;
    if (!path) {
        return;
    }
    ResourceManager* manager = ResourceManager::GetInstance();
    if (!manager) {
        return;
    }
    Filename name(path);
    handle.strip = manager->GetBitmapStrip(name.GetStringId(), celCount, transformation);
    if (BitmapStripEntry* entry = manager->GetEntry(handle.strip)) {
        ++entry->refCount;
    }
}

void AssignBitmapStrip(BitmapStripRef& handle, const BitmapStripRef& other)
{
    // The other's value is taken first: it may be this very handle.
    BitmapStrip* const taken = other.strip;
    BitmapStrip* const previous = handle.strip;
    if (!taken && !previous) {
        return;
    }
    ResourceManager* manager = ResourceManager::GetInstance();
    if (!manager) {
        return;
    }
    if (BitmapStripEntry* entry = manager->GetEntry(taken)) {
        ++entry->refCount;
    }
    if (previous) {
        manager->Release(previous);
    }
    handle.strip = taken;
}

void ReleaseBitmapStrip(BitmapStripRef& handle)
{
    if (!handle.strip) {
        return;
    }
    if (ResourceManager* manager = ResourceManager::GetInstance()) {
        manager->Release(handle.strip);
    }
    handle.strip = nullptr;
}
