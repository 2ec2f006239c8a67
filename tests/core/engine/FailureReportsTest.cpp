#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FailureReports.h"
#include "HttpUserTaskBase.h"

namespace
{
using namespace std::chrono_literals;

// A report's request that is never sent: the case decides when the server has taken it.
class HeldReport : public HttpUserTaskBase
{
public:
    void Cancel() override
    {
        cancelled = true;
        HttpUserTaskBase::Cancel();
    }

    bool cancelled = false;
};

struct Posted
{
    wxString peer;
    std::size_t leftOut;
    std::shared_ptr<HeldReport> request;
};

Message NoticeFrom(const std::string& peer)
{
    Message notice = Message::Create(Message::Received, wxString::FromUTF8(peer), "shop1@im.korvex.test", "hello",
                                     wxDateTime::Now(), false);
    notice.SetUid("n-" + wxString::FromUTF8(peer));
    return notice;
}

class FailureReportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reports.SetClock([this] { return now; });
        reports.Start();
    }

    // One notice from each of twice as many peers as a window reports.
    void NoticesFromManyPeers()
    {
        for (std::size_t peer = 0; peer < 2 * FailureReportPacing::ReportsPerWindow; ++peer)
            reports.Report(NoticeFrom("peer" + std::to_string(peer) + "@im.korvex.test"));
    }

    std::chrono::steady_clock::time_point now{};
    std::vector<Posted> posted;
    FailureReports reports{[this](const Message& notice, std::size_t leftOut) {
        auto request = std::make_shared<HeldReport>();
        posted.push_back({notice.GetFrom(), leftOut, request});
        return std::weak_ptr<HttpUserTaskBase>(request);
    }};
};
}

TEST_F(FailureReportsTest, ASlowServerHoldsTwoWindowsOfReportsAtMostAndTheRestIsCounted)
{
    const std::size_t perWindow = FailureReportPacing::ReportsPerWindow;
    for (int window = 0; window < 3; ++window)
    {
        NoticesFromManyPeers();
        now += FailureReportPacing::DefaultWindow;
    }
    ASSERT_EQ(posted.size(), FailureReports::MostInFlight);
    EXPECT_EQ(posted.front().leftOut, 0u);
    EXPECT_EQ(posted[perWindow].leftOut, perWindow);

    // Once the server took one, the next report tells of every notice left out meanwhile: the
    // second window's peers beyond its share and the whole third window.
    posted.front().request.reset();
    reports.Report(NoticeFrom("late@im.korvex.test"));
    ASSERT_EQ(posted.size(), FailureReports::MostInFlight + 1);
    EXPECT_EQ(posted.back().peer, "late@im.korvex.test");
    EXPECT_EQ(posted.back().leftOut, perWindow + 2 * perWindow);
}

TEST_F(FailureReportsTest, ALogoutCancelsTheReportsInFlightAndSendsNoneUntilTheNextSession)
{
    NoticesFromManyPeers();
    ASSERT_EQ(posted.size(), FailureReportPacing::ReportsPerWindow);

    reports.Stop();

    for (const Posted& report : posted)
        EXPECT_TRUE(report.request->cancelled) << report.peer;
    reports.Report(NoticeFrom("after@im.korvex.test"));
    EXPECT_EQ(posted.size(), FailureReportPacing::ReportsPerWindow);

    reports.Start();
    reports.Report(NoticeFrom("after@im.korvex.test"));
    ASSERT_EQ(posted.size(), FailureReportPacing::ReportsPerWindow + 1);
    // A new session owes nothing of the last one.
    EXPECT_EQ(posted.back().leftOut, 0u);
}
