#pragma once

#include <cstdint>

// The screen's frames-per-second counter ("-showfps"): counts the frames of
// each second and draws the last second's count, two digits at the
// picture's top-left corner, in the colour of the technology that shows it
// over a black shadow one pixel down and right. It changes the caller's
// pixels. Without a time service nothing is drawn.
class ScreenFrameCounter {
public:
    // technology: 0 to 2, the presentation technology's number.
    void Draw(uint16_t* colorData, int width, int height, int technology);

private:
    bool started_ = false;
    float previousTime_ = 0.0f;
    float accumulator_ = 0.0f;
    int frames_ = 0;
    int shown_ = 0;
};
