/*
 * Tests notices in both directions over a session with the test server. A pushed notice goes from
 * the app's callback to the manager, which passes it on to a callback that fills the delivered
 * list; repeats and unknown kinds are acknowledged but held back there. Notices of the client's
 * own go out through Send, which needs a started manager, and are repeated until an ack comes or
 * the limit is reached. Incoming notices are handled without Start. The tests judge by the stanzas
 * the server received and by the delivered list, which is guarded by the mutex.
 */
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "IQManager.h"
#include "IQNoticeDataBlackList.h"
#include "IQNoticeDataMsgPush.h"
#include "XmlElement.h"
#include "XmppBridgeFixture.h"

using namespace std::chrono_literals;

namespace
{
// The from argument is a whole attribute, such as FromServer, and not a plain JID. All parts are
// joined unescaped, so data may hold JSON quotes but no XML markup.
std::string NoticeIq(const std::string& id, const std::string& from, const std::string& kind,
                     const std::string& data)
{
    return "<iq type='set' id='" + id + "' " + from + " to='seller@im.korvex.test/t1_WindowsDesktop'><notice xmlns='" +
           CoreXmpp::XmppPlatformNamespaces::Notice() + "'><type>" + kind + "</type><data>" + data +
           "</data></notice></iq>";
}

const std::string FromServer = "from='im.korvex.test'";

// A star-mark or black-list change as the GUI program builds it.
IQNotice OwnNotice(const wxString& kind, const wxString& userJid, const wxString& state)
{
    IQNotice notice;
    notice.SetTo("seller@im.korvex.test");
    notice.SetType(kind);
    // Star-mark and black-list changes use the same record class, so the kind set above is what
    // tells them apart.
    auto data = std::make_shared<IQNoticeDataBlackList>();
    data->Add(userJid, state);
    notice.SetData(data);
    return notice;
}

std::string IdOf(const std::string& iq)
{
    // The 4 is the length of the searched text, id and its opening quote. In a stanza beginning
    // <iq id="27" the match is at 4, the value starts at 8 and the result is 27. The stanza must
    // have a double-quoted id, as the result of find is used unchecked.
    const size_t start = iq.find("id=\"") + 4;
    return iq.substr(start, iq.find('"', start) - start);
}

class IQManagerTest : public XmppBridgeFixture
{
protected:
    IQManagerTest()
    {
        // Links the two halves of the incoming path: the app hands a notice to the manager, and
        // the manager's own callback below stores what it lets through.
        app->SetIqNoticeCallback([this](IQNotice& notice) { manager.OnIqNotice(notice); });
        manager.SetCallback([this](IQNotice& notice) {
            std::lock_guard<std::mutex> lock(mutex);
            delivered.push_back(notice);
        });
    }

    ~IQManagerTest() override
    {
        // The order matters. The app's callback refers to the manager, a member of this class, so
        // the app has to go while the manager still exists. The base destructor would be too late,
        // since it runs after this class's members are destroyed.
        manager.Stop();
        app.reset();
    }

    std::vector<IQNotice> Delivered()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return delivered;
    }

    // The server has read every ack the client wrote for the given notice id.
    bool WaitForAcks(const std::string& id, size_t count)
    {
        // The expected ack is written by XmlElement too, so an id with markup characters is
        // compared in its escaped form, and the whole stanza has to match.
        XmlElement ack("ack");
        ack.SetAttr("id", id);
        const std::string text = ack.Str();
        return WaitUntil([&] {
            size_t seen = 0;
            for (const std::string& stanza : ReceivedStarting("<ack"))
                seen += stanza == text ? 1 : 0;
            // At least count, so a surplus ack does not fail here; tests that need an exact number
            // check it themselves.
            return seen >= count;
        });
    }

    // The client's own notices are told from other requests by an iq id that starts with 2, the
    // same digit the tests pass to WithholdAcks.
    std::vector<std::string> SentNotices() const { return ReceivedStarting("<iq id=\"2"); }

    IQManager manager{app.get(), &acks, FastWaits<IqNoticeSender::Waits>()};
    std::vector<IQNotice> delivered;
};
}

