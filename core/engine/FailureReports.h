#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "FailureReportPacing.h"
#include "Message.h"

class HttpUserTaskBase;

// Reports failed-delivery notices to the IM server, paced (see FailureReportPacing), with a few
// reports in flight at most. A logout cancels the reports in flight, so that it never waits for
// the server to take them, and no report goes out until the next session starts.
class FailureReports
{
public:
    // Sends the report of a notice, with the number of notices left out before it; answers
    // the request's task (empty when nothing was sent).
    using Post = std::function<std::weak_ptr<HttpUserTaskBase>(const Message& notice, std::size_t leftOut)>;

    // Two windows' reports: a server that takes them slowly still hears of the next window.
    static constexpr std::size_t MostInFlight = 2 * FailureReportPacing::ReportsPerWindow;

    explicit FailureReports(Post post);

    void Start();
    // From any thread; returns without waiting for the server.
    void Stop();
    // On the XMPP thread, for each failed-delivery notice.
    void Report(const Message& notice);
    // Starts the pacing afresh on that clock; tests step their own.
    void SetClock(FailureReportPacing::Clock clock);

private:
    bool InFlightFull();

    Post post_;
    std::mutex lock_;
    bool stopped_ = false;
    FailureReportPacing pacing_;
    std::vector<std::weak_ptr<HttpUserTaskBase>> inFlight_;
};
