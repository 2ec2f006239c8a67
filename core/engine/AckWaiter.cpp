#include "AckWaiter.h"

#include <algorithm>
#include <atomic>

#include <wx/datetime.h>

namespace
{
// Seconds times 1000 plus a running count: decimal digits only, as the ack scheme has them,
// and never the same twice in this process, however many sends fall within one second.
long long NextSequence()
{
    static std::atomic<long long> last{0};
    const long long now = static_cast<long long>(wxDateTime::GetTimeNow()) * 1000;
    long long previous = last.load();
    long long next = 0;
    do
    {
        next = std::max(previous + 1, now);
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}
}

AckWaiter::AckWaiter(char senderDigit)
    : senderDigit_(senderDigit)
{
}

wxString AckWaiter::NextId()
{
    std::lock_guard<std::mutex> lock(lock_);
    awaited_ = wxString::Format("%lld", NextSequence());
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
