#pragma once

#include <climits>

// A float rounded toward zero, as positions and cel numbers are used.
// Values beyond the int range are held at its ends and NaN gives 0, where a
// plain conversion would be undefined.
inline int TruncateToInt(float value)
{
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483520.0f) { // the largest float below 2^31
        return INT_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}
