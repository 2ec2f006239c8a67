#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "MessageSender.h"
#include "XmppBridgeFixture.h"

namespace
{
using MessageSenderReport = std::tuple<bool, wxString, wxString>;

class MessageSenderTest : public XmppBridgeFixture
{
protected:
    ~MessageSenderTest() override { app.reset(); }
};
}

TEST_F(MessageSenderTest, AUidSentTwiceGoesOutTwiceIsPendingOnceAndAcknowledgedOnce)
{
    LoginAndWaitOpen();
    MessageSender sender(app.get());
    std::vector<MessageSenderReport> reports;
    sender.SetSendResultCallback(
        [&](bool acked, const wxString& uid, const wxString& peer) { reports.emplace_back(acked, uid, peer); });
    const Message message = Message::Create(Message::Sent, BareJid, "buyer@im.korvex.test", "hi",
                                            wxDateTime::Now(), false);
    const std::string uid = message.GetUid().utf8_string();

    sender.Send(message);
    sender.Send(message);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedStarting("<message").size() == 2; }));
    for (const std::string& stanza : ReceivedStarting("<message"))
    {
        EXPECT_NE(stanza.find("id=\"" + uid + "\""), std::string::npos) << stanza;
        EXPECT_NE(stanza.find("<req id=\"1" + uid + "\"/>"), std::string::npos) << stanza;
    }
    EXPECT_EQ(sender.GetPendingCount(), 1u);
    sender.OnAck(message.GetUid());
    sender.OnAck(message.GetUid());

    EXPECT_EQ(reports, (std::vector<MessageSenderReport>{{true, message.GetUid(), "buyer@im.korvex.test"}}));
    EXPECT_EQ(sender.GetPendingCount(), 0u);
}
