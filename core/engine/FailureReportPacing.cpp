/*
 * Take admits a notice only while its peer is unlisted and fewer than eight peers are listed; a
 * refusal adds to a count that the next admitted notice carries off and zeroes.
 */
#include "FailureReportPacing.h"

#include <algorithm>

FailureReportPacing::FailureReportPacing(Clock clock, std::chrono::steady_clock::duration window)
    : clock_(std::move(clock)), window_(window)
{
}

std::optional<std::size_t> FailureReportPacing::Take(const wxString& peer)
{
    StartWindowWhenDue();
    const bool reported = std::find(reportedPeers_.begin(), reportedPeers_.end(), peer) != reportedPeers_.end();
    if (reported || reportedPeers_.size() >= ReportsPerWindow)
    {
        ++leftOut_;
        return std::nullopt;
    }
    reportedPeers_.push_back(peer);
    const std::size_t leftOut = leftOut_;
    leftOut_ = 0;
    return leftOut;
}

void FailureReportPacing::Reset()
{
    windowStart_.reset();
    reportedPeers_.clear();
    leftOut_ = 0;
}

void FailureReportPacing::StartWindowWhenDue()
{
    const auto now = clock_();
    if (windowStart_ && now - *windowStart_ < window_)
        return;
    windowStart_ = now;
    // leftOut_ stays, so refusals late in one window travel with the next window's first report.
    reportedPeers_.clear();
}
