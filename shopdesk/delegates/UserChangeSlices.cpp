#include "delegates/UserChangeSlices.h"

namespace
{
wxDEFINE_EVENT(USER_CHANGES_WAITING, wxThreadEvent);
// Long enough for the main loop to take input and draw between two slices.
constexpr int PauseBetweenSlicesMs = 1;
}

UserChangeSlices::UserChangeSlices(Handler handler, std::chrono::milliseconds slice)
    : handler_(std::move(handler)), slice_(slice), timer_(this)
{
    Bind(USER_CHANGES_WAITING, &UserChangeSlices::OnWake, this);
    Bind(wxEVT_TIMER, &UserChangeSlices::OnTimer, this, timer_.GetId());
}

UserChangeSlices::~UserChangeSlices()
{
    timer_.Stop();
}

void UserChangeSlices::Add(const wxString& jid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (queued_.insert(jid).second)
        waiting_.push_back(jid);
    if (awake_)
        return;
    awake_ = true;
    QueueEvent(new wxThreadEvent(USER_CHANGES_WAITING));
}

bool UserChangeSlices::TakeNext(wxString& jid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.empty())
    {
        awake_ = false;
        return false;
    }
    jid = waiting_.front();
    waiting_.pop_front();
    queued_.erase(jid);
    return true;
}

bool UserChangeSlices::HandOverSlice()
{
    const auto end = std::chrono::steady_clock::now() + slice_;
    wxString jid;
    while (TakeNext(jid))
    {
        handler_(jid);
        if (std::chrono::steady_clock::now() >= end)
            return true;
    }
    return false;
}

void UserChangeSlices::HandOverAndContinue()
{
    if (HandOverSlice())
        timer_.StartOnce(PauseBetweenSlicesMs);
}

void UserChangeSlices::OnWake(wxThreadEvent&)
{
    HandOverAndContinue();
}

void UserChangeSlices::OnTimer(wxTimerEvent&)
{
    HandOverAndContinue();
}
