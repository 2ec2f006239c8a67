/*
 * Sets up the chat engine for tests that exchange messages with a local XMPP server. SetUp
 * prepares an empty data folder and database, hooks recorders into the engine's callbacks and
 * starts the client. A test then calls LogIn to open the session, pushes stanzas or sends
 * messages, and waits for the recorded results. The recorders and their readers share the mutex
 * inherited from EngineFixture.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "AppFolders.h"
#include "DatabaseManager.h"
#include "EngineFixture.h"
#include "ParseStanza.h"
#include "TestFolders.h"
#include "UserManager.h"
#include "UserQueryDispatch.h"
#include "WaitUntil.h"
#include "XmppPlatformNamespaces.h"
#include "XmppTestServer.h"

// What the send-result callback was told.
struct SendReport
{
    bool acked;
    wxString uid;
    wxString peer;

    bool operator==(const SendReport& other) const
    {
        return acked == other.acked && uid == other.uid && peer == other.peer;
    }
};

// Lets googletest print a readable report when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const SendReport& report)
{
    return out << "(" << report.acked << ", " << report.uid.utf8_string() << ", " << report.peer.utf8_string() << ")";
}

// The engine with the merchant's database open, its chat callbacks recorded, and (after
// LogIn) an XMPP session with the test platform's server. A message waits `ackTimeout` for
// its ack, swept every few milliseconds.
class ChatEngineFixture : public EngineFixture
{
protected:
    static constexpr const char* Domain = "im.korvex.test";
    static constexpr const char* Node = "shop1";
    static constexpr const char* BareJid = "shop1@im.korvex.test";
    // The resource part starts with the token "t1" that LogIn puts in its reply; the two must
    // change together, or WaitForOnline would look for the wrong session.
    static constexpr const char* FullJid = "shop1@im.korvex.test/t1_WindowsDesktop";
    static constexpr const char* Buyer = "buyer@im.korvex.test";

    void SetUp() override
    {
        EngineFixture::SetUp();
        // Leftovers of an earlier test go before the database is opened, so each test starts
        // without stored messages or users.
        std::filesystem::remove_all(AppFolders::DataFolder());
        DatabaseManager::Initialize(AppFolders::DataFolder(), TestFolders::Temp());
        AppFolders::Ensure(AppFolders::MiscFolder());
        AppFolders::Ensure(AppFolders::UserFolder(Node));
        DatabaseManager::SetUserName(Node);
        // Only the third handler is given; it notes which user was asked for and fetches nothing.
        UserQueryDispatch::Connect({nullptr, nullptr, [this](const wxString& jid) {
                                        std::lock_guard<std::mutex> lock(mutex);
                                        queried.push_back(jid);
                                    }});
        xmpp.AddAccount(Node, "pw");
        ConnThread::Waits waits;
        waits.loginTimeout = std::chrono::seconds(10);
        // One back-off second lasts a millisecond here, so reconnects don't slow the tests down.
        waits.backOffSecond = std::chrono::milliseconds(1);
        client->SetConnectionWaits(waits);
        MessageManager* messages = client->GetMessageManager();
        messages->SetMessageCallback([this](Message& message) {
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(message);
        });
        messages->SetSendMessageCallback([this](bool acked, const wxString& uid, const wxString& peer) {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back({acked, uid, peer});
        });
        // The callbacks and waits are set by now, so nothing the started engine reports is missed.
        ASSERT_TRUE(client->Start());
        // After Start: it stops first, and a stop forgets the logged-in user.
        UserManager::Instance()->SetCurrentUser(std::make_shared<UserInfo>(BareJid));
    }

    void TearDown() override
    {
        // The engine stops first, because its threads may still use the query handler and the
        // database that are taken away next.
        EngineFixture::TearDown();
        // The handler captures this fixture and must not outlive it.
        UserQueryDispatch::Connect({});
        DatabaseManager::Finalize();
    }

    // Opens the session and starts the sender and the puller, as the login sequence does.
    void LogIn(std::chrono::milliseconds ackTimeout = std::chrono::seconds(10))
    {
        MessageSender::Waits senderWaits;
        senderWaits.timeout = ackTimeout;
        senderWaits.sweep = std::chrono::milliseconds(5);
        MessagePuller::Waits pullerWaits;
        pullerWaits.idleSleep = std::chrono::milliseconds(5);
        // The short waits are in place before Start, so the sender and the puller run with them
        // from the beginning.
        client->GetMessageManager()->SetWaits(senderWaits, pullerWaits);
        client->GetMessageManager()->Start();
        HttpLoginUserInfo reply;
        reply.SetUserJid(BareJid);
        reply.SetToken("t1");
        reply.SetPassword("pw");
        reply.SetIps({"127.0.0.1"});
        reply.SetXmppPort(xmpp.GetPort());
        client->ConnectXmpp(reply);
        // A failed ASSERT returns from LogIn only, and the calling test goes on; it can check
        // HasFatalFailure if it must stop.
        ASSERT_TRUE(WaitUntil([this] { return client->IsConnected(); }));
        // The client may count itself connected before the server has registered the session, and
        // a Push in between could find no one online. Both sides are therefore awaited.
        ASSERT_TRUE(xmpp.WaitForOnline(FullJid, std::chrono::seconds(10)));
    }

    static Message Outgoing(const wxString& text, const wxString& peer = Buyer)
    {
        return Message::Create(Message::Sent, BareJid, peer, text, wxDateTime::Now(), false);
    }

    static void KnowPeer(const wxString& jid)
    {
        UserManager::Instance()->SetUser(jid, std::make_shared<UserInfo>(jid));
    }

    void Push(const std::string& xml) { ASSERT_TRUE(xmpp.Push(BareJid, ParseStanza(xml))); }

    // The stanzas the server received from the merchant with this element name.
    std::vector<XmlElement> ReceivedByServer(const std::string& name) const
    {
        // Reads everything received so far at each call, so a test that expects a stanza still
        // under way has to poll.
        std::vector<XmlElement> found;
        for (const std::string& text : xmpp.GetReceived(BareJid))
        {
            XmlElement stanza = ParseStanza(text);
            if (stanza.GetName() == name)
                found.push_back(stanza);
        }
        return found;
    }

    // Returns a copy taken under the lock, so the caller can examine it while the engine adds
    // more. The mutex is not recursive: don't call this, or the waits built on it, while holding
    // it.
    std::vector<SendReport> Reports()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }

    std::vector<Message> Received()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

    std::vector<wxString> Queried()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return queried;
    }

    // Succeeds with count reports or more; a test that forbids extra ones must compare the list
    // itself.
    bool WaitForReports(size_t count)
    {
        return WaitUntil([&] { return Reports().size() >= count; });
    }

    bool WaitForReceived(size_t count)
    {
        return WaitUntil([&] { return Received().size() >= count; });
    }

    XmppTestServer xmpp{Domain, CoreXmpp::XmppPlatformNamespaces::Extension()};
    std::vector<SendReport> reports;
    std::vector<Message> received;
    std::vector<wxString> queried;
};
