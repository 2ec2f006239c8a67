/*
 * Checks the conversions the bridge relies on without any connection: status numbers to presence
 * shows, JID text to its parts, message time texts to an instant, and a notice's sender to yes or
 * no. Tests with many cases walk a table of inputs and expected results and print the failing
 * input. The time tests share a fixture that holds a fixed time zone.
 */
#include <gtest/gtest.h>
#include <wx/datetime.h>

#include "IqNoticeSenderCheck.h"
#include "JidParts.h"
#include "PresenceShowMap.h"
#include "ReceivedMessageTime.h"
#include "ScopedTimeZone.h"

namespace
{
// A zone far from UTC, so that a stamp read as local time shows.
class ShanghaiTime : public ::testing::Test
{
protected:
    const ScopedTimeZone shanghai{"Asia/Shanghai"};
};

long long MillisecondsOf(const wxDateTime& time)
{
    return time.GetValue().GetValue();
}
}

TEST(PresenceShowMapTest, UserStatusToShow)
{
    // Each pair is a status and its expected show: 1 to 6 keep their number, 8 becomes 4, and the
    // other values tried, -1 included, fall back to 1.
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 1}, {8, 4}, {9, 1}, {-1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PresenceShowMap::ShowOf(c[0]), c[1]) << c[0];
}

TEST(JidPartsTest, SplitAndJoin)
{
    // The first slash divides, so buyer@d/r/x keeps r/x as its resource. A trailing slash gives an
    // empty resource.
    struct Case { const char* jid; const char* bare; const char* resource; };
    const Case cases[] = {
        {"buyer@d/r", "buyer@d", "r"},
        {"buyer@d", "buyer@d", ""},
        {"buyer@d/", "buyer@d", ""},
        {"buyer@d/r/x", "buyer@d", "r/x"},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        const JidParts parts = JidParts::Split(c.jid);
        EXPECT_EQ(parts.GetBare(), c.bare) << c.jid;
        EXPECT_EQ(parts.GetResource(), c.resource) << c.jid;
    }
    EXPECT_EQ(JidParts("buyer@d", "r").Join(), "buyer@d/r");
    EXPECT_EQ(JidParts("buyer@d", "").Join(), "buyer@d");
    EXPECT_EQ(JidParts::Split("me@shop.example/t_WindowsDesktop").GetDomain(), "shop.example");
}

TEST_F(ShanghaiTime, ReceivedMessageTimeRules)
{
    const wxDateTime now(wxLongLong(1700000000000LL));
    // Misread as Shanghai time, this stamp would come out eight hours earlier, as 1451675045000.
    const long long stampInstant = 1451703845000LL; // 2016-01-02T03:04:05Z
    struct Case { const char* extension; const char* stamp; long long expected; };
    // The extension wins if its whole text is a number, even 0; then the stamp is tried, then now.
    // So 12x falls through to the stamp, and yesterday to now.
    const Case cases[] = {
        {"", "", 1700000000000LL},
        {"1451703845123", "", 1451703845123LL},
        {"1451703845123", "2020-01-01T00:00:00Z", 1451703845123LL},
        {"0", "", 0},
        {"abc", "", 1700000000000LL},
        {"12x", "2016-01-02T03:04:05Z", stampInstant},
        {"", "2016-01-02T03:04:05Z", stampInstant},
        {"", "2016-01-02T03:04:05", stampInstant},
        {"", "2016-01-02T03:04:05.250Z", stampInstant},
        {"", "2016-01-02T03:04:05+02:00", stampInstant},
        {"", "yesterday", 1700000000000LL},
        {" 5", "", 1700000000000LL},
        {"-", "", 1700000000000LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MillisecondsOf(ReceivedMessageTime::Resolve(c.extension, c.stamp, now)), c.expected)
            << c.extension << " | " << c.stamp;
}

TEST_F(ShanghaiTime, StampShowsInLocalTime)
{
    const wxDateTime time = ReceivedMessageTime::ParseStamp("2016-01-02T03:04:05Z");
    EXPECT_EQ(time.Format("%Y-%m-%d %H:%M:%S"), "2016-01-02 11:04:05");
    const wxDateTime precise = ReceivedMessageTime::ParseMilliseconds("1451703845123");
    EXPECT_EQ(precise.Format("%H:%M:%S"), "11:04:05");
    EXPECT_EQ(precise.GetMillisecond(), 123);
}

TEST(IqNoticeSenderCheckTest, OnlyTheServerAndTheUsersOwnAccount)
{
    const IqNoticeSenderCheck check("seller@shop.example/token_WindowsDesktop");
    struct Case { const char* from; bool accepted; };
    // Names compare without regard to case but in full, so shop.example.evil is refused although
    // it begins with the right domain.
    const Case cases[] = {
        {"", true},
        {"shop.example", true},
        {"SHOP.example", true},
        {"seller@shop.example", true},
        {"seller@shop.example/phone", true},
        {"Seller@Shop.Example/other", true},
        {"buyer@shop.example/r", false},
        {"buyer@shop.example", false},
        {"seller@evil.example", false},
        {"shop.example.evil", false},
        {"seller@shop.example.evil/x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check.Accepts(c.from), c.accepted) << c.from;
}

TEST(IqNoticeSenderCheckTest, BeforeLoginOnlyAnEmptySender)
{
    // With no JID given there is no account or domain to match.
    const IqNoticeSenderCheck check;
    EXPECT_TRUE(check.Accepts(""));
    EXPECT_FALSE(check.Accepts("shop.example"));
}
