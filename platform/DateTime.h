#pragma once

#include <cstdint>

// A calendar date and time, to the second.
struct DateTime {
    uint16_t year;     // full year
    uint8_t month;     // 1 to 12
    uint8_t day;       // 1 to 31
    uint8_t dayOfWeek; // 0 = Sunday to 6
    uint8_t hour;      // 0 to 23
    uint8_t minute;
    uint8_t second;
};
