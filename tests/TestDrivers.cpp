// Every test in this binary runs on SDL's dummy drivers (no display, no
// sound card) unless the environment names others. Set before main, since
// CTest's per-test environment cannot carry a list through test discovery.

#include <cstdlib>

namespace {

const bool driversChosen = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace
