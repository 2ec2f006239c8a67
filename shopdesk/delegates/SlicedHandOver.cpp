#include "delegates/SlicedHandOver.h"

namespace
{
wxDEFINE_EVENT(SLICED_WORK_WAITING, wxThreadEvent);
// Long enough for the main loop to take input and draw between two slices.
constexpr int PauseBetweenSlicesMs = 1;
}

SlicedHandOver::SlicedHandOver(std::chrono::milliseconds slice) : slice_(slice), timer_(this)
{
    Bind(SLICED_WORK_WAITING, &SlicedHandOver::OnWake, this);
    Bind(wxEVT_TIMER, &SlicedHandOver::OnTimer, this, timer_.GetId());
}

SlicedHandOver::~SlicedHandOver()
{
    timer_.Stop();
}

void SlicedHandOver::WakeUnlessAwake()
{
    if (awake_)
        return;
    awake_ = true;
    QueueEvent(new wxThreadEvent(SLICED_WORK_WAITING));
}

void SlicedHandOver::FallAsleep()
{
    awake_ = false;
}

bool SlicedHandOver::HandOverSlice()
{
    const auto end = std::chrono::steady_clock::now() + slice_;
    while (HandOverNext())
    {
        if (std::chrono::steady_clock::now() >= end)
            return true;
    }
    return false;
}

void SlicedHandOver::HandOverAndContinue()
{
    if (HandOverSlice())
        timer_.StartOnce(PauseBetweenSlicesMs);
}

void SlicedHandOver::OnWake(wxThreadEvent&)
{
    HandOverAndContinue();
}

void SlicedHandOver::OnTimer(wxTimerEvent&)
{
    HandOverAndContinue();
}
