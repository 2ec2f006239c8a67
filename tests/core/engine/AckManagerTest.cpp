/*
 * Checks how an incoming ack id finds its sender, and the defaults of the ack info types. The
 * first character of the id picks the sender, and the rest is what that sender receives. Recording
 * senders stand in for the real ones and keep the last id they were given.
 */
#include <gtest/gtest.h>
#include <wx/datetime.h>

#include "AckManager.h"
#include "IqMessageAckInfo.h"
#include "IqNoticeMessageAckInfo.h"

namespace
{
struct RecordingSender : IAckNotice
{
    // The marker tells a sender that was not called from one that was called with an empty id.
    wxString received = "<none>";
    void OnAck(wxString id) override { received = id; }
};
}

TEST(AckManagerTest, RoutesByTheLeadingCharacter)
{
    struct Case { const char* id; const char* presence; const char* message; const char* notice; };
    const Case cases[] = {
        {"", "<none>", "<none>", "<none>"},
        {"1", "<none>", "<none>", "<none>"},
        {"1abc", "<none>", "abc", "<none>"},
        {"21700000000", "<none>", "<none>", "1700000000"},
        {"01700000000", "1700000000", "<none>", "<none>"},
        {"9123", "<none>", "<none>", "<none>"},
        {"x123", "123", "<none>", "<none>"},
    };
    // "1abc" reaches the message sender as "abc", while a lone "1" reaches nobody because no id is
    // left. "9123" has no registered sender, and "x123", with a leading letter, goes to the
    // presence sender.
    for (const Case& c : cases)
    {
        RecordingSender presence, message, notice;
        AckManager acks;
        acks.Register(AckManager::PresenceSenderKey, &presence);
        acks.Register(AckManager::MessageSenderKey, &message);
        acks.Register(AckManager::IqNoticeSenderKey, &notice);
        acks.OnAck(c.id);
        EXPECT_EQ(presence.received, c.presence) << c.id;
        EXPECT_EQ(message.received, c.message) << c.id;
        EXPECT_EQ(notice.received, c.notice) << c.id;
    }
}

TEST(AckManagerTest, AKeyKeepsItsFirstSender)
{
    RecordingSender first, second;
    AckManager acks;
    acks.Register(1, &first);
    // A second registration under a taken key is ignored and does not replace the first.
    acks.Register(1, &second);
    acks.OnAck("1uid");
    EXPECT_EQ(first.received, "uid");
    EXPECT_EQ(second.received, "<none>");
}

TEST(IqMessageTest, Defaults)
{
    // The default uid is the current time in whole seconds, so it is bracketed by two clock
    // readings instead of being compared with one.
    const long long before = wxDateTime::GetTimeNow();
    const IqMessageAckInfo messageAck;
    const long long after = wxDateTime::GetTimeNow();
    long long uid = 0;
    ASSERT_TRUE(messageAck.GetUid().ToLongLong(&uid));
    EXPECT_GE(uid, before);
    EXPECT_LE(uid, after);
    EXPECT_EQ(messageAck.GetAckFlag(), "ackflag");
    EXPECT_EQ(messageAck.GetOS(), "windows");
    EXPECT_EQ(messageAck.GetVersion(), "");
    EXPECT_EQ(IqNoticeMessageAckInfo().GetVersion(), "");
}
