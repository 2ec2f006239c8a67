#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "MessageSender.h"
#include "XmppApp.h"

namespace
{
using MessageSenderReport = std::tuple<bool, wxString, wxString>;
}

// The bridge has no session here: stanzas go nowhere, acks are handed in by the test.
TEST(MessageSenderTest, AUidSentTwiceIsPendingOnceAndAcknowledgedOnce)
{
    XmppApp bridge;
    MessageSender sender(&bridge);
    std::vector<MessageSenderReport> reports;
    sender.SetSendResultCallback(
        [&](bool acked, const wxString& uid, const wxString& peer) { reports.emplace_back(acked, uid, peer); });
    const Message message = Message::Create(Message::Sent, "shop1@im.korvex.test", "buyer@im.korvex.test", "hi",
                                            wxDateTime::Now(), false);

    sender.Send(message);
    sender.Send(message);
    EXPECT_EQ(sender.GetPendingCount(), 1u);
    sender.OnAck(message.GetUid());
    sender.OnAck(message.GetUid());

    EXPECT_EQ(reports, (std::vector<MessageSenderReport>{{true, message.GetUid(), "buyer@im.korvex.test"}}));
    EXPECT_EQ(sender.GetPendingCount(), 0u);
}
