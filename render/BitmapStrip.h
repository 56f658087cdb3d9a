#pragma once

#include "core/Array.h"

class Asset;
class Bitmap;

// The frames of one bitmap file or one imported image, in order.
using BitmapStrip = Array<Bitmap*>;

// Reads a bitmap file of any tag, modern or legacy, and answers all its
// frames as a new strip owned by the caller (frames included). A file that
// cannot be opened, has an unknown tag, a wrong legacy suffix or a version
// other than 0 gives an empty strip. A frame cut short is still appended;
// no frame is started once the file is used up, whatever its count says.
// When opened is given, it tells whether the file could be opened at all.
BitmapStrip* LoadBitmapFrames(Asset& asset, bool* opened = nullptr);
