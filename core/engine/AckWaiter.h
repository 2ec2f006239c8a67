#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <wx/string.h>

// What a sender thread waits on between sends: the server's ack of its latest id, a wake-up
// (stop, or newer work for the sender), or the end of a wait. Ids are the sender's digit and
// decimal digits unique within the process (the second of sending times 1000 plus a count), so
// two sends in one second never share an id and a late ack of an earlier send cannot
// acknowledge a later one.
class AckWaiter
{
public:
    using Clock = std::chrono::steady_clock;

    enum Outcome
    {
        Acked,
        Woken,
        TimedOut,
    };

    explicit AckWaiter(char senderDigit);

    // A fresh id for the next send; from now on only its ack counts.
    wxString NextId();
    // The ack id without the sender digit; XMPP thread.
    void OnAck(const wxString& rest);
    // Ends the current or the next wait early.
    void Wake();
    // Forgets a wake-up and an ack left from an earlier run.
    void Reset();

    // Returns at the ack, a wake-up or the deadline, whichever comes first; an ack wins.
    Outcome WaitUntil(Clock::time_point deadline);
    Outcome WaitFor(std::chrono::milliseconds wait) { return WaitUntil(Clock::now() + wait); }

private:
    const char senderDigit_;
    std::mutex lock_;
    std::condition_variable changed_;
    wxString awaited_;
    bool acked_ = false;
    bool woken_ = false;
};
