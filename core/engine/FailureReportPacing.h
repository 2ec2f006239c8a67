#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <wx/string.h>

// Decides which failed-delivery notices the platform hears of one by one. A peer or a server
// can send thousands of notices; each report is a request to the IM server, so within a window
// of time only the first notice of each peer is reported, and no more than a few peers in all.
// The notices left out are counted, and the next report carries their number, so the platform
// still learns of every failure, one way or the other.
class FailureReportPacing
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::seconds DefaultWindow{60};
    static constexpr std::size_t ReportsPerWindow = 8;

    explicit FailureReportPacing(Clock clock = &std::chrono::steady_clock::now,
                                 std::chrono::steady_clock::duration window = DefaultWindow);

    // For a notice about `peer`: the number of notices left out since the last report when
    // this one is to be reported, nothing when it is only counted.
    std::optional<std::size_t> Take(const wxString& peer);
    // A notice that was to be reported but could not be sent: counted as left out.
    void LeaveOut() { ++leftOut_; }
    // A new session starts with a new window and nothing left out.
    void Reset();

private:
    void StartWindowWhenDue();

    Clock clock_;
    std::chrono::steady_clock::duration window_;
    std::optional<std::chrono::steady_clock::time_point> windowStart_;
    std::vector<wxString> reportedPeers_;
    std::size_t leftOut_ = 0;
};
