#pragma once

// Where a w x h picture lands in a W x H presentation area, and the way back
// from a position in the area to one in the picture. Drawing and the cursor
// use the same placement, so a click always lands on the pixel shown under it;
// every backend's technologies place the picture through it.
struct ScreenPlacement {
    // Top-left corner of the scaled picture in the area, and the scale.
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;

    // Whole-number enlargement by min(W / w, H / h), centred with integer
    // division. A picture larger than the area in either direction is shown
    // unscaled from the area's top-left corner (only its top-left part is
    // visible). All three values are whole numbers.
    static ScreenPlacement Integer(int areaWidth, int areaHeight, int width, int height);

    // The largest scale that keeps the proportions, centred to the sub-pixel.
    static ScreenPlacement Smooth(int areaWidth, int areaHeight, int width, int height);

    // x = (x - left) / scale and likewise y. Nothing happens while the area or
    // the picture is empty.
    static void ToPicture(bool smooth, int areaWidth, int areaHeight, int width, int height, float* x,
                          float* y);
};
