#pragma once

class Bitmap;

// A picture to judge the screen by: colour bars across the top, grey and
// colour ramps in the middle, and a one-pixel grid with a border at the
// bottom, so that scaling, centring and colour can be checked by eye.
void DrawTestPattern(Bitmap& target);
