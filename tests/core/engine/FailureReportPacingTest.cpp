/*
 * Scripted notices run through the pacing on a clock that the test moves by hand. The first test
 * is a table: a row lists notices in order, with the seconds that pass before each and the answer
 * expected from Take. A number means the notice is reported along with that many left out before
 * it, and nullopt means it is only counted. The second test checks that a reset forgets both the
 * window and the count.
 */
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FailureReportPacing.h"

namespace
{
using namespace std::chrono_literals;
using Outcome = std::optional<std::size_t>;
constexpr std::size_t PerWindow = FailureReportPacing::ReportsPerWindow;

// One notice: the clock moved on by `after`, then a notice about `peer`, and what the pacing made of it.
struct Notice
{
    std::chrono::seconds after;
    std::string peer;
    Outcome expected;
};

// Peers are numbered from p0 in each call. In the flood row the second call therefore repeats the
// peers just reported and adds 5 new ones, which the full window leaves out too.
std::vector<Notice> DistinctPeers(std::size_t count, Outcome each)
{
    std::vector<Notice> notices;
    for (std::size_t peer = 0; peer < count; ++peer)
        notices.push_back({0s, "p" + std::to_string(peer) + "@im.korvex.test", each});
    return notices;
}

std::vector<Notice> Joined(std::vector<std::vector<Notice>> parts)
{
    std::vector<Notice> joined;
    for (const std::vector<Notice>& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}
}

TEST(FailureReportPacingTest, FirstNoticeOfEachPeerIsReportedAndTheRestCountedIntoTheNextReport)
{
    const std::string a = "a@im.korvex.test";
    const std::string b = "b@im.korvex.test";
    const struct
    {
        const char* name;
        std::vector<Notice> notices;
    } cases[] = {
        {"the first notice of each peer goes out at once", {{0s, a, 0}, {0s, b, 0}}},
        {"a peer's repeats in the window are counted into the next report",
         {{0s, a, 0}, {1s, a, std::nullopt}, {1s, a, std::nullopt}, {1s, b, 2}}},
        {"a new window reports the peer again, with what was left out",
         {{0s, a, 0}, {1s, a, std::nullopt}, {59s, a, 1}, {1s, a, std::nullopt}}},
        {"a window reports a few peers at most, and a flood of peers is counted",
         Joined({DistinctPeers(PerWindow, 0), DistinctPeers(PerWindow + 5, std::nullopt),
                 {{60s, a, PerWindow + 5}}})},
    };
    for (const auto& test : cases)
    {
        auto now = std::chrono::steady_clock::time_point{};
        // The lambda refers to now, so moving that variable moves the window; each row starts with
        // fresh pacing at time zero.
        FailureReportPacing pacing([&] { return now; });
        for (std::size_t each = 0; each < test.notices.size(); ++each)
        {
            const Notice& notice = test.notices[each];
            now += notice.after;
            EXPECT_EQ(pacing.Take(wxString::FromUTF8(notice.peer)), notice.expected) << test.name << ", notice " << each;
        }
    }
}

TEST(FailureReportPacingTest, AResetStartsAFreshWindowWithNothingLeftOut)
{
    const auto now = std::chrono::steady_clock::time_point{};
    FailureReportPacing pacing([&] { return now; });
    EXPECT_EQ(pacing.Take("a@im.korvex.test"), Outcome(0));
    EXPECT_EQ(pacing.Take("a@im.korvex.test"), std::nullopt);
    pacing.LeaveOut();

    pacing.Reset();

    // The clock has not moved, so without the reset this would be one more repeat in the window
    // and give nullopt.
    EXPECT_EQ(pacing.Take("a@im.korvex.test"), Outcome(0));
}
