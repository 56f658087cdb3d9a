#pragma once

#include "render/BitmapStrip.h"
#include "render/ImageFormat.h"
#include "render/Transformation.h"

#include <cstdint>

class Asset;

// The pixels of one imported image file, 0xAARRGGBB, split into equal cels
// stacked vertically. Every pixel access sees the image through its
// transformation; under the quarter turns width and height swap.
class Image {
public:
    // Decodes the asset with the first registered decoder that accepts it
    // into celCount cels; a celCount of 1 takes the file's own count. Rows
    // that do not fill a last cel are dropped. An asset no decoder takes
    // (or that fails to decode) gives an image of 0 x 0.
    Image(int celCount, Transformation transformation, Asset& asset);
    // One cel of width x height transparent black pixels, untransformed.
    Image(int width, int height);
    ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The logical size of one cel.
    int GetWidth() const;
    int GetHeight() const;
    int GetCelCount() const { return celCount; }
    // How the search for the file's decoder went; Found for an image made
    // from a size or whose decoder was found (and may still have failed).
    ImageFormat::Search GetSearch() const { return search; }

    // Logical coordinates; outside the logical size reads give 0 and writes
    // do nothing. SetPixel writes the first cel.
    uint32_t GetPixel(int x, int y, int cel) const;
    void SetPixel(int x, int y, uint32_t value);

    // Logical row y of a cel, GetWidth() pixels: a pointer into the image
    // where its storage runs that way, else the row gathered into scratch
    // (which must hold GetWidth() pixels). Null outside the image.
    const uint32_t* GetRow(int y, int cel, uint32_t* scratch) const;

private:
    // Where logical pixel (0, y) of the cel is stored, and the step from
    // one logical column to the next.
    void LocateRow(int y, int cel, int64_t& start, int64_t& step) const;
    bool InLogicalArea(int x, int y, int cel) const;

    int32_t width = 0; // of one cel as decoded, before the transformation
    int32_t height = 0;
    int32_t celCount = 1;
    Transformation transformation = Transformation_None;
    uint32_t* pixels = nullptr;
    ImageFormat::Search search = ImageFormat::Search::Found;
};

// A new strip owned by the caller with one Bitmap_16bitAlphaCrop per cel of
// the image, each cropped to the cel's visible pixels.
BitmapStrip* CreateBitmapStrip(const Image& image);
