/*
 * Checks PresenceManager in both directions over a connection to the test server. Outgoing
 * broadcasts need the started sender and are repeated until the server acknowledges them, while a
 * directed presence goes out at once. Incoming presences pushed by the server pass through the
 * bridge's callback to the manager, which updates the UserManager records and reports the contact.
 * These callbacks run outside the test's thread, so the lists they fill are guarded by a mutex.
 * The tests log in before they send or push anything, and withhold acks before the sender starts.
 */
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "PresenceManager.h"
#include "UserManager.h"
#include "XmppBridgeFixture.h"

using namespace std::chrono_literals;

namespace
{
bool IsBroadcast(const std::string& presence)
{
    // A broadcast asks for an ack with an id that starts with 0, while a directed presence is
    // expected to have no such request.
    return presence.find("<req id=\"0") != std::string::npos;
}

bool Shows(const std::string& presence, const std::string& show)
{
    return presence.find("<show>" + show + "</show>") != std::string::npos;
}

std::string AckIdOf(const std::string& presence)
{
    // 9 is the length of the searched text, so start points at the id itself: <req id="0ab"/>
    // gives 0ab. The presence must contain such a request.
    const size_t start = presence.find("<req id=\"") + 9;
    return presence.substr(start, presence.find('"', start) - start);
}

class PresenceManagerTest : public XmppBridgeFixture
{
protected:
    PresenceManagerTest()
    {
        app->SetPresenceCallback([this](const UserStatus& status) { manager.OnUserStatus(status); });
        manager.SetUserStatusUi([this](const wxString& jid) {
            std::lock_guard<std::mutex> lock(mutex);
            reported.push_back(jid);
        });
        // The current user has to be known before presences arrive, because a presence from the
        // user's own account must not be taken for a contact's.
        UserManager::Instance()->SetCurrentUser(std::make_shared<UserInfo>(BareJid));
    }

    ~PresenceManagerTest() override
    {
        // The sender is stopped first, as it uses the bridge through a plain pointer. The bridge
        // goes next, before the manager and the lists its callbacks write to are destroyed as
        // members.
        manager.Stop();
        app.reset();
    }

    std::vector<std::string> Presences() const { return ReceivedStarting("<presence"); }

    size_t CountShowing(const std::string& show) const
    {
        size_t count = 0;
        for (const std::string& presence : Presences())
            count += Shows(presence, show) ? 1 : 0;
        return count;
    }

    std::vector<wxString> Reported()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reported;
    }

    // Both lists are declared before the manager, so they are built before it and destroyed after
    // it.
    std::vector<wxString> queried;
    std::vector<wxString> reported;
    PresenceManager manager{&acks, app.get(),
                            [this](const wxString& jid) {
                                std::lock_guard<std::mutex> lock(mutex);
                                queried.push_back(jid);
                            },
                            FastWaits<PresenceSender::Waits>()};
};
}

TEST_F(PresenceManagerTest, PresenceIsResentWithNewIdsUntilAcknowledged)
{
    LoginAndWaitOpen();
    // '0' selects the ids of broadcasts, so the server goes on receiving the presences but leaves
    // them unacknowledged.
    server.WithholdAcks('0', true);
    manager.Start();
    manager.Send(UserStatus(UserStatus::Away));
    ASSERT_TRUE(WaitUntil([this] { return CountShowing("away") >= 3; }));
    server.WithholdAcks('0', false);
    ASSERT_TRUE(WaitUntil([this] { return AckCount() >= 1; }));
    // Counted only after the ack, when the away state is settled. A resend after this point would
    // break the exact total below.
    const size_t awaySends = CountShowing("away");
    // Acknowledged: the next state goes out once, and the away state is not sent again.
    manager.Send(UserStatus(UserStatus::Busy));
    ASSERT_TRUE(WaitUntil([this] { return AckCount() >= 2; }));

    const std::vector<std::string> presences = Presences();
    // With three away sends, for example, the list must hold four presences: those three and one
    // busy.
    ASSERT_EQ(presences.size(), awaySends + 1);
    std::set<std::string> ids;
    for (size_t i = 0; i < awaySends; ++i)
    {
        EXPECT_TRUE(IsBroadcast(presences[i])) << presences[i];
        EXPECT_TRUE(Shows(presences[i], "away")) << presences[i];
        ids.insert(AckIdOf(presences[i]));
    }
    // A set drops duplicates, so an equal size proves that each resend carried an id of its own.
    EXPECT_EQ(ids.size(), awaySends);
    EXPECT_TRUE(Shows(presences.back(), "dnd")) << presences.back();
}