// Four pushes should give four acks, two of them for n1, but two deliveries: n1 and n3.
TEST_F(IQManagerTest, NoticeIsAckedAndDeliveredOnceWithItsTypedData)
{
    LoginAndWaitOpen();
    const std::string list = "[{\"userJid\":\"buyer@im.korvex.test\",\"status\":\"1\"}]";
    Push(NoticeIq("n1", FromServer, "blacklist-change", list));
    // The server repeats a notice whose ack it missed: acknowledged again, delivered once.
    Push(NoticeIq("n1", FromServer, "blacklist-change", list));
    // A kind the client does not know is acknowledged and kept back.
    Push(NoticeIq("n2", FromServer, "unknown-kind", "{}"));
    Push(NoticeIq("n3", FromServer, "push", "{\"id\":\"p7\"}"));

    ASSERT_TRUE(WaitForAcks("n1", 2));
    ASSERT_TRUE(WaitForAcks("n2", 1));
    ASSERT_TRUE(WaitForAcks("n3", 1));
    ASSERT_TRUE(WaitUntil([this] { return Delivered().size() >= 2; }));
    const std::vector<IQNotice> notices = Delivered();
    // The wait above asks for two or more; the exact size is what shows that the repeat and the
    // unknown kind were held back.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].GetUid(), "n1");
    EXPECT_EQ(notices[0].GetType(), IQNotice::NOTICENAME_BLACKLIST);
    const auto entries = std::dynamic_pointer_cast<IQNoticeDataBlackList>(notices[0].GetData());
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->IsIqNoticeDataOk());
    EXPECT_EQ(entries->MapUsrJidStatus(), (std::map<wxString, wxString>{{"buyer@im.korvex.test", "1"}}));
    EXPECT_EQ(notices[1].GetUid(), "n3");
    const auto push = std::dynamic_pointer_cast<IQNoticeDataMsgPush>(notices[1].GetData());
    ASSERT_TRUE(push);
    EXPECT_EQ(push->GetId(), "p7");
}

// The bare sender decides. The buyer's account is refused, while the seller's own account is
// accepted even from another resource, phone.
TEST_F(IQManagerTest, NoticeFromAnotherAccountIsNeitherAckedNorDelivered)
{
    LoginAndWaitOpen();
    Push(NoticeIq("forged", "from='buyer@im.korvex.test/pc'", "message-sync", "{\"id\":\"m1\"}"));
    Push(NoticeIq("own", "from='seller@im.korvex.test/phone'", "message-sync", "{\"id\":\"m2\"}"));

    // The second notice was handled after the first, so its ack closes the case.
    ASSERT_TRUE(WaitForAcks("own", 1));
    ASSERT_TRUE(WaitUntil([this] { return Delivered().size() >= 1; }));
    const std::vector<IQNotice> notices = Delivered();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].GetUid(), "own");
    EXPECT_EQ(ReceivedStarting("<ack").size(), 1u);
}

TEST_F(IQManagerTest, AckOfAnIdWithMarkupStaysOneAckElement)
{
    LoginAndWaitOpen();
    // Written unescaped, this id would close the attribute early and turn one ack into an ack, a
    // message to the buyer and a second ack.
    const std::string id = "x\"/><message to=\"buyer@im.korvex.test\"><body>spam</body></message><ack id=\"y";
    // The id is set on the parsed element because NoticeIq joins plain text, where these
    // characters would break the iq itself.
    XmlElement iq = ParseStanza(NoticeIq("placeholder", FromServer, "push", "{\"id\":\"p\"}"));
    iq.SetAttr("id", id);
    ASSERT_TRUE(server.Push(FullJid, iq));

    ASSERT_TRUE(WaitForAcks(id, 1));
    EXPECT_EQ(ReceivedStarting("<ack").size(), 1u);
    EXPECT_TRUE(ReceivedStarting("<message").empty());
}

