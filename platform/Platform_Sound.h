#pragma once

// Sound output and its streams.
class Platform_Sound {
public:
    virtual ~Platform_Sound() = default;
};
