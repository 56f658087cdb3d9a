#pragma once

// Raises a screen's change depth for the duration of a technology change, so
// that the size events the change causes are ignored.
class ScreenChangeDepth {
public:
    explicit ScreenChangeDepth(int& depth)
        : depth_(depth)
    {
        ++depth_;
    }
    ~ScreenChangeDepth() { --depth_; }

    ScreenChangeDepth(const ScreenChangeDepth&) = delete;
    ScreenChangeDepth& operator=(const ScreenChangeDepth&) = delete;

private:
    int& depth_;
};
