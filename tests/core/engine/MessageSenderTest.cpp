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

// A message reported sent must already be in the store: success waits for both the ack and
// the row, whichever comes last; a row that failed makes the report false.
TEST(MessageSenderStoreTest, AMessageAwaitingItsRowIsReportedOnceAckAndRowAreBothIn)
{
    struct Case
    {
        const char* order;
        bool rowFirst;
        bool committed;
    };
    const Case cases[] = {
        {"row, then ack", true, true},
        {"ack, then row", false, true},
        {"failed row, then ack", true, false},
        {"ack, then failed row", false, false},
    };
    for (const Case& c : cases)
    {
        XmppApp bridge;
        MessageSender sender(&bridge);
        std::vector<MessageSenderReport> reports;
        sender.SetSendResultCallback(
            [&](bool acked, const wxString& uid, const wxString& peer) { reports.emplace_back(acked, uid, peer); });
        const Message message = Message::Create(Message::Sent, "shop1@im.korvex.test", "buyer@im.korvex.test", "hi",
                                                wxDateTime::Now(), false);
        sender.Send(message, MessageSender::Store::Awaited);
        if (c.rowFirst)
            sender.OnStored(message.GetUid(), c.committed);
        else
            sender.OnAck(message.GetUid());
        EXPECT_TRUE(reports.empty()) << c.order;
        if (c.rowFirst)
            sender.OnAck(message.GetUid());
        else
            sender.OnStored(message.GetUid(), c.committed);
        EXPECT_EQ(reports, (std::vector<MessageSenderReport>{{c.committed, message.GetUid(), "buyer@im.korvex.test"}})) << c.order;
        EXPECT_EQ(sender.GetPendingCount(), 0u) << c.order;
    }
}