TEST_F(IQManagerTest, UnacknowledgedNoticeIsSentTheGivenNumberOfTimesThenGivenUp)
{
    LoginAndWaitOpen();
    manager.Start();
    // The server still receives notices whose ids start with 2 but does not acknowledge them, so
    // the sender runs into its limit.
    server.WithholdAcks('2', true);
    IQNotice lost = OwnNotice(IQNotice::NOTICENAME_STARMARK, "lost@im.korvex.test", "1");
    manager.Send(lost);
    ASSERT_TRUE(WaitUntil([this] { return SentNotices().size() >= IqNoticeSender::SendLimit; }));
    // Acks resume when the last permitted copy has arrived. Any earlier, a repeat could be
    // acknowledged and end the series too soon.
    server.WithholdAcks('2', false);
    IQNotice next = OwnNotice(IQNotice::NOTICENAME_BLACKLIST, "next@im.korvex.test", "0");
    manager.Send(next);
    IQNotice last = OwnNotice(IQNotice::NOTICENAME_BLACKLIST, "last@im.korvex.test", "1");
    manager.Send(last);

    ASSERT_TRUE(WaitUntil([this] { return AckCount() >= 2; }));
    const std::vector<std::string> sent = SentNotices();
    // With a SendLimit of 4 this makes 6 stanzas: indexes 0 to 3 hold the lost notice, 4 holds
    // next and 5 holds last.
    ASSERT_EQ(sent.size(), IqNoticeSender::SendLimit + 2u);
    std::set<std::string> ids;
    for (int send = 0; send < IqNoticeSender::SendLimit; ++send)
    {
        EXPECT_NE(sent[send].find("<type>starmark-change</type><data>[{\"status\":\"1\",\"userJid\":\"lost@"),
                  std::string::npos)
            << sent[send];
        ids.insert(IdOf(sent[send]));
    }
    // Every repeat carries a new id, so four sends give four different ids.
    EXPECT_EQ(ids.size(), static_cast<size_t>(IqNoticeSender::SendLimit));
    // Acknowledged notices go out once each, in order.
    EXPECT_NE(sent[IqNoticeSender::SendLimit].find("next@"), std::string::npos);
    EXPECT_NE(sent[IqNoticeSender::SendLimit + 1].find("last@"), std::string::npos);
}

TEST_F(IQManagerTest, NoticesSentBeforeStartOrAfterStopAreDropped)
{
    LoginAndWaitOpen();
    IQNotice early = OwnNotice(IQNotice::NOTICENAME_STARMARK, "early@im.korvex.test", "1");
    manager.Send(early);
    manager.Start();
    IQNotice sent = OwnNotice(IQNotice::NOTICENAME_STARMARK, "sent@im.korvex.test", "1");
    manager.Send(sent);
    // The ack is awaited before Stop, so that stopping cannot cut this notice off.
    ASSERT_TRUE(WaitUntil([this] { return AckCount() >= 1; }));
    manager.Stop();
    IQNotice late = OwnNotice(IQNotice::NOTICENAME_STARMARK, "late@im.korvex.test", "1");
    manager.Send(late);
    manager.Start();
    IQNotice again = OwnNotice(IQNotice::NOTICENAME_STARMARK, "again@im.korvex.test", "1");
    manager.Send(again);

    ASSERT_TRUE(WaitUntil([this] { return AckCount() >= 2; }));
    const std::vector<std::string> notices = SentNotices();
    // A notice that had merely been queued while the manager was stopped would go out after the
    // following Start and make this count larger than two.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("sent@"), std::string::npos);
    EXPECT_NE(notices[1].find("again@"), std::string::npos);
}

// A logout stops the manager and the next login starts it; that login's server may count its
// notice ids from the start again, so the last id of the session before is no repeat.
TEST_F(IQManagerTest, TheIdLastAckedBeforeALogoutIsNewAfterTheNextLogin)
{
    LoginAndWaitOpen();
    manager.Start();
    Push(NoticeIq("notice-1", FromServer, "push", "{\"id\":\"before\"}"));
    ASSERT_TRUE(WaitUntil([this] { return Delivered().size() >= 1; }));
    // Stop and Start stand in for the logout and login. The XMPP session stays open, so what is
    // tested is that the manager forgets the last id.
    manager.Stop();
    manager.Start();
    Push(NoticeIq("notice-1", FromServer, "push", "{\"id\":\"after\"}"));

    ASSERT_TRUE(WaitForAcks("notice-1", 2));
    ASSERT_TRUE(WaitUntil([this] { return Delivered().size() >= 2; }));
    // Both deliveries have the same uid, so the id inside the data is what tells the second from
    // the first.
    const auto push = std::dynamic_pointer_cast<IQNoticeDataMsgPush>(Delivered()[1].GetData());
    ASSERT_TRUE(push);
    EXPECT_EQ(push->GetId(), "after");
}

// The fixture above runs with shortened waits, so the real defaults are pinned here; changing one
// in the sender means changing it here as well.
TEST(IqNoticeSenderWaitsTest, DefaultsAreTheProductionValues)
{
    const IqNoticeSender::Waits waits;
    EXPECT_EQ(waits.ackWait, 5000ms);
    EXPECT_EQ(waits.idleSleep, 1000ms);
    EXPECT_EQ(waits.popWait, 1000ms);
    EXPECT_EQ(IqNoticeSender::SendLimit, 4);
}
