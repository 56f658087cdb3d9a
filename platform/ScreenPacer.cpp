#include "platform/ScreenPacer.h"

namespace {
// Sleeps end late by up to about a millisecond; the rest is spun.
constexpr uint64_t kSpinMilliseconds = 2;
} // namespace

ScreenPacer::ScreenPacer(bool enabled, int refreshRate, uint64_t frequency, Counter counter, Sleep sleep)
    : enabled_(enabled && frequency > 0 && counter && sleep)
    , refreshRate_(refreshRate > 0 ? refreshRate : kDefaultRefreshRate)
    , frequency_(frequency)
    , period_(frequency / static_cast<uint64_t>(refreshRate_))
    , due_(0)
    , counter_(counter)
    , sleep_(sleep)
{ }

void ScreenPacer::Wait()
{
    if (!enabled_)
        return;
    uint64_t now = counter_();
    if (due_ != 0 && now < due_) {
        uint64_t spin = frequency_ * kSpinMilliseconds / 1000;
        if (due_ - now > spin)
            sleep_(static_cast<uint32_t>((due_ - now - spin) * 1000 / frequency_));
        while (counter_() < due_) {
        }
        now = due_;
    }
    due_ = now + period_;
}
