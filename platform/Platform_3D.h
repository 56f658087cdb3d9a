#pragma once

// The 3-D device.
class Platform_3D {
public:
    virtual ~Platform_3D() = default;
};
