#pragma once

#include <cstdint>

struct EncodedRuns;

// Makes the runs of a Bitmap_RLE8 or Bitmap_RLE16 from a picture's colour
// and alpha planes (width x height, rows top to bottom). The stored area is
// the smallest rectangle that holds every pixel whose alpha is not 0, as a
// crop bitmap stores; opaque pixels (alpha 255) go to the opaque stream and
// translucent ones to the translucent stream, so that the frame draws as
// the picture would.
class RunLengthEncoder {
public:
    RunLengthEncoder(const uint16_t* colors, const uint8_t* alphas, int width, int height);

    // False, saying why, when the picture is larger than 65535 pixels a
    // side or has more colours than a palette holds and quantize is false;
    // with quantize the colours are reduced (see Palette).
    bool EncodeRLE8(bool quantize, EncodedRuns& runs);
    void EncodeRLE16(EncodedRuns& runs);

    const char* GetProblem() const { return problem; }

private:
    void PlaceStoredArea(EncodedRuns& runs) const;
    uint8_t Alpha(const EncodedRuns& runs, int column, int row) const;
    uint16_t Color(const EncodedRuns& runs, int column, int row) const;

    const uint16_t* colors;
    const uint8_t* alphas;
    int width;
    int height;
    char problem[128] = "";
};
