#include "AckWaiter.h"

#include <wx/datetime.h>

AckWaiter::AckWaiter(char senderDigit)
    : senderDigit_(senderDigit)
{
}

wxString AckWaiter::NextId()
{
    std::lock_guard<std::mutex> lock(lock_);
    awaited_ = wxString::Format("%lld-%lu", static_cast<long long>(wxDateTime::GetTimeNow()), ++counter_);
    acked_ = false;
    return wxString(senderDigit_) + awaited_;
}

void AckWaiter::OnAck(const wxString& rest)
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (awaited_.empty() || rest != awaited_)
            return;
        acked_ = true;
    }
    changed_.notify_all();
}

void AckWaiter::Wake()
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        woken_ = true;
    }
    changed_.notify_all();
}

void AckWaiter::Reset()
{
    std::lock_guard<std::mutex> lock(lock_);
    awaited_.clear();
    acked_ = false;
    woken_ = false;
}

AckWaiter::Outcome AckWaiter::WaitUntil(Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait_until(lock, deadline, [this] { return acked_ || woken_; });
    if (acked_)
    {
        // One ack ends one wait: the id stays awaited only until it is answered.
        acked_ = false;
        awaited_.clear();
        return Acked;
    }
    if (woken_)
    {
        woken_ = false;
        return Woken;
    }
    return TimedOut;
}
