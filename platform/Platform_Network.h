#pragma once

// Network clients and servers.
class Platform_Network {
public:
    virtual ~Platform_Network() = default;
};
