#pragma once

// How a bitmap is turned while it is drawn or addressed. Under the two
// quarter turns the bitmap's width and height swap.
enum Transformation {
    Transformation_None = 0,
    Transformation_Rotate90 = 1, // clockwise: the left column becomes the top row
    Transformation_Rotate180 = 2,
    Transformation_Rotate270 = 3, // counter-clockwise: the right column becomes the top row
    Transformation_MirrorX = 4,   // left to right
    Transformation_MirrorY = 5,   // top to bottom
    Transformation_Count = 6
};

// Whether the transformation is a quarter turn, which swaps width and height.
inline bool SwapsSides(int transformation)
{
    return transformation == Transformation_Rotate90 || transformation == Transformation_Rotate270;
}

// A point (x, y) as seen under the transformation, mapped back to the
// untransformed coordinates of a width x height picture. Unknown
// transformations leave the point as it is.
template <class T>
void UntransformPoint(T& x, T& y, T width, T height, int transformation)
{
    const T tx = x;
    const T ty = y;
    switch (transformation) {
    case Transformation_Rotate90:
        x = ty;
        y = height - 1 - tx;
        break;
    case Transformation_Rotate180:
        x = width - 1 - tx;
        y = height - 1 - ty;
        break;
    case Transformation_Rotate270:
        x = width - 1 - ty;
        y = tx;
        break;
    case Transformation_MirrorX: x = width - 1 - tx; break;
    case Transformation_MirrorY: y = height - 1 - ty; break;
    default: break;
    }
}
