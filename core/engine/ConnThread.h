#pragma once

#include <chrono>
#include <functional>

#include <wx/string.h>

#include "ConnConfig.h"
#include "Semaphore.h"
#include "SenderQueue.h"
#include "WorkThread.h"

// The connection thread: takes the queued connection entries one at a time, starts each
// attempt, waits out its back-off and then waits for the attempt's outcome, which the
// connection manager reports after every status change of the session.
class ConnThread : public WorkThread
{
public:
    using Attempt = std::function<bool(const ConnConfig&)>;
    using FailCallback = std::function<void(const wxString& reason)>;

    struct Waits
    {
        // How long one attempt may take to report its outcome.
        std::chrono::milliseconds loginTimeout{60000};
        // The length of one second of an entry's back-off wait.
        std::chrono::milliseconds backOffSecond{1000};
    };

    // Why an attempt that could not start or never reported counts as failed.
    static const char* const NetworkFailureText;

    // `attempt` starts one login and answers whether it could be started.
    ConnThread(SenderQueue<ConnConfig>* queue, Attempt attempt);
    ~ConnThread() override;

    void SetFailCallback(FailCallback callback) { failCallback_ = std::move(callback); }
    // Only while the thread is not running.
    void SetWaits(const Waits& waits) { waits_ = waits; }
    const Waits& GetWaits() const { return waits_; }
    // The session reported a status change: ends the wait for the outcome.
    void PostResult() { resultSemaphore_.Post(); }

protected:
    void OnPreStart() override;
    void OnPreStop() override;
    void OnWorking() override;

private:
    enum Step
    {
        TakeNextEntry = 0,
        WaitForOutcome = 1,
    };

    void StartNextAttempt();
    void JudgeAttempt();
    static void Drain(Semaphore& semaphore);

    Waits waits_;
    Step step_ = TakeNextEntry;
    SenderQueue<ConnConfig>* queue_;
    Attempt attempt_;
    FailCallback failCallback_;
    Semaphore waitSemaphore_{0, 1};
    Semaphore resultSemaphore_{0, 1};
};
