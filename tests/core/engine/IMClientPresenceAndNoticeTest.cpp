/*
 * Drives a logged-in engine against an XMPP test server and checks presence and notices in both
 * directions. The fixture logs shop1 in and registers two callbacks that append to lists. A test
 * then either makes the client send and looks at what the server received, or pushes stanzas from
 * the server and waits for the lists to fill. The lists are shared with the callbacks, so both
 * sides take the same mutex.
 */
#include <mutex>
#include <vector>

#include "EngineFixture.h"
#include "IQNoticeDataMsgPush.h"
#include "ParseStanza.h"
#include "UserManager.h"
#include "WaitUntil.h"
#include "XmppPlatformNamespaces.h"
#include "XmppTestServer.h"

namespace
{
using namespace std::chrono_literals;

const char* const IMClientPresenceAndNoticeDomain = "im.korvex.test";
const char* const IMClientPresenceAndNoticeBareJid = "shop1@im.korvex.test";
// The resource begins with the login token, t1, so this text has to change together with the
// SetToken call in SetUp.
const char* const IMClientPresenceAndNoticeFullJid = "shop1@im.korvex.test/t1_WindowsDesktop";

// The engine logged in to the test platform's XMPP server, as the GUI program drives it for
// presence and notices.
class IMClientPresenceAndNoticeTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        xmpp.AddAccount("shop1", "pw");
        ConnThread::Waits waits;
        waits.backOffSecond = 1ms;
        client->SetConnectionWaits(waits);
        client->SetUserStatusCallback([this](wxString jid) {
            std::lock_guard<std::mutex> lock(mutex);
            statusReports.push_back(jid);
        });
        client->SetIQNoticeCallback([this](IQNotice& notice) {
            std::lock_guard<std::mutex> lock(mutex);
            notices.push_back(notice);
        });
        ASSERT_TRUE(client->Start());
        // After Start: it stops first, and a stop forgets the logged-in user.
        UserManager::Instance()->SetCurrentUser(std::make_shared<UserInfo>(IMClientPresenceAndNoticeBareJid));
        // The login reply is built by hand, so the connection goes straight to the test server:
        // loopback address, the port it listens on, and the password registered for shop1 above.
        HttpLoginUserInfo reply;
        reply.SetUserJid(IMClientPresenceAndNoticeBareJid);
        reply.SetToken("t1");
        reply.SetPassword("pw");
        reply.SetIps({"127.0.0.1"});
        reply.SetXmppPort(xmpp.GetPort());
        reply.SetRetryTimes(1);
        client->ConnectXmpp(reply);
        // The connection comes up after ConnectXmpp returns. A failed ASSERT in SetUp keeps the
        // test body from running without a session.
        ASSERT_TRUE(WaitUntil([this] { return client->IsConnected(); }));
    }

    void TearDown() override
    {
        // A test may have started the presence sender itself, so it is stopped here before the
        // base fixture takes the engine down.
        client->GetPresenceSendManager()->Stop();
        EngineFixture::TearDown();
    }

    std::vector<std::string> Presences() const
    {
        std::vector<std::string> presences;
        // Position 0 makes rfind a pure prefix test, so a presence element nested in another
        // stanza is not counted.
        for (const std::string& stanza : xmpp.GetReceived(IMClientPresenceAndNoticeBareJid))
            if (stanza.rfind("<presence", 0) == 0)
                presences.push_back(stanza);
        return presences;
    }

    template <typename T>
    std::vector<T> Copy(const std::vector<T>& list)
    {
        // The lock covers just this copy, which the caller can then index freely; two calls in a
        // row may return lists of different lengths.
        std::lock_guard<std::mutex> lock(mutex);
        return list;
    }

    XmppTestServer xmpp{IMClientPresenceAndNoticeDomain, CoreXmpp::XmppPlatformNamespaces::Extension()};
    std::vector<wxString> statusReports;
    std::vector<IQNotice> notices;
};
}

// The order of the sends proves the negative. The undirected Away is requested before the directed
// Busy, so when the directed stanza has arrived and the count is still one, Away was not sent.
// After Start, the next status raises the count to two.
TEST_F(IMClientPresenceAndNoticeTest, UserStatusGoesOutOnlyWhileThePresenceSenderRuns)
{
    client->SendUserStatus(UserStatus::Away);
    client->SendUserStatusDirected("buyer@im.korvex.test", UserStatus::Busy);
    ASSERT_NE(xmpp.WaitForStanza(IMClientPresenceAndNoticeBareJid, "<presence to=\"buyer@im.korvex.test\"><show>dnd</show>*", 10s), "");
    ASSERT_EQ(Presences().size(), 1u);

    client->GetPresenceSendManager()->Start();
    client->SendUserStatus(UserStatus::Busy);
    EXPECT_NE(xmpp.WaitForStanza(IMClientPresenceAndNoticeBareJid, "<presence><show>dnd</show>*<req id=\"0*", 10s), "");
    EXPECT_EQ(Presences().size(), 2u);
}

TEST_F(IMClientPresenceAndNoticeTest, ContactPresenceAndServerNoticesReachTheirCallbacks)
{
    // Known already: a details query in flight at Stop is not what this test is about.
    UserManager::Instance()->SetUser("buyer@im.korvex.test", std::make_shared<UserInfo>("buyer@im.korvex.test"));
    // The presence comes from the resource pc, yet the callback is expected to report the bare
    // JID.
    ASSERT_TRUE(xmpp.Push(IMClientPresenceAndNoticeFullJid, ParseStanza("<presence from='buyer@im.korvex.test/pc'><show>away</show></presence>")));
    ASSERT_TRUE(xmpp.Push(IMClientPresenceAndNoticeFullJid, ParseStanza("<iq type='set' id='n1' from='im.korvex.test' to='" + std::string(IMClientPresenceAndNoticeFullJid) +
                                               "'><notice xmlns='" + CoreXmpp::XmppPlatformNamespaces::Notice() +
                                               "'><type>push</type><data>{\"id\":\"p1\"}</data></notice></iq>")));

    ASSERT_TRUE(WaitUntil([this] { return Copy(notices).size() == 1 && Copy(statusReports).size() == 1; }));
    EXPECT_EQ(Copy(statusReports)[0], "buyer@im.korvex.test");
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser("buyer@im.korvex.test");
    ASSERT_TRUE(buyer);
    // The callback passes a JID alone; the new status itself is read from the user's record in
    // UserManager.
    EXPECT_EQ(buyer->GetXmppShow(), UserStatus::Away);
    const auto push = std::dynamic_pointer_cast<IQNoticeDataMsgPush>(Copy(notices)[0].GetData());
    ASSERT_TRUE(push);
    EXPECT_EQ(push->GetId(), "p1");
    // The ack repeats the id of the iq, n1, and not the id inside the notice's data, p1.
    EXPECT_NE(xmpp.WaitForStanza(IMClientPresenceAndNoticeBareJid, "<ack id=\"n1\"/>", 10s), "");
}
