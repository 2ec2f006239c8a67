/*
 * One mutex guards the stop flag, the pacing and the task list, so a report is either listed
 * before Stop takes the list or refused after it.
 */
#include "FailureReports.h"

#include <algorithm>

#include "HttpUserTaskBase.h"

FailureReports::FailureReports(Post post) : post_(std::move(post))
{
}

void FailureReports::Start()
{
    std::lock_guard<std::mutex> lock(lock_);
    stopped_ = false;
    pacing_.Reset();
}

void FailureReports::Stop()
{
    std::vector<std::weak_ptr<HttpUserTaskBase>> inFlight;
    {
        std::lock_guard<std::mutex> lock(lock_);
        stopped_ = true;
        inFlight.swap(inFlight_);
    }
    // The tasks are cancelled from a local list with the lock released, so a slow Cancel does not
    // block Report.
    for (const std::weak_ptr<HttpUserTaskBase>& report : inFlight)
    {
        if (const std::shared_ptr<HttpUserTaskBase> task = report.lock())
            task->Cancel();
    }
}

void FailureReports::SetClock(FailureReportPacing::Clock clock)
{
    std::lock_guard<std::mutex> lock(lock_);
    pacing_ = FailureReportPacing(std::move(clock));
}

void FailureReports::Report(const Message& notice)
{
    std::lock_guard<std::mutex> lock(lock_);
    if (stopped_)
        return;
    // A server that never answers must not gather requests without end.
    if (InFlightFull())
    {
        // Take is not asked here, so the peer is not marked as reported.
        pacing_.LeaveOut();
        return;
    }
    const std::optional<std::size_t> leftOut = pacing_.Take(notice.GetFrom());
    if (!leftOut)
        return;
    // post_ runs with lock_ held and must not call back into this object: the mutex is not
    // recursive.
    std::weak_ptr<HttpUserTaskBase> task = post_(notice, *leftOut);
    if (!task.expired())
        inFlight_.push_back(std::move(task));
}

bool FailureReports::InFlightFull()
{
    inFlight_.erase(std::remove_if(inFlight_.begin(), inFlight_.end(),
                                   [](const std::weak_ptr<HttpUserTaskBase>& task) { return task.expired(); }),
                    inFlight_.end());
    return inFlight_.size() >= MostInFlight;
}