TEST_F(PresenceManagerTest, NewerStateReplacesTheOneWaitingForItsAck)
{
    LoginAndWaitOpen();
    server.WithholdAcks('0', true);
    manager.Start();
    manager.Send(UserStatus(UserStatus::Away));
    ASSERT_TRUE(WaitUntil([this] { return CountShowing("away") >= 1; }));
    // Whether this state still goes out before the next one replaces it depends on timing, so the
    // check below allows both.
    manager.Send(UserStatus(UserStatus::ExtendedAway));
    manager.Send(UserStatus(UserStatus::Busy));
    // The newest state keeps being resent while its ack is withheld.
    ASSERT_TRUE(WaitUntil([this] { return CountShowing("dnd") >= 2; }));

    const std::vector<std::string> presences = Presences();
    bool newest = false;
    for (const std::string& presence : presences)
    {
        // Once the first dnd has been seen the flag stays set, and from then on any other state
        // means that an older one was resent.
        newest = newest || Shows(presence, "dnd");
        if (newest)
        {
            EXPECT_TRUE(Shows(presence, "dnd")) << "older state sent after the newest: " << presence;
        }
    }
}

TEST_F(PresenceManagerTest, BroadcastNeedsTheRunningSenderWhileDirectedGoesOutAtOnce)
{
    LoginAndWaitOpen();
    // One broadcast is sent before Start and one after Stop. Neither may reach the server, not
    // even the first one once the sender runs.
    manager.Send(UserStatus(UserStatus::Away));
    manager.Start();
    manager.Stop();
    manager.Send(UserStatus(UserStatus::ExtendedAway));
    UserStatus directed(UserStatus::Busy, "buyer@im.korvex.test");
    manager.SendDirected(directed);

    // The directed presence is sent last on the same connection, so when it has arrived, a
    // broadcast sent earlier would be in the list too.
    ASSERT_NE(server.WaitForStanza(BareJid, "<presence to=\"buyer@im.korvex.test\"><show>dnd</show>*", 10s), "");
    const std::vector<std::string> presences = Presences();
    ASSERT_EQ(presences.size(), 1u);
    EXPECT_FALSE(IsBroadcast(presences[0])) << presences[0];
}

TEST_F(PresenceManagerTest, ContactPresenceUpdatesTheRecordOfItsBareJid)
{
    auto known = std::make_shared<UserInfo>("known@im.korvex.test");
    UserManager::Instance()->SetUser("known@im.korvex.test", known);
    LoginAndWaitOpen();
    // The user's own account on another device is not a contact.
    Push("<presence from='seller@im.korvex.test/phone'><show>away</show></presence>");
    Push("<presence from='known@im.korvex.test/pc'><show>dnd</show></presence>");
    Push("<presence from='new@im.korvex.test/phone' type='unavailable'/>");
    // The own account's presence was pushed first and stanzas arrive in order, so two reports mean
    // that it has already been handled.
    ASSERT_TRUE(WaitUntil([this] { return Reported().size() >= 2; }));

    EXPECT_EQ(Reported(), (std::vector<wxString>{"known@im.korvex.test", "new@im.korvex.test"}));
    EXPECT_EQ(known->GetXmppShow(), UserStatus::DoNotDisturb);
    EXPECT_TRUE(known->InRoster());
    const std::shared_ptr<UserInfo> added = UserManager::Instance()->GetUser("new@im.korvex.test");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetXmppShow(), UserStatus::Unavailable);
    EXPECT_TRUE(added->InRoster());
    // The two users are the known contact and the one added for the unknown sender. The own
    // account gets no contact record, and its current user stays Offline.
    EXPECT_EQ(UserManager::Instance()->GetUsers().size(), 2u);
    EXPECT_EQ(UserManager::Instance()->GetCurrentUser()->GetXmppShow(), UserStatus::Offline);
    // Taken after Reported() has returned, since that call locks the same mutex. Only the contact
    // without a record was queried; the known one needs no lookup.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(queried, std::vector<wxString>{"new@im.korvex.test"});
}

TEST(PresenceSenderWaitsTest, DefaultsAreTheProductionValues)
{
    // The other tests run with FastWaits, so they would not notice a change to these defaults.
    const PresenceSender::Waits waits;
    EXPECT_EQ(waits.ackWait, 5000ms);
    EXPECT_EQ(waits.idleSleep, 1000ms);
    EXPECT_EQ(waits.popWait, 1000ms);
}
