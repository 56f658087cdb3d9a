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
