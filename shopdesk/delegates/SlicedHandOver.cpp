/*
 * A wake event starts the first slice on the UI thread; while work remains, `nextSlice_` runs the
 * following ones in later loop turns.
 */
#include "delegates/SlicedHandOver.h"

namespace
{
wxDEFINE_EVENT(SLICED_WORK_WAITING, wxThreadEvent);
}

SlicedHandOver::SlicedHandOver(std::chrono::milliseconds slice)
    : slice_(slice), nextSlice_([this] { HandOverAndContinue(); })
{
    Bind(SLICED_WORK_WAITING, &SlicedHandOver::OnWake, this);
}

void SlicedHandOver::WakeUnlessAwake()
{
    // One wake event serves all additions until `FallAsleep`. The flag has no lock here, so
    // subclasses call both under their own.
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
        // Checked after each item, so a slice hands over at least one, however long it takes.
        if (std::chrono::steady_clock::now() >= end)
            return true;
    }
    return false;
}

void SlicedHandOver::HandOverAndContinue()
{
    if (HandOverSlice())
        nextSlice_.Queue();
}

void SlicedHandOver::OnWake(wxThreadEvent&)
{
    HandOverAndContinue();
}
