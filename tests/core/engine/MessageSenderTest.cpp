/*
 * Checks when MessageSender reports the result of a send and when it forgets the message. One test
 * sends through a logged-in connection and reads the stanzas at the server; the others use a
 * bridge that is not logged in and call OnAck and OnStored by hand, which fixes the order of
 * events. A send stays pending until its ack, and with Store::Awaited also until its row has
 * ended. The callback collects each report as acked flag, uid and peer, so comparing the whole
 * list also catches a surplus report.
 */
#include <chrono>
#include <mutex>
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
    // Runs before the base class is destroyed, so the bridge is gone while the rest of the fixture
    // still exists.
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
    // One Message object is sent twice, so both sends share a uid. Pending entries go by uid,
    // which is why two stanzas leave a count of 1.
    const Message message = Message::Create(Message::Sent, BareJid, "buyer@im.korvex.test", "hi",
                                            wxDateTime::Now(), false);
    const std::string uid = message.GetUid().utf8_string();

    sender.Send(message);
    sender.Send(message);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedStarting("<message").size() == 2; }));
    for (const std::string& stanza : ReceivedStarting("<message"))
    {
        EXPECT_NE(stanza.find("id=\"" + uid + "\""), std::string::npos) << stanza;
        // The ack request id is the uid with a "1" in front: for a uid "abc" the stanza has
        // id="abc" and asks for the ack "1abc".
        EXPECT_NE(stanza.find("<req id=\"1" + uid + "\"/>"), std::string::npos) << stanza;
    }
    EXPECT_EQ(sender.GetPendingCount(), 1u);
    sender.OnAck(message.GetUid());
    // The first ack removed the entry, so the second finds nothing pending and must not produce
    // another report.
    sender.OnAck(message.GetUid());

    EXPECT_EQ(reports, (std::vector<MessageSenderReport>{{true, message.GetUid(), "buyer@im.korvex.test"}}));
    EXPECT_EQ(sender.GetPendingCount(), 0u);
}

// A message reported sent is already in a working store: the report waits for both the ack and
// the row's end, whichever comes last. The server's ack decides the report: a row that failed
// does not turn a delivered message into a failure.
TEST(MessageSenderStoreTest, AMessageAwaitingItsRowIsReportedByItsAckOnceTheRowHasEnded)
{
    struct Case
    {
        const char* order;
        bool rowFirst;
        bool committed;
    };
    // Both orders are crossed with both row results. All four cases expect the same single report
    // with true, since a failed row ends the waiting but does not change the outcome.
    const Case cases[] = {
        {"row, then ack", true, true},
        {"ack, then row", false, true},
        {"failed row, then ack", true, false},
        {"ack, then failed row", false, false},
    };
    for (const Case& c : cases)
    {
        // Declared before the sender, which holds a pointer to it: locals are destroyed in reverse
        // order, so the bridge outlives the sender.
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
        // After the first of the two events the report must still be held back, whichever event it
        // was.
        EXPECT_TRUE(reports.empty()) << c.order;
        if (c.rowFirst)
            sender.OnAck(message.GetUid());
        else
            sender.OnStored(message.GetUid(), c.committed);
        EXPECT_EQ(reports, (std::vector<MessageSenderReport>{{true, message.GetUid(), "buyer@im.korvex.test"}})) << c.order;
        EXPECT_EQ(sender.GetPendingCount(), 0u) << c.order;
    }
}

// A message that timed out and is then acked late is reported sent once its row has ended,
// whether the row ended before the time-out, between it and the ack, or after.
TEST(MessageSenderStoreTest, ALateAckReportsSentOnceTheRowHasEnded)
{
    // The place of OnStored relative to the two other events, the time-out and the late ack.
    enum class Row
    {
        BeforeTheTimeOut,
        BeforeTheLateAck,
        AfterTheLateAck,
    };
    struct Case
    {
        const char* name;
        Row row;
        bool committed;
    };
    const Case cases[] = {
        {"committed before the time-out", Row::BeforeTheTimeOut, true},
        {"failed before the time-out", Row::BeforeTheTimeOut, false},
        {"committed before the late ack", Row::BeforeTheLateAck, true},
        {"failed before the late ack", Row::BeforeTheLateAck, false},
        {"committed after the late ack", Row::AfterTheLateAck, true},
        {"failed after the late ack", Row::AfterTheLateAck, false},
    };
    for (const Case& c : cases)
    {
        XmppApp bridge;
        MessageSender sender(&bridge);
        MessageSender::Waits waits;
        // With a time-out and a sweep of 1 ms, the message times out almost as soon as the sender
        // is started.
        waits.timeout = std::chrono::milliseconds(1);
        waits.sweep = std::chrono::milliseconds(1);
        sender.SetWaits(waits);
        // The time-out report comes from the running sender while this thread polls the list, so
        // both sides take the lock, and the reader gets a copy.
        std::mutex lock;
        std::vector<MessageSenderReport> reports;
        sender.SetSendResultCallback([&](bool acked, const wxString& uid, const wxString& peer) {
            std::lock_guard<std::mutex> guard(lock);
            reports.emplace_back(acked, uid, peer);
        });
        const auto reported = [&] {
            std::lock_guard<std::mutex> guard(lock);
            return reports;
        };
        const Message message = Message::Create(Message::Sent, "shop1@im.korvex.test", "buyer@im.korvex.test", "hi",
                                                wxDateTime::Now(), false);
        const wxString uid = message.GetUid();
        sender.Send(message, MessageSender::Store::Awaited);
        // The time-out needs the started sender. Ending the row before Start therefore makes sure
        // that it comes first.
        if (c.row == Row::BeforeTheTimeOut)
            sender.OnStored(uid, c.committed);
        ASSERT_TRUE(sender.Start());
        ASSERT_TRUE(WaitUntil([&] { return reported().size() == 1; })) << c.name;

        if (c.row == Row::BeforeTheLateAck)
            sender.OnStored(uid, c.committed);
        sender.OnAck(uid);
        if (c.row == Row::AfterTheLateAck)
        {
            // The ack alone adds nothing while the row is open: the count stays at 1, the
            // time-out's report, until OnStored follows.
            EXPECT_EQ(reported().size(), 1u) << c.name;
            sender.OnStored(uid, c.committed);
        }
        sender.Stop();

        // The same uid is reported twice, first false for the time-out and then true for the late
        // ack. A receiver must let the later report replace the earlier one.
        EXPECT_EQ(reported(), (std::vector<MessageSenderReport>{{false, uid, "buyer@im.korvex.test"},
                                                                {true, uid, "buyer@im.korvex.test"}}))
            << c.name;
    }
}
