/*
 * Steps a pixel shift from 0 up to the overflow and counts down a rest at either end.
 */
#include "MarqueeScroll.h"

#include <algorithm>

void MarqueeScroll::Reset(int overflow)
{
    overflow_ = std::max(0, overflow);
    shift_ = 0;
    rest_ = RestFrames;
}

int MarqueeScroll::NextFrame()
{
    if (overflow_ == 0)
        return 0;
    if (rest_ > 0)
    {
        --rest_;
        const int shown = shift_;
        // The rest at the end is followed by the start again.
        if (rest_ == 0 && shift_ == overflow_)
        {
            shift_ = 0;
            rest_ = RestFrames;
        }
        return shown;
    }
    // The last step is cut short: with an overflow of 5 the shifts run 2, 4, 5.
    shift_ = std::min(overflow_, shift_ + Step);
    if (shift_ == overflow_)
        rest_ = RestFrames;
    return shift_;
}
